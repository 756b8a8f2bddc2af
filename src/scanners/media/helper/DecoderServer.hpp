#pragma once
// The decoder helper's request loop over its end of the socket: one request
// with its descriptor in, one reply out, until the scan closes its end.
//
//   return serveDecodeRequests(kDecoderSocket, handleDecodeRequest);

#include "scanners/media/helper/DecodeRequestHandler.hpp"

#include <functional>

namespace zentrel::scanners {

// The descriptor the scan hands the helper its socket on.
inline constexpr int kDecoderSocket = 3;

using DecodeHandler = std::function<DecodeReply(int fd, const DecodeRequest& request)>;

// The helper's exit status: 0 once the scan closed its end.
[[nodiscard]] int serveDecodeRequests(int socket, const DecodeHandler& handle);

}  // namespace zentrel::scanners
