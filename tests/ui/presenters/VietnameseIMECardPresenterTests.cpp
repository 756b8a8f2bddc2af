/*
 * Tests VietnameseIMECardPresenter over VietIMEManagerHarness, whose input method, key tap,
 * input-source lists, accessibility trust and clock each test sets up. The fixture makes the
 * manager and builds the card over it, its permissions, the clock and the activation signal. Tests
 * change the harness, call refreshIMKitStatus or emit signals, then settle (or settleSelection) so
 * queued work and answers reach the card before its state is read. The cases cover what each
 * integration mode shows, how the card reports which path types, switching between input method
 * and key tap, installing, options and excluded apps.
 */
#include "ui/presenters/VietnameseIMECardPresenter.hpp"

#include "typing/integration/InputSourceChoice.hpp"
#include "typing/integration/VietIMEManagerHarness.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using namespace std::chrono_literals;
using typing::VietIMEIntegrationMode;
using typing::VietIMEOptions;

// Inheriting the harness lets tests use its members (inputMethod, tap, sources, clock, settle)
// unqualified.
class VietnameseIMECardTest : public ::testing::Test, protected testing::VietIMEManagerHarness {
protected:
    VietnameseIMECardTest() {
        // makeManager must run first, because the card takes references to the manager and its
        // permissions.
        makeManager();
        card = std::make_unique<VietnameseIMECardPresenter>(
            TypingCardServices{*manager, *permissions, clock, didBecomeActive});
    }
    void trustAccessibility(bool trusted) {
        // Sets both the harness's trust answer and the permissions' accessibility value, then
        // settles so the manager sees the change.
        trust.trusted = trusted;
        permissions->accessibility.set(trusted);
        settle();
    }
    [[nodiscard]] bool askedToSelect() const {
        // True once any selection request has been recorded.
        return !inputMethod.selections.empty();
    }

    std::unique_ptr<VietnameseIMECardPresenter> card;
};

TEST_F(VietnameseIMECardTest, TheModeDecidesTheNoticeAndTheInstallSection) {
    struct Row {
        VietIMEIntegrationMode mode;
        bool trusted;
        bool selected;
        bool on;
        bool notice;
        bool install;
    };
    // Each row lists the mode, trust, whether the engine is selected and whether the switch is on,
    // then the expected notice and install section. The notice shows only for cgEvent or hybrid
    // without trust and with the engine not selected. The install section shows only for imkit or
    // hybrid while on.
    const Row rows[] = {
        {VietIMEIntegrationMode::cgEvent, false, false, false, true, false},
        {VietIMEIntegrationMode::cgEvent, true, false, true, false, false},
        {VietIMEIntegrationMode::imkit, false, false, true, false, true},
        {VietIMEIntegrationMode::imkit, false, false, false, false, false},
        {VietIMEIntegrationMode::hybrid, false, true, true, false, true},
        {VietIMEIntegrationMode::hybrid, false, false, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(typing::rawValue(row.mode)) + (row.on ? " on" : " off"));
        // Each row starts with the card off so the previous row's state does not carry over.
        // refreshIMKitStatus picks up the new selection before the mode is chosen.
        card->setEnabled(false);
        trustAccessibility(row.trusted);
        inputMethod.selected = row.selected;
        manager->refreshIMKitStatus();
        settle();
        card->chooseIntegrationMode(row.mode);
        card->setEnabled(row.on);
        settle();
        const auto s = card->state();
        ASSERT_EQ(s.isEnabled, row.on);
        EXPECT_EQ(s.showsAccessibilityNotice, row.notice);
        // needsAttention follows the notice, while the controls and mode picker follow the switch.
        EXPECT_EQ(s.needsAttention, row.notice);
        EXPECT_EQ(s.showsInstallSection, row.install);
        EXPECT_EQ(s.controlsEnabled, row.on);
        EXPECT_EQ(s.integrationModeEnabled, row.on);
        EXPECT_EQ(s.integrationModeDetail, typing::detail(row.mode));
        EXPECT_EQ(s.showsRuleDetails, row.on) << "the rule engine is on by default";
    }
}

