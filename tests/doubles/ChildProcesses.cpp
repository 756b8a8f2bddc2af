#include "doubles/ChildProcesses.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace zentrel::testing {

std::set<pid_t> childProcesses() {
    std::set<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // The name in parentheses may hold anything, so the fields are read after its last parenthesis.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid())
            found.insert(std::stoi(entry.path().filename().string()));
    }
    return found;
}

}  // namespace zentrel::testing
