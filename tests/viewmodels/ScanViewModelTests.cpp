/*
 * Tests ScanViewModel through the harness: full, background and per-category scans, cleans and
 * their failures, sweep logs and undo, ledgers left by earlier runs, notifications and
 * IntentBridge. Each test answers the engine's stored callbacks by hand. It then reads both the
 * view model and what landed in the standard settings and preferences. h.make() stands for a
 * restart that rebuilds figures from those stores. Sizes are plain byte counts, so the sums in
 * each test can be checked by hand.
 */
#include "ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zentrel::viewmodels {
namespace {

using model::CategoryType;
using testing::scannedItem;
namespace state = model::scan_state;

class ScanViewModelTest : public ::testing::Test {
protected:
    testing::ScanViewModelHarness h;
    std::shared_ptr<ScanViewModel> vm = h.make();

    // Three items in three categories: safe caches of 3000, safe Xcode of 5000 and a 9000-byte
    // large file that needs review. Found bytes are 17000, safe bytes 8000, and two items are
    // recommended.
    std::vector<model::CleanItem> twoCategories() {
        return {scannedItem("/h/Library/Caches/a", CategoryType::systemCaches, 3000),
                scannedItem("/h/Library/Developer/Xcode/DerivedData/b", CategoryType::xcode, 5000),
                scannedItem("/h/Downloads/big.iso", CategoryType::largeFiles, 9000, false)};
    }
    // A full foreground scan answered with `items`.
    void scanTo(std::vector<model::CleanItem> items) {
        vm->startScan({.quick = true});
        h.engine.fullScans.back().done(std::move(items));
    }
};

TEST_F(ScanViewModelTest, AFullScanStoresEveryStatistic) {
    vm->startScan({.quick = true});
    ASSERT_EQ(h.engine.fullScans.size(), 1u);
    // A quick foreground scan asks for user content and the extended categories.
    EXPECT_TRUE(h.engine.fullScans[0].includeUserContent);
    EXPECT_TRUE(h.engine.fullScans[0].includeExtended);
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Scanning{0.0, "Starting scan..."}));
    h.engine.fullScans[0].progress(0.5, "Scanning Trash...");
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Scanning{0.5, "Scanning Trash..."}));

    h.engine.fullScans[0].done(twoCategories());
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Done{}));
    EXPECT_FALSE(vm->isScanRunning());
    EXPECT_TRUE(vm->isBackgroundScanComplete());
    EXPECT_EQ(vm->scannedCategories().size(), 12u);
    EXPECT_EQ(h.standard.real("lastScanDate"), h.clock.now().timeIntervalSince1970());
    EXPECT_EQ(h.standard.real("lastScanFoundBytes"), 17000.0);
    EXPECT_EQ(h.standard.integer("lastScanItemCount"), 3);
    // Only the two safe items count: 3000 + 5000 = 8000.
    EXPECT_EQ(h.standard.real("lastSafeCleanableBytes"), 8000.0);
    EXPECT_EQ(h.prefs.lastScanCategoryTotals(),
              (std::map<CategoryType, std::int64_t>{{CategoryType::xcode, 5000},
                                                    {CategoryType::systemCaches, 3000},
                                                    {CategoryType::largeFiles, 9000}}));
    ASSERT_TRUE(h.prefs.lastSmartCleanupPlan());
    EXPECT_EQ(h.prefs.lastSmartCleanupPlan()->itemCount, 2);

    // Nothing safe to recommend: the stored plan goes.
    vm->resetScan(true);
    scanTo({scannedItem("/h/Downloads/big.iso", CategoryType::largeFiles, 9000, false)});
    EXPECT_FALSE(h.prefs.hasSmartCleanupPlan());
    // The default view mode counts only recommended items. The advanced mode counts every item of
    // the category.
    EXPECT_EQ(vm->categoryFigures(CategoryType::largeFiles), (CategoryFigures{0, 0})) << "nothing recommended";
    h.prefs.setViewMode(model::ViewMode::advanced);
    EXPECT_EQ(vm->categoryFigures(CategoryType::largeFiles), (CategoryFigures{9000, 1}));
}

TEST_F(ScanViewModelTest, ASupersededScanIsDroppedWithItsProgress) {
    vm->startScan({.quick = true});
    auto old = h.engine.fullScans.front();
    vm->resetScan(true);
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Idle{}));
    vm->startScan({.quick = true});
    ASSERT_EQ(h.engine.fullScans.size(), 2u);

    // The old scan's progress and result are dropped because a newer scan replaced it.
    old.progress(0.9, "old");
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Scanning{0.0, "Starting scan..."}));
    old.done(twoCategories());
    EXPECT_TRUE(vm->result().items.empty());
    EXPECT_TRUE(vm->isScanRunning()) << "the newer scan still runs";

    h.engine.fullScans.back().done({scannedItem("/h/x", CategoryType::trash, 10)});
    EXPECT_EQ(vm->result().items.size(), 1u);
    vm->startScan({.quick = true});
    // A scan request in the done state is ignored, so only two full scans exist.
    EXPECT_EQ(h.engine.fullScans.size(), 2u) << "no new scan from the done state";
}

