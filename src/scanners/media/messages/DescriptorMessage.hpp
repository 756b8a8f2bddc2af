#pragma once
// One message over a local socket with room for one file descriptor beside
// it (SCM_RIGHTS), as the scan sends its decode requests and the decoder
// helper receives them.
//
//   DescriptorMessage out(&request, sizeof request);
//   out.attach(fd);
//   ::sendmsg(socket, &out.message, MSG_NOSIGNAL);

#include <sys/socket.h>

#include <cstddef>
#include <cstring>

namespace zentrel::scanners {

struct DescriptorMessage {
    DescriptorMessage(void* bytes, std::size_t length) : part{bytes, length} {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;

    void attach(int fd) {
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof fd);
        std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    }

    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
};

}  // namespace zentrel::scanners