TEST_F(VietnameseIMECardTest, LeavingTheInputMethodSelectsTheEngineUsedBeforeAndTheCardSaysWhichPathTypes) {
    trustAccessibility(true);
    // Selection requests are recorded but the test marks the engine selected itself afterwards.
    inputMethod.selectionsTake = false;
    inputMethod.installed = true;
    inputMethod.engine = "xkb:de::ger";
    // The engine used before is in the first source list, so leaving the input method can go back
    // to it.
    sources.lists = platform::InputSourceLists{{{"xkb:de::ger"}, true}, {}, {}};
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    card->selectInputMethod();
    settle();
    inputMethod.selected = true;
    manager->refreshIMKitStatus();
    settle();
    EXPECT_EQ(card->state().typingPath, "Typing through the Zentrel input method in IBus");

    inputMethod.selections.clear();
    // Choosing the tap mode requests the earlier engine. The tap is installed only once our engine
    // is reported no longer selected.
    card->chooseIntegrationMode(VietIMEIntegrationMode::cgEvent);
    settle();
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"xkb:de::ger"}));
    EXPECT_FALSE(tap.installed) << "while our engine is still selected the tap stays off";
    inputMethod.selected = false;
    manager->refreshIMKitStatus();
    settle();
    EXPECT_TRUE(tap.installed);
    EXPECT_EQ(card->state().typingPath, "Typing through the key tap");
    inputMethod.running = true;
    manager->refreshIMKitStatus();
    // A program that reads keys through IBus cannot be typed into by the tap, so the card says so
    // and offers the input method.
    elements.readsKeysThroughInputMethod = true;
    bringToFront("gtk4-demo");
    EXPECT_EQ(card->state().typingPath, "The key tap cannot type in this program: it reads its keys through IBus. "
                                        "Type through the input method to write Vietnamese here");
    EXPECT_TRUE(card->state().offersInputMethod);
    elements.readsKeysThroughInputMethod = false;
    bringToFront("xterm");
    ASSERT_TRUE(card->state().typingPath);
    EXPECT_TRUE(card->state().typingPath->ends_with("The input method types right here"));
    EXPECT_TRUE(card->state().offersInputMethod);
    // Without the engine in IBus, the card offers no input method that is not there.
    inputMethod.installed = false;
    manager->refreshIMKitStatus();
    settle();
    EXPECT_TRUE(card->state().typingPath->ends_with("IBus with the Zentrel input method types right in terminals"));
    // Without the engine installed, the card offers installing instead of the input method.
    EXPECT_EQ(std::pair(card->state().offersInputMethod, card->state().showsInstallButton), std::pair(false, true));
    inputMethod.installed = true;
    manager->refreshIMKitStatus();
    settle();
    // A terminal keeps the offer, while a program that takes its keys from the tap gets none.
    bringToFront("gedit");
    EXPECT_FALSE(card->state().offersInputMethod);

    // The selected engine is no longer ours, so choosing the tap mode sends no selection request.
    inputMethod.selections.clear();
    card->chooseIntegrationMode(VietIMEIntegrationMode::cgEvent);
    settle();
    EXPECT_TRUE(inputMethod.selections.empty()) << "another engine in use is left alone";
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    settle();
    EXPECT_EQ(card->state().typingPath, "Not typing yet: select Zentrel in IBus");
}

