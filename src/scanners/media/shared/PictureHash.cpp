/*
 * Turns a grey picture into the fingerprint the similar-media pass compares. grayThumbnail streams
 * the picture's rows through ThumbnailBuilder into a 32 x 32 grey square. The two gradient hashes
 * sample that square, one along its rows and one down its columns, and the SHA-256 of its 1024
 * bytes becomes the structural digest. The fingerprint keeps the picture's own size, not the
 * thumbnail's.
 */
#include "scanners/media/shared/PictureHash.hpp"

#include "scanners/duplicates/Sha256.hpp"
#include "scanners/media/shared/ThumbnailBuilder.hpp"

#include <algorithm>

namespace zentrel::scanners {

std::optional<std::vector<std::uint8_t>> grayThumbnail(const GrayImage& image, int side) {
    // A pixel count that disagrees with width times height is refused before any row is read (a 4
    // x 3 image needs 12 bytes), which also keeps ThumbnailBuilder's sides at least 1.
    if (image.width < 1 || image.height < 1 || side < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return std::nullopt;
    }
    ThumbnailBuilder builder(image.width, image.height, side);
    for (int y = 0; y < image.height; ++y)
        builder.addRow(image.pixels.data() + static_cast<std::size_t>(y) * image.width);
    return builder.finish();
}

std::uint64_t perceptualHash(const std::vector<std::uint8_t>& pixels, int width, int height) {
    auto at = [&](int y, int x) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    std::uint64_t hash = 0;
    for (int r = 0; r < 8; ++r) {
        const int y = r * height / 8;
        for (int c = 0; c < 8; ++c) {
            // In a 32-wide thumbnail, column c compares x = 4c with 4c + 4, and the last column's
            // right end, 32, is clamped to 31. The bit is set only when the left sample is the
            // brighter one.
            const int x0 = std::min(width - 1, c * width / 8);
            const int x1 = std::min(width - 1, (c + 1) * width / 8);
            if (at(y, x0) > at(y, x1)) hash |= std::uint64_t{1} << (8 * r + c);
        }
    }
    return hash;
}

std::uint64_t perceptualHashSecondary(const std::vector<std::uint8_t>& pixels, int width, int height) {
    auto at = [&](int y, int x) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    std::uint64_t hash = 0;
    for (int r = 0; r < 8; ++r) {
        const int x = r * width / 8;
        for (int c = 0; c < 8; ++c) {
            const int y0 = std::min(height - 1, c * height / 8);
            const int y1 = std::min(height - 1, (c + 1) * height / 8);
            if (at(y0, x) > at(y1, x)) hash |= std::uint64_t{1} << (8 * r + c);
        }
    }
    return hash;
}

std::optional<MediaFingerprint> fingerprintOf(const GrayImage& image, model::DuplicateKind kind) {
    return fingerprintOfPicture(DecodedPicture{image, image.width, image.height}, kind);
}

std::optional<MediaFingerprint> fingerprintOfPicture(const DecodedPicture& picture, model::DuplicateKind kind) {
    auto thumbnail = grayThumbnail(picture.image, kThumbnailSide);
    if (!thumbnail) return std::nullopt;
    MediaFingerprint fingerprint;
    fingerprint.perceptualHash = perceptualHash(*thumbnail, kThumbnailSide, kThumbnailSide);
    fingerprint.perceptualHashSecondary = perceptualHashSecondary(*thumbnail, kThumbnailSide, kThumbnailSide);
    // Both hashes are 0 when no sampled step darkens, as in a picture of one colour, and such a
    // picture gets no fingerprint.
    if (fingerprint.perceptualHash == 0 && fingerprint.perceptualHashSecondary == 0) return std::nullopt;
    fingerprint.structuralDigest =
        hexDigest(Sha256::of(std::string_view(reinterpret_cast<const char*>(thumbnail->data()), thumbnail->size())));
    fingerprint.pixelWidth = picture.width;
    fingerprint.pixelHeight = picture.height;
    fingerprint.kind = kind;
    return fingerprint;
}

}  // namespace zentrel::scanners
