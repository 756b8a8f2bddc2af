/*
 * Drives the sweep log sheet, which lists the actions a finished clean recorded and offers an undo
 * for each one that can still be undone. The fixture's sweep runs a quick scan and a clean through
 * the harness engine, then finishes the clean with a record built from the given actions so that
 * the view model publishes it. A view built afterwards reads that record. Undo clicks go to the
 * harness restorer, which can be told to fail, and the clock double moves time past the record's
 * expiry.
 */
#include "ui/main/SweepLogView.hpp"

#include "ui/design/StatusPill.hpp"

#include "viewmodels/ScanViewModelHarness.hpp"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::SweepAction;
using model::SweepActionKind;

class SweepLogViewTest : public ::testing::Test {
protected:
    // A clean whose sweep record holds the given actions.
    model::SweepRecord sweep(std::vector<SweepAction> actions) {
        // A quick scan that finds one privacy item, so there is something to clean.
        vm->startScan({.quick = true});
        h.engine.fullScans.back().done({testing::scannedItem("/h/.zsh_history", model::CategoryType::privacy, 10)});
        vm->startClean(std::nullopt, false);
        // The record expires 86,400 seconds, one day, after the fake clock's current time.
        model::SweepRecord record{platform::Uuid::random(), h.clock.now(), h.clock.now().addingTimeInterval(86400),
                                  std::move(actions), 10};
        // Finishing the clean with this record is what makes the view model publish it.
        h.engine.cleans.back().done({10, {}, {}, record});
        return record;
    }
    // Every action names the same item and path; backup decides whether a backup path is recorded,
    // and restored marks the action as already undone.
    static SweepAction action(SweepActionKind kind, std::optional<std::string> detail, bool backup, bool restored) {
        return {platform::Uuid::random(), kind, "Zsh History", std::move(detail),
                backup ? std::optional<std::string>("/backup") : std::nullopt, "/h/.zsh_history", restored};
    }

    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
};

TEST_F(SweepLogViewTest, EachActionOffersWhatItCan) {
    // Built before any sweep: there is no record, so no rows and an empty footer.
    SweepLogView empty(*vm, h.clock);
    EXPECT_TRUE(empty.rows().empty());
    EXPECT_TRUE(empty.footer()->text().isEmpty());

    // Three actions: one with a detail and a backup, one with a backup that is already restored,
    // and one with neither.
    sweep({action(SweepActionKind::fileTruncated, "/h/.zsh_history", true, false),
           action(SweepActionKind::cookieDomain, std::nullopt, true, true),
           action(SweepActionKind::recentsCleared, std::nullopt, false, false)});
    SweepLogView view(*vm, h.clock);
    ASSERT_EQ(view.rows().size(), 3u);
    // A backup that is not yet restored gets an undo, and its detail gets a label of its own.
    EXPECT_NE(view.rows()[0]->undoButton(), nullptr);
    EXPECT_NE(view.rows()[0]->detailLabel(), nullptr);
    EXPECT_EQ(view.rows()[1]->undoButton(), nullptr);
    ASSERT_NE(view.rows()[1]->restoredPill(), nullptr);
    EXPECT_EQ(view.rows()[1]->restoredPill()->text(), "Restored");
    EXPECT_EQ(view.rows()[1]->detailLabel(), nullptr) << "no detail: one line";
    EXPECT_EQ(view.rows()[2]->undoButton(), nullptr) << "no backup: no undo";
    EXPECT_EQ(view.rows()[2]->restoredPill(), nullptr);
    // The footer names the expiry as a short month name, the day, a four-digit year and
    // hour:minute.
    EXPECT_TRUE(QRegularExpression("^Undo available until [A-Z][a-z]{2} \\d{1,2}, \\d{4}, \\d{1,2}:\\d{2}")
                    .match(view.footer()->text())
                    .hasMatch())
        << view.footer()->text().toStdString();
    // A static mapping from action kind to icon name, so no row is needed.
    EXPECT_EQ(SweepActionRow::symbolName(SweepActionKind::clipboardCleared), "doc.on.clipboard");
}

