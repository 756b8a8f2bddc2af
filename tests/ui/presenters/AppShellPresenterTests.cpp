/*
 * Checks the pure functions behind the app shell: which branch the main window shows and at what
 * frame, how a frame fits a screen, the memory pressure level and the menu bar icon state it
 * feeds, and the order of the startup steps. None of them needs a window or a view model. Each
 * test calls the functions with literal inputs and compares whole values.
 */
#include "ui/presenters/MainWindowBranch.hpp"
#include "ui/presenters/MainWindowStartup.hpp"
#include "ui/presenters/MenuBarIconState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrel::ui {
namespace {

using Branch = MainWindowBranch;

TEST(MainWindowBranch, OnboardingThenTheAccessCheckThenContentOrTheAccessScreen) {
    // A false first flag means onboarding whatever the others say; with it true, a true second
    // flag means the access check, and otherwise the third flag picks content or the access
    // screen.
    EXPECT_EQ(mainWindowBranch(false, true, true), Branch::onboarding);
    EXPECT_EQ(mainWindowBranch(true, true, true), Branch::checkingAccess);
    EXPECT_EQ(mainWindowBranch(true, false, true), Branch::content);
    EXPECT_EQ(mainWindowBranch(true, false, false), Branch::fullDiskAccess);
    EXPECT_EQ(frameOf(Branch::onboarding), (WindowFrame{680, 640, true}));
    EXPECT_EQ(frameOf(Branch::checkingAccess), (WindowFrame{700, 520, true}));
    EXPECT_EQ(frameOf(Branch::fullDiskAccess), (WindowFrame{700, 520, true}));
    EXPECT_EQ(frameOf(Branch::content), (WindowFrame{900, 600, false}));
    EXPECT_STREQ(typingToggleTitle(true), "Tắt bộ gõ tiếng Việt");
    EXPECT_STREQ(typingToggleTitle(false), "Bật bộ gõ tiếng Việt");
    // At twice the scale a 1920x1080 screen leaves 960x540 points, less a panel.
    EXPECT_EQ(fittedFrame(frameOf(Branch::content), 960, 516), (WindowFrame{900, 516, false}));
    // A screen larger than the frame leaves the frame unchanged.
    EXPECT_EQ(fittedFrame(frameOf(Branch::content), 1920, 1050), frameOf(Branch::content));
    // The title bar goes on top of the window's own area.
    EXPECT_EQ(fittedFrame(frameOf(Branch::content), 960, 540, 2, 20), (WindowFrame{900, 520, false}));
}

TEST(MenuBarIcon, PressureRuleCapsTheUsedShareAndComparesStrictly) {
    using P = services::MemoryPressure;
    // Builds a snapshot from the given total, used and compressed sizes, with zeros in between.
    const auto pressure = [](std::int64_t total, std::int64_t used, std::int64_t compressed) {
        return services::MemorySnapshot{total, used, 0, 0, compressed}.iconPressure();
    };
    // A total of 0 reads as normal pressure.
    EXPECT_EQ(pressure(0, 10, 10), P::normal);
    EXPECT_EQ(pressure(100, 100, 0), P::critical);
    // Used above total counts as the whole share, which is critical.
    EXPECT_EQ(pressure(100, 250, 0), P::critical);
    EXPECT_EQ(pressure(100, 80, 5), P::warning);
    EXPECT_EQ(pressure(100, 50, 13), P::warning);
    // 26 of 100 compressed reaches critical while 25 does not, so that bound is crossed only when
    // it is exceeded.
    EXPECT_EQ(pressure(100, 50, 26), P::critical);
    EXPECT_EQ(pressure(100, 88, 25), P::warning);
}

TEST(MenuBarIcon, BadgeOnlyWhenCriticalAndIdle) {
    using P = services::MemoryPressure;
    using G = MenuBarIconState::Glyph;
    const auto scanning = model::ScanState{model::scan_state::Scanning{}};
    const auto cleaning = model::ScanState{model::scan_state::Cleaning{}};
    const auto idle = model::ScanState{model::scan_state::Idle{}};
    // Idle and critical: the third field, the badge, is on, and the tooltip names high pressure.
    EXPECT_EQ(menuBarIconState(idle, P::critical), (MenuBarIconState{G::app, false, true, "Zentrel — memory pressure high"}));
    // Critical while scanning: no badge, though the tooltip still names the pressure.
    EXPECT_EQ(menuBarIconState(scanning, P::critical),
              (MenuBarIconState{G::scanning, true, false, "Zentrel — memory pressure high"}));
    EXPECT_EQ(menuBarIconState(cleaning, P::warning), (MenuBarIconState{G::cleaning, true, false, "Zentrel"}));
    EXPECT_EQ(menuBarIconState(idle, P::normal), (MenuBarIconState{G::app, false, false, "Zentrel"}));
}

TEST(MainWindowStartup, RunsInOrderWithTheAutomaticScanOnlyWhenDueAndEmpty) {
    for (const auto& [due, hasItems, scans] :
         std::vector<std::tuple<bool, bool, bool>>{{true, false, true}, {true, true, false}, {false, false, false}}) {
        std::vector<std::string> steps;
        // Makes a step that records its name when run.
        const auto step = [&steps](const char* name) { return [&steps, name] { steps.emplace_back(name); }; };
        // The two lambdas between restore and scan answer whether a scan is due and whether there
        // are items.
        runMainWindowStartup({step("notifications"), step("authorization"), step("updater"), step("restore"),
                              [due = due] { return due; }, [hasItems = hasItems] { return hasItems; }, step("scan"),
                              step("typing"), step("intents")});
        std::vector<std::string> expected{"notifications", "authorization", "updater", "restore"};
        if (scans) expected.emplace_back("scan");
        // Typing and intents run in every case, after the optional scan.
        expected.insert(expected.end(), {"typing", "intents"});
        EXPECT_EQ(steps, expected);
    }
}

}  // namespace
}  // namespace zentrel::ui
