#pragma once
// What the decoder helper may do, set before it reads any file: limits on
// its memory, its processor time, the files it may write and the core it
// may leave, then a system-call filter that kills it the moment it tries
// anything a decoder does not need: opening a file, a socket or a program,
// or starting a process. Threads remain allowed.
//
//   limitDecoderResources();
//   loadDecoders();                       // everything that opens files, before the filter
//   if (!confineLauncherSystemCalls()) return 1;
//   ... in each helper the launcher starts:
//   if (!confineDecoderSystemCalls()) return 1;

#include <cstdint>

namespace zentrel::scanners {

// The memory a helper's data may take: the pictures' budget and what the libraries hold beside it.
inline constexpr std::uint64_t kDecoderDataBytes = std::uint64_t{768} << 20;
// The address space, a backstop for what the data limit does not count.
inline constexpr std::uint64_t kDecoderAddressSpaceBytes = std::uint64_t{3} << 30;
// The processor time one request may take before the system ends the helper.
inline constexpr unsigned kDecoderSecondsPerRequest = 20;

// False when a limit cannot be set.
[[nodiscard]] bool limitDecoderResources();
// Allows the next request its processor time on top of what the helper has used; false when the
// helper has used up what it may ever use and must end.
[[nodiscard]] bool allowProcessorTimeForRequest();
// False when the filter cannot be installed.
[[nodiscard]] bool confineDecoderSystemCalls();
// The launcher's filter: the helpers' calls, and starting a helper as the scan's child, which then
// confines itself further. False when the filter cannot be installed.
[[nodiscard]] bool confineLauncherSystemCalls();

}  // namespace zentrel::scanners
