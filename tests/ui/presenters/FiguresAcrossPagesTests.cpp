// Every page that shows a figure shows the same one: after a scan, a clean
// and a restart, in either view mode.
#include "ui/presenters/DuplicatesPresenter.hpp"
#include "ui/presenters/MainContentPresenter.hpp"
#include "ui/presenters/MenuBarPresenter.hpp"
#include "ui/presenters/OverviewPresenter.hpp"
#include "ui/presenters/ResultsPresenter.hpp"
#include "ui/presenters/ScanProgressPresenter.hpp"
#include "ui/presenters/SidebarPresenter.hpp"

#include "doubles/ScopedDesktopTexts.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using model::SidebarSelection;
using model::ViewMode;
using testing::scannedItem;
namespace state = model::scan_state;

// Every expected size text in these tests goes through this one file-style formatter, so the
// checks compare presenter output with it rather than with hand-written strings.
std::string fileSize(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::file); }

// The keeper is given size 0, so only the copy adds to any byte total. The fourth argument of
// scannedItem is true only for a copy in an exact group. For example, the thesis keeper gets (0,
// false), its copy (4000, true), and the beach copy (1500, false).
model::CleanItem duplicate(std::string path, std::string group, std::int64_t size, bool keeper, bool exact) {
    auto item = scannedItem(std::move(path), CategoryType::duplicates, keeper ? 0 : size, exact && !keeper);
    item.duplicateGroupId = std::move(group);
    item.isDuplicateKeeper = keeper;
    item.subcategory = exact ? "dup:exact" : "dup:photo";
    return item;
}

// A home with safe recommendations, items to review, an exact pair of PDFs
// and a similar pair of photos.
std::vector<model::CleanItem> home() {
    // The byte totals this home yields: system caches 3000 + 2000 (the second passes false), trash
    // 1000, one large file of 9000, and duplicate copies of 4000 and 1500 (keepers count 0).
    return {scannedItem("/h/.cache/thumbnails", CategoryType::systemCaches, 3000),
            scannedItem("/h/.cache/fontconfig", CategoryType::systemCaches, 2000, false),
            scannedItem("/h/.local/share/Trash/files/a", CategoryType::trash, 1000),
            scannedItem("/h/Downloads/disk.img", CategoryType::largeFiles, 9000, false),
            duplicate("/h/Documents/thesis.pdf", "pdf", 4000, true, true),
            duplicate("/h/Downloads/thesis.pdf", "pdf", 4000, false, true),
            duplicate("/h/Pictures/beach.jpg", "beach", 1500, true, false),
            duplicate("/h/Pictures/beach-small.jpg", "beach", 1500, false, false)};
}

// What one category's page shows: the size and number of the items it
// lists, or, for a category known only from the last scan, the figures it
// quotes ("5 KB · 2 items", empty for none).
struct PageFigures {
    // Summed over what the page lists; on a prompt page it is taken from the view model's category
    // figures instead.
    std::int64_t bytes = 0;
    // Stays 0 on a prompt page, which is why callers compare counts only when quoted is empty.
    std::int64_t count = 0;
    // Set only when the route is categoryPrompt; an empty string there means the category had no
    // figures.
    std::optional<std::string> quoted;
};

// Selecting the category first is required because detailRoute and resultsContent read the current
// sidebar selection. The route then picks one of three sources: quoted figures, duplicate groups,
// or results groups.
PageFigures pageFigures(viewmodels::ScanViewModel& vm, CategoryType category) {
    vm.sidebarSelection.set(SidebarSelection::category(category));
    PageFigures page;
    if (detailRoute(vm).kind == DetailRoute::Kind::categoryPrompt) {
        page.quoted = categoryScanPrompt(vm, category, "en").lastScanFigures;
        page.bytes = vm.categoryFigures(category).bytes;
    } else if (category == CategoryType::duplicates) {
        // Duplicates are read from duplicateGroups rather than resultsContent so that keepers can
        // be told apart by isKeeper.
        for (const auto& group : vm.duplicateGroups()) {
            for (const auto& member : group.members) {
                // A keeper already has 0 bytes from duplicate(), but it would still add to count;
                // skipping it makes a pair count as one item, e.g. the beach group gives 1500
                // bytes and count 1.
                if (member.isKeeper) continue;
                page.bytes += member.sizeBytes;
                ++page.count;
            }
        }
    } else {
        for (const auto& group : resultsContent(vm).groups) {
            for (const auto& item : group.items) {
                page.bytes += item.sizeBytes;
                ++page.count;
            }
        }
    }
    // Going back to overview means tiles, rows and the hero card read afterwards are not computed
    // with a category page selected, and each category in the caller's loop starts from the same
    // selection.
    vm.sidebarSelection.set(SidebarSelection::overview());
    return page;
}

