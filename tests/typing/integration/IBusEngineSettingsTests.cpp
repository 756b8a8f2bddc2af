/*
 * Tests the IBus engine settings that switch the input method on and off by editing IBus's preload
 * and engine-order lists and GNOME's input sources. The doubles are a scripted IBus status, a
 * recording launcher, in-memory input-source lists and a temporary home. Switching on adds the
 * engine only where it is missing, records which lists it touched and the engine used before, and
 * deletes an older per-user copy with its autostart entry. Switching off takes out just those
 * additions and names an engine to give back. A last test covers learning the record from an older
 * version's stored lists.
 */
#include "typing/integration/IBusEngineSettings.hpp"

#include "typing/integration/InputSourceChoice.hpp"

#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/MemoryInputSourceSettings.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentrel::typing {
namespace {

namespace fs = std::filesystem;
using platform::InputSourceLists;
using Names = std::vector<std::string>;
constexpr const char* kEngine = "com.torvane.zentrel.ime";

// Stands in for IBus's status. The engine counts as selected only while current equals kEngine,
// and each selection is recorded and made current at once; the mutable fields let the const
// overrides change them.
class ScriptedStatus final : public platform::InputMethodStatus {
public:
    [[nodiscard]] bool isInstalled() const override { return installed; }
    [[nodiscard]] bool isSelected() const override { return current == kEngine; }
    [[nodiscard]] std::optional<std::string> currentEngine() const override { return current; }
    bool selectEngine(const std::string& name) const override {
        selections.push_back(name);
        current = name;
        return true;
    }
    bool installed = false;
    mutable std::optional<std::string> current = "xkb:us::eng";
    mutable Names selections;
};

class IBusEngineSettingsTest : public ::testing::Test {
protected:
    // A fresh settings object per call, so each switch starts from only what the doubles hold; its
    // launcher records each command and reports success.
    IBusEngineSettings engineSettings() {
        return IBusEngineSettings({platform::HostLayout::forHome(dir / "home"), status,
                                   [this](const std::vector<std::string>& command) {
                                       launched.push_back(command);
                                       return true;
                                   },
                                   sources});
    }

