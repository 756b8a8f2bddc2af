/*
 * Measures the time from construction to the first interactive frame, once. It stores the time in
 * the defaults and, when a folder is given, as whole milliseconds in a text file there.
 */
#include "services/desktop/LaunchTiming.hpp"

#include "platform/files/AtomicFile.hpp"

#include <algorithm>
#include <string>

namespace zentrel::services {

LaunchTiming::LaunchTiming(const platform::Clock& clock, platform::DefaultsStore& defaults,
                           std::filesystem::path applicationSupport)
    : clock_(clock),
      defaults_(defaults),
      applicationSupport_(std::move(applicationSupport)),
      launchTime_(clock.now()) {}

void LaunchTiming::recordFirstInteractiveFrame() {
    // Only the first call records; later frames change nothing.
    if (recorded_) return;
    recorded_ = true;
    const double elapsed = clock_.now().timeIntervalSince1970() - launchTime_.timeIntervalSince1970();
    // Floored at 1 ms, so a clock that has not moved still stores a positive time.
    const double milliseconds = std::max(elapsed * 1000.0, 1.0);
    defaults_.setReal("lastColdLaunchMs", milliseconds);
    const auto whole = static_cast<long long>(milliseconds);
    if (!applicationSupport_.empty()) {
        std::error_code ignored;
        const auto& folder = applicationSupport_;
        // Folder creation errors are ignored; the write below is attempted anyway.
        std::filesystem::create_directories(folder, ignored);
        (void)platform::writeFileAtomically(folder / "lastColdLaunchMs.txt", std::to_string(whole));
    }
}

}  // namespace zentrel::services
