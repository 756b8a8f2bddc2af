#pragma once
// What the scan and the decoder helper say to each other over their socket.
// The scan sends a numbered request with the opened file's descriptor beside
// it. Before the helper allocates for a picture it states what the decoding
// needs (read from the file's header) and waits until the scan grants it
// from the allowance all helpers share; then it answers with one message, a
// fixed header followed by exactly the pixels the header counts. Every
// message carries the request's number, and the scan checks every number and
// size before it uses one. Helpers are started by a launcher, asked over a
// socket of its own with a launch request.
//
//   DecodeRequest request{.number = 7, .want = DecodeWant::pictureFingerprint, .side = kThumbnailSide};
//   // sendmsg(request + SCM_RIGHTS fd) ... [recv(MemoryNeed), send(MemoryGrant)]... recv(reply)

#include "scanners/media/messages/DecodeWant.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"

#include <cstdint>

namespace zentrel::scanners {

inline constexpr std::uint32_t kDecodeMessageMagic = 0x7A64'6332;  // "zdc2"
inline constexpr std::uint32_t kMemoryNeedMagic = 0x7A64'6D6E;     // "zdmn"

// The descriptor a launcher and each helper find their socket on.
inline constexpr int kDecoderSocket = 3;

// How the decoder program ends, as the scan reads it.
enum DecoderExitStatus : int {
    decoderFinished = 0,      // the scan closed its end, or the helper used up its processor time for good
    decoderFailed = 1,        // its socket failed
    decoderCannotRun = 2,     // its filter could not be set: no helper runs here
    decoderLimitsTooLow = 3,  // the session's hard limits leave too little to decode safely
};

// Why a file has no decoded picture; the scan's notice counts every file by
// its reason. Those from `notDecodable` to `crashed` are the file's own and
// are remembered; the others are tried again next scan.
enum class SkipReason : std::uint32_t {
    none = 0,
    notDecodable = 1,  // no picture of a format read here, or damaged
    tooLarge = 2,      // declares more pixels or memory than a decode may take, or ran out of it
    tooSlow = 3,       // not decoded within the deadline, decoding alone
    crashed = 4,       // broke its decoder, or its helper broke the rules ("damaged")
    // Not decoded at all: no helper could be found, started or confined here. Never sent by a helper.
    helperUnavailable = 5,
    // Not compared this time, for no fault of the file's: its helper was ended from outside or ran out of
    // time beside others, twice. Never stored, never sent by a helper.
    interrupted = 6,
    // Not compared: the scan's time for videos and HEIF pictures ran out. Never stored, never sent by a helper.
    laneTimeUp = 7,
    // Not decoded: the session's hard limits leave the helper too little. Never sent by a helper.
    limitsTooLow = 8,
    // Not compared: the scan's time for pictures that decode long ran out. Never stored, never sent by a helper.
    pictureTimeUp = 9,
};

// The most pixel bytes a reply carries.
inline constexpr std::uint32_t kMostReplyPixelBytes = kMostDecodeSide * kMostDecodeSide * 3;

struct DecodeRequest {
    std::uint32_t magic = kDecodeMessageMagic;
    std::uint32_t number = 0;
    DecodeWant want = DecodeWant::pictureFingerprint;
    std::int32_t side = 0;
    // Read only by the helper built for tests, whose faults are the tests' own; 0 for none.
    std::uint32_t testFault = 0;
};

// What a decode needs before it allocates: all the helper's decodes of this request hold together.
struct MemoryNeed {
    std::uint32_t magic = kMemoryNeedMagic;
    std::uint32_t number = 0;
    std::uint64_t bytes = 0;
};

// The scan's answer to a need: granted, or refused as larger than the whole allowance.
struct MemoryGrant {
    std::uint32_t magic = kMemoryNeedMagic;
    std::uint32_t number = 0;
    std::uint32_t granted = 0;
};

struct DecodeReplyHeader {
    std::uint32_t magic = kDecodeMessageMagic;
    std::uint32_t number = 0;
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

}  // namespace zentrel::scanners
