/*
 * Captures the evidence of the window's own session from its /proc folder and judges other
 * processes against it. ofProcess reads the owner, pid namespace, audit session id, unified
 * control group, HOME, and display names and sockets. owns reads the same kinds of evidence for
 * another process and compares them. Which test owns applies depends on what was captured: any
 * session id or session control group selects the login-session test, and otherwise the display
 * test.
 */
#include "services/processes/ThisSession.hpp"

#include "services/processes/ProcessEnvironment.hpp"
#include "services/processes/SmallFile.hpp"

#include <filesystem>

#include <sys/stat.h>

namespace zentrel::services {

namespace {

// The audit session id of a process that has none.
constexpr std::string_view kNoSession = "4294967295";

std::string linkText(const std::string& path) {
    std::error_code error;
    auto target = std::filesystem::read_symlink(path, error);
    // Any error gives an empty string, so an unreadable namespace link counts as unknown.
    return error ? std::string{} : target.string();
}

// The unified control group of a process: the path of its "0::" line.
std::string controlGroup(const std::string& folder) {
    const auto text = readSmallFile(folder + "/cgroup");
    if (!text) return {};
    for (std::string_view rest = *text; !rest.empty();) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        // Example: "0::/user.slice/user-1000.slice/session-2.scope" gives
        // "/user.slice/user-1000.slice/session-2.scope"; lines of other hierarchies are passed
        // over.
        if (line.starts_with("0::")) return std::string(line.substr(3));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return {};
}

std::string sessionIdOf(const std::string& folder) {
    auto text = readSmallFile(folder + "/sessionid").value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Trailing newlines and spaces are trimmed first; a missing file and the no-session value both
    // become empty.
    return text == kNoSession ? std::string{} : text;
}

// `group` itself or a group below it.
bool isWithinGroup(const std::string& path, const std::string& group) {
    // The boundary check keeps "/a/s" from matching "/a/s2", and an empty group matches nothing.
    return !group.empty() && path.starts_with(group) && (path.size() == group.size() || path[group.size()] == '/');
}

// The prefix of `path` that ends with the first part for which `matches` holds.
template <typename Matches>
std::string groupEndingWith(const std::string& path, Matches matches) {
    // Starts at 1 to skip the leading slash. Example:
    // "/user.slice/user-1000.slice/session-2.scope" with the uid 1000 slice test fails on
    // "user.slice", holds on "user-1000.slice", and returns "/user.slice/user-1000.slice". No
    // match, or an empty path, gives empty.
    for (std::size_t start = 1; start < path.size();) {
        const auto end = std::min(path.find('/', start), path.size());
        if (matches(std::string_view(path).substr(start, end - start))) return path.substr(0, end);
        start = end + 1;
    }
    return {};
}

}  // namespace

ThisSession ThisSession::ofProcess(const std::string& procRoot, std::int32_t pid) {
    const std::string folder = procRoot + "/" + std::to_string(pid);
    ThisSession session;
    struct stat status {};
    // If stat fails, userId stays 0.
    if (::stat(folder.c_str(), &status) == 0) session.userId = status.st_uid;
    session.pidNamespace = linkText(folder + "/ns/pid");
    session.sessionId = sessionIdOf(folder);
    const auto group = controlGroup(folder);
    session.sessionGroup = groupEndingWith(group, [](std::string_view part) {
        return part.starts_with("session-") && part.ends_with(".scope");
    });
    const auto slice = groupEndingWith(group, [&](std::string_view part) {
        return part == "user-" + std::to_string(session.userId) + ".slice";
    });
    // The service manager group is derived only when the user's slice was found.
    if (!slice.empty()) session.serviceManagerGroup = slice + "/user@" + std::to_string(session.userId) + ".service";
    const auto environment = readSmallFile(folder + "/environ").value_or("");
    session.home = std::string(environmentValue(environment, "HOME"));
    session.display = std::string(environmentValue(environment, "DISPLAY"));
    session.waylandDisplay = std::string(environmentValue(environment, "WAYLAND_DISPLAY"));
    session.displaySockets = DisplaySockets::of(folder, environment);
    return session;
}

bool ThisSession::owns(const std::string& processFolder) const {
    struct stat status {};
    // An unreadable folder or a different owner is never this session's.
    if (::stat(processFolder.c_str(), &status) != 0 || status.st_uid != userId) return false;
    const auto environment = readSmallFile(processFolder + "/environ");
    if (!environment) return false;
    const auto processHome = environmentValue(*environment, "HOME");
    // HOME is compared only when both sides name one.
    if (!home.empty() && !processHome.empty() && processHome != home) return false;
    if (keepsSessions()) {
        // A matching audit session id is enough. Otherwise the control group must lie within the
        // session scope or the user's service manager group.
        if (!sessionId.empty() && sessionIdOf(processFolder) == sessionId) return true;
        const auto group = controlGroup(processFolder);
        return isWithinGroup(group, sessionGroup) || isWithinGroup(group, serviceManagerGroup);
    }
    // Reached only with a readable environment, since a missing one returned false above.
    return isOnThisDisplay(processFolder, *environment);
}

bool ThisSession::isOnThisDisplay(const std::string& processFolder, std::string_view environment) const {
    const auto theirs = DisplaySockets::of(processFolder, environment);
    // Another pid namespace may run a server of its own under the same name.
    const bool sameNamespace = !pidNamespace.empty() && linkText(processFolder + "/ns/pid") == pidNamespace;
    const auto same = [&](const auto& ownSocket, const auto& theirSocket, std::string_view name, const std::string& own) {
        // When both sockets are known they decide alone; a different socket is not rescued by a
        // matching name.
        if (ownSocket && theirSocket) return *ownSocket == *theirSocket;
        // The name fallback needs the same namespace and a non-empty name of our own.
        return sameNamespace && !own.empty() && environmentValue(environment, name) == own;
    };
    return same(displaySockets.x11, theirs.x11, "DISPLAY", display) ||
           same(displaySockets.wayland, theirs.wayland, "WAYLAND_DISPLAY", waylandDisplay);
}

}  // namespace zentrel::services
