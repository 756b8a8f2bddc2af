/*
 * Keeps an in-memory tree of files, folders and links for tests of code that uses the platform's
 * file system, keyed by absolute path in one ordered map. Tests build entries with the add calls,
 * then inject failures on them: unreadable, vanished, refusing changes, failing lookups below a
 * folder, another device, a shared identity, or a one-shot hook on the next listing. Lookups go
 * through present, which follows links in the folders above an entry, and resolve, which follows
 * links in every component; the two call each other. The public calls take mutex_, and the walk
 * class reads the same map under it.
 */
#include "doubles/FakeFileSystem.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/FileNames.hpp"

#include <algorithm>

namespace zentrel::testing {

using platform::FileAttributes;
using platform::FileType;

namespace {

// Drops trailing slashes but keeps a lone root: "/a/b//" becomes "/a/b" and "///" becomes "/". Map
// keys are stored only in this form.
std::string normalized(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Works on the text alone, with no links followed: "/a/b" gives "/a", while "/a", "/" and a name
// without a slash all give "/".
std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::error_code error(std::errc code) { return std::make_error_code(code); }

}  // namespace

// Walks the nodes below a folder by path; the rules of the walk are the base
// class's, shared with the real backend.
class FakeDirectoryWalk final : public platform::DirectoryWalk {
public:
    // The walk keeps a reference to fs, so the file system must outlive it.
    FakeDirectoryWalk(const FakeFileSystem& fs, std::string root, platform::WalkOptions options)
        : DirectoryWalk(std::move(root), options), fs_(fs) {}
    using DirectoryWalk::start;

protected:
    // The base walk calls this with null for the root, then for each folder it descends into.
    // open_ holds the resolved path of each open folder, so a child's path is built on its
    // parent's path instead of being resolved again.
    std::optional<std::vector<Child>> openFolder(const platform::WalkEntry* folder, bool skipHidden,
                                                 FileAttributes* rootAttributes) override {
        std::lock_guard lock(fs_.mutex_);
        std::string path;
        if (folder == nullptr) {
            // Given by its identity, the root is taken as it is: a link there is not followed.
            auto resolved = options().rootIdentity ? std::optional(normalized(root())) : fs_.resolve(normalized(root()));
            if (!resolved) return std::nullopt;
            path = *resolved;
        } else {
            path = platform::appendingPathComponent(open_.back(), folder->name);
        }
        const auto* node = fs_.present(path);
        // A missing entry, a non-folder or an unreadable folder fails the open, and so does a
        // lookup failure set on a folder above it.
        if (node == nullptr || !node->attributes.isDirectory() || node->unreadable) return std::nullopt;
        if (rootAttributes != nullptr) *rootAttributes = node->attributes;
        std::vector<Child> children;
        // Each child carries its own attributes, so a link stays a link. A vanished child, which
        // present hides, is left out.
        for (const auto& name : fs_.childNames(path)) {
            if (skipHidden && platform::isHiddenName(name)) continue;
            if (const auto* child = fs_.present(platform::appendingPathComponent(path, name)))
                children.push_back(Child{name, child->attributes});
        }
        // Pushed only on success, and closeFolder pops the last entry, so the base walk must close
        // folders in the reverse order it opened them.
        open_.push_back(path);
        return children;
    }

