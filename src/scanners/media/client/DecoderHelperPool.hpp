#pragma once
// The decoder helpers a process keeps: every picture and video the scan or
// the window decodes goes to one of them, never to a library in this
// process. Helpers start on the first request and stay until the process
// ends: one for each core, two to eight, in the small lane, and one or two
// in the large lane; which lane a request goes to is laneOf's rule
// (DecodeWant.hpp). A launcher of each lane loads the decoders once and
// starts its helpers as copies of itself. What their decodes need is
// granted from one allowance (DecodeAllowance.hpp).
// The file is opened here, a regular file only and no link followed, and only
// its descriptor goes to the helper; a video whose signature names no listed
// container goes nowhere. A request not answered within the deadline, kept
// here on the platform clock, ends its helper, and the next request starts a
// new one. A request whose helper ended for no proven fault of the file's
// (killed from outside, or out of time, while others decoded beside it) is
// tried once more alone; a file that then ends its helper from outside again is not compared
// this time. The large lane's fingerprints share a time of their own per scan,
// after which its files are not compared; so do the small pictures whose
// decode runs long, after which such a decode is cut. After three helpers died in a row,
// the next starts only after a pause.
//
//   auto outcome = DecoderHelperPool::shared().decode(path, DecodeWant::pictureFingerprint, kThumbnailSide);
//   if (outcome.reason == SkipReason::none) use(outcome.pixels);

#include "platform/concurrency/Clock.hpp"
#include "scanners/media/client/DecoderHelperProcess.hpp"
#include "scanners/media/client/DecoderLauncher.hpp"
#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/messages/DecodeWant.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"
#include "scanners/media/shared/MemoryAllowance.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zentrel::scanners {

class DecoderHelperPool final {
public:
    struct Settings {
        std::filesystem::path program;
        double secondsPerRequest = kDecodeDeadlineSeconds;
        int smallHelpers = smallHelpersForThisMachine();
        int largeHelpers = largeHelpersForThisMachine();
        double pauseAfterDeaths = 1.0;
        // The time each large-lane helper may spend on fingerprints in one scan (between endings of idle helpers).
        double largeLaneSecondsPerHelper = kLargeLaneSecondsPerHelper;
        // A small picture's decode longer than this counts as long; the long ones of one scan share
        // longPicturesSeconds, after which a decode is cut once it runs long and its file not compared.
        double longPictureSeconds = kLongPictureSeconds;
        double longPicturesSeconds = kLongPicturesSeconds;
        // What the decodes may hold together; the process's shared allowance when none.
        MemoryAllowance* allowance = nullptr;
    };

    // One for each core, within kLeastSmallHelpers and kMostSmallHelpers: a first scan's photos decode side
    // by side, and the exact pass's hashing takes what they leave.
    [[nodiscard]] static int smallHelpersForThisMachine();
    // Two where there are kCoresForTwoLargeHelpers cores or more, else one.
    [[nodiscard]] static int largeHelpersForThisMachine();

    explicit DecoderHelperPool(Settings settings, const platform::Clock& clock = platform::SystemClock::shared());
    DecoderHelperPool(const DecoderHelperPool&) = delete;
    DecoderHelperPool& operator=(const DecoderHelperPool&) = delete;

    // The helpers of this process, of the program beside it or in its install tree's helper folder.
    [[nodiscard]] static DecoderHelperPool& shared();
    // The program the shared helpers run, for a process that is no installed program (tests); before
    // shared() is first called.
    static void useProgramForShared(std::filesystem::path program);

    // The file decoded as `want` says; safe from several threads at once. `testFault` goes in the request,
    // where only a helper built for tests reads it.
    [[nodiscard]] DecodeOutcome decode(const std::string& path, DecodeWant want, int side, std::uint32_t testFault = 0);
    // Ends the helpers no request is using and the launchers, so that they hold no memory between scans.
    // The scan's times start again.
    void endIdleHelpers();
    // Tells them to end without waiting for it: they end beside what the caller does next, and
    // endIdleHelpers() or a new request reaps them. The scan's times start again.
    void beginEndingIdleHelpers();
    // How many requests the helpers answer side by side.
    [[nodiscard]] std::size_t requestsAtOnce() const { return small_.size() + large_.size(); }
    // How many helpers were started so far.
    [[nodiscard]] std::size_t helpersStarted() const;

private:
    struct Slot {
        std::unique_ptr<DecoderHelperProcess> helper;
        bool busy = false;
        // Whether another request was decoding as this one began, and the number this one began as.
        bool beside = false;
        std::uint64_t begun = 0;
    };

    // The slot a request asks for: of its lane's helpers (the small lane's when there are no others), alone
    // after others ended beside it, and whether its time counts in the scan's time for the large lane.
    struct SlotWanted {
        DecodeLane lane = DecodeLane::small;
        bool alone = false;
        bool onLaneTime = false;
    };
    // What a request did with its slot: whether its helper died, and the time it adds to the scan's times.
    struct SlotUse {
        bool died = false;
        bool alone = false;
        double largeLaneSeconds = 0;
        double longPictureSeconds = 0;
    };

    [[nodiscard]] DecodeOutcome decodeOpened(int fd, const DecodeRequest& request, const SlotWanted& wanted);
    // A free slot of the lane, waited for (for one alone, until no other decodes); then started when it does
    // not run. None when the large lane's time is up for a fingerprint.
    Slot* acquire(const SlotWanted& wanted);
    // Frees the slot, adding the request's time to the scan's times it counts in; whether another request
    // decoded beside the one it held.
    bool release(Slot& slot, const SlotUse& use);
    [[nodiscard]] bool longPicturesTimeIsUp() const;
    [[nodiscard]] bool anyOtherBusy(const Slot& slot) const;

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
    std::uint64_t requestsBegun_ = 0;
    // Requests waiting to decode alone, and whether one does.
    int aloneWaiting_ = 0;
    bool aloneRunning_ = false;
    // The time large-lane fingerprints, and small pictures that decoded long, took in this scan.
    double largeLaneSeconds_ = 0;
    double longPicturesSeconds_ = 0;
};

}  // namespace zentrel::scanners
