#pragma once
// The uninstaller on a Mac's layout: the applications are the ".app" bundles
// directly inside the application folders, and their leftovers lie in the
// home's Library under the bundle identifier or the name.

#include "platform/places/HostTable.hpp"
#include "services/apps/LayoutUninstaller.hpp"

namespace zentrel::services {

class LibraryUninstaller final : public LayoutUninstaller {
public:
    LibraryUninstaller(platform::FileSystem& fileSystem, const platform::HostTable& table)
        : fileSystem_(fileSystem), table_(table) {}

    [[nodiscard]] std::vector<model::InstalledApp> listInstalledApps() const override;
    [[nodiscard]] AppLeftovers survey(const model::InstalledApp& app, bool measure) const override;
    [[nodiscard]] UninstallResult uninstallItems(const std::vector<model::UninstallItem>& items,
                                                 const std::optional<model::InstalledApp>& app) override;

    // Where an application's leftovers may lie under `home`/Library. An
    // identifier or name that is empty or could leave its folder gives none.
    [[nodiscard]] static std::vector<LeftoverCandidate> leftoverCandidates(const std::string& bundleID,
                                                                           const std::string& appName,
                                                                           const std::string& home);

private:
    [[nodiscard]] bool isBundlePath(const std::string& path) const;
    [[nodiscard]] bool mayRemove(const std::string& path) const;

    platform::FileSystem& fileSystem_;
    const platform::HostTable& table_;
};

// Whether the Group Containers entry `name` belongs to `bundleID`: the whole
// identifier, of at least two labels, appears in it between dots or at its
// ends. A one-label identifier ("com") matches nothing.
[[nodiscard]] bool groupContainerMatches(const std::string& name, const std::string& bundleID);

}  // namespace zentrel::services
