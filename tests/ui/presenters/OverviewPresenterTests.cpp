/*
 * Exercises the overview page presenters against a scan view model built by the test harness. The
 * tests set the harness's fake engine, preferences, defaults and clock before checking the
 * presenters. They cover the hero card and its button on a fresh install, after restoring stored
 * totals and a stored plan, and with tracker cookies. They also cover the top category tiles, the
 * duplicates notice from a stopped walk, the background-scan and failure banners, disk usage
 * colours with df-style figures, and the cleaning history card. Stored state is seen only by a
 * model made with h.make() after the preferences are written.
 */
#include "ui/presenters/OverviewPresenter.hpp"

#include "ui/presenters/MenuBarPresenter.hpp"

#include "viewmodels/ScanViewModelHarness.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <tuple>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using testing::scannedItem;
namespace state = model::scan_state;

// Each test gets a fresh harness and a view model made from it. Tests that write stored
// preferences build a second model to read them.
class OverviewPresenterTest : public ::testing::Test {
protected:
    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
};

TEST_F(OverviewPresenterTest, AFreshInstallShowsOnlyTheHeroWithFullScan) {
    EXPECT_FALSE(backgroundScanBanner(*vm));
    EXPECT_FALSE(cleanFailureBanner(*vm));
    EXPECT_TRUE(topCategories(*vm).empty());
    // An empty cleaning history gives no card at all.
    EXPECT_FALSE(cleaningHistory(h.prefs.cleaningHistory(), h.clock.now(), "en"));
    // With no disk info passed, the ring reads 0% and no free space text is given.
    const auto hero = heroCard(*vm, std::nullopt);
    EXPECT_EQ(hero.button, HeroButton::fullScan);
    EXPECT_EQ(hero.buttonTitle, "Full Scan");
    EXPECT_EQ(hero.statusText,
              "Scan your Mac to discover junk files, caches, and other items you can safely remove.");
    EXPECT_EQ(hero.ringLabel, "0%");
    EXPECT_TRUE(hero.freeText.empty());

    // Pressing the Full Scan button starts exactly one full scan on the fake engine.
    EXPECT_EQ(pressHeroButton(*vm), HeroOutcome::scanStarted);
    EXPECT_EQ(h.engine.fullScans.size(), 1u);
}

TEST_F(OverviewPresenterTest, StatisticsOfAnEarlierVersionGiveTilesWithoutCountsAndAButtonThatScans) {
    h.prefs.setViewMode(model::ViewMode::advanced);
    h.standard.setInteger("lastScanItemCount", 40);
    // The four totals are xcode 5 GB, trash 3 GB, large files 500,000,001 and app caches
    // 500,000,000. Only three tiles show, largest first, so app caches, smaller by one byte, drops
    // out. Their sum of 9,000,000,001 bytes gives the "9 GB" status text.
    h.prefs.setLastScanCategoryTotals({{CategoryType::trash, 3'000'000'000},
                                       {CategoryType::xcode, 5'000'000'000},
                                       {CategoryType::appCaches, 500'000'000},
                                       {CategoryType::largeFiles, 500'000'001}});
    // The stored plan is 2e9 bytes over 7 items in one group, and the button title below reads its
    // 2 GB from this plan.
    h.prefs.setLastSmartCleanupPlan(model::PersistedSmartCleanupPlan{2e9, 7, {{"Trash & Downloads", 7, 2e9}}});
    auto restored = h.make();

    const auto tiles = topCategories(*restored);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].category, CategoryType::xcode);
    EXPECT_EQ(tiles[2].category, CategoryType::largeFiles);
    EXPECT_EQ(tiles[0].caption, "From the last scan") << "no count was stored";
    EXPECT_EQ(tiles[0].value, "5 GB");

    const auto hero = heroCard(*restored, std::nullopt);
    EXPECT_EQ(hero.button, HeroButton::smartCleanup);
    EXPECT_EQ(hero.buttonTitle, "Smart Cleanup \u2014 free up 2 GB") << "the stored plan";
    EXPECT_EQ(hero.statusText, "Zentrel can free up 9 GB");
    // The restored plan has no scanned items behind it, so the press starts a scan instead of
    // asking to confirm a clean.
    EXPECT_EQ(pressHeroButton(*restored), HeroOutcome::scanStarted) << "no confirmation of nothing";
    EXPECT_EQ(h.engine.fullScans.size(), 1u);
}

