#pragma once
// The pictures and videos a duplicates scan skipped, by reason: too large to
// decode, too slow, or breaking their decoder. Files that are simply no
// picture are not counted. Apart from those, the files left undecoded
// because no decoder helper could run.

#include "scanners/media/DecodeMessages.hpp"

#include <cstddef>

namespace zentrel::scanners {

struct MediaSkipCounts {
    std::size_t tooLarge = 0;
    std::size_t tooSlow = 0;
    std::size_t damaged = 0;
    std::size_t withoutHelper = 0;

    // The files skipped for their own sake.
    [[nodiscard]] std::size_t total() const { return tooLarge + tooSlow + damaged; }
    void add(SkipReason reason) {
        if (reason == SkipReason::tooLarge) ++tooLarge;
        if (reason == SkipReason::tooSlow) ++tooSlow;
        if (reason == SkipReason::crashed) ++damaged;
        if (reason == SkipReason::helperUnavailable) ++withoutHelper;
    }
    bool operator==(const MediaSkipCounts&) const = default;
};

}  // namespace zentrel::scanners
