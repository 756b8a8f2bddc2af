#pragma once
// The rule of a clean run over the duplicate groups of the last scan, held
// against the disk as it is when each item goes: no group loses its last
// copy, and no copy that changed since the scan is removed as a duplicate.
// Whichever category lists a path, and whichever front asks, removing it (or
// a folder above it) needs another member of its group that still exists as
// a regular file, is not going in this clean and still holds what the scan
// grouped. Exact and similar groups alike: one member always stays.
//
//   GroupGuard guard(fileSystem, engine.cachedDuplicateGroups);
//   guard.planRemovals(items);
//   if (auto why = guard.reasonToKeep(item)) { guard.keep(item.path); report(*why); }

#include "model/CleanItem.hpp"
#include "model/DuplicateGroup.hpp"
#include "platform/files/FileSystem.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zentrel::engine {

class GroupGuard final {
public:
    // The SHA-256 of a whole regular file, not following a link; none when it cannot be read.
    using WholeDigest = std::function<std::optional<std::string>(const std::string& path)>;

    GroupGuard(const platform::FileSystem& fileSystem, const std::vector<model::DuplicateGroup>& groups,
               WholeDigest wholeDigest = {});
    // It keeps pointers into its own list of groups: never copied. A move
    // takes the list's elements along where they are, so the pointers hold.
    GroupGuard(const GroupGuard&) = delete;
    GroupGuard& operator=(const GroupGuard&) = delete;
    GroupGuard(GroupGuard&&) = default;
    GroupGuard& operator=(GroupGuard&&) = delete;

    // The items this clean means to remove; every path of them counts as
    // going until it is kept.
    void planRemovals(const std::vector<model::CleanItem>& items);
    // Why the item must stay: it is a duplicate that changed since the scan,
    // or removing it would take the last copy of a group. None when it may go.
    // The clean run counts an item refused here as kept, not failed.
    [[nodiscard]] std::optional<std::string> reasonToKeep(const model::CleanItem& item) const;
    // The item stays: its path no longer counts as going.
    void keep(const std::string& path);

private:
    struct Member {
        const model::DuplicateGroup* group;
        const model::DuplicateMember* member;
    };

    // What the file at the member's path holds of what the scan grouped:
    // unknown where it changed and no digest tells whether its bytes did.
    enum class Content { held, gone, unknown };
    [[nodiscard]] Content contentAt(const model::DuplicateMember& member) const;
    // Whether the path, or a folder above it, is going in this clean.
    [[nodiscard]] bool isGoing(const std::string& path) const;
    // A member of the group outside `removed` that will still hold the group's content.
    [[nodiscard]] bool hasOtherHolder(const model::DuplicateGroup& group, const std::string& removed) const;

    const platform::FileSystem& fileSystem_;
    WholeDigest wholeDigest_;
    std::vector<model::DuplicateGroup> groups_;
    // Every member of every group, by path.
    std::map<std::string, Member> members_;
    std::set<std::string> going_;
    // Digests read in this run, by path and the file's identity and times, so a group is read once.
    mutable std::map<std::tuple<std::string, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t>,
                     std::optional<std::string>>
        digests_;
};

}  // namespace zentrel::engine
