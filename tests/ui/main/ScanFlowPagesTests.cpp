/*
 * Tests the pages of the scan flow: duplicate groups, the long results list, cleaning progress,
 * the disk overview and the cleaned summary. They run against a harness view model with a fake
 * engine, a manual clock and an in-memory clipboard. Most tests scan a few items, build one page
 * over the view model and drive it through buttons, checkboxes or progress events. They then read
 * back the widgets, or what the view model and the engine recorded. Thumbnail decoding runs on a
 * manual executor and a manual main queue, so the test decides when work runs and when its results
 * are posted back.
 */
#include "ui/main/CleanedView.hpp"
#include "ui/main/CleaningView.hpp"
#include "ui/main/DiskSpaceView.hpp"
#include "ui/main/DuplicateGroupsResultsView.hpp"
#include "ui/main/MainContentView.hpp"
#include "ui/main/ResultsListView.hpp"
#include "ui/main/ResultsView.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"
#include "platform/desktop/MemoryClipboard.hpp"
#include "ui/AccessibleEvents.hpp"
#include "ui/LayoutAudit.hpp"
#include "ui/TabRound.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using model::SidebarSelection;
using testing::scannedItem;

// A dialogs double. It accepts every clean confirmation at once and records its title, closes
// failure reports with false, never picks a report file, and ignores warnings.
class AgreeingDialogs final : public MainContentDialogs {
public:
    void confirmClean(QWidget&, const CleanConfirmation& confirmation, std::function<void()> confirmed) override {
        titles.push_back(confirmation.title);
        confirmed();
    }
    void showCleanFailures(QWidget&, const QString&, const QString&, std::function<void(bool)> closed) override {
        closed(false);
    }
    std::optional<QString> chooseReportFile(QWidget&, const QString&) override { return std::nullopt; }
    void showWarning(QWidget&, const QString&, const QString&) override {}
    std::vector<std::string> titles;
};

// Makes a 1000-byte exact duplicate in the given group. The keeper flag marks the copy that
// select-all must leave alone.
model::CleanItem copy(std::string path, std::string group, bool keeper) {
    auto item = scannedItem(std::move(path), CategoryType::duplicates, 1000, false);
    item.duplicateGroupId = std::move(group);
    item.isDuplicateKeeper = keeper;
    item.subcategory = "dup:exact";
    return item;
}

class ScanFlowPagesTest : public ::testing::Test {
protected:
    ItemRowServices rows() { return {*vm, clipboard, h.clock}; }

    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
    platform::MemoryClipboard clipboard;
};

TEST_F(ScanFlowPagesTest, AMemberCheckBoxTogglesItsItem) {
    h.scanTo(*vm, {copy("/h/Pictures/a.jpg", "g", true), copy("/h/Downloads/a.jpg", "g", false)});
    DuplicateGroupsResultsView page(*vm, nullptr);
    ASSERT_EQ(page.groupViews().size(), 1u);
    const auto& members = page.groupViews()[0]->memberRows();
    ASSERT_EQ(members.size(), 2u);
    // The keeper has no checkbox, so it can never be ticked for deletion.
    EXPECT_EQ(members[0]->checkBox(), nullptr) << "the keeper";
    EXPECT_EQ(page.groupViews()[0]->dividerCount(), 1);
    for (auto* row : members) {
        // The page is never shown, so each row is sized and laid out by hand to give its buttons
        // real positions.
        row->resize(600, 60);
        row->layout()->activate();
    }
    EXPECT_EQ(members[0]->previewButton()->x(), members[1]->previewButton()->x()) << "the keeper's icon lines up";
    auto* box = members[1]->checkBox();
    std::optional<testing::AccessibleEvents> events;  // where a bridge listens (a desktop test)
    if (testing::AccessibleEvents::live()) events.emplace();
    box->click();
    EXPECT_TRUE(vm->result().items[1].isSelected);
    EXPECT_TRUE(box->isChecked());
    // The same row object is still in place: a toggle updates the row rather than rebuilding the
    // group.
    EXPECT_EQ(page.groupViews()[0]->memberRows()[1], members[1]) << "followed in place, not rebuilt";
    box->click();
    EXPECT_FALSE(vm->result().items[1].isSelected);
    // A screen reader's toggle flips the box without a click: the selection follows all the same.
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(vm->result().items[1].isSelected);
    box->click();
    // A screen reader says the new state with the name the box has then: the copy's new fate.
    if (!events) return;
    std::vector<std::pair<bool, bool>> told;  // checked, "will be deleted"
    for (const auto& check : events->checks())
        if (check.object == box) told.emplace_back(check.checked, check.name.ends_with("will be deleted"));
    // The four toggles are click, click, accessible toggle and click. They should announce
    // alternating states, and each checked state should be spoken with the "will be deleted" name.
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {true, true}, {false, false}}));
}