TEST_F(VietnameseIMECardTest, WhereTheTapCannotTypeOneClickTurnsTypingToTheInputMethod) {
    // typeThroughInputMethod switches to hybrid and requests the card's own engine. Once that
    // engine is reported selected, the card reports typing through it and stops offering.
    trustAccessibility(true);
    inputMethod.installed = inputMethod.running = true;
    card->chooseIntegrationMode(VietIMEIntegrationMode::cgEvent);
    card->setEnabled(true);
    manager->refreshIMKitStatus();
    settle();
    elements.readsKeysThroughInputMethod = true;
    bringToFront("gtk4-demo");
    ASSERT_TRUE(card->state().offersInputMethod);
    inputMethod.selections.clear();
    card->typeThroughInputMethod();
    settleSelection();
    EXPECT_EQ(manager->integrationMode(), VietIMEIntegrationMode::hybrid);
    EXPECT_EQ(inputMethod.selections, (std::vector<std::string>{"com.torvane.zentrel.ime"}));
    inputMethod.selected = true;
    manager->refreshIMKitStatus();
    settle();
    EXPECT_EQ(card->state().typingPath, "Typing through the Zentrel input method in IBus");
    EXPECT_FALSE(card->state().offersInputMethod);
}

TEST_F(VietnameseIMECardTest, AfterTheEngineIsRemovedInIBusTheCardSaysWhereToAddItAndItsButtonAddsIt) {
    // Removing the engine from IBus's lists while English stays makes the card explain and offer
    // the input method. typeThroughInputMethod then appends the engine after the existing preload
    // entry.
    trustAccessibility(true);
    inputMethod.running = inputMethod.installed = true;
    card->chooseIntegrationMode(VietIMEIntegrationMode::hybrid);
    card->setEnabled(true);
    settleSelection();
    EXPECT_FALSE(card->state().showsInstallButton) << "installed and in use";
    // In IBus's preferences: the engine removed, English picked.
    sources.lists = platform::InputSourceLists{{{"xkb:us::eng"}, true}, {{"xkb:us::eng"}, true}, {}};
    inputMethod.selectEngine("xkb:us::eng");
    inputMethod.engineChanged.emit();
    settle();
    EXPECT_EQ(card->state().typingPath, "You removed Zentrel Vietnamese from IBus and type with xkb:us::eng: add it "
                                        "again in IBus Preferences › Input Method, or press “Type through the input "
                                        "method”");
    ASSERT_TRUE(card->state().offersInputMethod);
    EXPECT_FALSE(card->state().showsInstallButton) << "removed from the lists, still installed";
    card->typeThroughInputMethod();
    settleSelection();
    EXPECT_EQ(sources.lists->preloadEngines.entries, (std::vector<std::string>{"xkb:us::eng", "com.torvane.zentrel.ime"}));
    EXPECT_EQ(card->state().typingPath, "Typing through the Zentrel input method in IBus");
}

TEST_F(VietnameseIMECardTest, TheSwitchShowsTheLastPressAtOnceAndTwoPressesBeforeIBusAnswersEndAsLastPressed) {
    // The first press flips the shown switch on at once. The second press, 50 ms later and before
    // IBus answers, wins, so the manager ends disabled and our engine is absent from the source
    // lists.
    inputMethod.running = inputMethod.installed = true;
    sources.lists = platform::InputSourceLists{{{"xkb:us::eng"}, true}, {{"xkb:us::eng"}, true}, {}};
    card->chooseIntegrationMode(VietIMEIntegrationMode::hybrid);
    settle();
    int redraws = 0;
    // The returned handle keeps the redraw observer alive for the test.
    const auto redrawn = card->observe([&] { ++redraws; });
    // Each press flips what the card shows; IBus answers 50 ms after the second.
    card->setEnabled(!card->state().switchOn);
    EXPECT_TRUE(card->state().switchOn) << "shown on while IBus is asked";
    EXPECT_GT(redraws, 0);
    clock.advance(50ms);
    card->setEnabled(!card->state().switchOn);
    EXPECT_FALSE(card->state().switchOn);
    settleSelection();
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_FALSE(card->state().switchOn);
    EXPECT_FALSE(typing::InputSourceChoice::holdsEngine(*sources.lists, "com.torvane.zentrel.ime"));
}

