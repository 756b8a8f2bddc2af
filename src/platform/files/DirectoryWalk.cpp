/*
 * Keeps a stack of levels, one for each folder open on the current branch, each holding that
 * folder's children sorted by name and the index of the next one. next() returns one child at a
 * time; when the child is a folder, it only remembers it. That folder is opened at the start of
 * the following next() call, so a skipDescendants() in between can prevent it. Backends supply
 * openFolder and closeFolder; each pushed level matches one open folder, which is closed when the
 * level is popped.
 */
#include "platform/files/DirectoryWalk.hpp"

#include "platform/files/FileNames.hpp"

#include <algorithm>

namespace zentrel::platform {

namespace {

// A lone "/" is kept so that the file system's root stays nonempty; "/a//" becomes "/a".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

DirectoryWalk::DirectoryWalk(std::string root, WalkOptions options)
    : root_(withoutTrailingSlashes(std::move(root))), options_(options) {}

bool DirectoryWalk::start() {
    FileAttributes rootAttributes;
    auto children = openFolder(nullptr, options_.skipHiddenEntries, &rootAttributes);
    if (!children) return false;
    const auto& identity = rootAttributes.identity;
    // For a continued walk, the root must still be the folder the other walk returned and not one
    // of its ancestors; otherwise the opened folder is closed again and the walk does not start.
    if (options_.rootIdentity &&
        (!(identity == *options_.rootIdentity) ||
         std::find(options_.above.begin(), options_.above.end(), identity) != options_.above.end())) {
        closeFolder();
        return false;
    }
    rootDevice_ = identity.device;
    rootIdentity_ = identity;
    push(root_, 0, identity, std::move(*children));
    return true;
}

void DirectoryWalk::push(std::string path, int depth, FileIdentity identity, std::vector<Child> children) {
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.name < b.name; });
    levels_.push_back(Level{std::move(path), depth, identity, std::move(children), 0});
}

bool DirectoryWalk::isOnCurrentBranch(const FileIdentity& identity) const {
    return std::any_of(levels_.begin(), levels_.end(), [&](const Level& level) { return level.identity == identity; }) ||
           std::find(options_.above.begin(), options_.above.end(), identity) != options_.above.end();
}

void DirectoryWalk::enterPendingFolder() {
    enterPending_ = false;
    const WalkEntry& folder = *lastFolder_;
    // A folder already on the branch or above the root loops back; it has been returned but is not
    // entered, and it is not counted as unreadable.
    if (isOnCurrentBranch(folder.attributes.identity)) return;
    auto children = openFolder(&folder, options_.skipHiddenEntries, nullptr);
    if (!children) {
        ++unreadableFolders_;
        return;
    }
    push(folder.path, folder.depth, folder.attributes.identity, std::move(*children));
}

std::optional<WalkEntry> DirectoryWalk::next() {
    if (cancellation_.isCancelled()) return std::nullopt;
    if (enterPending_) enterPendingFolder();
    lastFolder_.reset();
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (level.nextChild == level.children.size()) {
            levels_.pop_back();
            closeFolder();
            continue;
        }
        Child& child = level.children[level.nextChild++];
        if (options_.skipHiddenEntries && isHiddenName(child.name)) continue;
        // Comparing with the root's device keeps the walk on the root's mount.
        if (child.attributes.identity.device != rootDevice_) continue;

        WalkEntry entry{appendingPathComponent(level.path, child.name), std::move(child.name), level.depth + 1,
                        child.attributes};
        if (entry.attributes.isDirectory()) {
            enterPending_ = !(options_.skipPackageContents && isPackageName(entry.name));
            lastFolder_ = entry;
        }
        return entry;
    }
    return std::nullopt;
}

}  // namespace zentrel::platform