    void closeFolder() override { open_.pop_back(); }

private:
    const FakeFileSystem& fs_;
    std::vector<std::string> open_;
};

// The root exists from the start, so ensureParents stops there at the latest.
FakeFileSystem::FakeFileSystem() { put("/", FileType::directory); }

// Replaces any entry at path with a fresh one on device 1 with the next inode number. Re-adding a
// path therefore gives it a new identity and clears its injected states. The returned reference
// lives in the map.
FakeFileSystem::Node& FakeFileSystem::put(const std::string& path, FileType type) {
    auto& node = nodes_[path];
    node = Node{};
    node.attributes.type = type;
    node.attributes.identity = {1, nextInode_++};
    node.attributes.modificationDate = platform::Date::fromTimeIntervalSince1970(1'600'000'000.0);
    return node;
}

// Creates each missing folder above path, the outermost first through the recursion. It stops at
// the root, whose parent is itself, or at the first ancestor already stored. It looks up by key,
// so links above are not followed.
void FakeFileSystem::ensureParents(const std::string& path) {
    std::string parent = parentOf(path);
    if (parent == path || find(parent) != nullptr) return;
    ensureParents(parent);
    auto& node = put(parent, FileType::directory);
    node.attributes.size = 4096;  // folders take no blocks, as on a memory file system
}

void FakeFileSystem::addFile(const std::string& rawPath, FileSpec file) {
    std::lock_guard lock(mutex_);
    auto path = normalized(rawPath);
    ensureParents(path);
    auto& node = put(path, FileType::regular);
    // A size of zero takes the contents' length. A nonzero size may differ from the contents, and
    // readFile returns the contents as stored.
    if (file.size == 0) file.size = static_cast<std::int64_t>(file.contents.size());
    node.attributes.size = file.size;
    // Without an explicit value, the size is rounded up to 4096-byte blocks: 5000 bytes give 8192,
    // and zero gives zero.
    node.attributes.allocatedSize = file.allocatedSize.value_or((file.size + 4095) / 4096 * 4096);
    node.attributes.modificationDate = file.modified;
    node.contents = std::move(file.contents);
}

void FakeFileSystem::addTextFile(const std::string& path, std::string contents) {
    addFile(path, FileSpec{.contents = std::move(contents)});
}

void FakeFileSystem::addDirectory(const std::string& rawPath, platform::Date modified) {
    std::lock_guard lock(mutex_);
    auto path = normalized(rawPath);
    ensureParents(path);
    auto& node = put(path, FileType::directory);
    node.attributes.size = 4096;  // folders take no blocks, as on a memory file system
    node.attributes.modificationDate = modified;
}

void FakeFileSystem::addSymlink(const std::string& rawPath, const std::string& target) {
    std::lock_guard lock(mutex_);
    auto path = normalized(rawPath);
    ensureParents(path);
    auto& node = put(path, FileType::symbolicLink);
    node.linkTarget = target;
    // A link's size is the length of its target, as a link's own status reports it.
    node.attributes.size = static_cast<std::int64_t>(target.size());
}

// The setters below ignore a path with no entry, and they find it by exact key without following
// links.
void FakeFileSystem::setModificationDate(const std::string& path, platform::Date date) {
    std::lock_guard lock(mutex_);
    if (auto* node = find(path)) node->attributes.modificationDate = date;
}

void FakeFileSystem::makeUnreadable(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto* node = find(path)) node->unreadable = true;
}

// A vanished entry stays in the map, so childNames still lists it. present, and every lookup built
// on it, acts as if it were gone.
void FakeFileSystem::makeVanished(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (auto* node = find(path)) node->vanished = true;
}

// removeItem and truncateFile answer a refused entry with this code, and so does moveItem when the
// refused entry is its source; copyFile clears the refusal on the copy.
void FakeFileSystem::refuseChanges(const std::string& path, std::errc code) {
    std::lock_guard lock(mutex_);
    if (auto* node = find(path)) node->refusal = code;
}

// Lookups of paths strictly below the folder fail with code; the folder itself still resolves.
void FakeFileSystem::failLookupsBelow(const std::string& path, std::errc code) {
    std::lock_guard lock(mutex_);
    lookupFailures_[normalized(path)] = code;
}

// Matches a registered folder only when the folder plus a slash begins path, so "/a" covers "/a/b"
// but not "/ab" or "/a" itself.
std::optional<std::errc> FakeFileSystem::lookupFailure(const std::string& path) const {
    for (const auto& [folder, code] : lookupFailures_)
        if (path.starts_with(folder + "/")) return code;
    return std::nullopt;
}

// Moves the entry and everything stored under it to device, keeping inode numbers. Removals treat
// an entry on another device as a mount point.
void FakeFileSystem::setDevice(const std::string& path, std::uint64_t device) {
    std::lock_guard lock(mutex_);
    for (const auto& key : subtree(normalized(path))) nodes_[key].attributes.identity.device = device;
}

// Gives path the identity of original, as a hard link or a second mount of one folder would.
// Nothing changes unless both entries exist.
void FakeFileSystem::shareIdentity(const std::string& path, const std::string& original) {
    std::lock_guard lock(mutex_);
    auto* node = find(path);
    const auto* source = find(original);
    if (node != nullptr && source != nullptr) node->attributes.identity = source->attributes.identity;
}

// The hook fires on the next listing of this path as a caller names it. A listing through another
// path to the same folder does not fire it.
void FakeFileSystem::onNextListing(const std::string& path, std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    listingHooks_[normalized(path)] = std::move(hook);
}

// The hook is moved out and erased before it runs, so it fires only once even if it lists the same
// path again. It runs while the caller still holds mutex_.
void FakeFileSystem::runListingHook(const std::string& path) const {
    auto found = listingHooks_.find(normalized(path));
    if (found == listingHooks_.end()) return;
    auto hook = std::move(found->second);
    listingHooks_.erase(found);
    hook();
}

// Scans the whole map for the current path of a folder with this identity, skipping vanished
// folders. When several folders match, as after shareIdentity, the first path in key order wins.
std::optional<std::string> FakeFileSystem::folderWithIdentity(const platform::FileIdentity& identity) const {
    for (const auto& [path, node] : nodes_) {
        if (node.attributes.isDirectory() && node.attributes.identity == identity && !node.vanished) return path;
    }
    return std::nullopt;
}

// Looks up the exact key after normalizing: no links are followed, no lookup failures apply, and
// vanished entries are included.
const FakeFileSystem::Node* FakeFileSystem::find(const std::string& path) const {
    auto found = nodes_.find(normalized(path));
    return found == nodes_.end() ? nullptr : &found->second;
}

FakeFileSystem::Node* FakeFileSystem::find(const std::string& path) {
    auto found = nodes_.find(normalized(path));
    return found == nodes_.end() ? nullptr : &found->second;
}

// The entry at the path, with links in the folders above it followed.
const FakeFileSystem::Node* FakeFileSystem::present(const std::string& rawPath) const {
    // An entry stored under the path itself wins. Only when there is none is the parent resolved
    // through links and the last name looked up there, so with /l pointing to /r, "/l/x" finds
    // "/r/x". The last component is never followed.
    auto path = normalized(rawPath);
    // Checked first, so an injected failure hides even an entry that exists.
    if (lookupFailure(path)) return nullptr;
    const auto* node = find(path);
    if (node == nullptr && path != "/") {
        auto parent = resolve(parentOf(path));
        if (parent) node = find(platform::appendingPathComponent(*parent, platform::lastPathComponent(path)));
    }
    return node != nullptr && !node->vanished ? node : nullptr;
}

// Follows links in every component, as the real file system does.
std::optional<std::string> FakeFileSystem::resolve(const std::string& path) const {
    // Only an absolute path resolves.
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::string pending = path;
    // Each pass walks the pending path until it meets a link, then starts again on the rewritten
    // path. After 40 passes that each met a link, the result is nullopt, as for a loop.
    for (int hops = 0; hops < 40; ++hops) {
        std::string current;
        bool followedLink = false;
        std::size_t start = 1;
        while (start <= pending.size()) {
            auto end = pending.find('/', start);
            if (end == std::string::npos) end = pending.size();
            auto part = pending.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            // ".." drops one resolved component and stops at the root: "/.." and "/a/../.." both
            // give "/".
            if (part == "..") {
                current = current.empty() ? "" : parentOf(current);
                if (current == "/") current.clear();
                continue;
            }
            current += "/" + part;
            // Each prefix must be present, so a missing component, or a lookup failure above one,
            // ends resolution.
            const auto* node = present(current);
            if (node == nullptr) return std::nullopt;
            if (node->attributes.type == FileType::symbolicLink) {
                // A relative target is read from the folder that holds the link. With /a/l
                // pointing to b, the path /a/l/x becomes /a/b/x, with the rest of the path
                // appended after the target.
                std::string target = node->linkTarget.starts_with("/")
                                         ? node->linkTarget
                                         : parentOf(current) + "/" + node->linkTarget;
                pending = target + (start <= pending.size() ? "/" + pending.substr(start) : "");
                followedLink = true;
                break;
            }
        }
        // When no link was met, current is built only of present components. An empty current
        // stands for the root.
        if (!followedLink) return current.empty() ? "/" : current;
    }
    return std::nullopt;
}

// Lists direct children only: the slash-ended prefix keeps "/ab" out of "/a", and a name that
// still holds a slash belongs to a deeper entry. Vanished entries are listed.
std::vector<std::string> FakeFileSystem::childNames(const std::string& folder) const {
    std::string prefix = folder == "/" ? "/" : folder + "/";
    std::vector<std::string> names;
    for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
        auto rest = it->first.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the path's own key first, if it is stored, then every key below it in map order.
std::vector<std::string> FakeFileSystem::subtree(const std::string& path) const {
    std::vector<std::string> keys;
    if (nodes_.count(path) != 0) keys.push_back(path);
    std::string prefix = path == "/" ? "/" : path + "/";
    for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it)
        if (it->first != path) keys.push_back(it->first);
    return keys;
}

bool FakeFileSystem::exists(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return present(path) != nullptr;
}

// An injected failure is reported as its own code, not as a missing entry.
std::error_code FakeFileSystem::lookUp(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (const auto failure = lookupFailure(normalized(path))) return error(*failure);
    return present(path) != nullptr ? std::error_code() : error(std::errc::no_such_file_or_directory);
}

// Works like lstat: links in the folders above are followed, but a link at the path is described
// as itself.
std::optional<FileAttributes> FakeFileSystem::attributes(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto* node = present(path);
    if (node == nullptr) return std::nullopt;
    return node->attributes;
}

// Works like stat: every link is followed, the last one included. resolve has already found each
// component present, so the final lookup finds an entry.
std::optional<FileAttributes> FakeFileSystem::resolvedAttributes(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto resolved = resolve(normalized(path));
    if (!resolved) return std::nullopt;
    return present(*resolved)->attributes;
}

std::optional<std::string> FakeFileSystem::realPath(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return resolve(normalized(path));
}

// Lists the folder the path resolves to. The hook for the path as given runs after the names are
// taken, so any change it makes shows only to later calls.
std::optional<std::vector<std::string>> FakeFileSystem::contentsOfDirectory(const std::string& path,
                                                                            platform::ListingOptions options) const {
    std::lock_guard lock(mutex_);
    auto resolved = resolve(normalized(path));
    if (!resolved) return std::nullopt;
    const auto* node = present(*resolved);
    if (!node->attributes.isDirectory() || node->unreadable) return std::nullopt;
    auto names = childNames(*resolved);
    if (options.skipHiddenEntries) std::erase_if(names, [](const std::string& n) { return platform::isHiddenName(n); });
    runListingHook(path);
    return names;
}

// start opens the root; when that fails, as for a missing or unreadable root, no walk is returned.
std::unique_ptr<platform::DirectoryWalk> FakeFileSystem::walk(const std::string& root,
                                                              platform::WalkOptions options) const {
    auto walk = std::make_unique<FakeDirectoryWalk>(*this, root, options);
    if (!walk->start()) return nullptr;
    return walk;
}

std::optional<std::string> FakeFileSystem::readFile(const std::string& path, std::size_t maxBytes) const {
    std::lock_guard lock(mutex_);
    auto resolved = resolve(normalized(path));
    if (!resolved) return std::nullopt;
    const auto* node = present(*resolved);
    if (!node->attributes.isRegularFile() || node->unreadable) return std::nullopt;
    // A file longer than maxBytes gives nothing, not a prefix.
    if (node->contents.size() > maxBytes) return std::nullopt;
    return node->contents;
}

// Removes the entry at the path, a link as itself and not its target, together with everything
// stored under it.
std::error_code FakeFileSystem::removeItem(const std::string& rawPath, const platform::RemovalProgress& progress) {
    std::lock_guard lock(mutex_);
    auto path = normalized(rawPath);
    if (const auto failure = lookupFailure(path)) return error(*failure);
    const auto* item = present(path);
    if (item == nullptr) return error(std::errc::no_such_file_or_directory);
    // Deepest first, like the real removal: a refused entry and the folders
    // above it stay, everything else goes. Entries of another device are
    // mount points, left with what they show; an item that is one is emptied.
    const auto device = item->attributes.identity.device;
    const auto* parent = present(parentOf(path));
    const bool isMountPoint = parent != nullptr && parent->attributes.identity.device != device;
    auto keys = subtree(path);
    // An entry's descendants extend its key and so sort after it. In reverse order, every entry
    // comes before its folder: /a/b/x, /a/b, /a.
    std::sort(keys.begin(), keys.end(), std::greater<>());
    std::error_code first;
    bool keptMount = false;
    std::vector<std::string> kept;
    for (const auto& key : keys) {
        // Cancellation returns at once and leaves removed what has already gone.
        if (platform::cancellationRequested()) return error(std::errc::operation_canceled);
        const auto& node = nodes_.at(key);
        // A folder that has any kept entry below it is kept too. With /a/b refused, removing /a
        // keeps both entries and answers with /a/b's code.
        bool keepsChild = std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
            return k.starts_with(key + "/");
        });
        const bool otherMount = node.attributes.identity.device != device;
        keptMount = keptMount || otherMount;
        // Only the first refusal in reverse key order is reported, but every refused entry is
        // kept.
        if (node.refusal && !first) first = error(*node.refusal);
        if (node.refusal || keepsChild || otherMount || (key == path && isMountPoint)) {
            kept.push_back(key);
            continue;
        }
        const auto freed = node.attributes.allocatedSize;
        nodes_.erase(key);
        // Progress reports the allocated bytes of each entry removed below the item, not those of
        // the item itself.
        if (progress && key != path) progress(freed);
    }
    // A refusal outranks a kept mount point. An item that is itself a mount point is emptied but
    // kept, and still reports success, because only entries on another device set keptMount.
    if (!first && keptMount) return platform::RemovalOutcome::keptMountPoint;
    return first;
}

