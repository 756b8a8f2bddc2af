// The request handler of the decoder helper built for tests: it misbehaves
// as the request's fault asks (see DecoderTestFault.hpp), then, unless the
// filter ended it first, decodes as the program as shipped does.

#include "decoder_faults/DecoderTestFault.hpp"
#include "scanners/media/helper/DecoderServer.hpp"
#include "scanners/media/helper/PictureGate.hpp"
#include "scanners/media/helper/program/ProgramRequestHandler.hpp"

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

namespace zentrel::scanners {

namespace {

// States a need of 1 MiB as a decoder would, then takes `bytes`, 8 MiB at a time, touching every page;
// true when it got them all.
bool takeMoreThanStated(std::size_t bytes) {
    PictureGate gate;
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
DecodeReply misbehaveOrDecode(int fd, const DecodeRequest& request) {
    switch (static_cast<DecoderTestFault>(request.testFault)) {
    case DecoderTestFault::none: return handleDecodeRequest(fd, request);
    case DecoderTestFault::openFile: (void)::open("/etc/hostname", O_RDONLY); break;
    case DecoderTestFault::startProcess:
        // As the launcher starts a helper; a helper that could would answer as if nothing happened.
        if (::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0) == 0) ::_exit(0);
        return handleDecodeRequest(fd, request);
    case DecoderTestFault::hang:
        for (;;) asm volatile("");
    case DecoderTestFault::flood:
        try {
            for (std::vector<std::vector<char>> held;;) held.emplace_back(std::size_t{64} << 20, '\1');
        } catch (const std::bad_alloc&) {
            return {.header = {.reason = SkipReason::tooLarge}};
        }
    case DecoderTestFault::killedFromOutside: ::raise(SIGKILL); break;
    // Each of these answers as if nothing happened, unless the filter ends the helper first.
    case DecoderTestFault::signalOther:
        (void)::syscall(SYS_tgkill, ::getppid(), ::getppid(), 0);
        return handleDecodeRequest(fd, request);
    case DecoderTestFault::limitOther: {
        rlimit limit{};
        (void)::prlimit(::getppid(), RLIMIT_NOFILE, nullptr, &limit);
        return handleDecodeRequest(fd, request);
    }
    case DecoderTestFault::statPath: {
        struct stat status {};
        (void)::fstatat(AT_FDCWD, "/etc/hostname", &status, AT_EMPTY_PATH);
        return handleDecodeRequest(fd, request);
    }
    case DecoderTestFault::answerTwice: {
        DecodeReplyHeader stale{.number = request.number + 1};
        (void)sendDecodeReply(kDecoderSocket, stale, {});
        return handleDecodeRequest(fd, request);
    }
    case DecoderTestFault::ownSignals:
        (void)::fcntl(kDecoderSocket, F_SETOWN, ::getppid());
        return handleDecodeRequest(fd, request);
    case DecoderTestFault::chooseSignal:
        (void)::fcntl(kDecoderSocket, F_SETSIG, SIGKILL);
        return handleDecodeRequest(fd, request);
    case DecoderTestFault::lie:
        // A helper held to its grant fails its own allocation: too large, as the file's own.
        if (!takeMoreThanStated(std::size_t{600} << 20)) return {.header = {.reason = SkipReason::tooLarge}};
        return handleDecodeRequest(fd, request);
    case DecoderTestFault::raiseOwnLimit: {
        rlimit limit{};
        if (::getrlimit(RLIMIT_DATA, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            (void)::setrlimit(RLIMIT_DATA, &limit);
        }
        if (takeMoreThanStated(std::size_t{600} << 20)) return handleDecodeRequest(fd, request);
        return {.header = {.reason = SkipReason::tooLarge}};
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
        if (read) return handleDecodeRequest(fd, request);
        break;
    }
    case DecoderTestFault::crash: break;
    }
    __builtin_trap();
}

}  // namespace

DecodeReply handleProgramRequest(int fd, const DecodeRequest& request) { return misbehaveOrDecode(fd, request); }

}  // namespace zentrel::scanners
