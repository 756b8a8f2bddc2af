/*
 * Runs every decode in a helper process drawn from two lanes of slots, each lane started by its
 * own launcher. decode opens the file, reads its first bytes to choose a lane, and passes the
 * descriptor to decodeOpened. decodeOpened acquires a slot, decodes against a deadline on the
 * clock, and releases the slot. A request whose outcome asks to be retried alone runs once more
 * with nothing else decoding. Busy flags, the alone counters, consecutive deaths and the lane-time
 * and long-picture totals are all guarded by mutex_, and every release wakes all waiters on
 * freed_.
 */
#include "scanners/media/client/DecoderHelperPool.hpp"

#include "platform/places/ProgramFolders.hpp"
#include "scanners/media/client/DecodeAllowance.hpp"
#include "scanners/media/messages/DecodeWant.hpp"
#include "scanners/media/shared/PictureFormat.hpp"
#include "scanners/media/shared/VideoContainer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <span>
#include <chrono>
#include <thread>

namespace zentrel::scanners {

namespace {

constexpr const char* kProgramName = "zentrel-decoder";
// Once this many requests in a row have lost their helper, the next helper start sleeps
// pauseAfterDeaths first. Any request whose helper survives resets the count in release.
constexpr int kDeathsBeforePause = 3;

std::filesystem::path& programForShared() {
    static std::filesystem::path program;
    return program;
}

// Returns the first executable candidate found in the helper folders, or an empty path when there
// is none; decode then answers helperUnavailable.
std::filesystem::path installedProgram() {
    for (const auto& folder : platform::helperFolders(platform::runningProgramFolder())) {
        const auto candidate = folder / kProgramName;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Closes the file on every return path of decode, including after the retry alone. A negative fd
// from a failed open is left untouched.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

DecoderHelperPool::DecoderHelperPool(Settings settings, const platform::Clock& clock)
    : settings_(std::move(settings)),
      clock_(&clock),
      // With no helper for the rest, the small pictures' helpers read everything.
      smallLauncher_(settings_.program, settings_.largeHelpers > 0),
      largeLauncher_(settings_.program),
      small_(settings_.smallHelpers),
      large_(settings_.largeHelpers) {
    if (!settings_.allowance) settings_.allowance = &sharedDecodeAllowance();
}

int DecoderHelperPool::smallHelpersForThisMachine() {
    // A machine that reports 0 cores is clamped up to the least count.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), kLeastSmallHelpers, kMostSmallHelpers);
}

int DecoderHelperPool::largeHelpersForThisMachine() {
    return std::thread::hardware_concurrency() >= kCoresForTwoLargeHelpers ? 2 : 1;
}

DecoderHelperPool& DecoderHelperPool::shared() {
    static DecoderHelperPool helpers(Settings{
        .program = programForShared().empty() ? installedProgram() : programForShared()});
    return helpers;
}

void DecoderHelperPool::useProgramForShared(std::filesystem::path program) { programForShared() = std::move(program); }

// Counts starts over the pool's whole life, including restarts after deaths. Slots that were never
// used have no helper and add nothing.
std::size_t DecoderHelperPool::helpersStarted() const {
    const std::lock_guard lock(mutex_);
    std::size_t started = 0;
    for (const auto* slots : {&small_, &large_})
        for (const auto& slot : *slots) started += slot.helper ? slot.helper->starts() : 0;
    return started;
}

// Takes the lock only after beginEndingIdleHelpers has released it, so the stops below only reap.
// Busy slots are skipped, so helpers in use keep running.
void DecoderHelperPool::endIdleHelpers() {
    // All are told first, so that they end side by side.
    beginEndingIdleHelpers();
    const std::lock_guard lock(mutex_);
    for (auto* slots : {&small_, &large_})
        for (auto& slot : *slots)
            if (!slot.busy && slot.helper) slot.helper->stop();
    smallLauncher_.stop();
    largeLauncher_.stop();
}

void DecoderHelperPool::beginEndingIdleHelpers() {
    const std::lock_guard lock(mutex_);
    // Clearing both time totals gives the next scan a fresh budget for the large lane and for long
    // pictures.
    largeLaneSeconds_ = 0;
    longPicturesSeconds_ = 0;
    for (auto* slots : {&small_, &large_})
        for (auto& slot : *slots)
            if (!slot.busy && slot.helper) slot.helper->beginStop();
    smallLauncher_.beginStop();
    largeLauncher_.beginStop();
}

DecodeOutcome DecoderHelperPool::decode(const std::string& path, DecodeWant want, int side, std::uint32_t testFault) {
    // Only a regular file, no link followed; a pipe or a device cannot hang the open.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)};
    struct stat status {};
    // A file that cannot be opened or is not regular gets a default-built outcome before any
    // helper is asked.
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return {};
    // This check comes after the open, so a missing file is reported as undecodable rather than as
    // a missing helper.
    if (settings_.program.empty()) return {.reason = SkipReason::helperUnavailable};
    std::array<unsigned char, 16> head{};
    const auto headBytes = ::pread(file.fd, head.data(), head.size(), 0);
    // Only up to 16 leading bytes are examined; a short read gives a shorter span, and a failed
    // read gives an empty one.
    const auto headSpan = std::span(head.data(), headBytes > 0 ? static_cast<std::size_t>(headBytes) : 0);
    // A file that is no listed container reaches no demuxer.
    if (want == DecodeWant::videoFingerprint && videoContainerOf(headSpan) == VideoContainer::none) return {};
    const auto lane = laneOf(want, pictureFormatOf(headSpan));
    const DecodeRequest request{.want = want, .side = side, .testFault = testFault};
    // Time counts against the large lane only when that lane has helpers and countsLaneTime
    // accepts the request's kind.
    SlotWanted wanted{.lane = lane, .onLaneTime = lane == DecodeLane::large && !large_.empty() && countsLaneTime(want)};
    auto outcome = decodeOpened(file.fd, request, wanted);
    if (!outcome.retryAlone) return outcome;
    wanted.alone = true;
    auto alone = decodeOpened(file.fd, request, wanted);
    // Out of time alone, the file is too slow; ended from outside again, it is not compared this time.
    if (alone.reason == SkipReason::tooSlow) alone.retryAlone = false;
    return alone;
}

// A null slot means the large lane's time was already spent while waiting; the request is answered
// laneTimeUp without decoding.
DecodeOutcome DecoderHelperPool::decodeOpened(int fd, const DecodeRequest& request, const SlotWanted& wanted) {
    Slot* slot = acquire(wanted);
    if (!slot) return {.reason = SkipReason::laneTimeUp};
    // A small picture's decode is cut once it runs long when the scan's time for long ones is spent.
    const bool picture = wanted.lane == DecodeLane::small;
    const bool cut = picture && longPicturesTimeIsUp();
    // With secondsPerRequest 10 and longPictureSeconds 2, for example, a cut picture gets a 2 s
    // deadline instead of 10 s.
    const double seconds = cut ? std::min(settings_.secondsPerRequest, settings_.longPictureSeconds) : settings_.secondsPerRequest;
    const auto started = clock_->now();
    auto outcome = slot->helper->decode(fd, request, *clock_, started.addingTimeInterval(seconds));
    // Time the helper spent waiting for memory is subtracted, so only decoding counts toward
    // either budget.
    const double decoding = clock_->now().timeIntervalSince(started) - outcome.secondsWaitingForMemory;
    const bool besideOthers =
        release(*slot, {.died = outcome.helperDied,
                        .alone = wanted.alone,
                        .largeLaneSeconds = wanted.onLaneTime ? decoding : 0,
                        .longPictureSeconds = picture && decoding > settings_.longPictureSeconds ? decoding : 0});
    // A kill under the shortened deadline is reported as pictureTimeUp, which separates it from a
    // file too slow under the full deadline.
    if (cut && outcome.helperDied && outcome.reason == SkipReason::tooSlow) return {.reason = SkipReason::pictureTimeUp};
    // Ended with nothing else decoding beside it, the file had the helpers to itself: no retry alone.
    if (!besideOthers) outcome.retryAlone = false;
    return outcome;
}

DecoderHelperPool::Slot* DecoderHelperPool::acquire(const SlotWanted& wanted) {
    // When there are no large helpers, large-lane requests share the small slots.
    auto& slots = wanted.lane == DecodeLane::large && !large_.empty() ? large_ : small_;
    const double laneSeconds = settings_.largeLaneSecondsPerHelper * static_cast<double>(large_.size());
    const bool alone = wanted.alone;
    const auto anyBusy = [&] {
        for (const auto* all : {&small_, &large_})
            for (const auto& candidate : *all)
                if (candidate.busy) return true;
        return false;
    };
    std::unique_lock lock(mutex_);
    // The alone request is counted before it waits, so other requests stop taking slots while it
    // waits.
    if (alone) ++aloneWaiting_;
    Slot* slot = nullptr;
    // The predicate succeeds either with a free slot or, when lane time is spent, with none. The
    // lane check comes first, so such a request gives up even when a slot is free.
    freed_.wait(lock, [&] {
        if (wanted.onLaneTime && largeLaneSeconds_ >= laneSeconds) return true;
        // One alone waits until nothing else decodes, and nothing new starts while it waits or runs.
        if (aloneRunning_ || (alone ? anyBusy() : aloneWaiting_ > 0)) return false;
        for (auto& candidate : slots)
            if (!candidate.busy) slot = &candidate;
        return slot != nullptr;
    });
    if (alone) --aloneWaiting_;
    // Giving up lowered aloneWaiting_, so requests blocked on it are woken to check again.
    if (!slot) {
        freed_.notify_all();
        return nullptr;
    }
    aloneRunning_ = alone;
    slot->busy = true;
    slot->beside = anyOtherBusy(*slot);
    // The sequence number taken here lets release tell whether any request began after this one.
    slot->begun = requestsBegun_++;
    if (!slot->helper)
        slot->helper = std::make_unique<DecoderHelperProcess>(&slots == &small_ ? smallLauncher_ : largeLauncher_,
                                                       *settings_.allowance);
    // The pause and the start happen outside the lock, so other acquires and releases go on
    // meanwhile. The slot is already busy, so no one else takes it. An unusable helper is not
    // started again.
    if (!slot->helper->running() && !slot->helper->unusable()) {
        const bool pause = deathsInARow_ >= kDeathsBeforePause;
        lock.unlock();
        if (pause) std::this_thread::sleep_for(std::chrono::duration<double>(settings_.pauseAfterDeaths));
        (void)slot->helper->start();
        lock.lock();
    }
    return slot;
}

bool DecoderHelperPool::anyOtherBusy(const Slot& slot) const {
    for (const auto* all : {&small_, &large_})
        for (const auto& candidate : *all)
            if (candidate.busy && &candidate != &slot) return true;
    return false;
}

bool DecoderHelperPool::longPicturesTimeIsUp() const {
    const std::lock_guard lock(mutex_);
    return longPicturesSeconds_ >= settings_.longPicturesSeconds;
}

bool DecoderHelperPool::release(Slot& slot, const SlotUse& use) {
    bool beside = false;
    {
        const std::lock_guard lock(mutex_);
        // Another request ran beside this one when one was busy as it began or is now, or began meanwhile.
        beside = slot.beside || anyOtherBusy(slot) || requestsBegun_ != slot.begun + 1;
        deathsInARow_ = use.died ? deathsInARow_ + 1 : 0;
        slot.busy = false;
        if (use.alone) aloneRunning_ = false;
        largeLaneSeconds_ += use.largeLaneSeconds;
        longPicturesSeconds_ += use.longPictureSeconds;
    }
    // All waiters are woken because each waits on a different condition: a free slot in its lane,
    // no busy slot, or spent lane time.
    freed_.notify_all();
    return beside;
}

}  // namespace zentrel::scanners
