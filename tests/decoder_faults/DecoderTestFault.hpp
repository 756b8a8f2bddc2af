#pragma once
// The faults the decoder helper built for tests (zentrel-decoder-faults)
// injects on request: the scan's pool hands the number in the request, and
// that helper misbehaves as a decoder broken by a file would. The program
// as shipped carries none of this.
//
//   helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide, faultField(DecoderTestFault::crash));

#include <cstdint>

namespace zentrel::scanners {

enum class DecoderTestFault : std::uint32_t {
    none = 0,
    crash = 1,
    hang = 2,
    flood = 3,
    openFile = 4,
    startProcess = 5,
    killedFromOutside = 6,     // ends by SIGKILL as the system's memory killer or a user would end it
    signalOther = 7,           // signals a thread of another process
    limitOther = 8,            // sets another process's limits
    statPath = 9,              // looks up a path's status
    answerTwice = 10,          // sends an extra reply numbered for another request before its own
    ownSignals = 11,           // names another process to be signalled when its socket is written (F_SETOWN)
    chooseSignal = 12,         // chooses the signal that process would be sent (F_SETSIG)
    lie = 13,                  // states a need of 1 MiB, then takes 600 MB
    killedPastGrant = 14,      // states a need of 1 MiB, takes 48 MB, then is killed as the memory killer would
    statWithTrapBlocked = 15,  // reads a descriptor's status from a thread that blocks SIGSYS
    raiseOwnLimit = 16,        // raises its own data limit to the hard one, then takes 600 MB after stating 1 MiB
};

// The request's field that asks for `fault`.
constexpr std::uint32_t faultField(DecoderTestFault fault) { return static_cast<std::uint32_t>(fault); }

}  // namespace zentrel::scanners
