/*
 * Drives the IBus engine switch through the typing manager harness, with doubles for IBus, its
 * lists, a worker queue, the main queue and a fake clock. Switching on must write the engine into
 * IBus's lists and select it only after IBus's panel has settled. Switching off must restore the
 * lists and hand back the engine used before. Whenever IBus cannot or does not take the engine,
 * the key tap types. IBus is questioned only on the worker, its answers take effect once posted to
 * main, and answers to questions already given up on have no effect.
 */
#include "typing/integration/IBusEngineSwitch.hpp"

#include "typing/integration/InputSourceChoice.hpp"
#include "typing/integration/VietIMEManagerHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::typing {
namespace {

using namespace std::chrono_literals;

// The switch as the typing manager drives it, over IBus's doubles.
class IBusEngineSwitchTest : public ::testing::Test, protected testing::VietIMEManagerHarness {};

TEST_F(IBusEngineSwitchTest, SwitchingOnAddsTheEngineToIBusListsAndSwitchingOffTakesItOutWhateverIsInUse) {
    // Trusted, running and installed, with accessibility granted: the setup in which switching on
    // goes to the input method rather than the tap.
    trust.trusted = inputMethod.running = inputMethod.installed = true;
    permissions->accessibility.set(true);
    const platform::InputSourceLists before{{{"xkb:de::ger", "anthy"}, true}, {{"anthy"}, true}, {}};
    sources.lists = before;
    reopen();
    manager->setEnabled(true);
    settleSelection();
    EXPECT_NE(sources.lists, before);
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"com.torvane.zentrel.ime"}));
    // The user picks German in IBus: obeyed by the tap, and by a new run.
    inputMethod.selected = false;
    inputMethod.engine = "xkb:de::ger";
    inputMethod.engineChanged.emit();
    clock.advance(3s);
    settle();
    EXPECT_FALSE(tap.installed);
    reopen();
    manager->setEnabled(false);
    settle();
    EXPECT_EQ(sources.lists, before);
    EXPECT_EQ(inputMethod.selections.size(), 1U) << "German stays";
}

// A Unikey user whose IBus takes each selection at once.
class UnikeyUserTest : public IBusEngineSwitchTest {
protected:
    // Each test here starts with the user's engine in use and both IBus lists holding only the US
    // layout and that engine.
    UnikeyUserTest() {
        trust.trusted = inputMethod.running = inputMethod.installed = true;
        permissions->accessibility.set(true);
        inputMethod.engine = "Unikey";
        sources.lists = lists;
        // Where the lists no longer hold the engine in use, IBus's panel picks their first.
        sources.panel = [this](const platform::InputSourceLists& written) {
            // currentEngine() is dereferenced, relying on an engine always being set once the
            // constructor has given one.
            if (!InputSourceChoice::holdsEngine(written, *inputMethod.currentEngine()))
                inputMethod.selectEngine(InputSourceChoice::firstEngine(written, {}));
        };
        reopen();
    }
    // Every wait of a switch over, the status follow-ups too.
    void settleSwitch() {
        settleSelection();
        clock.advance(3s);
        settle();
    }
    const platform::InputSourceLists lists{{{"xkb:us::eng", "Unikey"}, true}, {{"xkb:us::eng", "Unikey"}, true}, {}};
};

TEST_F(UnikeyUserTest, TwentyInterleavedPressesOfTwoClientsEndWithListsEngineAndSwitchAgreeing) {
    // Four rounds run on the same manager, each starting where the last ended; rounds ending off
    // also check that the lists and engine are back to the user's.
    for (const bool lastPress : {true, false, false, true}) {
        SCOPED_TRACE(lastPress);
        // The card's switch says what it shows; the menu flips the switch as last pressed.
        for (int press = 0; press < 20; ++press) {
            // Even presses flip what the card's switch shows, odd presses flip the enabled state,
            // and press 19 sets the round's target. Draining the worker every third press and main
            // every fourth leaves answers overlapping later presses.
            if (press % 2 == 0) manager->setEnabled(!manager->switchState());
            if (press % 2 == 1) manager->setEnabled(press == 19 ? lastPress : !manager->isEnabled());
            // IBus answers some presses before the next one and others after.
            if (press % 3 == 0) ibusWorker.drain();
            if (press % 4 == 0) main.drain();
        }
        settleSwitch();
        EXPECT_EQ(manager->isEnabled(), lastPress);
        EXPECT_EQ(manager->switchState(), lastPress);
        EXPECT_EQ(InputSourceChoice::holdsEngine(*sources.lists, "com.torvane.zentrel.ime"), lastPress);
        EXPECT_EQ(inputMethod.selected, lastPress);
        if (!lastPress) {
            EXPECT_EQ(sources.lists, lists);
            EXPECT_EQ(inputMethod.engine, "Unikey");
        }
    }
}

