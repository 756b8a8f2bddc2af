/*
 * Drives the smart cleanup page over a harness view model, from the empty state through a stored
 * plan and a plan built from a scan, to the confirmation and the clean it leads to. The fixture
 * replaces the confirmation dialog with a counter, so a test sees when one would open without
 * showing it. confirmClean and cancelClean stand in for the dialog's buttons. Scans and cleans go
 * to the harness engine, and their recorded requests are finished by hand to move the page along.
 */
#include "ui/main/SmartCleanupView.hpp"

#include "doubles/ScopedDesktopTexts.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "ui/design/StatusPill.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using testing::scannedItem;

class SmartCleanupViewTest : public ::testing::Test {
protected:
    SmartCleanupViewTest() {
        // Counts each request to show the confirmation; only view gets this presenter, so any
        // other view a test builds must be given its own.
        view.setConfirmationPresenter([this](SmartCleanupView&) { ++confirmations; });
    }
    void scanTo(std::vector<model::CleanItem> items) { h.scanTo(*vm, std::move(items)); }
    // True when the text appears anywhere among the texts the view reports as shown.
    bool shows(const QString& text) const { return view.shownTexts().contains(text); }

    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
    SmartCleanupView view{*vm};
    int confirmations = 0;
};

TEST_F(SmartCleanupViewTest, WithNothingKnownItOffersTheSmartScan) {
    EXPECT_FALSE(view.canApplyPlan());
    ASSERT_NE(view.primaryButton(), nullptr);
    EXPECT_EQ(view.primaryButton()->text(), "Start Smart Scan");
    EXPECT_TRUE(shows("Nothing to recommend"));
    view.primaryButton()->click();
    // The button starts exactly one full scan.
    ASSERT_EQ(h.engine.fullScans.size(), 1u);
    EXPECT_TRUE(h.engine.fullScans[0].includeUserContent) << "a quick interactive scan";
}

TEST_F(SmartCleanupViewTest, AStoredPlanIsShownAsASummaryAndVerifiedByAScan) {
    model::PersistedSmartCleanupPlan stored;
    stored.totalBytes = 0;
    h.prefs.setLastSmartCleanupPlan(stored);
    // Built after the prefs change, so it starts from the zero-byte stored plan.
    SmartCleanupView zero(*vm);
    EXPECT_FALSE(zero.canApplyPlan()) << "a stored plan of 0 bytes is no plan";

    stored.totalBytes = 3'000'000;
    stored.itemCount = 4;
    // The category sums, 2,000,000 + 1,000,000, match totalBytes, and 3 + 1 items match itemCount.
    stored.categories = {{"Xcode", 3, 2'000'000}, {"Trash & Downloads", 1, 1'000'000}};
    h.prefs.setLastSmartCleanupPlan(stored);
    SmartCleanupView restored(*vm);
    restored.setConfirmationPresenter([this](SmartCleanupView&) { ++confirmations; });
    // Restored from prefs, the plan holds only the summary, not the items themselves.
    EXPECT_TRUE(restored.plan().isSummaryOnly);
    EXPECT_EQ(restored.planItemCount(), 4);
    const auto texts = restored.shownTexts();
    EXPECT_TRUE(texts.contains("3 MB"));
    EXPECT_TRUE(texts.contains("4 safe items across 2 categories"));
    EXPECT_TRUE(texts.contains("By category"));
    EXPECT_TRUE(texts.contains(
        "Plan restored from your last scan. Applying will rescan to verify items before cleaning."));
    // The "&" is doubled so that it shows as itself, not as a shortcut mark.
    EXPECT_EQ(restored.primaryButton()->text(), "Apply plan && clean 3 MB");
    restored.primaryButton()->click();
    EXPECT_EQ(confirmations, 0) << "the scan that verifies the plan comes first";
    ASSERT_EQ(h.engine.fullScans.size(), 1u);
    // The verifying scan finishes with one cache item.
    h.engine.fullScans.back().done({scannedItem("/h/.cache/a", CategoryType::systemCaches, 2000)});
    EXPECT_EQ(confirmations, 1) << "then the plan it found is confirmed, as after any scan";
    EXPECT_TRUE(restored.isConfirmationShown());
    // The confirmation is shown, but nothing is cleaned until it is accepted.
    EXPECT_TRUE(h.engine.cleans.empty());
}

