/*
 * Sorts a path by its extension, asks the helper pool for a grey image of the picture or the
 * video's frame, and hashes that image here into a fingerprint of the matching kind.
 */
#include "scanners/media/client/MediaFileDecoding.hpp"

#include "scanners/media/client/MediaExtensions.hpp"

namespace zentrel::scanners {

MediaReading readMediaFingerprint(const std::string& path, DecoderHelperPool& helpers) {
    const auto extension = lowercasedPathExtension(path);
    const bool picture = imageExtensions().contains(extension);
    // Other extensions never reach a helper.
    if (!picture && !videoExtensions().contains(extension)) return {.skipped = SkipReason::notDecodable};
    const auto outcome =
        helpers.decode(path, picture ? DecodeWant::pictureFingerprint : DecodeWant::videoFingerprint, kThumbnailSide);
    if (outcome.reason != SkipReason::none) return {.skipped = outcome.reason};
    // Fingerprints need one grey channel; a colour reply is refused.
    if (outcome.channels != 1) return {.skipped = SkipReason::notDecodable};
    const DecodedPicture decoded{GrayImage{outcome.imageWidth, outcome.imageHeight, outcome.pixels}, outcome.width,
                                 outcome.height};
    return {.fingerprint = fingerprintOfPicture(
                decoded, picture ? model::DuplicateKind::perceptualImage : model::DuplicateKind::perceptualVideo)};
}

}  // namespace zentrel::scanners
