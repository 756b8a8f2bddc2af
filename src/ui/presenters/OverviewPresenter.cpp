/*
 * Turns the scan view model's state into the overview dashboard's content and handles its main
 * button. Several parts ask whether a scan has results, either as items in memory or as the item
 * count stored after the last scan. heroCard chooses the status line and the one button from that
 * and from the smart cleanup plan; pressHeroButton rebuilds the card to act on the same button.
 * topCategories and cleaningHistory rank and scale figures for tiles and bar columns.
 */
#include "ui/presenters/OverviewPresenter.hpp"

#include "engine/ScanDateFormatter.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "platform/text/RelativeDateFormatter.hpp"
#include "viewmodels/CleanFigureText.hpp"
#include "viewmodels/DuplicateWalkNotice.hpp"

#include <algorithm>
#include <variant>

namespace zentrel::ui {
namespace {

namespace state = model::scan_state;

std::string fileSize(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::file); }

std::int64_t storedItemCount(const viewmodels::ScanViewModel& vm) {
    // Reads the item count kept in the user defaults under lastScanItemCount, so a scan from an
    // earlier run still counts when its items are not in memory.
    return vm.prefs().defaults().integer("lastScanItemCount");
}

bool scanDone(const viewmodels::ScanViewModel& vm) {
    const auto& scanState = vm.scanState();
    const bool finished = std::holds_alternative<state::Cleaned>(scanState) || std::holds_alternative<state::Done>(scanState);
    // A Cleaned or Done state counts only if that scan left items in memory or a stored count
    // above zero.
    return finished && (!vm.result().items.empty() || storedItemCount(vm) > 0);
}

}  // namespace

std::optional<BackgroundScanBannerContent> backgroundScanBanner(const viewmodels::ScanViewModel& vm) {
    if (!vm.isBackgroundScanning()) return std::nullopt;
    // Progress stays 0 and the caption empty unless the state is Scanning; an empty scanning
    // message also leaves no caption.
    BackgroundScanBannerContent banner{0.0, platform::localized("Scanning your Mac"), std::nullopt};
    if (const auto* scanning = std::get_if<state::Scanning>(&vm.scanState())) {
        banner.progress = scanning->progress;
        if (!scanning->message.empty()) banner.caption = scanning->message;
    }
    return banner;
}

std::optional<CleanFailureBannerContent> cleanFailureBanner(const viewmodels::ScanViewModel& vm) {
    const auto count = vm.failedDeletionKeys().size();
    // The banner counts failed deletion keys and is absent when there are none.
    if (count == 0) return std::nullopt;
    return CleanFailureBannerContent{
        platform::localizedFormat(N_COUNTED("%lld item(s) could not be deleted"), {platform::formatCount(count)}),
        platform::localized("Open the category in the sidebar to review failed items."),
        platform::localized("View"),
        platform::localized("Opens the category containing the first failed item."),
    };
}

