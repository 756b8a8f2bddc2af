/*
 * Implements the file-system seam over POSIX and Linux calls. Paths of any length are reached
 * through PathAt, and entries are read with fstatat or statx without following a link, then turned
 * into FileAttributes by attributesOf. PosixDirectoryWalk serves DirectoryWalk one open folder at
 * a time, holding a stack of DIR handles that matches the walk's depth. Removals work through open
 * folder handles and compare each entry's mount with its folder's before going in, so they stay on
 * one mount. Disk usage and reclaimed space come from diskUsageOfFolder, reclaimedByFolder and
 * heldAlone.
 */
#include "platform/files/PosixFileSystem.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/DiskUsage.hpp"
#include "platform/files/FileDescriptor.hpp"
#include "platform/files/FileNames.hpp"
#include "platform/files/MountPlace.hpp"
#include "platform/files/PathAt.hpp"
#include "platform/files/ReadFailures.hpp"
#include "platform/files/TreeRemoval.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrel::platform {

namespace {

// Reads errno as it is now, so it must be called before any other call that could overwrite it.
std::error_code lastError() { return {errno, std::system_category()}; }

// Any type other than regular file, folder or link (a device, pipe or socket) stays
// FileType::other.
FileAttributes attributesOf(const struct stat& st) {
    FileAttributes result;
    if (S_ISREG(st.st_mode)) {
        result.type = FileType::regular;
    } else if (S_ISDIR(st.st_mode)) {
        result.type = FileType::directory;
    } else if (S_ISLNK(st.st_mode)) {
        result.type = FileType::symbolicLink;
    }
    result.size = static_cast<std::int64_t>(st.st_size);
    // st_blocks counts 512-byte units whatever the file system's block size, so 8 blocks give 4096
    // bytes.
    result.allocatedSize = static_cast<std::int64_t>(st.st_blocks) * 512;
    result.modificationDate = Date::fromTimeIntervalSince1970(static_cast<double>(st.st_mtim.tv_sec) +
                                                              static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
    result.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    result.linkCount = static_cast<std::uint64_t>(st.st_nlink);
    result.owner = static_cast<std::uint32_t>(st.st_uid);
    result.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    // Seconds times 10^9 plus the nanosecond part: 2 s and 500 ns give 2000000500.
    result.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    result.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return result;
}

// stat(2) of a path of any length: -1 with errno set when it cannot be read.
int statPath(const std::string& path, struct stat& st, int flags) {
    // The PathAt lives until the function returns, so its folder handle is still open for fstatat.
    const auto at = PathAt::of(path);
    return at ? ::fstatat(at->folder(), at->rest(), &st, flags) : -1;
}

// open(2) of a path of any length.
int openPath(const std::string& path, int flags, mode_t mode = 0) {
    const auto at = PathAt::of(path);
    // The descriptor returned belongs to the caller and stays valid after the PathAt closes the
    // folder it was opened through.
    return at ? ::openat(at->folder(), at->rest(), flags, mode) : -1;
}

bool isDotOrDotDot(const char* name) {
    // Matches exactly "." and ".."; names such as "..x" or ".hidden" pass.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The names of an open folder's entries; takes over the descriptor.
std::optional<std::vector<std::string>> readNames(int fd, bool skipHidden) {
    DIR* dir = ::fdopendir(fd);
    // fdopendir leaves the descriptor open when it fails, so it is closed here; on success
    // closedir closes it.
    if (dir == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir gives the file system's own order, so callers that promise name order sort
    // afterwards.
    while (const dirent* entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name)) continue;
        if (skipHidden && entry->d_name[0] == '.') continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// open_ holds one DIR for each folder the walk is inside, the deepest last. A folder below the
// root is opened by name inside open_.back(), so the walk relies on that folder's parent being the
// last one pushed and not yet closed.
class PosixDirectoryWalk final : public DirectoryWalk {
public:
    PosixDirectoryWalk(std::string root, WalkOptions options) : DirectoryWalk(std::move(root), options) {}
    ~PosixDirectoryWalk() override {
        // Handles still open when a walk is dropped part way are closed here.
        for (DIR* dir : open_) ::closedir(dir);
    }
    using DirectoryWalk::start;

protected:
    std::optional<std::vector<Child>> openFolder(const WalkEntry* folder, bool skipHidden,
                                                 FileAttributes* rootAttributes) override {
        // A root given by its identity is opened as a folder below it is: no link followed.
        const int rootFlags = options().rootIdentity ? O_NOFOLLOW : 0;
        // The root goes through openPath, so a long root path works. Folders below it are opened
        // by name in their parent with O_NOFOLLOW, so a link put in a folder's place is not
        // entered.
        int fd = folder == nullptr
                     ? openPath(root(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | rootFlags)
                     : ::openat(::dirfd(open_.back()), folder->name.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            noteReadFailure(folder == nullptr ? root() : folder->path, errno);
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        FileAttributes opened = attributesOf(st);
        // The entry was replaced between reading it and opening it.
        if (folder != nullptr && !(opened.identity == folder->attributes.identity)) {
            ::close(fd);
            return std::nullopt;
        }
        // The caller gets the attributes of the handle actually opened, not of a fresh look at the
        // path.
        if (rootAttributes != nullptr) *rootAttributes = opened;
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return std::nullopt;
        }
        std::vector<Child> children;
        int dirFd = ::dirfd(dir);
        // Read once per folder. If it cannot be read, the mount checks below are skipped and mount
        // points are listed like any folder.
        const auto mount = mountPlaceAt(dirFd, "");
        while (const dirent* entry = ::readdir(dir)) {
            if (isDotOrDotDot(entry->d_name)) continue;
            if (skipHidden && entry->d_name[0] == '.') continue;
            struct stat childStat {};
            // An entry that went, or cannot be read, since readdir listed it is left out.
            if (::fstatat(dirFd, entry->d_name, &childStat, AT_SYMLINK_NOFOLLOW) != 0) continue;
            // A mount point is left as another device is, a bind mount of the same one included.
            if (S_ISDIR(childStat.st_mode) && mount && isMountPointAt(*mount, dirFd, entry->d_name)) continue;
            children.push_back(Child{entry->d_name, attributesOf(childStat)});
        }
        // Pushed only after the listing succeeded, so each failing path above leaves open_ as it
        // was; closeFolder must only follow a successful openFolder.
        open_.push_back(dir);
        return children;
    }

    void closeFolder() override {
        ::closedir(open_.back());
        open_.pop_back();
    }

private:
    std::vector<DIR*> open_;
};

// Removes the entry `name` of the open folder `fd` (a folder with everything
// in it), staying on the mount of `folder`, which `fd` is. An entry that is
// already gone is fine; a mount point stays with what it shows.
std::error_code removeEntryAt(int fd, const MountPlace& folder, const std::string& name,
                              const RemovalProgress& progress) {
    // The entry is read without following a link, so a link is unlinked itself and its target is
    // left alone.
    const auto entry = mountPlaceAt(fd, name.c_str());
    // ENOENT means the entry went between listing and removal, which counts as done.
    if (!entry) return errno == ENOENT ? std::error_code() : lastError();
    // Any entry on another mount, file or folder, is left in place and reported as keptMountPoint.
    if (isOtherMount(folder, *entry)) return RemovalOutcome::keptMountPoint;
    if (!S_ISDIR(entry->status.stx_mode)) {
        return ::unlinkat(fd, name.c_str(), 0) == 0 || errno == ENOENT ? std::error_code() : lastError();
    }
    // O_NOFOLLOW makes the open fail if the folder was replaced by a link after statx read it.
    FileDescriptor child(::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!child.isOpen()) return lastError();
    // Any error from emptying the child returns here, leaving the folder with what remains in it.
    if (auto error = removeInsideFolder(child.get(), progress)) return error;
    return ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 ? std::error_code() : lastError();
}

std::error_code copyContents(int from, int to) {
    // Copies in 256 KiB chunks until read returns 0. A short write is continued from where it
    // stopped, and EINTR repeats the same call.
    std::vector<char> buffer(1 << 18);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        if (got == 0) return {};
        for (ssize_t written = 0; written < got;) {
            ssize_t put = ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) continue;
                return lastError();
            }
            written += put;
        }
    }
}

}  // namespace

PosixFileSystem& PosixFileSystem::shared() {
    // A single instance for the process, built on first use; the language makes that first
    // construction thread-safe.
    static PosixFileSystem instance;
    return instance;
}

// An empty error_code means the entry is there, and it converts to false.
bool PosixFileSystem::exists(const std::string& path) const { return !lookUp(path); }

std::error_code PosixFileSystem::lookUp(const std::string& path) const {
    struct stat st {};
    // An empty path counts as missing and is never passed to the kernel.
    if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (statPath(path, st, AT_SYMLINK_NOFOLLOW) == 0) return {};
    noteReadFailure(path, errno);
    return lastError();
}

std::optional<FileAttributes> PosixFileSystem::attributes(const std::string& path) const {
    struct stat st {};
    if (path.empty()) return std::nullopt;
    if (statPath(path, st, AT_SYMLINK_NOFOLLOW) != 0) {
        noteReadFailure(path, errno);
        return std::nullopt;
    }
    return attributesOf(st);
}

std::optional<FileAttributes> PosixFileSystem::resolvedAttributes(const std::string& path) const {
    struct stat st {};
    if (path.empty()) return std::nullopt;
    // Flags 0 let fstatat follow a link at the path itself, unlike attributes.
    if (statPath(path, st, 0) != 0) {
        noteReadFailure(path, errno);
        return std::nullopt;
    }
    return attributesOf(st);
}

std::optional<std::string> PosixFileSystem::realPath(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    // With a null buffer, realpath allocates the result with malloc, hence std::free once it is
    // copied.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::optional<std::vector<std::string>> PosixFileSystem::contentsOfDirectory(const std::string& path,
                                                                             ListingOptions options) const {
    if (path.empty()) return std::nullopt;
    // Without O_NOFOLLOW, a link at the path leads to the folder it points to, as the interface
    // promises.
    int fd = openPath(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        noteReadFailure(path, errno);
        return std::nullopt;
    }
    auto names = readNames(fd, options.skipHiddenEntries);
    // std::sort orders the names by their bytes, not by locale.
    if (names) std::sort(names->begin(), names->end());
    return names;
}

std::unique_ptr<DirectoryWalk> PosixFileSystem::walk(const std::string& root, WalkOptions options) const {
    if (root.empty()) return nullptr;
    auto walk = std::make_unique<PosixDirectoryWalk>(root, options);
    // start opens the root, so a root that cannot be opened gives nullptr rather than an empty
    // walk.
    if (!walk->start()) return nullptr;
    return walk;
}

std::int64_t PosixFileSystem::diskUsage(const std::string& folder, Executor* workers) const {
    // When diskUsageOfFolder gives nothing, the answer is 0 bytes.
    return folder.empty() ? 0 : diskUsageOfFolder(folder, workers).value_or(0);
}

ReclaimedSpace PosixFileSystem::reclaimedBy(const std::vector<std::string>& paths, Executor* workers) const {
    // One NamesMet spans all the paths and the folders below them, so names of one file met
    // through different paths are weighed together.
    NamesMet names;
    ReclaimedSpace total;
    for (const auto& path : paths) {
        const auto at = PathAt::of(path);
        struct stat status {};
        // A missing or unreadable entry is skipped and adds nothing.
        if (!at || ::fstatat(at->folder(), at->rest(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            if (const auto below = reclaimedByFolder(path, workers, names)) total += *below;
        } else if (names.allMet(status)) {
            // heldAlone is told whether the entry shares blocks, so shared extents are not counted
            // as freed.
            total += heldAlone(at->folder(), at->rest(), status, sharesBlocksAt(at->folder(), at->rest()));
        }
    }
    return total;
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path, std::size_t maxBytes) const {
    // Non-blocking so that opening a named pipe never waits for a writer.
    FileDescriptor fd(openPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) {
        noteReadFailure(path, errno);
        return std::nullopt;
    }
    struct stat st {};
    // Checked on the open handle, so the type and size are those of the file actually being read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return std::nullopt;
    std::string contents;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return contents;
        contents.append(buffer, static_cast<std::size_t>(got));
        // The file can grow after fstat, so the limit is checked again as bytes come in.
        if (contents.size() > maxBytes) return std::nullopt;
    }
}

std::error_code PosixFileSystem::removeItem(const std::string& path, const RemovalProgress& progress) {
    if (path.empty()) return std::make_error_code(std::errc::invalid_argument);
    const auto at = PathAt::of(path);
    // The path was checked as non-empty above, so a missing PathAt or statx failure leaves errno
    // for lastError.
    const auto entry = at ? mountPlaceAt(at->folder(), at->rest()) : std::nullopt;
    if (!entry) return lastError();
    // isMountRoot tells whether the path itself is the root of a mount; removeEntryAt instead
    // compares an entry with its folder's mount.
    const bool isMountPoint = entry->isMountRoot;
    if (!S_ISDIR(entry->status.stx_mode)) {
        // Something other than a folder that is a mount root, such as a file bind-mounted here, is
        // not unlinked.
        if (isMountPoint) return RemovalOutcome::keptMountPoint;
        return ::unlinkat(at->folder(), at->rest(), 0) == 0 ? std::error_code() : lastError();
    }
    // If the folder was replaced by a link after statx read it, O_NOFOLLOW makes the open fail
    // instead of emptying the target.
    FileDescriptor fd(::openat(at->folder(), at->rest(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen()) return lastError();
    if (auto error = removeInsideFolder(fd.get(), progress)) return error;
    // A mount point (a cache in memory) cannot go: emptied, it is done.
    if (isMountPoint) return {};
    return ::unlinkat(at->folder(), at->rest(), AT_REMOVEDIR) == 0 ? std::error_code() : lastError();
}

ContentsRemoval PosixFileSystem::removeContents(const std::string& folder, ListingOptions options,
                                                const BeforeRemoval& beforeRemoving, const RemovalProgress& progress) {
    ContentsRemoval result;
    if (folder.empty()) return result;
    // O_NOFOLLOW keeps a link at the folder's path from being emptied, and every later step goes
    // through this one handle.
    FileDescriptor fd(openPath(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const auto mount = fd.isOpen() ? mountPlaceAt(fd.get(), "") : std::nullopt;
    // A folder that cannot be opened or read gives a result with listed false and nothing else.
    if (!mount) return result;
    // readNames takes over and closes the descriptor it is given, so it gets a duplicate and fd
    // stays open for the removals.
    auto names = readNames(::dup(fd.get()), options.skipHiddenEntries);
    if (!names) return result;
    std::sort(names->begin(), names->end());
    result.listed = true;
    // Read once here; it is checked before each entry.
    const auto& cancellation = currentCancellation();
    for (const auto& name : *names) {
        // A cancelled job leaves the rest, neither removed nor failed.
        if (cancellation.isCancelled()) break;
        // The full path serves only the callback and the report; the removal itself goes by name
        // through fd.
        auto path = appendingPathComponent(folder, name);
        if (beforeRemoving && !beforeRemoving(path)) continue;
        // keptMountPoint is told apart first because it arrives as an error_code; any other
        // non-empty error is a failure.
        if (auto error = removeEntryAt(fd.get(), *mount, name, progress); error == RemovalOutcome::keptMountPoint) {
            result.keptMountPoints.push_back(std::move(path));
        } else if (error) {
            result.failures.emplace_back(std::move(path), error);
        } else {
            result.removed.push_back(std::move(path));
        }
    }
    return result;
}

namespace {

// Puts an empty file of `mode` at `path` through a new file beside it and a rename.
std::error_code replaceWithEmptyFile(const std::string& path, mode_t mode) {
    // mkstemp swaps the six X's for a unique suffix and creates the file beside the target, so the
    // rename stays on one file system.
    std::string temporary = path + ".zentrel-empty-XXXXXX";
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (!fd.isOpen()) return lastError();
    // mkstemp creates the file with mode 0600, hence fchmod. rename replaces only this name, and
    // the other hard links keep the old contents. On failure the temporary file is removed.
    if (::fchmod(fd.get(), mode) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto error = lastError();
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

}  // namespace

std::error_code PosixFileSystem::truncateFile(const std::string& path) {
    // O_NONBLOCK keeps opening a named pipe from waiting. O_NOFOLLOW makes a link at the path fail
    // instead of cutting its target.
    FileDescriptor fd(openPath(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) return lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return lastError();
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    // Cutting a file with several links in place would empty every name, so only this name is
    // replaced; with one link, ftruncate cuts it in place.
    if (st.st_nlink > 1) return replaceWithEmptyFile(path, st.st_mode & 07777);
    return ::ftruncate(fd.get(), 0) == 0 ? std::error_code() : lastError();
}

std::error_code PosixFileSystem::moveItem(const std::string& from, const std::string& to) {
    // Checked first because rename would quietly replace an existing target.
    if (exists(to)) return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    // EXDEV means the paths lie on different file systems; only then is the entry copied and
    // removed, which copyFile allows for regular files alone.
    if (errno != EXDEV) return lastError();
    if (auto error = copyFile(from, to)) return error;
    // If the source cannot be removed, the copy is removed as well, so the entry is not left in
    // both places.
    if (::unlink(from.c_str()) != 0) {
        auto error = lastError();
        ::unlink(to.c_str());
        return error;
    }
    return {};
}

std::error_code PosixFileSystem::copyFile(const std::string& from, const std::string& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.isOpen()) return lastError();
    struct stat st {};
    if (::fstat(source.get(), &st) != 0) return lastError();
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    // O_CREAT | O_EXCL fails when the target exists, and it creates the target with the source's
    // permission bits, less the umask.
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777));
    if (!target.isOpen()) return lastError();
    auto error = copyContents(source.get(), target.get());
    if (!error) {
        // Access and modification times are carried over, and a failure to set them is ignored. A
        // failed fsync fails the copy.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(target.get(), times);
        if (::fsync(target.get()) != 0) error = lastError();
    }
    // On any error the partly written target is removed.
    if (error) ::unlink(to.c_str());
    return error;
}

std::error_code PosixFileSystem::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The path is also checked to be a folder, so one that turns out to be something else gives
    // not_a_directory; an error from is_directory itself is returned as it is.
    if (!error && !std::filesystem::is_directory(path, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

}  // namespace zentrel::platform
