/*
 * Finds one variable's value in a NUL-separated environment block by scanning entry by entry.
 */
#include "services/processes/ProcessEnvironment.hpp"

namespace zentrel::services {

std::string_view environmentValue(std::string_view environment, std::string_view name) {
    while (!environment.empty()) {
        const auto end = environment.find('\0');
        const std::string_view variable = environment.substr(0, end);
        // The '=' check keeps HOME from matching HOMEDIR=... Example: "A=1\0HOME=/h\0" with HOME
        // gives "/h". "HOME=" gives an empty value, which cannot be told apart from unset.
        if (variable.size() > name.size() && variable.starts_with(name) && variable[name.size()] == '=')
            return variable.substr(name.size() + 1);
        // The last entry may lack a trailing NUL; npos then ends the loop after it.
        environment = end == std::string_view::npos ? std::string_view{} : environment.substr(end + 1);
    }
    return {};
}

}  // namespace zentrel::services