HeroCardContent heroCard(const viewmodels::ScanViewModel& vm, const std::optional<DiskInfo>& disk) {
    HeroCardContent card;
    card.ringCaption = platform::localized("used");
    if (disk) {
        card.ringFraction = disk->usedFraction();
        card.totalText = platform::localizedFormat("of %@ total", {fileSize(disk->totalBytes)});
        card.freeText = fileSize(disk->freeBytes);
        card.usageColor = disk->usageColor();
    }
    // Without a disk, the ring label is 0 percent and the storage sentence stays empty, as do the
    // total and free texts.
    card.ringLabel = platform::formatPercent(disk ? disk->usedPercent() : 0);
    if (disk)
        card.storageText = platform::localizedFormat("Storage: %@ used, %@ free of %@",
                                                     {card.ringLabel, card.freeText, fileSize(disk->totalBytes)});

    const auto found = vm.foundFigure();
    const bool done = scanDone(vm);
    // The found figure shows only after a finished scan that found at least one byte. Before that,
    // the line shows a background scan's message, a default scanning line, or the invitation to
    // scan.
    if (!done || found.bytes < 1) {
        if (vm.isBackgroundScanning()) {
            const auto* scanning = std::get_if<state::Scanning>(&vm.scanState());
            card.statusText = scanning && !scanning->message.empty() ? scanning->message
                                                                      : platform::localized("Scanning your Mac\u2026");
        } else {
            card.statusText =
                platform::localized("Scan your Mac to discover junk files, caches, and other items you can safely remove.");
        }
    } else {
        card.showsFoundBytes = true;
        card.statusText = platform::localizedFormat("Zentrel can free up %@", {viewmodels::sizeText(found.bytes, found.bytesAreAtMost)});
    }

    // The button names the smart cleanup plan, as the Smart Cleanup page does.
    const auto plan = vm.smartCleanupPlan();
    // Tracker cookies free no space but are a plan of their own.
    if (done && (plan.totalBytes >= 1 || plan.trackerCookies >= 1)) {
        card.button = HeroButton::smartCleanup;
        card.buttonTitle = viewmodels::smartCleanupActionText(plan.figure());
        card.buttonSymbol = "sparkles";
        // A plan known only from the last run's figures warns that pressing will scan again first.
        card.buttonHint = plan.isSummaryOnly
                              ? platform::localized("Scans again to find these items before cleaning.")
                              : platform::localized("Selects safe items and opens the clean confirmation.");
    } else if (!vm.isBackgroundScanning()) {
        card.button = HeroButton::fullScan;
        card.buttonTitle = platform::localized("Full Scan");
        card.buttonSymbol = "magnifyingglass";
        card.buttonHint = platform::localized("Scans all cleanup categories on your Mac.");
    }
    return card;
}

std::vector<CategoryTile> topCategories(const viewmodels::ScanViewModel& vm) {
    const bool scanned = !vm.result().items.empty() || storedItemCount(vm) > 0;
    // A clean stopped part-way left no figure to trust: its categories come
    // first and ask for a scan, as in the sidebar.
    std::vector<CategoryTile> scanAgain;
    std::vector<CategoryTile> tiles;
    for (const auto category : vm.categories()) {
        // A category that a stopped clean left without a figure becomes a Scan Again tile even
        // before any scan, with zero bytes and zero count.
        if (vm.needsScanAgain(category)) {
            scanAgain.push_back({category, 0, 0, vm.categoryTitle(category), platform::localized("Scan Again"),
                                 platform::localized("Cleaning was stopped"), std::nullopt});
            continue;
        }
        if (!scanned) continue;
        const auto figures = vm.categoryFigures(category);
        if (figures.bytes < 1) continue;
        // Without an item count, the tile shows 0 as its count and says the figure is from the
        // last scan.
        const auto count = figures.itemCount.value_or(0);
        tiles.push_back({category, figures.bytes, count, vm.categoryTitle(category),
                         viewmodels::sizeText(figures.bytes, figures.bytesAreAtMost),
                         figures.itemCount ? platform::localizedFormat(N_COUNTED("%lld items"), {platform::formatCount(count)})
                                           : platform::localized("From the last scan"),
                         std::nullopt});
        if (category != model::CategoryType::duplicates) continue;
        const auto stop = vm.duplicateWalkStop();
        const auto capped = vm.duplicateCappedSizes();
        if (const auto notice = viewmodels::duplicateScanNotice(stop, capped)) {
            std::size_t uncompared = 0;
            // Uncompared files are summed over the capped sizes as files less compared: sizes with
            // 10 files and 4 compared, and with 6 and 6, give 6.
            for (const auto& size : capped) uncompared += size.files - size.compared;
            tiles.back().notice =
                TileNotice{stop ? platform::localizedFormat("Stopped early at %@", {stop->stoppedAt})
                                : platform::localizedFormat(N_COUNTED("%lld files not compared"),
                                                            {platform::formatCount(uncompared)}),
                           *notice};
        }
    }
    // Tiles are ranked by bytes, with ties keeping category order. The Scan Again tiles then go in
    // front and the list is cut to three, so one Scan Again tile X plus figures A 9, B 5, C 2
    // gives X, A, B.
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    tiles.insert(tiles.begin(), scanAgain.begin(), scanAgain.end());
    if (tiles.size() > 3) tiles.resize(3);
    return tiles;
}