TEST_F(SmartCleanupViewTest, APlanFromTheScanIsAppliedThroughTheConfirmation) {
    const testing::ScopedDesktopTexts english;
    std::vector<model::CleanItem> items;
    // Nine safe cache items of 1000 to 1008 bytes.
    for (int i = 0; i < 9; ++i) items.push_back(scannedItem("/h/c/" + std::to_string(i), CategoryType::systemCaches, 1000 + i));
    // A large file made with false, then selected by hand, so it is in the selection but not in
    // the plan.
    auto review = scannedItem("/h/big.iso", CategoryType::largeFiles, 90000, false);
    review.isSelected = true;
    items.push_back(review);
    scanTo(items);

    EXPECT_TRUE(view.canApplyPlan());
    EXPECT_TRUE(shows("Top picks"));
    // Nine safe items: eight are listed as top picks and this line stands for the ninth.
    EXPECT_TRUE(shows("and 1 more item"));
    std::size_t pills = 0;
    for (auto* card : view.cards()) {
        for (auto* widget : card->findChildren<QWidget*>()) pills += dynamic_cast<StatusPill*>(widget) != nullptr;
    }
    EXPECT_EQ(pills, 8u) << "eight top picks, each marked safe";
    EXPECT_EQ(view.cards().size(), 3u);
    view.primaryButton()->click();
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(view.isConfirmationShown());
    // Opening the confirmation narrows the selection to the nine plan items and drops the
    // hand-picked large file.
    EXPECT_EQ(vm->selectedItems().size(), 9u) << "exactly the plan's items";
    // The title's figure is the selection's total, formatted the same way the view formats bytes.
    EXPECT_EQ(view.confirmationTitle(), QString("Clean %1?").arg(QString::fromStdString(
                                            platform::formatByteCount(vm->result().selectedBytes()))));
    view.cancelClean();
    ASSERT_EQ(vm->selectedItems().size(), 10u) << "Cancel puts back the selection as it was";
    EXPECT_EQ(vm->selectedItems()[9].path, "/h/big.iso");
    EXPECT_TRUE(h.engine.cleans.empty());

    // Opens the confirmation again and accepts it this time.
    view.primaryButton()->click();
    view.confirmClean();
    EXPECT_FALSE(view.isConfirmationShown());
    ASSERT_EQ(h.engine.cleans.size(), 1u);
    // Only the nine plan items go to the engine.
    EXPECT_EQ(h.engine.cleans[0].items.size(), 9u);
}

TEST_F(SmartCleanupViewTest, ABackgroundScanHidesThePlanAndMovesItsBarInPlace) {
    scanTo({scannedItem("/h/c/a", CategoryType::systemCaches, 1000)});
    vm->resetScan(true);
    // After resetScan, a background scan is in progress, so no plan is on offer.
    vm->startScan({.background = true});
    EXPECT_FALSE(view.canApplyPlan());
    ASSERT_NE(view.statusLine(), nullptr);
    EXPECT_EQ(view.statusLine()->text(), "Building your plan from the scan in progress\u2026");
    ASSERT_NE(view.progressBar(), nullptr);
    auto* bar = view.progressBar();
    // Reports half the scan done, with a status text.
    h.engine.fullScans.back().progress(0.5, "Scanning Trash...");
    EXPECT_EQ(view.progressBar(), bar) << "the same card, updated";
    // 0.5 becomes 500, so the bar counts in thousandths.
    EXPECT_EQ(bar->value(), 500);
    EXPECT_TRUE(shows("Scanning Trash..."));
}

}  // namespace
}  // namespace zentrel::ui
