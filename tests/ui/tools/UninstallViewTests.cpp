/*
 * Exercises UninstallView on a temporary tree of app bundles and caches, using a real
 * PosixFileSystem and manual executors for background and main-queue work. The fixture writes
 * three bundles, each with a caches folder named by its identifier. AppUninstaller finds them
 * through a HostLayout rooted in that tree. Nothing runs until settle() pumps both queues, so
 * tests can observe the loading state and catch a removal before it finishes. The tests cover
 * layout, the single title, accessibility, the loading label's language, search, keyboard opening,
 * and removal with its report.
 */
#include "ui/tools/UninstallView.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/presenters/UninstallPresenter.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"
#include "ui/AccessibilityAudit.hpp"
#include "ui/AccessibleEvents.hpp"
#include "ui/LayoutAudit.hpp"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace zentrel::ui {
namespace {

class UninstallViewTest : public ::testing::Test {
protected:
    UninstallViewTest() {
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            // Each Info.plist holds only CFBundleIdentifier com.example.<name>, the same
            // identifier that names the caches folder written next; each app's sheet then lists
            // two rows, the bundle and its caches.
            dir.write(std::string("sys/Applications/") + name + ".app/Contents/Info.plist",
                      std::string(R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key>)") +
                          "<string>com.example." + name + "</string></dict></plist>");
            dir.write(std::string("home/Library/Caches/com.example.") + name + "/cache.db", "cache");
        }
    }
    // Background work can post to the main queue, and main-queue work can start more background
    // work, so the loop repeats until one pass runs nothing; the last processEvents delivers
    // signals that the final pass queued.
    void settle() {
        do {
            QApplication::processEvents();
        } while (background.runAll() + main.drain() > 0);
        QApplication::processEvents();
    }
    void openRow(int row) {
        auto* list = view.appList();
        // Selecting a row, rather than clicking it, opens the app's sheet; settle lets the work
        // this starts finish.
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        settle();
    }
    void press(QWidget* parent, QMessageBox::ButtonRole role) {
        // Takes the first message box under parent and clicks each button with the given role,
        // then settles so the chosen action completes.
        auto* box = parent->findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        for (auto* button : box->buttons())
            if (box->buttonRole(button) == role) button->click();
        settle();
    }
    std::filesystem::path caches(const char* name) { return dir / "home/Library/Caches" / (std::string("com.example.") + name); }

    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    services::AppUninstaller uninstaller{fileSystem, platform::HostLayout::forHome(dir / "home", dir / "sys")};
    testing::ManualExecutor background;
    testing::ManualMainQueue main;
    UninstallView view{std::make_unique<viewmodels::UninstallViewModel>(uninstaller, background, main)};
};

// Thirty extra bundles make 33 rows, enough to need a vertical scroll bar, and their long names
// check that rows narrow instead of scrolling sideways.
TEST_F(UninstallViewTest, TheListFitsItsPageWithoutSidewaysScrollingAtEverySize) {
    // Enough applications, one with a long name, for the list to scroll.
    for (int i = 0; i < 30; ++i)
        dir.write("sys/Applications/Application with a rather long name number " + std::to_string(i) +
                      ".app/Contents/Info.plist",
                  std::string(R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key>)") +
                      "<string>org.example.a.very.long.bundle.identifier.for.testing.layout" + std::to_string(i) +
                      "</string></dict></plist>");
    view.show();
    settle();
    ASSERT_GT(view.appList()->model()->rowCount(), 30);
    for (const auto size : {testing::kFirstPage, testing::kSmallestPage, QSize(1400, 900)}) {
        EXPECT_EQ(testing::layoutFaultsAt(view, size), std::vector<std::string>{}) << size.width();
        EXPECT_GT(view.appList()->verticalScrollBar()->maximum(), 0) << "the list scrolls downwards";
        // Every row, its chevron at the trailing end, fits beside the vertical scroll bar.
        const auto row = view.appList()->visualRect(view.appList()->model()->index(0, 0));
        // QRect::right() is inclusive, so a row filling the viewport has right() equal to width -
        // 1. The two checks together allow the row to end at most one pixel short of the viewport.
        EXPECT_LE(row.right(), view.appList()->viewport()->width()) << size.width();
        EXPECT_GE(row.width(), view.appList()->viewport()->width() - 1) << "a row spans the list";
    }
}

TEST_F(UninstallViewTest, ThePaneTitleAloneNamesThePage) {
    view.show();
    settle();
    const auto title = localizedText(UninstallTexts::title);
    // The pane shows the visible title. A visible label with the same text would repeat it, while
    // the accessible name keeps the title for screen readers.
    for (const auto* label : view.findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == title) << "a second title under the pane's";
    EXPECT_EQ(view.accessibleName(), title) << "assistive tools still hear the page's name";
    EXPECT_TRUE(view.countLabel()->isVisible());
}

