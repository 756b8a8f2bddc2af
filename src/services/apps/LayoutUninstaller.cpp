/*
 * Holds the helpers the layout uninstallers share: path-name checks, size measuring, item
 * building, the removal loop and name sorting. In removeSelected, the duplicate-group guard first
 * plans all selected removals. The loop then walks the items in order, and each one is kept back,
 * refused, failed or removed and counted, so every result list keeps item order.
 */
#include "services/apps/LayoutUninstaller.hpp"

#include "engine/clean/GroupGuard.hpp"
#include "engine/clean/PlaceGuard.hpp"
#include "engine/clean/StoredDuplicateGroups.hpp"
#include "platform/concurrency/Cancellation.hpp"
#include "platform/text/LocalizedText.hpp"

#include <algorithm>

namespace zentrel::services {

// Rejects ".." anywhere, so "a..b" is refused as well, along with any "/" or NUL.
bool isSafePathComponent(const std::string& text) {
    return !text.empty() && text != "." && text.find('/') == std::string::npos &&
           text.find("..") == std::string::npos && text.find('\0') == std::string::npos;
}

// Catches "/a/../b", "/a/.." and "/a/./b".
bool hasParentReference(const std::string& path) {
    return path.find("/../") != std::string::npos || path.ends_with("/..") || path.find("/./") != std::string::npos;
}

std::int64_t measuredSize(const platform::FileSystem& fileSystem, const std::string& path) {
    // What removing it gives back, hidden entries included.
    return fileSystem.allocatedSize(path);
}

model::UninstallItem uninstallItem(const platform::FileSystem& fileSystem, model::UninstallItemKind kind, std::string path,
                                   bool measure) {
    const auto size = measure ? measuredSize(fileSystem, path) : 0;
    // Each item gets a fresh random id and starts selected; an unmeasured item carries size 0.
    return {.id = platform::Uuid::random(), .kind = kind, .path = std::move(path), .sizeBytes = size, .isSelected = true};
}

UninstallResult removeSelected(const std::vector<model::UninstallItem>& items, platform::FileSystem& fileSystem,
                               const platform::HostTable& table, const std::vector<std::string>& userFolders,
                               const std::function<bool(const std::string&)>& mayRemove,
                               const std::map<std::string, model::KeptBackItem>& keptNow) {
    UninstallResult result;
    const engine::PlaceGuard guard(fileSystem, table, userFolders);
    // The clean's rule: no duplicate group of the last scan loses its last copy.
    engine::GroupGuard lastCopies(fileSystem, engine::loadDuplicateGroups(engine::storedDuplicateGroupsPath(table)));
    std::vector<model::CleanItem> going;
    for (const auto& item : items)
        if (item.isSelected) going.push_back({.path = item.path});
    // The group guard sees the whole selected set before any single question, so it can tell when
    // removing all of them would leave a duplicate group with no copy.
    lastCopies.planRemovals(going);
    for (const auto& item : items) {
        if (platform::cancellationRequested()) break;  // a quit: what is left stays
        if (!item.isSelected) continue;
        if (const auto kept = keptNow.find(item.path); kept != keptNow.end()) {
            result.keptBack.push_back(kept->second);
            lastCopies.keep(item.path);
            continue;
        }
        if (const auto copy = lastCopies.reasonToKeep({.path = item.path})) {
            result.keptBack.push_back({item.path, model::KeptBackReason::lastDuplicateCopy, *copy});
            lastCopies.keep(item.path);
            continue;
        }
        // A path refused by the layout's rule or by the place guard is reported as a failure, not
        // as kept back.
        if (!mayRemove(item.path) || guard.refusalOfPlace(item.path, engine::PlaceGuard::Use::removeEntry)) {
            result.failures.push_back(item.path);
        } else if (const auto error = fileSystem.removeItem(item.path);
                   error == platform::RemovalOutcome::keptMountPoint) {
            // What went counts; the mount point and the folders above it stay.
            result.freedBytes += std::max<std::int64_t>(item.sizeBytes - measuredSize(fileSystem, item.path), 0);
            // The freed bytes are the listed size less what still measures: 10 MB listed with 4 MB
            // left under the mount point gives 6 MB. An unmeasured item (size 0) adds 0.
            result.keptBack.push_back({item.path, model::KeptBackReason::mountPointInside, {}});
        } else if (error) {
            result.failures.push_back(item.path);
        } else {
            result.freedBytes += item.sizeBytes;
        }
    }
    return result;
}

// A stable sort, so apps whose names compare equal keep their listing order.
void sortByName(std::vector<model::InstalledApp>& apps) {
    std::stable_sort(apps.begin(), apps.end(), [](const auto& a, const auto& b) {
        return platform::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
}

}  // namespace zentrel::services
