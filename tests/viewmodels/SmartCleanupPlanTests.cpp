/*
 * Tests for SmartCleanupPlan, which is built either from scanned items with fromItems or from a
 * stored summary with fromPersisted. The cases check which items are kept and in what order, the
 * per-category summaries with their item counts, bytes and tracker cookies, and how stored
 * category names and byte values are turned back into a plan.
 */
#include "viewmodels/SmartCleanupPlan.hpp"

#include "ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zentrel::viewmodels {
namespace {

using model::CategoryType;
using testing::scannedItem;

TEST(SmartCleanupPlanTest, TrackerCookiesAreCountedPerCategory) {
    // Builds a zero-byte privacy item whose cookie count equals the number of hosts given.
    const auto tracker = [](std::string store, std::vector<std::string> hosts) {
        auto item = scannedItem(store, CategoryType::privacy, 0);
        item.privacyDomains = hosts;
        item.privacyCookieCount = static_cast<std::int64_t>(hosts.size());
        item.deletionMethod = model::DeletionMethod::clearTrackerCookies(store, hosts, model::BrowserKind::chrome);
        return item;
    };
    const auto plan = SmartCleanupPlan::fromItems(
        {tracker("/h/a/Cookies", {"x.com", "y.com"}), tracker("/h/b/Cookies", {"z.com"}),
         scannedItem("/h/.Trash/a", CategoryType::trash, 10)});
    ASSERT_EQ(plan.categories.size(), 2u);
    // The privacy summary holds both tracker stores: 2 items, 0 bytes and 3 cookies from 2 plus 1
    // hosts.
    EXPECT_EQ(plan.categories[1], (SmartCleanupPlan::CategorySummary{CategoryType::privacy, 2, 0, 3}));
    // The plan-wide tracker cookie total adds the counts of both stores, 2 + 1 = 3.
    EXPECT_EQ(plan.trackerCookies, 3);
}

TEST(SmartCleanupPlanTest, BuiltFromTheSafeRecommendedItemsLargestFirst) {
    EXPECT_EQ(SmartCleanupPlan::fromItems({}).totalBytes, 0);
    auto reviewOnly = scannedItem("/h/r", CategoryType::largeFiles, 50, false);
    auto safeNotRecommended = scannedItem("/h/s", CategoryType::trash, 70);
    safeNotRecommended.isRecommended = false;
    const auto firstFive = scannedItem("/h/a", CategoryType::trash, 5);
    const auto nine = scannedItem("/h/b", CategoryType::trash, 9);
    const auto secondFive = scannedItem("/h/c", CategoryType::trash, 5);
    const auto empty = scannedItem("/h/z", CategoryType::xcode, 0);
    const auto big = scannedItem("/h/x", CategoryType::systemCaches, 300);

    const auto plan = SmartCleanupPlan::fromItems({reviewOnly, firstFive, safeNotRecommended, nine, secondFive, empty, big});
    // reviewOnly and safeNotRecommended are both left out, so five of the seven items remain.
    ASSERT_EQ(plan.items.size(), 5u);
    EXPECT_EQ(plan.items[0].path, "/h/x");
    EXPECT_EQ(plan.items[1].path, "/h/b");
    EXPECT_EQ(plan.items[2].path, "/h/a") << "equal sizes keep the scan's order";
    EXPECT_EQ(plan.items[3].path, "/h/c");
    // 300 + 9 + 5 + 5 + 0 = 319; the dropped 50 and 70 byte items do not count.
    EXPECT_EQ(plan.totalBytes, 319);
    EXPECT_FALSE(plan.isSummaryOnly);
    ASSERT_EQ(plan.categories.size(), 3u);
    EXPECT_EQ(plan.categories[0], (SmartCleanupPlan::CategorySummary{CategoryType::systemCaches, 1, 300}));
    EXPECT_EQ(plan.categories[1], (SmartCleanupPlan::CategorySummary{CategoryType::trash, 3, 19}));
    EXPECT_EQ(plan.categories[2], (SmartCleanupPlan::CategorySummary{CategoryType::xcode, 1, 0}))
        << "an empty item still counts";
}

TEST(SmartCleanupPlanTest, RestoredFromTheStoredPlanAsASummary) {
    model::PersistedSmartCleanupPlan stored;
    // Fractional bytes are truncated, so 1536.9 becomes 1536 and 1000.7 becomes 1000.
    stored.totalBytes = 1536.9;
    // "Xcode" and "xcode" both map to the xcode category, and only the first of them is kept
    // (count 2, not 3).
    stored.categories = {{"Xcode", 2, 1000.7}, {"xcode", 1, 10}, {"Trash & Downloads", 1, 500}};
    const auto plan = SmartCleanupPlan::fromPersisted(stored);
    EXPECT_TRUE(plan.isSummaryOnly);
    EXPECT_TRUE(plan.items.empty());
    EXPECT_EQ(plan.totalBytes, 1536);
    EXPECT_EQ(plan.categories, (std::vector<SmartCleanupPlan::CategorySummary>{{CategoryType::xcode, 2, 1000},
                                                                               {CategoryType::trash, 1, 500}}));
    // A NaN total is restored as 0 bytes.
    stored.totalBytes = std::nan("");
    stored.categories.clear();
    EXPECT_EQ(SmartCleanupPlan::fromPersisted(stored).totalBytes, 0);
}

}  // namespace
}  // namespace zentrel::viewmodels
