#pragma once
// The file-system seam used by every scanner, the duplicate walk, the cookie
// stores and the clean run. Paths are plain text; nothing here follows a
// symbolic link except where a method says so. `PosixFileSystem` is the real
// backend; tests/doubles has one that makes up sizes, dates and failures.

#include "platform/concurrency/Executor.hpp"
#include "platform/files/DirectoryWalk.hpp"
#include "platform/files/FileAttributes.hpp"
#include "platform/files/ReclaimedSpace.hpp"
#include "platform/files/TreeRemoval.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zentrel::platform {

struct ListingOptions {
    // Leave out names beginning with ".".
    bool skipHiddenEntries = false;
};

// What emptying a folder did: whether it could be opened and listed, the
// entries that went, those that could not be removed (each with its error),
// and those that are or hold a mount point, which stays with what it shows
// (the rest of such an entry went), in listing order.
struct ContentsRemoval {
    bool listed = false;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, std::error_code>> failures;
    std::vector<std::string> keptMountPoints;
};

// Asked with each entry's path just before emptying a folder removes it: an
// entry it answers false for stays, neither removed nor failed.
using BeforeRemoval = std::function<bool(const std::string& path)>;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Whether an entry exists at the path; a link counts, whatever it points to.
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;
    // The same, with the kernel's answer: none when the entry is there,
    // no_such_file_or_directory when it is gone, and any other error when the
    // check could not be made (a folder on the way that cannot be searched),
    // which says nothing of whether it is there.
    [[nodiscard]] virtual std::error_code lookUp(const std::string& path) const = 0;
    // The entry's own attributes (a link's, not its target's).
    [[nodiscard]] virtual std::optional<FileAttributes> attributes(const std::string& path) const = 0;
    // The attributes of what the path leads to, following links.
    [[nodiscard]] virtual std::optional<FileAttributes> resolvedAttributes(const std::string& path) const = 0;
    // The path with every link and "." or ".." resolved; nullopt when it does not lead anywhere.
    [[nodiscard]] virtual std::optional<std::string> realPath(const std::string& path) const = 0;
    // Names of the direct entries of a folder (a link at the path itself is
    // followed), in name order; nullopt when it cannot be listed.
    [[nodiscard]] virtual std::optional<std::vector<std::string>> contentsOfDirectory(
        const std::string& path, ListingOptions options = {}) const = 0;
    // A walk below a folder (a link at the root itself is followed); nullptr
    // when the root is not a folder that can be read.
    [[nodiscard]] virtual std::unique_ptr<DirectoryWalk> walk(const std::string& root, WalkOptions options) const = 0;
    // The contents of a regular file of at most `maxBytes`; nullopt otherwise.
    [[nodiscard]] virtual std::optional<std::string> readFile(const std::string& path,
                                                              std::size_t maxBytes = kDefaultReadLimit) const = 0;

    // Removes a file, a link or a whole folder with everything in it; links
    // inside are removed, never followed. On failure, what could be removed is
    // gone and the first error is returned. What goes inside a folder is told
    // to `progress` as it goes; a cancelled job stops inside it. The removal
    // never leaves the item's mount: a mount point inside stays with what it
    // shows and the folders above it, and with no other failure the answer is
    // RemovalOutcome::keptMountPoint. A folder that is itself a mount point
    // is emptied and stays.
    [[nodiscard]] virtual std::error_code removeItem(const std::string& path, const RemovalProgress& progress = {}) = 0;
    // Cuts a regular file to 0 bytes in place; a file with more than one
    // link is replaced by an empty one of the same mode instead, so that the
    // other names keep what they hold.
    [[nodiscard]] virtual std::error_code truncateFile(const std::string& path) = 0;
    // Moves an entry to a new path that must not exist yet; across devices a
    // regular file is copied and then removed.
    [[nodiscard]] virtual std::error_code moveItem(const std::string& from, const std::string& to) = 0;
    // Copies a regular file to a new path that must not exist yet.
    [[nodiscard]] virtual std::error_code copyFile(const std::string& from, const std::string& to) = 0;
    // Creates a folder and any missing parents; an existing folder is fine.
    [[nodiscard]] virtual std::error_code createDirectories(const std::string& path) = 0;

    // The bytes removing a folder gives back, as `du -s` counts them: its own
    // blocks and those of every entry below it, hidden ones too, no link
    // followed, no other device or mount entered; a file with several names (hard
    // links) once, and only when all its names lie below the folder
    // (ReclaimedSpace). Folders may be read on `workers` too. 0 when it cannot
    // be read.
    [[nodiscard]] virtual std::int64_t diskUsage(const std::string& folder, Executor* workers = nullptr) const;
    // What removing the entries at `paths` together gives back, the one
    // measure of every figure of what a clean frees (ReclaimedSpace): a file
    // or link its allocated blocks less the extents it shares, a folder its
    // `diskUsage`; a file with several names only when all of them are
    // among the entries or below them. Missing entries count nothing.
    [[nodiscard]] virtual ReclaimedSpace reclaimedBy(const std::vector<std::string>& paths,
                                                     Executor* workers = nullptr) const;
    // The same for one entry, in bytes; 0 when there is no entry.
    [[nodiscard]] std::int64_t allocatedSize(const std::string& path, Executor* workers = nullptr) const;

    // Removes every direct entry of a folder, one at a time, going on after a
    // failure. The folder itself stays. Everything happens through one handle
    // on the folder, opened without following a link at the path: a folder
    // swapped for a link, before or while it is emptied, leads nowhere else.
    // What goes inside an entry that is a folder is told to `progress` as it
    // goes. A cancelled job stops before its next entry, or inside a folder.
    [[nodiscard]] virtual ContentsRemoval removeContents(const std::string& folder, ListingOptions options = {},
                                                         const BeforeRemoval& beforeRemoving = {},
                                                         const RemovalProgress& progress = {}) = 0;

    static constexpr std::size_t kDefaultReadLimit = 64 * 1024 * 1024;
};

}  // namespace zentrel::platform
