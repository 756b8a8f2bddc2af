#pragma once
// Reading a process's environment block as /proc/PID/environ gives it.

#include <string_view>

namespace zentrel::services {

// The value of the variable `name` in a NUL-separated environment block;
// empty when it is not set.
[[nodiscard]] std::string_view environmentValue(std::string_view environment, std::string_view name);

}  // namespace zentrel::services
