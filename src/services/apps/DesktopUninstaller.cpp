/*
 * Lists the desktop applications of the application folders and works out, for one of them, which
 * files in the home can go with it. survey gathers candidates: the entry, a program the user
 * installed into the home, XDG folders named after the desktop id, executable or matching display
 * name, autostart entries, known folders and Flatpak or snap data. It maps each through
 * realLeftoverPath, drops duplicates and keeps back what the claims of other applications also
 * match. uninstallItems reads the claims again, surveys once more and gives removeSelected a test
 * that accepts only offered programs or paths passing mayRemove.
 */
#include "services/apps/DesktopUninstaller.hpp"

#include "platform/text/AsciiCase.hpp"
#include "platform/text/Localization.hpp"
#include "services/apps/AppClaims.hpp"
#include "services/apps/DesktopEntry.hpp"
#include "services/apps/KnownAppFolders.hpp"
#include "services/apps/PackageOwnership.hpp"
#include "services/apps/SharedDesktopPlaces.hpp"
#include "services/apps/UserProgram.hpp"

#include <algorithm>
#include <iterator>
#include <map>

namespace zentrel::services {

namespace {

using model::UninstallItemKind;

// Strips ASCII whitespace at both ends: " Inkpad\n" gives "Inkpad", and an all-blank text gives
// empty.
std::string trimmedName(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// "inkpad.desktop" or "inkpad-helper.desktop" for Inkpad.
bool isNamedFor(const std::string& stem, const std::vector<std::string>& names) {
    // Ignoring ASCII case, a stem matches a name whole, or as the name, a hyphen and at least one
    // more character: for "inkpad", "Inkpad-helper" matches, "inkpad-" and "inkpadx" do not.
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return platform::equalsIgnoringAsciiCase(stem, name) ||
               (stem.size() > name.size() + 1 && stem[name.size()] == '-' &&
                platform::equalsIgnoringAsciiCase(std::string_view(stem).substr(0, name.size()), name));
    });
}

}  // namespace

