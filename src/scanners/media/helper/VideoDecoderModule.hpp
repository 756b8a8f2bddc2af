#pragma once
// What the codec module decodes, inside the decoder helper, from a handed
// descriptor: the first frame of a video in grey, and pictures of the
// formats FFmpeg reads in colour for the window's thumbnails, within the
// picture gate's memory and a time limit on the platform clock.
//
//   PictureGate gate;
//   auto frame = decodeFirstVideoFrame(fd, gate, platform::SystemClock::shared());
//   if (!frame && gate.refusedAsTooLarge()) reply(SkipReason::tooLarge);

#include "platform/concurrency/Clock.hpp"
#include "scanners/media/helper/PictureGate.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::scanners {

// None when the descriptor is no regular file of a listed container (named by its signature, whose demuxer
// alone opens it), it has no video stream of a declared size, the gate refuses a size (the stream's or a
// frame's), its time runs out, or nothing decodes. The file is read from its start. `ranOutOfMemory` tells when the
// library could not have the memory it asked for.
[[nodiscard]] std::optional<GrayImage> decodeFirstVideoFrame(int fd, PictureGate& gate, const platform::Clock& clock,
                                                             bool* ranOutOfMemory = nullptr);
// A picture of a format the codec module reads (every one but HEIF) in colour, three bytes a pixel (red,
// green, blue), within side x side, its proportions kept; none when it is not read or the gate refuses it.
[[nodiscard]] std::optional<GrayImage> decodeColourPicture(int fd, PictureGate& gate, int side);
// The first frame of the file at `path` (opened here, no link followed), decoded in this process with a gate
// of the shared allowance: for tests, never the scan, which hands every file to a helper.
[[nodiscard]] std::optional<GrayImage> decodeFirstVideoFrame(const std::string& path);
// The first frame's fingerprint, decoded in this process.
[[nodiscard]] std::optional<MediaFingerprint> videoFingerprint(const std::string& path);
// Loads the codec module, so that nothing is loaded later.
void loadVideoDecoder();

}  // namespace zentrel::scanners
