/*
 * Implements the scan side of the view model: full and per-category scans, how they finish, resets
 * and cancels, and the start-up restore of the last scan's state. Each scan increments
 * scanGeneration_ and stores that generation in scanTask_. Engine callbacks capture the generation
 * and a weak pointer to self_, then drop their answer when the model is gone or the generation has
 * moved on. Finished items go into result, scannedCategories and loadedCategories_, and
 * persistScanStats stores the figures. A full scan can then go on to select items and start a
 * clean.
 */
#include "viewmodels/ScanViewModel.hpp"

#include "engine/CleanerEngine.hpp"
#include "model/PathClaims.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/CountedItems.hpp"

#include <algorithm>

namespace zentrel::viewmodels {

using model::CategoryType;
using model::CleanItem;
namespace state = model::scan_state;

namespace {

// True when the scan state currently holds the variant `State`.
template <class State>
bool holds(const model::ScanState& scanState) {
    return std::holds_alternative<State>(scanState);
}

}  // namespace

const std::set<CategoryType> ScanViewModel::lazyScanCategories = {CategoryType::duplicates, CategoryType::privacy,
                                                                  CategoryType::startup, CategoryType::icloud};

// categories_ is read from services_, which works because services_ is declared before it in the
// class.
ScanViewModel::ScanViewModel(ScanViewModelServices services)
    : services_(std::move(services)),
      categories_(services_.engine.categories()),
      reportDates_(services_.language, services_.timeZone, engine::ScanDateFormatter::Style::longStyle,
                   engine::ScanDateFormatter::Style::shortStyle) {
    restoreLastScanSummary();
    services_.prefs.pruneExpiredSweepRecords();
    // Sweeps cut short are taken into the log before anything is purged.
    std::weak_ptr<ScanViewModel*> weak = self_;
    // Interrupted sweeps are adopted before any backup is purged, so the purge does not take
    // backups those sweeps still need; the log is relisted last.
    services_.restorer.recordedSweeps([weak](std::vector<model::SweepRecord> records) {
        if (auto self = weak.lock()) {
            (**self).services_.prefs.adoptSweepRecords(records);
            (**self).purgeSweepBackups();
            (**self).refreshSweepLog();
        }
    });
    services_.engine.readLedger([weak](std::optional<engine::LedgerEntry> clean) {
        // Nothing happens when the engine reports no leftover ledger.
        if (auto self = weak.lock(); self && clean) (**self).putLedgerInHistory(*clean);
    });
}

bool ScanViewModel::showsCategory(CategoryType category) const {
    return std::ranges::find(categories_, category) != categories_.end();
}

void ScanViewModel::purgeSweepBackups() {
    // Purging happens only when the settings can say which sweeps' backups are in use; sweeps
    // whose undo went unrecorded are added so their backups stay.
    if (auto live = services_.prefs.sweepIDsWithBackupsInUse()) {
        live->insert(unrecordedUndos_.begin(), unrecordedUndos_.end());
        services_.restorer.purgeBackups(std::move(*live), services_.prefs.sweepIDsInLog());
    }
}

std::string ScanViewModel::deletionKey(const CleanItem& item) {
    return item.path.empty() ? item.id.string() : item.path;
}

void ScanViewModel::restoreLastScanSummary() {
    // The summary is restored only when nothing is loaded and the stored item count is at least 1;
    // among the shown categories, only those with a stored total of 1 or more are marked scanned.
    if (!result().items.empty()) return;
    if (services_.prefs.defaults().integer("lastScanItemCount") < 1) return;
    isBackgroundScanComplete.set(true);
    scanState.set(state::Done{});
    std::set<CategoryType> scanned;
    const auto totals = services_.prefs.lastScanCategoryTotals();
    for (auto category : categories_) {
        if (auto found = totals.find(category); found != totals.end() && found->second >= 1) scanned.insert(category);
    }
    scannedCategories.set(std::move(scanned));
}

void ScanViewModel::startScan(ScanOptions options) {
    // A new scan is ignored while one runs or while the state is anything but Idle.
    if (scanTask_ || !holds<state::Idle>(scanState())) return;
    const bool background = options.background;
    isBackgroundScanning.set(background);
    scannedCategories.set({});
    lazyScanningCategory.set(std::nullopt);
    // A background scan keeps the current items and loaded categories on show until it finishes.
    if (!background) {
        loadedCategories_.clear();
        result.set({});
    }
    scanState.set(state::Scanning{0.0, platform::localized("Starting scan...")});
    const auto generation = ++scanGeneration_;
    scanTask_ = generation;

    std::weak_ptr<ScanViewModel*> weak = self_;
    // Quick scans add the projects and large files; all but the background
    // scan add the extended categories.
    services_.engine.scanCategories(
        options.quick, !background,
        [weak, generation, background](double fraction, const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            auto& model = **self;
            // Progress is dropped once the scan is stale, or once a background scan has been
            // stopped.
            if (!model.isCurrent(generation) || (background && !model.isBackgroundScanning())) return;
            model.scanState.set(state::Scanning{fraction, message});
        },
        [weak, generation, options](std::vector<CleanItem> items) {
            if (auto self = weak.lock()) (*self)->finishFullScan(generation, options, std::move(items));
        });
}

void ScanViewModel::finishFullScan(std::uint64_t generation, const ScanOptions& options, std::vector<CleanItem> items) {
    // Stale items are thrown away, but scanTask_ is cleared only when no newer scan has taken its
    // place.
    const bool dropped = !isCurrent(generation) || (options.background && !isBackgroundScanning());
    if (!dropped) {
        finishScan(std::move(items), options.background, options.quick);
        if (options.then != AfterScan::nothing) {
            if (options.then == AfterScan::cleanRecommended) {
                selectRecommended();
            } else {
                selectSmartCleanupItems();
            }
            // The clean starts only when the chosen selection ended up with at least one item.
            if (!selectedItems().empty()) startClean(std::nullopt, false);
        }
    }
    if (isCurrent(generation) && scanTask_) scanTask_.reset();
}

void ScanViewModel::finishScan(std::vector<CleanItem> items, bool background, bool quick) {
    // Read-only items are never left selected.
    for (auto& item : items) item.isSelected = item.isSelected && !item.isReadOnly;
    std::set<CategoryType> scanned;
    // A background scan that is not quick marks only these six categories as scanned, and only
    // where shown; otherwise every shown category counts, minus the lazy ones for a background
    // scan.
    if (background && !quick) {
        for (auto category : {CategoryType::xcode, CategoryType::devTools, CategoryType::appCaches,
                              CategoryType::systemCaches, CategoryType::trash, CategoryType::iosBackups})
            if (showsCategory(category)) scanned.insert(category);
    } else {
        for (auto category : categories_) {
            if (!background || !lazyScanCategories.contains(category)) scanned.insert(category);
        }
    }
    // Known before the result is announced, so observers read the new totals.
    loadedCategories_ = scanned;
    // Every category marked as scanned gets the same timestamp.
    for (auto category : scanned) scannedAt_[category] = services_.clock.now();
    result.set(model::ScanResult{std::move(items)});
    scannedCategories.set(std::move(scanned));
    persistScanStats();

    std::int64_t foundBytes = 0;
    for (const auto& item : result().items) foundBytes += item.sizeBytes;
    if (services_.prefs.defaults().boolean("notificationsEnabled")) services_.notifications.notifyScanComplete(foundBytes);
    isBackgroundScanComplete.set(true);
    isBackgroundScanning.set(false);
    scanState.set(state::Done{});

    // Auto-clean selects every safe item and starts an automatic clean when anything ended up
    // selected.
    if (services_.prefs.defaults().boolean("autoCleanEnabled")) {
        selectAllSafe();
        if (!selectedItems().empty()) startClean(std::nullopt, true);
    }
}

void ScanViewModel::stopScanTask() {
    // Incrementing the generation makes any in-flight answer stale.
    ++scanGeneration_;
    scanTask_.reset();
    lazyScanningCategory.set(std::nullopt);
    isBackgroundScanning.set(false);
}

void ScanViewModel::resetScan(bool clearFailures) {
    stopScanTask();
    if (clearFailures) {
        cleanFailures.set({});
        failedDeletionKeys.set({});
        cleaningActivity.set({});
        cleaningTotalCount.set(0);
        scanState.set(state::Idle{});
    } else if (holds<state::Done>(scanState()) && result().items.empty()) {
        scanState.set(state::Idle{});
    }
}

void ScanViewModel::cancelScan() {
    stopScanTask();
    // A cancel falls back to Idle only when neither loaded items nor a stored summary exist;
    // otherwise it shows Done.
    const bool nothingKnown =
        result().items.empty() && services_.prefs.defaults().integer("lastScanItemCount") < 1;
    scanState.set(nothingKnown ? model::ScanState{state::Idle{}} : model::ScanState{state::Done{}});
}

void ScanViewModel::scanCategory(CategoryType category, bool force) {
    // Ignored while another category is scanning, or when the category is not shown here.
    if (lazyScanningCategory() || !showsCategory(category)) return;
    if (scanTask_) {
        // A running full or background scan is reset, which drops its answer; otherwise only the
        // task is cleared.
        if (isBackgroundScanning() || holds<state::Scanning>(scanState())) {
            resetScan(false);
        } else {
            scanTask_.reset();
        }
    }
    // Unless forced, a category already scanned is not scanned again; a forced scan removes its
    // items first.
    if (!force) {
        if (scannedCategories().contains(category)) return;
    } else {
        result.modify([category](model::ScanResult& r) {
            std::erase_if(r.items, [category](const CleanItem& item) { return item.category == category; });
        });
        scannedCategories.modify([category](auto& set) { set.erase(category); });
    }
    lazyScanningCategory.set(category);
    scanState.set(state::Scanning{0.0, engine::CleanerEngine::scanningLabel(category)});
    const auto generation = ++scanGeneration_;
    scanTask_ = generation;
    std::weak_ptr<ScanViewModel*> weak = self_;
    services_.engine.scanCategory(category, [weak, generation, category](std::vector<CleanItem> items) {
        if (auto self = weak.lock()) (*self)->finishCategoryScan(generation, category, std::move(items));
    });
}

void ScanViewModel::finishCategoryScan(std::uint64_t generation, CategoryType category, std::vector<CleanItem> items) {
    if (!isCurrent(generation)) return;
    // A clean's result on show stays while what an undo brought back is listed.
    if (!holds<state::Cleaned>(scanState())) scanState.set(state::Scanning{1.0, platform::localized("Scan complete")});
    loadedCategories_.insert(category);
    scannedAt_[category] = services_.clock.now();
    // New items are appended, then passed through claimPaths and dropLoneDuplicates, and the whole
    // list is sorted largest first.
    result.modify([&items](model::ScanResult& r) {
        r.items.insert(r.items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        r.items = model::claimPaths(std::move(r.items));
        dropLoneDuplicates(r.items);
        std::stable_sort(r.items.begin(), r.items.end(),
                         [](const CleanItem& a, const CleanItem& b) { return a.sizeBytes > b.sizeBytes; });
    });
    scannedCategories.modify([category](auto& set) { set.insert(category); });
    persistScanStats();
    // A clean in progress or on show keeps its state; otherwise the scan ends in Done.
    if (!holds<state::Cleaning>(scanState()) && !holds<state::Cleaned>(scanState())) scanState.set(state::Done{});
    scanTask_.reset();
    lazyScanningCategory.set(std::nullopt);
}

void ScanViewModel::runSmartCleanup() {
    // A plan that is partly a summary of the last scan is verified by a fresh one first.
    if (!smartCleanupPlan().isSummaryOnly) {
        selectSmartCleanupItems();
        if (!selectedItems().empty()) startClean(std::nullopt, false);
    } else if (services_.prefs.hasSmartCleanupPlan()) {
        resetScan(true);
        startScan({.quick = true, .then = AfterScan::cleanSmartCleanupItems});
    }
}

}  // namespace zentrel::viewmodels
