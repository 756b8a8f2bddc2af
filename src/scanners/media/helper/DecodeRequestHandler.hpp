#pragma once
// What the decoder helper does with one request: reads the picture or the
// video's first frame from the descriptor it was handed, within its memory
// gate, and reduces it to the small grey image the reply carries. Never
// throws; a file that cannot be decoded gets a reply that says why.
//
//   auto reply = handleDecodeRequest(fd, request);
//   send(reply.header); send(reply.pixels);

#include "scanners/media/DecodeMessages.hpp"

#include <cstdint>
#include <vector>

namespace zentrel::scanners {

struct DecodeReply {
    DecodeReplyHeader header;
    std::vector<std::uint8_t> pixels;  // header.imageWidth x header.imageHeight
};

[[nodiscard]] DecodeReply handleDecodeRequest(int fd, const DecodeRequest& request);

}  // namespace zentrel::scanners