TEST_F(ScanViewModelTest, ABackgroundScanKeepsTheOldItemsAndCoversTheBaseCategories) {
    scanTo(twoCategories());
    vm->resetScan(false);
    // resetScan(false) keeps the done state while items are listed; resetScan(true) clears it.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Done{})) << "items are on screen";
    vm->resetScan(true);
    vm->startScan({.background = true});
    EXPECT_FALSE(h.engine.fullScans.back().includeUserContent);
    EXPECT_FALSE(h.engine.fullScans.back().includeExtended);
    // The earlier items stay listed while the background scan runs.
    EXPECT_EQ(vm->result().items.size(), 3u);
    h.engine.fullScans.back().done({});
    EXPECT_EQ(vm->scannedCategories(), (std::set<CategoryType>{CategoryType::xcode, CategoryType::devTools,
                                                               CategoryType::appCaches, CategoryType::systemCaches,
                                                               CategoryType::trash, CategoryType::iosBackups}));
}

TEST_F(ScanViewModelTest, CancellingFallsBackToWhatIsKnown) {
    vm->startScan({.quick = true});
    vm->cancelScan();
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Idle{}));

    h.standard.setInteger("lastScanItemCount", 4);
    h.prefs.setLastScanCategoryTotals({{CategoryType::trash, 700}, {CategoryType::xcode, 0}});
    h.standard.setReal("lastSafeCleanableBytes", std::nan(""));
    auto restored = h.make();
    // A restart with a stored item count comes up in the done state from the stored figures. A
    // category whose stored total is 0 does not count as scanned.
    EXPECT_EQ(restored->scanState(), model::ScanState(state::Done{}));
    EXPECT_EQ(restored->scannedCategories(), std::set<CategoryType>{CategoryType::trash});
    EXPECT_EQ(h.prefs.lastScanCategoryTotals().at(CategoryType::trash), 700);
    EXPECT_EQ(restored->safeCleanableBytes(), 0) << "a stored total that is not a number reads as 0";
    restored->resetScan(true);
    restored->startScan({.quick = true});
    restored->cancelScan();
    // Cancelling now falls back to the stored figures rather than to idle.
    EXPECT_EQ(restored->scanState(), model::ScanState(state::Done{}));
}

TEST_F(ScanViewModelTest, ACategoryScanAfterARestartChangesOnlyItsCategory) {
    h.standard.setInteger("lastScanItemCount", 5);
    h.prefs.setLastScanCategoryTotals({{CategoryType::devTools, 31'800'000}, {CategoryType::systemCaches, 7000}});
    auto restored = h.make();
    // The true argument forces the scan even though the category has no fresh items.
    restored->scanCategory(CategoryType::startup, true);
    ASSERT_EQ(h.engine.categoryScans.size(), 1u);
    h.engine.categoryScans[0].done({scannedItem("/h/.config/autostart/sync.desktop", CategoryType::startup, 300)});

    h.prefs.setViewMode(model::ViewMode::advanced);
    EXPECT_EQ(restored->categoryFigures(CategoryType::devTools).bytes, 31'800'000) << "not scanned since the restart";
    EXPECT_TRUE(restored->categoryFigures(CategoryType::devTools).fromLastScan);
    EXPECT_EQ(restored->categoryFigures(CategoryType::startup), (CategoryFigures{300, 1}));
    const std::map<CategoryType, std::int64_t> stored = {
        {CategoryType::devTools, 31'800'000}, {CategoryType::systemCaches, 7000}, {CategoryType::startup, 300}};
    EXPECT_EQ(h.prefs.lastScanCategoryTotals(), stored);
    // The stored totals add up to 31'800'000 + 7000 + 300 = 31'807'300.
    EXPECT_EQ(h.standard.real("lastScanFoundBytes"), 31'807'300.0);
}

TEST_F(ScanViewModelTest, AfterARestartACategoryScanAndACleanKeepTheOtherCategoriesFiguresAndPlan) {
    const auto firstScan = h.clock.now();
    scanTo(twoCategories());
    h.clock.advance(std::chrono::hours(48));
    auto restored = h.make();
    restored->scanCategory(CategoryType::systemCaches, true);
    h.engine.categoryScans.back().done({scannedItem("/h/.cache/b", CategoryType::systemCaches, 4000)});

    using Figures = model::StoredCategoryFigures;
    // The rescanned category takes the new figure and the current time. The others keep their
    // figures and the first scan's date.
    EXPECT_EQ(h.prefs.lastScanCategoryFigures(),
              (std::map<CategoryType, Figures>{{CategoryType::xcode, {5000, 1, firstScan}},
                                               {CategoryType::systemCaches, {4000, 1, h.clock.now()}},
                                               {CategoryType::largeFiles, {9000, 1, firstScan}}}));
    EXPECT_EQ(h.standard.integer("lastScanItemCount"), 3);
    ASSERT_TRUE(h.prefs.lastSmartCleanupPlan());
    // Xcode's stored 5000 plus the new caches' 4000 gives 9000, over two items.
    EXPECT_EQ(h.prefs.lastSmartCleanupPlan()->totalBytes, 9000.0) << "Xcode's recommendation is kept";
    EXPECT_EQ(h.prefs.lastSmartCleanupPlan()->itemCount, 2);
    EXPECT_EQ(h.standard.real("lastSafeCleanableBytes"), 9000.0);
    EXPECT_TRUE(restored->smartCleanupPlan().isSummaryOnly) << "Xcode's items are not loaded";
    EXPECT_EQ(restored->safeCleanableBytes(), 9000);

    restored->startClean(CategoryType::systemCaches, false);
    h.engine.cleans.back().done({4000, {}, {}, std::nullopt});
    // Cleaning the 4000 bytes of caches leaves only Xcode's 5000 in the plan and two stored items.
    EXPECT_EQ(h.prefs.lastSmartCleanupPlan()->totalBytes, 5000.0);
    EXPECT_EQ(h.standard.integer("lastScanItemCount"), 2);
    EXPECT_EQ(restored->categoryFigures(CategoryType::systemCaches), (CategoryFigures{0, 0}));
    EXPECT_EQ(restored->categoryFigures(CategoryType::xcode), (CategoryFigures{5000, 1, true, firstScan}));
}

