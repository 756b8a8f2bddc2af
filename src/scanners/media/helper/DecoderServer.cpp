#include "scanners/media/helper/DecoderServer.hpp"

#include "scanners/media/helper/DecoderConfinement.hpp"
#include "scanners/media/messages/DescriptorMessage.hpp"
#include "scanners/media/shared/MemoryAllowance.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

namespace zentrel::scanners {

namespace {

// The socket and number of the request being decoded; -1 between requests.
int servedSocket = -1;
std::uint32_t servedNumber = 0;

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

// Ends the helper once the scan's end of the socket is closed, even in the middle of a decode.
void watchForHangUp(int socket) {
    std::thread([socket] {
        pollfd hangUp{socket, POLLRDHUP, 0};
        while (::poll(&hangUp, 1, -1) < 0 || !(hangUp.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        }
        ::_exit(decoderFinished);
    }).detach();
}

bool grantReceived(int socket) {
    MemoryGrant grant;
    const auto got = ::recv(socket, &grant, sizeof grant, 0);
    if (got <= 0) ::_exit(decoderFinished);
    // The scan answers only what it was asked: anything else is no grant.
    return got == static_cast<ssize_t>(sizeof grant) && grant.magic == kMemoryNeedMagic &&
           grant.number == servedNumber && grant.granted == 1;
}

}  // namespace

bool askScanForMemory(std::uint64_t bytes) {
    if (servedSocket < 0) return true;
    const MemoryNeed need{.number = servedNumber, .bytes = bytes};
    if (::send(servedSocket, &need, sizeof need, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof need))
        ::_exit(decoderFailed);
    return grantReceived(servedSocket);
}

bool sendDecodeReply(int socket, const DecodeReplyHeader& header, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> bytes(sizeof header + pixels.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + sizeof header);
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

int serveDecodeRequests(int socket, const DecodeHandler& handle) {
    watchForHangUp(socket);
    // Every reservation of the decoders is asked of the scan first.
    MemoryAllowance::shared().askBeforeReserving(askScanForMemory);
    DecodeRequest request;
    int fd = -1;
    while (receiveRequest(socket, request, fd)) {
        if (!allowProcessorTimeForRequest()) return decoderFinished;
        servedSocket = socket;
        servedNumber = request.number;
        auto reply = fd >= 0 ? handle(fd, request) : DecodeReply{};
        servedSocket = -1;
        if (fd >= 0) ::close(fd);
        reply.header.number = request.number;
        if (!sendDecodeReply(socket, reply.header, reply.pixels)) return decoderFailed;
    }
    return decoderFinished;
}

}  // namespace zentrel::scanners
