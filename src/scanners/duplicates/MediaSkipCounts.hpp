#pragma once
// The pictures and videos a duplicates scan did not compare by how they
// look, by reason: too large to decode, too slow, or breaking their decoder
// (skips of their own, remembered); not readable as a picture or video at
// all; ended from outside twice, or left when the scan's time for videos or
// for pictures that decode long ran out (tried again next scan). Apart from those, the files left undecoded
// because no decoder helper could run, or because the session's limits leave
// a helper too little.

#include "scanners/media/messages/DecodeMessages.hpp"

#include <cstddef>

namespace zentrel::scanners {

struct MediaSkipCounts {
    std::size_t tooLarge = 0;
    std::size_t tooSlow = 0;
    std::size_t damaged = 0;
    std::size_t notDecodable = 0;
    std::size_t interrupted = 0;
    std::size_t outOfTime = 0;
    std::size_t picturesOutOfTime = 0;
    std::size_t withoutHelper = 0;
    std::size_t limitsTooLow = 0;

    // The files skipped for their own sake.
    [[nodiscard]] std::size_t total() const { return tooLarge + tooSlow + damaged; }
    // The files of the scan's own notice of skips: all but those no helper could decode at all.
    [[nodiscard]] std::size_t notComparedByLook() const {
        return total() + notDecodable + interrupted + outOfTime + picturesOutOfTime;
    }
    // The files no helper could decode, for want of one or of limits to decode within.
    [[nodiscard]] std::size_t withoutDecoding() const { return withoutHelper + limitsTooLow; }
    void add(SkipReason reason) {
        switch (reason) {
        case SkipReason::tooLarge: ++tooLarge; break;
        case SkipReason::tooSlow: ++tooSlow; break;
        case SkipReason::crashed: ++damaged; break;
        case SkipReason::notDecodable: ++notDecodable; break;
        case SkipReason::interrupted: ++interrupted; break;
        case SkipReason::laneTimeUp: ++outOfTime; break;
        case SkipReason::pictureTimeUp: ++picturesOutOfTime; break;
        case SkipReason::helperUnavailable: ++withoutHelper; break;
        case SkipReason::limitsTooLow: ++limitsTooLow; break;
        case SkipReason::none: break;
        }
    }
    bool operator==(const MediaSkipCounts&) const = default;
};

// Whether a file skipped for this reason is remembered as such: only for reasons of the file's own.
[[nodiscard]] constexpr bool isRemembered(SkipReason reason) {
    return reason != SkipReason::helperUnavailable && reason != SkipReason::interrupted &&
           reason != SkipReason::laneTimeUp && reason != SkipReason::pictureTimeUp && reason != SkipReason::limitsTooLow;
}

}  // namespace zentrel::scanners