// Sidebar, overview tile, popover row and page of every category agree;
// the overview's "can free up" is their sum.
void expectEveryPageAgrees(viewmodels::ScanViewModel& vm, const std::string& when) {
    // Tiles and popover rows are taken once, before pageFigures changes the selection, and are
    // then matched to each category by its type.
    const auto tiles = topCategories(vm);
    const auto rows = popoverCategoryRows(vm);
    std::int64_t found = 0;
    // found adds up every category's page bytes so that the hero's "can free up" figure can be
    // checked as their sum.
    for (auto category : vm.categories()) {
        const auto page = pageFigures(vm, category);
        found += page.bytes;
        const auto name = when + ": " + std::string(model::rawValue(category));
        const auto sidebar = sidebarCategorySize(vm, category);
        // A page with 0 bytes must leave the sidebar with no size at all, not "0 bytes".
        EXPECT_EQ(sidebar, page.bytes >= 1 ? std::optional(fileSize(page.bytes)) : std::nullopt) << name;
        if (page.quoted) {
            // The quoted figures must begin with the sidebar's text, e.g. "5 KB · 2 items" begins
            // with "5 KB". With no sidebar size the prefix is empty and the check holds trivially.
            EXPECT_EQ(page.quoted->substr(0, sidebar.value_or("").size()), sidebar.value_or("")) << name;
        }
        for (const auto& tile : tiles) {
            if (tile.category != category) continue;
            EXPECT_EQ(tile.bytes, page.bytes) << name;
            if (page.quoted) {
                // A restored tile is split into value and caption; joined with the middle dot they
                // must equal the prompt's quoted text.
                EXPECT_EQ(*page.quoted, tile.value + " \u00B7 " + tile.caption) << name;
            } else {
                EXPECT_EQ(tile.count, page.count) << name;
            }
        }
        const auto row = std::ranges::find(rows, category, &CategoryRowContent::category);
        // The popover may leave a category out, so only rows that are present are compared.
        if (row != rows.end()) {
            EXPECT_EQ(row->sizeText, fileSize(page.bytes)) << name;
        }
    }
    const auto hero = heroCard(vm, std::nullopt);
    // With nothing found the hero must hide its byte figure entirely rather than quote zero.
    if (found >= 1) {
        EXPECT_EQ(hero.statusText, "Zentrel can free up " + fileSize(found)) << when;
    } else {
        EXPECT_FALSE(hero.showsFoundBytes) << when;
    }
}

TEST(FiguresAcrossPagesTest, AfterCleaningThePlanEveryPageAgreesAndARestartShowsTheSame) {
    for (const auto mode : {ViewMode::recommended, ViewMode::advanced}) {
        // A fresh harness per mode keeps stored preferences and the scan state of one mode from
        // leaking into the other.
        testing::ScanViewModelHarness h;
        h.prefs.setViewMode(mode);
        auto vm = h.make();
        h.scanTo(*vm, home());
        expectEveryPageAgrees(*vm, "scanned");

        ASSERT_EQ(pressHeroButton(*vm), HeroOutcome::confirmClean);
        ASSERT_TRUE(confirmClean(*vm, smartCleanupConfirmation(*vm)));
        ASSERT_EQ(h.engine.cleans.size(), 1u);
        // The freed figure 8000 matches 3000 + 1000 + 4000: the thumbnails, the trash item and the
        // PDF copy that the checks below find gone. The test then sets Done itself.
        h.engine.cleans.back().done({8000, {}, {}, std::nullopt});
        vm->scanState.set(state::Done{});

        expectEveryPageAgrees(*vm, "cleaned");
        const auto hero = heroCard(*vm, std::nullopt);
        // With the plan cleaned, the hero must offer some other button than smart cleanup.
        EXPECT_NE(hero.button, HeroButton::smartCleanup) << "nothing left to recommend";
        EXPECT_TRUE(vm->smartCleanupPlan().items.empty());
        EXPECT_EQ(vm->safeCleanableBytes(), 0);
        EXPECT_FALSE(vm->hasCleanableData());
        // The cleaned PDF's keeper has nothing left to be a copy of.
        const auto duplicates = duplicateResults(*vm);
        // Only the beach group is left; the PDF group lost its copy, and a lone keeper is not
        // shown as a group.
        ASSERT_EQ(duplicates.groups.size(), 1u);
        EXPECT_EQ(duplicates.groups[0].id, "beach");
        const auto report = vm->exportReport();
        EXPECT_EQ(report.find("thesis.pdf"), std::string::npos);
        EXPECT_EQ(report.find("thumbnails"), std::string::npos);
        // Duplicates must be reported as 1500 bytes and 1 item: the remaining beach copy, not the
        // keeper.
        EXPECT_NE(report.find(vm->categoryTitle(CategoryType::duplicates) + " \u2014 " + fileSize(1500) + " (1 items"),
                  std::string::npos)
            << "the copy left, not its keeper";
        // Stored state must follow the clean too: no saved plan, zero safe bytes, and no last-scan
        // total for trash, all of whose items were cleaned.
        EXPECT_FALSE(h.prefs.hasSmartCleanupPlan());
        EXPECT_EQ(h.standard.real("lastSafeCleanableBytes"), 0.0);
        EXPECT_FALSE(h.prefs.lastScanCategoryTotals().contains(CategoryType::trash));

        const auto tiles = topCategories(*vm);
        const auto status = heroCard(*vm, std::nullopt).statusText;
        // A second make() on the same harness starts from what the first view model stored,
        // standing in for a restart.
        auto restored = h.make();
        expectEveryPageAgrees(*restored, "restarted");
        EXPECT_EQ(topCategories(*restored), tiles);
        EXPECT_EQ(heroCard(*restored, std::nullopt).statusText, status);
    }
}

