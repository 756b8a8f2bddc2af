/*
 * Builds, for each thing on the desktop that can start a program, an AppClaims record through
 * EntryCommandClaimer. The sources are application and autostart desktop entries, D-Bus service
 * files that no entry owns, units in the user unit folders (".service" and ".socket"), and
 * launcher texts. claimsOfAllEntries gathers all of these. It first builds an id-to-path lookup
 * from the unshadowed application entries, which entry claims use to resolve the ids they name. It
 * then skips any service file an entry lists among its companions. A file that cannot be read or
 * parsed still yields claims: its text, or unknownAnything, goes to the claimer as unknown.
 */
#include "services/apps/AppClaims.hpp"

#include "services/apps/CommandForms.hpp"
#include "services/apps/DBusServiceFile.hpp"
#include "services/apps/DesktopEntryKeys.hpp"
#include "services/apps/EntryCommandClaimer.hpp"
#include "services/apps/LauncherTexts.hpp"
#include "services/apps/UserUnitFile.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace zentrel::services {

namespace {

// The claims of the entry at `file`; nullopt when it is no application (of
// another type). A hidden or disabled entry still claims what it names: the
// user switched it off, and may switch it on again.
std::optional<AppClaims> entryClaims(const DesktopEntryFile& file, const platform::HostTable& table,
                                     const platform::FileSystem& fileSystem, const EntryCommandClaimer::EntryLookup& lookup) {
    // The name starts as the entry's id and is replaced below only by a non-empty translated Name,
    // so an entry without one still shows its id.
    AppClaims claims{.entryPath = file.path, .id = file.id, .name = file.id};
    EntryCommandClaimer claimer(claims, table, fileSystem, lookup);
    // A link that leads nowhere, or a folder, is no entry the desktop runs.
    const auto attributes = fileSystem.resolvedAttributes(file.path);
    // An entry that does not resolve to a regular file yields no claims at all. An unreadable one,
    // by contrast, is kept with unknownAnything.
    if (!attributes || !attributes->isRegularFile()) return std::nullopt;
    const auto text = fileSystem.readFile(file.path);
    if (!text) {
        claimer.unknownAnything();
        return claims;
    }
    const auto keys = DesktopEntryKeys::parse(*text);
    if (!keys) {
        // Its id is a guess at what it runs, as its text is.
        claimer.unknown(file.id + "\n" + *text);
        return claims;
    }
    const auto type = keys->value("Type");
    // Only an explicit other Type drops the entry. An empty Type goes on, and its whole text is
    // also handed over as unknown below.
    if (!type.empty() && type != "Application") return std::nullopt;
    claims.untranslatedName = keys->value("Name");
    if (const auto name = keys->translated("Name", {}); !name.empty()) claims.name = name;
    if (type.empty()) claimer.unknown(*text);  // no type: whatever a launcher makes of it
    claimer.addName(file.id);
    claimer.entry(*keys, file.id, true);
    return claims;
}

// A D-Bus service that no desktop entry owns runs its Exec when called.
AppClaims serviceClaims(const std::string& path, const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    const auto fileName = baseName(path);
    // The id is the file name up to its last dot, or the whole name when it has none:
    // "org.example.Foo.service" gives "org.example.Foo". The name keeps the full file name.
    AppClaims claims{.entryPath = path, .id = fileName.substr(0, fileName.rfind('.')), .name = fileName};
    EntryCommandClaimer claimer(claims, table, fileSystem);
    const auto text = fileSystem.readFile(path);
    if (!text) {
        claimer.unknownAnything();
        return claims;
    }
    auto service = DBusServiceFile::parse(*text);
    if (!service) {
        claimer.unknown(*text);
        return claims;
    }
    claimer.addName(service->name);
    claimer.command(std::move(service->command), true);
    return claims;
}

// A user unit runs its Exec lines in its working folder.
AppClaims unitClaims(const std::string& path, const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    const auto fileName = baseName(path);
    AppClaims claims{.entryPath = path, .id = fileName.substr(0, fileName.rfind('.')), .name = fileName};
    EntryCommandClaimer claimer(claims, table, fileSystem);
    const auto unit = readUserUnit(path, fileSystem);
    if (!unit) {
        claimer.unknownAnything();
        return claims;
    }
    // The working folder is set before any of the unit's commands is handed over.
    if (!unit->workingFolder.empty()) claimer.setWorkingFolder(unit->workingFolder);
    for (const auto& line : unit->commands) {
        // A line whose words cannot be formed is passed on as unknown text rather than dropped,
        // and the unit's other lines still count.
        auto words = unitCommandWords(line, table);
        if (words) {
            claimer.command(std::move(*words), true);
        } else {
            claimer.unknown(line);
        }
    }
    return claims;
}

// A launcher outside the menus may start whatever its text names.
AppClaims launcherClaims(const LauncherText& launcher, const platform::HostTable& table,
                         const platform::FileSystem& fileSystem) {
    auto shown = launcher.path;
    // A path is shortened only when the home is followed by "/": with home "/home/u",
    // "/home/u/bin/run" shows as "~/bin/run", while "/home/uu/run" stays as it is.
    if (!table.home.empty() && shown.starts_with(table.home + "/")) shown = "~" + shown.substr(table.home.size());
    AppClaims claims{.entryPath = launcher.path, .id = baseName(launcher.path), .name = shown};
    EntryCommandClaimer claimer(claims, table, fileSystem);
    if (launcher.text) claimer.unknown(*launcher.text);
    else claimer.unknownAnything();
    return claims;
}

std::vector<std::string> filesEndingIn(const std::vector<std::string>& folders, std::string_view suffix,
                                       const platform::FileSystem& fileSystem, bool withWants) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    const auto add = [&](const std::string& path) {
        // Files are told apart by their real path, or by the given path when it cannot be
        // resolved. A unit reached both directly and through a ".wants" link is therefore listed
        // once, under the spelling met first.
        if (seen.insert(fileSystem.realPath(path).value_or(path)).second) files.push_back(path);
    };
    for (const auto& folder : folders) {
        for (const auto& entry : fileSystem.contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
            const auto path = folder + "/" + entry;
            // A direct entry must be longer than the suffix, so a file named just ".service" is
            // skipped here.
            if (entry.size() > suffix.size() && entry.ends_with(suffix)) add(path);
            // An enabled unit's link may lead to a unit kept elsewhere.
            if (!withWants || !(entry.ends_with(".wants") || entry.ends_with(".requires"))) continue;
            for (const auto& wanted : fileSystem.contentsOfDirectory(path).value_or(std::vector<std::string>{})) {
                if (wanted.ends_with(suffix)) add(path + "/" + wanted);
            }
        }
    }
    return files;
}

}  // namespace

