#include "platform/files/FileSystem.hpp"

#include <map>
#include <utility>

namespace zentrel::platform {

std::int64_t FileSystem::diskUsage(const std::string& folder, Executor*) const {
    const auto root = attributes(folder);
    auto walk = this->walk(folder, {});
    if (!root || !walk) return 0;
    std::int64_t total = root->allocatedSize;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> namesMet;
    while (auto entry = walk->next()) {
        const auto& attributes = entry->attributes;
        const auto& identity = attributes.identity;
        if (!attributes.isDirectory() && attributes.linkCount > 1 &&
            ++namesMet[{identity.device, identity.inode}] != attributes.linkCount)
            continue;
        total += attributes.allocatedSize;
    }
    return total;
}

std::int64_t FileSystem::allocatedSize(const std::string& path, Executor* workers) const {
    const auto found = attributes(path);
    if (!found) return 0;
    return found->isDirectory() ? diskUsage(path, workers) : found->allocatedSize;
}

}  // namespace zentrel::platform
