/*
 * Scans the process's status file word by word for the name followed by a colon, and reads the
 * next word as the figure.
 */
#include "scanners/media/client/HelperStatus.hpp"

#include <fstream>
#include <string>

namespace zentrel::scanners {

std::optional<std::uint64_t> helperStatusFigure(pid_t pid, std::string_view name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string wanted = std::string(name) + ":";
    for (std::string field; status >> field;)
        if (field == wanted) {
            std::uint64_t figure = 0;
            // None when the following word is not a number.
            if (status >> figure) return figure;
            return std::nullopt;
        }
    return std::nullopt;
}

}  // namespace zentrel::scanners
