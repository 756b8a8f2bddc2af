#pragma once
// A picture's or a video's fingerprint, decoded by a decoder helper: the
// file's extension says which, and only the extensions of pictures and
// videos are decoded at all (sound files never reach the video reader). The
// helper sends the small grey image; the hashes are computed here.
//
//   auto reading = readMediaFingerprint(path);
//   if (!reading.fingerprint) skipCounts.add(reading.skipped);

#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <optional>
#include <string>

namespace zentrel::scanners {

struct MediaReading {
    std::optional<MediaFingerprint> fingerprint;
    // Why there is no fingerprint; none for a fingerprint, and for a picture of one plain colour.
    SkipReason skipped = SkipReason::none;
};

[[nodiscard]] MediaReading readMediaFingerprint(const std::string& path,
                                                DecoderHelperPool& helpers = DecoderHelperPool::shared());

}  // namespace zentrel::scanners