TEST_F(ScanViewModelTest, ALazyCategoryScanAddsItsItemsOnce) {
    scanTo(twoCategories());
    vm->scannedCategories.modify([](auto& set) { set.erase(CategoryType::privacy); });
    vm->scanCategory(CategoryType::privacy, false);
    // A lazy category scan shows progress for that one category.
    EXPECT_EQ(vm->lazyScanningCategory(), CategoryType::privacy);
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Scanning{0.0, "Scanning privacy..."}));
    vm->scanCategory(CategoryType::duplicates, false);
    ASSERT_EQ(h.engine.categoryScans.size(), 1u) << "one category scan at a time";

    h.engine.categoryScans[0].done({scannedItem("/h/.zsh_history", CategoryType::privacy, 4000)});
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Done{}));
    EXPECT_FALSE(vm->lazyScanningCategory());
    ASSERT_EQ(vm->result().items.size(), 4u);
    // Sorted largest first: 9000, 5000, 4000, then 3000.
    EXPECT_EQ(vm->result().items[1].path, "/h/Library/Developer/Xcode/DerivedData/b") << "largest first";
    EXPECT_TRUE(vm->scannedCategories().contains(CategoryType::privacy));
    EXPECT_EQ(h.standard.integer("lastScanItemCount"), 4);

    vm->scanCategory(CategoryType::privacy, false);
    EXPECT_EQ(h.engine.categoryScans.size(), 1u) << "already scanned";
    vm->scanCategory(CategoryType::privacy, true);
    EXPECT_EQ(h.engine.categoryScans.size(), 2u);
    EXPECT_EQ(vm->result().items.size(), 3u) << "a forced rescan drops the category's items first";
}

TEST_F(ScanViewModelTest, ACleanWithOneFailureKeepsThatItem) {
    auto items = twoCategories();
    // An item with an empty path, so its deletion key falls back to its id string.
    items.push_back(scannedItem("", CategoryType::devProjects, 100));
    scanTo(items);
    vm->startClean(std::nullopt, false);
    ASSERT_EQ(h.engine.cleans.size(), 1u);
    auto clean = h.engine.cleans[0];
    // The large file is unselected, so only three of the four items are cleaned.
    ASSERT_EQ(clean.items.size(), 3u);
    EXPECT_EQ(vm->cleaningActivity().size(), 3u);

    const auto advice = ScanViewModel::deletionKey(clean.items[2]);
    EXPECT_EQ(advice, clean.items[2].id.string());
    clean.progress({model::CleaningProgressEvent::Kind::started, clean.items[0], 0, 3, {}});
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaning{0.0}));
    clean.progress({model::CleaningProgressEvent::Kind::succeeded, clean.items[0], 0, 3, {}});
    clean.progress({model::CleaningProgressEvent::Kind::failed, clean.items[2], 2, 3, "no file"});
    // The fraction counts finished items: the failure at index 2 of 3 gives (2 + 1) / 3 = 1.0,
    // while the start at index 0 gave 0.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaning{1.0}));
    EXPECT_EQ(vm->cleaningActivity()[2].status, model::CleaningActivityEntry::Status::failed("no file"));

    clean.done({8000, {advice}, {{advice, "no file"}}, std::nullopt});
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Done{}));
    // The failed item stays, with the unselected large file.
    ASSERT_EQ(vm->result().items.size(), 2u);
    EXPECT_EQ(vm->failedDeletionKeys(), std::set<std::string>{advice});
    ASSERT_EQ(vm->cleanFailures().size(), 1u);
    EXPECT_EQ(vm->cleanFailures()[0].errorMessage, "no file");
    EXPECT_EQ(h.prefs.cleaningHistory().size(), 1u);
    EXPECT_EQ(h.widgets.reloads, std::vector<std::string>{"DiskRingWidget"});
    vm->showFirstFailure();
    // The sidebar moves to the category of the first failed item.
    EXPECT_EQ(vm->sidebarSelection(), model::SidebarSelection::category(CategoryType::devProjects));

    // A successful retry clears the mark.
    vm->startClean(CategoryType::devProjects, false);
    h.engine.cleans.back().done({100, {}, {}, std::nullopt});
    EXPECT_TRUE(vm->failedDeletionKeys().empty());
    // A clean of one category ends on a Cleaned state naming that category.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaned{100, CategoryType::devProjects}))
        << "the result belongs to the page that cleaned";
}

