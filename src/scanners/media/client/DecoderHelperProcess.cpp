#include "scanners/media/client/DecoderHelperProcess.hpp"

#include "scanners/media/client/HelperDataLimit.hpp"
#include "scanners/media/client/HelperStatus.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/messages/DescriptorMessage.hpp"

#include <poll.h>
#include <sys/resource.h>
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

// The reply when it is one in form: the request's number, a known reason, and for a decoded picture sizes in
// range and exactly the pixels they count.
std::optional<DecodeOutcome> checkedReply(const std::uint8_t* bytes, std::size_t length, std::uint32_t number) {
    DecodeReplyHeader header;
    if (length < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes, sizeof header);
    if (header.magic != kDecodeMessageMagic || header.number != number || !isReason(header.reason)) return std::nullopt;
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

// A need in form for the request in hand.
std::optional<MemoryNeed> checkedNeed(const std::uint8_t* bytes, std::size_t length, std::uint32_t number) {
    MemoryNeed need;
    if (length != sizeof need) return std::nullopt;
    std::memcpy(&need, bytes, sizeof need);
    if (need.magic != kMemoryNeedMagic || need.number != number) return std::nullopt;
    return need;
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

// The memory a helper holds resident now, in kilobytes; 0 when unknown.
std::uint64_t residentKilobytes(pid_t pid) { return helperStatusFigure(pid, "VmRSS").value_or(0); }

bool runsTooManyThreads(pid_t pid) { return helperStatusFigure(pid, "Threads").value_or(0) > kMostHelperThreads; }

}  // namespace

DecoderHelperProcess::~DecoderHelperProcess() { stop(); }

bool DecoderHelperProcess::start() {
    if (running()) return true;
    stop();
    if (unusable()) return false;
    const auto launched = launcher_->launch();
    if (!launched) return false;
    pid_ = launched->pid;
    socket_ = launched->socket;
    ++starts_;
    // A helper whose data the scan cannot hold to its grants is not used.
    if (!HelperDataLimit(pid_).allow(0)) {
        (void)end(EndBy::killing);
        return false;
    }
    return true;
}

DecoderHelperProcess::Ending DecoderHelperProcess::end(EndBy how) {
    // A helper that hung up is ending: it is given a moment to, then killed all the same.
    const bool kill = how != EndBy::waiting || !endsSoon(pid_);
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto peakKilobytes = static_cast<std::uint64_t>(std::max(usage.ru_maxrss, 0L));
    ::close(socket_);
    pid_ = -1;
    socket_ = -1;
    stopping_ = false;
    // Killed here: out of its time, which others decoding beside it may have taken, or for breaking the rules.
    if (kill) return how == EndBy::killingForDeadline ? Ending{SkipReason::tooSlow, true} : Ending{SkipReason::crashed};
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case decoderCannotRun: unusable_ = true; return {SkipReason::helperUnavailable};
        case decoderLimitsTooLow: unusable_ = true; return {SkipReason::limitsTooLow};
        // Its processor time for all requests used up: no fault of the file's.
        case decoderFinished: return {SkipReason::interrupted, true};
        default: return {SkipReason::notDecodable};
        }
    }
    // Its own processor-time limit: the file's.
    if (WTERMSIG(status) == SIGXCPU) return {SkipReason::tooSlow};
    // A kill not sent here (the system short of memory, or a user) is the file's when the helper's own
    // memory had passed what was granted it; else no fault of the file's.
    if (WTERMSIG(status) == SIGKILL)
        return peakKilobytes > restingKilobytes_ + (grantedBytes_ >> 10) + kDecoderUnstatedKilobytes
                   ? Ending{SkipReason::tooLarge}
                   : Ending{SkipReason::interrupted, true};
    return {SkipReason::crashed};
}

void DecoderHelperProcess::endWhenUnasked() {
    pollfd unasked{socket_, POLLIN, 0};
    if (::poll(&unasked, 1, 0) == 1 && (unasked.revents & POLLIN)) (void)end(EndBy::killing);
}

