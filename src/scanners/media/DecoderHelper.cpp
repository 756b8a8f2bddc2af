#include "scanners/media/DecoderHelper.hpp"

#include "scanners/media/DescriptorMessage.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>

namespace zentrel::scanners {

namespace {

// The status a helper ends with when it cannot confine itself.
constexpr int kHelperCannotRun = 2;
// How often a wait looks at the clock again.
constexpr int kWaitSliceMilliseconds = 50;
// How long a helper that hung up may take to end.
constexpr int kEndingMilliseconds = 1000;

bool sendRequest(int socket, int fd, DecodeRequest request) {
    DescriptorMessage out(&request, sizeof request);
    out.attach(fd);
    return ::sendmsg(socket, &out.message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
}

bool isReason(SkipReason reason) {
    return reason == SkipReason::none || reason == SkipReason::notDecodable || reason == SkipReason::tooLarge;
}

// The reply when it is one in form: a known reason, and for a decoded picture sizes in range and exactly
// the pixels they count.
std::optional<DecodeOutcome> checkedReply(const std::uint8_t* bytes, std::size_t length) {
    DecodeReplyHeader header;
    if (length < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes, sizeof header);
    if (header.magic != kDecodeMessageMagic || !isReason(header.reason)) return std::nullopt;
    DecodeOutcome outcome;
    outcome.reason = header.reason;
    if (header.reason != SkipReason::none) return length == sizeof header ? std::optional(outcome) : std::nullopt;
    if (header.width < 1 || header.height < 1 || header.imageWidth < 1 || header.imageHeight < 1 ||
        header.imageWidth > kMostDecodeSide || header.imageHeight > kMostDecodeSide ||
        (header.channels != 1 && header.channels != 3) ||
        length != sizeof header + static_cast<std::size_t>(header.imageWidth) * static_cast<std::size_t>(header.imageHeight) *
                                      static_cast<std::size_t>(header.channels))
        return std::nullopt;
    outcome.width = header.width;
    outcome.height = header.height;
    outcome.imageWidth = header.imageWidth;
    outcome.imageHeight = header.imageHeight;
    outcome.channels = header.channels;
    outcome.pixels.assign(bytes + sizeof header, bytes + length);
    return outcome;
}

// Whether the process ends within a moment.
bool endsSoon(pid_t pid) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0) return false;
    pollfd ending{handle, POLLIN, 0};
    const bool ended = ::poll(&ending, 1, kEndingMilliseconds) == 1;
    ::close(handle);
    return ended;
}

}  // namespace

DecoderHelper::~DecoderHelper() { stop(); }

bool DecoderHelper::start() {
    if (running()) return true;
    stop();
    if (unusable()) return false;
    const auto launched = launcher_->launch();
    if (!launched) return false;
    pid_ = launched->pid;
    socket_ = launched->socket;
    ++starts_;
    return true;
}

SkipReason DecoderHelper::end(bool kill) {
    // A helper that hung up is ending: it is given a moment to, then killed all the same.
    if (!kill && !endsSoon(pid_)) kill = true;
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(socket_);
    pid_ = -1;
    socket_ = -1;
    stopping_ = false;
    if (kill) return SkipReason::tooSlow;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHelperCannotRun) {
        unusable_ = true;
        return SkipReason::helperUnavailable;
    }
    if (WIFEXITED(status)) return SkipReason::notDecodable;
    // The processor-time limit; a kill by the system is most often for memory.
    if (WTERMSIG(status) == SIGXCPU) return SkipReason::tooSlow;
    if (WTERMSIG(status) == SIGKILL) return SkipReason::tooLarge;
    return SkipReason::crashed;
}

DecodeOutcome DecoderHelper::decode(int fd, const DecodeRequest& request, const platform::Clock& clock,
                                    platform::Date deadline) {
    DecodeOutcome died;
    died.helperDied = true;
    if (!start()) {
        died.reason = SkipReason::helperUnavailable;
        return died;
    }
    bool sent = sendRequest(socket_, fd, request);
    if (!sent) {
        // A helper that ended while idle (its processor time used up) is no fault of this file: a new one is asked.
        (void)end(false);
        sent = start() && sendRequest(socket_, fd, request);
    }
    if (!sent) {
        died.reason = running() ? end(false) : SkipReason::helperUnavailable;
        return died;
    }
    constexpr std::size_t kReplyRoom = sizeof(DecodeReplyHeader) + kMostReplyPixelBytes + 1;
    if (!reply_) reply_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReplyRoom);
    for (;;) {
        const double left = deadline.timeIntervalSince(clock.now());
        if (left <= 0) {
            died.reason = end(true);
            return died;
        }
        pollfd waiting{socket_, POLLIN, 0};
        const int slice = static_cast<int>(std::min<double>(kWaitSliceMilliseconds, std::ceil(left * 1000)));
        const int ready = ::poll(&waiting, 1, slice);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const auto got = ::recv(socket_, reply_.get(), kReplyRoom, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        if (auto outcome = checkedReply(reply_.get(), static_cast<std::size_t>(got))) return std::move(*outcome);
        // A reply out of form: the helper is no longer trusted.
        (void)end(true);
        died.reason = SkipReason::crashed;
        return died;
    }
    died.reason = end(false);
    return died;
}

}  // namespace zentrel::scanners
