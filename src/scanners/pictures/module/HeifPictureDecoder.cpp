/*
 * Opens the primary picture of a HEIF file through libheif and decodes it either to the picture
 * hash's grey thumbnail or to a small colour picture. Both public functions first call openHeif.
 * It scans the file for its largest declared canvas, rewinds, lets libheif read the boxes through
 * kFileReader, and asks the gate to admit a memory estimate before any pixel is decoded. The grey
 * path then streams rows from HeifGreyRows into a ThumbnailBuilder. The colour path decodes to
 * interleaved RGBA and box-averages it down. In both paths an allocation failure inside libheif is
 * reported to the gate through ranOutOfMemory.
 */
#include "scanners/pictures/module/HeifPictureDecoder.hpp"

#include "scanners/media/shared/ThumbnailBuilder.hpp"
#include "scanners/pictures/HeifCanvas.hpp"
#include "scanners/pictures/PictureGrey.hpp"
#include "scanners/pictures/module/HeifGreyRows.hpp"

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace zentrel::scanners {

namespace {

// A fixed 32 MiB of decoder overhead, added to every estimate whatever the picture's size.
constexpr std::uint64_t kFixedDecoderBytes = std::uint64_t{32} << 20;
// The coded planes (up to 16 bits a sample, with the codec's reference
// frames) and the decoded colours, over the largest canvas the file declares.
constexpr std::uint64_t kBytesPerPixel = 10;
// libheif refuses pictures with a longer side before it decodes them.
constexpr int kLongestSide = 1 << 16;

// Deleters let unique_ptr free the context and release the handle on every early return of
// openHeif.
struct ContextFreer {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleReleaser {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

// libheif reads through the picture file.
const heif_reader kFileReader{
    .reader_api_version = 1,
    .get_position = [](void* file) -> std::int64_t { return ::ftello(static_cast<PictureFile*>(file)->get()); },
    .read = [](void* data, std::size_t size, void* file) -> int {
        // The reader API takes 0 as success, so only a read that fills the whole requested size
        // succeeds; a short read at the end of the file returns 1.
        return std::fread(data, 1, size, static_cast<PictureFile*>(file)->get()) == size ? 0 : 1;
    },
    .seek = [](std::int64_t position, void* file) -> int {
        // fseeko already returns 0 on success and -1 on failure, which fits the reader's
        // zero-for-success rule.
        return ::fseeko(static_cast<PictureFile*>(file)->get(), position, SEEK_SET);
    },
    .wait_for_file_size = [](std::int64_t size, void* file) {
        // The file cannot grow, so a size within sizeBytes is reported as reached and a negative
        // or larger size as beyond the end, and libheif never waits for more data.
        return size >= 0 && static_cast<std::uint64_t>(size) <= static_cast<PictureFile*>(file)->sizeBytes()
                   ? heif_reader_grow_status_size_reached
                   : heif_reader_grow_status_size_beyond_eof;
    },
};

// The primary picture of a file libheif has read, its declared size admitted by the gate.
struct OpenedHeif {
    // The context is declared before the handle, so destruction releases the handle first and
    // frees the context after it.
    std::unique_ptr<heif_context, ContextFreer> context;
    std::unique_ptr<heif_image_handle, HandleReleaser> handle;
    // The primary picture's own size, which the result reports; the gate is sized from the canvas
    // instead.
    int width = 0;
    int height = 0;
};

// The order matters: canvas scan, rewind, context set-up, read, primary handle, then the gate.
// Nothing is decoded until the gate admits the estimate.
std::optional<OpenedHeif> openHeif(PictureFile& file, PictureGate& gate) {
    const auto canvas = largestHeifCanvas(file);
    if (!canvas) return std::nullopt;
    // The reader starts at the file's beginning, whatever position the canvas scan left behind.
    std::rewind(file.get());
    OpenedHeif heif;
    heif.context.reset(heif_context_alloc());
    if (!heif.context) return std::nullopt;
    heif_context_set_maximum_image_size_limit(heif.context.get(), kLongestSide);
    // The tiles of a grid decode one after another on this thread, within what the gate admitted.
    heif_context_set_max_decoding_threads(heif.context.get(), 0);
    heif_image_handle* rawHandle = nullptr;
    // If either call fails, rawHandle is not adopted and the context alone is freed.
    if (heif_context_read_from_reader(heif.context.get(), &kFileReader, &file, nullptr).code != heif_error_Ok ||
        heif_context_get_primary_image_handle(heif.context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    heif.handle.reset(rawHandle);
    heif.width = heif_image_handle_get_width(rawHandle);
    heif.height = heif_image_handle_get_height(rawHandle);
    // A handle with zero or negative sides is rejected before the gate is asked.
    if (heif.width < 1 || heif.height < 1) return std::nullopt;
    // The pixel count comes from the largest canvas the file declares, which can be larger than
    // the primary picture.
    const auto pixels = canvas->width * canvas->height;
    // The decoder's planes of the largest coded picture, and libheif's copy of them, at their depth and chroma.
    const auto codedBytes = canvas->codedPictureBytes > UINT64_MAX / 4 ? UINT64_MAX / 2 : 2 * canvas->codedPictureBytes;
    // codedBytes is twice the largest coded picture, capped at half the 64-bit range so the
    // doubling cannot wrap. For example, a 4000x3000 canvas asks for 33,554,432 + 12,000,000 × 10
    // bytes, plus codedBytes.
    if (!gate.admit(canvas->width, canvas->height, kFixedDecoderBytes + pixels * kBytesPerPixel + codedBytes))
        return std::nullopt;
    return heif;
}

}  // namespace

// decodeHeifForGrey reports libheif's error code through failure. HeifGreyRows then checks
// whatever image came back, and each row is read into one reused buffer and added to the builder.
std::optional<DecodedPicture> decodeHeifThumbnail(PictureFile& file, int side, PictureGate& gate) {
    const auto heif = openHeif(file, gate);
    if (!heif) return std::nullopt;
    auto failure = heif_error_Ok;
    const auto image = decodeHeifForGrey(heif->handle.get(), failure);
    // The memory failure is reported before the validity check, so the gate learns of it even
    // though this call then returns none.
    if (failure == heif_error_Memory_allocation_error) gate.ranOutOfMemory();
    const HeifGreyRows rows(image.get(), heif->handle.get());
    if (!rows.valid()) return std::nullopt;
    ThumbnailBuilder builder(rows.width(), rows.height(), side);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(rows.width()));
    for (int y = 0; y < rows.height(); ++y) {
        rows.read(y, grey.data());
        builder.addRow(grey.data());
    }
    // The thumbnail is side x side, and the size reported is the primary handle's, not the
    // canvas's.
    return DecodedPicture{{side, side, builder.finish()}, heif->width, heif->height};
}

// Decodes the whole primary picture to RGBA at full size, then averages it into at most side x
// side pixels.
std::optional<GrayImage> decodeHeifInColour(PictureFile& file, int side, PictureGate& gate) {
    const auto heif = openHeif(file, gate);
    if (!heif) return std::nullopt;
    heif_image* rawImage = nullptr;
    const auto failure =
        heif_decode_image(heif->handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code;
    // The decoded image is handed to HeifImage only when decoding succeeded; otherwise it gets
    // null and the check below returns none.
    const HeifImage image(failure == heif_error_Ok ? rawImage : nullptr);
    if (failure == heif_error_Memory_allocation_error) gate.ranOutOfMemory();
    if (!image) return std::nullopt;
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int h = heif_image_get_height(rawImage, heif_channel_interleaved);
    // A row must hold at least four bytes for each pixel, or the reads below would pass the end of
    // the plane.
    if (!plane || w < 1 || h < 1 || stride < w * 4) return std::nullopt;
    // The picture is never enlarged. For example, 4032x3024 with side 64 gives scale 64/4032, so
    // the result is 64x48; the max(1, …) keeps a 10000x1 strip at least one pixel high.
    const double scale = std::min(1.0, std::min(static_cast<double>(side) / w, static_cast<double>(side) / h));
    const int width = std::max(1, static_cast<int>(w * scale)), height = std::max(1, static_cast<int>(h * scale));
    // Each reduced pixel averages the pixels that fall in it, transparent parts black.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * height * 3);
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        // Source row y falls into reduced row y·height/h, in 64-bit to avoid overflow. With h =
        // 3024 and height = 48, rows 0 to 62 land in row 0 and row 63 starts row 1.
        const auto line = static_cast<std::size_t>(static_cast<std::int64_t>(y) * height / h) * width;
        for (int x = 0; x < w; ++x, row += 4) {
            // Because width ≤ w, consecutive columns map to reduced columns at most one apart,
            // from 0 up to width − 1. So every reduced pixel gets at least one sample and no count
            // below is zero.
            const auto at = line + static_cast<std::size_t>(static_cast<std::int64_t>(x) * width / w);
            for (int c = 0; c < 3; ++c) sums[at * 3 + c] += overBlack(row[c], row[3]);
            ++counts[at];
        }
    }
    // Three bytes a pixel, each channel the integer mean of its sums.
    GrayImage rgb{width, height, std::vector<std::uint8_t>(sums.size())};
    for (std::size_t at = 0; at < counts.size(); ++at)
        for (int c = 0; c < 3; ++c) rgb.pixels[at * 3 + c] = static_cast<std::uint8_t>(sums[at * 3 + c] / counts[at]);
    return rgb;
}

}  // namespace zentrel::scanners