TEST_F(ScanFlowPagesTest, APhotoRowShowsItsThumbnailOnceDecodedOffTheWindowsThread) {
    testing::TempDir dir;
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (const char* name : {"Pictures/sea.png", "Downloads/sea.png"}) {
        std::filesystem::create_directories((dir / name).parent_path());
        ASSERT_TRUE(photo.save(QString::fromStdString((dir / name).string()), "PNG"));
    }
    dir.write("Documents/notes.pdf", "a document");
    std::vector<model::CleanItem> items{
        copy((dir / "Pictures/sea.png").string(), "g", true), copy((dir / "Downloads/sea.png").string(), "g", false),
        copy((dir / "Documents/notes.pdf").string(), "d", true), copy((dir / "Downloads/notes.pdf").string(), "d", false)};
    h.scanTo(*vm, items);
    testing::ManualExecutor workers;
    testing::ManualMainQueue main;
    DuplicateGroupsResultsView page(*vm, nullptr, ThumbnailServices{workers, main, (dir / "thumbnails").string()});
    ASSERT_EQ(page.groupViews().size(), 2u);
    const auto rowsOf = [&](std::size_t group) { return page.groupViews()[group]->memberRows(); };
    // Decoding waits for the worker queue, so a freshly built row shows no thumbnail yet.
    EXPECT_FALSE(rowsOf(0)[0]->showsThumbnail()) << "nothing decoded on the window's thread";

    workers.runAll();
    // Decoded images are posted to the main queue and appear only when that queue drains.
    EXPECT_FALSE(rowsOf(0)[0]->showsThumbnail()) << "shown on the window's thread, once posted back";
    main.drain();
    for (auto* row : rowsOf(0)) {
        ASSERT_TRUE(row->showsThumbnail());
        const auto shown = row->previewButton()->icon().pixmap(QSize(40, 40)).toImage();
        // Decoded by the scan's decoder helper, in colour: blue.
        const auto centre = shown.pixelColor(shown.rect().center());
        EXPECT_GT(centre.blue(), centre.red() + 50);
        EXPECT_GT(centre.blue(), centre.green() + 30);
    }
    // The PDFs are not pictures, so no thumbnail replaces their icon.
    for (auto* row : rowsOf(1)) EXPECT_FALSE(row->showsThumbnail()) << "a document keeps its icon";

    // New groups rebuild the page: its kept thumbnails show at once.
    items.push_back(copy((dir / "Desktop/other.pdf").string(), "e", true));
    items.push_back(copy((dir / "Downloads/other.pdf").string(), "e", false));
    h.scanTo(*vm, items);
    ASSERT_EQ(page.groupViews().size(), 3u);
    // No new work is queued, because the rebuilt rows reuse the images already decoded.
    EXPECT_EQ(workers.pendingCount(), 0u);
    EXPECT_TRUE(page.groupViews()[0]->memberRows()[1]->showsThumbnail());
}

