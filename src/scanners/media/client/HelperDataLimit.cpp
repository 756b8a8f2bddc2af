/*
 * Sets a helper's soft data limit from outside through prlimit, at its base plus the granted bytes
 * and capped at its hard limit, and compares the kernel's VmData figure with that base.
 */
#include "scanners/media/client/HelperDataLimit.hpp"

#include "scanners/media/client/HelperStatus.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"

#include <sys/resource.h>

#include <algorithm>

namespace zentrel::scanners {

bool HelperDataLimit::allow(std::uint64_t grantedBytes) const {
    if (!kDecoderMemoryLimited) return true;
    rlimit limit{};
    if (pid_ <= 0 || ::prlimit(pid_, RLIMIT_DATA, nullptr, &limit) != 0) return false;
    std::uint64_t wanted = 0;
    // An overflowing sum becomes unlimited, then is capped at the hard limit on the next line.
    if (__builtin_add_overflow(kDecoderBaseDataBytes, grantedBytes, &wanted)) wanted = RLIM_INFINITY;
    limit.rlim_cur = static_cast<rlim_t>(std::min<std::uint64_t>(wanted, limit.rlim_max));
    return ::prlimit(pid_, RLIMIT_DATA, &limit, nullptr) == 0;
}

bool HelperDataLimit::keepsMoreThanItsBase() const {
    if (!kDecoderMemoryLimited || pid_ <= 0) return false;
    // What the kernel counts against the limit, in kilobytes.
    const auto kilobytes = helperStatusFigure(pid_, "VmData");
    // VmData is in kilobytes; shifting by 10 gives bytes.
    return kilobytes && (*kilobytes << 10) > kDecoderBaseDataBytes;
}

}  // namespace zentrel::scanners