TEST_F(ScanViewModelTest, AnItemTheRunKeptStaysUnchosenAndIsNoFailure) {
    scanTo(twoCategories());
    vm->startClean(std::nullopt, false);
    auto clean = h.engine.cleans.at(0);
    clean.progress({model::CleaningProgressEvent::Kind::kept, clean.items[0], 0, 2, "the last copy of a"});
    EXPECT_EQ(vm->cleaningActivity()[0].status, model::CleaningActivityEntry::Status::kept("the last copy of a"));
    // The fifth field maps kept items' deletion keys to the reason they were kept.
    clean.done({10, {}, {}, std::nullopt, {{ScanViewModel::deletionKey(clean.items[0]), "the last copy of a"}}});
    ASSERT_EQ(vm->result().items.size(), 2u) << "the kept item and the one not chosen";
    EXPECT_EQ(vm->result().items[0].path, clean.items[0].path);
    EXPECT_FALSE(vm->result().items[0].isSelected);
    EXPECT_TRUE(vm->cleanFailures().empty());
    EXPECT_TRUE(std::holds_alternative<state::Cleaned>(vm->scanState()));
    // It leaves the plan, which tells why, and applying the plan leaves it.
    const auto plan = vm->smartCleanupPlan();
    ASSERT_EQ(std::pair(plan.items.size(), plan.kept.size()), std::pair(std::size_t{0}, std::size_t{1}));
    EXPECT_EQ(plan.kept[0].keptReason, "the last copy of a");
    // A kept item is left out of the safe total, so 0 is stored.
    EXPECT_EQ(h.prefs.defaults().real("lastSafeCleanableBytes"), 0.0);
    vm->selectSmartCleanupItems();
    EXPECT_FALSE(vm->result().items[0].isSelected);
}

TEST_F(ScanViewModelTest, BackupsNoSweepNeedsArePurgedAtStartAndAfterEachCleanAndUndo) {
    const auto sweep = [&](double expiresIn, bool restored) {
        return model::SweepRecord{platform::Uuid::random(), h.clock.now(), h.clock.now().addingTimeInterval(expiresIn),
                                  {{platform::Uuid::random(), model::SweepActionKind::fileTruncated, "x", {}, "/b",
                                    "/h/x", restored}},
                                  1};
    };
    // One sweep is still live, one has expired and one has every action restored, along with a
    // damaged entry that cannot be decoded.
    const auto live = sweep(86400, false), expired = sweep(-1, false), restored = sweep(86400, true);
    const auto damagedID = platform::Uuid::random();
    auto stored = nlohmann::json::array({model::encodeSweepRecord(live), model::encodeSweepRecord(expired),
                                         model::encodeSweepRecord(restored),
                                         {{"id", damagedID.string()}, {"kind", "unknown"}}});
    h.standard.setData("sweepLog", platform::bytesOf(stored.dump()));
    auto started = h.make();
    ASSERT_FALSE(h.restorer.purges.empty());
    // The live sweep and the damaged entry's id are kept, so their backups survive. The expired
    // and fully restored sweeps may be purged.
    EXPECT_EQ(h.restorer.purges.back(), (std::set<platform::Uuid>{live.id, damagedID}));

    started->startScan({.quick = true});
    h.engine.fullScans.back().done({scannedItem("/h/.zsh_history", CategoryType::privacy, 50)});
    started->startClean(std::nullopt, false);
    const auto made = sweep(86400, false);
    h.engine.cleans.back().done({50, {}, {}, made});
    EXPECT_EQ(h.restorer.purges.back(), (std::set<platform::Uuid>{made.id, live.id, damagedID}));
    started->undoSweep(made.actions[0], made);
    // Undoing the sweep's only action restores it completely, so its backups may go.
    EXPECT_EQ(h.restorer.purges.back(), (std::set<platform::Uuid>{live.id, damagedID}));

    // A log that cannot be read at all purges nothing.
    h.standard.setData("sweepLog", platform::bytesOf("not a list"));
    const auto purges = h.restorer.purges.size();
    (void)h.make();
    // When the log cannot be read as a list, no purge runs at all.
    EXPECT_EQ(h.restorer.purges.size(), purges);
}

TEST_F(ScanViewModelTest, ASweepCutShortIsTakenIntoTheLogBeforeAnyPurge) {
    const model::SweepRecord cutShort{platform::Uuid::random(), h.clock.now(), h.clock.now().addingTimeInterval(86400),
                                      {{platform::Uuid::random(), model::SweepActionKind::fileTruncated, "x", {}, "/b",
                                        "/h/x", false}},
                                      1};
    h.restorer.journalRecords = {cutShort};
    const auto purges = h.restorer.purges.size();
    (void)h.make();
    // The journal's record of a cut-short sweep is added to the log, and the purge then keeps its
    // id.
    ASSERT_EQ(h.prefs.sweepLog().size(), 1u);
    EXPECT_EQ(h.prefs.sweepLog()[0].id, cutShort.id);
    ASSERT_GT(h.restorer.purges.size(), purges);
    EXPECT_TRUE(h.restorer.purges.back().contains(cutShort.id)) << "its backups are kept";
}

