/*
 * Implements the uninstaller for a Mac layout on the shared helpers. listInstalledApps reads each
 * bundle's Info.plist for its identity and version. survey turns the bundle itself, fixed Library
 * candidates and matching Group Containers entries into items, but only for paths that exist.
 * uninstallItems hands the selection to removeSelected, and mayRemove limits removal to bundles
 * directly in an application folder and to entries one level inside a Library folder.
 */
#include "services/apps/LibraryUninstaller.hpp"

#include "engine/PropertyListFile.hpp"

#include <algorithm>
#include <set>

namespace zentrel::services {

namespace {

using model::UninstallItemKind;

// "Safari.app" gives "Safari" and "a.b.app" gives "a.b". A name with no dot, or only a leading one
// such as ".hidden", stays whole.
std::string withoutExtension(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

model::InstalledApp readApplication(const platform::FileSystem& fileSystem, const std::string& path,
                                    const std::string& entryName) {
    // Without a readable Info.plist the app keeps its entry name and an empty id and version. When
    // both version keys exist, the short version string wins over the build number.
    model::InstalledApp app{.name = withoutExtension(entryName), .appID = "", .path = path, .version = ""};
    auto info = engine::readPropertyListStrings(
        fileSystem, path + "/Contents/Info.plist",
        {"CFBundleIdentifier", "CFBundleName", "CFBundleShortVersionString", "CFBundleVersion"});
    if (!info) return app;
    auto text = [&](const char* key) -> const std::string* {
        auto found = info->find(key);
        return found == info->end() ? nullptr : &found->second;
    };
    if (const auto* id = text("CFBundleIdentifier")) app.appID = *id;
    if (const auto* name = text("CFBundleName")) app.name = *name;
    if (const auto* version = text("CFBundleShortVersionString")) {
        app.version = *version;
    } else if (const auto* build = text("CFBundleVersion")) {
        app.version = *build;
    }
    return app;
}

}  // namespace

bool groupContainerMatches(const std::string& name, const std::string& bundleID) {
    const auto dot = bundleID.find('.');
    // An identifier with no dot, a leading or trailing dot, or an empty label is refused before
    // any search.
    if (dot == std::string::npos || dot == 0 || bundleID.back() == '.' || bundleID.find("..") != std::string::npos)
        return false;
    // Every occurrence is tried. "group.com.example.app" matches "com.example.app", with a dot
    // before and the end after. "com.example.application" does not, since "l" follows the match.
    for (auto at = name.find(bundleID); at != std::string::npos; at = name.find(bundleID, at + 1)) {
        const auto end = at + bundleID.size();
        const bool startsAtBoundary = at == 0 || name[at - 1] == '.';
        const bool endsAtBoundary = end == name.size() || name[end] == '.';
        if (startsAtBoundary && endsAtBoundary) return true;
    }
    return false;
}

std::vector<model::InstalledApp> LibraryUninstaller::listInstalledApps() const {
    std::vector<model::InstalledApp> apps;
    std::set<std::string> seen;
    // Unreadable roots are skipped, and only direct entries ending in the application suffix
    // count. A path already seen, as when a root is listed twice, is read once.
    for (const auto& root : table_.applicationFolders) {
        auto entries = fileSystem_.contentsOfDirectory(root);
        if (!entries) continue;
        for (const auto& entry : *entries) {
            if (!entry.ends_with(table_.applicationSuffix)) continue;
            auto path = root + "/" + entry;
            if (!seen.insert(path).second) continue;
            apps.push_back(readApplication(fileSystem_, path, entry));
        }
    }
    sortByName(apps);
    return apps;
}

std::vector<LeftoverCandidate> LibraryUninstaller::leftoverCandidates(const std::string& bundleID,
                                                                      const std::string& appName,
                                                                      const std::string& home) {
    const std::string base = home + "/Library";
    std::vector<LeftoverCandidate> candidates;
    // Identifier paths need an identifier that names one entry. For example, "com.example.Foo"
    // under "/Users/u" gives "/Users/u/Library/Preferences/com.example.Foo.plist".
    if (isSafePathComponent(bundleID)) {
        const auto& b = bundleID;
        candidates = {
            {UninstallItemKind::appSupport, base + "/Application Support/" + b},
            {UninstallItemKind::caches, base + "/Caches/" + b},
            {UninstallItemKind::containers, base + "/Containers/" + b},
            {UninstallItemKind::savedState, base + "/Saved Application State/" + b + ".savedState"},
            {UninstallItemKind::logs, base + "/Logs/" + b},
            {UninstallItemKind::appScripts, base + "/Application Scripts/" + b},
            {UninstallItemKind::webData, base + "/WebKit/" + b},
            {UninstallItemKind::webData, base + "/HTTPStorages/" + b},
            {UninstallItemKind::preferences, base + "/Preferences/" + b + ".plist"},
            {UninstallItemKind::cookies, base + "/Cookies/" + b + ".binarycookies"},
            {UninstallItemKind::cookies, base + "/HTTPStorages/" + b + ".binarycookies"},
            {UninstallItemKind::autostartEntries, base + "/LaunchAgents/" + b + ".plist"},
        };
    }
    // Name paths come after the identifier paths. They are skipped when the name equals the
    // identifier, since they would then repeat three of the paths above.
    if (isSafePathComponent(appName) && appName != bundleID) {
        candidates.push_back({UninstallItemKind::appSupport, base + "/Application Support/" + appName});
        candidates.push_back({UninstallItemKind::caches, base + "/Caches/" + appName});
        candidates.push_back({UninstallItemKind::logs, base + "/Logs/" + appName});
    }
    return candidates;
}

AppLeftovers LibraryUninstaller::survey(const model::InstalledApp& app, bool measure) const {
    AppLeftovers leftovers;
    std::set<std::string> taken;
    // Only existing paths become items, each at most once, so overlapping candidates are not
    // counted twice.
    const auto add = [&](UninstallItemKind kind, const std::string& path) {
        if (!fileSystem_.exists(path) || !taken.insert(path).second) return;
        leftovers.items.push_back(uninstallItem(fileSystem_, kind, path, measure));
    };
    // The bundle itself is offered only when no package installed it and it lies directly in an
    // application folder.
    if (!app.package && isBundlePath(app.path)) add(UninstallItemKind::application, app.path);
    for (const auto& candidate : leftoverCandidates(app.appID, app.name, table_.home))
        add(candidate.kind, candidate.path);
    // Group containers are searched only when the identifier passes isSafePathComponent and the
    // table names a folder.
    if (isSafePathComponent(app.appID) && !table_.groupContainers.empty()) {
        const auto& folder = table_.groupContainers;
        for (const auto& entry : fileSystem_.contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
            if (groupContainerMatches(entry, app.appID)) add(UninstallItemKind::groupContainers, folder + "/" + entry);
        }
    }
    return leftovers;
}

// The app argument is unused; removal rests on the items and mayRemove alone.
UninstallResult LibraryUninstaller::uninstallItems(const std::vector<model::UninstallItem>& items,
                                                   const std::optional<model::InstalledApp>&) {
    // The application folders hold what the user installed.
    return removeSelected(items, fileSystem_, table_, table_.applicationFolders,
                          [&](const std::string& path) { return mayRemove(path); });
}

// "/Applications/Foo.app" passes with root "/Applications". "/Applications/Utilities/Foo.app" does
// not, because its parent is not a root.
bool LibraryUninstaller::isBundlePath(const std::string& path) const {
    if (!path.ends_with(table_.applicationSuffix) || hasParentReference(path)) return false;
    const auto slash = path.rfind('/');
    const auto parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const auto& roots = table_.applicationFolders;
    return std::find(roots.begin(), roots.end(), parent) != roots.end();
}

bool LibraryUninstaller::mayRemove(const std::string& path) const {
    if (isBundlePath(path)) return true;
    const auto library = table_.library + "/";
    if (!path.starts_with(library) || hasParentReference(path)) return false;
    // One entry of one Library folder, never a Library folder itself.
    const auto rest = path.substr(library.size());
    // With library "/Users/u/Library", "/Users/u/Library/Caches/com.example.Foo" passes.
    // "/Users/u/Library/Caches" (no second slash) and "/Users/u/Library/Caches/a/b" (a slash after
    // the first) do not.
    const auto slash = rest.find('/');
    return slash != std::string::npos && slash > 0 && isSafePathComponent(rest.substr(slash + 1));
}

}  // namespace zentrel::services
