#pragma once
// Every limit the decoder helpers are held to, for the scan's side and the
// helper's alike: the memory decodes may hold, each helper's limits as the
// kernel enforces them, the time a request, a video and a scan's lanes may
// take, how many helpers and threads run, and the largest pictures decoded.
// A sanitized build's shadow memory counts as data and address space, so
// there neither side limits memory.
//
//   limit.rlim_cur = kDecoderBaseDataBytes + granted;

#include <cstdint>

namespace zentrel::scanners {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZENTREL_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZENTREL_SHADOW_MEMORY 1
#endif
#endif

#ifdef ZENTREL_SHADOW_MEMORY
inline constexpr bool kDecoderMemoryLimited = false;
#else
inline constexpr bool kDecoderMemoryLimited = true;
#endif

// The allowances. What the decodes of all helpers of a process may hold together: this, or a quarter of
// the machine's memory where that is less (see DecodeAllowance.hpp).
inline constexpr std::uint64_t kMostDecodeAllowanceBytes = std::uint64_t{1} << 30;
// What the decodes inside one process (a helper, or a test that decodes in its own) may hold together.
inline constexpr std::uint64_t kProcessDecodeAllowanceBytes = std::uint64_t{512} << 20;
// What decodes hold side by side; a larger one runs alone.
inline constexpr std::uint64_t kSideBySideAllowanceBytes = std::uint64_t{32} << 20;

// A helper's memory. What its data may take with nothing granted: the libraries' own data, its threads'
// stacks and the small blocks a decode takes beside what it states. The scan holds its soft limit there
// between requests and raises it by what it grants a request (see HelperDataLimit.hpp).
inline constexpr std::uint64_t kDecoderBaseDataBytes = std::uint64_t{96} << 20;
// The hard limit on its data: the pictures' allowance and what the libraries hold beside it.
inline constexpr std::uint64_t kDecoderDataBytes = std::uint64_t{768} << 20;
// The address space, a backstop for what the data limit does not count.
inline constexpr std::uint64_t kDecoderAddressSpaceBytes = std::uint64_t{3} << 30;
// Beyond its grant, what a helper's peak may rise above where it stood at the request's start before the
// memory it took counts as the file's: the small blocks a decode takes unstated.
inline constexpr std::uint64_t kDecoderUnstatedKilobytes = 16 << 10;

// The session's hard limits below which no decode is safe, and the helper does not start: its address
// space (which the scan's notice names when a session leaves less), its data (half of that), its processor
// time and its open files.
inline constexpr std::uint64_t kDecoderLeastMemoryBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kDecoderLeastDataBytes = std::uint64_t{512} << 20;
inline constexpr unsigned kDecoderLeastLifetimeSeconds = 60;
inline constexpr unsigned kDecoderLeastFiles = 16;

// A helper's time and files. The processor time one request may take before the system ends the helper,
// and all it may ever use (it is started again after that).
inline constexpr unsigned kDecoderSecondsPerRequest = 20;
inline constexpr unsigned kDecoderLifetimeSeconds = 3600;
// The files a helper may hold open.
inline constexpr unsigned kDecoderFiles = 64;

// The scan's clock. A request not answered within this ends its helper.
inline constexpr double kDecodeDeadlineSeconds = 10.0;
// The time each large-lane helper may spend on fingerprints in one scan.
inline constexpr double kLargeLaneSecondsPerHelper = 60.0;
// A small picture's decode longer than this counts as long; the long ones of one scan share the second.
inline constexpr double kLongPictureSeconds = 3.0;
inline constexpr double kLongPicturesSeconds = 20.0;
// The time one video may take to open and give its first frame inside the helper; the scan's own deadline
// is shorter and ends the helper.
inline constexpr double kSecondsPerVideo = 30.0;

// Helpers and threads. The small lane's helpers: one for each core, within these.
inline constexpr int kLeastSmallHelpers = 2;
inline constexpr int kMostSmallHelpers = 8;
// The large lane's: two where there are this many cores or more, else one.
inline constexpr unsigned kCoresForTwoLargeHelpers = 4;
// The threads a helper may run: its decoders' own and the one that watches its socket. One that starts
// more is ended as breaking the rules.
inline constexpr std::uint64_t kMostHelperThreads = 64;

// Pictures and videos. Larger pictures get no fingerprint: about 268 million pixels.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{1} << 28;
// The largest side a request may ask for.
inline constexpr std::int32_t kMostDecodeSide = 256;
// A video's frame as decoded, proportions kept, within this square.
inline constexpr int kVideoFrameBound = 512;
// The decoder's frames (with the codec's reference frames and the scaler's rows), and its own state, for
// a video of this many pixels a frame.
inline constexpr std::uint64_t kVideoFixedBytes = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kVideoBytesPerPixel = 12;
// What opening a file may take before any size is known: the demuxer's index of every track together and
// the reader's chunks. Asked before the file is opened; the helper's data limit holds it to that.
inline constexpr std::uint64_t kVideoOpeningBytes = std::uint64_t{32} << 20;
// What a colour thumbnail's PNG may hold compressed in its text and colour-profile chunks together: a
// colour profile's few kilobytes fit, a text chunk inflating to hundreds of megabytes does not.
inline constexpr std::uint64_t kMostCompressedChunkBytes = std::uint64_t{64} << 10;

}  // namespace zentrel::scanners
