#pragma once
// What removing files gives back to the disk: the one rule behind the scan's
// figures, a clean's "Freed" and its history.
// - A file gives back its allocated blocks: a sparse file the few it holds,
//   a file of 100 bytes a whole block.
// - On a file system that shares blocks between files (reflink copies on xfs
//   and btrfs), only the blocks it holds alone: its shared extents stay with
//   the other files. Where they cannot be read, its blocks are the most it
//   can give back.
// - A file with several names (hard links) gives back nothing until all its
//   names go.

#include "platform/files/FileAttributes.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace zentrel::platform {

struct ReclaimedSpace {
    std::int64_t bytes = 0;
    // False when some file's shared extents could not be read: `bytes` is
    // then the most it can be ("up to").
    bool exact = true;

    ReclaimedSpace& operator+=(const ReclaimedSpace& other) {
        bytes += other.bytes;
        exact = exact && other.exact;
        return *this;
    }
    bool operator==(const ReclaimedSpace&) const = default;
};

// Whether files on the file system of the open `fd` can share blocks.
[[nodiscard]] bool sharesBlocks(int fd);
// The same for the file system of the entry `name` of the open folder
// `folder` (AT_FDCWD for the working one), which need not be readable.
[[nodiscard]] bool sharesBlocksAt(int folder, const char* name);

// What the entry `name` of the open folder `folder`, of status `status`,
// holds alone: its allocated blocks, less its shared extents when it is a
// regular file on a file system that shares blocks (`sharing`). Hard links
// are the caller's to count (NamesMet).
[[nodiscard]] ReclaimedSpace heldAlone(int folder, const char* name, const struct stat& status, bool sharing);
// The same for an open regular file.
[[nodiscard]] ReclaimedSpace heldAlone(int fd, const struct stat& status, bool sharing);

// Whether removing one name of an entry that has `names` gives its blocks
// back: a folder's always, a file's only when it is its last name.
[[nodiscard]] constexpr bool removalFreesBlocks(std::uint64_t names, bool folder) { return folder || names < 2; }

// The names met of files with several names, so that such a file counts
// once, and only when all its names are among those removed. Safe to share
// between threads.
class NamesMet {
public:
    // Whether the names met so far, this one included, are all the entry's:
    // at once for a folder or a file of one name.
    bool allMet(std::uint64_t device, std::uint64_t inode, std::uint64_t names, bool folder);
    bool allMet(const struct stat& status) {
        return allMet(status.st_dev, status.st_ino, status.st_nlink, S_ISDIR(status.st_mode));
    }
    bool allMet(const FileAttributes& attributes) {
        return allMet(attributes.identity.device, attributes.identity.inode, attributes.linkCount,
                      attributes.isDirectory());
    }

private:
    std::mutex mutex_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> met_;
};

}  // namespace zentrel::platform
