#pragma once
// The decoder helper's request loop over its end of the socket: one numbered
// request with its descriptor in, one reply with the same number out, until
// the scan closes its end. While a request is decoded, a decode's memory is
// asked of the scan (see askScanForMemory), and a watcher thread ends the
// helper the moment the scan hangs up, so that no helper outlives its scan.
//
//   return serveDecodeRequests(kDecoderSocket, handleDecodeRequest);

#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/helper/DecodeRequestHandler.hpp"

#include <cstdint>
#include <functional>

namespace zentrel::scanners {

using DecodeHandler = std::function<DecodeReply(int fd, const DecodeRequest& request)>;

// The helper's exit status: decoderFinished once the scan closed its end.
[[nodiscard]] int serveDecodeRequests(int socket, const DecodeHandler& handle);

// Asks the scan to let the request in hand hold `bytes` in all; false when the scan refuses them as more than
// the allowance all helpers share. Waits while other helpers hold too much. True outside a request.
[[nodiscard]] bool askScanForMemory(std::uint64_t bytes);

// Sends `header` and `pixels` as one reply; false when the socket failed.
[[nodiscard]] bool sendDecodeReply(int socket, const DecodeReplyHeader& header, const std::vector<std::uint8_t>& pixels);

}  // namespace zentrel::scanners
