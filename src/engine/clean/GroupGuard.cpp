/*
 * Decides, item by item during a clean, whether removing a path would take away a scanned
 * duplicate group's last copy, or remove a group member changed since the scan. The constructor
 * indexes every member by path. planRemovals must run before the first check, recording every path
 * the run means to remove; keep drops a path that stayed, so later checks count it as a holder
 * again. contentAt trusts matching file stamps and hashes the file only when the size matches but
 * other stamps differ, caching each digest.
 */
#include "engine/clean/GroupGuard.hpp"

#include "platform/text/Localization.hpp"
#include "scanners/duplicates/FileHashing.hpp"

#include <filesystem>

namespace zentrel::engine {
namespace {

using Kind = model::DeletionMethod::Kind;

// Whether `path` is `folder` or lies below it.
bool isAtOrBelow(const std::string& path, const std::string& folder) {
    // The '/' check keeps "/a/bc" from counting as below "/a/b".
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

GroupGuard::GroupGuard(const platform::FileSystem& fileSystem, const std::vector<model::DuplicateGroup>& groups,
                       WholeDigest wholeDigest)
    : fileSystem_(fileSystem),
      wholeDigest_(wholeDigest ? std::move(wholeDigest) : WholeDigest(scanners::sha256OfFile)),
      groups_(groups) {
    // Each entry in members_ points into groups_, so those groups must stay unchanged while the
    // guard is used.
    for (const auto& group : groups_)
        for (const auto& member : group.members) members_.emplace(member.path, Member{&group, &member});
}

void GroupGuard::planRemovals(const std::vector<model::CleanItem>& items) {
    for (const auto& item : items) {
        const auto kind = item.deletionMethod.kind();
        // Cookie and clipboard clears leave the item's path where it is, so they never count as
        // removing it.
        if (!item.path.empty() && kind != Kind::clearTrackerCookies && kind != Kind::clearClipboard)
            going_.insert(item.path);
    }
}

void GroupGuard::keep(const std::string& path) { going_.erase(path); }

GroupGuard::Content GroupGuard::contentAt(const model::DuplicateMember& member) const {
    const auto attributes = fileSystem_.attributes(member.path);
    if (!attributes || !attributes->isRegularFile()) return Content::gone;
    if (!member.scanned) return Content::unknown;
    const auto& scanned = *member.scanned;
    if (attributes->identity == scanned.identity && attributes->size == scanned.sizeBytes &&
        attributes->modifiedNanoseconds == scanned.modifiedNanoseconds &&
        attributes->changedNanoseconds == scanned.changedNanoseconds)
        return Content::held;
    // Same stamps prove nothing changed; a different size proves the content did, without hashing.
    if (attributes->size != scanned.sizeBytes) return Content::gone;
    // Touched, copied back or linked anew: the same bytes still count.
    if (!scanned.sha256) return Content::unknown;
    // Any change of path, device, inode, size or time stamps gives a new key, so an edited file is
    // hashed afresh rather than matched to an old digest.
    const auto key = std::tuple(member.path, attributes->identity.device, attributes->identity.inode, attributes->size,
                                attributes->modifiedNanoseconds, attributes->changedNanoseconds);
    auto known = digests_.find(key);
    if (known == digests_.end()) known = digests_.emplace(key, wholeDigest_(member.path)).first;
    return known->second == scanned.sha256 ? Content::held : Content::gone;
}

bool GroupGuard::isGoing(const std::string& path) const {
    // For "/a/b/c" this checks "/a/b/c", "/a/b" and "/a", stopping before the root "/".
    for (std::filesystem::path each(path); !each.empty() && each != each.root_path(); each = each.parent_path())
        if (going_.contains(each.string())) return true;
    return false;
}

bool GroupGuard::hasOtherHolder(const model::DuplicateGroup& group, const std::string& removed) const {
    for (const auto& other : group.members) {
        // Members under the removed path go with it, and members whose own removal is planned
        // cannot be counted on to remain.
        if (isAtOrBelow(other.path, removed) || isGoing(other.path)) continue;
        if (contentAt(other) == Content::held) return true;
    }
    return false;
}

std::optional<std::string> GroupGuard::reasonToKeep(const model::CleanItem& item) const {
    const auto kind = item.deletionMethod.kind();
    if (item.path.empty() || kind == Kind::clearTrackerCookies || kind == Kind::clearClipboard) return std::nullopt;
    if (item.duplicateGroupId) {
        const auto found = members_.find(item.path);
        // Nothing tells what an unknown member held, so it is not taken for a copy.
        if (found == members_.end()) return platform::localized("changed since the scan");
        // A member already missing is not kept back; its removal finds it gone.
        if (!fileSystem_.attributes(item.path)) return std::nullopt;  // already gone
        if (contentAt(*found->second.member) != Content::held) return platform::localized("changed since the scan");
    }
    // The members at the path, or below it when it is a folder.
    for (auto each = members_.lower_bound(item.path); each != members_.end() && each->first.starts_with(item.path);
         ++each) {
        // The prefix range also holds paths such as "/a/b2" for "/a/b", which are skipped here.
        if (!isAtOrBelow(each->first, item.path)) continue;
        const auto& [group, member] = each->second;
        // A file that no longer holds the group's content takes none of it away.
        if (contentAt(*member) == Content::gone) continue;
        // A member whose content is only unknown was not skipped, so it still needs another
        // holder.
        if (!hasOtherHolder(*group, item.path))
            return platform::localizedFormat("the last copy of %@", {fileName(member->path)});
    }
    return std::nullopt;
}

}  // namespace zentrel::engine
