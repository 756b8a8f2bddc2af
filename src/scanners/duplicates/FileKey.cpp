/*
 * Builds the key a duplicate scan knows a file by from its stat data, reading that data for a
 * regular file without following a link.
 */
#include "scanners/duplicates/FileKey.hpp"

#include <sys/stat.h>

namespace zentrel::scanners {

FileKey FileKey::of(const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) {
        // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2'000'000'005.
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

std::optional<FileKey> FileKey::ofRegularFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return of(status);
}

}  // namespace zentrel::scanners
