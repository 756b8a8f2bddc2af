#pragma once
// The uninstaller on a Linux desktop's layout: the applications are the
// desktop entries of the application folders, and their leftovers lie in
// the XDG folders and the autostart folder under the desktop id and the
// program's name, with the program the user installed into the home and a
// Flatpak's or snap's data. Whatever another claimant claims stays (see
// LeftoverOffer); a package's own files are its package manager's.

#include "platform/places/HostTable.hpp"
#include "services/apps/LayoutUninstaller.hpp"
#include "services/apps/LeftoverOffer.hpp"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zentrel::services {

class DesktopUninstaller final : public LayoutUninstaller {
public:
    DesktopUninstaller(platform::FileSystem& fileSystem, const platform::HostTable& table)
        : fileSystem_(fileSystem), table_(table) {}

    [[nodiscard]] std::vector<model::InstalledApp> listInstalledApps() const override;
    [[nodiscard]] AppLeftovers survey(const model::InstalledApp& app, bool measure) const override;
    [[nodiscard]] UninstallResult uninstallItems(const std::vector<model::UninstallItem>& items,
                                                 const std::optional<model::InstalledApp>& app) override;

private:
    // Where an application's leftovers may lie, under the desktop id, the
    // executable's name and the display name where it is one of those (see
    // leftoverNames); the desktop's shared places are never candidates.
    [[nodiscard]] std::vector<LeftoverCandidate> candidatesFor(const std::string& desktopID, const std::string& appName,
                                                               const std::string& executable) const;
    [[nodiscard]] AppLeftovers survey(const ClaimIndex& index, const model::InstalledApp& app, bool measure) const;
    // The application's own claimants: its entry, and its autostart entries
    // (named by one of its leftover names, alone or followed by "-...", or
    // starting its program when no other claimant runs that), which go with it.
    struct Own {
        std::vector<std::size_t> claimants;
        std::vector<std::string> autostart;
    };
    [[nodiscard]] Own ownClaimants(const ClaimIndex& index, const model::InstalledApp& app, const std::string& name,
                                   const std::string& executable) const;
    // Whether `other` runs the main program of `claims`: the same file where
    // both found one, else the same name.
    [[nodiscard]] bool runsMainProgramOf(const AppClaims& other, const AppClaims& claims) const;
    // Whether the autostart claimant starts a program the application `own`
    // runs, and no claimant but it and `mine` runs that.
    [[nodiscard]] bool startsOnlyItsProgram(const ClaimIndex& index, std::size_t autostart, std::size_t own,
                                            const std::vector<std::size_t>& mine) const;
    // The programs of the user's own entries that would go with them.
    [[nodiscard]] std::set<std::string> userPrograms(const ClaimIndex& index) const;
    // The folders leftovers lie in directly (the XDG folders and the
    // autostart folder), each with where it really leads (realFolderInHome).
    [[nodiscard]] std::vector<std::pair<const std::string*, std::optional<std::string>>> leftoverFolders() const;
    // A leftover in one of those folders where it really lies, so that the
    // removal, which follows no links, reaches it; none when its folder's
    // link leaves the home. Any other path is itself.
    [[nodiscard]] std::optional<std::string> realLeftoverPath(const std::string& path) const;
    // A leftover offered where it really lies, spelled through the table's folder again.
    [[nodiscard]] std::string tableSpelling(const std::string& path) const;
    [[nodiscard]] bool isEntryPath(const std::string& path) const;
    [[nodiscard]] bool mayRemove(const std::string& path) const;

    platform::FileSystem& fileSystem_;
    const platform::HostTable& table_;
};

// The names under which a desktop entry's application keeps its files: its
// desktop id and its executable's name, trimmed, and its display name only
// where it equals one of them but for case (a display name alone is chosen by
// whoever wrote the entry, a web-app shortcut takes a website's). Names that
// could leave their folder are left out.
[[nodiscard]] std::vector<std::string> leftoverNames(const std::string& desktopID, const std::string& executable,
                                                     const std::string& displayName);

}  // namespace zentrel::services
