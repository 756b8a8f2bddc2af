/*
 * Drives the sidebar over a scan view model built by the test harness and checks its rows,
 * subtitle and bottom summary panel as scan state, selection, view mode and the typing switch
 * change. Each test either feeds items through scanTo or sets scanState and sidebarSelection
 * directly, then reads the widgets the view exposes. The view is expected to follow each such
 * change with no further call. The layout checks audit the whole view at a fixed small size and
 * expect no faults and text that fits its labels.
 */
#include "ui/main/SidebarView.hpp"

#include "ui/design/CapsuleLabel.hpp"
#include "ui/design/SidebarRow.hpp"

#include "doubles/ScopedDesktopTexts.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include "ui/LayoutAudit.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using model::SidebarSelection;
using testing::scannedItem;

// Members initialise in declaration order, so h must come before vm and vm before view, which is
// built over both the view model and typingEnabled.
class SidebarViewTest : public ::testing::Test {
protected:
    void scanTo(std::vector<model::CleanItem> items) { h.scanTo(*vm, std::move(items)); }
    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
    // Starts false, so the features row has no trailing label until a test sets it.
    platform::AnnouncedValue<bool> typingEnabled{false};
    SidebarView view{*vm, typingEnabled};
};

TEST_F(SidebarViewTest, TheSummaryPanelShowsWholeInTheSmallestWindow) {
    scanTo({scannedItem("/h/.Trash", CategoryType::trash, 5000)});
    vm->scanState.set(model::scan_state::Done{});
    ASSERT_NE(view.bottomPanel(), nullptr);
    // 240 by 600 is the size this test treats as the smallest window; an empty list means the
    // layout audit found no fault.
    EXPECT_EQ(testing::layoutFaultsAt(view, QSize(240, 600)), std::vector<std::string>{});
    // Maps the panel's origin into the view's coordinates, so its rectangle can be compared with
    // the view's own rect.
    const QRect panel(view.bottomPanel()->mapTo(&view, QPoint(0, 0)), view.bottomPanel()->size());
    EXPECT_TRUE(view.rect().contains(panel)) << panel.y() << "+" << panel.height();
}

