#include "scanners/media/helper/DecoderServer.hpp"

#include "scanners/media/DescriptorMessage.hpp"
#include "scanners/media/helper/DecodeRequestHandler.hpp"
#include "scanners/media/helper/DecoderConfinement.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace zentrel::scanners {

namespace {

// The request and the descriptor that came with it; -1 for none. False once the scan closed its end.
bool receiveRequest(int socket, DecodeRequest& request, int& fd) {
    fd = -1;
    DescriptorMessage in(&request, sizeof request);
    msghdr& message = in.message;
    const auto got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    if (got <= 0) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const auto count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int received = -1;
            std::memcpy(&received, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            if (fd < 0) fd = received;
            else ::close(received);
        }
    }
    if (static_cast<std::size_t>(got) != sizeof request || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
        request.magic = 0;
    return true;
}

}  // namespace

int serveDecodeRequests(int socket, const DecodeHandler& handle) {
    DecodeRequest request;
    int fd = -1;
    while (receiveRequest(socket, request, fd)) {
        if (!allowProcessorTimeForRequest()) return 0;
        const auto reply = fd >= 0 ? handle(fd, request) : DecodeReply{};
        if (fd >= 0) ::close(fd);
        std::vector<std::uint8_t> bytes(sizeof reply.header + reply.pixels.size());
        std::memcpy(bytes.data(), &reply.header, sizeof reply.header);
        std::copy(reply.pixels.begin(), reply.pixels.end(), bytes.begin() + sizeof reply.header);
        if (::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) return 1;
    }
    return 0;
}

}  // namespace zentrel::scanners
