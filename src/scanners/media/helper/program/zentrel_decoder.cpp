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
#include "scanners/media/helper/program/ProgramRequestHandler.hpp"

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
    return serveDecodeRequests(kDecoderSocket, [&](int fd, const DecodeRequest& request) {
        // The codec module is not loaded, nor may it be once confined.
        if (picturesOnly && !smallLaneTakes(request.want)) return DecodeReply{};
        return handleProgramRequest(fd, request);
    });
}