TEST_F(ScanViewModelTest, ASweepRecordCanBeUndoneActionByAction) {
    auto item = scannedItem("/h/.zsh_history", CategoryType::privacy, 50);
    scanTo({item});
    vm->startClean(std::nullopt, false);
    const model::SweepAction action{platform::Uuid::random(), model::SweepActionKind::fileTruncated, ".zsh_history",
                                    "/h/.zsh_history", "/backup", "/h/.zsh_history", false};
    const model::SweepRecord record{platform::Uuid::random(), h.clock.now(), h.clock.now().addingTimeInterval(86400),
                                    {action}, 50};
    h.engine.cleans.back().done({50, {}, {}, record});
    EXPECT_TRUE(vm->showSweepLog());
    ASSERT_EQ(h.prefs.sweepLog().size(), 1u);

    vm->undoSweep(action, record);
    ASSERT_EQ(h.restorer.restored.size(), 1u);
    ASSERT_TRUE(vm->lastSweepRecord());
    EXPECT_TRUE(vm->lastSweepRecord()->actions[0].isRestored);
    EXPECT_TRUE(h.prefs.sweepLog()[0].actions[0].isRestored);

    // A whole store put back undoes every action of it.
    const model::SweepAction sibling{platform::Uuid::random(), model::SweepActionKind::cookieDomain, "Chrome: b",
                                     "b", "/backup/Cookies", "/h/Cookies", false};
    auto withSibling = record;
    withSibling.id = platform::Uuid::random();
    withSibling.actions = {sibling, sibling};
    withSibling.actions[0].id = platform::Uuid::random();
    (void)h.prefs.appendSweepRecord(withSibling);
    // The restorer reports the second action as undone with the first, so both are marked
    // restored.
    h.restorer.alsoUndone = {withSibling.actions[1].id};
    vm->undoSweep(withSibling.actions[0], withSibling);
    const auto log = h.prefs.sweepLog();
    for (const auto& stored : log[0].actions) EXPECT_TRUE(stored.isRestored);
    h.restorer.alsoUndone.clear();

    const auto stateBefore = vm->scanState();
    // A failing undo sets a refusal with the action's id and message and leaves the page as it
    // was.
    h.restorer.failure = "Chrome is running: quit Chrome and undo again";
    vm->undoSweep(withSibling.actions[0], withSibling);
    EXPECT_EQ(vm->sweepUndoRefusal(),
              (viewmodels::SweepUndoRefusal{withSibling.actions[0].id, "Chrome is running: quit Chrome and undo again"}));
    EXPECT_EQ(vm->scanState(), stateBefore) << "the window behind the sweep log keeps its page";
    h.restorer.failure.reset();
    vm->undoSweep(action, record);
    EXPECT_FALSE(vm->sweepUndoRefusal()) << "a successful undo takes the note away";

    // Rows the store holds again settle the action, and the log says so.
    auto alreadyBack = withSibling;
    alreadyBack.id = platform::Uuid::random();
    alreadyBack.actions = {sibling};
    (void)h.prefs.appendSweepRecord(alreadyBack);
    h.restorer.alreadyBack = true;
    vm->undoSweep(alreadyBack.actions[0], alreadyBack);
    // The third field marks the note as saying that the rows were already back, and the action
    // counts as restored.
    EXPECT_EQ(vm->sweepUndoRefusal(), (viewmodels::SweepUndoRefusal{sibling.id, "Already restored", true}));
    for (const auto& stored : h.prefs.sweepLog()) {
        if (stored.id == alreadyBack.id) {
            EXPECT_TRUE(stored.actions[0].isRestored);
        }
    }
}

TEST_F(ScanViewModelTest, OnlyOneCleanRunsAtATime) {
    h.standard.setBool("autoCleanEnabled", true);
    vm->startScan({.quick = true, .then = AfterScan::cleanRecommended});
    h.engine.fullScans.back().done(twoCategories());
    // The clean the scan asked for and the automatic clean merge into one run.
    EXPECT_EQ(h.engine.cleans.size(), 1u) << "the automatic clean and the clean after the scan do not both run";
    vm->startClean(std::nullopt, false);
    EXPECT_EQ(h.engine.cleans.size(), 1u);
    h.engine.cleans.back().done({8000, {}, {}, std::nullopt});
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Done{})) << "an automatic clean ends in done";
    EXPECT_FALSE(vm->isCleaning());
}

TEST_F(ScanViewModelTest, NotificationsFollowTheSetting) {
    scanTo(twoCategories());
    h.clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(h.notificationCenter.shown.empty());

    h.standard.setBool("notificationsEnabled", true);
    vm->resetScan(true);
    scanTo(twoCategories());
    vm->startClean(std::nullopt, false);
    h.engine.cleans.back().done({8000, {}, {}, std::nullopt});
    // Notifications are posted a second after their event and carry distinct identifiers.
    EXPECT_TRUE(h.notificationCenter.shown.empty()) << "shown a second later";
    h.clock.advance(std::chrono::seconds(1));
    ASSERT_EQ(h.notificationCenter.shown.size(), 2u);
    EXPECT_EQ(h.notificationCenter.shown[0].title, "Scan Complete");
    EXPECT_EQ(h.notificationCenter.shown[1].title, "All Clean!");
    EXPECT_NE(h.notificationCenter.shown[0].identifier, h.notificationCenter.shown[1].identifier);
}

