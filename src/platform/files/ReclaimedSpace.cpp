/*
 * Measures what removing an entry gives back: its st_blocks in 512-byte units, less the extents
 * FIEMAP marks shared when the file system is one in kSharingFileSystems. sharesBlocks decides by
 * the magic number from fstatfs. heldAlone by name opens the file, checks that it is still the
 * stat'ed inode, and defers to heldAlone by descriptor. NamesMet counts hard-link names under a
 * mutex, so a file of several names counts only when its last name is met.
 */
#include "platform/files/ReclaimedSpace.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace zentrel::platform {

namespace {

// st_blocks counts 512-byte units whatever the file system's block size: 8 blocks are 4096 bytes.
constexpr std::int64_t kBlockBytes = 512;

// File systems whose files can share extents (reflink copies, deduplication).
constexpr std::array<unsigned long, 4> kSharingFileSystems = {
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0xCA451A4E,  // bcachefs
    0x7461636F,  // ocfs2
};

// The bytes of the open file's extents that other files share too; none
// when the kernel cannot tell them.
std::optional<std::int64_t> sharedExtentBytes(int fd) {
    constexpr std::uint32_t kExtentsPerCall = 256;
    constexpr std::size_t kBytes = sizeof(struct fiemap) + kExtentsPerCall * sizeof(struct fiemap_extent);
    // uint64_t storage keeps the fiemap header and its extents aligned, with the byte size rounded
    // up to whole words.
    std::vector<std::uint64_t> buffer((kBytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* map = reinterpret_cast<struct fiemap*>(buffer.data());
    std::int64_t shared = 0;
    std::uint64_t start = 0;
    for (;;) {
        std::memset(map, 0, kBytes);
        map->fm_start = start;
        // Each call maps from `start` to the end. An extent marked last ends the walk; otherwise
        // the next call starts past the final extent seen, and a call that maps no extents ends it
        // too.
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = kExtentsPerCall;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) return std::nullopt;
        if (map->fm_mapped_extents == 0) return shared;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const auto& extent = map->fm_extents[i];
            // Example: a file of 1 MiB whose first 256 KiB are a reflink copy adds 262144 here, so
            // heldAlone answers the other 786432 bytes.
            if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) != 0) shared += static_cast<std::int64_t>(extent.fe_length);
            if ((extent.fe_flags & FIEMAP_EXTENT_LAST) != 0) return shared;
            start = extent.fe_logical + extent.fe_length;
        }
    }
}

}  // namespace

bool sharesBlocks(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    // f_type is masked to 32 bits so that a sign-extended magic number still matches the table.
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    return std::ranges::find(kSharingFileSystems, type) != kSharingFileSystems.end();
}

bool sharesBlocksAt(int folder, const char* name) {
    // O_PATH needs no read permission and is enough for fstatfs.
    const int fd = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool sharing = sharesBlocks(fd);
    ::close(fd);
    return sharing;
}

ReclaimedSpace heldAlone(int fd, const struct stat& status, bool sharing) {
    const auto allocated = static_cast<std::int64_t>(status.st_blocks) * kBlockBytes;
    // File systems that do not share blocks, entries that are not regular files, and files with no
    // blocks allocated are counted by their blocks alone, exactly.
    if (!sharing || !S_ISREG(status.st_mode) || allocated == 0) return {allocated, true};
    const auto shared = sharedExtentBytes(fd);
    if (!shared) return {allocated, false};
    // Clamped at zero: 4096 bytes allocated less 8192 shared gives 0, not a negative figure.
    return {std::max<std::int64_t>(0, allocated - *shared), true};
}

ReclaimedSpace heldAlone(int folder, const char* name, const struct stat& status, bool sharing) {
    const auto allocated = static_cast<std::int64_t>(status.st_blocks) * kBlockBytes;
    if (!sharing || !S_ISREG(status.st_mode) || allocated == 0) return {allocated, true};
    // A failed open leaves the allocated blocks as an upper bound, marked not exact.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {allocated, false};
    struct stat opened {};
    // Another file put in its place is not measured for it.
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino;
    const auto held = same ? heldAlone(fd, opened, sharing) : ReclaimedSpace{allocated, false};
    ::close(fd);
    return held;
}

bool NamesMet::allMet(std::uint64_t device, std::uint64_t inode, std::uint64_t names, bool folder) {
    // Folders and files of one name answer true without touching the map.
    if (removalFreesBlocks(names, folder)) return true;
    std::lock_guard lock(mutex_);
    // Counts per (device, inode): a file of 3 names answers false, false, then true on its third
    // name.
    return ++met_[{device, inode}] == names;
}

}  // namespace zentrel::platform
