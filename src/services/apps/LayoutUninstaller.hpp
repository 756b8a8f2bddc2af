#pragma once
// What the uninstaller does on one layout: a Mac's (application bundles and
// the Library) or a Linux desktop's (desktop entries and the XDG folders).
// AppUninstaller picks one for its host table.

#include "model/InstalledApp.hpp"
#include "model/KeptBackItem.hpp"
#include "model/UninstallItem.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct UninstallResult {
    std::int64_t freedBytes = 0;
    // Paths whose removal failed, in item order.
    std::vector<std::string> failures;
    // Selected paths left in place because, by the time of removal, another
    // claimant claimed them, with the reason.
    std::vector<model::KeptBackItem> keptBack;
};

// What removing an application would delete, and what its entry points at
// that stays, with the reason.
struct AppLeftovers {
    std::vector<model::UninstallItem> items;
    std::vector<model::KeptBackItem> keptBack;
};

struct LeftoverCandidate {
    model::UninstallItemKind kind;
    std::string path;
    bool operator==(const LeftoverCandidate&) const = default;
};

class LayoutUninstaller {
public:
    virtual ~LayoutUninstaller() = default;
    [[nodiscard]] virtual std::vector<model::InstalledApp> listInstalledApps() const = 0;
    // `measure`: each item's size on disk; else 0.
    [[nodiscard]] virtual AppLeftovers survey(const model::InstalledApp& app, bool measure) const = 0;
    [[nodiscard]] virtual UninstallResult uninstallItems(const std::vector<model::UninstallItem>& items,
                                                         const std::optional<model::InstalledApp>& app) = 0;
};

// Whether `text` can name one entry of a folder: not empty, no "/", no "..".
[[nodiscard]] bool isSafePathComponent(const std::string& text);
// Whether `path` steps through "." or "..".
[[nodiscard]] bool hasParentReference(const std::string& path);
// What removing a file or a folder gives back (FileSystem::allocatedSize).
[[nodiscard]] std::int64_t measuredSize(const platform::FileSystem& fileSystem, const std::string& path);
// A selected item for `path`, measured when asked.
[[nodiscard]] model::UninstallItem uninstallItem(const platform::FileSystem& fileSystem, model::UninstallItemKind kind,
                                                 std::string path, bool measure);
// Removes for good each selected item that `mayRemove` allows and the
// place guard does not refuse (`userFolders`: the application folders that
// hold what the user installed), going on after a failure and stopping at a
// quit; one that `keptNow` holds stays, with its reason.
[[nodiscard]] UninstallResult removeSelected(const std::vector<model::UninstallItem>& items, platform::FileSystem& fileSystem,
                                             const platform::HostTable& table, const std::vector<std::string>& userFolders,
                                             const std::function<bool(const std::string&)>& mayRemove,
                                             const std::map<std::string, model::KeptBackItem>& keptNow = {});
// The applications sorted by name as the window's language sorts them.
void sortByName(std::vector<model::InstalledApp>& apps);

}  // namespace zentrel::services
