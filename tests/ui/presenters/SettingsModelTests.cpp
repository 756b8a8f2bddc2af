/*
 * Checks SettingsModel over in-memory defaults stores, a fake clock and a login-item service whose
 * answers each test sets. It covers the defaults shown for an empty store, how stored values are
 * read for the screens, and that each change is written under its store key and reaches observers.
 * It also checks that start-at-login reports what the service reads back. Each test builds its
 * models through the fixture's make, and they all share one UserPreferences, so a second model
 * made in a test reads what the first one wrote.
 */
#include "ui/presenters/SettingsModel.hpp"

#include "model/SharedEcosystemState.hpp"
#include "platform/desktop/XdgAutostartLoginItem.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::ui {
namespace {

using model::ViewMode;

// Login-item service that records every register and unregister request. Depending on outcome, it
// then updates registered, leaves it as it was, or returns an error text. isRegistered only
// reports the field, so the model sees exactly the state the test set up.
class ScriptedLoginItems final : public platform::LoginItemService {
public:
    // Tests set this before making the model, which fixes the state the switch starts from.
    bool registered = false;
    // What a change does: takes effect, waits (no error, nothing changes) or fails.
    enum class Outcome { takes, waits, fails } outcome = Outcome::takes;
    // One entry per request, in order, so a test can prove the model made one call and never sent
    // the reverse.
    std::vector<bool> calls;  // true: register

