/*
 * Sends a picture file to its format's decoder, chosen by its signature, with path-taking wrappers
 * that open the file and make a gate. Running the same path with a probe gate reads only up to the
 * decoder's admit, which records the size verdict and then refuses, so isPictureTooLarge can
 * report it without decoding pixels.
 */
#include "scanners/media/helper/PictureReader.hpp"

#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/PictureFormat.hpp"
#include "scanners/pictures/BmpPictureDecoder.hpp"
#include "scanners/pictures/GifPictureDecoder.hpp"
#include "scanners/pictures/JpegPictureDecoder.hpp"
#include "scanners/pictures/PngPictureDecoder.hpp"
#include "scanners/pictures/module/HeifPictureDecoder.hpp"
#include "scanners/pictures/module/TiffPictureDecoder.hpp"
#include "scanners/pictures/module/WebpPictureDecoder.hpp"

namespace zentrel::scanners {

std::optional<DecodedPicture> readPicture(const std::string& path, PictureGate& gate) {
    return readPictureAtSide(path, gate, kThumbnailSide);
}

std::optional<DecodedPicture> readPictureAtSide(const std::string& path, PictureGate& gate, int side) {
    auto file = PictureFile::open(path);
    // A file that cannot be opened gives none and leaves the gate untouched, so refusedAsTooLarge
    // stays false.
    if (!file) return std::nullopt;
    return readPictureFrom(*file, gate, side);
}

std::optional<DecodedPicture> readPictureFrom(PictureFile& file, PictureGate& gate, int side) {
    const auto format = pictureFormatOf(file.head());
    // An unrecognised signature gives none before any decoder or the gate is consulted.
    if (!format) return std::nullopt;
    switch (*format) {
    case PictureFormat::jpeg: return decodeJpegForThumbnail(file, side, gate);
    case PictureFormat::png: return decodePngThumbnail(file, side, gate);
    case PictureFormat::gif: return decodeGifThumbnail(file, side, gate);
    case PictureFormat::webp: return decodeWebpThumbnail(file, side, gate);
    case PictureFormat::tiff: return decodeTiffThumbnail(file, side, gate);
    case PictureFormat::bmp: return decodeBmpPicture(file, side, gate);
    case PictureFormat::heif: return decodeHeifThumbnail(file, side, gate);
    }
    // Reached only for a format value outside the listed cases.
    return std::nullopt;
}

std::optional<DecodedPicture> decodePicture(const std::string& path) {
    PictureGate gate;
    return readPicture(path, gate);
}

std::optional<MediaFingerprint> imageFingerprint(const std::string& path) {
    auto picture = decodePicture(path);
    if (!picture) return std::nullopt;
    return fingerprintOfPicture(*picture, model::DuplicateKind::perceptualImage);
}

bool isPictureTooLarge(const std::string& path) {
    auto gate = PictureGate::probe();
    (void)readPicture(path, gate);
    // True only when the size was refused; a damaged or unrecognised file leaves it false.
    return gate.refusedAsTooLarge();
}

}  // namespace zentrel::scanners