TEST(FiguresAcrossPagesTest, TheSmartCleanupButtonNamesAndConfirmsExactlyThePlan) {
    testing::ScanViewModelHarness h;
    auto vm = h.make();
    // A devTools item that is neither recommended nor selected, added to check that the plan, not
    // the selection, decides what is confirmed.
    auto safeOnly = scannedItem("/h/.cache/pip", CategoryType::devTools, 2000);
    safeOnly.isRecommended = false;
    safeOnly.isSelected = false;
    auto items = home();
    items.push_back(safeOnly);
    h.scanTo(*vm, items);
    // The user ticked a file to review and unticked a recommendation.
    vm->deselectAll(CategoryType::systemCaches);
    // The user's changes run against the plan: recommended caches are unticked and the review-only
    // large file is ticked.
    for (const auto& item : vm->result().items)
        if (item.category == CategoryType::largeFiles) vm->toggleItem(item.id);
    std::set<platform::Uuid> selectedBefore;
    for (const auto& item : vm->selectedItems()) selectedBefore.insert(item.id);

    const auto plan = vm->smartCleanupPlan();
    const auto hero = heroCard(*vm, std::nullopt);
    EXPECT_EQ(hero.buttonTitle, "Smart Cleanup \u2014 free up " + fileSize(plan.totalBytes));
    ASSERT_EQ(pressHeroButton(*vm), HeroOutcome::confirmClean);
    const auto confirmation = smartCleanupConfirmation(*vm);
    std::set<platform::Uuid> planIds;
    for (const auto& item : plan.items) planIds.insert(item.id);
    // The confirmation must carry exactly the plan's ids and bytes, whatever the current selection
    // is.
    EXPECT_EQ(confirmation.itemIds, planIds);
    EXPECT_EQ(confirmation.bytes, plan.totalBytes);
    EXPECT_EQ(confirmation.title, "Clean " + fileSize(plan.totalBytes) + "?");
    // A set built from firstNames has the same size as the list only if no name repeats.
    EXPECT_EQ(std::set(confirmation.firstNames.begin(), confirmation.firstNames.end()).size(),
              confirmation.firstNames.size());
    std::set<platform::Uuid> selectedNow;
    for (const auto& item : vm->selectedItems()) selectedNow.insert(item.id);
    EXPECT_EQ(selectedNow, selectedBefore) << "nothing changes before the answer";

    ASSERT_TRUE(confirmClean(*vm, confirmation));
    std::set<platform::Uuid> cleaned;
    for (const auto& item : h.engine.cleans.back().items) cleaned.insert(item.id);
    // The engine's clean job receives exactly the plan's items, confirming the dialog named what
    // was cleaned.
    EXPECT_EQ(cleaned, planIds);
}

