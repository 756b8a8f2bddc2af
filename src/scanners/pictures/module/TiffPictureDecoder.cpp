/*
 * Reduces the first page of a TIFF to the grey thumbnail with libtiff, opening the file twice. The
 * first open is bounded by the shared memory allowance and reads only the header and first
 * directory, to learn the size and the band of rows the file stores together. That estimate goes
 * to the gate, and only if it is admitted is the file reopened, now bounded by the gate's memory
 * limit. TIFFRGBAImage then delivers one band at a time as RGBA, which is turned into grey rows
 * for a ThumbnailBuilder.
 */
#include "scanners/pictures/module/TiffPictureDecoder.hpp"

#include "scanners/media/shared/ThumbnailBuilder.hpp"
#include "scanners/pictures/PictureGrey.hpp"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentrel::scanners {

namespace {

// A fixed 8 MiB of decoder overhead, added to every estimate.
constexpr std::uint64_t kFixedDecoderBytes = std::uint64_t{8} << 20;

// Discards libtiff's errors and warnings; the nonzero return marks each one as handled.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
// The TIFFRGBAImage lives on the stack, so the deleter only ends it and frees nothing else.
struct RgbaImageEnder {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Opens a copy of the file's descriptor, which libtiff closes, without
// mapping the file and with no allocation over `mostBytes`.
std::unique_ptr<TIFF, TiffCloser> openTiff(PictureFile& file, std::uint64_t mostBytes) {
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(mostBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreMessage, nullptr);
    // libtiff closes the descriptor it is given, so it gets a duplicate and PictureFile keeps its
    // own. The duplicate shares the file offset, so the lseek below moves that offset too.
    const int descriptor = ::dup(::fileno(file.get()));
    if (descriptor < 0) return nullptr;
    ::lseek(descriptor, 0, SEEK_SET);
    TIFF* tiff = TIFFFdOpenExt(descriptor, "picture", "rm", options.get());
    // When the open fails, libtiff has not taken the duplicate, so it is closed here.
    if (!tiff) ::close(descriptor);
    return std::unique_ptr<TIFF, TiffCloser>(tiff);
}

}  // namespace

std::optional<DecodedPicture> decodeTiffThumbnail(PictureFile& file, int side, PictureGate& gate) {
    // Only the header and the first directory are read before the gate.
    auto tiff = openTiff(file, MemoryAllowance::shared().capacity());
    // Decoding starts with the first open, and the second open replaces it once the gate has
    // admitted the estimate.
    std::uint32_t width = 0, height = 0, rowsPerBand = 0;
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width < 1 || height < 1)
        return std::nullopt;
    // A band of rows as the file stores them: a strip, or a row of tiles.
    const bool tiled = TIFFIsTiled(tiff.get()) != 0;
    // A missing tag or a zero value treats the whole picture as one band.
    if (!TIFFGetField(tiff.get(), tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, &rowsPerBand) || rowsPerBand < 1)
        rowsPerBand = height;
    // A RowsPerStrip larger than the picture, as single-strip files often declare, is cut to the
    // height.
    rowsPerBand = std::min(rowsPerBand, height);
    // Negative sizes are clamped to zero.
    const auto stored = static_cast<std::uint64_t>(std::max<tmsize_t>(tiled ? TIFFTileSize(tiff.get()) : TIFFStripSize(tiff.get()), 0));
    const std::uint64_t bandBytes = std::uint64_t{width} * rowsPerBand * 4;
    // The estimate covers one RGBA band, one grey row and twice the stored strip or tile. For
    // example, 6000x4000 in 16-row strips needs 8,388,608 + 384,000 + 6000 bytes, plus twice the
    // strip size.
    if (!gate.admit(width, height, kFixedDecoderBytes + bandBytes + width + 2 * stored)) return std::nullopt;
    // The second open replaces the first, which is closed, and caps each of libtiff's allocations
    // at what the gate allows.
    tiff = openTiff(file, gate.memoryLimit());
    char message[1024] = {};
    TIFFRGBAImage image{};
    if (!tiff || !TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&image, tiff.get(), 1, message))
        return std::nullopt;
    // The image is ended only after TIFFRGBAImageBegin has succeeded, including on each early
    // return below.
    const std::unique_ptr<TIFFRGBAImage, RgbaImageEnder> ender(&image);
    // The band buffer is sized from the tag values, so a picture of any other size is refused.
    if (image.width != width || image.height != height) return std::nullopt;
    // Rows arrive top first, which is the order the builder expects.
    image.req_orientation = ORIENTATION_TOPLEFT;
    std::vector<std::uint32_t> band(static_cast<std::size_t>(bandBytes / 4));
    std::vector<std::uint8_t> grey(width);
    ThumbnailBuilder builder(static_cast<int>(width), static_cast<int>(height), side);
    // The last band may be shorter: a height of 100 in 16-row bands reads rows 0 to 95 in six
    // bands, then a band of 4.
    for (std::uint32_t top = 0; top < height; top += rowsPerBand) {
        const std::uint32_t rows = std::min(rowsPerBand, height - top);
        image.row_offset = static_cast<int>(top);
        image.col_offset = 0;
        // Each band fills `rows` rows of `width` pixels from row `top`; a failure drops the whole
        // picture.
        if (!TIFFRGBAImageGet(&image, band.data(), width, rows)) return std::nullopt;
        for (std::uint32_t y = 0; y < rows; ++y) {
            const std::uint32_t* row = band.data() + static_cast<std::size_t>(y) * width;
            for (std::uint32_t x = 0; x < width; ++x) {
                const auto pixel = row[x];
                grey[x] = overBlack(luma(TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel)), TIFFGetA(pixel));
            }
            builder.addRow(grey.data());
        }
    }
    return DecodedPicture{{side, side, builder.finish()}, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace zentrel::scanners
