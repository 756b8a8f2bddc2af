// zentrel-decoder: decodes the pictures and videos the scan and the window
// hand it, one at a time, confined (see DecoderConfinement.hpp). Started by
// the scan as a launcher with its socket as kDecoderSocket, it loads the
// decoders, then starts the helpers the scan asks for (see LaunchServer.hpp);
// neither opens a file of its own.
// With --pictures it loads neither the video nor the HEIF module and answers
// only requests for pictures' grey rows, so that the helpers of small
// pictures start fast and stay small.

#include "scanners/media/PictureReader.hpp"
#include "scanners/media/VideoDecoderModule.hpp"
#include "scanners/media/helper/DecoderConfinement.hpp"
#include "scanners/media/helper/DecoderServer.hpp"
#include "scanners/media/helper/LaunchServer.hpp"

#include <string_view>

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

#include <vector>

namespace {

// The test build misbehaves on request, as a decoder broken by a file would.
zentrel::scanners::DecodeReply misbehaveOrDecode(int fd, const zentrel::scanners::DecodeRequest& request) {
    using zentrel::scanners::DecoderTestFault;
    switch (static_cast<DecoderTestFault>(request.testFault)) {
    case DecoderTestFault::none: return zentrel::scanners::handleDecodeRequest(fd, request);
    case DecoderTestFault::openFile: (void)::open("/etc/hostname", O_RDONLY); break;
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
    case DecoderTestFault::killedFromOutside: ::raise(SIGKILL); break;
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
    case DecoderTestFault::crash: break;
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
