/*
 * Answers one decode request: checks its magic and side, then reads a video's first frame or a
 * picture through a PictureGate and turns it into the reply, whose header carries the reason, the
 * picture's own size and the small image's size and channels. Pictures are read in grey first,
 * which also checks their declared size; a colour thumbnail is tried after that only when asked,
 * and any failure there falls back to the grey one. Allocation failures become tooLarge, other
 * exceptions notDecodable.
 */
#include "scanners/media/helper/DecodeRequestHandler.hpp"

#include "scanners/media/helper/PictureReader.hpp"
#include "scanners/media/helper/PngCompressedChunks.hpp"
#include "scanners/media/helper/VideoDecoderModule.hpp"
#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/PictureFormat.hpp"
#include "scanners/pictures/module/HeifPictureDecoder.hpp"

#include <new>

namespace zentrel::scanners {

namespace {

// A reply with only a reason; its other header fields and its pixels stay as constructed.
DecodeReply skipped(SkipReason reason) {
    DecodeReply reply;
    reply.header.reason = reason;
    return reply;
}

// The image reduced to side x side grey pixels, with the picture's own size.
DecodeReply decoded(const GrayImage& image, int width, int height, int side) {
    auto pixels = grayThumbnail(image, side);
    // A failed reduction, or a picture without a positive size, is not decodable.
    if (!pixels || width < 1 || height < 1) return skipped(SkipReason::notDecodable);
    DecodeReply reply;
    reply.header.reason = SkipReason::none;
    reply.header.width = width;
    reply.header.height = height;
    reply.header.imageWidth = side;
    reply.header.imageHeight = side;
    reply.pixels = std::move(*pixels);
    return reply;
}

DecodeReply decodeVideo(int fd, int side) {
    PictureGate gate;
    bool ranOutOfMemory = false;
    const auto frame = decodeFirstVideoFrame(fd, gate, platform::SystemClock::shared(), &ranOutOfMemory);
    // The gate's refusal and a reported lack of memory both read as too large; anything else reads
    // as not decodable.
    if (!frame) return skipped(gate.refusedAsTooLarge() || ranOutOfMemory ? SkipReason::tooLarge : SkipReason::notDecodable);
    return decoded(*frame, frame->width, frame->height, side);
}

// The picture in colour, three bytes a pixel, within side x side.
DecodeReply decodedInColour(const GrayImage& rgb, int width, int height, int side) {
    // Accepts only an image inside side x side with exactly three bytes a pixel, counted in
    // size_t: 64 x 48 within side 64 needs 9216 bytes.
    if (rgb.width < 1 || rgb.height < 1 || rgb.width > side || rgb.height > side ||
        rgb.pixels.size() != static_cast<std::size_t>(rgb.width) * static_cast<std::size_t>(rgb.height) * 3)
        return skipped(SkipReason::notDecodable);
    DecodeReply reply;
    reply.header = {.reason = SkipReason::none, .width = width, .height = height, .imageWidth = rgb.width,
                    .imageHeight = rgb.height, .channels = 3};
    reply.pixels = rgb.pixels;
    return reply;
}

DecodeReply decodePicture(int fd, int side, bool colour) {
    auto file = PictureFile::adopt(fd);
    if (!file) return skipped(SkipReason::notDecodable);
    std::optional<DecodedPicture> picture;
    {
        // The grey reading checks the declared size first, and is the thumbnail where no colour one is read.
        PictureGate gate;
        picture = readPictureFrom(*file, gate, side);
        if (!picture) return skipped(gate.refusedAsTooLarge() ? SkipReason::tooLarge : SkipReason::notDecodable);
    }
    // HEIF pictures through libheif, the others through the codec module's readers of single pictures.
    PictureGate gate;
    const auto format = pictureFormatOf(file->head());
    const bool heif = format == PictureFormat::heif;
    // PNG colour is read only when its compressed chunks stay within kMostCompressedChunkBytes;
    // otherwise the grey thumbnail is used.
    colour = colour && (format != PictureFormat::png || pngCompressedChunksWithin(*file, kMostCompressedChunkBytes));
    if (const auto rgb = !colour ? std::nullopt
                         : heif  ? decodeHeifInColour(*file, side, gate)
                                 : decodeColourPicture(fd, gate, side))
        if (auto reply = decodedInColour(*rgb, picture->width, picture->height, side); reply.header.reason == SkipReason::none)
            return reply;
    return decoded(picture->image, picture->width, picture->height, side);
}

}  // namespace

DecodeReply handleDecodeRequest(int fd, const DecodeRequest& request) {
    if (request.magic != kDecodeMessageMagic || request.side < 1 || request.side > kMostDecodeSide)
        return skipped(SkipReason::notDecodable);
    try {
        switch (request.want) {
        case DecodeWant::videoFingerprint: return decodeVideo(fd, request.side);
        case DecodeWant::pictureFingerprint: return decodePicture(fd, request.side, false);
        case DecodeWant::pictureThumbnail: return decodePicture(fd, request.side, true);
        }
    } catch (const std::bad_alloc&) {
        return skipped(SkipReason::tooLarge);
    } catch (...) {
        return skipped(SkipReason::notDecodable);
    }
    // A want outside the three cases ends here.
    return skipped(SkipReason::notDecodable);
}

}  // namespace zentrel::scanners