TEST_F(OverviewPresenterTest, TheSmartCleanupButtonNamesTheTrackerCookiesItRemovesAlsoWhenTheyAreThePlanAlone) {
    // A zero-byte privacy item whose deletion clears tracker cookies for three domains. The plan
    // frees no bytes yet still counts as a plan.
    auto cookies = scannedItem("/h/.config/chromium/Default/Cookies", CategoryType::privacy, 0);
    cookies.privacyDomains = {"x.com", "y.com", "z.com"};
    cookies.privacyCookieCount = 3;
    cookies.deletionMethod = model::DeletionMethod::clearTrackerCookies(cookies.path, cookies.privacyDomains, model::BrowserKind::chrome);
    h.scanTo(*vm, {cookies});
    auto hero = heroCard(*vm, std::nullopt);
    EXPECT_EQ(hero.button, HeroButton::smartCleanup) << "a plan of cookies alone is a plan";
    EXPECT_EQ(hero.buttonTitle, "Smart Cleanup \u2014 remove 3 tracker cookies");
    h.scanTo(*vm, {cookies, scannedItem("/h/.Trash/a", CategoryType::trash, 2000)});
    // Adding 2000 bytes of trash puts the size first and the cookie count after it.
    EXPECT_EQ(heroCard(*vm, std::nullopt).buttonTitle, "Smart Cleanup \u2014 free up 2 KB + 3 tracker cookies");
}

TEST_F(OverviewPresenterTest, TheDuplicatesTileSaysWhereTheWalkStoppedEarly) {
    auto copy = scannedItem("/h/Downloads/a.pdf", CategoryType::duplicates, 9000);
    const std::vector<model::CleanItem> items{copy, scannedItem("/h/.Trash/x", CategoryType::trash, 5000)};
    // The stop records a limit of 5000, the file it stopped at and the folders not reached. The
    // detail prints the limit as "5,000".
    h.engine.walkStop = scanners::CandidateLimitStop{5000, "/h/Documents/x.pdf", {"/h/Desktop"}};
    h.scanTo(*vm, items);
    auto tiles = topCategories(*vm);
    // The duplicates item at 9000 bytes sorts above the trash item at 5000.
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(tiles[0].category, CategoryType::duplicates);
    ASSERT_TRUE(tiles[0].notice);
    EXPECT_EQ(tiles[0].notice->line, "Stopped early at /h/Documents/x.pdf");
    EXPECT_EQ(tiles[0].notice->detail,
              "Stopped early: the limit of 5,000 files to compare was reached at /h/Documents/x.pdf; files from there "
              "on were not compared. Not reached: /h/Desktop.");
    EXPECT_FALSE(tiles[1].notice) << "only the Duplicates figure comes from the walk";

    // Clearing the stop and scanning again removes the notice.
    h.engine.walkStop.reset();
    h.scanTo(*vm, items);
    EXPECT_FALSE(topCategories(*vm)[0].notice);

    // Each capped size lists a size, the files sharing it and how many of them were compared. (13
    // − 12) + (15 − 12) gives "4 files not compared".
    h.engine.cappedSizes = {{200'000, 13, 12}, {300'000, 15, 12}};
    h.scanTo(*vm, items);
    ASSERT_TRUE(topCategories(*vm)[0].notice) << "files left uncompared in a shared size are said too";
    EXPECT_EQ(topCategories(*vm)[0].notice->line, "4 files not compared");
}

TEST_F(OverviewPresenterTest, BannersFollowTheBackgroundScanAndTheFailures) {
    // During a background scan at 0.4 the banner shows the progress, the hero hides its button,
    // and the engine's caption serves as both the banner caption and the hero status.
    vm->startScan({.background = true});
    h.engine.fullScans.back().progress(0.4, "Scanning Trash...");
    const auto banner = backgroundScanBanner(*vm);
    ASSERT_TRUE(banner);
    EXPECT_DOUBLE_EQ(banner->progress, 0.4);
    EXPECT_EQ(banner->caption, "Scanning Trash...");
    const auto hero = heroCard(*vm, std::nullopt);
    EXPECT_EQ(hero.button, HeroButton::none);
    EXPECT_EQ(hero.statusText, "Scanning Trash...");

    // Two failed deletion keys give the count shown in the failure banner title.
    vm->failedDeletionKeys.set({"/h/a", "/h/b"});
    EXPECT_EQ(cleanFailureBanner(*vm)->title, "2 item(s) could not be deleted");
}

