/*
 * For each item whose clean would remove or rewrite its path, asks the place guard whether that
 * path may be used that way. An item the guard refuses is left with nothing to free, unticked, and
 * warned with the guard's reason.
 */
#include "engine/RemovableMeasure.hpp"

namespace zentrel::engine {

std::optional<PlaceGuard::Use> removalUse(const model::DeletionMethod& method) {
    using Kind = model::DeletionMethod::Kind;
    switch (method.kind()) {
    case Kind::remove: return PlaceGuard::Use::removeEntry;
    case Kind::truncateFile:
    case Kind::evictICloud:
    case Kind::emptyTrash:
    case Kind::clearDirectoryContents: return PlaceGuard::Use::changeInPlace;
    case Kind::clearClipboard:
    case Kind::clearTrackerCookies: return std::nullopt;
    }
    return std::nullopt;
}

void measureAsRemovable(std::vector<model::CleanItem>& items, const PlaceGuard& guard) {
    for (auto& item : items) {
        const auto use = removalUse(item.deletionMethod);
        // Clipboard and cookie cleans, items with no path, and read-only items are not measured.
        if (!use || item.path.empty() || item.isReadOnly) continue;
        if (auto refusal = guard.refusalOfPlace(item.path, *use)) {
            item.sizeBytes = 0;
            item.isSelected = item.isRecommended = false;
            item.warningMessage = std::move(refusal);
        }
    }
}

}  // namespace zentrel::engine
