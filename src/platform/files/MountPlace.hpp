#pragma once
// Which mount an entry lies on, as the kernel names it (statx's mount id),
// so that a removal can stop where another mount begins: a bind mount of
// the same file system shares the device number, never the mount id.
//
//   const auto folder = mountPlaceAt(fd, "");
//   const auto entry = mountPlaceAt(fd, name.c_str());
//   if (entry && folder && entry->mountId != folder->mountId) { /* leave it */ }

#include <cstdint>
#include <optional>
#include <sys/stat.h>

namespace zentrel::platform {

struct MountPlace {
    struct statx status {};
    std::uint64_t mountId = 0;
    // The entry is the root of a mount (a mount point, as its folder shows it).
    bool isMountRoot = false;
};

// The entry `name` of the open folder `folder`, a link not followed, or the
// folder itself when `name` is empty. Nullopt with errno set when it cannot
// be read. Without the kernel's mount id (before Linux 5.8) the device
// number stands in for it.
[[nodiscard]] std::optional<MountPlace> mountPlaceAt(int folder, const char* name);

// Whether `entry`, read in a folder of `folder`, lies on another mount.
[[nodiscard]] bool isOtherMount(const MountPlace& folder, const MountPlace& entry);
// Whether the entry `name` of the open folder `folder`, which lies on
// `mount`, is a mount point; one that cannot be read is not.
[[nodiscard]] bool isMountPointAt(const MountPlace& mount, int folder, const char* name);

}  // namespace zentrel::platform