std::optional<std::string> resolvedInHome(const std::string& path, const platform::HostTable& table,
                                          const platform::FileSystem& fileSystem) {
    const auto resolved = fileSystem.realPath(path);
    const auto home = fileSystem.realPath(table.home);
    // When either path cannot be resolved, the resolved result is returned as it is, possibly
    // nullopt. Otherwise a real path inside the real home is respelled under table.home: with
    // "/home/u" resolving to "/data/u", "/data/u/apps" becomes "/home/u/apps".
    if (!resolved || !home) return resolved;
    if (*resolved == *home) return table.home;
    if (resolved->starts_with(*home + "/")) return table.home + resolved->substr(home->size());
    return resolved;
}

std::optional<std::string> realFolderInHome(const std::string& folder, const platform::HostTable& table,
                                            const platform::FileSystem& fileSystem) {
    const auto real = resolvedInHome(folder, table, fileSystem);
    // An unresolvable or unchanged folder is kept as given. One that resolves elsewhere is
    // accepted only inside the home, and nullopt marks a folder that leads out of it.
    if (!real || *real == folder) return folder;
    if (!table.home.empty() && real->starts_with(table.home + "/")) return real;
    return std::nullopt;
}

std::vector<std::string> realApplicationFolders(const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    std::vector<std::string> folders;
    for (const auto& folder : table.applicationFolders) {
        const auto& exports = table.flatpakExports;
        // Snap and Flatpak export folders are kept as spelled; other folders are resolved. A
        // folder whose result is already listed is dropped, and first-seen order is kept.
        const bool packages = folder == table.snapExports || std::find(exports.begin(), exports.end(), folder) != exports.end();
        auto real = packages ? folder : resolvedInHome(folder, table, fileSystem).value_or(folder);
        if (std::find(folders.begin(), folders.end(), real) == folders.end()) folders.push_back(std::move(real));
    }
    return folders;
}

std::vector<AppClaims> claimsOfAllEntries(const platform::HostTable& table, const platform::FileSystem& fileSystem) {
    std::vector<AppClaims> all;
    std::vector<std::string> autostart;
    // The autostart folder comes first. A startup folder equal to it, or one whose entries are
    // links, is not added.
    if (!table.autostartFolder.empty()) autostart.push_back(table.autostartFolder);
    for (const auto& folder : table.startupFolders) {
        if (!folder.entriesAreLinks && folder.path != table.autostartFolder) autostart.push_back(folder.path);
    }
    const auto applications = desktopEntryFiles(realApplicationFolders(table, fileSystem), fileSystem, true);
    std::map<std::string, std::string, std::less<>> byID;
    for (const auto& file : applications) {
        // Only unshadowed entries go into the lookup, and emplace keeps the first path seen for
        // each id.
        if (!file.shadowed) byID.emplace(file.id, file.path);
    }
    // The lookup holds byID by reference, so it is valid only while this function runs.
    const EntryCommandClaimer::EntryLookup lookup = [&](const std::string& id) -> std::optional<std::string> {
        const auto found = byID.find(id);
        return found == byID.end() ? std::nullopt : std::optional(found->second);
    };
    for (const auto& files : {applications, desktopEntryFiles(autostart, fileSystem, false)}) {
        for (const auto& file : files) {
            if (auto claims = entryClaims(file, table, fileSystem, lookup)) all.push_back(std::move(*claims));
        }
    }
    std::set<std::string> owned;
    // A service file named among any entry's companions belongs to that entry and gets no claims
    // of its own. The match is on the path string exactly as filesEndingIn spells it.
    for (const auto& claims : all) owned.insert(claims.companions.begin(), claims.companions.end());
    for (const auto& path : filesEndingIn(table.dbusServiceFolders, ".service", fileSystem, false)) {
        if (!owned.contains(path)) all.push_back(serviceClaims(path, table, fileSystem));
    }
    // Units are gathered for ".service" and then ".socket", each also through ".wants" and
    // ".requires" folders. They are not checked against entry companions.
    for (const auto* kind : {".service", ".socket"}) {
        for (const auto& path : filesEndingIn(table.userUnitFolders, kind, fileSystem, true))
            all.push_back(unitClaims(path, table, fileSystem));
    }
    // Launchers are appended last, after every entry, service and unit.
    for (const auto& launcher : launcherTexts(table, fileSystem)) all.push_back(launcherClaims(launcher, table, fileSystem));
    return all;
}

}  // namespace zentrel::services
