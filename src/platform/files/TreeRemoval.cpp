/*
 * Removes a folder's contents depth-first with an explicit stack of Level records, each holding
 * its entry names, read up front, and the index of the next one. Entries are examined with
 * mountPlaceAt relative to their level's descriptor. Files are unlinked at once. Folders are
 * opened, checked to be the same inode on the same mount, and pushed. A finished folder is
 * unlinked from its parent once it is popped. Errors are recorded and the walk goes on, and each
 * removal reports the bytes it freed through the progress callback.
 */
#include "platform/files/TreeRemoval.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/MountPlace.hpp"
#include "platform/files/ReclaimedSpace.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zentrel::platform {

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

constexpr std::int64_t kBlockBytes = 512;

// What unlinking an entry of `status` gives back.
std::int64_t freedBy(const struct statx& status) {
    // A folder always frees its blocks; a file with stx_nlink 2 frees none, even when it holds 8
    // blocks.
    if (!removalFreesBlocks(status.stx_nlink, S_ISDIR(status.stx_mode))) return 0;
    return static_cast<std::int64_t>(status.stx_blocks) * kBlockBytes;
}

class RemovalCategory final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "removal"; }
    // The category has one code, keptMountPoint, so every value gets the same message.
    [[nodiscard]] std::string message(int) const override { return "a mount point was kept"; }
};

// The names of an open folder's entries, read through a copy of `fd`.
std::optional<std::vector<std::string>> entryNames(int fd) {
    // fdopendir takes over its descriptor and closedir closes it, so the listing uses a duplicate
    // and leaves `fd` open for the walk.
    const int copy = ::dup(fd);
    if (copy < 0) return std::nullopt;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips only "." and ".."; other names starting with a dot are listed.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// One folder on the stack. Its names are read once, so removals inside do not disturb the listing,
// and `identity` is checked when it is reopened through "..".
struct Level {
    int fd = -1;  // -1 while closed to spare descriptors
    struct statx identity {};
    std::string name;  // in the folder above
    std::vector<std::string> names;
    std::size_t next = 0;
    bool holdsMount = false;  // a mount point below stays, and so does this folder
};

}  // namespace

const std::error_category& removalCategory() {
    static const RemovalCategory category;
    return category;
}

std::error_code make_error_code(RemovalOutcome outcome) { return {static_cast<int>(outcome), removalCategory()}; }

std::error_code removeInsideFolder(int folder, const RemovalProgress& progress) {
    std::vector<Level> levels(1);
    levels[0].fd = folder;  // the caller's, never closed here
    // The empty name describes the folder itself, which is the mount every entry is compared
    // against.
    const auto mount = mountPlaceAt(folder, "");
    if (!mount) return lastError();
    levels[0].identity = mount->status;
    auto rootNames = entryNames(folder);
    if (!rootNames) return lastError();
    levels[0].names = std::move(*rootNames);

    int open = 0;               // descriptors of the levels below the first
    std::size_t oldestOpen = 1;  // levels above this one below the first are closed
    std::error_code first;
    const auto note = [&first](std::error_code error) {
        if (error && !first) first = error;
    };
    const auto closeAll = [&] {
        for (std::size_t i = 1; i < levels.size(); ++i)
            if (levels[i].fd >= 0) ::close(levels[i].fd);
    };

    const auto& cancellation = currentCancellation();
    const auto freed = [&progress](const struct statx& status) {
        if (progress) progress(freedBy(status));
    };

    while (true) {
        if (cancellation.isCancelled()) {
            closeAll();
            return std::make_error_code(std::errc::operation_canceled);
        }
        auto& top = levels.back();
        if (top.next < top.names.size()) {
            // The index advances before the entry is handled, so a failed entry is passed over,
            // not retried.
            const std::string& name = top.names[top.next++];
            const auto entry = mountPlaceAt(top.fd, name.c_str());
            if (!entry) {
                // An entry gone since the listing was read is no error.
                if (errno != ENOENT) note(lastError());
                continue;
            }
            const auto& st = entry->status;
            // A mount point stays with what it shows.
            if (isOtherMount(*mount, *entry)) {
                top.holdsMount = true;
                continue;
            }
            if (!S_ISDIR(st.stx_mode)) {
                // Anything that is not a folder, links included, is unlinked by name, which never
                // follows a link.
                if (::unlinkat(top.fd, name.c_str(), 0) == 0) {
                    freed(st);
                } else if (errno != ENOENT) {
                    note(lastError());
                }
                continue;
            }
            Level child;
            // O_NOFOLLOW makes a folder replaced by a link since it was examined fail to open
            // instead of leading elsewhere.
            child.fd = ::openat(top.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child.fd < 0) {
                note(lastError());
                continue;
            }
            // What was opened is what was read, on this mount.
            const auto opened = mountPlaceAt(child.fd, "");
            if (opened && isOtherMount(*mount, *opened)) {
                top.holdsMount = true;
                ::close(child.fd);
                continue;
            }
            // A different inode means the name now holds another folder; EBUSY gives the note
            // below that cause. With no `opened`, errno is the one mountPlaceAt left.
            if (opened && opened->status.stx_ino != st.stx_ino) errno = EBUSY;  // replaced since it was read
            auto names = opened && opened->status.stx_ino == st.stx_ino ? entryNames(child.fd) : std::nullopt;
            if (!names) {
                note(lastError());
                ::close(child.fd);
                continue;
            }
            child.identity = opened->status;
            child.name = name;
            child.names = std::move(*names);
            // Past kMostOpenFolders, the oldest open level below the first is closed: at the 33rd
            // descriptor, levels[1] gives up its own and oldestOpen becomes 2.
            if (++open > kMostOpenFolders) {
                ::close(levels[oldestOpen].fd);
                levels[oldestOpen++].fd = -1;
                --open;
            }
            levels.push_back(std::move(child));
            continue;
        }
        // Only the caller's folder is left, and all its names have been handled.
        if (levels.size() == 1) break;  // the caller removes the folder itself
        Level done = std::move(levels.back());
        levels.pop_back();
        auto& parent = levels.back();
        // A closed parent is reopened through the child's "..", which must match the device and
        // inode recorded when the parent was pushed.
        if (parent.fd < 0) {
            const int up = ::openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct statx st {};
            if (up < 0 || ::statx(up, "", AT_EMPTY_PATH, STATX_INO, &st) != 0 ||
                st.stx_dev_major != parent.identity.stx_dev_major ||
                st.stx_dev_minor != parent.identity.stx_dev_minor || st.stx_ino != parent.identity.stx_ino) {
                // The tree moved while it was removed: stop rather than guess.
                if (up >= 0) ::close(up);
                ::close(done.fd);
                closeAll();
                return first ? first : std::make_error_code(std::errc::device_or_resource_busy);
            }
            parent.fd = up;
            ++open;
            // The levels between the first and this parent stay closed, so the parent is now the
            // oldest open one below the first.
            oldestOpen = levels.size() - 1;
        }
        ::close(done.fd);
        // The child's descriptor no longer counts against the limit.
        --open;
        // A folder that kept a mount point is not removed, and it passes the mark up, so every
        // folder above it stays too.
        if (done.holdsMount) {
            parent.holdsMount = true;
        } else if (::unlinkat(parent.fd, done.name.c_str(), AT_REMOVEDIR) == 0) {
            freed(done.identity);
        } else if (errno != ENOENT) {
            note(lastError());
        }
    }
    // An error outranks a kept mount point: keptMountPoint is answered only when nothing failed.
    if (!first && levels[0].holdsMount) return RemovalOutcome::keptMountPoint;
    return first;
}

}  // namespace zentrel::platform