TEST_F(VietnameseIMECardTest, TheMethodDescriptionShowsOnlyWhileTypingIsOn) {
    // No description shows while off, even after choosing VNI. It appears once typing is on, and
    // the chosen method is stored.
    card->chooseInputMethod(typing::VietInputMethod::vni);
    EXPECT_EQ(card->state().methodDescription, std::nullopt);
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    settle();
    EXPECT_EQ(card->state().methodDescription, "VNI — a6→â, a8→ă, o7→ơ, u7→ư, 0→xoá dấu");
    EXPECT_EQ(stored->prefs.vietIMEMethod(), typing::VietInputMethod::vni);
}

TEST_F(VietnameseIMECardTest, WhereTheTapCannotRunTheSwitchStaysOffSaysWhyAndTheModeStaysChoosable) {
    // With the tap unavailable, turning on in the default mode is refused with the tap's reason,
    // while the mode picker stays enabled. In imkit mode the same press succeeds and the refusal
    // clears.
    tap.available = false;
    tap.reason = "The key tap works only in an X11 session; on Wayland, type through the input method";
    card->setEnabled(true);
    auto s = card->state();
    EXPECT_FALSE(s.isEnabled);
    EXPECT_EQ(s.refusal, tap.reason);
    EXPECT_TRUE(s.integrationModeEnabled);

    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    settle();
    s = card->state();
    EXPECT_TRUE(s.isEnabled);
    EXPECT_EQ(s.refusal, std::nullopt);
}

TEST_F(VietnameseIMECardTest, EachOptionControlAssignsTheOptionsOnceChangingOneField) {
    // Eight switches from the two tables are each set to true, false, false, giving 24
    // assignments. Each call assigns once even when the value is unchanged, posts one notification
    // and stores the options. Choosing a tone rule makes the 25th.
    std::vector<std::pair<std::string_view, bool VietIMEOptions::*>> fields;
    for (const auto& option : kAdvancedOptionSwitches) fields.emplace_back(option.title, option.field);
    for (const auto& option : kMoreOptionSwitches) fields.emplace_back(option.title, option.field);
    ASSERT_EQ(fields.size(), 8u);
    int assignments = 0;
    const auto counting = manager->options.observe([&](const VietIMEOptions&) { ++assignments; });
    for (const auto& [title, field] : fields) {
        SCOPED_TRACE(std::string(title));
        for (const bool value : {true, false, false}) {
            // The expected options are copied first, then changed through the member pointer the
            // control uses.
            auto expected = manager->options();
            expected.*field = value;
            const auto before = assignments;
            const auto posted = notifications.posted.size();
            card->setOption(field, value);
            EXPECT_EQ(assignments, before + 1) << "also when the value is unchanged";
            EXPECT_EQ(notifications.posted.size(), posted + 1);
            EXPECT_EQ(manager->options(), expected);
            EXPECT_EQ(stored->prefs.vietIMEOptions(), expected);
        }
    }
    card->chooseToneRule(typing::VietToneRule::modern);
    EXPECT_EQ(assignments, 25);
    EXPECT_EQ(stored->prefs.vietIMEOptions().toneRule, typing::VietToneRule::modern);
}

