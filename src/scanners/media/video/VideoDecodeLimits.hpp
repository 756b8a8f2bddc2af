#pragma once
// What the codec module asks of the decoder helper while it opens and
// decodes the file it was handed by descriptor (a video's first frame, or a
// single picture in colour): memory for the frames (from the picture gate,
// which asks the scan), and whether the file's time is up (from the platform
// clock). Plain functions and a context pointer, since the module is loaded
// apart from the helper's code.
//
//   VideoDecodeLimits limits{.admit = ..., .expired = ..., .context = &admission, .demuxer = demuxer};
//   zentrelDecodeFirstVideoFrame(fd, &limits, &frame);

#include <cstdint>

namespace zentrel::scanners {

struct VideoDecodeLimits {
    // Asked with the stream's declared size before the decoder opens, then
    // with each frame's own size; false refuses the file.
    bool (*admit)(void* context, std::uint64_t width, std::uint64_t height, std::uint64_t bytes) = nullptr;
    // Whether the file has used up its time: reading and demuxing stop.
    bool (*expired)(void* context) = nullptr;
    void* context = nullptr;
    // The one demuxer a video is opened with, named by its container's signature; none for a picture.
    const char* demuxer = nullptr;
};

// What the module's entry returns: a frame, or why there is none.
inline constexpr int kVideoDecoded = 0;
inline constexpr int kVideoNotDecodable = 1;
inline constexpr int kVideoTooLarge = 2;

}  // namespace zentrel::scanners
