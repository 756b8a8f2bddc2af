#pragma once
// The decoder program's first process, the launcher: it loads the decoders
// once, then starts each helper the scan asks for as a copy of itself, so a
// helper is ready in a fraction of a millisecond instead of loading every
// library anew. A helper is the scan's own child (its exit is the scan's to
// reap and read), with its socket as kDecoderSocket and nothing else open
// that the launcher held.
//
//   if (serveLaunchRequests(kDecoderSocket) == LaunchRole::launcher) return 0;
//   // a helper from here on: confine, then serve decode requests

namespace zentrel::scanners {

enum class LaunchRole {
    launcher,  // the scan closed its end: the launcher ends
    helper,    // a helper just started, its socket in place
};

// Answers launch requests on `control` until the scan closes its end; returns in each helper started.
[[nodiscard]] LaunchRole serveLaunchRequests(int control);

}  // namespace zentrel::scanners
