/*
 * Builds HostLayout values in layers. forHome puts every XDG folder under the given home, and
 * withXdgVariables lets XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME replace
 * those defaults once xdgLocationProblem accepts them. fromEnvironment and forHomeInSession then
 * add the session's data, config and program search folders and its runtime folder.
 * forHomeInSession also moves any search folder that lies in the real HOME into the given home.
 * The environment is read through getenv on every call, so nothing is cached between layouts.
 */
#include "platform/places/HostLayout.hpp"

#include "platform/text/Warnings.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zentrel::platform {

namespace {

// Unset, empty and relative values all come back as an empty path, so callers test empty() for
// "none". For example, HOME="relative/x" gives an empty path.
std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

// Falls back from HOME to the password database entry for the current uid, and then to "/", so the
// result is never empty.
std::filesystem::path realHome() {
    if (auto home = environmentPath("HOME"); !home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

// The aggregate follows the member order of HostLayout. The four trailing braces leave dataDirs,
// programPath, configDirs and runtimeDir empty, and the XDG folders ignore the environment.
HostLayout HostLayout::forHome(const std::filesystem::path& home, const std::filesystem::path& systemRoot) {
    return HostLayout{home, systemRoot, home / ".config", home / ".local/share", home / ".cache", home / ".local/state", {}, {}, {}, {}};
}

namespace {

// The absolute folders of a colon-separated list such as PATH.
std::vector<std::filesystem::path> absoluteFolders(const char* name) {
    std::vector<std::filesystem::path> folders;
    const char* value = std::getenv(name);
    std::string_view rest = value == nullptr ? std::string_view() : std::string_view(value);
    // Splits at each colon and drops empty or relative entries. For example, "/usr/bin::bin:/opt"
    // gives /usr/bin and /opt, and a trailing colon adds nothing.
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const auto folder = rest.substr(0, colon);
        if (folder.starts_with('/')) folders.emplace_back(std::string(folder));
        // With no colon left, the substr above took all of rest, so emptying rest ends the loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

}  // namespace

HostLayout HostLayout::fromEnvironment() {
    // Treats an empty variable as unset, so an empty XDG_CACHE_HOME keeps the default just as an
    // unset one does.
    auto layout = withXdgVariables(realHome(), [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    });
    layout.dataDirs = absoluteFolders("XDG_DATA_DIRS");
    layout.programPath = absoluteFolders("PATH");
    layout.configDirs = absoluteFolders("XDG_CONFIG_DIRS");
    layout.runtimeDir = environmentPath("XDG_RUNTIME_DIR");
    return layout;
}

HostLayout HostLayout::forHomeInSession(const std::filesystem::path& home, const std::filesystem::path& systemRoot) {
    auto layout = forHome(home, systemRoot);
    // Only HOME is used here, not the password database. When HOME is unset or relative the text
    // is empty and no folder is moved.
    const auto realHomeText = environmentPath("HOME").lexically_normal().string();
    const auto inHome = [&](const char* name) {
        auto folders = absoluteFolders(name);
        for (auto& folder : folders) {
            const auto text = folder.lexically_normal().string();
            // The trailing slash keeps /home/anabel from matching a real home of /home/ana. For
            // example, with HOME=/home/ana and home=/tmp/t, /home/ana/.local/share becomes
            // /tmp/t/.local/share, while /usr/share stays as it is.
            if (!realHomeText.empty() && realHomeText != "/" && text.starts_with(realHomeText + "/"))
                folder = home / text.substr(realHomeText.size() + 1);
        }
        return folders;
    };
    layout.dataDirs = inHome("XDG_DATA_DIRS");
    layout.configDirs = inHome("XDG_CONFIG_DIRS");
    layout.programPath = inHome("PATH");
    // The runtime folder is taken as the session has it, not moved into `home`.
    layout.runtimeDir = environmentPath("XDG_RUNTIME_DIR");
    return layout;
}

HostLayout HostLayout::withXdgVariables(const std::filesystem::path& home,
                                        const std::function<std::optional<std::string>(std::string_view)>& variable) {
    // Uses forHome's default system root of "/".
    HostLayout layout = forHome(home);
    // Pointers into the local layout are used only inside the loop below, before the layout is
    // returned.
    const std::pair<std::string_view, std::filesystem::path*> folders[] = {{"XDG_CONFIG_HOME", &layout.configHome},
                                                                           {"XDG_DATA_HOME", &layout.dataHome},
                                                                           {"XDG_CACHE_HOME", &layout.cacheHome},
                                                                           {"XDG_STATE_HOME", &layout.stateHome}};
    for (const auto& [name, folder] : folders) {
        auto value = variable(name);
        if (!value || value->empty()) continue;
        while (value->size() > 1 && value->back() == '/') value->pop_back();
        // Passing false allows a base folder outside the home. The warning names the default that
        // stays in place.
        if (auto problem = xdgLocationProblem(*value, home, false)) {
            warn(std::string(name) + "=\"" + *value + "\" is ignored (" + *problem + "); using " + folder->string());
            continue;
        }
        *folder = *value;
    }
    return layout;
}

std::optional<std::string> xdgLocationProblem(std::string_view value, const std::filesystem::path& home,
                                              bool insideHome) {
    const std::filesystem::path path{std::string(value)};
    if (!path.is_absolute()) return "not an absolute path";
    // "/" is exempt here so that it is reported as the root folder below. Other values fail on "."
    // or ".." parts, on "//" or on a trailing slash.
    if (value != "/" && (path.lexically_normal() != path || value.find("//") != std::string_view::npos ||
                         value.ends_with('/')))
        return "not a normalised path";
    const std::string text(value);
    const std::string homeText = home.lexically_normal().string();
    if (text == "/") return "the root folder";
    if (text == homeText) return "the home folder";
    // For example, with home /home/ana, "/home" is refused because "/home/ana" begins with
    // "/home/", but "/home/an" is not.
    if (homeText.starts_with(text + "/")) return "a folder above the home folder";
    if (insideHome && !text.starts_with(homeText + "/")) return "outside the home folder";
    return std::nullopt;
}

std::filesystem::path HostLayout::defaultsFile(std::string_view suite) const {
    // For example, the standard suite gives configHome/zentrel/com.torvane.zentrel.json.
    return ownConfigFolder() / (std::string(suite) + ".json");
}

std::filesystem::path HostLayout::systemPath(const std::filesystem::path& relative) const {
    if (systemRoot.empty()) return {};
    // relative_path drops the leading root, because appending an absolute path with operator/
    // would replace systemRoot. This way "/usr/share" and "usr/share" both end up under the root.
    return systemRoot / relative.relative_path();
}

}  // namespace zentrel::platform
