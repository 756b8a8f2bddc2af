#include "scanners/media/helper/LaunchServer.hpp"

#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/messages/DescriptorMessage.hpp"
#include "scanners/media/helper/DecoderServer.hpp"

#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace zentrel::scanners {

namespace {

// The socket that came with a request in form; -1 for none. False once the scan closed its end.
bool receiveLaunchRequest(int control, int& socket) {
    socket = -1;
    LaunchRequest request;
    DescriptorMessage in(&request, sizeof request);
    const auto got = ::recvmsg(control, &in.message, MSG_CMSG_CLOEXEC);
    if (got <= 0) return false;
    const cmsghdr* header = CMSG_FIRSTHDR(&in.message);
    if (header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
        header->cmsg_len == CMSG_LEN(sizeof socket))
        std::memcpy(&socket, CMSG_DATA(header), sizeof socket);
    const bool inForm = static_cast<std::size_t>(got) == sizeof request && request.magic == kDecodeMessageMagic &&
                        !(in.message.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
    if (!inForm && socket >= 0) {
        ::close(socket);
        socket = -1;
    }
    return true;
}

}  // namespace

LaunchRole serveLaunchRequests(int control) {
    int socket = -1;
    while (receiveLaunchRequest(control, socket)) {
        if (socket < 0) continue;
        // A copy of this process whose parent is the scan, as a helper the scan started itself would be.
        const auto pid = ::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0);
        if (pid != 0) {
            // One that could not be started is answered for: a socket closed unanswered means no launcher.
            if (pid < 0) {
                const LaunchReply none{.pid = 0};
                (void)::send(socket, &none, sizeof none, MSG_NOSIGNAL);
            }
            ::close(socket);
            continue;
        }
        // The helper's socket in its place, and nothing of the launcher's left open.
        if (socket != kDecoderSocket) {
            if (::dup3(socket, kDecoderSocket, 0) != kDecoderSocket) ::_exit(1);
            ::close(socket);
        }
        if (control != kDecoderSocket) ::close(control);
        // The helper says who it is before it reads anything of the scan's.
        const LaunchReply hello{.pid = static_cast<std::int32_t>(::getpid())};
        if (::send(kDecoderSocket, &hello, sizeof hello, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof hello)) ::_exit(1);
        return LaunchRole::helper;
    }
    return LaunchRole::launcher;
}

}  // namespace zentrel::scanners
