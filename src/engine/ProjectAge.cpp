/*
 * Finds when a project last changed. It walks the project folder, keeps the newest modification
 * time seen, and steps over the folders in the set above without descending into them. The walk
 * gives up and returns none once it passes the entry budget.
 */
#include "engine/ProjectAge.hpp"

#include <set>

namespace zentrel::engine {

namespace {

// Folders a package manager or version control fills, whatever the user edits.
const std::set<std::string, std::less<>> kNotTheProjectsOwn = {
    "node_modules", ".git", ".hg", ".svn", "Pods", ".build", "bower_components", "jspm_packages", ".yarn", ".pnpm-store",
};

}  // namespace

std::optional<platform::Date> projectModificationDate(const platform::FileSystem& fileSystem,
                                                      const std::string& project, std::size_t maxEntries) {
    // Returns none when the walk cannot start, and also when the folder's own attributes cannot be
    // read.
    auto walk = fileSystem.walk(project, {});
    if (!walk) return std::nullopt;
    const auto folder = fileSystem.attributes(project);
    if (!folder) return std::nullopt;
    // Starts from the folder's own time, so an empty project still gets a date.
    auto newest = folder->modificationDate;
    std::size_t entries = 0;
    while (auto entry = walk->next()) {
        // Every entry counts, including a skipped folder itself: with a budget of 2, a project of
        // three files returns none.
        if (++entries > maxEntries) return std::nullopt;
        if (entry->attributes.isDirectory() && kNotTheProjectsOwn.contains(entry->name)) {
            walk->skipDescendants();
            continue;
        }
        if (newest < entry->attributes.modificationDate) newest = entry->attributes.modificationDate;
    }
    return newest;
}

}  // namespace zentrel::engine
