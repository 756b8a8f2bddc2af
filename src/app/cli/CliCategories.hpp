#pragma once
// The cleaning categories as the commands name them. Only the program of the
// commands that take a category links these, with the engine they come from.

#include "app/cli/Arguments.hpp"
#include "model/CategoryType.hpp"
#include "platform/places/HostTable.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zentrel::cli {

// The categories of the layout `--layout` names (this platform's by
// default): a Linux desktop has no Xcode, device backup or iCloud folders.
[[nodiscard]] std::vector<model::CategoryType> categoriesOf(const Arguments& arguments);
[[nodiscard]] std::vector<model::CategoryType> categoriesOf(platform::HostPlatform platform);
// The category of a name (see model/CategoryNames.hpp) among `offered`.
// Throws UsageError, with the names there are, for no category.
[[nodiscard]] model::CategoryType categoryNamed(std::string_view name, const std::vector<model::CategoryType>& offered);
// "trash (Trash & Old Files), ...": each category's short name and title.
[[nodiscard]] std::string categoryNames(const std::vector<model::CategoryType>& categories);

}  // namespace zentrel::cli
