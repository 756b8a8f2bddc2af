/*
 * Sizes the memory that all decodes of this process may hold together from the machine's physical
 * memory, and reads the session's hard memory limits. The allowance is built once, on the first
 * call to sharedDecodeAllowance.
 */
#include "scanners/media/client/DecodeAllowance.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace zentrel::scanners {

std::uint64_t decodeAllowanceFor(std::uint64_t physicalBytes) {
    // For an 8 GiB machine the quarter is 2 GiB, which the cap then bounds. A size of 0, meaning
    // unknown, takes the cap itself.
    return physicalBytes == 0 ? kMostDecodeAllowanceBytes : std::min(kMostDecodeAllowanceBytes, physicalBytes / 4);
}

MemoryAllowance& sharedDecodeAllowance() {
    static MemoryAllowance allowance = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageBytes = ::sysconf(_SC_PAGESIZE);
        // If either sysconf call fails (returning -1) or reports 0, the size passed is 0, which
        // decodeAllowanceFor turns into the cap.
        const auto bytes = decodeAllowanceFor(pages > 0 && pageBytes > 0 ? static_cast<std::uint64_t>(pages) *
                                                                               static_cast<std::uint64_t>(pageBytes)
                                                                         : 0);
        // Decodes run side by side for as long as their needs fit together.
        return MemoryAllowance(bytes, bytes);
    }();
    return allowance;
}

std::uint64_t sessionMemoryLimit() {
    std::uint64_t least = RLIM_INFINITY;
    for (const int resource : {RLIMIT_DATA, RLIMIT_AS}) {
        rlimit limit{};
        // Reads the hard limits (rlim_max), not the soft ones. A failed getrlimit leaves `least`
        // unchanged, so if neither limit can be read, RLIM_INFINITY is returned.
        if (::getrlimit(resource, &limit) == 0) least = std::min<std::uint64_t>(least, limit.rlim_max);
    }
    return least;
}

}  // namespace zentrel::scanners
