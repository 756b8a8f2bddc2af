/*
 * Reads which mount an entry lies on with statx, relative to an open folder, never following a
 * link or setting off an automount. It then compares two such readings so that a walk or a removal
 * can tell where another mount begins. isMountPointAt does the read and the comparison in one
 * call.
 */
#include "platform/files/MountPlace.hpp"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace zentrel::platform {

std::optional<MountPlace> mountPlaceAt(int folder, const char* name) {
    MountPlace place;
    // AT_EMPTY_PATH is needed for an empty name, so that statx describes the folder handle itself
    // instead of failing.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(folder, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &place.status) != 0) return std::nullopt;
    const auto& status = place.status;
    place.mountId = (status.stx_mask & STATX_MNT_ID) != 0
                        ? status.stx_mnt_id
                        : static_cast<std::uint64_t>(::makedev(status.stx_dev_major, status.stx_dev_minor));
    place.isMountRoot = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return place;
}

// Device numbers are compared as well as mount ids, so a change in either one marks another mount.
bool isOtherMount(const MountPlace& folder, const MountPlace& entry) {
    return entry.mountId != folder.mountId || entry.status.stx_dev_major != folder.status.stx_dev_major ||
           entry.status.stx_dev_minor != folder.status.stx_dev_minor;
}

bool isMountPointAt(const MountPlace& mount, int folder, const char* name) {
    const auto entry = mountPlaceAt(folder, name);
    return entry && isOtherMount(mount, *entry);
}

}  // namespace zentrel::platform
