#pragma once
// A figure of a helper's status as the kernel keeps it (/proc/PID/status):
// "VmRSS" and "VmData" in kilobytes, "Threads" as a count.
//
//   const auto threads = helperStatusFigure(pid, "Threads");

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentrel::scanners {

// None when the process or the figure is not found.
[[nodiscard]] std::optional<std::uint64_t> helperStatusFigure(pid_t pid, std::string_view name);

}  // namespace zentrel::scanners