// Finds the path by exact key, so unlike the other changes it follows no links and ignores lookup
// failures.
std::error_code FakeFileSystem::truncateFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto* node = find(path);
    if (node == nullptr || node->vanished) return error(std::errc::no_such_file_or_directory);
    if (node->refusal) return error(*node->refusal);
    if (!node->attributes.isRegularFile()) return error(std::errc::invalid_argument);
    node->contents.clear();
    node->attributes.size = node->attributes.allocatedSize = 0;
    return {};
}

std::error_code FakeFileSystem::moveItem(const std::string& rawFrom, const std::string& rawTo) {
    std::lock_guard lock(mutex_);
    auto from = normalized(rawFrom);
    auto to = normalized(rawTo);
    // The source is taken as present finds it, a link as itself. Only the source's own refusal
    // blocks the move; refusals below it do not.
    const auto* node = present(from);
    if (node == nullptr) return error(std::errc::no_such_file_or_directory);
    if (node->refusal) return error(*node->refusal);
    // The target is checked by exact key, so even a vanished entry there blocks the move.
    if (find(to) != nullptr) return error(std::errc::file_exists);
    if (present(parentOf(to)) == nullptr) return error(std::errc::no_such_file_or_directory);
    // Rekeys the source and everything under it while keeping identities, so folderWithIdentity
    // finds a moved folder at its new path. Moving /a to /b turns /a/x into /b/x.
    for (const auto& key : subtree(from)) {
        auto moved = nodes_.extract(key);
        moved.key() = to + key.substr(from.size());
        nodes_.insert(std::move(moved));
    }
    return {};
}