bool DecoderHelperProcess::answerNeed(const MemoryNeed& need, std::uint32_t number,
                                      std::optional<MemoryAllowance::Reservation>& held) {
    // The need is all the request holds: what it held before is given back first, its limit lowered
    // before, so that no helper ever waits while holding part of the allowance.
    const HelperDataLimit limit(pid_);
    if (!limit.allow(0)) return false;
    grantedBytes_ = 0;
    held.reset();
    if (auto reservation = allowance_->reserve(need.bytes)) held.emplace(std::move(*reservation));
    // The grant is what the kernel lets the helper take.
    if (held && !limit.allow(need.bytes)) return false;
    if (held) grantedBytes_ = need.bytes;
    const MemoryGrant grant{.number = number, .granted = held ? 1u : 0u};
    return ::send(socket_, &grant, sizeof grant, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof grant);
}

DecodeOutcome DecoderHelperProcess::decode(int fd, const DecodeRequest& asked, const platform::Clock& clock,
                                    platform::Date deadline) {
    std::optional<MemoryAllowance::Reservation> held;
    waitedSeconds_ = 0;
    auto outcome = exchange(fd, asked, clock, deadline, held);
    // The request ended: the helper's limit is its base again before its grant goes back, and a helper that
    // keeps more than its base is not trusted with the next file.
    const HelperDataLimit limit(pid_);
    if (running() && (!limit.allow(0) || limit.keepsMoreThanItsBase())) (void)end(EndBy::killing);
    grantedBytes_ = 0;
    outcome.secondsWaitingForMemory = waitedSeconds_;
    return outcome;
}

DecodeOutcome DecoderHelperProcess::exchange(int fd, const DecodeRequest& asked, const platform::Clock& clock,
                                             platform::Date deadline,
                                             std::optional<MemoryAllowance::Reservation>& held) {
    DecodeOutcome died;
    died.helperDied = true;
    const auto ended = [&](Ending ending) {
        died.reason = ending.reason;
        died.retryAlone = ending.retryAlone;
        return died;
    };
    const auto unavailable = [&] {
        died.reason = launcher_->limitsTooLow() ? SkipReason::limitsTooLow : SkipReason::helperUnavailable;
        return died;
    };
    if (!start()) return unavailable();
    // A helper that said something unasked is not trusted with the next file.
    endWhenUnasked();
    if (!start()) return unavailable();
    DecodeRequest request = asked;
    request.number = nextNumber_++;
    grantedBytes_ = 0;
    restingKilobytes_ = residentKilobytes(pid_);
    bool sent = sendRequest(socket_, fd, request);
    if (!sent) {
        // A helper that ended while idle (its processor time used up) is no fault of this file: a new one is asked.
        (void)end(EndBy::waiting);
        sent = start() && sendRequest(socket_, fd, request);
        if (sent) restingKilobytes_ = residentKilobytes(pid_);
    }
    if (!sent) return running() ? ended(end(EndBy::waiting)) : unavailable();
    constexpr std::size_t kReplyRoom = sizeof(DecodeReplyHeader) + kMostReplyPixelBytes + 1;
    if (!reply_) reply_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReplyRoom);
    for (;;) {
        const double left = deadline.timeIntervalSince(clock.now());
        if (left <= 0) return ended(end(EndBy::killingForDeadline));
        pollfd waiting{socket_, POLLIN, 0};
        const int slice = static_cast<int>(std::min<double>(kWaitSliceMilliseconds, std::ceil(left * 1000)));
        const int ready = ::poll(&waiting, 1, slice);
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0 && runsTooManyThreads(pid_)) {
            (void)end(EndBy::killing);
            died.reason = SkipReason::crashed;
            return died;
        }
        if (ready <= 0) continue;
        const auto got = ::recv(socket_, reply_.get(), kReplyRoom, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        const auto length = static_cast<std::size_t>(got);
        if (const auto need = checkedNeed(reply_.get(), length, request.number)) {
            // Waiting for others to give memory back is not the file's time.
            const auto asking = clock.now();
            if (!answerNeed(*need, request.number, held)) break;
            const double waited = clock.now().timeIntervalSince(asking);
            waitedSeconds_ += waited;
            deadline = deadline.addingTimeInterval(waited);
            continue;
        }
        if (auto outcome = checkedReply(reply_.get(), length, request.number)) return std::move(*outcome);
        // A reply out of form or for another request: the helper is no longer trusted.
        (void)end(EndBy::killing);
        died.reason = SkipReason::crashed;
        return died;
    }
    return ended(end(EndBy::waiting));
}

}  // namespace zentrel::scanners
