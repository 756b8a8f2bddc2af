/*
 * Tests the sweep log over sweep records saved through the harness's preferences. Each test stores
 * records of chosen ages, and restart then builds a new view model and opens the log. It returns
 * the undo control for one record's first action, judged at the clock's current time. The cases
 * cover which records stay listed after a restart, that an undone action shows as restored, and
 * how a record with gone backups or an unrecordable undo is shown at the next start.
 */
#include "ui/presenters/SweepLogPresenter.hpp"

#include "doubles/ScopedDesktopTexts.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

// Sweeps an earlier run stored; each test starts the window anew over them.
class SweepLogPresenterTest : public ::testing::Test {
protected:
    // Each record starts age seconds before now, and its undo window ends 86400 seconds after that
    // start. It holds one truncated-file action, and the append result is ignored.
    model::SweepRecord stored(double age) {
        const auto date = h.clock.now().addingTimeInterval(-age);
        const model::SweepRecord record{platform::Uuid::random(), date, date.addingTimeInterval(86400),
                                        {{platform::Uuid::random(), model::SweepActionKind::fileTruncated,
                                          ".bash_history", std::nullopt, "/b/h", "/h/.bash_history", false}}};
        (void)h.prefs.appendSweepRecord(record);
        return record;
    }
    // When fewer than record+1 records are listed this returns none, so an index past the end is
    // not an error.
    SweepActionControl restart(std::size_t record = 0) {
        vm = h.make();
        vm->openSweepLog();
        const auto& records = vm->sweepLogRecords();
        return records.size() <= record ? SweepActionControl::none : sweepActionControl(records[record].actions[0], records[record], h.clock.now());
    }

    const testing::ScopedDesktopTexts english;
    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm;
};

TEST_F(SweepLogPresenterTest, TheSweepLogReopensAfterARestartAndUndoesFromThere) {
    (void)stored(90'000);  // its day is over
    // With day-long windows, the 90000-second-old record has expired and two remain. Index 1 is
    // the 7200-second one, so the list runs newest first.
    const auto older = stored(7200);
    (void)stored(60);
    EXPECT_EQ(restart(1), SweepActionControl::undo);
    EXPECT_TRUE(vm->showSweepLog());
    const auto content = sweepLogContent(vm->sweepLogRecords(), "en");
    ASSERT_EQ(content.sections.size(), 2u) << "every sweep whose undo period lasts";
    EXPECT_EQ(content.sections[1].recordID, older.id);

    vm->undoSweep(older.actions[0], older);
    EXPECT_EQ(h.restorer.restored.size(), 1u);
    // After the undo, a restart shows that record as restored and the newest one still as
    // undoable.
    EXPECT_EQ(restart(1), SweepActionControl::restored);
    EXPECT_EQ(restart(0), SweepActionControl::undo);
}

TEST_F(SweepLogPresenterTest, ASweepWhoseBackupsAreGoneLeavesTheListWithOneLineSayingWhy) {
    // The record's backups are marked gone before the view model loads it. The record is dropped
    // from the stored log, and one note says why.
    h.restorer.backupsGone = {stored(60).id};
    EXPECT_EQ(restart(), SweepActionControl::none);
    EXPECT_TRUE(h.prefs.sweepLog().empty());
    EXPECT_EQ(vm->sweepLogNote(), "1 sweep can no longer be undone: its backups are gone.");
    EXPECT_EQ(sweepLogContent(vm->sweepLogRecords(), "en").emptyText, "No privacy sweep can be undone.");
}

// A read-only settings folder: said, backups kept, known at the next start from the sweep's own record.
TEST_F(SweepLogPresenterTest, AnUndoWhoseRecordFailedIsNotOfferedAgain) {
    auto record = stored(60);
    vm = h.make();
    // From here on store writes fail, so the undo restores the file but cannot record it.
    h.standard.failure = std::make_error_code(std::errc::read_only_file_system);
    vm->undoSweep(record.actions[0], record);
    EXPECT_EQ(vm->sweepLogNote(), "Restored .bash_history, but the sweep log could not record it: Read-only file system");
    // The last purge request lists the record's id among those kept, so its backups stay.
    EXPECT_TRUE(h.restorer.purges.back().contains(record.id)) << "its backups stay";
    h.standard.failure = {};
    h.standard.restart();
    // Once the store works again, the journal supplies the record marked restored, and the next
    // start shows restored instead of undo.
    record.actions[0].isRestored = true;  // as the journal marked it
    h.restorer.journalRecords = {record};
    EXPECT_EQ(restart(), SweepActionControl::restored);
}

}  // namespace
}  // namespace zentrel::ui