TEST_F(VietnameseIMECardTest, AFailedInstallShowsItsMessageAndTheNextAttemptClearsItFirst) {
    // Before installing, the install row says not installed, with no selection row or select
    // button.
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    settle();
    EXPECT_EQ(card->state().installRow.text, "Chưa cài Zentrel IME");
    EXPECT_EQ(card->state().selectionRow, std::nullopt);
    EXPECT_FALSE(card->state().showsSelectButton);

    std::vector<std::optional<std::string>> shownErrors;
    // Errors are recorded only when they change, so two failed installs give none, message, none,
    // message: each attempt clears the old error first.
    const auto watching = card->observe([&] {
        const auto error = card->state().installError;
        if (shownErrors.empty() || shownErrors.back() != error) shownErrors.push_back(error);
    });
    card->install();
    settle();
    card->install();
    settle();
    const std::optional<std::string> message = typing::IBusEngineSettings::Unavailable{
        typing::IBusEngineSettings::Unavailable::Kind::unknownToIBus,
        {}}.description();
    EXPECT_EQ(shownErrors, (std::vector<std::optional<std::string>>{std::nullopt, message, std::nullopt, message}));

    // Once IBus resolves the engine (the package installed, IBus restarted), it is selected.
    inputMethod.installed = inputMethod.running = true;
    inputMethod.selectionsTake = false;
    // After a successful install the row shows installed, the selection row says not selected, and
    // the select button appears.
    card->install();
    settleSelection();
    EXPECT_EQ(card->state().installError, std::nullopt);
    EXPECT_TRUE(askedToSelect());
    const auto s = card->state();
    EXPECT_EQ(s.installRow, (StatusRow{"checkmark.circle.fill", true, "IME đã cài trong ~/Library/Input Methods"}));
    EXPECT_EQ(s.selectionRow, (StatusRow{"keyboard", false, "Chưa chọn Zentrel trong menu input"}));
    EXPECT_TRUE(s.showsSelectButton);
}

TEST_F(VietnameseIMECardTest, InstallingWhereAPackageProvidesTheEngineSaysSo) {
    // When IBus already knows the engine, install gives a note instead of an error and requests
    // selection.
    inputMethod.installed = inputMethod.running = true;
    card->install();
    settleSelection();
    EXPECT_FALSE(card->state().installError);
    EXPECT_EQ(card->state().installNote,
              "The installed Zentrel package already provides the input method: it is selected in IBus");
    EXPECT_TRUE(askedToSelect());
}

TEST_F(VietnameseIMECardTest, AnInstallIBusDoesNotAnswerInTimeSaysSoAndTheNextAttemptClearsIt) {
    // While IBus hangs there is no error until the clock passes the answer limit, and the next
    // attempt clears it.
    ibusHangs = true;
    card->install();
    settle();
    EXPECT_EQ(card->state().installError, std::nullopt) << "still waiting";
    clock.advance(typing::IBusEngineSwitch::kInputMethodAnswerLimit);
    settle();
    EXPECT_EQ(card->state().installError, "IBus did not answer: try again in a moment");
    ibusHangs = false;
    inputMethod.installed = true;
    card->install();
    settle();
    EXPECT_EQ(card->state().installError, std::nullopt);
    EXPECT_TRUE(card->state().installNote);
}

TEST_F(VietnameseIMECardTest, OnlyWhereTheDesktopKeepsItsOwnInputSourcesTheCardAsksTheUserToSelect) {
    // Without keepsInputSources the card only asks to select. With it, the text explains that
    // GNOME selects input sources itself, and once the engine is selected the card reports typing.
    inputMethod.running = inputMethod.installed = true;
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    settle();
    ASSERT_TRUE(manager->isEnabled());
    EXPECT_EQ(card->state().typingPath, "Not typing yet: select Zentrel in IBus") << "IBus switches shortly";
    inputMethod.keepsInputSources = true;
    manager->refreshIMKitStatus();
    settle();
    ASSERT_TRUE(card->state().typingPath);
    EXPECT_TRUE(card->state().typingPath->starts_with("GNOME selects input sources itself"));
    inputMethod.selected = true;
    manager->refreshIMKitStatus();
    settle();
    EXPECT_EQ(card->state().typingPath, "Typing through the Zentrel input method in IBus");
}

TEST_F(VietnameseIMECardTest, SelectingDoesNothingUntilIBusListsTheEngine) {
    // Selecting sends nothing while the engine is not installed and one request once it is. A
    // second after the engine is reported selected, the selection row shows it.
    inputMethod.running = true;
    card->selectInputMethod();
    settle();
    EXPECT_FALSE(askedToSelect());

    inputMethod.installed = true;
    card->selectInputMethod();
    settleSelection();
    EXPECT_TRUE(askedToSelect());
    inputMethod.selected = true;
    clock.advance(1s);
    settle();
    EXPECT_EQ(card->state().selectionRow, (StatusRow{"keyboard.fill", true, "Đang chọn trong menu input"}));
}

