#pragma once
// What the decoder helper does with one request: reads the picture or the
// video's first frame from the descriptor it was handed, within its memory
// gate, and reduces it to the small image the reply carries: grey, side x
// side, for a fingerprint; in colour within side x side for the window's
// thumbnail. Never throws; a file that cannot be decoded gets a reply that
// says why.
//
//   auto reply = handleDecodeRequest(fd, request);
//   sendDecodeReply(kDecoderSocket, reply.header, reply.pixels);   // one message

#include "scanners/media/messages/DecodeMessages.hpp"

#include <cstdint>
#include <vector>

namespace zentrel::scanners {

struct DecodeReply {
    DecodeReplyHeader header;
    std::vector<std::uint8_t> pixels;  // header.imageWidth x header.imageHeight x header.channels
};

[[nodiscard]] DecodeReply handleDecodeRequest(int fd, const DecodeRequest& request);

}  // namespace zentrel::scanners
