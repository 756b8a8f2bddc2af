// The codec module: through FFmpeg's libraries, a video's first frame as grey
// pixels within kVideoFrameBound (proportions kept), opened only as one of
// the listed containers, and a single picture in colour within the side
// asked for, each read from the descriptor of one regular file, within the
// caller's memory and time.
// Built as a module of its own, loaded by the decoder helper before it
// confines itself, so that the small lane's helpers start without the codecs.
// FFmpeg's log stays silent: a damaged file is the caller's to skip, not a
// message on the terminal.

#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/shared/PictureHash.hpp"
#include "scanners/media/video/VideoDecodeLimits.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace zentrel::scanners {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// What a decode hands back: the first frame's pixels in this format, within bound x bound.
struct Output {
    AVPixelFormat format = AV_PIX_FMT_GRAY8;
    int bytesPerPixel = 1;
    int bound = kVideoFrameBound;
    // Whether the container must declare the stream's size, admitted before anything is decoded; a single
    // picture's size is admitted with its frame's buffer.
    bool sizeDeclared = true;
};

// The frame's size bounded to bound x bound, proportions kept.
std::pair<int, int> boundedSize(int width, int height, int bound) {
    const double scale = std::min(1.0, std::min(static_cast<double>(bound) / width,
                                                static_cast<double>(bound) / height));
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

// The scaler writes whole vectors: past the end of a row that is not a
// multiple of their width (13 bytes past a picture one pixel wide), so it
// writes into rows of 64-byte multiples, then the rows are copied out.
constexpr int kScalerRowAlignment = 64;

std::optional<GrayImage> toPixels(const AVFrame& frame, const Output& output) {
    const auto [width, height] = boundedSize(frame.width, frame.height, output.bound);
    std::unique_ptr<SwsContext, ScalerFreer> scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height,
                       output.format, SWS_AREA, nullptr, nullptr, nullptr));
    if (!scaler) return std::nullopt;
    const int rowBytes = width * output.bytesPerPixel;
    const int stride = (rowBytes + kScalerRowAlignment - 1) / kScalerRowAlignment * kScalerRowAlignment;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * height + kScalerRowAlignment);
    std::uint8_t* destination[4] = {rows.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, destination, strides) != height) {
        return std::nullopt;
    }
    GrayImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(rowBytes) * height)};
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * stride, rowBytes,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rowBytes);
    return image;
}

// Pictures and frames larger than this are refused by the decoders.
constexpr std::int64_t kMostFramePixels = std::int64_t{1} << 28;

// No block the libraries ask for may be larger: a plane of a frame of 130 million pixels fits (16 times
// an 8K frame), while the index of a track that declares millions of samples (a crafted file of a few
// hundred bytes) is refused, and the demuxer goes on without it.
constexpr std::size_t kLargestBlockBytes = std::size_t{128} << 20;

// Silences the libraries' log and bounds their blocks, once.
void setUpLibraries() {
    static const bool setUp = [] {
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kLargestBlockBytes);
        return true;
    }();
    (void)setUp;
}

