#pragma once
// Which processes belong to the desktop session the window runs in: the only
// ones that may be offered for quitting. A process is this session's when it
// runs as the same user, with the same HOME where it names one, and then
//  - where the system keeps login sessions: in the same login session (its
//    audit session id) or in the session's or the user's service manager's
//    control group;
//  - where it keeps none: on this desktop's display, as its environment says:
//    the same X or Wayland socket file, seen through its own root; where a
//    socket cannot be found, the same display name within this pid namespace.
// A pid namespace of its own (a Flatpak's or a browser's sandbox) changes
// none of this: the evidence is read through /proc, which sees into it.
// Missing evidence means another session's: a process that cannot be read,
// or names no display, is never this session's.

#include "services/processes/DisplaySockets.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zentrel::services {

class ThisSession final {
public:
    uid_t userId = 0;
    // Its /proc/PID/ns/pid link, "pid:[4026531836]"; empty: unknown, so no display name is compared.
    std::string pidNamespace;
    std::string home;  // empty: not compared
    // The login session's audit id; empty where the system keeps none.
    std::string sessionId;
    // "/user.slice/user-1000.slice/session-2.scope" and
    // "/user.slice/user-1000.slice/user@1000.service"; empty where there are none.
    std::string sessionGroup;
    std::string serviceManagerGroup;
    // DISPLAY and WAYLAND_DISPLAY, asked only where the system keeps no sessions.
    std::string display;
    std::string waylandDisplay;
    DisplaySockets displaySockets;

    // The session of the process `pid` as `procRoot` shows it (the window's own).
    [[nodiscard]] static ThisSession ofProcess(const std::string& procRoot, std::int32_t pid);

    // Whether the process whose /proc folder this is belongs to this session.
    [[nodiscard]] bool owns(const std::string& processFolder) const;

private:
    [[nodiscard]] bool isOnThisDisplay(const std::string& processFolder, std::string_view environment) const;
    [[nodiscard]] bool keepsSessions() const {
        return !sessionId.empty() || !sessionGroup.empty() || !serviceManagerGroup.empty();
    }
};

}  // namespace zentrel::services
