#pragma once
// One running decoder helper (zentrel-decoder) and the socket the scan talks
// to it over. The helper is started by the launcher, a child of the scan
// with nothing of the scan's but its end of the socket. Each request is
// numbered; what a decode needs is granted from the allowance all helpers
// share and held until the reply, and the helper's data limit is raised by
// the grant meanwhile (HelperDataLimit.hpp). A request that is not answered by its
// deadline has the helper killed and reaped, as has a helper that answers
// out of form or with another request's number. A helper that died is
// started again by the next request; how it died tells whether that was the
// file's doing (killed from outside after its memory passed its grant, it
// was). One that runs more than 64 threads is ended.
//
//   DecoderLauncher launcher(program);
//   DecoderHelperProcess helper(launcher, sharedDecodeAllowance());
//   auto outcome = helper.decode(fd, request, clock, clock.now().addingTimeInterval(10));
//   if (outcome.retryAlone) ...   // killed from outside or out of time beside others

#include "platform/concurrency/Clock.hpp"
#include "scanners/media/client/DecoderLauncher.hpp"
#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/shared/MemoryAllowance.hpp"

#include <sys/types.h>

#include <csignal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zentrel::scanners {

// What one request came to: the reply's header and pixels, checked, or the reason there are none.
struct DecodeOutcome {
    SkipReason reason = SkipReason::notDecodable;
    int width = 0;
    int height = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int channels = 1;  // 1 grey, 3 red, green and blue
    std::vector<std::uint8_t> pixels;
    // Whether the helper ended while it handled the request.
    bool helperDied = false;
    // Whether the helper's end may not be the file's doing (killed from outside, or out of time while others
    // decoded beside it): the request is worth once more alone.
    bool retryAlone = false;
    // The time the request waited for others to give memory back, which is not the file's.
    double secondsWaitingForMemory = 0;
};

class DecoderHelperProcess final {
public:
    DecoderHelperProcess(DecoderLauncher& launcher, MemoryAllowance& allowance)
        : launcher_(&launcher), allowance_(&allowance) {}
    ~DecoderHelperProcess();
    DecoderHelperProcess(const DecoderHelperProcess&) = delete;
    DecoderHelperProcess& operator=(const DecoderHelperProcess&) = delete;

    // Starts the helper unless it runs; false when it cannot be started.
    [[nodiscard]] bool start();
    [[nodiscard]] bool running() const { return pid_ > 0 && !stopping_; }
    // Whether the program cannot be run or refused to run here (its limits or its filter could not be set).
    [[nodiscard]] bool unusable() const { return unusable_ || launcher_->unusable(); }
    // How many times the helper was started.
    [[nodiscard]] std::size_t starts() const { return starts_.load(std::memory_order_relaxed); }
    // Kills the helper without waiting for it to end; stop(), the next start or the end reaps it.
    void beginStop() {
        if (running()) ::kill(pid_, SIGKILL);
        stopping_ = pid_ > 0;
    }
    // Ends the helper; the next request starts it again.
    void stop() {
        if (pid_ > 0) (void)end(EndBy::killing);
    }
    // Hands the helper `fd` with the request (numbered here) and waits for the reply until `deadline`; time
    // spent waiting for the allowance moves the deadline on.
    [[nodiscard]] DecodeOutcome decode(int fd, const DecodeRequest& request, const platform::Clock& clock,
                                       platform::Date deadline);

private:
    struct Ending {
        SkipReason reason;
        bool retryAlone = false;
    };
    // How a helper is ended: given a moment to end after it hung up, then killed all the same; killed here
    // (stopped, or for breaking the rules); or killed here for its deadline.
    enum class EndBy { waiting, killing, killingForDeadline };
    // Ends the helper as `how` says, reaps it and tells why it ended.
    Ending end(EndBy how);
    // Ends a helper that sent something while no request was in hand.
    void endWhenUnasked();
    // Sends the request and waits for its reply; `held` is what the allowance granted it meanwhile.
    DecodeOutcome exchange(int fd, const DecodeRequest& asked, const platform::Clock& clock, platform::Date deadline,
                           std::optional<MemoryAllowance::Reservation>& held);
    // Grants or refuses a need of the request in hand; false when the helper could not be answered.
    bool answerNeed(const MemoryNeed& need, std::uint32_t number, std::optional<MemoryAllowance::Reservation>& held);

    DecoderLauncher* launcher_;
    MemoryAllowance* allowance_;
    std::uint32_t nextNumber_ = 1;
    pid_t pid_ = -1;
    int socket_ = -1;
    // Killed, not yet reaped.
    bool stopping_ = false;
    bool unusable_ = false;
    // What the request in hand was granted, and the helper's resident memory when it was sent, which tell
    // whether a helper killed from outside had passed its grant.
    std::uint64_t grantedBytes_ = 0;
    std::uint64_t restingKilobytes_ = 0;
    double waitedSeconds_ = 0;
    std::atomic<std::size_t> starts_ = 0;
    // Room for the largest reply, kept between requests; only what a reply fills is ever touched.
    std::unique_ptr<std::uint8_t[]> reply_;
};

}  // namespace zentrel::scanners