TEST_F(ScanFlowPagesTest, SelectAllThenCleanDeletesEveryCopyButTheKeepers) {
    auto keeper = copy("/h/Pictures/a.jpg", "g1", true);
    // The keeper starts selected, yet after select-all and clean only the non-keepers are deleted.
    keeper.isSelected = true;
    h.scanTo(*vm, {keeper, copy("/h/Downloads/a.jpg", "g1", false), copy("/h/Desktop/a.jpg", "g1", false),
                   copy("/h/Documents/r.pdf", "g2", true), copy("/h/Downloads/r.pdf", "g2", false)});
    vm->scanState.set(model::scan_state::Done{});
    // The pane owns the dialogs through the unique_ptr passed below.
    auto* dialogs = new AgreeingDialogs;
    MainContentView pane(*vm, h.clock, {clipboard, h.clock, nullptr, ""}, nullptr,
                         std::unique_ptr<MainContentDialogs>(dialogs));
    vm->sidebarSelection.set(SidebarSelection::category(CategoryType::duplicates));
    auto* results = dynamic_cast<ResultsView*>(pane.page());
    ASSERT_NE(results, nullptr);
    auto* duplicates = dynamic_cast<DuplicateGroupsResultsView*>(results->content());
    ASSERT_NE(duplicates, nullptr);

    duplicates->selectAllButton()->click();
    pane.requestClean();
    ASSERT_EQ(h.engine.cleans.size(), 1u);
    std::vector<std::string> deleted;
    for (const auto& item : h.engine.cleans.back().items) deleted.push_back(item.path);
    // The paths come in scan order, and both keepers are missing.
    EXPECT_EQ(deleted, (std::vector<std::string>{"/h/Downloads/a.jpg", "/h/Desktop/a.jpg", "/h/Downloads/r.pdf"}));
}

TEST_F(ScanFlowPagesTest, ALongListOpensWithABatchOfRowsAndBuildsMoreOnDemand) {
    std::vector<model::CleanItem> items;
    // Ten thousand items with falling sizes, alternating between two subcategories, far more than
    // one batch of rows.
    for (int i = 0; i < 10'000; ++i) {
        auto item = scannedItem("/h/Library/Caches/c" + std::to_string(i), CategoryType::appCaches, 10'000 - i);
        item.subcategory = i % 2 == 0 ? "Browsers" : "Editors";
        items.push_back(std::move(item));
    }
    h.scanTo(*vm, std::move(items));
    vm->sidebarSelection.set(SidebarSelection::category(CategoryType::appCaches));
    ResultsView page(rows(), nullptr);
    auto* list = dynamic_cast<ResultsListView*>(page.content());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerLabel()->text(), "10,000 items");
    // Only one batch of rows is built at first. Each fetchMore adds another batch.
    EXPECT_EQ(list->rows().size(), static_cast<std::size_t>(LazyColumn::kBatch));
    list->list()->fetchMore();
    EXPECT_EQ(list->rows().size(), static_cast<std::size_t>(2 * LazyColumn::kBatch));

    auto* first = list->rows()[0];
    first->checkBox()->click();
    // The scan selected items[0], so one click unticks it.
    EXPECT_FALSE(vm->result().items[0].isSelected);
    EXPECT_EQ(list->rows()[0], first) << "a toggle keeps the built rows";
    EXPECT_FALSE(first->checkBox()->isChecked());
}

TEST_F(ScanFlowPagesTest, CleaningRowsFollowTheRunInPlace) {
    const auto a = scannedItem("/h/.Trash/a", CategoryType::trash, 10);
    const auto b = scannedItem("/h/.Trash/b", CategoryType::trash, 20);
    h.scanTo(*vm, {a, b});
    CleaningView page(*vm);
    vm->startClean(std::nullopt, false);
    ASSERT_EQ(page.rows().size(), 2u);
    auto* row = page.rows()[0];
    // The strip for the current item stays hidden until a started event arrives.
    EXPECT_FALSE(page.currentStrip()->isVisibleTo(&page));

    auto& clean = h.engine.cleans.back();
    clean.progress({model::CleaningProgressEvent::Kind::started, a, 0, 2, {}});
    EXPECT_EQ(page.rows()[0], row);
    EXPECT_TRUE(page.currentStrip()->isVisibleTo(&page));
    EXPECT_EQ(page.currentName()->text(), "a");
    clean.progress({model::CleaningProgressEvent::Kind::failed, a, 0, 2, "busy"});
    EXPECT_EQ(row->shown().message, "busy");
    EXPECT_TRUE(row->messageLabel()->isVisibleTo(row));
    // A failure still moves the count on: after the first item's events, the line reads 1 of 2.
    EXPECT_EQ(page.countLine()->text(), "1 of 2 items");
    EXPECT_TRUE(page.failureLine()->isVisibleTo(&page));
}

