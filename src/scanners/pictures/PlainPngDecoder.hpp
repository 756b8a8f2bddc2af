#pragma once
// The common kind of PNG read in one pass: 8-bit grey, grey and alpha, RGB or
// RGBA, not interlaced, without a transparent colour. The image data is
// inflated whole by libdeflate and unfiltered here, in about half the time
// libpng takes row by row; the grey is the same as the libpng decoder's.
//
// Anything else (a palette or transparent colour, an unknown critical chunk),
// a damaged critical chunk, or image data that does not inflate to exactly its
// rows gives none, and the caller asks libpng.

#include "scanners/media/shared/PictureHash.hpp"

#include <cstdint>
#include <optional>

namespace zentrel::scanners {

class PictureFile;

// The memory a picture of these rows takes read this way from a file of
// `fileBytes`: its image data (no more than the file) and the inflated rows.
[[nodiscard]] std::uint64_t plainPngBytes(std::uint64_t fileBytes, std::uint64_t rowBytes, std::uint64_t height);

// Whether every chunk before the image data ends within the file. libpng
// makes room for a chunk as long as it declares before reading it: a small
// file that declares a long one would have it take that much memory. Any
// other fault here is one libpng refuses too.
[[nodiscard]] bool pngChunksBeforeImageDataFit(PictureFile& file);

// Reads the file from its start, chunk by chunk; leaves its position anywhere.
// The image is the side x side thumbnail; width and height are the picture's own.
[[nodiscard]] std::optional<DecodedPicture> decodePlainPng(PictureFile& file, int side);

}  // namespace zentrel::scanners
