#pragma once
// The one entry through which the decoder helper reads a picture file, from
// the descriptor it was handed: the format comes from the file's signature
// (its name plays no part) and the file goes to that format's decoder alone,
// which reads the declared size, asks the gate and decodes within its memory
// limit. A file of any other format, a damaged one or one the gate refuses
// gives none. The forms that take a path open the file here, for the tests
// and fuzzers that decode in their own process.
//
//   PictureGate gate;
//   auto picture = readPictureFrom(*PictureFile::adopt(fd), gate, side);
//   if (!picture && gate.refusedAsTooLarge()) reply(SkipReason::tooLarge);

#include "scanners/media/helper/PictureGate.hpp"
#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <optional>
#include <string>

namespace zentrel::scanners {

// The picture, its image reduced for the thumbnail (to the thumbnail's side,
// or for JPEG pictures to a few times that).
[[nodiscard]] std::optional<DecodedPicture> readPicture(const std::string& path, PictureGate& gate);
// The same with the image reduced to `side` (for JPEG pictures to at least
// that), for the window's thumbnails.
[[nodiscard]] std::optional<DecodedPicture> readPictureAtSide(const std::string& path, PictureGate& gate, int side);
// The same from a file already opened.
[[nodiscard]] std::optional<DecodedPicture> readPictureFrom(PictureFile& file, PictureGate& gate, int side);
// The same with a gate of the shared allowance.
[[nodiscard]] std::optional<DecodedPicture> decodePicture(const std::string& path);
// Whether the file is a picture that the pixel limit or the memory allowance
// refuses; only its header is read.
[[nodiscard]] bool isPictureTooLarge(const std::string& path);
// The fingerprint of a picture decoded in this process.
[[nodiscard]] std::optional<MediaFingerprint> imageFingerprint(const std::string& path);
// Loads the modules of the formats whose libraries are large, so that nothing is loaded later: WebP's
// and TIFF's, and with `withHeif` HEIF's, the largest.
void loadPictureDecoders(bool withHeif = true);

}  // namespace zentrel::scanners
