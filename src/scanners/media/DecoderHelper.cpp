#include "scanners/media/DecoderHelper.hpp"

#include "scanners/media/DescriptorMessage.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace zentrel::scanners {

namespace {

// The descriptor the helper finds its socket on, and the status it ends with when it cannot confine itself.
constexpr int kHelperSocket = 3;
constexpr int kHelperCannotRun = 2;
// How often a wait looks at the clock again.
constexpr int kWaitSliceMilliseconds = 50;
// How long a helper that hung up may take to end.
constexpr int kEndingMilliseconds = 1000;

struct SpawnActions {
    posix_spawn_file_actions_t actions{};
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};
struct SpawnAttributes {
    posix_spawnattr_t attributes{};
    SpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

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

DecoderHelper::~DecoderHelper() {
    if (running()) (void)end(true);
}

bool DecoderHelper::start() {
    if (running()) return true;
    if (unusable_) return false;
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) return false;
    // The helper's end moved to its place; a copy first when it already lies there, since a descriptor
    // duplicated onto itself would stay closed on exec.
    int helperEnd = ends[1];
    if (helperEnd == kHelperSocket) helperEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kHelperSocket + 1);
    SpawnActions actions;
    SpawnAttributes attributes;
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.actions, helperEnd, kHelperSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions.actions, kHelperSocket + 1);
    posix_spawnattr_setsigmask(&attributes.attributes, &none);
    posix_spawnattr_setsigdefault(&attributes.attributes, &all);
    posix_spawnattr_setflags(&attributes.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = "zentrel-decoder", picturesOnly = "--pictures";
    char* arguments[] = {name.data(), picturesOnly_ ? picturesOnly.data() : nullptr, nullptr};
    char* environment[] = {nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program_.c_str(), &actions.actions, &attributes.attributes, arguments, environment);
    if (helperEnd != ends[1]) ::close(helperEnd);
    ::close(ends[1]);
    if (spawned != 0) {
        // A program missing or not runnable here stays so; a system short of processes may recover.
        unusable_ = spawned != EAGAIN && spawned != ENOMEM;
        ::close(ends[0]);
        return false;
    }
    pid_ = pid;
    socket_ = ends[0];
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
