#pragma once
// When a project was last worked on: the newest modification time among its
// folder and everything in it, its dependency and version-control folders
// left out. A project folder's own time changes only when an entry is added,
// renamed or removed directly in it, never when a file inside is edited.

#include "platform/files/FileSystem.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace zentrel::engine {

// None when the folder cannot be walked, or holds more than `maxEntries`
// entries outside those folders, since then its age is not known.
[[nodiscard]] std::optional<platform::Date> projectModificationDate(const platform::FileSystem& fileSystem,
                                                                    const std::string& project, std::size_t maxEntries);

}  // namespace zentrel::engine
