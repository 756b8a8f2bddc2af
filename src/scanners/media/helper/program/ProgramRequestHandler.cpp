/*
 * Passes each descriptor and request straight to handleDecodeRequest, returning its reply.
 */
#include "scanners/media/helper/program/ProgramRequestHandler.hpp"

namespace zentrel::scanners {

DecodeReply handleProgramRequest(int fd, const DecodeRequest& request) { return handleDecodeRequest(fd, request); }

}  // namespace zentrel::scanners
