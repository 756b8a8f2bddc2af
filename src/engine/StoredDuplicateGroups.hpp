#pragma once
// The duplicate groups of the last scan, kept in the user's cache folder with
// what the scan compared of each member, so that a removal in a later run (an
// uninstall, `leftovers --delete`) still keeps a group's last copy. Written
// atomically and never through a link; a damaged file is set aside beside it
// ("NAME.damaged") and warned about, and no groups are known then.
//
//   storeDuplicateGroups(storedDuplicateGroupsPath(table), groups);
//   DuplicateGroupGuard guard(fileSystem, loadDuplicateGroups(storedDuplicateGroupsPath(table)));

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
// None stored, or damaged: no groups.
[[nodiscard]] std::vector<model::DuplicateGroup> loadDuplicateGroups(const std::filesystem::path& path);

}  // namespace zentrel::engine
