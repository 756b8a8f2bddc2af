#pragma once
// What a file is known by between duplicate scans: its device, inode, size
// and modification and change times to the nanosecond. No path and no name.
// Any write to the file, or a change of its times, gives it another key.

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace zentrel::scanners {

struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t sizeBytes = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;

    [[nodiscard]] static FileKey of(const struct stat& status);
    // The key of the regular file at `path`, not following a link; none for
    // anything else or when it cannot be read.
    [[nodiscard]] static std::optional<FileKey> ofRegularFile(const std::string& path);
    auto operator<=>(const FileKey&) const = default;
};

}  // namespace zentrel::scanners
