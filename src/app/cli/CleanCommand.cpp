// zentrel-cli clean: scans the given home folder, then deletes the items the
// user names, by path or by category, through the window's own scan and clean:
// a category gives what the window selects in it by default, a review item
// goes only when named by its path, and the stored figures and history follow
// the clean. Privacy changes are backed up and recorded in the sweep log, so
// `undo` can put them back for a day. It never runs on the real home folder by
// default.

#include "app/cli/CliCategories.hpp"
#include "app/cli/CliCommand.hpp"
#include "app/cli/CleanReport.hpp"
#include "app/cli/ScanSetup.hpp"
#include "app/cli/ScanViewModelSetup.hpp"
#include "app/cli/TerminalText.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"

#include <iostream>
#include <set>
#include <variant>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

constexpr std::string_view kCategoryPrefix = "category:";

// Whether a category selection takes the item: what the window selects by
// default (selected, safe and recommended). Review items, a duplicate group's
// kept copy and entries for every user go only when named by path, if at all.
bool takenByCategory(const model::CleanItem& item) {
    return item.isSelected && item.isSafeRecommendation() && !item.isDuplicateKeeper && !item.isReadOnly;
}

// The ids of the scanned items the selections name; an error text when a
// selection names nothing.
std::variant<std::set<platform::Uuid>, std::string> select(const engine::CleanerEngine::Items& scanned,
                                                           const std::vector<std::string>& selections,
                                                           const std::vector<model::CategoryType>& offered) {
    std::set<platform::Uuid> chosen;
    for (const auto& selection : selections) {
        bool found = false;
        if (selection.rfind(kCategoryPrefix, 0) == 0) {
            const auto name = selection.substr(kCategoryPrefix.size());
            const auto category = categoryNamed(name, offered);
            bool listed = false;
            for (const auto& item : scanned) {
                if (item.category != category) continue;
                listed = true;
                if (!takenByCategory(item)) continue;
                chosen.insert(item.id);
                found = true;
            }
            if (listed && !found)
                return localizedFormat("nothing in \"%@\" is selected by default; name its items one by one with --select PATH",
                                       {terminalText(selection, Stream::error)});
        } else {
            const auto path = plainAbsolute(selection).string();
            for (const auto& item : scanned) {
                if (!item.path.empty() && item.path == path) {
                    if (item.isReadOnly)
                        return localizedFormat("\"%@\" is for every user; only an administrator can remove it",
                                               {terminalText(path, Stream::error)});
                    chosen.insert(item.id);
                    found = true;
                }
            }
        }
        if (!found) return localizedFormat("the scan found nothing for \"%@\"", {terminalText(selection, Stream::error)});
    }
    return chosen;
}

int runClean(const Arguments& arguments) {
    if (!arguments.option("--home")) {
        std::cerr << "zentrel-cli: " << localized("clean deletes files; name the home folder to clean with --home DIR") << "\n";
        return 2;
    }
    const auto selections = arguments.options("--select");
    if (selections.empty()) {
        std::cerr << "zentrel-cli: " << localized("name what to clean with --select PATH or --select category:NAME") << "\n";
        return 2;
    }
    const auto layout = hostLayout(arguments);
    ScanSetup setup(layout, hostTable(arguments, platform::PosixFileSystem::shared()));
    // The window's scan and clean, whose figures and history are stored in the home's settings.
    ScanViewModelSetup screen(setup, layout, true);
    auto& viewModel = screen.viewModel();
    viewModel.resetScan(true);
    viewModel.startScan({.quick = true});
    screen.waitUntilIdle();
    auto selected = select(viewModel.result().items, selections, categoriesOf(arguments));
    if (const auto* error = std::get_if<std::string>(&selected)) {
        std::cerr << "zentrel-cli: " << localizedFormat("%@; nothing was deleted", {*error}) << "\n";
        return 2;
    }
    viewModel.selectOnly(std::get<std::set<platform::Uuid>>(selected), std::nullopt);

    CleanReport report(screen);
    viewModel.startClean(std::nullopt, false);
    screen.waitUntilIdle();
    report.printSummary();
    const auto& result = report.result();
    if (!result) return 1;
    bool recorded = true;
    if (const auto* error = std::get_if<model::scan_state::Error>(&viewModel.scanState())) {
        // Its backups stay: the record in the sweep's own folder is taken over once the settings can be written.
        recorded = false;
        std::cerr << "zentrel-cli: " << error->message << "\n";
    } else if (const auto error = screen.settingsWriteError()) {
        // The history was saved, but not the figures beside it: said once, where the clean's result does not say it.
        recorded = false;
        std::cerr << "zentrel-cli: " << localizedFormat("the clean's figures were not stored: %@", {*error}) << "\n";
    } else {
        report.printUndo(layout.home.string());
    }
    return result->failedKeys.empty() && recorded ? 0 : 1;
}

CliCommandRegistration clean{{.name = "clean",
                              .usage = N_("clean --home DIR [--system-root DIR] [--layout linux|macos] "
                                       "--select PATH|category:NAME ..."),
                              .summary = N_("Scan, then delete the named items: a path names one item, a category what the "
                                            "window selects in it by default (items to review go only by path); "
                                            "privacy changes can be undone for a day"),
                              .options = withHostTableOptions({{"--select", ValueKind::path, true}}),
                              .run = runClean}};

}  // namespace
}  // namespace zentrel::cli