TEST_F(SidebarViewTest, ALongCleanedFigureWrapsWholeInTheNarrowestSidebar) {
    for (const char* language : {"en", "vi"}) {
        const testing::ScopedDesktopTexts texts(language);
        // 49,700,000 freed bytes and 18 cookies make the longest figure tried here; it is set
        // inside the loop so each language builds its own texts.
        vm->scanState.set(model::scan_state::Cleaned{.freedBytes = 49'700'000, .trackerCookies = 18});
        ASSERT_NE(view.panelValue(), nullptr);
        EXPECT_EQ(testing::layoutFaultsAt(view, QSize(220, 600)), std::vector<std::string>{}) << language;
        for (auto* label : {view.panelLabel(), view.panelValue()}) {
            // Every line of the text is shown: none runs past the label's width or below its height.
            const QFontMetrics metrics(label->font());
            // A box 10,000 pixels tall leaves room for any wrapping, so the returned rectangle is
            // the size the wrapped text needs at the label's width.
            const auto needed = metrics.boundingRect(QRect(0, 0, label->width(), 10'000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.width(), label->width()) << language << ": " << label->text().toStdString();
            EXPECT_LE(needed.height(), label->height()) << language << ": " << label->text().toStdString();
        }
        // Back to Idle so the next language starts from the same state before Cleaned is set
        // again.
        vm->scanState.set(model::scan_state::Idle{});
    }
}

TEST_F(SidebarViewTest, SelectedTrackerCookiesAreCountedNotWeighedAsZero) {
    const testing::ScopedDesktopTexts english;
    // Size 0: the cookies file weighs nothing, so a panel that summed bytes would show 0 KB
    // instead of the count.
    auto cookies = scannedItem("/h/.config/chromium/Default/Cookies", CategoryType::privacy, 0);
    cookies.privacyDomains = {"x.com", "y.com"};
    cookies.privacyCookieCount = 2;
    cookies.deletionMethod = model::DeletionMethod::clearTrackerCookies(cookies.path, cookies.privacyDomains,
                                                                        model::BrowserKind::chrome);
    scanTo({cookies});
    vm->scanState.set(model::scan_state::Done{});
    vm->sidebarSelection.set(SidebarSelection::category(CategoryType::privacy));
    ASSERT_NE(view.panelValue(), nullptr);
    // The figure comes from privacyCookieCount, which is 2 here.
    EXPECT_EQ(view.panelValue()->text(), "2 tracker cookies");
}

TEST_F(SidebarViewTest, TheSubtitleFollowsTheScan) {
    const testing::ScopedDesktopTexts english;
    EXPECT_EQ(view.subtitle(), "Ready to scan");
    // No panel before any scan.
    EXPECT_EQ(view.bottomPanel(), nullptr);
    vm->startScan({.background = true});
    EXPECT_EQ(view.subtitle(), "Scanning\u2026");
    // Finishes the background scan that the engine double recorded, with one item, which the
    // subtitle then counts.
    h.engine.fullScans.back().done({scannedItem("/h/a", CategoryType::trash, 3000)});
    EXPECT_EQ(view.subtitle(), "1 item found");
    vm->scanState.set(model::scan_state::Error{"broken"});
    EXPECT_EQ(view.subtitle(), "Error");
    // The error state drops the panel as well.
    EXPECT_EQ(view.bottomPanel(), nullptr);
    vm->scanState.set(model::scan_state::Cleaned{0});
    // Zero freed bytes read as 0 KB, not as a count of bytes.
    EXPECT_EQ(view.subtitle(), "0 KB freed");
    ASSERT_NE(view.bottomPanel(), nullptr);
    EXPECT_EQ(view.panelLabel()->text(), "Cleaned");
    EXPECT_EQ(view.panelValue()->text(), "0 KB");
    vm->sidebarSelection.set(SidebarSelection::category(CategoryType::trash));
    ASSERT_NE(view.bottomPanel(), nullptr);
    EXPECT_EQ(view.panelLabel()->text(), "Selected in this category") << "the freed figure stays beside the overview";
}

TEST_F(SidebarViewTest, RowsShowSizesNamesAndTheTypingSwitch) {
    // Two items of that category, of 3000 and 4000 bytes with the second made with false, and one
    // trash item of 5000.
    scanTo({scannedItem("/h/Library/Developer/Xcode/DerivedData/a", CategoryType::xcode, 3000),
            scannedItem("/h/Library/Developer/Xcode/Archives/b", CategoryType::xcode, 4000, false),
            scannedItem("/h/.Trash", CategoryType::trash, 5000)});
    auto* xcode = view.row(SidebarSelection::category(CategoryType::xcode));
    ASSERT_NE(xcode, nullptr);
    EXPECT_EQ(xcode->titleLabel()->text(), "Xcode Leftovers");
    ASSERT_NE(xcode->trailingLabel(), nullptr);
    // Only the 3000-byte item counts in the default mode, so the row shows 3 KB, not 7 KB.
    EXPECT_EQ(xcode->trailingLabel()->text(), "3 KB");
    // Nothing of that category was scanned, so the row has no size label at all rather than one
    // reading 0 KB.
    EXPECT_EQ(view.row(SidebarSelection::category(CategoryType::largeFiles))->trailingLabel(), nullptr)
        << "nothing found: no size";
    EXPECT_NE(view.row(SidebarSelection::category(CategoryType::privacy))->newBadge(), nullptr);
    EXPECT_EQ(view.row(SidebarSelection::boost())->accessibleDescription(),
              "Frees RAM and CPU by quitting heavy apps you choose.");
    EXPECT_EQ(view.row(SidebarSelection::features())->trailingLabel(), nullptr);
    // The view follows the announced value at once.
    typingEnabled.set(true);
    ASSERT_NE(view.row(SidebarSelection::features())->trailingLabel(), nullptr);
    EXPECT_EQ(view.row(SidebarSelection::features())->trailingLabel()->text(), "ON");

    vm->prefs().setViewMode(model::ViewMode::advanced);
    xcode = view.row(SidebarSelection::category(CategoryType::xcode));
    EXPECT_EQ(xcode->titleLabel()->text(), "Xcode") << "a new view mode renames the rows at once";
    ASSERT_NE(xcode->trailingLabel(), nullptr);
    EXPECT_EQ(xcode->trailingLabel()->text(), "7 KB") << "and sizes them by the items it shows";
}

TEST_F(SidebarViewTest, PickingARowSelectsItsPageAndThePanelFollows) {
    scanTo({scannedItem("/h/.Trash", CategoryType::trash, 5000), scannedItem("/h/x", CategoryType::xcode, 3000)});
    // Before any pick, the overview panel sums both selected items: 5000 + 3000 bytes = 8 KB.
    EXPECT_EQ(view.panelLabel()->text(), "Selected to clean");
    EXPECT_EQ(view.panelValue()->text(), "8 KB");
    // Finds the list index whose item widget is the trash row and makes it current, as a click on
    // that row would.
    for (int i = 0; i < view.list()->count(); ++i) {
        if (view.list()->itemWidget(view.list()->item(i)) == view.row(SidebarSelection::category(CategoryType::trash))) {
            view.list()->setCurrentRow(i);
        }
    }
    // Making the row current writes the selection back to the view model.
    EXPECT_EQ(vm->sidebarSelection(), SidebarSelection::category(CategoryType::trash));
    EXPECT_EQ(view.panelLabel()->text(), "Selected in this category");
    // Now only the trash item's 5000 bytes are summed.
    EXPECT_EQ(view.panelValue()->text(), "5 KB");
    // The other way round: a selection set on the view model moves the list's current item.
    vm->sidebarSelection.set(SidebarSelection::settings());
    EXPECT_EQ(view.list()->itemWidget(view.list()->currentItem()), view.row(SidebarSelection::settings()));
}

}  // namespace
}  // namespace zentrel::ui