TEST_F(UninstallViewTest, ThePageAndItsSheetReadWellToAssistiveTools) {
    view.show();
    settle();
    EXPECT_EQ(testing::accessibilityFaults(view), std::vector<std::string>{});
    openRow(0);
    EXPECT_EQ(testing::accessibilityFaults(view), std::vector<std::string>{}) << "with an app's sheet open";
}

TEST(UninstallViewLanguage, TheLoadingLabelSpeaksTheWindowsLanguage) {
    testing::ScopedDesktopTexts english("en");
    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    services::AppUninstaller uninstaller{fileSystem, platform::HostLayout::forHome(dir / "home", dir / "sys")};
    testing::ManualExecutor background;
    testing::ManualMainQueue main;
    UninstallView view{std::make_unique<viewmodels::UninstallViewModel>(uninstaller, background, main)};
    // The labels are read straight after construction, before show or any queue runs, so the
    // loading text must already be set and follow the English desktop texts.
    QStringList shown;
    for (const auto* label : view.findChildren<QLabel*>()) shown << label->text();
    EXPECT_TRUE(shown.contains("Looking for applications\u2026")) << shown.join(" | ").toStdString();
}

TEST_F(UninstallViewTest, SearchOpenTheSheetRemoveTheCheckedItemsAndReport) {
    view.show();
    // Still loading because the background executor has not run yet; settle lets the search for
    // applications finish.
    EXPECT_EQ(view.content(), UninstallContent::loading);
    settle();
    EXPECT_EQ(view.appList()->model()->rowCount(), 3);
    // "bet" matches only Beta, so the filter ignores case; the count shows visible rows against
    // the total.
    view.searchField()->setText("bet");
    EXPECT_EQ(view.appList()->model()->rowCount(), 1);
    EXPECT_EQ(view.countLabel()->text(), "1 of 3 applications") << "the count is what the search shows";

    // Row 0 of the filtered list is Beta.
    openRow(0);
    auto* sheet = view.sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows().size(), 2u);  // the bundle and its caches
    // Unchecking the bundle row leaves one of two items checked, hence "1/2" at the start of the
    // footer.
    sheet->rows()[0]->checkBox()->click();  // keep the application
    EXPECT_EQ(sheet->footerLabel()->text().left(3), "1/2");
    sheet->removeButton()->click();
    press(sheet, QMessageBox::DestructiveRole);

    // After confirmation the sheet closes and only the checked item goes: Beta's caches are
    // removed, while the Beta bundle and Alpha's caches stay.
    EXPECT_EQ(view.sheet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(caches("Beta")));
    EXPECT_TRUE(std::filesystem::exists(dir / "sys/Applications/Beta.app"));
    EXPECT_TRUE(std::filesystem::exists(caches("Alpha")));
    auto* alert = view.findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    // The freed-space report is matched by its Vietnamese opening words; accepting it clears
    // lastFreedBytes.
    EXPECT_TRUE(alert->informativeText().startsWith("Đã giải phóng "));
    press(&view, QMessageBox::AcceptRole);
    EXPECT_FALSE(view.viewModel().lastFreedBytes().has_value());
}

TEST_F(UninstallViewTest, TypingMovesToTheFirstMatchAndReturnOpensIt) {
    view.show();
    QApplication::setActiveWindow(&view);
    settle();
    auto* list = view.appList();
    std::optional<testing::AccessibleEvents> events;  // where a bridge listens (a desktop test)
    if (testing::AccessibleEvents::live()) events.emplace();
    list->setFocus();
    settle();
    // A screen reader hears the first row after the list, not only "list with 3 items".
    EXPECT_TRUE(!events || (!events->focus().empty() && events->focus().back().name == "Alpha"));
    QTest::keyClicks(list, "g");
    settle();
    EXPECT_EQ(view.sheet(), nullptr) << "a typed letter only moves to its match";
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_NE(view.sheet(), nullptr);
    EXPECT_EQ(view.sheet()->app().name, "Gamma");
}

TEST_F(UninstallViewTest, ASheetOpenedWhileAnotherRemovalRunsStaysOpen) {
    view.show();
    settle();
    openRow(0);
    view.sheet()->removeButton()->click();
    auto* box = view.sheet()->findChild<QMessageBox*>();
    // The destructive button is pressed without settle, so the removal is queued but not run, and
    // isUninstalling stays true.
    for (auto* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) button->click();
    ASSERT_TRUE(view.viewModel().isUninstalling());

    // Rejecting the sheet, as Escape does, clears the selected app even while the removal is
    // pending.
    view.sheet()->reject();  // Escape
    QApplication::processEvents();
    EXPECT_FALSE(view.viewModel().selectedApp().has_value());
    // openRow's settle runs the queued removal along with the new sheet's work. Beta's sheet must
    // stay open through that removal finishing and still list both its items, while Alpha's caches
    // are gone.
    openRow(1);
    ASSERT_NE(view.sheet(), nullptr);
    EXPECT_EQ(view.sheet()->app().name, "Beta");
    EXPECT_EQ(view.sheet()->rows().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(caches("Alpha")));
}

}  // namespace
}  // namespace zentrel::ui
