// zentrel-cli intent: runs one of the app's intents ("Smart Cleanup", "Scan
// Category", "Free Up Space") on a scan view model over the given home, as
// the desktop would run it on the app's. "Smart Cleanup" and "Free Up Space"
// clean the recommended safe items without asking, so they need an explicit
// --home, and every item they removed is listed as `clean` lists it. "Scan
// Category" scans its category, as the window does when it opens it.

#include "app/cli/CleanReport.hpp"
#include "app/cli/CliCategories.hpp"
#include "app/cli/CliCommand.hpp"
#include "app/cli/ScanViewModelSetup.hpp"
#include "app/cli/TerminalText.hpp"
#include "model/CategoryTitle.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/AppIntents.hpp"

#include <iostream>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

// False when the clean ended in an error (its record not saved, say).
bool describeOutcome(const viewmodels::ScanViewModel& viewModel, const CleanReport& report, const std::string& home) {
    const auto& state = viewModel.scanState();
    if (report.result()) {
        report.printSummary();
        if (const auto* error = std::get_if<model::scan_state::Error>(&state)) {
            std::cout << localizedFormat("Failed: %@", {error->message}) << "\n";
            return false;
        }
        report.printUndo(home);
    } else if (const auto* error = std::get_if<model::scan_state::Error>(&state)) {
        std::cout << localizedFormat("Failed: %@", {error->message}) << "\n";
        return false;
    } else if (!viewModel.cleanFailures().empty()) {
        std::cout << localizedFormat(N_COUNTED("%lld item(s) could not be cleaned"), {std::to_string(viewModel.cleanFailures().size())})
                  << "\n";
    } else {
        std::cout << localized("Nothing to clean") << "\n";
    }
    return true;
}

int runIntent(const Arguments& arguments) {
    const auto names = arguments.operands();
    if (names.size() != 1) {
        std::cerr << "zentrel-cli: " << localized("name one intent: \"Smart Cleanup\", \"Scan Category\" or \"Free Up Space\"")
                  << "\n";
        return 2;
    }
    const auto& name = names.front();
    const bool cleans = name == viewmodels::SmartCleanupIntent::title || name == viewmodels::FreeUpSpaceIntent::title;
    if (!cleans && name != viewmodels::ScanCategoryIntent::title) {
        std::cerr << "zentrel-cli: " << localizedFormat("no intent is named \"%@\"", {name}) << "\n";
        return 2;
    }
    if (cleans && !arguments.option("--home")) {
        std::cerr << "zentrel-cli: " << localizedFormat("\"%@\" may delete files; name the home folder with --home DIR", {name})
                  << "\n";
        return 2;
    }
    std::optional<viewmodels::ScanCategoryChoice> choice;
    if (name == viewmodels::ScanCategoryIntent::title) {
        const auto raw = arguments.option("--category");
        choice = raw ? viewmodels::scanCategoryChoiceNamed(*raw, categoriesOf(arguments)) : std::nullopt;
        // An unknown name is refused with the names that are known.
        if (raw && !choice) static_cast<void>(categoryNamed(*raw, categoriesOf(arguments)));
        if (!choice) {
            std::cerr << "zentrel-cli: " << localized("\"Scan Category\" needs --category with one of:") << " "
                      << categoryNames(categoriesOf(arguments)) << "\n";
            return 2;
        }
    }

    const auto layout = hostLayout(arguments);
    ScanSetup setup(layout, hostTable(arguments, platform::PosixFileSystem::shared()));
    ScanViewModelSetup screen(setup, layout, arguments.option("--home").has_value());
    auto viewModel = std::shared_ptr<viewmodels::ScanViewModel>(&screen.viewModel(), [](auto*) {});
    viewmodels::IntentBridge bridge;
    bridge.registerViewModel(viewModel);
    CleanReport report(screen);

    if (choice) {
        const auto category = viewmodels::categoryType(*choice);
        viewmodels::ScanCategoryIntent{*choice}.perform(bridge);
        // The window scans a category as it opens it; here nothing opens, so it is scanned at once.
        viewModel->scanCategory(category, false);
        screen.waitUntilIdle();
        const auto figures = viewModel->categoryFigures(category);
        std::cout << localizedFormat(N_COUNTED("Scanned %@: found %@ in %lld items"),
                                     {model::categoryTitle(category, model::ViewMode::recommended),
                                      platform::formatByteCount(figures.bytes), std::to_string(figures.itemCount.value_or(0))})
                  << "\n";
        return 0;
    }
    if (name == viewmodels::SmartCleanupIntent::title) {
        viewmodels::SmartCleanupIntent{}.perform(bridge);
    } else if (viewModel->result().items.empty() && !viewModel->prefs().lastScanDate()) {
        // It cleans what a stored scan found, and there is none: it does nothing.
        std::cout << localizedFormat("No scan is stored yet, so nothing was cleaned; make one with: %@",
                                     {"zentrel-cli scan --home " + terminalText(layout.home.string())})
                  << "\n";
        return 0;
    } else {
        viewmodels::FreeUpSpaceIntent{}.perform(bridge);
    }
    screen.waitUntilIdle();
    return describeOutcome(*viewModel, report, layout.home.string()) ? 0 : 1;
}

CliCommandRegistration intent{
    {.name = "intent",
     .usage = N_("intent \"Smart Cleanup\"|\"Free Up Space\" --home DIR | intent \"Scan Category\" --category NAME"),
     .summary = N_("Run one of the app's intents on a scan of the given home; \"Smart Cleanup\" and \"Free Up Space\" "
                   "clean the recommended safe items without asking and list what they removed"),
     .options = withHostTableOptions({{"--category", ValueKind::text}}),
     .operands = ValueKind::text,
     .run = runIntent}};

}  // namespace
}  // namespace zentrel::cli
