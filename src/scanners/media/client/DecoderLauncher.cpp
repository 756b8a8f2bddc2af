#include "scanners/media/client/DecoderLauncher.hpp"

#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/messages/DescriptorMessage.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

namespace zentrel::scanners {

namespace {

// How long a helper may take to say it started, the launcher's own start included (the codec module
// loads for a while).
constexpr int kAnswerMilliseconds = 10'000;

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

}  // namespace

std::optional<DecoderLauncher::Launched> DecoderLauncher::launch() {
    // A launcher that ended since it was started (out of its processor time, or killed) is started again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        pid_t launcher = -1;
        int ours = -1;
        {
            // Held only to send: requests of several threads wait for their helpers side by side.
            const std::lock_guard lock(mutex_);
            if (stopping_) end();
            if (pid_ < 0 && !start()) return std::nullopt;
            launcher = pid_;
            ours = askForHelper();
        }
        if (ours >= 0) {
            const auto pid = announcedPid(ours);
            if (pid && *pid > 0) return Launched{*pid, ours};
            ::close(ours);
            // The launcher answered that it could start none now.
            if (pid) return std::nullopt;
        }
        // No answer: the launcher ended or does not work, and is ended.
        const std::lock_guard lock(mutex_);
        if (pid_ == launcher) end();
    }
    return std::nullopt;
}

void DecoderLauncher::beginStop() {
    const std::lock_guard lock(mutex_);
    if (pid_ >= 0 && !stopping_) ::kill(pid_, SIGKILL);
    stopping_ = pid_ >= 0;
}

void DecoderLauncher::stop() {
    const std::lock_guard lock(mutex_);
    if (pid_ >= 0) end();
}

bool DecoderLauncher::start() {
    if (unusable_) return false;
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) return false;
    // The launcher's end moved to its place; a copy first when it already lies there, since a descriptor
    // duplicated onto itself would stay closed on exec.
    int launcherEnd = ends[1];
    if (launcherEnd == kDecoderSocket) launcherEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kDecoderSocket + 1);
    SpawnActions actions;
    SpawnAttributes attributes;
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    // Nothing a decoder writes reaches the scan's terminal or log.
    posix_spawn_file_actions_addopen(&actions.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions.actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.actions, launcherEnd, kDecoderSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions.actions, kDecoderSocket + 1);
    posix_spawnattr_setsigmask(&attributes.attributes, &none);
    posix_spawnattr_setsigdefault(&attributes.attributes, &all);
    posix_spawnattr_setflags(&attributes.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = "zentrel-decoder", picturesOnly = "--pictures";
    char* arguments[] = {name.data(), picturesOnly_ ? picturesOnly.data() : nullptr, nullptr};
    char* environment[] = {nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program_.c_str(), &actions.actions, &attributes.attributes, arguments, environment);
    if (launcherEnd != ends[1]) ::close(launcherEnd);
    ::close(ends[1]);
    if (spawned != 0) {
        // A program missing or not runnable here stays so; a system short of processes may recover.
        unusable_ = spawned != EAGAIN && spawned != ENOMEM;
        ::close(ends[0]);
        return false;
    }
    pid_ = pid;
    control_ = ends[0];
    return true;
}

int DecoderLauncher::askForHelper() {
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) return -1;
    LaunchRequest request;
    DescriptorMessage out(&request, sizeof request);
    out.attach(ends[1]);
    const bool sent = ::sendmsg(control_, &out.message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
    // Only the helper keeps its end: the scan learns from its own that the helper ended.
    ::close(ends[1]);
    if (sent) return ends[0];
    ::close(ends[0]);
    return -1;
}

std::optional<pid_t> DecoderLauncher::announcedPid(int socket) {
    pollfd announcing{socket, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&announcing, 1, kAnswerMilliseconds)) < 0 && errno == EINTR) {
    }
    LaunchReply hello;
    if (ready != 1 || ::recv(socket, &hello, sizeof hello, MSG_DONTWAIT) != static_cast<ssize_t>(sizeof hello) ||
        hello.magic != kDecodeMessageMagic || hello.pid < 0)
        return std::nullopt;
    return hello.pid;
}

void DecoderLauncher::end() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(control_);
    pid_ = -1;
    control_ = -1;
    stopping_ = false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == decoderLimitsTooLow) limitsTooLow_ = true;
    if (WIFEXITED(status) && (WEXITSTATUS(status) == decoderCannotRun || WEXITSTATUS(status) == decoderLimitsTooLow))
        unusable_ = true;
}

}  // namespace zentrel::scanners
