// A figure that sums an item whose size is the most it frees says "up to".
#include "ui/presenters/MainContentPresenter.hpp"
#include "ui/presenters/OverviewPresenter.hpp"
#include "ui/presenters/PlanSummaryText.hpp"
#include "ui/presenters/SidebarPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;

TEST(UpToFiguresTest, EverySumOfACategoryWithAnAtMostItemSaysUpTo) {
    // The same checks run with the 2000-byte item marked as an upper bound and not marked. Every
    // figure must gain "up to " only in the marked run.
    for (const bool atMost : {true, false}) {
        testing::ScanViewModelHarness h;
        auto vm = h.make();
        auto shared = testing::scannedItem("/h/.local/share/Trash/files/copy", CategoryType::trash, 2000);
        shared.sizeIsAtMost = atMost;
        // Two trash items of 2000 and 1000 bytes sum to 3000, the figure every surface must show.
        h.scanTo(*vm, {shared, testing::scannedItem("/h/.local/share/Trash/files/a", CategoryType::trash, 1000)});
        vm->sidebarSelection.set(model::SidebarSelection::category(CategoryType::trash));
        const auto size = std::string(atMost ? "up to " : "") + platform::formatByteCount(3000);
        const auto confirmation = cleanConfirmation(*vm);
        // Each pair is one surface's text and what it must read. The sidebar, top categories, hero
        // card, plan, confirmations and toolbar all carry the same size text.
        for (const auto& [shown, expected] : std::vector<std::pair<std::string, std::string>>{
                 {sidebarCategorySize(*vm, CategoryType::trash).value_or(""), size},
                 {topCategories(*vm).at(0).value, size},
                 {heroCard(*vm, std::nullopt).statusText, "Zentrel can free up " + size},
                 {heroCard(*vm, std::nullopt).buttonTitle, "Smart Cleanup \u2014 free up " + size},
                 {planCategoryFigure(vm->smartCleanupPlan().categories.at(0)), size},
                 {smartCleanupConfirmation(*vm).title, "Clean " + size + "?"},
                 {toolbarItems(*vm).back().title, "Clean " + size},
                 {confirmation.title, "Delete 2 items (" + size + ")?"},
                 {confirmationTotal(confirmation), size + " in all."},
             }) {
            EXPECT_EQ(shown, expected) << "at most: " << atMost;
        }
    }
}

}  // namespace
}  // namespace zentrel::ui
