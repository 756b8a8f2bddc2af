/*
 * Decides whether a browser is using a cookie store by looking beside it for that browser's locks.
 * use tells a Firefox profile, which has "lock" or ".parentlock" beside the store, from a Chromium
 * user-data folder with a "SingletonLock" link one or two levels up. When no lock settles it, each
 * path falls back to a running Flatpak sandbox of the app whose ".var/app" folder holds the
 * profile, then to a scan of other processes' open files. A StoreUse names the other computer when
 * a lock names a different host. storeUse goes through one process-wide RunningBrowsers built on
 * the Linux process system.
 */
#include "scanners/privacy/RunningBrowser.hpp"

#include "platform/files/PosixFileSystem.hpp"

#include <charconv>
#include <set>
#include <string_view>
#include <utility>

#include <arpa/inet.h>
#include <unistd.h>

namespace zentrel::scanners {

namespace {

namespace fs = std::filesystem;
using platform::FileLockState;
using platform::SocketAnswer;

// The link's own target text, not resolved; nothing when the path is not a link or cannot be read.
std::optional<std::string> linkText(const fs::path& link) {
    std::error_code error;
    auto target = fs::read_symlink(link, error);
    if (error) return std::nullopt;
    return target.string();
}

// Firefox's lock link, "ADDRESS:+PID" (older ones "ADDRESS:PID"): the IPv4
// address of the computer whose browser holds the profile, and its pid there.
struct FirefoxLockLink {
    // The text before the colon, checked only to be an IPv4 address.
    std::string address;
    std::int64_t pid = 0;
};

// inet_aton also accepts its shorthand forms; the result is in network byte order.
std::optional<in_addr_t> ipv4Address(const std::string& text) {
    in_addr address{};
    if (::inet_aton(text.c_str(), &address) == 0) return std::nullopt;
    return address.s_addr;
}

// "ADDRESS:+1234" and "ADDRESS:1234" both give pid 1234. A part before the colon that is not an
// IPv4 address, an empty or non-numeric pid, trailing characters or a pid of 0 or less all give
// nothing.
std::optional<FirefoxLockLink> firefoxLockLink(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || !ipv4Address(text.substr(0, colon))) return std::nullopt;
    auto digits = std::string_view(text).substr(colon + 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return FirefoxLockLink{text.substr(0, colon), pid};
}

using OpenFiles = std::set<std::pair<std::uint64_t, std::uint64_t>>;  // device, inode

// The key/value of one group of a key file ("[Application]" / "name=...").
std::optional<std::string> keyFileValue(std::string_view text, std::string_view group, std::string_view key) {
    // Lines are split on "\n" with a trailing "\r" dropped; each group line ends the previous
    // group. The key must be followed directly by "=", so "names=" or "name =" do not match, and
    // the first matching line wins.
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('[')) {
            inGroup = line.size() == group.size() + 2 && line.substr(1, group.size()) == group;
        } else if (inGroup && line.starts_with(key) && line.substr(key.size()).starts_with('=')) {
            return std::string(line.substr(key.size() + 1));
        }
    }
    return std::nullopt;
}

}  // namespace

// "/home/u/.var/app/X/cache" gives "X"; a path ending at "app", or one without ".var" directly
// followed by "app", gives nothing.
std::optional<std::string> flatpakAppOfPath(const fs::path& path) {
    bool afterVar = false;
    bool afterApp = false;
    for (const auto& part : path.lexically_normal()) {
        // afterApp is set from the previous part's afterVar before afterVar moves on, so ".var"
        // and "app" only count when adjacent.
        if (afterApp) return part.empty() ? std::nullopt : std::optional(part.string());
        afterApp = afterVar && part == "app";
        afterVar = part == ".var";
    }
    return std::nullopt;
}

RunningBrowsers::RunningBrowsers(const platform::ProcessSystem& system, const platform::FileSystem& fileSystem)
    : system_(system), fileSystem_(fileSystem) {}

// Built once on first use and shared by every later caller.
const RunningBrowsers& RunningBrowsers::shared() {
    static const RunningBrowsers browsers(platform::LinuxProcessSystem::shared(), platform::PosixFileSystem::shared());
    return browsers;
}

// Each instance record's "info" is read up to 64 KiB and matched on its Application name. A
// matching record counts as running when its ".ref" lock state is anything but unlocked. No
// runtime folder or no records means not running.
bool RunningBrowsers::flatpakRuns(const std::string& app) const {
    const auto runtime = system_.runtimeFolder();
    if (runtime.empty()) return false;
    const auto records = runtime + "/.flatpak";
    const auto instances = fileSystem_.contentsOfDirectory(records);
    if (!instances) return false;
    for (const auto& instance : *instances) {
        const auto folder = records + "/" + instance;
        const auto info = fileSystem_.readFile(folder + "/info", 64 * 1024);
        if (!info || keyFileValue(*info, "Application", "name") != app) continue;
        // The sandbox keeps ".ref" locked while it runs; a record of older versions has none.
        if (system_.fileLock(folder + "/.ref") != FileLockState::unlocked) return true;
    }
    return false;
}