    std::optional<std::string> registerApp() override { return change(true); }
    std::optional<std::string> unregisterApp() override { return change(false); }
    [[nodiscard]] bool isRegistered() const override { return registered; }

private:
    // Both overrides use this. The call is recorded before the outcome applies, so failed and
    // waiting requests still appear in calls. A failure leaves registered untouched and returns
    // the error text.
    std::optional<std::string> change(bool on) {
        calls.push_back(on);
        if (outcome == Outcome::fails) return "Permission denied";
        if (outcome == Outcome::takes) registered = on;
        return std::nullopt;
    }
};

// Members are declared in the order they depend on each other: shared reads suite and standard,
// and prefs reads standard, clock and shared.
class SettingsModelTest : public ::testing::Test {
protected:
    [[nodiscard]] SettingsModel make(platform::LoginItemService& service) {
        // The callback counts notification permission requests. It captures this, so a model must
        // not outlive the fixture.
        return SettingsModel({prefs, service, [this] { ++authorizationRequests; }});
    }
    testing::InMemoryDefaultsStore standard;
    testing::InMemoryDefaultsStore suite;
    testing::FakeClock clock;
    // suite is passed by pointer and standard by reference.
    model::SharedEcosystemState shared{&suite, standard};
    model::UserPreferences prefs{standard, clock, shared};
    ScriptedLoginItems loginItems;
    int authorizationRequests = 0;
};

TEST_F(SettingsModelTest, AnEmptyStoreShowsTheDefaultsAndWritesNothing) {
    // The key snapshot lets the last check prove that reading the defaults wrote nothing to the
    // store.
    const auto keysBefore = standard.keys();
    auto settings = make(loginItems);
    EXPECT_EQ(settings.viewMode(), ViewMode::recommended);
    EXPECT_FALSE(settings.loginItemOn());
    EXPECT_FALSE(settings.autoScanEnabled());
    EXPECT_EQ(settings.autoScanIntervalDays(), 7);
    // These five switches default to off, while the energy digest and update checks below default
    // to on.
    for (bool off : {settings.notificationsEnabled(), settings.autoCleanEnabled(), settings.includeTerminal(),
                     settings.includeClipboard(), settings.focusAutoCalmEnabled()})
        EXPECT_FALSE(off);
    EXPECT_TRUE(settings.energyDigestEnabled());
    EXPECT_TRUE(settings.automaticUpdateChecks());
    EXPECT_EQ(standard.keys(), keysBefore);
}

TEST_F(SettingsModelTest, StoredValuesAreReadAsTheScreensShowThem) {
    struct Case {
        std::int64_t storedInterval;
        std::int64_t shownInterval;
        const char* storedMode;
        ViewMode shownMode;
    };
    // A stored interval of 0 or below shows 7, and a positive one shows as stored. Only the exact
    // lowercase "advanced" selects advanced, so empty, capitalized and misspelled modes fall back
    // to recommended.
    for (const auto& c : std::vector<Case>{{0, 7, "", ViewMode::recommended},
                                           {-3, 7, "Advanced", ViewMode::recommended},
                                           {14, 14, "advanced", ViewMode::advanced},
                                           {30, 30, "advance", ViewMode::recommended}}) {
        standard.setInteger("autoScanIntervalDays", c.storedInterval);
        standard.setString("viewMode", c.storedMode);
        auto settings = make(loginItems);
        EXPECT_EQ(settings.autoScanIntervalDays(), c.shownInterval);
        EXPECT_EQ(settings.viewMode(), c.shownMode) << c.storedMode;
        // Showing a fallback value must not rewrite the stored value.
        EXPECT_EQ(standard.integer("autoScanIntervalDays"), c.storedInterval) << "nothing written by showing";
    }
}

TEST_F(SettingsModelTest, EveryChangeIsStoredAndShownToEveryScreen) {
    auto settings = make(loginItems);
    std::vector<bool> heard;
    // Only autoCleanEnabled is observed. Of the calls below, only setAutoCleanEnabled changes it,
    // so heard gets exactly one entry.
    auto sub = settings.autoCleanEnabled.observe([&](const bool& on) { heard.push_back(on); });
    settings.setViewMode(ViewMode::advanced);
    settings.setAutoScanEnabled(true);
    settings.setAutoScanIntervalDays(30);
    settings.setAutoCleanEnabled(true);
    settings.setIncludeTerminal(true);
    settings.setIncludeClipboard(true);
    settings.setEnergyDigestEnabled(false);
    settings.setFocusAutoCalmEnabled(true);
    EXPECT_EQ(standard.string("viewMode"), "advanced");
    EXPECT_EQ(standard.integer("autoScanIntervalDays"), 30);
    // Store keys differ from the setter names: terminal maps to privacyIncludeTerminalHistory and
    // clipboard to privacyIncludePasteboardAnalysis.
    for (const char* key : {"autoScanEnabled", "autoCleanEnabled", "privacyIncludeTerminalHistory",
                            "privacyIncludePasteboardAnalysis", "focusAutoCalmEnabled"})
        EXPECT_TRUE(standard.boolean(key)) << key;
    // Turning off a default-on switch must write an explicit false; contains proves the key was
    // written and not merely absent.
    EXPECT_TRUE(standard.contains("energyDigestEnabled"));
    EXPECT_FALSE(standard.boolean("energyDigestEnabled"));
    EXPECT_EQ(heard, (std::vector<bool>{true}));

    settings.setAutoScanEnabled(false);
    EXPECT_EQ(standard.integer("autoScanIntervalDays"), 30) << "turning auto-scan off keeps the interval";

    // Writing the store directly bypasses the model, so only reload makes it notice, and observers
    // then hear false.
    standard.setBool("autoCleanEnabled", false);  // changed elsewhere
    settings.reload();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SettingsModelTest, AutomaticUpdateChecksAreOnUntilTurnedOffAndTellTheUpdater) {
    // The key stays absent until set. Setting the same value twice tells subscribers once, and a
    // new model over the same store reads the stored value.
    auto settings = make(loginItems);
    EXPECT_TRUE(settings.automaticUpdateChecks());
    EXPECT_FALSE(standard.contains("automaticUpdateChecksEnabled"));
    std::vector<bool> told;
    auto sub = prefs.automaticUpdateChecksChanged.subscribe([&](bool on) { told.push_back(on); });
    settings.setAutomaticUpdateChecks(false);
    settings.setAutomaticUpdateChecks(false);
    EXPECT_FALSE(settings.automaticUpdateChecks());
    EXPECT_FALSE(model::automaticUpdateChecksEnabled(standard));
    EXPECT_EQ(told, std::vector<bool>{false}) << "told once, when it changed";
    EXPECT_FALSE(make(loginItems).automaticUpdateChecks()) << "a new settings screen reads it back";
    settings.setAutomaticUpdateChecks(true);
    EXPECT_TRUE(standard.boolean("automaticUpdateChecksEnabled"));
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(SettingsModelTest, NotificationsOnAsksForPermissionAndStaysOnWhateverTheAnswer) {
    // The callback runs only when notifications are turned on. The switch and its key stay on
    // whatever the request yields, and turning off asks nothing.
    auto settings = make(loginItems);
    settings.setNotificationsEnabled(true);
    EXPECT_EQ(authorizationRequests, 1);
    EXPECT_TRUE(standard.boolean("notificationsEnabled"));
    EXPECT_TRUE(settings.notificationsEnabled());
    settings.setNotificationsEnabled(false);
    EXPECT_EQ(authorizationRequests, 1);
    EXPECT_FALSE(standard.boolean("notificationsEnabled"));
}

TEST_F(SettingsModelTest, TheLoginSwitchShowsWhatItReadsBackAndNeverUndoesIt) {
    using Outcome = ScriptedLoginItems::Outcome;
    // Each case sets where the service starts and how the change goes. shown is what the service
    // reports afterwards, never the wanted value. A waiting change shows off with a note that
    // nothing changed. A failure names the direction and appends the service's error, and a failed
    // removal leaves the switch on.
    struct Case {
        const char* name;
        bool registeredBefore;
        Outcome outcome;
        bool wanted;
        bool shown;
        std::optional<std::string> problem;
    };
    for (const auto& c : std::vector<Case>{
             {"takes", false, Outcome::takes, true, true, std::nullopt},
             {"waits for approval", false, Outcome::waits, true, false, "The autostart entry did not change."},
             {"registration fails", false, Outcome::fails, true, false,
              "Could not turn on start at login: Permission denied"},
             {"removal fails", true, Outcome::fails, false, true,
              "Could not turn off start at login: Permission denied"},
         }) {
        // A fresh service per case keeps calls limited to this case's single request.
        ScriptedLoginItems service;
        service.registered = c.registeredBefore;
        service.outcome = c.outcome;
        auto settings = make(service);
        std::vector<bool> shown;
        auto sub = settings.loginItemOn.observe([&](const bool& on) { shown.push_back(on); });
        settings.setLaunchAtLogin(c.wanted);
        // Exactly one call in the wanted direction: a failure is never answered with a reverse
        // call.
        EXPECT_EQ(service.calls, (std::vector<bool>{c.wanted})) << c.name << ": one call, nothing undone";
        EXPECT_EQ(shown, (std::vector<bool>{c.shown})) << c.name << ": the switch is told where it stands";
        EXPECT_EQ(settings.loginItemProblem(), c.problem) << c.name;
    }
}

TEST_F(SettingsModelTest, TheLoginSwitchCreatesAndRemovesTheAutostartEntry) {
    // Uses the real XDG autostart implementation under a temporary config directory, so the entry
    // file is created and deleted on disk.
    testing::TempDir dir;
    platform::XdgAutostartLoginItem autostart(dir / "config", "/usr/bin/zentrel");
    auto settings = make(autostart);
    const auto entry = dir / "config/autostart/com.torvane.zentrel.desktop";
    settings.setLaunchAtLogin(true);
    EXPECT_TRUE(std::filesystem::is_regular_file(entry));
    EXPECT_TRUE(settings.loginItemOn());
    settings.setLaunchAtLogin(false);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(settings.loginItemOn());
    EXPECT_EQ(settings.loginItemProblem(), std::nullopt);
}

}  // namespace
}  // namespace zentrel::ui
