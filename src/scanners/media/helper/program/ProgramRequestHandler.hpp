#pragma once
// What the decoder program does with each request it is handed, chosen when
// the program is linked: the program as shipped decodes (see
// DecodeRequestHandler.hpp); a build for tests links a handler of its own
// that misbehaves on request, as a decoder broken by a file would.
//
//   return serveDecodeRequests(kDecoderSocket, handleProgramRequest);

#include "scanners/media/helper/DecodeRequestHandler.hpp"
#include "scanners/media/messages/DecodeMessages.hpp"

namespace zentrel::scanners {

[[nodiscard]] DecodeReply handleProgramRequest(int fd, const DecodeRequest& request);

}  // namespace zentrel::scanners
