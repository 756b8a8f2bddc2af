#pragma once
// What a decode request asks for, and the rules that follow from its kind:
// which lane of helpers answers it and whether its time counts in the scan's
// time for that lane. A new kind is added here and handled in
// DecodeRequestHandler.cpp.
//
//   const auto lane = laneOf(DecodeWant::pictureFingerprint, pictureFormatOf(head));

#include "scanners/media/shared/PictureFormat.hpp"

#include <cstdint>
#include <optional>

namespace zentrel::scanners {

enum class DecodeWant : std::uint32_t {
    pictureFingerprint = 1,  // grey, side x side, the proportions not kept
    videoFingerprint = 2,    // the first frame, the same
    pictureThumbnail = 3,    // in colour where the format allows, within side x side, the proportions kept
};

// The helpers a request goes to. Those of the small lane load neither the video nor the HEIF module, so that
// they start fast and stay small; the large lane's load every decoder, and a slow video there holds up no
// photo.
enum class DecodeLane { small, large };

// Whether helpers of the small lane answer requests of this kind at all.
[[nodiscard]] constexpr bool smallLaneTakes(DecodeWant want) { return want == DecodeWant::pictureFingerprint; }

// The small lane takes the fingerprints of pictures but HEIF's; the large lane the rest: HEIF pictures,
// videos and the window's thumbnails in colour.
[[nodiscard]] constexpr DecodeLane laneOf(DecodeWant want, std::optional<PictureFormat> format) {
    return smallLaneTakes(want) && format != PictureFormat::heif ? DecodeLane::small : DecodeLane::large;
}

// Whether a request's time counts in the scan's time for its lane: a fingerprint's does, the window's
// thumbnails' does not.
[[nodiscard]] constexpr bool countsLaneTime(DecodeWant want) { return want != DecodeWant::pictureThumbnail; }

}  // namespace zentrel::scanners
