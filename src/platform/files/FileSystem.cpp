#include "platform/files/FileSystem.hpp"

#include <map>
#include <utility>

namespace zentrel::platform {

namespace {

// What the entry of `attributes` gives back, counted once all its names are met.
std::int64_t heldBy(const FileAttributes& attributes, NamesMet& names) {
    return names.allMet(attributes) ? attributes.allocatedSize : 0;
}

// The folder's entries below it, walked with the names met so far.
std::int64_t heldBelow(const FileSystem& fileSystem, const std::string& folder, NamesMet& names) {
    auto walk = fileSystem.walk(folder, {});
    if (!walk) return 0;
    std::int64_t total = 0;
    while (auto entry = walk->next()) total += heldBy(entry->attributes, names);
    return total;
}

}  // namespace

std::int64_t FileSystem::diskUsage(const std::string& folder, Executor*) const {
    const auto root = attributes(folder);
    if (!root || !walk(folder, {})) return 0;
    NamesMet names;
    return root->allocatedSize + heldBelow(*this, folder, names);
}

ReclaimedSpace FileSystem::reclaimedBy(const std::vector<std::string>& paths, Executor* workers) const {
    // Without a view of shared extents, what an entry holds is exact as far as this layer can tell.
    NamesMet names;
    ReclaimedSpace total;
    for (const auto& path : paths) {
        const auto found = attributes(path);
        if (!found) continue;
        if (found->isDirectory()) {
            total.bytes += paths.size() == 1 ? diskUsage(path, workers) : found->allocatedSize + heldBelow(*this, path, names);
        } else {
            total.bytes += heldBy(*found, names);
        }
    }
    return total;
}

std::int64_t FileSystem::allocatedSize(const std::string& path, Executor* workers) const {
    return reclaimedBy({path}, workers).bytes;
}

}  // namespace zentrel::platform