TEST_F(ScanViewModelTest, SelectionOperationsKeepTheOrder) {
    scanTo(twoCategories());
    vm->deselectAll(CategoryType::xcode);
    EXPECT_EQ(vm->selectedItems().size(), 1u);
    vm->selectAll(CategoryType::largeFiles);
    EXPECT_EQ(vm->items(CategoryType::largeFiles).size(), 1u);
    vm->selectRecommended();
    // selectRecommended replaces the selection with the two safe items.
    EXPECT_EQ(vm->selectedItems().size(), 2u) << "the selection is replaced";
    vm->toggleItem(vm->result().items[0].id);
    EXPECT_FALSE(vm->result().items[0].isSelected);
    vm->sidebarSelection.set(model::SidebarSelection::category(CategoryType::xcode));
    EXPECT_EQ(vm->displayedItems().size(), 1u);
    // 5000 bytes shows as "5 KB", so sizes use units of 1000.
    EXPECT_EQ(vm->currentCategorySizeText(), "5 KB");

    // The report is dated by the view model's clock, date long and time short.
    const auto report = vm->exportReport();
    EXPECT_EQ(report.rfind("Zentrel Scan Report\n===================\nDate: November 1", 0), 0u) << report;
    EXPECT_NE(report.find("Items Found:       3\n"), std::string::npos);
}

TEST(IntentBridgeTest, HeldIntentsRunOnceInOrderAtRegistration) {
    testing::ScanViewModelHarness h;
    IntentBridge bridge;
    std::vector<int> ran;
    bridge.perform([&](ScanViewModel&) { ran.push_back(1); });
    bridge.perform([&](ScanViewModel&) { ran.push_back(2); });
    EXPECT_EQ(bridge.pendingCount(), 2u);
    auto vm = h.make();
    bridge.registerViewModel(vm);
    // Intents held before registration run in the order they arrived. A second registration does
    // not run them again.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    bridge.registerViewModel(vm);
    EXPECT_EQ(ran.size(), 2u);
    bridge.perform([&](ScanViewModel&) { ran.push_back(3); });
    EXPECT_EQ(ran.back(), 3);
    vm.reset();
    bridge.perform([&](ScanViewModel&) { ran.push_back(4); });
    // The bridge holds the view model weakly: once it is gone, a new intent is queued again.
    EXPECT_EQ(bridge.pendingCount(), 1u) << "the bridge does not keep the view model alive";
}

TEST_F(ScanViewModelTest, ReadOnlyItemsAreNeverSelected) {
    auto items = twoCategories();
    items[0].isReadOnly = true;
    items[0].isSelected = true;
    scanTo(items);
    // A read-only item is dropped from the scan's selection, and no later select call picks it.
    EXPECT_FALSE(vm->result().items[0].isSelected) << "a scan's own selection is dropped";
    vm->toggleItem(vm->result().items[0].id);
    vm->selectAll(CategoryType::systemCaches);
    vm->selectAllSafe();
    EXPECT_FALSE(vm->result().items[0].isSelected);

    // Listed, never counted in what a clean frees, in either view.
    h.prefs.setViewMode(model::ViewMode::advanced);
    EXPECT_EQ(vm->categoryFigures(CategoryType::systemCaches), (CategoryFigures{0, 0}));
    // A read-only item is left out of the found total too: 17000 - 3000 = 14000.
    EXPECT_EQ(vm->foundBytes(), 14000);
    EXPECT_EQ(h.standard.real("lastScanFoundBytes"), 14000.0);
}

// Cookies removed from a store free no space; the result counts them instead.
TEST_F(ScanViewModelTest, ACleanOfTrackerCookiesCountsThemInItsResult) {
    auto cookies = scannedItem("/h/Cookies", CategoryType::privacy, 0);
    cookies.privacyDomains = {"x.com", "y.com"};
    cookies.privacyCookieCount = 2;
    cookies.deletionMethod = model::DeletionMethod::clearTrackerCookies("/h/Cookies", cookies.privacyDomains,
                                                                        model::BrowserKind::chrome);
    cookies.isSelected = true;
    scanTo({cookies});
    vm->startClean(CategoryType::privacy, false);
    h.engine.cleans.back().done({0, {}, {}, std::nullopt});
    // Cookies free no bytes, so the result's third field carries the 2 cookies removed.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaned{0, CategoryType::privacy, 2}));
}

// An undo puts cookies back: the result's figure and what is said follow.
TEST_F(ScanViewModelTest, UndoingSomeRemovedCookiesLowersTheResultsFigureAndSaysWhatCameBack) {
    auto cookies = scannedItem("/h/Cookies", CategoryType::privacy, 0);
    cookies.privacyDomains = {".x.com", "x.com", "y.com"};
    cookies.privacyDomainCookies = {2, 1, 3};
    cookies.privacyCookieCount = 6;
    cookies.deletionMethod = model::DeletionMethod::clearTrackerCookies("/h/Cookies", {}, model::BrowserKind::chrome);
    scanTo({cookies});
    vm->startClean(CategoryType::privacy, false);
    const auto id = platform::Uuid::random();
    const model::SweepRecord record{id, h.clock.now(), h.clock.now().addingTimeInterval(86400),
                                    {{id, model::SweepActionKind::cookieDomain, "Chrome: x.com", "x.com", "/b", "/h/Cookies"}}};
    h.engine.cleans.back().done({0, {}, {}, record});
    std::vector<std::string> said;
    auto heard = vm->sweepUndoNotice.observe([&](const std::string& notice) { said.push_back(notice); });
    vm->undoSweep(record.actions[0], record);
    // Undoing "x.com" brings back the cookies of both ".x.com" and "x.com", 2 + 1 = 3, which
    // leaves 6 - 3 = 3.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaned{0, CategoryType::privacy, 3}));
    EXPECT_EQ(said, std::vector<std::string>{"Restored 3 tracker cookies of Chrome: x.com"});
    // The rest back too: no "0 KB freed" is left; the privacy data is listed afresh.
    const model::SweepAction rest{platform::Uuid::random(), model::SweepActionKind::cookieDomain, "Chrome: y.com",
                                  "y.com", "/b", "/h/Cookies"};
    auto whole = record;
    whole.actions.push_back(rest);
    // With every action back, the privacy category is scanned again.
    vm->undoSweep(rest, whole);
    EXPECT_EQ(vm->lazyScanningCategory(), CategoryType::privacy);
    ASSERT_FALSE(h.engine.categoryScans.empty());
    EXPECT_EQ(h.engine.categoryScans.back().category, CategoryType::privacy);
}

}  // namespace
}  // namespace zentrel::viewmodels