// Open files are gathered from every process except this one, keeping only those on the folder's
// device, and then the folder is walked for a regular file with a matching device and inode. It
// returns false early when the folder is not a directory, nothing is open on its device, or the
// walk cannot start.
bool RunningBrowsers::someProcessHoldsFileUnder(const fs::path& folder) const {
    const auto root = fileSystem_.attributes(folder.string());
    if (!root || !root->isDirectory()) return false;
    const auto self = static_cast<std::int64_t>(::getpid());
    OpenFiles open;
    for (const auto& process : system_.processes()) {
        if (process.pid == self) continue;
        for (const auto& file : system_.openFiles(process.pid)) {
            // A profile lies on one file system; files of others cannot be in it.
            if (file.device == root->identity.device) open.emplace(file.device, file.inode);
        }
    }
    if (open.empty()) return false;
    auto walk = fileSystem_.walk(folder.string(), {});
    while (auto entry = walk ? walk->next() : std::nullopt) {
        const auto& identity = entry->attributes.identity;
        if (entry->attributes.isRegularFile() && open.contains({identity.device, identity.inode})) return true;
    }
    return false;
}

bool RunningBrowsers::isThisHostsAddress(const std::string& address) const {
    const auto numeric = ipv4Address(address);
    // A loopback address reaches no other computer, whatever the name resolved to when it was written.
    if (numeric && (ntohl(*numeric) >> 24) == 127) return true;
    for (const auto& own : system_.hostAddresses()) {
        if (ipv4Address(own) == numeric) return true;
    }
    return false;
}

// Order: a lock link naming another computer makes the store busy there; a link naming this one
// makes it busy when its pid is alive, though inside a Flatpak folder the pid is not looked up and
// the sandbox check decides. Then a held lock on either file, then the sandbox, then the open-file
// scan.
StoreUse RunningBrowsers::firefoxUse(const fs::path& profile) const {
    const auto app = flatpakAppOfPath(profile);
    if (const auto link = linkText(profile / "lock")) {
        if (const auto lock = firefoxLockLink(*link)) {
            // A browser of another computer sharing this folder is beyond reach; Firefox waits for it too.
            if (!isThisHostsAddress(lock->address)) return {true, lock->address};
            if (!app && system_.process(lock->pid)) return {true, {}};
        }
    }
    for (const auto* name : {".parentlock", "lock"}) {
        if (system_.fileLock((profile / name).string()) == FileLockState::locked) return {true, {}};
    }
    if (app && flatpakRuns(*app)) return {true, {}};
    return {someProcessHoldsFileUnder(profile), {}};
}

StoreUse RunningBrowsers::chromiumUse(const fs::path& userData, const std::string& lockText) const {
    // "host-PID": a browser of another computer sharing this folder is beyond reach.
    const auto dash = lockText.rfind('-');
    if (dash != std::string::npos && lockText.substr(0, dash) != system_.hostName()) return {true, lockText.substr(0, dash)};
    // A singleton socket that answers means a live browser owns the folder.
    if (system_.connectTo((userData / "SingletonSocket").string()) == SocketAnswer::answers) return {true, {}};
    if (const auto app = flatpakAppOfPath(userData); app && flatpakRuns(*app)) return {true, {}};
    return {someProcessHoldsFileUnder(userData), {}};
}

// Any "lock" entry that has attributes, or an existing ".parentlock", marks a Firefox profile and
// decides by firefoxUse alone. Otherwise the first "SingletonLock" link found at the parent, then
// the grandparent, decides by chromiumUse.
StoreUse RunningBrowsers::use(const std::string& storePath) const {
    const fs::path store(storePath);
    const auto profile = store.parent_path();
    // A Firefox profile has its lock beside the store.
    if (fileSystem_.attributes((profile / "lock").string()) || fileSystem_.exists((profile / ".parentlock").string()))
        return firefoxUse(profile);
    // "Profile/Cookies" or "Profile/Network/Cookies", under the user-data folder.
    for (const auto& userData : {profile.parent_path(), profile.parent_path().parent_path()}) {
        if (const auto lock = linkText(userData / "SingletonLock")) return chromiumUse(userData, *lock);
    }
    // No lock at all: a browser holding the store's folder open still has it in use.
    const auto folder = profile.filename() == "Network" ? profile.parent_path() : profile;
    if (const auto app = flatpakAppOfPath(folder); app && flatpakRuns(*app)) return {true, {}};
    return {someProcessHoldsFileUnder(folder), {}};
}

// Every call shares the one RunningBrowsers instance.
StoreUse storeUse(const std::string& storePath) { return RunningBrowsers::shared().use(storePath); }

// Chromium folders in the table's order, unknown raw names dropped, then each Firefox profile
// folder; browserOfStore takes the first that matches.
std::vector<BrowserFolder> browserFolders(const platform::HostTable& table) {
    std::vector<BrowserFolder> folders;
    for (const auto& [raw, userData] : table.chromiumBrowsers) {
        if (auto browser = model::browserKindFromRaw(raw)) folders.push_back({*browser, userData});
    }
    for (const auto& folder : table.firefoxProfileFolders) folders.push_back({model::BrowserKind::firefox, folder});
    return folders;
}

// Purely lexical, with no links resolved. "/h/ff/a/cookies.sqlite" against folder "/h/ff" gives
// "a/cookies.sqlite", so Firefox. An empty result (no common form), one starting with "..", or "."
// for the folder itself is not inside it.
std::optional<model::BrowserKind> browserOfStore(const std::string& storePath, const std::vector<BrowserFolder>& folders) {
    const auto store = fs::path(storePath).lexically_normal();
    for (const auto& [browser, folder] : folders) {
        const auto relative = store.lexically_relative(folder.lexically_normal());
        if (!relative.empty() && *relative.begin() != ".." && relative != ".") return browser;
    }
    return std::nullopt;
}

}  // namespace zentrel::scanners
