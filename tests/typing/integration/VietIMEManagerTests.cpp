/*
 * Tests the typing manager through the shared harness. Each test builds a manager with makeManager
 * or reopen and drives it through stored settings, the key tap, permission doubles, input-method
 * notifications and a fake clock. It calls settle so that queued work runs before the checks.
 * standard() shows what gets written back and what stays unchosen. snapshot() and bridge show the
 * state the input method and the tap path see. Where a test needs a double's field seen from the
 * start, such as trust or tap, it sets that field before makeManager.
 */
#include "typing/integration/VietIMEManager.hpp"

#include "typing/integration/BuiltInInjectionRules.hpp"
#include "typing/integration/VietIMEManagerHarness.hpp"

#include "doubles/WarningCapture.hpp"

#include <gtest/gtest.h>

namespace zentrel::typing {
namespace {

using namespace std::chrono_literals;

// Protected inheritance from the harness lets each test body use its members directly, such as
// manager, clock, tap, bridge and the stored defaults.
class VietIMEManagerTest : public ::testing::Test, protected testing::VietIMEManagerHarness {};

TEST_F(VietIMEManagerTest, AFirstStartWritesTheSettingsBackLeavesTypingOffAndRemovesAnOlderVersionsCopy) {
    // These files sit where an older version kept its own copy and autostart entry, so the check
    // after loading shows that a first start deletes both.
    const auto copy = dir.write(".local/share/zentrel/zentrel-ime", "older version");
    const auto entry = dir.write(".config/autostart/com.torvane.zentrel.ime.desktop", "[Desktop Entry]");
    makeManager();
    manager->loadSettings();
    settle();
    // The two existence checks are joined with ||, so this fails if either file is left behind.
    EXPECT_FALSE(std::filesystem::exists(copy) || std::filesystem::exists(entry));
    EXPECT_EQ(standard().string("vietIMEMethod"), "Telex");
    EXPECT_FALSE(standard().contains("vietIMEIntegrationMode")) << "not chosen: each session decides";
    EXPECT_EQ(standard().value("vietIMERuleEngineEnabled"), platform::DefaultsValue(true));
    EXPECT_EQ(platform::textOf(*standard().data("vietIMEExcludedApps")), "[]");
    EXPECT_TRUE(standard().data("vietIMEOptions").has_value());
    // Only settings that have a default are written. The enabled flag, custom rules and disabled
    // built-in IDs stay absent until something sets them.
    EXPECT_FALSE(standard().contains("vietIMEEnabled"));
    EXPECT_FALSE(standard().contains("vietIMECustomRules"));
    EXPECT_FALSE(standard().contains("vietIMEDisabledBuiltInRuleIDs"));
    // Typing stays off on a first start, both in the manager and in the snapshot the input method
    // reads.
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_FALSE(snapshot().isEnabled);
    EXPECT_FALSE(notifications.posted.empty()) << "every change is announced to the input method";
}

TEST_F(VietIMEManagerTest, AModeNotChosenIsAutomaticWhereIBusRunsAndAStoredOneIsKept) {
    // Each row holds the stored mode string or none, whether IBus runs, whether it hangs, and the
    // expected mode. For example, nothing stored with a live IBus gives hybrid, but the same row
    // with a hanging IBus gives cgEvent.
    const std::tuple<std::optional<std::string>, bool, bool, VietIMEIntegrationMode> cases[] = {
        {std::nullopt, true, false, VietIMEIntegrationMode::hybrid},
        {std::nullopt, false, false, VietIMEIntegrationMode::cgEvent},
        {"cgEvent", true, false, VietIMEIntegrationMode::cgEvent},
        {"imkit", false, false, VietIMEIntegrationMode::imkit},
        // An IBus that does not answer counts as none.
        {std::nullopt, true, true, VietIMEIntegrationMode::cgEvent},
        {"hybrid", true, true, VietIMEIntegrationMode::hybrid},
    };
    for (const auto& [stored, running, hangs, expected] : cases) {
        // Removing first clears the previous row's value, so rows with no stored mode really start
        // unset.
        standard().remove("vietIMEIntegrationMode");
        if (stored) standard().setString("vietIMEIntegrationMode", *stored);
        inputMethod.running = running;
        ibusHangs = hangs;
        reopen();
        // Advancing by the IBus answer limit lets a hanging probe time out before settle runs, so
        // the hanging rows resolve.
        clock.advance(IBusEngineSwitch::kInputMethodAnswerLimit);
        settle();
        EXPECT_EQ(manager->integrationMode(), expected) << stored.value_or("none") << " " << running << " " << hangs;
        // The stored value must equal the row's own optional, so an automatic choice is never
        // written back and a stored one is left as it was.
        EXPECT_EQ(standard().string("vietIMEIntegrationMode"), stored);
    }
}

TEST_F(VietIMEManagerTest, TheInputMethodModeNeedsNoPermissionAndNoTap) {
    makeManager();
    manager->setIntegrationMode(VietIMEIntegrationMode::imkit);
    manager->setEnabled(true);
    settle();
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_FALSE(tap.installed);
    EXPECT_TRUE(snapshot().isEnabled);
    // The bridge's flag is read under its lock. It stays off in this mode even though the manager
    // reports typing on.
    bool bridgeOn = true;
    bridge.withLock([&](IMEEventBridge::State& state) { bridgeOn = state.isEnabled; });
    EXPECT_FALSE(bridgeOn);

    // Hybrid follows the input method's selection.
    manager->setIntegrationMode(VietIMEIntegrationMode::hybrid);
    EXPECT_FALSE(tap.installed) << "no Accessibility: the tap cannot start";
    EXPECT_FALSE(manager->isEnabled());
    // Marking the input method selected only takes effect after refreshIMKitStatus and settle.
    // After that, setIsEnabled can turn hybrid typing on without any tap.
    inputMethod.selected = true;
    manager->refreshIMKitStatus();
    settle();
    manager->setIsEnabled(true);
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_FALSE(tap.installed);
}

TEST_F(VietIMEManagerTest, WithoutAccessibilityThePermissionIsAskedAndPolledForThirtySecondsAtMost) {
    makeManager();
    manager->setEnabled(true);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_TRUE(manager->isPermissionPolling());
    EXPECT_FALSE(pages.opened.empty()) << "the Accessibility settings are opened";
    // Twenty-nine one-second ticks leave the poll running. The thirtieth tick, at the next step,
    // ends it.
    for (int tick = 0; tick < 29; ++tick) {
        clock.advance(1s);
        settle();
    }
    EXPECT_TRUE(manager->isPermissionPolling());
    clock.advance(1s);
    settle();
    EXPECT_FALSE(manager->isPermissionPolling());

    // A grant seen by the next probe stops the poll; typing stays off until asked.
    manager->setEnabled(true);
    trust.trusted = true;
    clock.advance(1s);
    settle();
    clock.advance(1s);
    settle();
    EXPECT_TRUE(permissions->accessibility());
    EXPECT_FALSE(manager->isPermissionPolling());
    // A granted permission alone does not turn typing on. Only the next setEnabled call does, and
    // that call also installs the tap, starts context polling and stores the flag as true.
    EXPECT_FALSE(manager->isEnabled());

    manager->setEnabled(true);
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_TRUE(tap.installed);
    EXPECT_TRUE(manager->isContextPolling());
    EXPECT_EQ(standard().value("vietIMEEnabled"), platform::DefaultsValue(true));

    // Losing the permission turns typing off and stores it off.
    permissions->accessibility.set(false);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_FALSE(tap.installed);
    EXPECT_FALSE(manager->isContextPolling());
    EXPECT_EQ(standard().value("vietIMEEnabled"), platform::DefaultsValue(false));
}

TEST_F(VietIMEManagerTest, ATapThatCannotBeMadeSwitchesTypingOff) {
    // Trust is granted, so the only reason for failing is that the tap cannot be made. The stored
    // flag must then also be false.
    trust.trusted = true;
    tap.available = false;
    makeManager();
    manager->setEnabled(true);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(standard().value("vietIMEEnabled"), platform::DefaultsValue(false));
}

TEST_F(VietIMEManagerTest, WhereNoTapCanRunTheTapModeSaysWhyAndAsksForNoPermission) {
    tap.available = false;
    tap.reason = "The key tap works only in an X11 session; on Wayland, type through the input method";
    makeManager();
    // The capture starts after makeManager, so the single counted warning comes from the failed
    // setEnabled.
    testing::WarningCapture warnings;
    manager->setEnabled(true);
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_FALSE(manager->isPermissionPolling());
    EXPECT_TRUE(pages.opened.empty());
    EXPECT_EQ(manager->eventTapUnavailableReason(), tap.reason);
    EXPECT_EQ(warnings.lines().size(), 1u);

    // With the input method selected, hybrid mode turns typing on even though the tap remains
    // unavailable.
    inputMethod.selected = true;
    manager->setIntegrationMode(VietIMEIntegrationMode::hybrid);
    manager->refreshIMKitStatus();
    manager->setEnabled(true);
    settle();
    EXPECT_TRUE(manager->isEnabled()) << "hybrid types through the selected input method, no permission asked";
    EXPECT_FALSE(manager->isPermissionPolling());
    EXPECT_FALSE(tap.installed);
}

TEST_F(VietIMEManagerTest, TheChordExcludesAndIncludesTheFrontmostApplication) {
    makeManager();
    // With no frontmost application, the toggle leaves the list untouched.
    manager->toggleExclusionForFrontmostApp();
    EXPECT_TRUE(manager->excludedApps().empty()) << "no frontmost application";

    // Setting the bundle on the element double and emitting the activation signal makes that
    // program frontmost once settled.
    elements.bundle = "com.example.editor";
    appActivated.emit();
    settle();
    EXPECT_EQ(manager->frontmostProgram(), "com.example.editor");
    // The bridge flag is forced on so that the control+shift chord sent next is handled, not
    // passed by. The handle result is discarded.
    bridge.withLock([](IMEEventBridge::State& state) { state.isEnabled = true; });
    (void)bridge.handle({platform::TapEventType::keyDown, platform::modifier::control | platform::modifier::shift, 9,
                         u"v", 0});
    settle();
    EXPECT_EQ(manager->excludedApps(), std::vector<std::string>{"com.example.editor"});
    EXPECT_EQ(snapshot().excludedApps, std::vector<std::string>{"com.example.editor"});

    // The list holds the frontmost program twice. Since it is present, the toggle removes it, and
    // every copy goes.
    manager->setExcludedApps({"com.example.editor", "a", "com.example.editor"});
    manager->toggleExclusionForFrontmostApp();
    EXPECT_EQ(manager->excludedApps(), std::vector<std::string>{"a"}) << "every occurrence goes";
    manager->removeExcludedApp("a");
    EXPECT_TRUE(manager->excludedApps().empty());
}

TEST_F(VietIMEManagerTest, TheInputMethodsRequestSwitchesTypingForItsProgramWhileTypingIsOn) {
    makeManager();
    const auto request = VietIMESharedSettings::toggleProgramNotification("gedit");
    // While typing is off, the input method's toggle request is ignored.
    manager->notificationReceived(request);
    settle();
    EXPECT_TRUE(manager->excludedApps().empty()) << "typing is off";

    manager->setIntegrationMode(VietIMEIntegrationMode::imkit);
    manager->setEnabled(true);
    settle();
    // Two rounds of the same request: the first adds gedit and the second removes it. Each round
    // is followed by the change notification.
    for (const auto& expected : {std::vector<std::string>{"gedit"}, std::vector<std::string>{}}) {
        manager->notificationReceived(request);
        manager->notificationReceived(VietIMESharedSettings::didChangeNotification);
        settle();
        EXPECT_EQ(manager->excludedApps(), expected);
        EXPECT_EQ(snapshot().excludedApps, expected) << "the input method reads the change";
    }
}

TEST_F(VietIMEManagerTest, AProgramThatReadsKeysThroughARunningIBusGetsItsKeysUntouched) {
    struct Row {
        bool ibusRuns;
        bool readsThroughInputMethod;
        bool untouched;
    };
    // Each row holds whether IBus runs, whether the program reads keys through the input method,
    // and whether its keys should pass untouched. Only the row with both conditions true expects
    // passthrough.
    for (const Row row : {Row{true, true, true}, Row{false, true, false}, Row{true, false, false}}) {
        inputMethod.running = row.ibusRuns;
        // A new manager for each row loads with that row's IBus state. The rule ID stays the
        // default in every row.
        makeManager();
        manager->loadSettings();
        settle();
        elements.readsKeysThroughInputMethod = row.readsThroughInputMethod;
        bringToFront("gtk4-demo");
        EXPECT_EQ(manager->frontmostReadsKeysThroughInputMethod(), row.untouched) << row.ibusRuns;
        EXPECT_EQ(manager->resolvedInjection().isPassthrough(), row.untouched) << row.ibusRuns;
        EXPECT_EQ(manager->resolvedInjection().matchedRuleID, BuiltInInjectionRules::defaultID);
    }
}

TEST_F(VietIMEManagerTest, BuiltInRulesCanBeSwitchedOffExceptTheTwoFixedOnes) {
    makeManager();
    // The secure-input and default rules must never be offered for toggling.
    for (const auto& rule : VietIMEManager::toggleableBuiltInRules()) {
        EXPECT_NE(rule.id, BuiltInInjectionRules::secureInputID);
        EXPECT_NE(rule.id, BuiltInInjectionRules::defaultID);
    }
    const auto first = VietIMEManager::toggleableBuiltInRules().front().id;
    // Turning a rule off records its ID in the rule store. Turning it back on removes it, leaving
    // the set empty.
    manager->setBuiltInRule(first, false);
    EXPECT_TRUE(stored->ruleStore.disabledBuiltInRuleIDs().contains(first));
    manager->setBuiltInRule(first, true);
    EXPECT_TRUE(stored->ruleStore.disabledBuiltInRuleIDs().empty());
}

TEST_F(VietIMEManagerTest, TheLastContextOfAnotherApplicationOutlivesThisOneComingToTheFront) {
    makeManager();
    bringToFront(std::string(kOwnApplication));
    EXPECT_EQ(manager->lastOtherAppContext(), std::nullopt) << "this program is no other application";

    // A no-program and an empty-program activation in between do not erase gedit. When this
    // program comes to the front, gedit is still the last other context.
    bringToFront("gedit");
    bringToFront(std::nullopt);
    bringToFront("");
    bringToFront(std::string(kOwnApplication));
    ASSERT_TRUE(manager->lastOtherAppContext().has_value());
    EXPECT_EQ(manager->lastOtherAppContext()->program, "gedit");
    EXPECT_EQ(manager->frontmostProgram(), kOwnApplication);
}

TEST_F(VietIMEManagerTest, ChangingTheMethodEndsTheWordInProgress) {
    trust.trusted = true;
    // Permissions are rebuilt after trust is granted, so the new object sees the grant once its
    // first probe settles.
    permissions = makePermissions();
    settle();
    makeManager();
    manager->setEnabled(true);
    ASSERT_TRUE(tap.installed);
    // Two "a" keys go straight through the tap handler and compose to the displayed "â".
    for (const char16_t c : std::u16string(u"aa")) {
        platform::TapEvent key;
        key.unicode = std::u16string(1, c);
        (void)tap.handler(key, true);
    }
    ASSERT_EQ(bridge.displayedText(), "â");
    // Switching the method clears the composed text at once.
    manager->setInputMethod(VietInputMethod::vni);
    EXPECT_EQ(bridge.displayedText(), "");
}

TEST_F(VietIMEManagerTest, AContextNotAnsweredWithinASecondCountsAsNoneAndOnlyTheNewestAnswerIsApplied) {
    makeManager();
    bringToFront("gedit");
    ASSERT_EQ(manager->frontmostProgram(), "gedit");

    // While holding, the context source keeps each answer callback instead of answering, so the
    // test decides when, and in which order, answers arrive.
    contextSource.holding = true;
    bringToFront("mousepad");
    EXPECT_EQ(manager->frontmostProgram(), "gedit") << "nothing is applied before the answer";
    // Once the answer limit passes with no answer, the frontmost program becomes none and rule
    // matching falls back to the default rule.
    clock.advance(VietIMEManager::kContextAnswerLimit);
    settle();
    EXPECT_EQ(manager->frontmostProgram(), std::nullopt) << "a bus that does not answer means no context";
    EXPECT_EQ(manager->resolvedInjection().matchedRuleID, BuiltInInjectionRules::defaultID);

    bringToFront("xterm");
    // Two callbacks are held: the first for mousepad, the second for xterm.
    ASSERT_EQ(contextSource.held.size(), 2U);
    IMEContext newest;
    newest.program = "xterm";
    // The newer request is answered first and the older one afterwards. The later, stale answer
    // must not overwrite xterm.
    contextSource.held[1](newest);
    IMEContext stale;
    stale.program = "mousepad";
    contextSource.held[0](stale);
    settle();
    EXPECT_EQ(manager->frontmostProgram(), "xterm") << "an older answer never replaces a newer one";
}

}  // namespace
}  // namespace zentrel::typing
