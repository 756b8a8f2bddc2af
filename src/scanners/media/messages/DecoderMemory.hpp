#pragma once
// The memory a decoder helper's data may take, as the kernel enforces it:
// the launcher sets the hard limit; the scan holds each helper's soft limit
// at its base between requests and raises it by what it grants a request
// (see HelperDataLimit.hpp). A sanitized build's shadow memory counts as
// data and address space, so there neither side limits memory.

#include <cstdint>

namespace zentrel::scanners {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZENTREL_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZENTREL_SHADOW_MEMORY 1
#endif
#endif

#ifdef ZENTREL_SHADOW_MEMORY
inline constexpr bool kDecoderMemoryLimited = false;
#else
inline constexpr bool kDecoderMemoryLimited = true;
#endif

// What a helper's data may take with nothing granted: the libraries' own data, its threads' stacks and
// the small blocks a decode takes beside what it states.
inline constexpr std::uint64_t kDecoderBaseDataBytes = std::uint64_t{96} << 20;

}  // namespace zentrel::scanners
