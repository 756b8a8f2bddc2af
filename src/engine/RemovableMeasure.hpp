#pragma once
// Measure as the clean will remove: an item the place guard would refuse
// (reached through a folder that has become a link, a Trash that is a link)
// frees nothing, so it is listed with nothing to free and left unticked, with
// the guard's reason, and a size is never read through such a link.

#include "engine/clean/PlaceGuard.hpp"
#include "model/CleanItem.hpp"

#include <optional>
#include <vector>

namespace zentrel::engine {

// How a clean of `method` changes the item's path; none when it removes no path.
[[nodiscard]] std::optional<PlaceGuard::Use> removalUse(const model::DeletionMethod& method);

void measureAsRemovable(std::vector<model::CleanItem>& items, const PlaceGuard& guard);

}  // namespace zentrel::engine