    testing::TempDir dir;
    ScriptedStatus status;
    testing::MemoryInputSourceSettings sources;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(IBusEngineSettingsTest, TheEngineIsAddedAsIBusToolsAddOneAndTheOldPerUserCopyGoes) {
    struct Row {
        InputSourceLists before;
        InputSourceLists after;
        // Which of the three lists (preload engines, engines order, desktop sources) switching on
        // added the engine to.
        InputSourceChoice::ListFlags added;
    };
    const std::optional<platform::StoredList<platform::DesktopInputSource>> gnome{{{{"xkb", "us"}}, true}};
    // Row one appends the engine to the preload list but puts it first in the engines order. Row
    // two already holds it in both lists, so nothing changes and no flag is set. Row three has
    // empty IBus lists and a GNOME source list, and gets the engine in all three places.
    const Row rows[] = {
        {{{{"xkb:us::eng", "anthy"}, true}, {{"anthy"}, true}, {}},
         {{{"xkb:us::eng", "anthy", kEngine}, true}, {{kEngine, "anthy"}, true}, {}},
         {true, true, false}},
        {{{{kEngine, "xkb:us::eng"}, true}, {{"xkb:us::eng", kEngine}, true}, {}},
         {{{kEngine, "xkb:us::eng"}, true}, {{kEngine, "xkb:us::eng"}, true}, {}},
         {}},
        {{{}, {}, gnome},
         {{{kEngine}, true}, {{kEngine}, true}, {{{{"xkb", "us"}, {"ibus", kEngine}}, true}}},
         InputSourceChoice::ListFlags::all()},
    };
    status.installed = true;
    for (const auto& row : rows) {
        // The older copy and its autostart entry are laid down before every row, so their removal
        // is checked each time.
        dir.write("home/.local/share/zentrel/zentrel-ime", "older version");
        dir.write("home/.config/autostart/com.torvane.zentrel.ime.desktop", "[Desktop Entry]");
        sources.lists = row.before;
        // The engine in use at switch-on is what the record keeps to give back later.
        status.current = "anthy";
        const auto switched = engineSettings().switchOn(std::nullopt);
        EXPECT_EQ(sources.lists, row.after);
        EXPECT_EQ(switched.record, (InputMethodSwitchRecord{row.added, "anthy"}));
        EXPECT_TRUE(switched.selectOncePanelSettled) << "IBus's panel picks from the new lists first";
        EXPECT_FALSE(fs::exists(dir / "home/.local/share/zentrel/zentrel-ime"));
        EXPECT_FALSE(fs::exists(dir / "home/.config/autostart/com.torvane.zentrel.ime.desktop"));
        // Pressed again: what the first switch-on found stays the record.
        EXPECT_EQ(engineSettings().switchOn(switched.record).record, switched.record);
    }
    // Three rows with two switch-ons each yield one selection per row.
    EXPECT_EQ(status.selections, Names(3, kEngine));
    EXPECT_TRUE(launched.empty()) << "no restart of IBus";
}

TEST_F(IBusEngineSettingsTest, SwitchingOffTakesOutOnlyWhatSwitchingOnAddedWhateverTheUserChangedMeanwhile) {
    using Change = std::function<void(InputSourceLists&)>;
    const auto add = [](const char* engine) {
        return [engine](InputSourceLists& l) {
            l.preloadEngines.entries.push_back(engine);
            l.enginesOrder.entries.push_back(engine);
        };
    };
    const auto drop = [](const char* engine) {
        return [engine](InputSourceLists& l) {
            std::erase(l.preloadEngines.entries, engine);
            std::erase(l.enginesOrder.entries, engine);
        };
    };
    // picked, when set, replaces the current engine after the user's change; giveBack is the
    // engine switching off should hand back, or none.
    struct Row {
        const char* what;
        InputSourceLists atSwitchOn;
        Change change;
        std::optional<std::string> picked;  // the engine the user picked meanwhile
        InputSourceLists afterOff;
        std::optional<std::string> giveBack;
    };
    const InputSourceLists usAnthy{{{"xkb:us::eng", "anthy"}, true}, {{"anthy", "xkb:us::eng"}, true}, {}};
    const std::optional<platform::StoredList<platform::DesktopInputSource>> gnome{{{{"xkb", "us"}}, true}};
    const std::optional<platform::StoredList<platform::DesktopInputSource>> gnomeWithOurs{
        {{{"xkb", "us"}, {"ibus", kEngine}}, true}};
    // In the reordered row, the engines order after switch-on is ours, anthy, xkb:us::eng;
    // reversed and with ours removed, it becomes xkb:us::eng, anthy, so the user's order survives.
    // Where the user removed ours and picked another engine, nothing is given back. Where ours was
    // listed before switch-on, in IBus's or GNOME's lists, it stays there. An engines order the
    // user never set comes back empty but marked user-set. Where the engine used before is in no
    // list, the one given back comes from what remains.
    const Row rows[] = {
        {"nothing changed", usAnthy, [](auto&) {}, {}, usAnthy, "anthy"},
        {"Unikey added",
         usAnthy,
         add("Unikey"),
         {},
         {{{"xkb:us::eng", "anthy", "Unikey"}, true}, {{"anthy", "xkb:us::eng", "Unikey"}, true}, {}},
         "anthy"},
        {"ours removed, Unikey added and picked",
         usAnthy,
         [&](InputSourceLists& l) {
             drop(kEngine)(l);
             add("Unikey")(l);
         },
         "Unikey",
         {{{"xkb:us::eng", "anthy", "Unikey"}, true}, {{"anthy", "xkb:us::eng", "Unikey"}, true}, {}},
         std::nullopt},
        {"reordered",
         usAnthy,
         [](InputSourceLists& l) { std::ranges::reverse(l.enginesOrder.entries); },
         {},
         {{{"xkb:us::eng", "anthy"}, true}, {{"xkb:us::eng", "anthy"}, true}, {}},
         "anthy"},
        {"the engine used before removed",
         usAnthy,
         drop("anthy"),
         {},
         {{{"xkb:us::eng"}, true}, {{"xkb:us::eng"}, true}, {}},
         "xkb:us::eng"},
        {"ours listed by the user before",
         {{{"xkb:us::eng", "anthy", kEngine}, true}, {}, {}},
         [](auto&) {},
         {},
         {{{"xkb:us::eng", "anthy", kEngine}, true}, {{}, true}, {}},
         "anthy"},
        {"GNOME's sources", {{}, {}, gnome}, [](auto&) {}, {}, {{{}, true}, {{}, true}, gnome}, "xkb:us::eng"},
        {"ours in GNOME's sources only",
         {{}, {}, gnomeWithOurs},
         [](auto&) {},
         {},
         {{{}, true}, {{}, true}, gnomeWithOurs},
         "xkb:us::eng"},
        {"ours in the preload engines only",
         {{{"xkb:us::eng", kEngine}, true}, {}, gnome},
         [](auto&) {},
         {},
         {{{"xkb:us::eng", kEngine}, true}, {{}, true}, gnome},
         "xkb:us::eng"},
    };
    status.installed = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sources.lists = row.atSwitchOn;
        status.current = "anthy";
        const auto record = engineSettings().switchOn(std::nullopt).record;
        // Simulates the panel having settled on ours, so the change and the pick below happen
        // while the engine is in use.
        status.current = kEngine;  // selected once the panel settled
        row.change(*sources.lists);
        if (row.picked) status.current = row.picked;
        // A fresh settings object, so only the record carries the switch-on's knowledge over.
        const auto off = engineSettings().switchOff(record);
        EXPECT_EQ(sources.lists, row.afterOff);
        EXPECT_EQ(off.giveBack, row.giveBack);
    }
}

TEST_F(IBusEngineSettingsTest, AnOlderVersionsListsAreReadOnceForTheEngineUsedAndWhetherOursWasAdded) {
    testing::InMemoryDefaultsStore defaults;
    defaults.setData("vietIMEInputSourcesBefore", platform::bytesOf(R"({
        "preloadEngines": {"entries": ["xkb:us::eng", "Unikey"], "userSet": true},
        "enginesOrder": {"entries": ["Unikey", "xkb:us::eng"], "userSet": true}})"));
    // The older lists lack ours, so both IBus lists count as added and the desktop list does not;
    // the engine used is the one heading the old engines order.
    const InputMethodSwitchRecord learnt{{true, true, false}, "Unikey"};
    EXPECT_EQ(InputMethodSwitchRecord::load(defaults), learnt);
    // The old key is deleted on the first load, yet the second load gives the same record, so it
    // was kept under the record's own key.
    EXPECT_FALSE(defaults.contains("vietIMEInputSourcesBefore"));
    EXPECT_EQ(InputMethodSwitchRecord::load(defaults), learnt);
    InputMethodSwitchRecord::save(defaults, std::nullopt);
    EXPECT_EQ(InputMethodSwitchRecord::load(defaults), std::nullopt);

    // Without a record (an older version kept none), the engine is taken out.
    status.current = kEngine;
    sources.lists = InputSourceLists{{{"xkb:us::eng", kEngine}, true}, {{kEngine}, true}, {}};
    EXPECT_EQ(engineSettings().switchOff(std::nullopt),
              (IBusEngineSettings::SwitchOff{.giveBack = "xkb:us::eng", .listsChanged = true}));
    EXPECT_EQ(sources.lists, (InputSourceLists{{{"xkb:us::eng"}, true}, {{}, true}, {}}));
}

}  // namespace
}  // namespace zentrel::typing
