// zentrel-cli top: the memory snapshot, its pressure and the heaviest running
// applications of the session it runs in. It only reads /proc and the desktop
// entries; it quits nothing.

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "platform/concurrency/Clock.hpp"
#include "platform/places/HostLayout.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "services/processes/LinuxWorkspace.hpp"
#include "services/processes/ProcessSampler.hpp"
#include "services/processes/ProcfsSystemStatistics.hpp"

#include <charconv>
#include <iostream>

#include <unistd.h>

namespace zentrel::cli {
namespace {

// This command never quits anything.
class NoSignals final : public services::ProcessSignaller {
public:
    // Reports every signal as not sent, so the workspace this command builds can list processes
    // but never stop one.
    bool send(std::int32_t, int) override { return false; }
};

// Memory figures use the byte style meant for memory, not for file sizes.
std::string memory(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::memory); }

// The window's words for the pressure.
std::string pressureText(services::MemoryPressure pressure) {
    switch (pressure) {
    // Normal falls through to the return below, which also covers any pressure value outside these
    // cases.
    case services::MemoryPressure::normal: break;
    case services::MemoryPressure::warning: return platform::localized("Warning");
    case services::MemoryPressure::critical: return platform::localized("Critical");
    }
    return platform::localized("Normal");
}

// "Kernel 1.2 GB": a part of the memory by the window's name for it.
std::string part(std::string_view name, std::int64_t bytes) { return platform::localized(name) + " " + memory(bytes); }

int runTop(const Arguments& arguments) {
    // Ten applications are listed when no --limit is given.
    std::size_t limit = 10;
    if (auto given = arguments.option("--limit")) {
        // Digits only: "-3" is no count, though stoul would wrap it round.
        const auto end = given->data() + given->size();
        // from_chars takes no sign and no spaces. "-3" fails, "12x" stops before the x (stop !=
        // end), and a number too large for size_t fails with result_out_of_range.
        const auto [stop, error] = std::from_chars(given->data(), end, limit);
        if (given->empty() || error != std::errc() || stop != end) {
            std::cerr << "zentrel-cli top: " << platform::localized("--limit needs a number") << "\n";
            // A bad count is a usage error, with status 2, like the parse errors in main.
            return 2;
        }
    }
    const auto home = arguments.option("--home");
    // With --home, the application folders are looked up under that home's layout; without it,
    // under the real one.
    const auto layout = home ? platform::HostLayout::forHome(givenHome(*home)) : realHostLayout();

    services::ProcfsSystemStatistics statistics;
    NoSignals signaller;
    // The workspace looks only at processes of this user, through getuid, and of the session read
    // from /proc for this process's own pid.
    services::LinuxWorkspace workspace(
        {.applicationFolders = services::LinuxWorkspace::applicationFoldersFor(layout.dataHome, layout.systemRoot),
         .userId = ::getuid(),
         .session = services::ThisSession::ofProcess("/proc", ::getpid())},
        signaller);
    // The sampler combines the /proc statistics, the workspace's applications and the system
    // clock.
    services::ProcessSampler sampler(statistics, workspace, platform::SystemClock::shared());

    const auto snapshot = sampler.readMemorySnapshot();
    std::cout << platform::localizedFormat("Memory: %@ used of %@ (pressure: %@)",
                                           {memory(snapshot.used), memory(snapshot.total), pressureText(snapshot.pressure())})
              << "\n  " << part(N_("Free"), snapshot.free) << ", " << part("App", snapshot.app) << ", "
              << part("Wired", snapshot.wired) << ", " << part("Compressed", snapshot.compressed) << ", "
              << part("Cached", snapshot.cached) << "\n";

    const auto apps = sampler.listBoostProcesses(limit);
    // Finding no applications still counts as success, status 0, after the memory lines have been
    // printed.
    if (apps.empty()) {
        std::cout << platform::localized("No running applications found.") << "\n";
        return 0;
    }
    std::cout << platform::localized("Heaviest applications:") << "\n";
    for (const auto& app : apps) {
        // Names go through terminalText before printing, since process names come from outside the
        // program.
        std::cout << "  " << memory(app.residentBytes) << "\t" << terminalText(app.name) << " "
                  << platform::localizedFormat("(process %@)", {std::to_string(app.pid)})
                  << (app.isActive ? " [" + platform::localized("Active") + "]" : "") << "\n";
    }
    return 0;
}

// --limit is declared as plain text, so its number is checked in runTop, not by the argument
// parser.
CliCommandRegistration top{{.name = "top",
                            .usage = N_("top [--limit N] [--home DIR]"),
                            .summary = N_("Show memory use and pressure and the heaviest running applications"),
                            .options = {{"--limit", ValueKind::text}, {"--home", ValueKind::path}},
                            .run = runTop}};

}  // namespace
}  // namespace zentrel::cli
