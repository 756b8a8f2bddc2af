#pragma once
// The decoder helpers a process keeps: every picture and video the scan or
// the window decodes goes to one of them, never to a library in this
// process. Helpers start on the first request and stay until the process
// ends: one for each core, two to eight, for small pictures' fingerprints,
// which load neither the video nor the HEIF module, and one for the rest
// (HEIF pictures, videos and the window's thumbnails in colour), so that a
// slow video holds up no photo. A launcher of each kind loads the decoders
// once and starts its helpers as copies of itself.
// The file is opened here, a regular file only and no link followed, and only
// its descriptor goes to the helper; a request not answered within the
// deadline, kept here on the platform clock, ends its helper, and the next
// request starts a new one. After three helpers died in a row, the next
// starts only after a pause.
//
//   auto outcome = DecoderHelpers::shared().decode(path, DecodeWant::pictureFingerprint, kThumbnailSide);
//   if (outcome.reason == SkipReason::none) use(outcome.pixels);

#include "platform/concurrency/Clock.hpp"
#include "scanners/media/DecodeMessages.hpp"
#include "scanners/media/DecoderHelper.hpp"
#include "scanners/media/DecoderLauncher.hpp"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zentrel::scanners {

class DecoderHelpers final {
public:
    struct Settings {
        std::filesystem::path program;
        double secondsPerRequest = 10.0;
        int smallHelpers = smallHelpersForThisMachine();
        int largeHelpers = 1;
        double pauseAfterDeaths = 1.0;
    };

    // One for each core, two at least and eight at most: a first scan's photos decode side by side, and
    // the exact pass's hashing takes what they leave.
    [[nodiscard]] static int smallHelpersForThisMachine();

    explicit DecoderHelpers(Settings settings, const platform::Clock& clock = platform::SystemClock::shared());
    DecoderHelpers(const DecoderHelpers&) = delete;
    DecoderHelpers& operator=(const DecoderHelpers&) = delete;

    // The helpers of this process, of the program beside it or in its install tree's helper folder.
    [[nodiscard]] static DecoderHelpers& shared();
    // The program the shared helpers run, for a process that is no installed program (tests); before
    // shared() is first called.
    static void useProgramForShared(std::filesystem::path program);

    // The file decoded as `want` says; safe from several threads at once. `fault` reaches only a helper
    // built for tests.
    [[nodiscard]] DecodeOutcome decode(const std::string& path, DecodeWant want, int side,
                                       DecoderTestFault fault = DecoderTestFault::none);
    // Ends the helpers no request is using and the launchers, so that they hold no memory between scans.
    void endIdleHelpers();
    // Tells them to end without waiting for it: they end beside what the caller does next, and
    // endIdleHelpers() or a new request reaps them.
    void beginEndingIdleHelpers();
    // How many requests the helpers answer side by side.
    [[nodiscard]] std::size_t requestsAtOnce() const { return small_.size() + large_.size(); }
    // How many helpers were started so far.
    [[nodiscard]] std::size_t helpersStarted() const;

private:
    struct Slot {
        std::unique_ptr<DecoderHelper> helper;
        bool busy = false;
    };

    [[nodiscard]] DecodeOutcome decodeOpened(int fd, bool large, const DecodeRequest& request);
    // A free slot of the kind, waited for; then started when it does not run.
    Slot& acquire(bool large);
    void release(Slot& slot, bool died);

    Settings settings_;
    const platform::Clock* clock_;
    // Gone after the helpers they started.
    DecoderLauncher smallLauncher_;
    DecoderLauncher largeLauncher_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Slot> small_;
    std::vector<Slot> large_;
    int deathsInARow_ = 0;
};

}  // namespace zentrel::scanners
