#pragma once
// What a user unit runs: the command lines of its [Service] or [Socket]
// section (ExecStart, ExecStartPre, ExecStop... each line of them) and its working
// folder, from the unit file and its drop-in files ("NAME.service.d/*.conf").
// Unit files repeat keys and continue lines with a backslash, so they are
// read here rather than as key files.

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct UserUnit {
    std::vector<std::string> commands;  // as written, prefixes ("-", "@"...) included
    std::string workingFolder;          // as written, "~" included
};

// Nullopt when the unit file cannot be read.
[[nodiscard]] std::optional<UserUnit> readUserUnit(const std::string& path, const platform::FileSystem& fileSystem);

// The words a command line of a unit runs, its prefixes and "%h" resolved;
// nullopt when it expands a variable or cannot be split.
[[nodiscard]] std::optional<std::vector<std::string>> unitCommandWords(const std::string& line,
                                                                       const platform::HostTable& table);

}  // namespace zentrel::services
