// Videos are decoded by a module of its own that carries the codecs, loaded
// by the decoder helper before it confines itself (see DecoderModules.hpp).

#include "scanners/media/helper/VideoDecoderModule.hpp"

#include "scanners/media/helper/DecoderModules.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/VideoContainer.hpp"
#include "scanners/media/video/VideoDecodeLimits.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <optional>

namespace zentrel::scanners {

namespace {

using DecodeFunction = int (*)(int fd, const VideoDecodeLimits* limits, GrayImage* frame);
using ColourFunction = int (*)(int fd, const VideoDecodeLimits* limits, int side, GrayImage* rgb);

void* videoModule() {
    static void* const module = openDecoderModule("libzentrel_video.so");
    return module;
}

DecodeFunction firstFrameDecoder() {
    static const auto decode =
        videoModule() ? reinterpret_cast<DecodeFunction>(::dlsym(videoModule(), "zentrelDecodeFirstVideoFrame"))
                      : nullptr;
    return decode;
}

ColourFunction colourPictureDecoder() {
    static const auto decode =
        videoModule() ? reinterpret_cast<ColourFunction>(::dlsym(videoModule(), "zentrelDecodeColourPicture"))
                      : nullptr;
    return decode;
}

// The gate admits the stream's declared size once, then covers each frame; the deadline is the file's, and
// starts again once the scan granted its memory, which may take a while beside other decodes.
// What opening the file takes is stated before the library opens it, then held on within the frames' need.
struct VideoAdmission {
    PictureGate& gate;
    const platform::Clock& clock;
    platform::Date deadline;
    bool admitted = false;
    std::optional<PictureGate> opening;

    // False when even opening the file is refused as too large.
    bool admitOpening() {
        opening.emplace();
        return opening->admit(1, 1, kVideoOpeningBytes);
    }
};

bool admitVideo(void* context, std::uint64_t width, std::uint64_t height, std::uint64_t bytes) {
    auto& admission = *static_cast<VideoAdmission*>(context);
    if (admission.admitted) return admission.gate.covers(width, height, bytes);
    // One need for all the request holds: the opening's is given back as the frames' includes it.
    admission.opening.reset();
    admission.admitted = admission.gate.admit(width, height, bytes + kVideoOpeningBytes);
    admission.deadline = admission.clock.now().addingTimeInterval(kSecondsPerVideo);
    return admission.admitted;
}

bool videoTimeIsUp(void* context) {
    const auto& admission = *static_cast<const VideoAdmission*>(context);
    return admission.clock.now() >= admission.deadline;
}

}  // namespace

void loadVideoDecoder() {
    (void)firstFrameDecoder();
    (void)colourPictureDecoder();
}

std::optional<GrayImage> decodeColourPicture(int fd, PictureGate& gate, int side) {
    const auto decode = colourPictureDecoder();
    if (decode == nullptr) return std::nullopt;
    const auto& clock = platform::SystemClock::shared();
    VideoAdmission admission{gate, clock, clock.now().addingTimeInterval(kSecondsPerVideo)};
    if (!admission.admitOpening()) return std::nullopt;
    const VideoDecodeLimits limits{.admit = admitVideo, .expired = videoTimeIsUp, .context = &admission};
    GrayImage rgb;
    if (decode(fd, &limits, side, &rgb) != kVideoDecoded) return std::nullopt;
    return rgb;
}

std::optional<GrayImage> decodeFirstVideoFrame(int fd, PictureGate& gate, const platform::Clock& clock,
                                               bool* ranOutOfMemory) {
    const auto decode = firstFrameDecoder();
    std::array<unsigned char, kVideoSignatureBytes> head{};
    const auto headBytes = ::pread(fd, head.data(), head.size(), 0);
    const char* demuxer =
        demuxerOf(videoContainerOf(std::span(head.data(), headBytes > 0 ? static_cast<std::size_t>(headBytes) : 0)));
    if (decode == nullptr || demuxer == nullptr) return std::nullopt;
    VideoAdmission admission{gate, clock, clock.now().addingTimeInterval(kSecondsPerVideo)};
    if (!admission.admitOpening()) {
        if (ranOutOfMemory) *ranOutOfMemory = true;
        return std::nullopt;
    }
    const VideoDecodeLimits limits{
        .admit = admitVideo, .expired = videoTimeIsUp, .context = &admission, .demuxer = demuxer};
    GrayImage frame;
    const int result = decode(fd, &limits, &frame);
    if (ranOutOfMemory) *ranOutOfMemory = result == kVideoTooLarge;
    if (result != kVideoDecoded) return std::nullopt;
    return frame;
}

std::optional<GrayImage> decodeFirstVideoFrame(const std::string& path) {
    const auto file = PictureFile::open(path);
    if (!file) return std::nullopt;
    PictureGate gate;
    return decodeFirstVideoFrame(::fileno(file->get()), gate, platform::SystemClock::shared());
}

std::optional<MediaFingerprint> videoFingerprint(const std::string& path) {
    auto frame = decodeFirstVideoFrame(path);
    if (!frame) return std::nullopt;
    return fingerprintOf(*frame, model::DuplicateKind::perceptualVideo);
}

}  // namespace zentrel::scanners