std::optional<CleaningHistoryContent> cleaningHistory(const std::vector<model::CleaningRecord>& history,
                                                       platform::Date now, const std::string& language,
                                                       const std::string& timeZone) {
    if (history.empty()) return std::nullopt;
    std::int64_t total = 0;
    // The total covers every record, while the columns and their scale use only the last
    // kHistoryColumns records in the vector's order.
    for (const auto& record : history) total += record.freedBytes;
    const auto first = history.size() > kHistoryColumns ? history.end() - kHistoryColumns : history.begin();
    std::int64_t largest = 0;
    for (auto record = first; record != history.end(); ++record) largest = std::max(largest, record->freedBytes);

    const engine::ScanDateFormatter mediumDate(language, timeZone);
    CleaningHistoryContent card{platform::localized("Cleaning History"), platform::localizedFormat("Total %@", {fileSize(total)}), {}};
    for (auto record = first; record != history.end(); ++record) {
        // Bars scale against the largest shown record, never below the minimum. With a largest of
        // 4 GB, a 1 GB clean gets 0.25 of 120, which is 30 points, and a 0-byte clean gets 8; if
        // no shown record freed anything, every bar is 8.
        const double fraction = largest < 1 ? 0.0 : static_cast<double>(record->freedBytes) / static_cast<double>(largest);
        // A clean of tracker cookies alone freed no space: it says the cookies.
        // TRANSLATORS: a clean in the history that the sweep log's undo took back whole.
        const auto size = record->undone ? platform::localized("Undone")
                          : record->freedBytes < 1 && record->trackerCookies > 0
                              ? viewmodels::cleanFigureText(0, record->trackerCookies)
                              : fileSize(record->freedBytes);
        // An undone record says Undone whatever it freed; an interrupted one wraps that text in a
        // longer help sentence, while the column shows the size alone.
        const auto told =
            record->interrupted ? platform::localizedFormat("Cleaned %@ before Zentrel was stopped", {size}) : size;
        card.columns.push_back({size, std::max(kHistoryMinimumBarHeight, kHistoryBarHeight * fraction),
                                platform::isJustNow(record->date, now)
                                    ? platform::localized("just now")
                                    : platform::formatRelativeAbbreviated(record->date, now, language),
                                told + " \u2022 " + mediumDate.format(record->date)});
    }
    return card;
}

HeroOutcome pressHeroButton(viewmodels::ScanViewModel& vm) {
    // The card is rebuilt without disk figures, which the button does not depend on, so the press
    // uses the same button choice as heroCard.
    const auto card = heroCard(vm, std::nullopt);
    if (card.button == HeroButton::none) return HeroOutcome::nothing;
    if (card.button == HeroButton::fullScan || vm.smartCleanupPlan().isSummaryOnly) {
        startFullScan(vm);
        return HeroOutcome::scanStarted;
    }
    return HeroOutcome::confirmClean;
}

CleanConfirmation smartCleanupConfirmation(const viewmodels::ScanViewModel& vm, const std::string& homeFolder) {
    const auto plan = vm.smartCleanupPlan();
    auto confirmation = cleanConfirmation(vm, plan.items, std::nullopt, homeFolder);
    // The title replaces the one cleanConfirmation built, using the plan's total with its at-most
    // flag.
    confirmation.title = platform::localizedFormat("Clean %@?", {viewmodels::sizeText(plan.totalBytes, plan.bytesAreAtMost)});
    return confirmation;
}

}  // namespace zentrel::ui