TEST(FiguresAcrossPagesTest, ARestoredPlanIsNamedAndVerifiedByAScanBeforeAnythingIsCleaned) {
    testing::ScanViewModelHarness h;
    auto scanned = h.make();
    h.scanTo(*scanned, home());
    // The plan total from a full scan, kept to compare with what the restored view model quotes.
    const auto total = scanned->smartCleanupPlan().totalBytes;
    auto restored = h.make();
    // A scan of one category loads its items; the others stay figures of the last scan.
    restored->scanCategory(CategoryType::startup, true);
    // Startup is the only category whose items are loaded; the rest keep only stored figures.
    h.engine.categoryScans.back().done({scannedItem("/h/.config/autostart/a.desktop", CategoryType::startup, 10, false)});

    // The plan is summary-only, yet it still quotes the same total as the full scan it came from.
    EXPECT_TRUE(restored->smartCleanupPlan().isSummaryOnly);
    EXPECT_EQ(restored->smartCleanupPlan().totalBytes, total);
    EXPECT_EQ(heroCard(*restored, std::nullopt).buttonTitle, "Smart Cleanup \u2014 free up " + fileSize(total));
    // The menu bar's second button is the quick clean entry, and it quotes the same restored
    // total.
    EXPECT_EQ(menuBarButtons(*restored)[1].title, "Quick Clean (" + fileSize(total) + ")");
    // Pressing the hero on a summary-only plan starts a scan to verify it; no clean job is
    // created.
    EXPECT_EQ(pressHeroButton(*restored), HeroOutcome::scanStarted);
    EXPECT_TRUE(h.engine.cleans.empty());
}

TEST(FiguresAcrossPagesTest, SidebarCardAndPageCountTheSameItemsInEachViewMode) {
    const testing::ScopedDesktopTexts english;
    testing::ScanViewModelHarness h;
    auto vm = h.make();
    h.scanTo(*vm, home());
    // Recommended counts only the thumbnails cache (3000, 1 item). Advanced adds the 2000-byte
    // cache (5000, 2 items).
    const struct {
        ViewMode mode;
        std::int64_t systemCacheBytes;
        std::string header;
    } cases[] = {{ViewMode::recommended, 3000, "1 item"}, {ViewMode::advanced, 5000, "2 items"}};
    for (const auto& c : cases) {
        // The same view model is reused; only the stored view mode changes between cases, and
        // every figure must follow it.
        h.prefs.setViewMode(c.mode);
        expectEveryPageAgrees(*vm, c.header);
        EXPECT_EQ(sidebarCategorySize(*vm, CategoryType::systemCaches), fileSize(c.systemCacheBytes));
        vm->sidebarSelection.set(SidebarSelection::category(CategoryType::systemCaches));
        EXPECT_EQ(resultsContent(*vm).headerText, c.header);
        vm->sidebarSelection.set(SidebarSelection::overview());
        const auto tiles = topCategories(*vm);
        const auto tile = std::ranges::find(tiles, CategoryType::systemCaches, &CategoryTile::category);
        ASSERT_NE(tile, tiles.end());
        EXPECT_EQ(tile->caption, c.header);
    }
}

TEST(FiguresAcrossPagesTest, LooksCleanIsSaidOnlyOfACategoryScannedAndFoundEmpty) {
    // The first case has items, but only one passed false, so recommended view hides it and asks
    // for advanced view. Only a scan that found nothing says the category looks clean.
    const struct {
        ViewMode mode;
        std::vector<model::CleanItem> items;
        std::string message;
    } cases[] = {
        {ViewMode::recommended, {scannedItem("/h/.cache/a", CategoryType::systemCaches, 10, false)},
         "Switch to Advanced view to see everything."},
        {ViewMode::recommended, {}, "This category looks clean."},
        {ViewMode::advanced, {}, "This category looks clean."},
    };
    for (const auto& c : cases) {
        // A fresh harness per case so each scan's result stands alone.
        testing::ScanViewModelHarness h;
        h.prefs.setViewMode(c.mode);
        auto vm = h.make();
        h.scanTo(*vm, c.items);
        vm->sidebarSelection.set(SidebarSelection::category(CategoryType::systemCaches));
        ASSERT_EQ(detailRoute(*vm).kind, DetailRoute::Kind::results);
        EXPECT_EQ(resultsContent(*vm).emptyMessage, c.message);
    }

    // Figures of the last scan without its items: not "looks clean".
    testing::ScanViewModelHarness h;
    h.prefs.setViewMode(ViewMode::advanced);
    auto scanned = h.make();
    h.scanTo(*scanned, home());
    auto restored = h.make();
    restored->scanCategory(CategoryType::startup, true);
    // The startup scan finds nothing, while system caches still hold only figures from the full
    // scan.
    h.engine.categoryScans.back().done({});
    restored->sidebarSelection.set(SidebarSelection::category(CategoryType::systemCaches));
    // A category known only from stored figures gets the prompt, not an empty results page.
    EXPECT_EQ(detailRoute(*restored).kind, DetailRoute::Kind::categoryPrompt);
    restored->sidebarSelection.set(SidebarSelection::category(CategoryType::startup));
    EXPECT_EQ(detailRoute(*restored).kind, DetailRoute::Kind::results);
    // Startup was scanned and found empty, so here "looks clean" is true.
    EXPECT_EQ(resultsContent(*restored).emptyMessage, "This category looks clean.");
}

