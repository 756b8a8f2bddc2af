#pragma once
// The duplicate groups a clean went by, kept in the program's data folder with
// what the scan compared of each member, so that a removal in a later run (an
// uninstall, `leftovers --delete`) still keeps a group's last copy. A group a
// later scan no longer finds (its other copies cleaned) stays while a member
// of it is there. Written atomically and never through a link; a damaged file
// is set aside beside it ("NAME.damaged") and warned about, and no groups are
// known then. A scan writes nothing.
//
//   keepDuplicateGroups(storedDuplicateGroupsPath(table), engine.cachedDuplicateGroups);
//   GroupGuard guard(fileSystem, loadDuplicateGroups(storedDuplicateGroupsPath(table)));

#include "model/DuplicateGroup.hpp"
#include "platform/places/HostTable.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::engine {

[[nodiscard]] std::filesystem::path storedDuplicateGroupsPath(const platform::HostTable& table);

// An error text when the groups could not be kept.
[[nodiscard]] std::optional<std::string> storeDuplicateGroups(const std::filesystem::path& path,
                                                              const std::vector<model::DuplicateGroup>& groups);
// Stores `groups` with those stored before that they do not name again and
// of which a member is still there; an error text when they could not be kept.
[[nodiscard]] std::optional<std::string> keepDuplicateGroups(const std::filesystem::path& path,
                                                             const std::vector<model::DuplicateGroup>& groups);
// None stored, or damaged: no groups.
[[nodiscard]] std::vector<model::DuplicateGroup> loadDuplicateGroups(const std::filesystem::path& path);

}  // namespace zentrel::engine
