/*
 * Checks that the scan-end announcement speaks once, for a full scan the user started in the
 * foreground. A background scan, a lazy category scan and a cancelled quick scan all end without a
 * message. The observer asks next() for text on every scan state change and keeps what it gets.
 */
#include "ui/presenters/ScanEndAnnouncement.hpp"
#include "viewmodels/ScanViewModelHarness.hpp"
#include <gtest/gtest.h>

TEST(ScanEndAnnouncementTest, OnlyAFullScanTheUserStartedSaysWhatItFoundAtItsEnd) {
    zentrel::testing::ScanViewModelHarness h;
    auto vm = h.make();
    zentrel::ui::ScanEndAnnouncement announcement;
    std::vector<std::string> said;
    auto listening = vm->scanState.observe([&](const auto&) { if (auto text = announcement.next(*vm)) said.push_back(*text); });
    const auto trash = zentrel::testing::scannedItem("/h/.Trash/x", zentrel::model::CategoryType::trash, 15'800'000);
    vm->startScan({.background = true});  // in the background
    h.engine.fullScans.back().done({trash});
    vm->scanCategory(*vm->lazyScanCategories.begin(), true);
    h.engine.categoryScans.at(0).done({trash});
    vm->resetScan(true);
    vm->startScan({.quick = true});
    vm->cancelScan();
    // Cancelling the quick scan still leaves a Done state, and even so nothing is announced for
    // it.
    ASSERT_TRUE(std::holds_alternative<zentrel::model::scan_state::Done>(vm->scanState())) << "results known";
    vm->resetScan(true);
    h.scanTo(*vm, {trash});
    // 15,800,000 bytes of trash are announced as 15.8 MB.
    EXPECT_EQ(said, std::vector<std::string>{"Zentrel can free up 15.8 MB"});
}
