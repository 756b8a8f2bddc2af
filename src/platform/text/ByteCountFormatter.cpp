/*
 * Writes a signed byte count for people. Below one unit base it becomes a counted, localized
 * number of bytes. Otherwise the count is divided by 1000 or 1024 until its printed value falls
 * below the base, then written with that unit's decimals.
 */
#include "platform/text/ByteCountFormatter.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace zentrel::platform {

namespace {

constexpr std::array<const char*, 7> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB"};

int decimalsFor(std::size_t unitIndex) { return unitIndex == 0 ? 0 : unitIndex == 1 ? 1 : 2; }

// `value` (not negative) rounded half up to the unit's decimals, in plain arithmetic: the maths library
// stays out of programs that only write sizes.
double roundedFor(std::size_t unitIndex, double value) {
    constexpr std::array<double, 3> kScales = {1.0, 10.0, 100.0};
    const double scale = kScales[static_cast<std::size_t>(decimalsFor(unitIndex))];
    return static_cast<double>(static_cast<std::int64_t>(value * scale + 0.5)) / scale;
}

}  // namespace

std::string formatByteCount(std::int64_t bytes, ByteCountStyle style) {
    // Zero is written as kilobytes, not as a counted number of bytes.
    if (bytes == 0) return formatCount(0) + " KB";
    const double base = style == ByteCountStyle::file ? 1000.0 : 1024.0;
    const double value = static_cast<double>(bytes);
    const double magnitude = std::fabs(value);
    if (magnitude < base) return localizedFormat(N_COUNTED("%lld bytes"), {formatCount(bytes)});
    std::size_t unit = 0;
    double scaled = magnitude / base;
    while (unit + 1 < kUnits.size()) {
        // The test uses the value as it will print. In file style, 999,999 bytes is 999.999 KB,
        // which rounds to 1000, so it moves on to MB as 0.999999 instead.
        if (roundedFor(unit, scaled) < base) break;
        scaled /= base;
        ++unit;
    }
    // copysign gives negative counts back the sign that scaling the magnitude dropped.
    return formatNumber(std::copysign(scaled, value), decimalsFor(unit)) + " " + kUnits[unit];
}

}  // namespace zentrel::platform
