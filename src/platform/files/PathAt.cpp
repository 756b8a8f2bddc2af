/*
 * Splits a path too long for one system call into an opened folder handle and a rest shorter than
 * PATH_MAX, opening one prefix of at most PATH_MAX - 1 bytes at a time. The PathAt owns the handle
 * and its destructor closes it.
 */
#include "platform/files/PathAt.hpp"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace zentrel::platform {

std::optional<PathAt> PathAt::of(const std::string& path) {
    int folder = AT_FDCWD;
    std::string rest = path;
    while (rest.size() >= PATH_MAX) {
        const auto cut = rest.rfind('/', PATH_MAX - 1);
        // With no slash early enough, or only a leading one, the path cannot be cut.
        if (cut == std::string::npos || cut == 0) {
            if (folder != AT_FDCWD) ::close(folder);
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const int next = ::openat(folder, rest.substr(0, cut).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (folder != AT_FDCWD) ::close(folder);
        if (next < 0) {
            errno = error;
            return std::nullopt;
        }
        folder = next;
        // Slashes after the cut are dropped, so the rest stays relative to the new handle.
        rest.erase(0, rest.find_first_not_of('/', cut));
    }
    return PathAt(folder, std::move(rest));
}

PathAt::PathAt(PathAt&& other) noexcept : folder_(other.folder_), rest_(std::move(other.rest_)) {
    // The moved-from object holds AT_FDCWD, so its destructor closes nothing.
    other.folder_ = AT_FDCWD;
}

PathAt::~PathAt() {
    if (folder_ != AT_FDCWD) ::close(folder_);
}

}  // namespace zentrel::platform