std::error_code FakeFileSystem::copyFile(const std::string& rawFrom, const std::string& rawTo) {
    std::lock_guard lock(mutex_);
    auto to = normalized(rawTo);
    const auto* node = present(normalized(rawFrom));
    if (node == nullptr) return error(std::errc::no_such_file_or_directory);
    if (!node->attributes.isRegularFile()) return error(std::errc::invalid_argument);
    if (node->unreadable) return error(std::errc::permission_denied);
    if (find(to) != nullptr) return error(std::errc::file_exists);
    if (present(parentOf(to)) == nullptr) return error(std::errc::no_such_file_or_directory);
    // The copy keeps contents, sizes and dates, but it gets a new inode on the same device and
    // accepts changes.
    Node copy = *node;
    copy.refusal.reset();
    copy.attributes.identity = {copy.attributes.identity.device, nextInode_++};
    nodes_[to] = std::move(copy);
    return {};
}

// Removes each listed entry of the folder and reports it as removed, failed or a kept mount point.
// listed stays false, and nothing is touched, when the folder is missing, unreadable or not a
// folder.
platform::ContentsRemoval FakeFileSystem::removeContents(const std::string& folder, platform::ListingOptions options,
                                                        const platform::BeforeRemoval& beforeRemoving,
                                                        const platform::RemovalProgress& progress) {
    std::lock_guard lock(mutex_);
    platform::ContentsRemoval result;
    const auto* node = present(folder);
    if (node == nullptr || !node->attributes.isDirectory() || node->unreadable) return result;
    const auto identity = node->attributes.identity;
    // Lists the folder at the path its identity has now, which is the first in key order if the
    // identity is shared. present has just found it as a folder that has not vanished.
    auto names = childNames(*folderWithIdentity(identity));
    if (options.skipHiddenEntries) std::erase_if(names, [](const std::string& n) { return platform::isHiddenName(n); });
    result.listed = true;
    // The hook runs between listing and removing, so it can move, remove or add entries as another
    // process would.
    runListingHook(folder);
    for (const auto& name : names) {
        if (platform::cancellationRequested()) break;
        // The path is looked up again for each name, so removals follow a folder that the hook
        // moved. If the folder is gone, the name is reported under the path as given, as a missing
        // entry.
        const auto where = folderWithIdentity(identity);
        const auto path = platform::appendingPathComponent(where.value_or(normalized(folder)), name);
        // A name that the callback declines is skipped and appears in no list.
        if (beforeRemoving && !beforeRemoving(path)) continue;
        auto failure = error(std::errc::no_such_file_or_directory);
        const auto* entry = where ? present(path) : nullptr;
        // An entry on a different device from the folder is left whole, and removeItem is not
        // called for it.
        if (entry != nullptr && entry->attributes.identity.device != identity.device) {
            failure = platform::RemovalOutcome::keptMountPoint;  // a mount point stays whole
        } else if (where) {
            // removeItem takes mutex_ again while this call still holds it.
            failure = removeItem(path, progress);
            // An entry that is already gone counts as removed.
            if (failure == std::errc::no_such_file_or_directory) failure.clear();  // already gone
        }
        if (failure == platform::RemovalOutcome::keptMountPoint) {
            result.keptMountPoints.push_back(path);
        } else if (failure) {
            result.failures.emplace_back(path, failure);
        } else {
            result.removed.push_back(path);
        }
    }
    return result;
}

std::error_code FakeFileSystem::createDirectories(const std::string& rawPath) {
    std::lock_guard lock(mutex_);
    auto path = normalized(rawPath);
    // An entry already at the path succeeds only if it is a folder; any other entry gives
    // not_a_directory.
    if (const auto* node = present(path)) {
        return node->attributes.isDirectory() ? std::error_code() : error(std::errc::not_a_directory);
    }
    ensureParents(path);
    auto& node = put(path, FileType::directory);
    node.attributes.size = 4096;  // folders take no blocks, as on a memory file system
    return {};
}

}  // namespace zentrel::testing
