/*
 * Decodes the first image of a GIF through giflib onto a grey canvas the size of the logical
 * screen, one byte per pixel, then feeds that canvas row by row into a ThumbnailBuilder. The file
 * is read from its start through a callback on its FILE handle. The canvas size goes to the gate
 * before any allocation. Graphic control extensions read before the image set the transparent
 * index, whose pixels are painted black.
 */
#include "scanners/pictures/GifPictureDecoder.hpp"

#include "scanners/media/shared/ThumbnailBuilder.hpp"
#include "scanners/pictures/PictureGrey.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentrel::scanners {

namespace {

// A fixed allowance of 1 MiB for giflib's own state, added to the canvas bytes in the gate's
// estimate.
constexpr std::uint64_t kFixedDecoderBytes = std::uint64_t{1} << 20;

// giflib's input callback: UserData is the FILE handle given to DGifOpen, and a short fread at the
// end of the file reaches giflib as fewer bytes.
int readFromFile(GifFileType* gif, GifByteType* bytes, int length) {
    return static_cast<int>(std::fread(bytes, 1, static_cast<std::size_t>(length), static_cast<std::FILE*>(gif->UserData)));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

// Reads an extension to its end, keeping the transparent colour index of a graphic control block.
int readExtension(GifFileType* gif, int code, GifByteType* block, int& transparent) {
    // A later control block overwrites the index from an earlier one, so the last one before the
    // image decides.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
    }
    // Drains the remaining sub-blocks until giflib sets block to null, so that the next record
    // read starts after this extension.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return GIF_ERROR;
    return GIF_OK;
}

// Draws the first image's lines on the canvas; false on a damaged file.
bool drawFirstImage(GifFileType* gif, int transparent, std::vector<std::uint8_t>& canvas) {
    const auto& image = gif->Image;
    // A local colour table takes precedence over the global one; with neither, the image cannot be
    // drawn.
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
    // The frame's pixel count is checked here because a frame's size may differ from the canvas
    // that was admitted.
    if (colours == nullptr || image.Width < 1 || image.Height < 1 ||
        std::uint64_t(image.Width) * std::uint64_t(image.Height) > kMostPicturePixels)
        return false;
    // Palette indices past ColorCount keep grey 0, so such pixels draw black; 256 entries cover
    // any byte a line can hold.
    std::array<std::uint8_t, 256> greys{};
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const auto& colour = colours->Colors[i];
        greys[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(luma(colour.Red, colour.Green, colour.Blue));
    }
    if (transparent >= 0 && transparent < 256) greys[static_cast<std::size_t>(transparent)] = 0;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    // Interlaced images come in four passes of rows.
    constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int row = image.Interlace ? kPassStart[pass] : 0; row < image.Height; row += image.Interlace ? kPassStep[pass] : 1) {
            if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) return false;
            const int y = image.Top + row;
            // Rows that fall off the canvas are still read, which keeps giflib in step, but they
            // are not drawn.
            if (y < 0 || y >= gif->SHeight) continue;
            // Clips to the canvas on both sides. For example, with Left = -3, Width = 10 and
            // SWidth = 5, x runs from 3 to 7 and draws canvas columns 0 to 4.
            for (int x = std::max(0, -image.Left); x < image.Width && image.Left + x < gif->SWidth; ++x)
                canvas[static_cast<std::size_t>(y) * gif->SWidth + image.Left + x] = greys[line[x]];
        }
    }
    return true;
}

}  // namespace

std::optional<DecodedPicture> decodeGifThumbnail(PictureFile& file, int side, PictureGate& gate) {
    // Starts from the beginning whatever position the handle had.
    std::rewind(file.get());
    int error = 0;
    Gif gif(DGifOpen(file.get(), readFromFile, &error));
    if (!gif || gif->SWidth < 1 || gif->SHeight < 1) return std::nullopt;
    const auto width = static_cast<std::uint64_t>(gif->SWidth), height = static_cast<std::uint64_t>(gif->SHeight);
    // The canvas needs one byte per screen pixel; 65536 bytes are added on top of the fixed
    // allowance.
    if (!gate.admit(width, height, kFixedDecoderBytes + width * height + 65536)) return std::nullopt;
    // Zeroed, so any part the first image does not cover stays black.
    std::vector<std::uint8_t> canvas(width * height, 0);
    int transparent = -1;
    for (;;) {
        GifRecordType record{};
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return std::nullopt;
        // A file that ends before any image yields no picture.
        if (record == TERMINATE_RECORD_TYPE) return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK ||
                readExtension(gif.get(), code, block, transparent) != GIF_OK)
                return std::nullopt;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK || !drawFirstImage(gif.get(), transparent, canvas)) return std::nullopt;
        // Only the first image is drawn; later frames are never read.
        break;
    }
    ThumbnailBuilder builder(gif->SWidth, gif->SHeight, side);
    for (std::uint64_t y = 0; y < height; ++y) builder.addRow(canvas.data() + y * width);
    // Returns the side × side thumbnail together with the logical screen size, not the size of the
    // frame.
    return DecodedPicture{{side, side, builder.finish()}, gif->SWidth, gif->SHeight};
}

}  // namespace zentrel::scanners
