#pragma once
// What the scan and the decoder helper say to each other over their socket.
// The scan sends a request with the opened file's descriptor beside it; the
// helper answers with a fixed header and then exactly the pixels the header
// counts. The scan checks every size before it uses one. Helpers are started
// by a launcher, asked over a socket of its own with a launch request.
//
//   DecodeRequest request{.want = DecodeWant::pictureFingerprint, .side = kThumbnailSide};
//   // sendmsg(request + SCM_RIGHTS fd) ... recv(DecodeReplyHeader) ... recv(pixels)

#include <cstdint>

namespace zentrel::scanners {

inline constexpr std::uint32_t kDecodeMessageMagic = 0x7A64'6331;  // "zdc1"

enum class DecodeWant : std::uint32_t {
    pictureFingerprint = 1,  // grey, side x side, the proportions not kept
    videoFingerprint = 2,    // the first frame, the same
    pictureThumbnail = 3,    // in colour where the format allows, within side x side, the proportions kept
};

// Why a file has no decoded picture. Only the reasons past `notDecodable`
// are skips the user hears of; a file that is simply no picture is not.
enum class SkipReason : std::uint32_t {
    none = 0,
    notDecodable = 1,  // no picture of a format read here, or damaged
    tooLarge = 2,      // declares more pixels or memory than a decode may take, or ran out of it
    tooSlow = 3,       // not decoded within the deadline
    crashed = 4,       // broke its decoder
    // Not decoded at all: no helper could be found, started or confined here. Never sent by a helper.
    helperUnavailable = 5,
};

// The largest side a request may ask for, and the most pixel bytes a reply carries.
inline constexpr std::int32_t kMostDecodeSide = 256;
inline constexpr std::uint32_t kMostReplyPixelBytes = kMostDecodeSide * kMostDecodeSide * 3;

struct DecodeRequest {
    std::uint32_t magic = kDecodeMessageMagic;
    DecodeWant want = DecodeWant::pictureFingerprint;
    std::int32_t side = 0;
    // Only honoured by the helper built for tests: makes it misbehave.
    std::uint32_t testFault = 0;
};

struct DecodeReplyHeader {
    std::uint32_t magic = kDecodeMessageMagic;
    SkipReason reason = SkipReason::notDecodable;  // none when decoded
    // The picture's own size (a video's frame as decoded, bounded to 512 x 512).
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The pixels that follow, rows top to bottom: imageWidth x imageHeight x channels bytes, grey (one
    // channel) or red, green and blue (three).
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::int32_t channels = 1;
};

// A helper asked of the launcher: the helper's end of its socket rides beside the request.
struct LaunchRequest {
    std::uint32_t magic = kDecodeMessageMagic;
};

// A helper's first message, sent as it starts: its process id; 0 from the launcher when it could start none.
struct LaunchReply {
    std::uint32_t magic = kDecodeMessageMagic;
    std::int32_t pid = 0;
};

// Faults the test build of the helper injects on request.
enum class DecoderTestFault : std::uint32_t { none = 0, crash = 1, hang = 2, flood = 3, openFile = 4, startProcess = 5 };

}  // namespace zentrel::scanners
