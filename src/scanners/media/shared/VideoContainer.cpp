/*
 * Recognises a video container from a file's first bytes and names the FFmpeg demuxer for it.
 * bytesAre compares fixed text at an offset and fails when the head is too short, so a short head
 * yields none.
 */
#include "scanners/media/shared/VideoContainer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zentrel::scanners {

namespace {

bool bytesAre(std::span<const unsigned char> head, std::size_t at, std::string_view expected) {
    return head.size() >= at + expected.size() &&
           std::equal(expected.begin(), expected.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// The boxes an ISO media file or a QuickTime movie begins with.
constexpr std::array<std::string_view, 7> kFirstBoxes = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};

}  // namespace

VideoContainer videoContainerOf(std::span<const unsigned char> head) {
    // A box's type follows its 4-byte size, so the first box's type sits at offset 4.
    if (std::any_of(kFirstBoxes.begin(), kFirstBoxes.end(), [&](auto box) { return bytesAre(head, 4, box); }))
        return VideoContainer::isoMedia;
    if (bytesAre(head, 0, "\x1A\x45\xDF\xA3")) return VideoContainer::matroska;
    // AVI needs both the RIFF tag and the form type at offset 8, so it needs 12 bytes of head.
    if (bytesAre(head, 0, "RIFF") && bytesAre(head, 8, "AVI ")) return VideoContainer::avi;
    return VideoContainer::none;
}

const char* demuxerOf(VideoContainer container) {
    switch (container) {
    case VideoContainer::isoMedia: return "mov";
    case VideoContainer::matroska: return "matroska";
    case VideoContainer::avi: return "avi";
    case VideoContainer::none: break;
    }
    return nullptr;
}

}  // namespace zentrel::scanners
