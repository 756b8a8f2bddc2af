#pragma once
// The processes whose parent is the test's own, read from /proc: what a test
// started and has not reaped, zombies included.

#include <sys/types.h>

#include <set>

namespace zentrel::testing {

[[nodiscard]] std::set<pid_t> childProcesses();

}  // namespace zentrel::testing