TEST(FiguresAcrossPagesTest, RestoredFiguresKeepTheirCountsAndThePageSaysWhenTheyWereFound) {
    const testing::ScopedDesktopTexts english;
    testing::ScanViewModelHarness h;
    h.prefs.setViewMode(ViewMode::advanced);
    auto scanned = h.make();
    h.scanTo(*scanned, home());
    // Three days pass between the scan and the restart so the prompt has to name the scan's date.
    h.clock.advance(std::chrono::hours(24 * 3));
    auto restored = h.make();

    const auto tiles = topCategories(*restored);
    ASSERT_FALSE(tiles.empty());
    // Large files, at 9000 bytes, lead the tiles, and the restored caption keeps its count.
    EXPECT_EQ(tiles.front().category, CategoryType::largeFiles);
    EXPECT_EQ(tiles.front().caption, "1 item");
    EXPECT_EQ(topCategories(*restored), topCategories(*scanned));
    expectEveryPageAgrees(*restored, "restarted");

    // Passing "UTC" fixes the time zone, so the date in the message does not depend on where the
    // test runs.
    const auto prompt = categoryScanPrompt(*restored, CategoryType::systemCaches, "en", "UTC");
    // 3000 + 2000 in advanced mode gives "5 KB", quoted with its stored count of 2.
    EXPECT_EQ(prompt.lastScanFigures, "5 KB \u00B7 2 items");
    EXPECT_EQ(prompt.message, "These figures are from the last scan on Nov 14, 2023. Scan this category again to see "
                              "the items and clean them.");
    EXPECT_EQ(prompt.buttonTitle, "Scan Category");
    // devTools never appeared in a scan, so its prompt quotes an empty string.
    EXPECT_EQ(categoryScanPrompt(*restored, CategoryType::devTools, "en").lastScanFigures, "") << "never found";

    // The report quotes the same figures, without items to list.
    const auto line = [](const std::string& report, const std::string& start) {
        const auto at = report.find(start);
        return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
    };
    const auto scannedReport = scanned->exportReport();
    const auto restoredReport = restored->exportReport();
    EXPECT_EQ(line(restoredReport, "Total Found:"), line(scannedReport, "Total Found:"));
    EXPECT_EQ(line(restoredReport, "Items Found:"), line(scannedReport, "Items Found:"));
    EXPECT_TRUE(line(restoredReport, "System Caches \u2014").starts_with("System Caches \u2014 5 KB (2 items, from the last scan on "))
        << restoredReport;
    // The restored report quotes totals only; no file of the scan is listed.
    EXPECT_EQ(restoredReport.find("thumbnails"), std::string::npos);

    // Statistics stored by an earlier version: sizes without counts or dates.
    h.prefs.setLastScanCategoryTotals({{CategoryType::systemCaches, 5000}});
    h.standard.remove("lastScanDate");
    auto older = h.make();
    EXPECT_EQ(topCategories(*older).front().caption, "From the last scan");
    const auto olderPrompt = categoryScanPrompt(*older, CategoryType::systemCaches, "en");
    EXPECT_EQ(olderPrompt.lastScanFigures, "5 KB");
    EXPECT_EQ(olderPrompt.message,
              "These figures are from the last scan. Scan this category again to see the items and clean them.");

    // A clean stopped part-way left no figure: the tile asks for a scan.
    h.engine.leftLedger = engine::LedgerEntry{h.clock.now(), 5000, {CategoryType::systemCaches}, false};
    EXPECT_EQ(topCategories(*h.make()).at(0).value, "Scan Again");
}

}  // namespace
}  // namespace zentrel::ui
