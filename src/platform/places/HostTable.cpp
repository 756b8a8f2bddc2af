/*
 * Fills a HostTable with the folders and files a platform keeps: tool and app caches, trash,
 * browser profiles, shell histories, startup entries, application and program folders, protected
 * folders and system locations. Paths are plain strings built from the layout's home and XDG
 * folders. Machine-wide paths go through HostLayout::systemPath, so without a system root they
 * come back empty and are left out. On Linux, user-dirs.dirs can move the user folders, and the
 * session's data, config and PATH folders add search folders with duplicates dropped. ofUser adds
 * per-volume trash folders only for the real root and the user's own home, and forPlatform picks
 * the builder.
 */
#include "platform/places/HostTable.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/Warnings.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <pwd.h>
#include <unistd.h>

namespace zentrel::platform {

namespace {

// Folders directly in the home folder that hold the user's own things or
// their settings.
constexpr std::array<std::string_view, 16> kMainHomeFolders = {
    "Applications", "Desktop", "Documents", "Downloads", "Library", "Movies",  "Music",  "Pictures",
    "Public",       "Videos",  "Templates", ".config",   ".local",  ".cache", ".ssh",   ".gnupg",
};

// An empty folder gives an empty string rather than a path under "/", and a folder of "/" avoids a
// doubled slash.
std::string joined(const std::string& folder, std::string_view relative) {
    if (folder.empty()) return {};
    return folder == "/" ? "/" + std::string(relative) : folder + "/" + std::string(relative);
}

// Gives one path per name in kMainHomeFolders, in the same order.
std::vector<std::string> mainHomeFolders(const std::string& home) {
    std::vector<std::string> folders;
    for (auto name : kMainHomeFolders) folders.push_back(joined(home, name));
    return folders;
}

// The value of one "XDG_NAME_DIR" line of "user-dirs.dirs": "$HOME/x" or an
// absolute path in double quotes; none when absent, of another form, the home
// (which disables it) or not an acceptable user folder (with a warning).
std::optional<std::string> userDirectory(std::string_view file, std::string_view key, const std::string& home) {
    // The first line that matches decides, and any later line with the same key is ignored.
    std::istringstream lines{std::string(file)};
    std::string line;
    const std::string prefix = "XDG_" + std::string(key) + "_DIR=\"";
    while (std::getline(lines, line)) {
        // Lines must start exactly with the prefix and end with a quote, so indented lines and
        // comment lines are skipped.
        if (!line.starts_with(prefix) || !line.ends_with('"')) continue;
        auto value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // Only a leading "$HOME" is replaced. For example, "$HOME/Downloads/" with home /home/ana
        // becomes "/home/ana/Downloads/", and the loop below trims it to "/home/ana/Downloads".
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // "$HOME/" trims to the home itself, which turns the folder off without a warning.
        if (value == home) return std::nullopt;
        // Passing true makes a folder outside the home, such as "/srv/Downloads", be refused with
        // a warning.
        if (auto problem = xdgLocationProblem(value, home, true)) {
            warn("XDG_" + std::string(key) + "_DIR=\"" + value + "\" in user-dirs.dirs is ignored (" + *problem + ")");
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<HostPlatform> hostPlatformNamed(std::string_view name) {
    // Only these two exact lowercase names are known, and anything else gives none.
    if (name == "linux") return HostPlatform::linuxDesktop;
    if (name == "macos") return HostPlatform::macos;
    return std::nullopt;
}

std::string_view hostPlatformName(HostPlatform platform) {
    // Every platform other than macos is named "linux", so both names come back unchanged from
    // hostPlatformNamed.
    return platform == HostPlatform::macos ? "macos" : "linux";
}

std::string HostTable::row(const Rows& rows, std::string_view label) {
    auto found = rows.find(label);
    // A missing label and a label holding an empty value both give an empty string.
    return found == rows.end() ? std::string() : found->second;
}

// Uses only the layout's home and system root. The layout's XDG folders play no part on this
// platform.
HostTable HostTable::macos(const HostLayout& layout) {
    HostTable t;
    t.platform = HostPlatform::macos;
    t.home = layout.home.string();
    t.systemRoot = layout.systemRoot.string();
    const auto& home = t.home;
    const auto library = home + "/Library";
    const auto support = library + "/Application Support";
    const auto caches = library + "/Caches";
    // Gives an empty string when the layout has no system root.
    const auto system = [&](std::string_view relative) { return layout.systemPath(std::string(relative)).string(); };

    t.xcodeDerivedData = library + "/Developer/Xcode/DerivedData";
    t.xcodeDeviceSupport = library + "/Developer/Xcode/iOS DeviceSupport";
    t.xcodeSimulators = library + "/Developer/CoreSimulator/Devices";
    t.xcodeArchives = library + "/Developer/Xcode/Archives";
    t.devToolCaches = {
        {N_("npm Cache"), home + "/.npm/_cacache"},
        {N_("pnpm Store"), library + "/pnpm/store"},
        {N_("pip Cache"), home + "/.cache/pip"},
        {N_("Homebrew Vendor"), system("usr/local/Homebrew/Library/Homebrew/vendor")},
        {N_("Homebrew Cache"), caches + "/Homebrew"},
        {N_("Yarn Cache"), home + "/.yarn/cache"},
        {N_("Gradle Cache"), home + "/.gradle/caches"},
        {N_("Maven Repository"), home + "/.m2/repository"},
        {N_("Cargo Registry"), home + "/.cargo/registry"},
        {N_("Cargo Git"), home + "/.cargo/git"},
        {N_("CocoaPods Cache"), caches + "/CocoaPods"},
        {N_("Flutter pub-cache"), home + "/.pub-cache"},
        {N_("Dart Tool"), home + "/.dart_tool"},
        {N_("Android Build Tools"), library + "/Android/sdk/build-tools"},
        {N_("Android Sys Images"), library + "/Android/sdk/system-images"},
    };
    t.dockerDiskImage = library + "/Containers/com.docker.docker/Data/vms/0/data/Docker.raw";

    t.appCaches = {
        {N_("Cursor Logs"), support + "/Cursor/logs"},
        {N_("Cursor Cached Data"), support + "/Cursor/CachedData"},
        {N_("VS Code Logs"), support + "/Code/logs"},
        {N_("VS Code Cached Data"), support + "/Code/CachedData"},
        {N_("Chrome Cache"), caches + "/Google/Chrome"},
        {N_("Chrome Cache 2"), caches + "/com.google.Chrome"},
        {N_("Safari Cache"), caches + "/com.apple.Safari"},
        {N_("Brave Cache"), caches + "/com.brave.Browser"},
        {N_("VS Code Cache"), caches + "/com.microsoft.VSCode"},
        {N_("Slack Cache"), support + "/Slack/Cache"},
        {N_("Slack Logs"), support + "/Slack/logs"},
        {N_("Discord Cache"), support + "/discord/Cache"},
        {N_("Figma Logs"), support + "/Figma/logs"},
    };
    // The second value is the userOwned flag that linuxDesktop tests, here true for the user's
    // Caches.
    t.cacheFolders = {{caches, true}};
    // These are the Caches entries that appCaches already lists under Caches.
    t.cacheSkipPrefixes = {"Google", "com.google.Chrome", "com.apple.Safari", "com.brave.Browser",
                           "com.microsoft.VSCode"};
    t.logsFolder = library + "/Logs";
    t.trashFolders = {home + "/.Trash"};
    t.downloadsFolder = home + "/Downloads";

    t.deviceBackups = support + "/MobileSync/Backup";
    t.largeFileRoots = {home + "/Downloads", home + "/Desktop", home + "/Documents", home + "/Movies"};
    t.mailCaches = {
        {N_("Mail Downloads"), library + "/Containers/com.apple.mail/Data/Library/Mail Downloads"},
        {N_("Mail DataVaults"), library + "/Containers/com.apple.mail/Data/DataVaults"},
    };

    t.startupFolders = {{library + "/LaunchAgents", false}};
    // The machine-wide LaunchAgents folder is added only when there is a system root.
    if (auto agents = system("Library/LaunchAgents"); !agents.empty()) t.startupFolders.push_back({agents, false});
    t.icloudDocuments = library + "/Mobile Documents";

    t.safariCookieStores = {library + "/Containers/com.apple.Safari/Data/Library/Cookies/Cookies.binarycookies",
                            library + "/Cookies/Cookies.binarycookies"};
    t.chromiumBrowsers = {{"chrome", support + "/Google/Chrome"},
                          {"arc", support + "/Arc/User Data"},
                          {"edge", support + "/Microsoft Edge"}};
    t.firefoxProfiles = support + "/Firefox/Profiles";
    t.firefoxProfileFolders = {t.firefoxProfiles};
    t.recentsStores = {
        {N_("Finder Recents"), support + "/com.apple.sharedfilelist"},
        {N_("Spotlight History"), support + "/com.apple.spotlight"},
        {N_("Quick Look Cache"), caches + "/com.apple.QuickLook.thumbnailcache"},
    };
    t.historyFiles = {{N_("Zsh History"), home + "/.zsh_history"}, {N_("Bash History"), home + "/.bash_history"}};

    t.applicationSuffix = ".app";
    // The system Applications and Utilities folders come first, and the home Applications folder
    // comes last.
    for (auto folder : {"Applications", "Applications/Utilities"}) {
        if (auto path = system(folder); !path.empty()) t.applicationFolders.push_back(path);
    }
    t.applicationFolders.push_back(home + "/Applications");
    t.library = library;
    t.groupContainers = library + "/Group Containers";

    // protectedFolders takes all sixteen main home folders, and userFolders takes seven of them.
    t.protectedFolders = mainHomeFolders(home);
    for (auto name : {"Desktop", "Documents", "Downloads", "Movies", "Music", "Pictures", "Public"})
        t.userFolders.push_back(home + "/" + name);
    for (auto folder : {"Library", "usr/local"}) {
        if (auto path = system(folder); !path.empty()) t.systemLocations.push_back({path, false});
    }
    return t;
}

HostTable HostTable::linuxDesktop(const HostLayout& layout, const FileSystem& fileSystem, std::uint32_t userID,
                                  std::vector<std::string> volumeTrashFolders) {
    HostTable t;
    t.platform = HostPlatform::linuxDesktop;
    t.home = layout.home.string();
    t.systemRoot = layout.systemRoot.string();
    t.userID = userID;
    const auto& home = t.home;
    t.configHome = layout.configHome.string();
    t.dataHome = layout.dataHome.string();
    t.cacheHome = layout.cacheHome.string();
    t.stateHome = layout.stateHome.string();
    const auto& config = t.configHome;
    const auto& data = t.dataHome;
    const auto& cache = t.cacheHome;
    const auto system = [&](std::string_view relative) { return layout.systemPath(std::string(relative)).string(); };

    // A missing or unreadable file, or one over 64 KiB, gives empty text, so every user folder
    // falls back to its default name under the home.
    const auto userDirs = fileSystem.readFile(config + "/user-dirs.dirs", 64 * 1024).value_or(std::string());
    const auto userFolder = [&](std::string_view key, std::string_view fallback) {
        // For example, with no DOWNLOAD line, downloads is home/Downloads.
        return userDirectory(userDirs, key, home).value_or(home + "/" + std::string(fallback));
    };
    const auto downloads = userFolder("DOWNLOAD", "Downloads");
    const auto desktop = userFolder("DESKTOP", "Desktop");
    const auto documents = userFolder("DOCUMENTS", "Documents");
    const auto videos = userFolder("VIDEOS", "Videos");

    // Unlike macOS, pip and Yarn live under the cache folder and pnpm under the data folder, so a
    // relocated XDG folder moves them too.
    t.devToolCaches = {
        {N_("npm Cache"), home + "/.npm/_cacache"},
        {N_("pnpm Store"), data + "/pnpm/store"},
        {N_("pip Cache"), cache + "/pip"},
        {N_("Homebrew Vendor"), system("home/linuxbrew/.linuxbrew/Homebrew/Library/Homebrew/vendor")},
        {N_("Homebrew Cache"), cache + "/Homebrew"},
        {N_("Yarn Cache"), cache + "/yarn"},
        {N_("Gradle Cache"), home + "/.gradle/caches"},
        {N_("Maven Repository"), home + "/.m2/repository"},
        {N_("Cargo Registry"), home + "/.cargo/registry"},
        {N_("Cargo Git"), home + "/.cargo/git"},
        {N_("Flutter pub-cache"), home + "/.pub-cache"},
        {N_("Dart Tool"), home + "/.dart_tool"},
        {N_("Android Build Tools"), home + "/Android/Sdk/build-tools"},
        {N_("Android Sys Images"), home + "/Android/Sdk/system-images"},
    };
    t.dockerDiskImage = home + "/.docker/desktop/vms/0/data/Docker.raw";

    t.appCaches = {
        {N_("Cursor Logs"), config + "/Cursor/logs"},
        {N_("Cursor Cached Data"), config + "/Cursor/CachedData"},
        {N_("VS Code Logs"), config + "/Code/logs"},
        {N_("VS Code Cached Data"), config + "/Code/CachedData"},
        {N_("Chrome Cache"), cache + "/google-chrome"},
        {N_("Brave Cache"), cache + "/BraveSoftware"},
        {N_("VS Code Cache"), config + "/Code/Cache"},
        {N_("Slack Cache"), config + "/Slack/Cache"},
        {N_("Slack Logs"), config + "/Slack/logs"},
        {N_("Discord Cache"), config + "/discord/Cache"},
    };
    // The user's cache folder is marked as user-owned, and the system var/cache is added as not
    // user-owned only when there is a root.
    t.cacheFolders = {{cache, true}};
    if (auto path = system("var/cache"); !path.empty()) t.cacheFolders.push_back({path, false});
    // These match the Chrome and Brave entries that appCaches lists under the cache folder.
    t.cacheSkipPrefixes = {"google-chrome", "BraveSoftware"};
    // The user's own Trash must stay first, because the loop at the end treats every later entry
    // as a volume trash folder.
    t.trashFolders = {data + "/Trash"};
    for (auto& folder : volumeTrashFolders) t.trashFolders.push_back(folder);
    t.downloadsFolder = downloads;

    t.largeFileRoots = {downloads, desktop, documents, videos};
    t.mailCaches = {
        {N_("Mail Downloads"), cache + "/evolution/mail"},
        {N_("Mail DataVaults"), cache + "/thunderbird"},
    };

    t.startupFolders = {{config + "/autostart", false},
                        {config + "/systemd/user/default.target.wants", true}};
    // The machine-wide startup folders take a third value of true, and this guard keeps empty
    // paths out when there is no root.
    if (!t.systemRoot.empty()) {
        t.startupFolders.push_back({system("etc/xdg/autostart"), false, true});
        t.startupFolders.push_back({system("etc/systemd/user/default.target.wants"), true, true});
    }

    // Each browser's own place, then where its Flatpak and Snap packages keep it.
    const auto flatpak = home + "/.var/app/";
    // A browser name can appear more than once, once for each place where a package of it keeps
    // its profile.
    t.chromiumBrowsers = {{"chrome", config + "/google-chrome"},
                          {"chromium", config + "/chromium"},
                          {"brave", config + "/BraveSoftware/Brave-Browser"},
                          {"edge", config + "/microsoft-edge"},
                          {"chrome", flatpak + "com.google.Chrome/config/google-chrome"},
                          {"chromium", flatpak + "org.chromium.Chromium/config/chromium"},
                          {"brave", flatpak + "com.brave.Browser/config/BraveSoftware/Brave-Browser"},
                          {"edge", flatpak + "com.microsoft.Edge/config/microsoft-edge"},
                          {"chromium", home + "/snap/chromium/common/chromium"}};
    t.firefoxProfiles = home + "/.mozilla/firefox";
    // The first entry is the same folder as firefoxProfiles.
    t.firefoxProfileFolders = {t.firefoxProfiles, config + "/mozilla/firefox",
                               flatpak + "org.mozilla.firefox/.mozilla/firefox",
                               home + "/snap/firefox/common/.mozilla/firefox"};
    t.firefoxProfilesListed = true;
    t.recentsStores = {
        {N_("Finder Recents"), data + "/recently-used.xbel"},
        {N_("Quick Look Cache"), cache + "/thumbnails"},
    };
    t.historyFiles = {{N_("Zsh History"), home + "/.zsh_history"},
                      {N_("Bash History"), home + "/.bash_history"},
                      {N_("Fish History"), data + "/fish/fish_history"}};

    t.applicationSuffix = ".desktop";
    // A folder the session names is the system root's, unless it lies in the home.
    const auto sessionFolder = [&](const std::filesystem::path& folder) {
        const auto text = folder.lexically_normal().string();
        return text.starts_with(home + "/") ? text : system(folder.relative_path().string());
    };
    t.applicationFolders.push_back(data + "/applications");
    for (auto folder : {"usr/local/share/applications", "usr/share/applications"}) {
        if (auto path = system(folder); !path.empty()) t.applicationFolders.push_back(path);
    }
    // Session folders come after the user and standard ones, and any already listed are skipped.
    // With root "/", XDG_DATA_DIRS=/usr/share adds nothing new.
    for (const auto& folder : layout.dataDirs) {
        auto path = sessionFolder(folder / "applications");
        if (!path.empty() && std::find(t.applicationFolders.begin(), t.applicationFolders.end(), path) == t.applicationFolders.end())
            t.applicationFolders.push_back(std::move(path));
    }
    // ~/.local/bin is always first and is built from the home, not from dataHome.
    t.programFolders.push_back(home + "/.local/bin");
    const std::vector<std::filesystem::path> usualPath{"/usr/local/bin", "/usr/bin", "/bin"};
    // An empty session PATH falls back to the three usual folders.
    for (const auto& folder : layout.programPath.empty() ? usualPath : layout.programPath) {
        auto path = sessionFolder(folder);
        if (!path.empty() && std::find(t.programFolders.begin(), t.programFolders.end(), path) == t.programFolders.end())
            t.programFolders.push_back(std::move(path));
    }
    t.autostartFolder = config + "/autostart";
    // The session's other configuration folders start their entries too.
    for (const auto& folder : layout.configDirs) {
        auto path = sessionFolder(folder / "autostart");
        const bool listed = std::any_of(t.startupFolders.begin(), t.startupFolders.end(),
                                        [&](const StartupFolder& startup) { return startup.path == path; });
        if (!path.empty() && !listed) t.startupFolders.push_back({std::move(path), false, true});
    }
    // Drops empty paths and repeats, so the first place a folder appears is the one that counts.
    const auto addOnce = [](std::vector<std::string>& folders, std::string path) {
        if (!path.empty() && std::find(folders.begin(), folders.end(), path) == folders.end()) folders.push_back(std::move(path));
    };
    // The search order is the user's data folder, then the session data folders, then
    // /usr/local/share and /usr/share.
    addOnce(t.dbusServiceFolders, data + "/dbus-1/services");
    for (const auto& folder : layout.dataDirs) addOnce(t.dbusServiceFolders, sessionFolder(folder / "dbus-1/services"));
    for (auto folder : {"usr/local/share/dbus-1/services", "usr/share/dbus-1/services"}) addOnce(t.dbusServiceFolders, system(folder));
    // The order is the config folders, the system etc, the data folders and then lib, with the
    // user's folder before the session's in each case.
    addOnce(t.userUnitFolders, config + "/systemd/user");
    for (const auto& folder : layout.configDirs) addOnce(t.userUnitFolders, sessionFolder(folder / "systemd/user"));
    addOnce(t.userUnitFolders, system("etc/systemd/user"));
    addOnce(t.userUnitFolders, data + "/systemd/user");
    for (const auto& folder : layout.dataDirs) addOnce(t.userUnitFolders, sessionFolder(folder / "systemd/user"));
    for (auto folder : {"usr/local/lib/systemd/user", "usr/lib/systemd/user"}) addOnce(t.userUnitFolders, system(folder));
    t.dpkgInfo = system("var/lib/dpkg/info");
    // The Flatpak and Snap export folders are appended to applicationFolders after every other
    // folder.
    t.flatpakExports.push_back(data + "/flatpak/exports/share/applications");
    if (auto path = system("var/lib/flatpak/exports/share/applications"); !path.empty()) t.flatpakExports.push_back(path);
    t.snapExports = system("var/lib/snapd/desktop/applications");
    for (const auto& folder : t.flatpakExports) t.applicationFolders.push_back(folder);
    if (!t.snapExports.empty()) t.applicationFolders.push_back(t.snapExports);

    // The first four folders were resolved above, and the other four are resolved here in the same
    // way.
    t.userFolders = {downloads, desktop, documents, videos, userFolder("MUSIC", "Music"),
                     userFolder("PICTURES", "Pictures"), userFolder("PUBLICSHARE", "Public"),
                     userFolder("TEMPLATES", "Templates")};
    t.protectedFolders = mainHomeFolders(home);
    // The set keeps each path once. For example, a config folder equal to home/.config is already
    // in the list, while a relocated Downloads folder is added.
    std::set<std::string> seen(t.protectedFolders.begin(), t.protectedFolders.end());
    for (const auto& folder : {config, data, cache, t.stateHome, home + "/.local/share", home + "/.local/state",
                               home + "/.local/bin"}) {
        if (seen.insert(folder).second) t.protectedFolders.push_back(folder);
    }
    for (const auto& folder : t.userFolders) {
        if (seen.insert(folder).second) t.protectedFolders.push_back(folder);
    }
    // Only cache folders not owned by the user, such as the system var/cache, become system
    // locations.
    for (const auto& folder : t.cacheFolders) {
        if (!folder.userOwned) t.systemLocations.push_back({folder.path, false});
    }
    if (auto brew = system("home/linuxbrew/.linuxbrew"); !brew.empty()) t.systemLocations.push_back({brew, false});
    // Starting at 1 skips the user's data/Trash, so only volume trash folders are added, each with
    // true.
    for (std::size_t i = 1; i < t.trashFolders.size(); ++i) t.systemLocations.push_back({t.trashFolders[i], true});
    return t;
}

HostTable HostTable::forPlatform(HostPlatform platform, const HostLayout& layout, const FileSystem& fileSystem,
                                 std::uint32_t userID, std::vector<std::string> volumeTrashFolders) {
    // The macOS table ignores fileSystem, userID and the volume trash folders.
    if (platform == HostPlatform::macos) return macos(layout);
    return linuxDesktop(layout, fileSystem, userID, std::move(volumeTrashFolders));
}

HostTable HostTable::ofUser(HostPlatform platform, const HostLayout& layout, const FileSystem& fileSystem) {
    const auto user = static_cast<std::uint32_t>(::getuid());
    std::vector<std::string> volumeTrash;
    const passwd* account = ::getpwuid(user);
    const bool ownHome = account != nullptr && account->pw_dir != nullptr && layout.home == account->pw_dir;
    // Mounts are read only for the real root and the user's own home, so a test home or a fake
    // root gets no volume trash.
    if (layout.systemRoot == "/" && ownHome) {
        std::ifstream mounts("/proc/self/mounts");
        std::ostringstream text;
        text << mounts.rdbuf();
        volumeTrash = volumeTrashFolders(text.str(), user);
    }
    return forPlatform(platform, layout, fileSystem, user, std::move(volumeTrash));
}

// Reads the first three fields of each line and skips any line with fewer. For example, "/dev/sdb1
// /media/ana/USB vfat rw 0 0" with user 1000 gives /media/ana/USB/.Trash-1000.
std::vector<std::string> volumeTrashFolders(std::string_view mounts, std::uint32_t userID) {
    // File systems of real storage; pseudo and network ones hold no Trash of ours.
    static const std::set<std::string, std::less<>> kStorage = {"ext2", "ext3", "ext4", "btrfs", "xfs", "vfat",
                                                                "exfat", "ntfs", "ntfs3", "f2fs", "fuseblk"};
    std::vector<std::string> folders;
    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // Types must match exactly, and the root mount is skipped. Mount points with a backslash
        // are skipped because /proc/self/mounts writes spaces and some other characters as octal
        // escapes.
        if (!kStorage.contains(type) || mountPoint == "/" || mountPoint.find('\\') != std::string::npos) continue;
        folders.push_back(mountPoint + "/.Trash-" + std::to_string(userID));
    }
    return folders;
}

}  // namespace zentrel::platform