TEST_F(VietnameseIMECardTest, TheRuleDetailsShowWhatIsKnownOfTheLastContext) {
    struct Row {
        std::optional<std::string> bundle;
        std::optional<std::string> title;
        std::optional<std::string> focus;
        std::vector<std::string> lines;
    };
    // Each row sets a window title and focus description, then brings a program to the front.
    // Title, "Focus: " plus focus, and program come in that order, and empty strings are dropped.
    // An empty program name still gives one empty line, and no program gives no lines.
    const Row rows[] = {
        {"gedit", "notes.txt", "Body", {"notes.txt", "Focus: Body", "gedit"}},
        {"gedit", "", "", {"gedit"}},
        {"", std::nullopt, std::nullopt, {""}},
        {std::nullopt, std::nullopt, std::nullopt, {}},
    };
    card->chooseIntegrationMode(VietIMEIntegrationMode::imkit);
    card->setEnabled(true);
    settle();
    for (const auto& row : rows) {
        elements.windowTitle = row.title;
        elements.focusedDescription = row.focus;
        bringToFront(row.bundle);
        EXPECT_EQ(card->state().contextLines, row.lines);
    }

    // A browser window whose title matches a rule shows the matched rule line. Turning the rule
    // engine off hides the rule details, context lines and matched line.
    elements.windowTitle = "Telegram — chats";
    bringToFront("firefox-esr");
    EXPECT_EQ(card->state().matchedRuleLine, "Đang dùng: Telegram Web");
    card->setRuleEngineEnabled(false);
    EXPECT_FALSE(card->state().showsRuleDetails);
    EXPECT_TRUE(card->state().contextLines.empty());
    EXPECT_EQ(card->state().matchedRuleLine, std::nullopt);
}

TEST_F(VietnameseIMECardTest, ExcludedAppsAreCountedAndReEnabledOneAtATime) {
    // The summary counts excluded apps. reEnable removes one name, keeps the rest in order, and
    // the stored snapshot follows.
    EXPECT_EQ(card->state().exclusionSummary, "Chưa tắt ở app nào.");
    manager->setExcludedApps({"gedit", "kate", "firefox"});
    EXPECT_EQ(card->state().exclusionSummary, "Đang tắt ở 3 app");
    card->reEnable("kate");
    EXPECT_EQ(card->state().excludedApps, (std::vector<std::string>{"gedit", "firefox"}));
    EXPECT_EQ(snapshot().excludedApps, (std::vector<std::string>{"gedit", "firefox"}));
}

TEST_F(VietnameseIMECardTest, ActivationRechecksOnlyWhileTheCardIsShown) {
    // refreshGeneration counts permission probes.
    const auto probes = [&] { return permissions->refreshGeneration; };
    clock.advance(1s);  // the permission manager's first probe ends
    settle();
    card->cardShown();
    const auto afterShow = probes();
    inputMethod.installed = true;
    trust.trusted = true;
    // While the card is shown, activation re-probes and picks up the new install and trust
    // answers.
    didBecomeActive.emit();
    settle();
    EXPECT_GT(probes(), afterShow);
    EXPECT_TRUE(card->state().showsSelectButton);
    EXPECT_TRUE(permissions->accessibility());

    // Once hidden, the same activation signal triggers no probe.
    card->cardHidden();
    const auto afterHide = probes();
    inputMethod.installed = false;
    didBecomeActive.emit();
    settle();
    EXPECT_EQ(probes(), afterHide);
}

TEST_F(VietnameseIMECardTest, GrantingAsksForAccessibilityAndPollsForIt) {
    // Granting opens a page and starts permission polling on the manager.
    card->grantAccessibility();
    EXPECT_FALSE(pages.opened.empty());
    EXPECT_TRUE(manager->isPermissionPolling());
}

}  // namespace
}  // namespace zentrel::ui
