/*
 * Walks a PNG's chunk headers from after the signature, adding up the declared lengths of zTXt,
 * iTXt and iCCP chunks until IEND.
 */
#include "scanners/media/helper/PngCompressedChunks.hpp"

#include <array>
#include <cstring>

namespace zentrel::scanners {

bool pngCompressedChunksWithin(PictureFile& file, std::uint64_t mostBytes) {
    constexpr std::uint64_t kSignatureBytes = 8, kChunkFrameBytes = 12;  // length, type, then the check after the data
    std::uint64_t compressed = 0;
    for (std::uint64_t at = kSignatureBytes; at < file.sizeBytes();) {
        std::array<unsigned char, 8> header{};
        if (!file.readAt(at, header)) return false;
        const std::uint64_t length = std::uint64_t{header[0]} << 24 | std::uint64_t{header[1]} << 16 |
                                     std::uint64_t{header[2]} << 8 | header[3];
        const auto type = [&](const char* name) { return std::memcmp(header.data() + 4, name, 4) == 0; };
        if (type("zTXt") || type("iTXt") || type("iCCP")) compressed += length;
        // Checked after each chunk, so an oversized total ends the walk before IEND.
        if (compressed > mostBytes) return false;
        if (type("IEND")) return true;
        // Each step skips the 12 framing bytes plus the data: a 13-byte IHDR moves the offset from
        // 8 to 33.
        at += kChunkFrameBytes + length;
    }
    return false;
}

}  // namespace zentrel::scanners
