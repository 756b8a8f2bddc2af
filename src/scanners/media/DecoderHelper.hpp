#pragma once
// One running decoder helper (zentrel-decoder) and the socket the scan talks
// to it over. The helper is started by the launcher, a child of the scan
// with nothing of the scan's but its end of the socket; a request that is
// not answered by its deadline has the helper killed and reaped, as has a
// helper that answers out of form. A helper that died is started again by
// the next request.
//
//   DecoderLauncher launcher(program);
//   DecoderHelper helper(launcher);
//   auto outcome = helper.decode(fd, request, clock, clock.now().addingTimeInterval(10));
//   if (outcome.reason == SkipReason::tooSlow) ...   // the helper was killed

#include "platform/concurrency/Clock.hpp"
#include "scanners/media/DecodeMessages.hpp"
#include "scanners/media/DecoderLauncher.hpp"

#include <sys/types.h>

#include <csignal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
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
};

class DecoderHelper final {
public:
    explicit DecoderHelper(DecoderLauncher& launcher) : launcher_(&launcher) {}
    ~DecoderHelper();
    DecoderHelper(const DecoderHelper&) = delete;
    DecoderHelper& operator=(const DecoderHelper&) = delete;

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
        if (pid_ > 0) (void)end(true);
    }
    // Hands the helper `fd` with the request and waits for the reply until `deadline`.
    [[nodiscard]] DecodeOutcome decode(int fd, const DecodeRequest& request, const platform::Clock& clock,
                                       platform::Date deadline);

private:
    // Kills the helper when it still runs, reaps it and tells why it ended.
    SkipReason end(bool kill);

    DecoderLauncher* launcher_;
    pid_t pid_ = -1;
    int socket_ = -1;
    // Killed, not yet reaped.
    bool stopping_ = false;
    bool unusable_ = false;
    std::atomic<std::size_t> starts_ = 0;
    // Room for the largest reply, kept between requests; only what a reply fills is ever touched.
    std::unique_ptr<std::uint8_t[]> reply_;
};

}  // namespace zentrel::scanners
