// zentrel-decoder: decodes the pictures and videos the scan and the window
// hand it, one at a time, confined (see DecoderConfinement.hpp). Started by
// the scan as a launcher with its socket as kDecoderSocket, it loads the
// decoders, then starts the helpers the scan asks for (see LaunchServer.hpp);
// neither opens a file of its own.
// With --pictures it loads neither the video nor the HEIF module and answers
// only requests for pictures' grey rows, so that the helpers of small
// pictures start fast and stay small.

#include "scanners/media/helper/DecoderConfinement.hpp"
#include "scanners/media/helper/DecoderServer.hpp"
#include "scanners/media/helper/LaunchServer.hpp"
#include "scanners/media/helper/PictureReader.hpp"
#include "scanners/media/helper/VideoDecoderModule.hpp"

#include <string_view>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// A descriptor's status read by fstat itself. The C library's fstat asks newfstatat with an empty path,
// which the filter traps to answer, and a thread that blocks the trap's signal would be ended by it; the
// program exports this one, so every library the helper loads calls it instead.
extern "C" __attribute__((visibility("default"))) int fstat(int fd, struct stat* status) noexcept {
    return static_cast<int>(::syscall(SYS_fstat, fd, status));
}
extern "C" __attribute__((visibility("default"))) int fstat64(int fd, struct stat64* status) noexcept {
    return static_cast<int>(::syscall(SYS_fstat, fd, status));
}

#ifdef __SANITIZE_ADDRESS__
// A sanitized build looks for leaks at exit from a process of its own, which the filter forbids.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

#ifdef ZENTREL_DECODER_TEST_FAULTS
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include <new>
#include <thread>
#include <vector>

#include "scanners/media/helper/PictureGate.hpp"

namespace {

// States a need of 1 MiB as a decoder would, then takes `bytes`, 8 MiB at a time, touching every page;
// true when it got them all.
bool takeMoreThanStated(std::size_t bytes) {
    zentrel::scanners::PictureGate gate;
    if (!gate.admit(1024, 1024, std::size_t{1} << 20)) return false;
    std::vector<std::vector<char>> held;
    try {
        for (std::size_t taken = 0; taken < bytes; taken += std::size_t{8} << 20)
            held.emplace_back(std::size_t{8} << 20, '\1');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The test build misbehaves on request, as a decoder broken by a file would.
zentrel::scanners::DecodeReply misbehaveOrDecode(int fd, const zentrel::scanners::DecodeRequest& request) {
    using zentrel::scanners::DecoderTestFault;
    switch (static_cast<DecoderTestFault>(request.testFault)) {
        case DecoderTestFault::none:
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::openFile:
            (void)::open("/etc/hostname", O_RDONLY);
            break;
        case DecoderTestFault::startProcess:
            // As the launcher starts a helper; a helper that could would answer as if nothing happened.
            if (::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0) == 0) ::_exit(0);
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::hang:
            for (;;) asm volatile("");
        case DecoderTestFault::flood:
            try {
                for (std::vector<std::vector<char>> held;;) held.emplace_back(std::size_t{64} << 20, '\1');
            } catch (const std::bad_alloc&) {
                return {.header = {.reason = zentrel::scanners::SkipReason::tooLarge}};
            }
        case DecoderTestFault::killedFromOutside:
            ::raise(SIGKILL);
            break;
        // Each of these answers as if nothing happened, unless the filter ends the helper first.
        case DecoderTestFault::signalOther:
            (void)::syscall(SYS_tgkill, ::getppid(), ::getppid(), 0);
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::limitOther: {
            rlimit limit{};
            (void)::prlimit(::getppid(), RLIMIT_NOFILE, nullptr, &limit);
            return zentrel::scanners::handleDecodeRequest(fd, request);
        }
        case DecoderTestFault::statPath: {
            struct stat status {};
            (void)::fstatat(AT_FDCWD, "/etc/hostname", &status, AT_EMPTY_PATH);
            return zentrel::scanners::handleDecodeRequest(fd, request);
        }
        case DecoderTestFault::answerTwice: {
            zentrel::scanners::DecodeReplyHeader stale{.number = request.number + 1};
            (void)zentrel::scanners::sendDecodeReply(zentrel::scanners::kDecoderSocket, stale, {});
            return zentrel::scanners::handleDecodeRequest(fd, request);
        }
        case DecoderTestFault::ownSignals:
            (void)::fcntl(zentrel::scanners::kDecoderSocket, F_SETOWN, ::getppid());
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::chooseSignal:
            (void)::fcntl(zentrel::scanners::kDecoderSocket, F_SETSIG, SIGKILL);
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::lie:
            // A helper held to its grant fails its own allocation: too large, as the file's own.
            if (!takeMoreThanStated(std::size_t{600} << 20))
                return {.header = {.reason = zentrel::scanners::SkipReason::tooLarge}};
            return zentrel::scanners::handleDecodeRequest(fd, request);
        case DecoderTestFault::raiseOwnLimit: {
            rlimit limit{};
            if (::getrlimit(RLIMIT_DATA, &limit) == 0) {
                limit.rlim_cur = limit.rlim_max;
                (void)::setrlimit(RLIMIT_DATA, &limit);
            }
            if (takeMoreThanStated(std::size_t{600} << 20)) return zentrel::scanners::handleDecodeRequest(fd, request);
            return {.header = {.reason = zentrel::scanners::SkipReason::tooLarge}};
        }
        case DecoderTestFault::killedPastGrant:
            if (takeMoreThanStated(std::size_t{48} << 20)) ::raise(SIGKILL);
            break;
        case DecoderTestFault::statWithTrapBlocked: {
            // As a decoder's thread that blocks every signal would.
            bool read = false;
            std::thread([&] {
                sigset_t trap;
                sigemptyset(&trap);
                sigaddset(&trap, SIGSYS);
                pthread_sigmask(SIG_BLOCK, &trap, nullptr);
                struct stat status {};
                read = ::fstat(fd, &status) == 0;
            }).join();
            if (read) return zentrel::scanners::handleDecodeRequest(fd, request);
            break;
        }
        case DecoderTestFault::crash:
            break;
    }
    __builtin_trap();
}

}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace zentrel::scanners;
    const bool picturesOnly = argc > 1 && std::string_view(argv[1]) == "--pictures";
    if (!sessionLeavesEnough()) return decoderLimitsTooLow;
    if (!limitDecoderResources()) return decoderCannotRun;
    // Every library is loaded and set up before the filter forbids opening files.
    loadPictureDecoders(!picturesOnly);
    if (!picturesOnly) loadVideoDecoder();
    if (!confineLauncherSystemCalls()) return decoderCannotRun;
    if (serveLaunchRequests(kDecoderSocket) == LaunchRole::launcher) return decoderFinished;
    if (!confineDecoderSystemCalls()) return decoderCannotRun;
#ifdef ZENTREL_DECODER_TEST_FAULTS
    const DecodeHandler handle = misbehaveOrDecode;
#else
    const DecodeHandler handle = handleDecodeRequest;
#endif
    return serveDecodeRequests(kDecoderSocket, [&](int fd, const DecodeRequest& request) {
        // The codec module is not loaded, nor may it be once confined.
        if (picturesOnly && request.want != DecodeWant::pictureFingerprint) return DecodeReply{};
        return handle(fd, request);
    });
}
