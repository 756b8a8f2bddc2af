#pragma once
// What the decoder helper may do, set before it reads any file: limits on
// its memory, its processor time, the files it may write and the core it
// may leave, each within the session's own, then a system-call filter that
// kills it the moment it tries anything a decoder does not need: opening a
// file, a socket or a program, starting a process, looking up a path's
// status, touching another process's signals or limits, setting its own
// memory limit (the scan's to set), or naming a process its descriptors
// would signal. Threads remain allowed; the scan counts them.
//
//   limitDecoderResources();
//   loadDecoders();                       // everything that opens files, before the filter
//   if (!confineLauncherSystemCalls()) return 1;
//   ... in each helper the launcher starts:
//   if (!confineDecoderSystemCalls()) return 1;

#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"

#include <cstdint>

namespace zentrel::scanners {

// Whether the session's hard limits leave the helper enough to decode.
[[nodiscard]] bool sessionLeavesEnough();
// Sets the helper's limits, each the lower of what it wants and the session's hard limit; false when a limit
// cannot be set.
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
