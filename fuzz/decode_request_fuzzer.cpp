// Files of any content through the decoder helper's request handler, in
// this process, for every kind of request: whatever the bytes claim, the
// reply must be one the scan accepts (a reason, or exactly the pixels its
// sizes count, within the side asked for) and come within the handler's
// limits. Seeds are the picture reader's.

#include "scanners/media/helper/DecodeRequestHandler.hpp"
#include "scanners/media/helper/DecoderModules.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/request-" + std::to_string(::getpid());
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel::scanners;
    [[maybe_unused]] static const bool modulesChosen = (useDecoderModulesFrom(ZENTREL_FUZZ_MODULES), true);
    std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    const int fd = written ? ::open(scratchFile().c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return 0;
    for (const auto want : {DecodeWant::pictureFingerprint, DecodeWant::videoFingerprint, DecodeWant::pictureThumbnail}) {
        const auto reply = handleDecodeRequest(fd, DecodeRequest{.want = want, .side = 32});
        const auto& header = reply.header;
        const bool decoded = header.reason == SkipReason::none;
        const bool inSide = header.imageWidth >= 1 && header.imageWidth <= 32 && header.imageHeight >= 1 &&
                            header.imageHeight <= 32 && (header.channels == 1 || header.channels == 3);
        if (decoded && (header.width < 1 || header.height < 1 || !inSide ||
                        reply.pixels.size() != static_cast<std::size_t>(header.imageWidth * header.imageHeight * header.channels)))
            __builtin_trap();
        if (!decoded && !reply.pixels.empty()) __builtin_trap();
    }
    ::close(fd);
    return 0;
}
