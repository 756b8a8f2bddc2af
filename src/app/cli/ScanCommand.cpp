// zentrel-cli scan: the full scan (or one category's) over the home folder,
// items grouped by category with sizes and totals. It deletes nothing; a
// full scan stores its figures in the settings of a home given with --home.

#include "app/cli/CliCategories.hpp"
#include "app/cli/CliCommand.hpp"
#include "app/cli/ScanSetup.hpp"
#include "app/cli/ScanViewModelSetup.hpp"
#include "app/cli/TerminalText.hpp"
#include "model/CategoryNames.hpp"
#include "model/CategoryTitle.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/CleanFigureText.hpp"
#include "viewmodels/CountedItems.hpp"
#include "viewmodels/DuplicateWalkNotice.hpp"

#include "platform/text/LosslessText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <map>

namespace zentrel::cli {
namespace {

// A category as the window and the report name it.
std::string categoryTitle(model::CategoryType category) {
    return model::categoryTitle(category, model::ViewMode::recommended);
}

nlohmann::json itemJson(const model::CleanItem& item) {
    // "category" is the stored name scripts have read; "categoryName" the one --category takes.
    nlohmann::json json = {{"category", std::string(model::rawValue(item.category))},
                           {"categoryName", std::string(model::shortName(item.category))},
                           {"sizeBytes", item.sizeBytes},
                           {"selected", item.isSelected},
                           {"safety", item.safetyLevel == model::SafetyLevel::safe ? "safe" : "review"}};
    // Names on disk need not be UTF-8: their exact bytes go beside the readable text.
    // A privacy item's name is the title of its store, in the words of this desktop.
    platform::putLosslessText(json, "name", item.category == model::CategoryType::privacy ? platform::localized(item.name) : item.name);
    platform::putLosslessText(json, "path", item.path);
    platform::putLosslessText(json, "subcategory", item.subcategory);
    platform::putLosslessText(json, "friendlyName", item.friendlyName);
    if (item.isReadOnly) json["readOnly"] = true;
    // Blocks it shares with other files could not be read: its size is the most it frees.
    if (item.sizeIsAtMost) json["sizeIsAtMost"] = true;
    // The copy a duplicate group keeps; its size is what a clean frees of it, none.
    if (item.isDuplicateKeeper) json["keep"] = true;
    if (item.warningMessage) json["warning"] = *item.warningMessage;
    if (item.suggestedCommand) json["suggestedCommand"] = *item.suggestedCommand;
    return json;
}

// Where the duplicate walk stopped, beside each Duplicates item: the list
// keeps its shape, one entry per item.
nlohmann::json walkStopJson(const scanners::CandidateLimitStop& stop) {
    nlohmann::json json = {{"limit", stop.limit}, {"notReached", nlohmann::json::array()}};
    platform::putLosslessText(json, "at", stop.stoppedAt);
    for (const auto& root : stop.rootsNotReached) {
        nlohmann::json entry = nlohmann::json::object();
        platform::putLosslessText(entry, "path", root);
        json["notReached"].push_back(std::move(entry));
    }
    return json;
}

// The sizes whose files were not all compared, beside each Duplicates item.
nlohmann::json cappedSizesJson(const std::vector<scanners::CappedSizeGroup>& sizes) {
    nlohmann::json json = nlohmann::json::array();
    for (const auto& size : sizes)
        json.push_back({{"sizeBytes", size.sizeBytes}, {"files", size.files}, {"compared", size.compared}});
    return json;
}

// What the duplicates scan left uncompared: where its walk stopped, the sizes it compared only in part and
// the pictures and videos it could not decode.
struct DuplicateGaps {
    std::optional<scanners::CandidateLimitStop> stop;
    std::vector<scanners::CappedSizeGroup> cappedSizes;
    scanners::MediaSkipCounts media;
};

void printGrouped(const engine::CleanerEngine::Items& items, const DuplicateGaps& gaps) {
    const auto notice = viewmodels::duplicateScanNotice(gaps.stop, gaps.cappedSizes, gaps.media);
    std::map<model::CategoryType, std::vector<const model::CleanItem*>> byCategory;
    for (const auto& item : items) byCategory[item.category].push_back(&item);
    viewmodels::CleanFigure total;
    std::size_t count = 0;
    for (const auto& [category, members] : byCategory) {
        // What only an administrator can remove is listed apart and frees nothing here.
        std::vector<const model::CleanItem*> readOnly;
        viewmodels::CleanFigure sum;
        for (const auto* item : members) {
            if (item->isReadOnly) {
                readOnly.push_back(item);
                continue;
            }
            sum.add(*item);
        }
        std::cout << categoryTitle(category) << " (" << viewmodels::cleanFigureText(sum) << ")\n";
        if (category == model::CategoryType::duplicates && notice) std::cout << "  " << *notice << "\n";
        for (const auto* item : members) {
            if (item->isReadOnly) continue;
            if (item->isDuplicateKeeper) {
                // The copy its group keeps: never cleaned, shown with what it takes on disk, as its copies are.
                const auto file = platform::PosixFileSystem::shared().attributes(item->path);
                std::cout << "  [" << platform::localized("keep") << "] " << terminalText(item->displayTitle()) << "\t"
                          << platform::formatByteCount(file ? engine::CleanerEngine::fileBytes(*file) : 0) << "\t"
                          << terminalText(item->path) << "\n";
                continue;
            }
            std::cout << "  " << (item->isSelected ? "[x] " : "[ ] ") << terminalText(item->displayTitle()) << "\t"
                      << viewmodels::cleanFigureText(*item) << "\t" << terminalText(item->path) << "\n";
            // A warning may hold a file's name ("Keeping: NAME").
            if (item->warningMessage) std::cout << "      " << terminalText(*item->warningMessage) << "\n";
            if (item->suggestedCommand) std::cout << "      $ " << terminalText(*item->suggestedCommand) << "\n";
        }
        if (!readOnly.empty())
            std::cout << "  " << platform::localized("For every user; only an administrator can remove these:") << "\n";
        for (const auto* item : readOnly)
            std::cout << "      " << terminalText(item->displayTitle()) << "\t" << terminalText(item->path) << "\n";
        total.add(sum);
        // Counted as the report counts: a duplicate's keeper stays.
        count += static_cast<std::size_t>(std::ranges::count_if(
            members, [](const model::CleanItem* item) { return viewmodels::countsIn(*item, model::ViewMode::advanced); }));
    }
    if (notice && !byCategory.contains(model::CategoryType::duplicates))
        std::cout << categoryTitle(model::CategoryType::duplicates) << "\n  " << *notice << "\n";
    std::cout << platform::localizedFormat(N_COUNTED("Total: %@ in %lld items"),
                                           {viewmodels::sizeText(total.bytes, total.bytesAreAtMost), std::to_string(count)})
              << "\n";
}

void printItems(const engine::CleanerEngine::Items& items, bool json, const DuplicateGaps& gaps) {
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        bool listsDuplicates = false;
        for (const auto& item : items) {
            list.push_back(itemJson(item));
            if (item.category != model::CategoryType::duplicates) continue;
            listsDuplicates = true;
            if (gaps.stop) list.back()["walkStoppedEarly"] = walkStopJson(*gaps.stop);
            if (!gaps.cappedSizes.empty()) list.back()["sizesNotAllCompared"] = cappedSizesJson(gaps.cappedSizes);
            if (gaps.media.withoutDecoding() > 0) list.back()["mediaNotDecoded"] = gaps.media.withoutDecoding();
        }
        // Text that is not UTF-8 is in the lossless fields; elsewhere it is replaced, never a failure.
        std::cout << terminalJson(list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) << "\n";
        // With no Duplicates item to carry it, the notice goes beside the list.
        const auto notice = viewmodels::duplicateScanNotice(gaps.stop, gaps.cappedSizes, gaps.media);
        if (notice && !listsDuplicates) std::cerr << *notice << "\n";
    } else {
        printGrouped(items, gaps);
    }
}

int runScan(const Arguments& arguments) {
    const auto layout = hostLayout(arguments);
    std::optional<model::CategoryType> category;
    if (auto name = arguments.option("--category")) category = categoryNamed(*name, categoriesOf(arguments));

    ScanSetup setup(layout, hostTable(arguments, platform::PosixFileSystem::shared()));
    const bool json = arguments.flag("--json");
    if (category) {
        auto items = setup.categoryScan(*category);
        printItems(items, json, {setup.engine.duplicateWalkStop(), setup.engine.duplicateCappedSizes(),
                                  setup.engine.duplicateMediaSkipped()});
        return 0;
    }

    // A full scan goes through the view model, which stores the scan's
    // figures in the settings of a home given with --home.
    const bool writeSettings = arguments.option("--home").has_value();
    ScanViewModelSetup screen(setup, layout, writeSettings);
    auto& viewModel = screen.viewModel();
    std::optional<platform::Subscription> progress;
    // Progress is for a person watching: a script reading standard error gets only what went wrong.
    if (!json && isTerminal(Stream::error)) {
        progress = viewModel.scanState.observe([](const model::ScanState& state) {
            if (const auto* scanning = std::get_if<model::scan_state::Scanning>(&state)) {
                std::cerr << static_cast<int>(scanning->progress * 100) << "% " << scanning->message << "\n";
            }
        });
    }
    viewModel.resetScan(true);  // the last scan's summary leaves it done
    viewModel.startScan({.quick = true});
    screen.waitUntilIdle();
    printItems(viewModel.result().items, json, {viewModel.duplicateWalkStop(), viewModel.duplicateCappedSizes(),
                                                  viewModel.duplicateMediaSkipped()});
    const auto totals = screen.prefs().lastScanCategoryTotals();
    // The store keeps the totals in memory even when its file could not be written.
    const bool stored = writeSettings && !screen.settingsWriteError();
    if (!json && !totals.empty()) {
        std::cout << platform::localized(stored          ? "Category totals stored:"
                                         : writeSettings ? N_("Category totals (not stored: the settings could not be written):")
                                                         : N_("Category totals (not stored without --home):"))
                  << "\n";
        for (const auto& [category, bytes] : totals) {
            std::cout << "  " << categoryTitle(category) << "\t" << platform::formatByteCount(bytes) << "\n";
        }
    }
    if (writeSettings && !stored) {
        std::cerr << "zentrel-cli: " << platform::localizedFormat("the scan's figures were not stored: %@", {*screen.settingsWriteError()})
                  << "\n";
        return 1;
    }
    return 0;
}

CliCommandRegistration scan{{.name = "scan",
                             .usage = N_("scan [--home DIR [--system-root DIR]] [--layout linux|macos] "
                                      "[--category NAME] [--json]"),
                             .summary = N_("Scan for junk and list what could be cleaned, by category (deletes nothing)"),
                             .options = withHostTableOptions({{"--category", ValueKind::text}, {"--json"}}),
                             .run = runScan}};

}  // namespace
}  // namespace zentrel::cli
