/*
 * Drives BoostView through a fake proc tree, a fake workspace and a fake clock, so sampling, quit
 * requests and the timed wait all run without a real system. The fixture feeds
 * ProcfsSystemStatistics into a ProcessSampler. The BoostViewModel polls that sampler on the
 * clock, and the view shows its list and its confirmation. Tests check layout, accessibility,
 * polling tied to visibility, the quit flow from selection to done, and teardown during the wait.
 */
#include "ui/tools/BoostView.hpp"

#include "services/processes/ProcfsSystemStatistics.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/FakeProcTree.hpp"
#include "doubles/FakeWorkspace.hpp"
#include "doubles/TempDir.hpp"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QMessageBox>

#include "ui/AccessibilityAudit.hpp"
#include "ui/AccessibleEvents.hpp"
#include "ui/LayoutAudit.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zentrel::ui {
namespace {

using namespace std::chrono_literals;
using BoostState = viewmodels::BoostViewModel::BoostState;

class BoostViewTest : public ::testing::Test {
protected:
    BoostViewTest() {
        // Memory totals for the statistics to read; only the two processes added below appear in
        // the list, which is why PollsOnlyWhileShown expects two rows.
        tree.writeMeminfo({{"MemTotal", 1'000'000}, {"MemFree", 500'000}, {"Active(anon)", 100'000},
                           {"Inactive(anon)", 0}, {"Active(file)", 0}, {"Inactive(file)", 0}});
        tree.writeStat({0, 0, 0, 0}, 4);
        for (const auto& [pid, name] : {std::pair{10, "Editor"}, std::pair{11, "Player"}}) {
            // With pageSize 1000, 3000 resident pages make 3,000,000 bytes. The row names this as
            // "2.9 MB" (3,000,000 / 1,048,576 ≈ 2.86).
            tree.addProcess({.pid = pid, .name = name, .residentPages = 3000});
            // Each pid is also known to the workspace under its name and an "org."-prefixed
            // identifier; the quit flow later counts the workspace's requests.
            workspace.add(pid, name, std::string("org.") + name);
        }
        view->resize(800, 900);
    }
    // The confirmation the page opened, if any.
    QMessageBox* confirmation() const { return view->findChild<QMessageBox*>(); }
    // Emits clicked straight on the model index, so a row is picked without knowing where it is
    // drawn on screen.
    void pressRow(int row) const {
        auto* list = view->processList();
        Q_EMIT list->clicked(list->model()->index(row, 0));
    }

    testing::TempDir temp;
    testing::FakeProcTree tree{temp / "proc"};
    services::ProcfsSystemStatistics statistics{
        {.procRoot = tree.root(), .pageSize = 1000, .clockTicksPerSecond = 100, .currentPid = 900}};
    testing::FakeWorkspace workspace;
    testing::FakeClock clock;
    services::ProcessSampler sampler{statistics, workspace, clock};
    std::unique_ptr<BoostView> view =
        std::make_unique<BoostView>(std::make_unique<viewmodels::BoostViewModel>(sampler, clock, clock));
};

TEST_F(BoostViewTest, ThePageFitsWithoutSidewaysScrollingAtEverySize) {
    for (const auto size : testing::kPageSizes)
        EXPECT_EQ(testing::layoutFaultsAt(*view, size), std::vector<std::string>{}) << size.width();
}

// Shown and with pending events processed, so the audit sees the laid-out widgets.
TEST_F(BoostViewTest, ThePageReadsWellToAssistiveTools) {
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(testing::accessibilityFaults(*view), std::vector<std::string>{});
}

// Hiding must stop the poll and release its timer: activeTimerCount 0 means no tick can arrive
// while the page is hidden.
TEST_F(BoostViewTest, PollsOnlyWhileShown) {
    EXPECT_FALSE(view->viewModel().isRunning());
    view->show();
    EXPECT_TRUE(view->viewModel().isRunning());
    EXPECT_EQ(view->processList()->model()->rowCount(), 2);
    view->hide();
    EXPECT_FALSE(view->viewModel().isRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

// The primary button stays disabled and the clear button hidden until a row is picked; two presses
// select both apps.
TEST_F(BoostViewTest, PressingRowsPicksAppsAndTheQuitAsksWithCancelAsDefault) {
    view->show();
    EXPECT_FALSE(view->primaryButton()->isEnabled());
    EXPECT_TRUE(view->clearButton()->isHidden());
    pressRow(0);
    pressRow(1);
    EXPECT_EQ(view->viewModel().selectedCount(), 2);
    EXPECT_TRUE(view->primaryButton()->isEnabled());
    EXPECT_FALSE(view->clearButton()->isHidden());

    view->primaryButton()->click();
    auto* box = confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Quit 2 app(s)?");
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    EXPECT_TRUE(box->informativeText().contains("\nEditor"));
    EXPECT_TRUE(box->informativeText().contains("\nPlayer"));
    // Cancel is the default button, so the first confirmation quits nothing and workspace.requests
    // stays empty.
    box->defaultButton()->click();
    EXPECT_TRUE(workspace.requests.empty());

    // A second click opens a fresh confirmation; only its destructive button sends the requests,
    // one per selected app.
    view->primaryButton()->click();
    for (auto* button : confirmation()->buttons()) {
        if (confirmation()->buttonRole(button) == QMessageBox::DestructiveRole) button->click();
    }
    EXPECT_EQ(workspace.requests.size(), 2u);
    EXPECT_EQ(view->viewModel().boostState().phase, BoostState::Phase::boosting);
    // The boosting phase waits on the fake clock; advancing it 2s ends the wait and reaches done.
    clock.advance(2s);
    ASSERT_EQ(view->viewModel().boostState().phase, BoostState::Phase::done);
    view->doneButton()->click();
    EXPECT_EQ(view->viewModel().boostState(), BoostState::idle());
}

TEST_F(BoostViewTest, TheSpaceBarChecksTheCurrentRowAndAScreenReaderHearsIt) {
    view->show();
    QApplication::setActiveWindow(view.get());
    auto* list = view->processList();
    list->setFocus(Qt::TabFocusReason);
    // The listener exists only where AccessibleEvents::live() is true; elsewhere the test checks
    // the row's interface and returns before the event check.
    std::optional<testing::AccessibleEvents> events;  // where a bridge listens (a desktop test)
    if (testing::AccessibleEvents::live()) events.emplace();
    QTest::keyClick(list, Qt::Key_Space);
    auto* row = QAccessible::queryAccessibleInterface(list)->child(0);
    // A screen reader says a check box's new state, not a list item's.
    EXPECT_EQ(row->role(), QAccessible::CheckBox);
    EXPECT_TRUE(row->state().checkable && row->state().checked && row->state().focused);
    const auto name = row->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(name.ends_with(", 2.9 MB")) << name;
    if (!events) return;
    EXPECT_TRUE(events->checks().size() == 1 && events->checks()[0].name == name);
}

TEST_F(BoostViewTest, LeavingThePageDuringTheWaitIsSafe) {
    view->show();
    pressRow(0);
    view->viewModel().boostSelected();
    // Destroying the view while the boost waits must leave no timer; advancing 5s afterwards would
    // run any leftover callback against the freed view.
    view.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    clock.advance(5s);
}

}  // namespace
}  // namespace zentrel::ui
