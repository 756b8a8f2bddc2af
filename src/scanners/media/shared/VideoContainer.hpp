#pragma once
// The container a video file's first bytes name: ISO media (MP4, QuickTime)
// by its first box, Matroska and WebM by the EBML signature, AVI by its RIFF
// form. A file of none is no video, and no demuxer ever probes it; one of
// them is opened with that demuxer alone.
//
//   if (videoContainerOf(head) == VideoContainer::none) return SkipReason::notDecodable;
//   avformat_open_input(&format, "", av_find_input_format(demuxerOf(container)), ...);

#include <cstddef>
#include <span>

namespace zentrel::scanners {

enum class VideoContainer { none, isoMedia, matroska, avi };

// The bytes of a file's head the signatures are read from.
inline constexpr std::size_t kVideoSignatureBytes = 12;

[[nodiscard]] VideoContainer videoContainerOf(std::span<const unsigned char> head);
// The demuxer's name; null for none.
[[nodiscard]] const char* demuxerOf(VideoContainer container);

}  // namespace zentrel::scanners