TEST_F(UnikeyUserTest, SwitchingOffSelectsUnikeyAfterIBusPanelPickedAndOnceMoreWhereThePanelCameLater) {
    for (const bool panelAnnounces : {true, false}) {
        manager->setEnabled(true);
        settleSwitch();
        ASSERT_TRUE(inputMethod.selected);
        manager->setEnabled(false);
        settle();
        // With ours gone from the lists, the panel picks their first entry, the US layout. The
        // user's engine is then selected on IBus's announcement, or after kPanelSettle when none
        // comes.
        EXPECT_EQ(inputMethod.engine, "xkb:us::eng") << "the panel's pick; Unikey comes after it";
        if (panelAnnounces) inputMethod.engineChanged.emit();
        clock.advance(panelAnnounces ? 0ms : IBusEngineSwitch::kPanelSettle);
        settle();
        EXPECT_EQ(inputMethod.engine, "Unikey");
        // A second pick of the panel after ours: the check gives Unikey back once more.
        inputMethod.selectEngine("xkb:us::eng");
        settleSwitch();
        EXPECT_EQ(inputMethod.engine, "Unikey");
    }
}

// Switched on before loading has heard from IBus: it goes the way loading decides, to the input method.
TEST_F(IBusEngineSwitchTest, SwitchedOnWhileLoadingTheInputMethodIsUsedOnceIBusHasAnswered) {
    trust.trusted = inputMethod.running = inputMethod.installed = true;
    permissions->accessibility.set(true);
    // A fresh manager is switched on before loadSettings has IBus's answer; the switch waits for
    // it and still ends in hybrid mode with a single selection.
    manager.reset();
    makeManager();
    manager->loadSettings();
    manager->setEnabled(true);
    settleSelection();
    EXPECT_EQ(manager->integrationMode(), VietIMEIntegrationMode::hybrid);
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"com.torvane.zentrel.ime"}));
}

TEST_F(IBusEngineSwitchTest, SwitchedOnWhileIBusStartsTheEngineIsSelectedOnceItsPanelHasPickedOne) {
    inputMethod.running = inputMethod.installed = true;
    // No engine reported means IBus is still starting, so nothing is selected until one appears;
    // the second announcement must not select again.
    inputMethod.engine = std::nullopt;
    reopen();
    manager->setEnabled(true);
    settle();
    EXPECT_TRUE(inputMethod.selections.empty()) << "the panel's pick would undo it";
    inputMethod.engine = "xkb:us::eng";
    for (int announcement = 0; announcement < 2; ++announcement) {
        inputMethod.engineChanged.emit();
        settle();
    }
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"com.torvane.zentrel.ime"}));
}

TEST_F(IBusEngineSwitchTest, AnEngineIBusCannotResolveIsNeverWrittenAndTheKeyTapTypes) {
    // installed stays false, so IBus cannot resolve the engine: the lists are left as they are and
    // the tap is installed instead.
    trust.trusted = inputMethod.running = true;
    permissions->accessibility.set(true);
    reopen();
    manager->setEnabled(true);
    settle();
    EXPECT_EQ(sources.lists, platform::InputSourceLists{});
    EXPECT_TRUE(inputMethod.selections.empty());
    EXPECT_TRUE(tap.installed);
}