TEST_F(ScanFlowPagesTest, ATileOpensItsCategory) {
    h.scanTo(*vm, {scannedItem("/h/.Trash/a", CategoryType::trash, 10),
                   scannedItem("/h/Library/Logs/b", CategoryType::systemCaches, 20)});
    std::vector<std::string> confirmations;
    DiskSpaceView page(*vm, DiskInfo{.totalBytes = 1000, .usedBytes = 600, .freeBytes = 400}, h.clock,
                       [&](const CleanConfirmation& confirmation) { confirmations.push_back(confirmation.title); });
    ASSERT_NE(page.categories(), nullptr);
    ASSERT_EQ(page.categories()->tileButtons().size(), 2u);
    // Tiles are not in scan order: the second tile opens trash, which was scanned first.
    page.categories()->tileButtons()[1]->click();
    EXPECT_EQ(vm->sidebarSelection(), SidebarSelection::category(CategoryType::trash));

    vm->sidebarSelection.set(SidebarSelection::overview());
    ASSERT_NE(page.hero()->button(), nullptr);
    page.hero()->button()->click();
    // The hero button asks to clean both items, 10 + 20 = 30 bytes. The ring shows 600 of 1000
    // bytes used as 60%.
    EXPECT_EQ(confirmations, std::vector<std::string>{"Clean 30 bytes?"});
    EXPECT_EQ(page.hero()->ring()->centerLabel()->text(), "60%");
}

TEST_F(ScanFlowPagesTest, TabVisitsTheHeroBeforeTheTilesAfterTheHeroIsMadeAgain) {
    h.scanTo(*vm, {scannedItem("/h/.Trash/a", CategoryType::trash, 10),
                   scannedItem("/h/Library/Logs/b", CategoryType::systemCaches, 20)});
    DiskSpaceView page(*vm, DiskInfo{.totalBytes = 1000, .usedBytes = 600, .freeBytes = 400}, h.clock, [](const CleanConfirmation&) {});
    page.resize(840, 700);
    page.show();
    QApplication::setActiveWindow(&page);
    auto* hero = page.hero();
    // A change of scan state replaces the hero card and its button. The new button must still come
    // before the tiles in the tab order.
    vm->scanState.set(model::scan_state::Scanning{});
    ASSERT_NE(page.hero(), hero) << "another button: a new hero card";
    QCoreApplication::processEvents();
    ASSERT_NE(page.hero()->button(), nullptr);
    const auto visited = testing::tabRound(page);
    const auto at = [&](const QWidget* control) { return std::find(visited.begin(), visited.end(), control) - visited.begin(); };
    // The button must appear in the tab round at all before its position can be compared with the
    // tiles'.
    ASSERT_LT(at(page.hero()->button()), static_cast<std::ptrdiff_t>(visited.size()));
    for (auto* tile : page.categories()->tileButtons()) EXPECT_LT(at(page.hero()->button()), at(tile));
}

// Longer in Vietnamese than the card is wide, the result wraps in the smallest window rather than being cut.
TEST_F(ScanFlowPagesTest, ACleansResultFitsTheSmallestPageInVietnamese) {
    testing::ScopedDesktopTexts vietnamese("vi");
    CleanedView page(*vm, 52'800'000, 0, 13);
    (void)testing::layoutFaultsAt(page, testing::kSmallestPage);
    for (const auto* label : page.findChildren<QLabel*>()) {
        // Hidden labels and wrapping labels cannot be cut off sideways, so only visible
        // single-line labels are measured.
        if (!label->isVisible() || label->wordWrap()) continue;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    }
}

}  // namespace
}  // namespace zentrel::ui
