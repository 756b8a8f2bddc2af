#pragma once
// Launchers outside the menus: the file managers' action folders (service
// menus, scripts, actions, custom actions), the window managers' and the X
// session's start files, and the browsers' native-messaging manifests. Their
// forms are many and not followed: each file is read as text, and claims as
// an unknown claimant does whatever its text names (see AppClaims).

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct LauncherText {
    std::string path;
    // What of it may start a program; none when the file could not be read.
    std::optional<std::string> text;
};

// The launcher files of the home that exist, with their text.
[[nodiscard]] std::vector<LauncherText> launcherTexts(const platform::HostTable& table,
                                                      const platform::FileSystem& fileSystem);

}  // namespace zentrel::services
