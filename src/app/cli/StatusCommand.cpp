// zentrel-cli status: the settings, last-scan figures, histories and the
// shared "eco." summary as they are stored. It only reads: the preferences
// work on scratch copies of the stored suites.

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "model/SharedEcosystemState.hpp"
#include "model/StoredMoment.hpp"
#include "model/UserPreferences.hpp"
#include "platform/desktop/XdgAutostartLoginItem.hpp"
#include "platform/input/InputMethodStatus.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"
#include "platform/settings/MemoryDefaultsStore.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/RelativeDateFormatter.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

std::string onOff(bool value) { return localized(value ? "on" : N_("off")); }

// A stored moment in words; none when it is no moment (see storedMoment).
std::optional<std::string> whenText(const platform::DefaultsStore& suite, std::string_view key) {
    const auto now = platform::SystemClock::shared().now();
    const auto moment = model::storedMoment(suite.real(key), now);
    if (!moment) return std::nullopt;
    return platform::formatRelativeFull(*moment, now, platform::Localization::shared().language());
}

std::string bytesText(const platform::DefaultsStore& suite, std::string_view key) {
    return platform::formatByteCount(model::truncatedBytes(suite.real(key)));
}

// What the window shares for a widget outside it, in words: the last scan
// (everything it found, and what of it is safe to free, the figure the
// window shows) and the last clean.
void printSharedSummary(const platform::DefaultsStore& suite) {
    bool any = false;
    if (const auto scanned = whenText(suite, "eco.lastScanDate")) {
        std::cout << "  "
                  << localizedFormat(N_COUNTED("last scan %@: found %@ in %lld items, of which %@ is safe to free"),
                                     {*scanned, bytesText(suite, "eco.lastScanFoundBytes"),
                                      std::to_string(std::max<std::int64_t>(suite.integer("eco.lastScanItemCount"), 0)),
                                      bytesText(suite, "eco.lastSafeCleanableBytes")})
                  << "\n";
        any = true;
    }
    if (const auto cleaned = whenText(suite, "eco.lastCleaningDate")) {
        std::cout << "  "
                  << localizedFormat("last clean %@: freed %@", {*cleaned, bytesText(suite, "eco.lastCleaningFreedBytes")})
                  << "\n";
        any = true;
    }
    if (!any) std::cout << "  " << localized("(nothing stored yet)") << "\n";
}

// The typing mode by the window's name for it. One never chosen is decided
// by each session of the window: the input method where IBus runs, else the
// key tap. What it comes to is told for this user's own session only.
std::string typingMode(const model::UserPreferences& prefs, const Arguments& arguments) {
    if (prefs.hasChosenVietIMEIntegrationMode()) return localized(typing::label(prefs.vietIMEIntegrationMode()));
    if (arguments.option("--home")) return localized("automatic");
    const bool ibusRuns = platform::IBusInputMethodStatus().isRunning();
    const auto resolved = ibusRuns ? typing::VietIMEIntegrationMode::imkit : typing::VietIMEIntegrationMode::cgEvent;
    return localizedFormat("automatic (%@)", {localized(typing::label(resolved))});
}

int runStatus(const Arguments& arguments) {
    const auto layout = hostLayout(arguments);
    const auto standardFile = layout.defaultsFile(platform::kStandardSuite);
    const auto suiteFile = layout.defaultsFile(platform::kAppGroupSuite);
    auto standard = platform::MemoryDefaultsStore::copyOf(platform::JsonFileDefaultsStore(standardFile));
    auto suite = platform::MemoryDefaultsStore::copyOf(platform::JsonFileDefaultsStore(suiteFile));
    const auto storedSuite = platform::MemoryDefaultsStore::copyOf(suite);

    std::ostringstream silenced;  // the shared state may report on standard output
    auto* previous = std::cout.rdbuf(silenced.rdbuf());
    model::SharedEcosystemState shared(&suite, standard);
    std::cout.rdbuf(previous);
    model::UserPreferences prefs(standard, platform::SystemClock::shared(), shared,
                                 platform::Localization::shared().language());

    std::cout << localizedFormat("Settings: %@", {terminalText(standardFile.string())}) << "\n";
    std::cout << "  " << localizedFormat("results view: %@", {localized(prefs.viewMode() == model::ViewMode::advanced ? "Advanced" : "Recommended")}) << "\n";
    std::cout << "  " << localizedFormat("automatic scan due: %@", {localized(prefs.isAutoScanDue() ? "yes" : N_("no"))}) << "\n";
    std::cout << "  " << prefs.lastScanSummary().value_or(localized("Never scanned")) << "\n";
    const auto plan = prefs.hasSmartCleanupPlan()
                          ? platform::formatByteCount(static_cast<std::int64_t>(prefs.lastSmartCleanupPlan()->totalBytes))
                          : localized("none");
    std::cout << "  " << localizedFormat("smart cleanup plan: %@", {plan}) << "\n";
    std::cout << "  "
              << localizedFormat("cleans recorded: %@, freed in all: %@",
                                 {std::to_string(prefs.cleaningHistory().size()),
                                  platform::formatByteCount(model::truncatedBytes(standard.real("totalFreedAllTime")))})
              << "\n";
    std::cout << "  " << localizedFormat("privacy sweeps that can be undone: %@", {std::to_string(prefs.sweepLog().size())})
              << "\n";
    std::cout << "  "
              << localizedFormat("typing: %@, %@, rules %@, marked text %@",
                                 {std::string(typing::rawValue(prefs.vietIMEMethod())), typingMode(prefs, arguments),
                                  onOff(prefs.vietIMERuleEngineEnabled()), onOff(prefs.vietIMEUseMarkedText())})
              << "\n";
    std::cout << "  " << localizedFormat("daily energy digest: %@", {onOff(prefs.energyDigestEnabled())}) << "\n";
    std::cout << "  " << localizedFormat("automatic update checks: %@", {onOff(prefs.automaticUpdateChecksEnabled())})
              << "\n";
    platform::XdgAutostartLoginItem loginItem(layout.configHome, {});
    std::cout << "  " << localizedFormat("start at login: %@", {onOff(loginItem.isRegistered())}) << "\n";

    std::cout << localizedFormat("Shared summary: %@", {terminalText(suiteFile.string())}) << "\n";
    printSharedSummary(storedSuite);
    return 0;
}

CliCommandRegistration status{
    {.name = "status",
     .usage = N_("status [--home DIR]"),
     .summary = N_("Print the stored settings, last-scan figures and shared summary (reads only)"),
     .options = withHostOptions({}),
     .run = runStatus}};

}  // namespace
}  // namespace zentrel::cli