TEST_F(SweepLogViewTest, UndoMarksTheRowRestoredThroughTheViewModel) {
    const auto record = sweep({action(SweepActionKind::fileTruncated, std::nullopt, true, false)});
    SweepLogView view(*vm, h.clock);
    view.rows()[0]->undoButton()->click();
    ASSERT_EQ(h.restorer.restored.size(), 1u);
    // The restorer receives the action whose id matches the clicked row's.
    EXPECT_EQ(h.restorer.restored[0].id, record.actions[0].id);
    ASSERT_EQ(view.rows().size(), 1u) << "rebuilt from the published record";
    EXPECT_NE(view.rows()[0]->restoredPill(), nullptr);
}

TEST_F(SweepLogViewTest, ARefusedUndoIsToldBesideItsRowUntilAnUndoSucceeds) {
    sweep({action(SweepActionKind::cookieDomain, "doubleclick.net", true, false),
           action(SweepActionKind::fileTruncated, std::nullopt, true, false)});
    SweepLogView view(*vm, h.clock);
    // While a failure is set, the next restore refuses with this text.
    h.restorer.failure = "Chrome is running: quit Chrome and undo again";
    view.rows()[0]->undoButton()->click();
    ASSERT_NE(view.rows()[0]->refusalLabel(), nullptr);
    EXPECT_EQ(view.rows()[0]->refusalLabel()->text(), "Chrome is running: quit Chrome and undo again");
    EXPECT_NE(view.rows()[0]->undoButton(), nullptr) << "it can be tried again once the browser quits";
    EXPECT_EQ(view.rows()[1]->refusalLabel(), nullptr);
    // A refusal stays on its row and does not put the scan into the error state.
    EXPECT_FALSE(std::holds_alternative<model::scan_state::Error>(vm->scanState()));

    // Clearing the failure lets the next undo succeed.
    h.restorer.failure.reset();
    view.rows()[1]->undoButton()->click();
    // A successful undo on any row clears the refusal shown on another row.
    EXPECT_EQ(view.rows()[0]->refusalLabel(), nullptr) << "gone once an undo succeeds";
    EXPECT_NE(view.rows()[1]->restoredPill(), nullptr);
}

TEST_F(SweepLogViewTest, AnUndoKeepsTheScrollPositionAndTheFocusOnItsRow) {
    std::vector<SweepAction> actions;
    // Thirty rows, enough to overflow a sheet 360 pixels tall.
    for (int i = 0; i < 30; ++i) actions.push_back(action(SweepActionKind::fileRemoved, "/h/file", true, false));
    sweep(std::move(actions));
    SweepLogView view(*vm, h.clock);
    view.resize(480, 360);
    // Shown so that layout runs and the scroll bar gets its real range.
    view.show();
    auto* bar = view.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 400) << "the rows overflow the sheet";
    // Scrolls to the middle, so a rebuild that reset the position would show.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    auto* row = view.rows()[15];
    auto* undo = row->undoButton();
    // Focus goes on the Undo button itself, which the undo then removes.
    undo->setFocus();
    undo->click();
    QCoreApplication::processEvents();  // the retired Undo goes
    EXPECT_EQ(view.rows()[15], row) << "the focused object lives on";
    ASSERT_NE(view.rows()[15]->restoredPill(), nullptr);
    EXPECT_EQ(view.scrollArea()->verticalScrollBar()->value(), scrolled);
    // Focus moves from the removed button to its row.
    EXPECT_EQ(view.focusWidget(), view.rows()[15]);
    EXPECT_EQ(view.rows()[15]->accessibleDescription(), "Restored") << "the result is said where the focus stays";
}

TEST_F(SweepLogViewTest, AnExpiredRecordOffersNoUndoAndDoneClosesTheSheet) {
    sweep({action(SweepActionKind::fileTruncated, std::nullopt, true, false)});
    // 25 hours passes the one-day expiry set in sweep.
    h.clock.advance(std::chrono::hours(25));
    SweepLogView view(*vm, h.clock);
    EXPECT_EQ(view.rows()[0]->undoButton(), nullptr);

    // The finished clean leaves the sheet's flag on.
    EXPECT_TRUE(vm->showSweepLog());
    view.doneButton()->click();
    EXPECT_FALSE(vm->showSweepLog());
    // A second Done leaves the flag off rather than toggling it.
    view.doneButton()->click();
    EXPECT_FALSE(vm->showSweepLog());
}

}  // namespace
}  // namespace zentrel::ui
