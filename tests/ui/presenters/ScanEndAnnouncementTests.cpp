#include "ui/presenters/ScanEndAnnouncement.hpp"

#include "viewmodels/ScanViewModelHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using model::CategoryType;
using testing::scannedItem;

class ScanEndAnnouncementTest : public ::testing::Test {
protected:
    testing::ScanViewModelHarness h;
    std::shared_ptr<viewmodels::ScanViewModel> vm = h.make();
    ScanEndAnnouncement announcement;
    std::vector<std::string> said;
    platform::Subscription listening = vm->scanState.observe([this](const auto&) {
        if (auto text = announcement.next(*vm)) said.push_back(*text);
    });
    std::vector<model::CleanItem> items{scannedItem("/h/.Trash/x", CategoryType::trash, 15'800'000)};
};

TEST_F(ScanEndAnnouncementTest, AFullScanSaysWhatItFoundOnceAtItsEnd) {
    h.scanTo(*vm, items);
    EXPECT_EQ(said, std::vector<std::string>{"Zentrel can free up 15.8 MB"});
    vm->resetScan(true);
    h.scanTo(*vm, {});
    EXPECT_EQ(said.back(), "Nothing to clean");
    EXPECT_EQ(said.size(), 2u);
}

TEST_F(ScanEndAnnouncementTest, BackgroundCategoryAndStoppedScansEndUnsaid) {
    vm->startScan(true, false, false, false);
    h.engine.fullScans.back().done(items);
    const auto lazy = *viewmodels::ScanViewModel::lazyScanCategories.begin();
    vm->scanCategory(lazy, true);
    ASSERT_EQ(h.engine.categoryScans.size(), 1u);
    h.engine.categoryScans.back().done({scannedItem("/h/big.iso", lazy, 9'000'000)});
    vm->startScan(false, true, false, false);
    vm->cancelScan();
    ASSERT_TRUE(std::holds_alternative<model::scan_state::Done>(vm->scanState())) << "stopped with results known";
    EXPECT_TRUE(said.empty()) << said.front();
}

}  // namespace
}  // namespace zentrel::ui
