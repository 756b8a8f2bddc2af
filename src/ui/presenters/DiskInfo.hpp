#pragma once
// The capacity of the volume that holds the user's home folder, as the
// overview's storage card and the tray's disk header show it, with the
// figures `df` gives: total, used and free bytes, the used share and the
// colour that share is drawn in.

#include <cstdint>
#include <optional>
#include <string>

struct statvfs;

namespace zentrel::ui {

enum class UsageColor { accent, review, danger };

struct DiskInfo {
    std::int64_t totalBytes = 0;
    // What files take: the volume's blocks less all its free ones (blocks
    // kept for the system count as neither used nor free).
    std::int64_t usedBytes = 0;
    // What an ordinary user may still write.
    std::int64_t freeBytes = 0;

    // The volume of `path`; none when the volume cannot be read.
    [[nodiscard]] static std::optional<DiskInfo> current(const std::string& path);
    // The figures of a volume as statvfs reports them.
    [[nodiscard]] static DiskInfo ofVolume(const struct statvfs& volume);

    // used / (used + free) within 0 and 1, as `df` reckons its Use%; 0 when both are below 1.
    [[nodiscard]] double usedFraction() const;
    // The used share in whole percent, rounded up as `df` does, 0 to 100.
    [[nodiscard]] int usedPercent() const;
    // Below 70 % used the accent, below 85 % amber, else red; red too when
    // the volume reports more free than total space; the accent for a total below 1.
    [[nodiscard]] UsageColor usageColor() const;

    bool operator==(const DiskInfo&) const = default;
};

}  // namespace zentrel::ui
