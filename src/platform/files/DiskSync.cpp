#include "platform/files/DiskSync.hpp"

#include "platform/files/FileDescriptor.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrel::platform {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Syncs the file or folder at `path`, and tells whether it is a folder; a link is left as it is.
bool syncEntry(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        if (errno == ELOOP) return false;  // a link: its name is in its folder's entries
        fail("open", path);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) fail("stat", path);
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return false;
    if (::fsync(fd.get()) != 0) fail("fsync", path);
    return S_ISDIR(status.st_mode);
}

}  // namespace

void syncToDisk(const std::filesystem::path& path) {
    if (!syncEntry(path)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) syncEntry(entry.path());
}

void syncFolderEntries(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isOpen()) fail("open", folder);
    if (::fsync(fd.get()) != 0) fail("fsync", folder);
}

}  // namespace zentrel::platform
