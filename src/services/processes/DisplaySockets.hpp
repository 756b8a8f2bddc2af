#pragma once
// The X and Wayland sockets a process's environment names, found through its
// /proc folder's "root" as its own mount namespace sees them. A sandbox that
// mounts the desktop's socket under another name (X's ":0" as ":99") still
// reaches the same file, and one that runs a server of its own under the same
// name reaches another.

#include "platform/files/FileAttributes.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zentrel::services {

struct DisplaySockets {
    std::optional<platform::FileIdentity> x11;
    std::optional<platform::FileIdentity> wayland;

    // Of the process whose /proc folder this is, with its environment block.
    [[nodiscard]] static DisplaySockets of(const std::string& processFolder, std::string_view environment);
};

}  // namespace zentrel::services
