/*
 * Checks intents performed on an IntentBridge, which holds a request until a view model is
 * registered and then acts on it. The harness builds that view model over a fake engine, which
 * records scans and cleans, and stored defaults. Each test reads what an intent caused from those
 * records. A last test checks the tables that map choices to categories and list the shortcut
 * phrases.
 */
#include "viewmodels/AppIntents.hpp"

#include "ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::viewmodels {
namespace {

using model::CategoryType;
using testing::scannedItem;

class AppIntentsTest : public ::testing::Test {
protected:
    testing::ScanViewModelHarness h;
    IntentBridge bridge;
};

TEST_F(AppIntentsTest, FreeUpSpaceHeldUntilRegistrationCleansOnlyTheRecommendedItems) {
    auto vm = h.make();
    vm->startScan({.quick = true});
    // The large file is selected by hand and built with false as its last argument, unlike the
    // cache; the clean that follows shows a hand-picked selection is not what the intent cleans.
    auto review = scannedItem("/h/Downloads/big.iso", CategoryType::largeFiles, 9000, false);
    review.isSelected = true;
    h.engine.fullScans.back().done({scannedItem("/h/Library/Caches/a", CategoryType::systemCaches, 3000), review});

    FreeUpSpaceIntent{}.perform(bridge);
    EXPECT_TRUE(h.engine.cleans.empty()) << "held until the window registers the view model";
    // Registration releases the held intent at once: the clean is recorded with no further call.
    bridge.registerViewModel(vm);
    ASSERT_EQ(h.engine.cleans.size(), 1u);
    ASSERT_EQ(h.engine.cleans[0].items.size(), 1u) << "the selection is replaced, not extended";
    EXPECT_EQ(h.engine.cleans[0].items[0].path, "/h/Library/Caches/a");
}

TEST_F(AppIntentsTest, FreeUpSpaceWithoutItemsScansOnlyWhenALastScanIsKnown) {
    // A stored cleanable total alone starts nothing. With lastScanItemCount 0 no scan begins; with
    // 2 a full scan starts, and its results go straight to a clean.
    h.standard.setReal("lastSafeCleanableBytes", 5000);
    h.standard.setInteger("lastScanItemCount", 0);
    auto vm = h.make();
    bridge.registerViewModel(vm);
    FreeUpSpaceIntent{}.perform(bridge);
    EXPECT_TRUE(h.engine.fullScans.empty());

    h.standard.setInteger("lastScanItemCount", 2);
    FreeUpSpaceIntent{}.perform(bridge);
    ASSERT_EQ(h.engine.fullScans.size(), 1u);
    h.engine.fullScans.back().done({scannedItem("/h/Library/Caches/a", CategoryType::systemCaches, 3000)});
    EXPECT_EQ(h.engine.cleans.size(), 1u) << "the clean follows the scan";
}

TEST_F(AppIntentsTest, SmartCleanupAndScanCategoryMoveTheSidebar) {
    auto vm = h.make();
    bridge.registerViewModel(vm);
    int changes = 0;
    // observe counts announcements; the second SmartCleanupIntent sets the same selection, so the
    // count stays at 1.
    auto watch = vm->sidebarSelection.observe([&](const model::SidebarSelection&) { ++changes; });
    SmartCleanupIntent{}.perform(bridge);
    SmartCleanupIntent{}.perform(bridge);
    EXPECT_EQ(vm->sidebarSelection(), model::SidebarSelection::smartCleanup());
    EXPECT_EQ(changes, 1) << "an unchanged selection is not announced again";
    EXPECT_TRUE(h.engine.fullScans.empty()) << "no items and no stored plan: nothing to do";

    // The intent only moves the sidebar; it records no category scan itself.
    ScanCategoryIntent{ScanCategoryChoice::icloud}.perform(bridge);
    EXPECT_EQ(vm->sidebarSelection(), model::SidebarSelection::category(CategoryType::icloud));
    EXPECT_TRUE(h.engine.categoryScans.empty()) << "opening the category is what scans it";
}

TEST(AppIntentsTablesTest, ChoicesAndShortcutsAreTheSystemsOwn) {
    ASSERT_EQ(scanCategoryChoices().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Choice order follows kAllCategories one to one, twelve entries.
        EXPECT_EQ(categoryType(scanCategoryChoices()[i].choice), model::kAllCategories[i]);
    }
    // Drops the first and last categories from the offered list, so lookups can be tried against a
    // category that is not offered.
    const std::vector<model::CategoryType> withoutXcodeAndICloud(model::kAllCategories.begin() + 1, model::kAllCategories.end() - 1);
    // "startup" and "Startup Items" both resolve, so a lookup accepts either form; "icloud" has no
    // match in the shortened list and gives nullopt.
    EXPECT_EQ(scanCategoryChoiceNamed("startup", withoutXcodeAndICloud), ScanCategoryChoice::startup);
    EXPECT_EQ(scanCategoryChoiceNamed("Startup Items", withoutXcodeAndICloud), ScanCategoryChoice::startup);
    EXPECT_EQ(scanCategoryChoiceNamed("icloud", withoutXcodeAndICloud), std::nullopt) << "a case name not offered";
    // The app name passed in is placed into each phrase, as the second shortcut's English and
    // Vietnamese phrases show.
    const auto shortcuts = zentrelShortcuts("Zentrel");
    ASSERT_EQ(shortcuts.size(), 3u);
    EXPECT_EQ(shortcuts[1].phrases,
              (std::vector<std::string>{"Free up space with Zentrel", "Giải phóng dung lượng với Zentrel"}));
    EXPECT_EQ(shortcuts[2].systemImageName, "magnifyingglass");
}

}  // namespace
}  // namespace zentrel::viewmodels
