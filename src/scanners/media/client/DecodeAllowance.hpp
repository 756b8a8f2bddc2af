#pragma once
// The memory the decodes of all decoder helpers of this process may hold
// together: 1 GiB, or a quarter of the machine's memory where that is less.
// A helper states what a decode needs before it allocates, and the scan
// grants it from here, waiting while others hold too much, and raises the
// helper's data limit by it; a decode that needs more than the whole
// allowance is refused as too large.
//
//   auto held = sharedDecodeAllowance().reserve(need.bytes);
//   grant(held.has_value());

#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/shared/MemoryAllowance.hpp"

#include <cstdint>

namespace zentrel::scanners {

// The allowance for a machine of `physicalBytes`.
[[nodiscard]] std::uint64_t decodeAllowanceFor(std::uint64_t physicalBytes);
// The allowance every helper of this process shares, the window's included.
[[nodiscard]] MemoryAllowance& sharedDecodeAllowance();
// The lower of the session's hard limits on data and address space: what a helper may take at most.
[[nodiscard]] std::uint64_t sessionMemoryLimit();

}  // namespace zentrel::scanners