namespace zentrel::viewmodels {
namespace {

// A clean a quit, kill or crash stopped is in the history at the next start; its categories' figures go.
TEST_F(ScanViewModelTest, ALedgerAnEarlierRunLeftIsFoldedIntoTheHistoryAtTheNextStart) {
    scanTo(twoCategories());
    h.prefs.setViewMode(model::ViewMode::advanced);
    for (const bool finished : {false, true}) {
        h.clock.advance(std::chrono::minutes(1));
        const auto started = h.clock.now();
        // The first pass leaves an unfinished clean and the second a finished one. The record's
        // third field is the opposite of finished.
        h.engine.leftLedger = engine::LedgerEntry{started, 11'900'000, {CategoryType::systemCaches}, finished};
        auto restarted = h.make();
        const auto history = h.prefs.cleaningHistory();
        ASSERT_EQ(history.size(), finished ? 2u : 1u);
        EXPECT_EQ(history.back(), (model::CleaningRecord{started, 11'900'000, !finished}));
        EXPECT_EQ(restarted->categoryFigures(CategoryType::systemCaches), CategoryFigures{});
        EXPECT_TRUE(restarted->needsScanAgain(CategoryType::systemCaches));
        EXPECT_EQ(restarted->categoryFigures(CategoryType::xcode).bytes, 5000);
        // The ledger's category loses its figure: 17000 - 3000 caches = 14000.
        EXPECT_EQ(h.standard.real("lastScanFoundBytes"), 14000.0);
        EXPECT_FALSE(restarted->scannedCategories().contains(CategoryType::systemCaches));
    }
    scanTo(twoCategories());
    // A new full scan clears the rescan marks.
    EXPECT_FALSE(vm->needsScanAgain(CategoryType::systemCaches)) << "scanned again";
    EXPECT_TRUE(h.prefs.categoriesToScanAgain().empty());
}

// A ledger is recorded by its own identity: a later record of another clean
// (a terminal clean run after the kill) neither hides it nor has it told twice.
TEST_F(ScanViewModelTest, ALedgerBesideALaterRecordOfAnotherCleanIsRecordedOnce) {
    const auto started = h.clock.now();
    const auto id = platform::Uuid::random();
    h.clock.advance(std::chrono::minutes(2));
    // A falsy result means the other clean's record was saved.
    ASSERT_FALSE(h.prefs.recordCleaning(1'000'000, 0, platform::Uuid::random()));
    h.engine.leftLedger = engine::LedgerEntry{started, 16'800'000, {CategoryType::systemCaches}, false, id};
    (void)h.make();
    const auto history = h.prefs.cleaningHistory();
    ASSERT_EQ(history.size(), 2u);
    // The ledger is recorded with its own id, beside the other clean's record.
    EXPECT_EQ(history.back(), (model::CleaningRecord{started, 16'800'000, true, 0, id}));
    (void)h.make();
    EXPECT_EQ(h.prefs.cleaningHistory(), history) << "not told twice";
}

// A history the settings cannot take is said plainly instead of "All clean",
// and the clean's ledger stays for the next start; a saved one lets it go.
TEST_F(ScanViewModelTest, ACleanWhoseRecordCannotBeSavedSaysSoAndKeepsItsLedger) {
    // Each pass makes the settings fail in a different way; the empty errc makes a code that means
    // no failure.
    for (const auto& [failure, reason] : std::vector<std::pair<std::errc, std::string>>{
             {std::errc::no_space_on_device, "the disk is full"},
             {std::errc::read_only_file_system, "the settings folder is read-only"},
             {std::errc{}, ""}}) {
        vm->resetScan(true);
        scanTo(twoCategories());
        h.standard.failure = std::make_error_code(failure);
        h.engine.forgotten.clear();
        vm->startClean(std::nullopt, false);
        h.engine.cleans.back().done({18'200'000, {}, {}, std::nullopt});
        // A failed save states the freed size, 18'200'000 bytes shown as "18.2 MB", and the
        // reason. A saved one ends on Cleaned.
        EXPECT_EQ(vm->scanState(), reason.empty() ? model::ScanState(state::Cleaned{18'200'000, std::nullopt, 0})
                                                  : state::Error{"18.2 MB freed; Zentrel could not save this clean in "
                                                                 "its history: " + reason});
        EXPECT_EQ(h.engine.forgotten.size(), reason.empty() ? 1u : 0u) << "the ledger goes with a saved record only";
    }
}

// A start lets a ledger go once the history holds it, never before, and
// never records it twice after a stop between the two.
TEST_F(ScanViewModelTest, AFoldedLedgerGoesOnlyOnceTheHistoryHoldsItAndIsNeverToldTwice) {
    const auto started = h.clock.now();
    const auto foldAtStart = [&](std::errc failure) {
        h.standard.failure = std::make_error_code(failure);
        h.standard.restart();
        h.engine.leftLedger = engine::LedgerEntry{started, 7'000'000, {CategoryType::systemCaches}, false};
        h.engine.forgotten.clear();
        (void)h.make();
        return h.engine.forgotten;
    };
    // The read-only settings cannot hold the record, so the ledger is not let go.
    EXPECT_TRUE(foldAtStart(std::errc::read_only_file_system).empty()) << "kept for a start that can save it";
    EXPECT_EQ(foldAtStart({}), std::vector<std::optional<platform::Date>>{started});
    const auto history = h.prefs.cleaningHistory();
    EXPECT_EQ(history.back(), (model::CleaningRecord{started, 7'000'000, true}));
    // The same ledger at a later start is let go again, but the history already holds it and gains
    // nothing.
    EXPECT_EQ(foldAtStart({}), std::vector<std::optional<platform::Date>>{started});
    EXPECT_EQ(h.prefs.cleaningHistory(), history) << "not told twice";
}

// A clean of 19 MB of junk, a shell history and 8 tracker cookies, then an undo of its whole sweep.
TEST_F(ScanViewModelTest, TheResultPageAndHistoryFollowTheUndoOfAMixedClean) {
    const auto cache = scannedItem("/h/.cache/big", CategoryType::systemCaches, 19'000'000);
    const auto history = scannedItem("/h/.bash_history", CategoryType::privacy, 300'000);
    auto cookies = scannedItem("/h/Cookies", CategoryType::privacy, 0);
    cookies.privacyDomains = {"doubleclick.net", "tracker.com"};
    cookies.privacyDomainCookies = {5, 3};
    cookies.privacyCookieCount = 8;
    cookies.deletionMethod = model::DeletionMethod::clearTrackerCookies("/h/Cookies", {}, model::BrowserKind::chrome);
    const auto undoable = [](model::SweepActionKind kind, std::string label, std::string original) {
        return model::SweepAction{platform::Uuid::random(), kind, label, label, "/b/" + label, std::move(original), false};
    };
    const model::SweepRecord record{platform::Uuid::random(), h.clock.now(), h.clock.now().addingTimeInterval(86400),
                                    {undoable(model::SweepActionKind::cookieDomain, "doubleclick.net", "/h/Cookies"),
                                     undoable(model::SweepActionKind::cookieDomain, "tracker.com", "/h/Cookies"),
                                     undoable(model::SweepActionKind::fileTruncated, ".bash_history", history.path)},
                                    19'300'000};
    const std::vector<model::CleanItem> items = {cache, history, cookies};
    scanTo(items);
    vm->startClean(std::nullopt, false);
    for (int i = 0; i < 3; ++i) h.engine.cleans.back().progress({model::CleaningProgressEvent::Kind::succeeded, items[i], i, 3});
    h.engine.cleans.back().done({19'300'000, {}, {}, record});
    // The cookie count is 5 + 3 = 8.
    ASSERT_EQ(vm->scanState(), model::ScanState(state::Cleaned{19'300'000, std::nullopt, 8}));

    vm->undoSweep(record.actions[0], record);
    // Undoing doubleclick.net brings back its 5 cookies, so 3 are left.
    EXPECT_EQ(h.prefs.cleaningHistory().back().trackerCookies, 3) << "the history's count is lowered";
    for (const auto& action : record.actions) vm->undoSweep(action, record);
    // Only the shell history's 300'000 bytes came back, so 19'000'000 stays freed.
    EXPECT_EQ(vm->scanState(), model::ScanState(state::Cleaned{19'000'000, std::nullopt, 0}));
    ASSERT_EQ(vm->cleaningActivity().size(), 1u) << "the privacy lines go";
    const auto stored = h.prefs.cleaningHistory().back();
    EXPECT_EQ(std::tuple(stored.freedBytes, stored.trackerCookies, stored.undone), std::tuple(19'000'000, 0, false))
        << "the junk stays cleaned";
    // What came back is listed on its page again, ready to clean, while the result stays on show.
    ASSERT_EQ(h.engine.categoryScans.back().category, CategoryType::privacy);
    // The rescan of privacy lists what came back.
    h.engine.categoryScans.back().done({cookies, history});
    EXPECT_EQ(vm->items(CategoryType::privacy).size(), 2u);
    EXPECT_TRUE(std::holds_alternative<state::Cleaned>(vm->scanState()));

    // A record left with nothing is marked undone, in a field older versions pass over.
    h.prefs.takeBackFromCleaning(record.id, 0, 19'000'000, true);
    EXPECT_EQ(model::encodeCleaningHistory(h.prefs.cleaningHistory()).back()["undone"], true);
}

}  // namespace
}  // namespace zentrel::viewmodels
