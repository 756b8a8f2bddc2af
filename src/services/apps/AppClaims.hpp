#pragma once
// What one desktop entry the desktop would show or run claims in the home, so
// that removing another application never takes it: the programs its main
// command and its actions run (past env, a shell's one simple command,
// "flatpak run", "snap run" and a small script of the home that ends by
// exec-ing a program), TryExec, the working folder, an icon given as a path
// and the absolute files its commands name, each with every link on the way
// and where it really leads; and the names its XDG folders may take (program,
// desktop id, StartupWMClass, Flatpak or snap id).
//
// An entry that cannot be read, parsed or followed with certainty is an
// unknown claimant, never an absent one: it may reach whatever its text (and
// its script's) names, or anything at all when it could not be read.

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct AppClaims {
    std::string entryPath;
    std::string id;    // the desktop file id, without ".desktop"
    std::string name;  // as the menus show it; the id when it has none
    // The programs its commands run, main command's first, as found (absolute).
    std::vector<std::string> programs;
    // The main command's program name past its launchers; empty when it runs
    // a Flatpak or a snap, or nothing.
    std::string executable;
    std::vector<std::string> paths;  // absolute, normalised
    std::vector<std::string> names;  // of XDG folders
    bool known = true;
    // For an unknown claimant: the text that names what it may reach; none
    // when it could not be read, and it may then reach anything.
    std::optional<std::string> reachableText;
};

struct DesktopEntryFile {
    std::string path;
    std::string id;  // "kde4/okular.desktop" gives "kde4-okular"
    // Hidden by an earlier entry of the same id: the desktop shows it again
    // once that one is gone.
    bool shadowed = false;
};

// The desktop entries of `folders`, each folder's own and, with `recursive`,
// those of its subfolders; one whose id was seen before is shadowed.
[[nodiscard]] std::vector<DesktopEntryFile> desktopEntryFiles(const std::vector<std::string>& folders,
                                                              const platform::FileSystem& fileSystem, bool recursive);

// The claims of the entry at `file`; nullopt when it is no application the
// desktop would run (another type, or Hidden).
[[nodiscard]] std::optional<AppClaims> claimsOfEntry(const DesktopEntryFile& file, const platform::HostTable& table,
                                                     const platform::FileSystem& fileSystem);

// Every entry's claims, shadowed ones too: the applications' (their folders
// recursively), then the autostart entries'.
[[nodiscard]] std::vector<AppClaims> claimsOfAllEntries(const platform::HostTable& table,
                                                        const platform::FileSystem& fileSystem);

// Where `path` leads through the links below the home, spelled from the home
// as the table has it (the home's own path may pass through a link); a path
// that leaves the home keeps its resolved spelling, and one that leads
// nowhere gives none.
[[nodiscard]] std::optional<std::string> resolvedInHome(const std::string& path, const platform::HostTable& table,
                                                        const platform::FileSystem& fileSystem);

}  // namespace zentrel::services