TEST(DiskInfoTest, UsageColoursAndTheRingStayWithinTheirBounds) {
    struct Case {
        std::int64_t total;
        std::int64_t free;
        UsageColor color;
        int percent;
    };
    // Used is total minus free. Below 70% used is accent, 70 to 84 is review, and 85 and above is
    // danger. A zero total gives accent at 0%. Free above total clamps to 0% and negative free to
    // 100%, both danger.
    const Case cases[] = {
        {100, 31, UsageColor::accent, 69},  {100, 30, UsageColor::review, 70}, {100, 16, UsageColor::review, 84},
        {100, 15, UsageColor::danger, 85},  {100, 0, UsageColor::danger, 100}, {0, 0, UsageColor::accent, 0},
        {100, 150, UsageColor::danger, 0},  {100, -20, UsageColor::danger, 100},
    };
    for (const auto& c : cases) {
        const DiskInfo disk{c.total, c.total - c.free, c.free};
        EXPECT_EQ(disk.usageColor(), c.color) << c.total << "/" << c.free;
        EXPECT_EQ(disk.usedPercent(), c.percent) << c.total << "/" << c.free;
    }
    testing::ScanViewModelHarness h;
    // 177,000 used of 250,000 is 70.8%, spoken as 71%.
    EXPECT_EQ(heroCard(*h.make(), DiskInfo{250'000, 177'000, 73'000}).storageText,
              "Storage: 71% used, 73 KB free of 250 KB") << "the ring's and the figures' words, for a screen reader";
    // A real temporary folder yields a volume with a positive size, and a path that does not exist
    // yields no value.
    testing::TempDir folder;
    const auto volume = DiskInfo::current(folder.path().string());
    ASSERT_TRUE(volume);
    EXPECT_GT(volume->totalBytes, 0);
    EXPECT_FALSE(DiskInfo::current((folder / "missing").string()));
}

// Used is the blocks less all free ones, free what the user may write, the share rounded up: as `df` shows.
TEST(DiskInfoTest, TheFiguresOfAVolumeAreThoseDfShows) {
    // Each tuple holds f_blocks, f_bfree, f_bavail, the expected percent and the header label, all
    // with 4096-byte fragments. In the first case 18,335,000 used blocks over 18,335,000 +
    // 6,868,000 gives 72.75%, rounded up to 73. In the second, 36 used blocks are 147,456 bytes
    // ("147 KB") and 36 / (36 + 64) is 36%. In the third, more free blocks than blocks gives 0
    // used.
    const std::tuple<unsigned long, unsigned long, unsigned long, int, const char*> cases[] = {
        {66'052'000, 47'717'000, 6'868'000, 73, "Disk 75.1 GB used of 270.55 GB total"},
        {100, 64, 64, 36, "Disk 147 KB used of 410 KB total"},
        {100, 120, 100, 0, "Disk 0 KB used of 410 KB total"}};
    for (const auto& [blocks, free, available, percent, header] : cases) {
        struct statvfs volume {.f_bsize = 4096, .f_frsize = 4096, .f_blocks = blocks, .f_bfree = free, .f_bavail = available};
        EXPECT_EQ(DiskInfo::ofVolume(volume).usedPercent(), percent) << header;
        EXPECT_EQ(diskUsageHeader(DiskInfo::ofVolume(volume)).accessibleLabel, header);
    }
}

TEST(CleaningHistoryTest, ShowsTheLastEightBarsScaledToTheLargestAndTotalsEveryRecord) {
    // Ten records one day apart end a day before now, each at 1 MB, except that the newest has 4
    // MB and the one before it 0. The total is 8 × 1 + 4 + 0 = 12 MB.
    const auto now = platform::Date::fromTimeIntervalSince1970(1'700'000'000);
    std::vector<model::CleaningRecord> history;
    for (int i = 0; i < 10; ++i) history.push_back({now.addingTimeInterval(-86400.0 * (10 - i)), 1'000'000});
    history[9].freedBytes = 4'000'000;
    history[8].freedBytes = 0;
    // Passing "UTC" fixes the date text regardless of the machine's time zone.
    const auto card = cleaningHistory(history, now, "en", "UTC");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->totalText, "Total 12 MB");
    ASSERT_EQ(card->columns.size(), kHistoryColumns);
    // The last 8 records fill the columns, scaled so the 4 MB record is 120 high, a 1 MB record
    // 30, and the zero record held at the floor of 8.
    EXPECT_DOUBLE_EQ(card->columns[7].barHeight, 120.0);
    EXPECT_DOUBLE_EQ(card->columns[0].barHeight, 30.0);
    EXPECT_DOUBLE_EQ(card->columns[6].barHeight, 8.0) << "never thinner than 8";
    EXPECT_EQ(card->columns[7].dateText, "1 day ago");
    EXPECT_EQ(card->columns[7].helpText, "4 MB \u2022 Nov 13, 2023");

    // A single zero-byte record at now still gets an 8-high bar and reads "just now".
    const auto nothingFreed = cleaningHistory({{now, 0}}, now, "en", "UTC");
    EXPECT_DOUBLE_EQ(nothingFreed->columns[0].barHeight, 8.0);
    EXPECT_EQ(nothingFreed->columns[0].dateText, "just now") << "a moment ago, not \"now\"";
}

}  // namespace
}  // namespace zentrel::ui
