/*
 * Reads a volume's capacity through statvfs and turns its block counts into byte figures that stay
 * within the int64 range. From those figures it derives the used share as a fraction, as a whole
 * percent rounded up, and as a colour band. current only reads the volume and hands the raw struct
 * to ofVolume, which does all the converting, so a filled struct can be passed to ofVolume
 * directly.
 */
#include "ui/presenters/DiskInfo.hpp"

#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentrel::ui {
namespace {

// Multiplies the block count by the block size but stops at the int64 maximum instead of wrapping;
// a block size of 0 yields 0.
std::int64_t bytes(unsigned long long blocks, unsigned long long blockSize) {
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (blockSize != 0 && blocks > kMax / blockSize) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * blockSize);
}

}  // namespace

std::optional<DiskInfo> DiskInfo::current(const std::string& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
    return ofVolume(volume);
}

DiskInfo DiskInfo::ofVolume(const struct statvfs& volume) {
    // f_frsize is the unit the block counts are given in; f_bsize is used when a volume reports it
    // as 0.
    const auto blockSize = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    // Capping the free count at the total keeps f_blocks - freeBlocks from wrapping below zero on
    // an unsigned value.
    const auto freeBlocks = std::min<unsigned long long>(volume.f_bfree, volume.f_blocks);
    return DiskInfo{bytes(volume.f_blocks, blockSize), bytes(volume.f_blocks - freeBlocks, blockSize),
                    bytes(volume.f_bavail, blockSize)};
}

double DiskInfo::usedFraction() const {
    const double used = std::max<double>(static_cast<double>(usedBytes), 0.0);
    const double reachable = used + std::max<double>(static_cast<double>(freeBytes), 0.0);
    if (reachable < 1.0) return 0.0;
    return std::clamp(used / reachable, 0.0, 1.0);
}

int DiskInfo::usedPercent() const {
    const auto used = std::max<std::int64_t>(usedBytes, 0);
    const auto free = std::max<std::int64_t>(freeBytes, 0);
    // Whole numbers while they fit, so that a share of exactly 36 % shows 36.
    constexpr auto kExact = std::numeric_limits<std::int64_t>::max() / 200;
    // At or below this bound, used * 100 + used + free fits in int64; above it the percent comes
    // from the double fraction, rounded up the same way.
    if (used > kExact || free > kExact) return static_cast<int>(std::ceil(usedFraction() * 100.0));
    if (used + free < 1) return 0;
    // Ceiling division in integers: used 1, free 2 gives (100 + 2) / 3 = 34, and used 36, free 64
    // gives 3699 / 100 = 36.
    return static_cast<int>((used * 100 + used + free - 1) / (used + free));
}

UsageColor DiskInfo::usageColor() const {
    if (totalBytes < 1) return UsageColor::accent;
    // More free than total space is treated as a broken report and drawn in red.
    if (freeBytes > totalBytes) return UsageColor::danger;
    const double used = usedFraction();
    if (used < 0.70) return UsageColor::accent;
    if (used < 0.85) return UsageColor::review;
    return UsageColor::danger;
}

}  // namespace zentrel::ui
