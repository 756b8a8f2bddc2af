#pragma once
// Whether a PNG's compressed text and colour-profile chunks (zTXt, iTXt,
// iCCP) stay small. FFmpeg's PNG reader, which draws the window's colour
// thumbnails, inflates every one of them whole; a PNG whose chunks hold more
// gets the grey thumbnail the scan's own reader drew instead.
//
//   if (format != PictureFormat::png || pngCompressedChunksWithin(file, kMostCompressedChunkBytes)) readInColour();

#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/shared/PictureFile.hpp"

#include <cstdint>

namespace zentrel::scanners {

// False too when the chunks cannot be walked to the file's end.
[[nodiscard]] bool pngCompressedChunksWithin(PictureFile& file, std::uint64_t mostBytes);

}  // namespace zentrel::scanners