TEST_F(IBusEngineSwitchTest, TurningTypingOnAndChangingTheModeAskIBusOnlyOnTheWorkerAndApplyItsAnswerOncePosted) {
    inputMethod.running = inputMethod.installed = true;
    inputMethod.engine = "xkb:de::ger";
    sources.lists = platform::InputSourceLists{{{"xkb:de::ger"}, true}, {}, {}};
    reopen();
    ASSERT_EQ(manager->integrationMode(), VietIMEIntegrationMode::hybrid);
    // Snapshots IBus questions and selections, requires act only to queue work, then drains the
    // worker and expects IBus to have been asked.
    const auto expectNothingAskedUntilTheWorkerRuns = [&](const std::function<void()>& act) {
        const auto questions = inputMethod.questions;
        const auto commands = inputMethod.selections.size();
        act();
        EXPECT_EQ(inputMethod.questions, questions) << "IBus is never asked on the calling thread";
        EXPECT_EQ(inputMethod.selections.size(), commands);
        EXPECT_GT(ibusWorker.pendingCount(), 0U);
        ibusWorker.drain();
        EXPECT_GT(inputMethod.questions, questions);
    };

    expectNothingAskedUntilTheWorkerRuns([&] { manager->setEnabled(true); });
    EXPECT_FALSE(manager->isEnabled()) << "the answer is not applied before it is posted";
    main.drain();
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_FALSE(tap.installed) << "no tap while IBus switches to the input method";
    EXPECT_TRUE(pages.opened.empty());
    EXPECT_TRUE(inputMethod.selections.empty()) << "not before IBus's panel settled on the new lists";
    settleSelection();
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"com.torvane.zentrel.ime"}));
    EXPECT_TRUE(manager->imkitSelected());

    // The card's way to the key tap: the engine used before is given back.
    expectNothingAskedUntilTheWorkerRuns([&] {
        manager->leaveInputMethod();
        manager->setIntegrationMode(VietIMEIntegrationMode::cgEvent);
    });
    settle();
    EXPECT_EQ(inputMethod.selections.back(), "com.torvane.zentrel.ime") << "not before IBus's panel settled";
    // Giving back waits for kPanelSettle, and imkitSelected keeps the last posted answer until
    // kSelectionCheck fires and its answer arrives.
    clock.advance(IBusEngineSwitch::kPanelSettle);
    settle();
    EXPECT_EQ(inputMethod.selections.back(), "xkb:de::ger");
    inputMethod.selected = false;
    EXPECT_TRUE(manager->imkitSelected()) << "until IBus's answer is posted";
    clock.advance(IBusEngineSwitch::kSelectionCheck);
    settle();
    EXPECT_FALSE(manager->imkitSelected());
}

TEST_F(IBusEngineSwitchTest, AnIBusThatDoesNotAnswerLeavesTheKeyTapTypingAndItsLateAnswerChangesNothing) {
    trust.trusted = true;
    // selectionsTake false keeps IBus from taking any selection; ibusHangs withholds every answer
    // until kInputMethodAnswerLimit passes and the switch gives up waiting.
    inputMethod.selectionsTake = false;
    permissions->accessibility.set(true);
    inputMethod.running = inputMethod.installed = true;
    reopen();
    ASSERT_EQ(manager->integrationMode(), VietIMEIntegrationMode::hybrid);
    ibusHangs = true;
    manager->setEnabled(true);
    settle();
    EXPECT_FALSE(manager->isEnabled()) << "waiting for IBus";
    EXPECT_FALSE(tap.installed);
    clock.advance(IBusEngineSwitch::kInputMethodAnswerLimit);
    settle();
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_TRUE(tap.installed) << "IBus did not select the engine: the tap types";

    // IBus comes back: its answers to questions given up on are dropped; read
    // again, it lists the engine, which is selected; its announcement counts.
    ibusHangs = false;
    settle();
    EXPECT_EQ(inputMethod.selections.back(), "com.torvane.zentrel.ime");
    inputMethod.selected = true;
    inputMethod.engineChanged.emit();
    settle();
    EXPECT_FALSE(tap.installed);
    EXPECT_TRUE(manager->isEnabled());
}

TEST_F(IBusEngineSwitchTest, AnEngineIBusAnnouncesStopsTheTapAtOnce) {
    // Starts from typing through the tap, then has the engine selected outside the app and
    // announced.
    typeThroughTheTap();
    ASSERT_TRUE(tap.installed);
    // `ibus engine com.torvane.zentrel.ime` from a terminal.
    inputMethod.installed = inputMethod.selected = true;
    inputMethod.engineChanged.emit();
    settle();
    EXPECT_FALSE(tap.installed) << "the tap and the input method would both convert";
    EXPECT_TRUE(manager->isEnabled());
    inputMethod.installed = inputMethod.selected = false;
    inputMethod.engineChanged.emit();
    settle();
    EXPECT_TRUE(tap.installed) << "the tap types again once IBus no longer has the engine";
}

TEST_F(IBusEngineSwitchTest, AnEngineChosenBeforeTheWatchListensIsReadOnceItListens) {
    typeThroughTheTap();
    ASSERT_TRUE(tap.installed);
    // Chosen after the first reading, while the watch was still connecting (or IBus restarting): never announced.
    inputMethod.installed = inputMethod.selected = true;
    // watchListens stands for the watch connecting after the engine was chosen; the state is read
    // then, without any engine-changed announcement.
    inputMethod.watchListens.emit();
    settle();
    EXPECT_FALSE(tap.installed) << "the tap and the input method would both convert";
}

}  // namespace
}  // namespace zentrel::typing
