/*
 * Finds the X11 and Wayland socket files that a process's environment names. Each is identified by
 * device and inode, and looked up under the process's /proc "root" so the path resolves in that
 * process's own view of the filesystem. Either one stays empty when its variable is unset or
 * unparsable, or when the file cannot be stat'ed.
 */
#include "services/processes/DisplaySockets.hpp"

#include "services/processes/ProcessEnvironment.hpp"

#include <algorithm>

#include <sys/stat.h>

namespace zentrel::services {

namespace {

std::optional<platform::FileIdentity> identityWithin(const std::string& processFolder, const std::optional<std::string>& path) {
    struct stat status {};
    // The path is appended after "root", and stat follows that link into the process's root.
    if (!path || ::stat((processFolder + "/root" + *path).c_str(), &status) != 0) return std::nullopt;
    return platform::FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// WAYLAND_DISPLAY is a path, or a name in the runtime folder.
std::optional<std::string> waylandSocketPath(std::string_view environment) {
    const auto display = environmentValue(environment, "WAYLAND_DISPLAY");
    if (display.empty()) return std::nullopt;
    if (display.starts_with('/')) return std::string(display);
    const auto runtime = environmentValue(environment, "XDG_RUNTIME_DIR");
    // A relative display name needs an absolute runtime folder, else there is no path.
    if (!runtime.starts_with('/')) return std::nullopt;
    return std::string(runtime) + "/" + std::string(display);
}

// The socket file of an X display (":0", ":0.1", "unix:0"); none for a display over the network.
std::optional<std::string> x11SocketPath(std::string_view display) {
    // The last colon splits host from number, for ":0" and "unix:0" alike.
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return std::nullopt;
    // The number stops at the first dot after the colon, so ":0.1" gives "0"; with no dot, npos
    // makes substr take the rest.
    const auto number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Example: "unix:1" gives "/tmp/.X11-unix/X1".
    return "/tmp/.X11-unix/X" + std::string(number);
}

}  // namespace

DisplaySockets DisplaySockets::of(const std::string& processFolder, std::string_view environment) {
    const auto display = environmentValue(environment, "DISPLAY");
    return {identityWithin(processFolder, display.empty() ? std::nullopt : x11SocketPath(display)),
            identityWithin(processFolder, waylandSocketPath(environment))};
}

}  // namespace zentrel::services