// Gives the names leftovers may be filed under: the trimmed desktop id, then the executable, then
// the display name only when it equals one of them ignoring case. Each is kept once and only if
// isSafePathComponent accepts it. For id "inkpad", executable "inkpad" and name "Inkpad" the list
// is "inkpad", "Inkpad"; a display name like "Text Editor" is never used.
std::vector<std::string> leftoverNames(const std::string& desktopID, const std::string& executable,
                                       const std::string& displayName) {
    std::vector<std::string> names;
    auto add = [&](std::string name) {
        if (isSafePathComponent(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    const auto id = trimmedName(desktopID);
    const auto program = trimmedName(executable);
    add(id);
    add(program);
    const auto name = trimmedName(displayName);
    if (!name.empty() &&
        (platform::equalsIgnoringAsciiCase(name, id) || platform::equalsIgnoringAsciiCase(name, program))) {
        add(name);
    }
    return names;
}

// Every entry that is not shadowed and parses as a shown application becomes one row, with its
// translated name and the package, if any, that owns its file; unreadable files are skipped.
std::vector<model::InstalledApp> DesktopUninstaller::listInstalledApps() const {
    std::vector<model::InstalledApp> apps;
    const auto language = platform::Localization::shared().language();  // names as the window's language has them
    const PackageOwnership packages(fileSystem_, table_);
    for (const auto& file : desktopEntryFiles(realApplicationFolders(table_, fileSystem_), fileSystem_, true)) {
        if (file.shadowed) continue;
        const auto text = fileSystem_.readFile(file.path);
        const auto desktop = text ? DesktopEntry::parse(*text, file.id, language) : std::nullopt;
        if (desktop)
            apps.push_back({.name = desktop->name,
                            .appID = desktop->id,
                            .path = file.path,
                            .version = "",
                            .package = packages.ownerOf(file.path, file.id)});
    }
    sortByName(apps);
    return apps;
}

std::vector<LeftoverCandidate> DesktopUninstaller::candidatesFor(const std::string& desktopID,
                                                                 const std::string& appName,
                                                                 const std::string& executable) const {
    // The XDG folders hold an application's files under its desktop id or its executable's name.
    const std::pair<UninstallItemKind, const std::string*> folders[] = {
        {UninstallItemKind::preferences, &table_.configHome},
        {UninstallItemKind::appSupport, &table_.dataHome},
        {UninstallItemKind::caches, &table_.cacheHome},
        {UninstallItemKind::savedState, &table_.stateHome},
    };
    std::vector<LeftoverCandidate> candidates;
    auto add = [&](UninstallItemKind kind, const std::string& path) {
        // Shared desktop places are never offered, whichever name led to them.
        if (!isSharedDesktopPlace(table_, path)) candidates.push_back({kind, path});
    };
    const auto id = trimmedName(desktopID);
    for (const auto& name : leftoverNames(desktopID, executable, appName)) {
        for (const auto& [kind, folder] : folders) {
            // With configHome "/h/.config" and the name "inkpad" this offers "/h/.config/inkpad"
            // as preferences; empty table folders are skipped.
            if (!folder->empty()) add(kind, *folder + "/" + name);
        }
        // Only the desktop id names an autostart entry here; autostart files under other names are
        // found by ownClaimants.
        if (name == id && !table_.autostartFolder.empty())
            add(UninstallItemKind::autostartEntries,
                table_.autostartFolder + "/" + id + std::string(kDesktopEntrySuffix));
    }
    return candidates;
}

// Collects what belongs to the application: the claimant at its own entry, then autostart entries
// named for it through isNamedFor over leftoverNames, then entries named otherwise that start only
// its program. Entries are sorted so the result does not depend on directory order. Without an
// autostart folder, only the entry's own claimant is returned.
DesktopUninstaller::Own DesktopUninstaller::ownClaimants(const ClaimIndex& index, const model::InstalledApp& app,
                                                         const std::string& name, const std::string& executable) const {
    Own mine;
    const auto own = index.claimantAt(app.path);
    if (own) mine.claimants.push_back(*own);
    const auto& folder = table_.autostartFolder;
    if (folder.empty()) return mine;
    const auto names = leftoverNames(app.appID, executable, name);
    auto entries = fileSystem_.contentsOfDirectory(folder).value_or(std::vector<std::string>{});
    std::sort(entries.begin(), entries.end());
    std::vector<std::pair<std::string, std::size_t>> unnamed;
    for (const auto& entry : entries) {
        const auto stem = desktopEntryStem(entry);
        const auto path = folder + "/" + entry;
        // Names without the suffix, unsafe names and shared places are never taken.
        if (stem.empty() || !isSafePathComponent(entry) || isSharedDesktopPlace(table_, path)) continue;
        const auto claimant = index.claimantAt(path);
        if (isNamedFor(stem, names)) {
            if (claimant) mine.claimants.push_back(*claimant);
            // An entry named for the application is its own even when no claimant stands at it.
            mine.autostart.push_back(path);
        } else if (claimant && own) {
            // Entries named otherwise wait here with their claimant, and are weighed only when the
            // application has a claimant of its own to compare with.
            unnamed.emplace_back(path, *claimant);
        }
    }
    // One named otherwise is its own when it starts the application's program and nothing else left does.
    const auto named = mine.claimants;
    for (const auto& [path, claimant] : unnamed) {
        if (!startsOnlyItsProgram(index, claimant, *own, named)) continue;
        mine.claimants.push_back(claimant);
        mine.autostart.push_back(path);
    }
    return mine;
}

// Tells whether `other` runs the first program of `claims`. When either has no program paths, only
// equal non-empty executable names count. Otherwise the paths are compared after resolving links,
// so a link to "/usr/bin/inkpad" matches it while two different files both named "inkpad" do not.
bool DesktopUninstaller::runsMainProgramOf(const AppClaims& other, const AppClaims& claims) const {
    if (claims.programs.empty() || other.programs.empty())
        return !claims.executable.empty() && other.executable == claims.executable;  // a name found nowhere
    // The same file by where both really lead, never by name.
    const auto real = [&](const std::string& path) { return fileSystem_.realPath(path).value_or(path); };
    const auto program = real(claims.programs.front());
    return std::any_of(other.programs.begin(), other.programs.end(), [&](const std::string& path) { return real(path) == program; });
}

// An autostart claimant passes when the application's own claimant runs the autostart entry's
// first program and no claimant runs it too except the entry itself and those in `mine`.
bool DesktopUninstaller::startsOnlyItsProgram(const ClaimIndex& index, std::size_t autostart, std::size_t own,
                                              const std::vector<std::size_t>& mine) const {
    const auto& claims = index.claims();
    if (!runsMainProgramOf(claims[own], claims[autostart])) return false;
    for (std::size_t other = 0; other < claims.size(); ++other) {
        if (other == autostart || std::find(mine.begin(), mine.end(), other) != mine.end()) continue;
        if (runsMainProgramOf(claims[other], claims[autostart])) return false;
    }
    return true;
}

AppLeftovers DesktopUninstaller::survey(const model::InstalledApp& app, bool measure) const {
    // Builds a fresh claim index from every entry; callers surveying many applications can pass
    // one index to the overload below.
    return survey(ClaimIndex(claimsOfAllEntries(table_, fileSystem_)), app, measure);
}

AppLeftovers DesktopUninstaller::survey(const ClaimIndex& index, const model::InstalledApp& app, bool measure) const {
    AppLeftovers leftovers;
    struct Found {
        UninstallItemKind kind;
        std::string path;
        LeftoverMatch match;
    };
    std::vector<Found> found;
    std::set<std::string> taken;
    std::vector<model::KeptBackItem> linkedOut;  // behind a link that leaves the home
    const auto own = index.claimantAt(app.path);
    // No claims when nothing claims the app's entry; the executable is then empty and the display
    // name is used.
    const AppClaims* claims = own ? &index.claims()[*own] : nullptr;
    // A shortcut that opens a URL ("steam steam://rungameid/620") starts an
    // application that stays: nothing named like the shortcut is its own.
    const bool opensUrl = claims && claims->opensUrl;
    // Each candidate is mapped to the real path of its leftover folder. When that folder leaves
    // the home but the written path exists, the path is reported once as kept back through a
    // linked folder. Otherwise an existing path is added once, and the first kind and match seen
    // for it win.
    auto add = [&](UninstallItemKind kind, const std::string& written, LeftoverMatch match = LeftoverMatch::path) {
        if (opensUrl && written != app.path) return;
        const auto path = realLeftoverPath(written);
        if (!path && fileSystem_.exists(written) && taken.insert(written).second)
            linkedOut.push_back({.path = written, .reason = model::KeptBackReason::throughLinkedFolder});
        if (!path || !fileSystem_.exists(*path) || !taken.insert(*path).second) return;
        found.push_back({kind, *path, match});
    };

    const auto executable = claims ? claims->executable : std::string();
    // The application's files are named after its untranslated name.
    const auto name = claims && !claims->untranslatedName.empty() ? claims->untranslatedName : app.name;
    const auto mine = ownClaimants(index, app, name, executable);
    const OtherClaimants others{index, mine.claimants};
    // The program the user installed into the home is the application itself.
    if (!app.package && claims && isEntryPath(app.path)) {
        // offerUserProgram may offer the program, keep things back or both; its kept-back list
        // starts leftovers.keptBack, which later steps only append to.
        if (const auto program = userProgramOf(*claims, fileSystem_, table_)) {
            auto offer =
                offerUserProgram(*program, leftoverNames(app.appID, executable, name), others, table_, fileSystem_);
            if (offer.item) add(UninstallItemKind::application, *offer.item);
            leftovers.keptBack = std::move(offer.keptBack);
        }
    }
    // A package's files are its package manager's to remove.
    if (!app.package && isEntryPath(app.path)) add(UninstallItemKind::application, app.path);
    for (const auto& candidate : candidatesFor(app.appID, name, executable))
        add(candidate.kind, candidate.path, LeftoverMatch::name);
    // Known by its desktop id or package, never by the program it runs: a
    // web-app shortcut runs the browser, and owns none of its data.
    if (app.package && app.package->manager == model::PackageOwner::Manager::dpkg) {
        for (const auto& [kind, path] : knownAppFolders(table_, {app.appID, app.package->package})) add(kind, path);
    }
    for (const auto& path : mine.autostart) add(UninstallItemKind::autostartEntries, path, LeftoverMatch::name);
    if (app.package && isSafePathComponent(app.package->package)) {
        // The user's data of a Flatpak or a snap.
        using Manager = model::PackageOwner::Manager;
        if (app.package->manager == Manager::flatpak)
            add(UninstallItemKind::appSupport, flatpakDataFolder(table_) + "/" + app.package->package);
        if (app.package->manager == Manager::snap)
            add(UninstallItemKind::appSupport, snapDataFolder(table_) + "/" + app.package->package);
    }

    for (auto& [kind, path, match] : found) {
        // What another claimant claims stays; the entry itself and the program (weighed above) go.
        if (path != app.path && kind != UninstallItemKind::application) {
            if (auto kept = keptBackFrom(path, match, others)) {
                leftovers.keptBack.push_back(std::move(*kept));
                continue;
            }
        }
        // measure is passed on to uninstallItem; uninstallItems surveys with false.
        leftovers.items.push_back(uninstallItem(fileSystem_, kind, std::move(path), measure));
    }
    // Paths kept back because their folder leaves the home come after those kept back for claims.
    std::move(linkedOut.begin(), linkedOut.end(), std::back_inserter(leftovers.keptBack));
    return leftovers;
}

// With no application chosen, gathers every program in the home that a survey would offer. It does
// this for each claim whose entry lies in the application folders, that opens no URL and that no
// package owns. It repeats survey's offer for that claim, with the claim's own claimants left out
// of the others.
std::set<std::string> DesktopUninstaller::userPrograms(const ClaimIndex& index) const {
    std::set<std::string> programs;
    const PackageOwnership packages(fileSystem_, table_);
    for (std::size_t i = 0; i < index.claims().size(); ++i) {
        const auto& own = index.claims()[i];
        const auto program = isEntryPath(own.entryPath) ? userProgramOf(own, fileSystem_, table_) : std::nullopt;
        if (!program || own.opensUrl || packages.ownerOf(own.entryPath, own.id)) continue;
        const model::InstalledApp app{.name = own.name, .appID = own.id, .path = own.entryPath};
        const auto name = own.untranslatedName;
        const OtherClaimants others{index, ownClaimants(index, app, name, own.executable).claimants};
        const auto offer = offerUserProgram(*program, leftoverNames(own.id, own.executable, name), others, table_, fileSystem_);
        if (offer.item) programs.insert(*offer.item);
    }
    return programs;
}

UninstallResult DesktopUninstaller::uninstallItems(const std::vector<model::UninstallItem>& items,
                                                   const std::optional<model::InstalledApp>& app) {
    // The list may predate a claimant that now claims some of it: the claims are read again.
    const ClaimIndex index(claimsOfAllEntries(table_, fileSystem_));
    std::map<std::string, model::KeptBackItem> keptNow;
    std::set<std::string> programs;  // the programs the user installed into the home, as offered
    // With an application, a fresh survey gives both what is kept back now, handed to
    // removeSelected by path, and the programs it offers now.
    if (app) {
        auto now = survey(index, *app, false);
        for (auto& kept : now.keptBack) keptNow.emplace(kept.path, std::move(kept));
        for (const auto& item : now.items) {
            if (item.kind == UninstallItemKind::application) programs.insert(item.path);
        }
    } else {
        programs = userPrograms(index);
    }
    // The shared entries belong to the package manager: no application folder is the user's.
    return removeSelected(items, fileSystem_, table_, {},
                          [&](const std::string& path) { return programs.contains(path) || mayRemove(path); }, keptNow);
}

// A path counts when it ends in the suffix, has no parent reference, and lies below an application
// folder as the table writes it or as the folder really resolves. The added "/" keeps
// "/usr/share/applications-old/x.desktop" out of "/usr/share/applications".
bool DesktopUninstaller::isEntryPath(const std::string& path) const {
    // A desktop entry may lie in a subfolder of its folder ("kde/okular.desktop").
    if (!path.ends_with(kDesktopEntrySuffix) || hasParentReference(path)) return false;
    const auto inside = [&](const std::vector<std::string>& roots) {
        return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) { return path.starts_with(root + "/"); });
    };
    // Listed through where a linked folder really leads.
    return inside(table_.applicationFolders) || inside(realApplicationFolders(table_, fileSystem_));
}

// Pairs each non-empty leftover folder with where it really leads inside the home, or nullopt when
// realFolderInHome finds no such place; the pointers point into table_.
std::vector<std::pair<const std::string*, std::optional<std::string>>> DesktopUninstaller::leftoverFolders() const {
    std::vector<std::pair<const std::string*, std::optional<std::string>>> folders;
    for (const auto* folder : {&table_.configHome, &table_.dataHome, &table_.cacheHome, &table_.stateHome, &table_.autostartFolder}) {
        if (!folder->empty()) folders.emplace_back(folder, realFolderInHome(*folder, table_, fileSystem_));
    }
    return folders;
}

// Moves a path whose parent is exactly one of the leftover folders to the same name in that
// folder's real place. With configHome "/h/.config" really at "/d/config", "/h/.config/inkpad"
// becomes "/d/config/inkpad". A folder that leaves the home gives nullopt, and any other path
// comes back unchanged.
std::optional<std::string> DesktopUninstaller::realLeftoverPath(const std::string& path) const {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    for (const auto& [folder, real] : leftoverFolders()) {
        if (path.compare(0, slash, *folder) == 0 && folder->size() == slash)
            return real ? std::optional(*real + path.substr(slash)) : std::nullopt;
    }
    return path;
}

// The reverse of realLeftoverPath: a path whose parent is a folder's real place is spelled again
// under the table's folder, so mayRemove judges it by the table's names.
std::string DesktopUninstaller::tableSpelling(const std::string& path) const {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    for (const auto& [folder, real] : leftoverFolders()) {
        if (real && path.compare(0, slash, *real) == 0 && real->size() == slash) return *folder + path.substr(slash);
    }
    return path;
}

bool DesktopUninstaller::mayRemove(const std::string& offered) const {
    if (isEntryPath(offered)) return true;
    // Judged by the table's spelling, and only where its folder really leads.
    const auto path = tableSpelling(offered);
    // The offered path must be what its table spelling resolves to now; this fails when a folder's
    // link has changed since the list was made or now leaves the home.
    if (realLeftoverPath(path) != offered) return false;
    if (hasParentReference(path)) return false;
    // One entry of one of the folders that hold leftovers.
    const auto slash = path.rfind('/');
    // The last step must pass isSafePathComponent, and a path without a slash is refused.
    if (slash == std::string::npos || !isSafePathComponent(path.substr(slash + 1))) return false;
    const auto parent = path.substr(0, slash);
    // A well-known application's own folder, offered with that application only.
    if (isKnownAppFolder(table_, path)) return true;
    // Checked before the folder tests below, so a shared place directly inside a leftover folder
    // is refused even though its parent matches.
    if (isSharedDesktopPlace(table_, path)) return false;
    // The user's data of a Flatpak or a snap.
    if (parent == flatpakDataFolder(table_) || parent == snapDataFolder(table_)) return true;
    // A path such as "/x" has the empty parent, which the empty test refuses, so an unset table
    // folder never matches it.
    return !parent.empty() && (parent == table_.configHome || parent == table_.dataHome || parent == table_.cacheHome ||
                               parent == table_.stateHome || parent == table_.autostartFolder);
}

}  // namespace zentrel::services
