#pragma once
// What one claimant claims in the home, so that removing another application
// never takes it. The claimants are the desktop entries the desktop would
// show or run (applications and autostart, hidden or disabled too), the
// session's D-Bus services and the user units (services and sockets), enabled
// or not, and the other launchers of the home (see LauncherTexts). Each claims the programs its commands run
// (see EntryCommandClaimer), TryExec, its working folder, an icon given as a
// path and the absolute files its commands name, each with every link on the
// way and where it really leads; and the names its XDG folders may take
// (program, desktop id, StartupWMClass, Flatpak or snap id).
//
// A claimant whose commands are not all understood is an unknown claimant,
// never an absent one: it keeps whatever it might reach, or anything at all
// when it could not be read.

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/DesktopEntryWalk.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct AppClaims {
    std::string entryPath;
    std::string id;    // the desktop file id, or the service's or unit's file name without its suffix
    std::string name;  // as the menus show it; the id when it has none
    std::string untranslatedName;  // Name as written, by which the application's own files are named
    // The programs its commands run, main command's first, as found (absolute).
    std::vector<std::string> programs;
    // The main command's program name past its launchers; empty when it runs
    // a Flatpak or a snap, or nothing.
    std::string executable;
    std::vector<std::string> paths;  // absolute, normalised
    std::vector<std::string> names;  // of XDG folders
    // Other files whose commands are this claimant's own (a D-Bus
    // activatable entry's service file).
    std::vector<std::string> companions;
    // Its main command opens a URL ("steam steam://rungameid/620"): the
    // application it starts is not the entry's, nor named like it.
    bool opensUrl = false;
    bool known = true;
    // What the commands it could not follow might reach: paths (absolute,
    // normalised), and the text that names more; no text when it could not
    // be read, and it may then reach anything.
    std::vector<std::string> reachable;
    std::optional<std::string> reachableText;
};

// Every claimant's claims: the application entries, shadowed ones too (their
// folders recursively), the autostart entries, the D-Bus services no entry
// owns, the user units, then the launchers outside the menus.
[[nodiscard]] std::vector<AppClaims> claimsOfAllEntries(const platform::HostTable& table,
                                                        const platform::FileSystem& fileSystem);

// Where `path` leads through the links below the home, spelled from the home
// as the table has it (the home's own path may pass through a link); a path
// that leaves the home keeps its resolved spelling, and one that leads
// nowhere gives none.
[[nodiscard]] std::optional<std::string> resolvedInHome(const std::string& path, const platform::HostTable& table,
                                                        const platform::FileSystem& fileSystem);

// Where a folder of the home really leads (resolvedInHome) while that is
// still inside the home: a dotfile manager's linked "~/.config" is followed
// once; none when a link takes it out of the home or to the home itself. A
// folder no link leads from is itself.
[[nodiscard]] std::optional<std::string> realFolderInHome(const std::string& folder, const platform::HostTable& table,
                                                          const platform::FileSystem& fileSystem);

// The application folders where they really lead (resolvedInHome), each
// once, so that an entry is offered and removed through no link; a package
// manager's export folder keeps the spelling its packages are known by.
[[nodiscard]] std::vector<std::string> realApplicationFolders(const platform::HostTable& table,
                                                              const platform::FileSystem& fileSystem);

}  // namespace zentrel::services
