#pragma once
// Lists the installed applications, finds what belongs to one of them in the
// user's folders, measures it, and removes the items the user keeps selected,
// on the layout of its host table: a Mac's (LibraryUninstaller) or a Linux
// desktop's (DesktopUninstaller). Synchronous: the uninstall view model calls
// it from background jobs.
//
// Identifiers and names come from the applications' own files and are
// untrusted: one that could step out of its folder never builds a path, and
// every removal goes through the place guard (no link on the way, nothing
// outside the home and the application folders).

#include "model/InstalledApp.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/places/HostLayout.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/LayoutUninstaller.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

class AppUninstaller final {
public:
    // A Mac's layout.
    AppUninstaller(platform::FileSystem& fileSystem, const platform::HostLayout& layout);
    AppUninstaller(platform::FileSystem& fileSystem, platform::HostTable table);

    // The table's application folders: on a Mac "/Applications" and
    // "/Applications/Utilities" under the system root, then the home folder's
    // "Applications"; on Linux the desktop-entry folders.
    [[nodiscard]] const std::vector<std::string>& searchRoots() const { return table_->applicationFolders; }

    // The ".app" folders directly inside the search roots, or the desktop
    // entries of applications in them and their subfolders, by name; a
    // desktop id seen before is skipped. A desktop entry a package manager
    // installed names its package.
    [[nodiscard]] std::vector<model::InstalledApp> listInstalledApps() const { return layout_->listInstalledApps(); }
    // The application and its leftovers that exist, each measured and
    // selected, with what is not offered and why ("also used by Inkpad
    // Viewer"). On Linux a program the user's desktop entry runs from inside
    // the home comes first, as the application itself.
    [[nodiscard]] AppLeftovers surveyLeftovers(const model::InstalledApp& app) const { return layout_->survey(app, true); }
    // Removes the selected items for good, going on after a failure. Given
    // the application they were found for, what its survey would now keep
    // back (a claimant that appeared since claims it) stays.
    [[nodiscard]] UninstallResult uninstallItems(const std::vector<model::UninstallItem>& items,
                                                 const std::optional<model::InstalledApp>& app = std::nullopt) {
        return layout_->uninstallItems(items, app);
    }

private:
    // Held apart so that the layout's reference to it stays put when this moves.
    std::unique_ptr<const platform::HostTable> table_;
    std::unique_ptr<LayoutUninstaller> layout_;
};

}  // namespace zentrel::services