// The demuxers of the containers the scan lists: MP4 and QuickTime, Matroska and WebM, AVI. A video is
// opened with the one its signature names, nothing probed; playlists, concatenation lists and the like,
// which read other files or wait on them, are never opened.
constexpr const char* kContainerWhitelist = "mov,matroska,avi";
// The readers of single pictures, for thumbnails in colour.
constexpr const char* kPictureWhitelist = "jpeg_pipe,png_pipe,gif,gif_pipe,webp_pipe,tiff_pipe,bmp_pipe";
constexpr int kReadBufferBytes = 64 * 1024;

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
struct IoFreer {
    void operator()(AVIOContext* io) const {
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

// The file and the caller's limits, for FFmpeg's reads and its interrupt checks.
struct OpenedFile {
    int fd;
    const VideoDecodeLimits* limits;
    [[nodiscard]] bool expired() const { return limits->expired(limits->context); }
};

int readFile(void* opaque, std::uint8_t* buffer, int size) {
    const auto& file = *static_cast<OpenedFile*>(opaque);
    if (file.expired()) return AVERROR_EXIT;
    const auto got = ::read(file.fd, buffer, static_cast<std::size_t>(size));
    if (got < 0) return AVERROR(errno);
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t seekFile(void* opaque, std::int64_t offset, int whence) {
    const auto& file = *static_cast<OpenedFile*>(opaque);
    if (whence == AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(file.fd, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    const auto at = ::lseek(file.fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// No demuxer opens a file of its own: references to other files are not followed.
int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The frame buffers of a size the caller admitted; a frame larger than the stream declared asks again.
int frameBuffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
    const auto& file = *static_cast<const OpenedFile*>(decoder->opaque);
    const auto width = static_cast<std::uint64_t>(std::max(frame->width, 0));
    const auto height = static_cast<std::uint64_t>(std::max(frame->height, 0));
    if (!file.limits->admit(file.limits->context, width, height, kVideoFixedBytes + width * height * kVideoBytesPerPixel))
        return AVERROR(ENOMEM);
    return avcodec_default_get_buffer2(decoder, frame, flags);
}

// The reason a decode found no frame: the library's error for memory it could not have is the file's size.
int failureOf(int error) { return error == AVERROR(ENOMEM) ? kVideoTooLarge : kVideoNotDecodable; }

std::optional<GrayImage> decodeFrame(int fd, const VideoDecodeLimits& limits, int& failure, const char* whitelist,
                                     const Output& output) {
    setUpLibraries();
    failure = kVideoNotDecodable;
    // Only a regular file: a pipe or a device would wait for a writer or never end. Read from its start
    // through a descriptor of our own, whatever the caller read of it before.
    Descriptor descriptor{::fcntl(fd, F_DUPFD_CLOEXEC, 0)};
    struct stat status {};
    if (descriptor.fd < 0 || ::fstat(descriptor.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::lseek(descriptor.fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    OpenedFile file{descriptor.fd, &limits};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (!buffer) return std::nullopt;
    std::unique_ptr<AVIOContext, IoFreer> io(
        avio_alloc_context(buffer, kReadBufferBytes, 0, &file, readFile, nullptr, seekFile));
    if (!io) {
        av_free(buffer);
        return std::nullopt;
    }
    AVFormatContext* rawFormat = avformat_alloc_context();
    if (!rawFormat) return std::nullopt;
    rawFormat->pb = io.get();
    rawFormat->interrupt_callback = {[](void* opaque) { return static_cast<OpenedFile*>(opaque)->expired() ? 1 : 0; },
                                     &file};
    rawFormat->format_whitelist = av_strdup(whitelist);
    rawFormat->protocol_whitelist = av_strdup("file");
    rawFormat->io_open = refuseToOpen;
    // On failure the library frees the context it was given.
    if (!rawFormat->format_whitelist || !rawFormat->protocol_whitelist) {
        avformat_free_context(rawFormat);
        return std::nullopt;
    }
    // A video's demuxer is the one its signature named, and only one of the listed.
    const AVInputFormat* demuxer = nullptr;
    if (output.sizeDeclared &&
        (!limits.demuxer || !av_match_list(limits.demuxer, kContainerWhitelist, ',') ||
         !(demuxer = av_find_input_format(limits.demuxer)))) {
        avformat_free_context(rawFormat);
        return std::nullopt;
    }
    // The first frame needs no edit list or chapter track, whose tables a crafted file fills with millions.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "ignore_editlist", "1", 0);
    av_dict_set(&options, "ignore_chapters", "1", 0);
    const int opened = avformat_open_input(&rawFormat, "", demuxer, demuxer ? &options : nullptr);
    av_dict_free(&options);
    if (opened < 0) {
        failure = failureOf(opened);
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    // The streams' parameters come from the container's headers: probing them further would decode frames
    // before any size is admitted.
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return std::nullopt;
    const AVCodecParameters& parameters = *format->streams[stream]->codecpar;
    if (output.sizeDeclared) {
        if (parameters.width < 1 || parameters.height < 1) return std::nullopt;
        const auto width = static_cast<std::uint64_t>(parameters.width), height = static_cast<std::uint64_t>(parameters.height);
        if (!limits.admit(limits.context, width, height, kVideoFixedBytes + width * height * kVideoBytesPerPixel))
            return std::nullopt;
    }

    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0) return std::nullopt;
    decoder->max_pixels = kMostFramePixels;
    // One thread: each further one would hold frames of its own.
    decoder->thread_count = 1;
    decoder->opaque = &file;
    decoder->get_buffer2 = frameBuffer;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return std::nullopt;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) return std::nullopt;

    auto receive = [&]() -> std::optional<GrayImage> {
        if (avcodec_receive_frame(decoder.get(), frame.get()) == 0 && frame->width > 0 && frame->height > 0)
            return toPixels(*frame, output);
        return std::nullopt;
    };
    while (!file.expired() && av_read_frame(format.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == stream;
        const bool sent = ours && avcodec_send_packet(decoder.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (!sent) continue;
        if (auto image = receive()) return image;
    }
    if (file.expired()) return std::nullopt;
    avcodec_send_packet(decoder.get(), nullptr);  // drain what the decoder holds back
    return receive();
}

}  // namespace

}  // namespace zentrel::scanners

extern "C" int zentrelDecodeFirstVideoFrame(int fd, const zentrel::scanners::VideoDecodeLimits* limits,
                                            zentrel::scanners::GrayImage* frame) {
    int failure = zentrel::scanners::kVideoNotDecodable;
    auto decoded = zentrel::scanners::decodeFrame(fd, *limits, failure, zentrel::scanners::kContainerWhitelist, {});
    if (!decoded) return failure;
    *frame = std::move(*decoded);
    return zentrel::scanners::kVideoDecoded;
}

// A picture of a format FFmpeg reads, in colour (three bytes a pixel, red first) within side x side.
extern "C" int zentrelDecodeColourPicture(int fd, const zentrel::scanners::VideoDecodeLimits* limits, int side,
                                          zentrel::scanners::GrayImage* rgb) {
    int failure = zentrel::scanners::kVideoNotDecodable;
    auto decoded = zentrel::scanners::decodeFrame(fd, *limits, failure, zentrel::scanners::kPictureWhitelist,
                                                  {.format = AV_PIX_FMT_RGB24, .bytesPerPixel = 3, .bound = side, .sizeDeclared = false});
    if (!decoded) return failure;
    *rgb = std::move(*decoded);
    return zentrel::scanners::kVideoDecoded;
}
