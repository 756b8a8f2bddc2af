/*
 * Tests the installer that adds the engine to the desktop's input source lists and takes it out
 * again. It uses a scripted status, an in-memory settings double and a launcher lambda that
 * records each command instead of running it. installer() builds a new installer on every call
 * over the same temporary home, status and sources, so all state lives in the fixture. switchOn
 * returns the lists as they were, and switchOff takes those back. InputSourceChoice carries such
 * lists through JSON.
 */
#include "typing/integration/ZentrelIMEInstaller.hpp"

#include "typing/integration/InputSourceChoice.hpp"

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

class ScriptedStatus final : public platform::InputMethodStatus {
public:
    // The status is driven by the two flags. currentEngine reports the engine while selected and
    // an ordinary keyboard engine otherwise.
    [[nodiscard]] bool isInstalled() const override { return installed; }
    [[nodiscard]] bool isSelected() const override { return selected; }
    [[nodiscard]] std::optional<std::string> currentEngine() const override {
        return selected ? kEngine : "xkb:us::eng";
    }
    bool installed = false;
    bool selected = false;
};

class ZentrelIMEInstallerTest : public ::testing::Test {
protected:
    // The layout is rooted at dir/home, so files written under "home/" fall in the user's
    // directories the installer cleans.
    ZentrelIMEInstaller installer() {
        return ZentrelIMEInstaller({platform::HostLayout::forHome(dir / "home"), status,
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

TEST_F(ZentrelIMEInstallerTest, TheEngineIsAddedAsIBusToolsAddOneAndTheOldPerUserCopyGoes) {
    struct Row {
        InputSourceLists before;
        InputSourceLists after;
    };
    const std::optional<platform::StoredList<platform::DesktopInputSource>> gnome{{{{"xkb", "us"}}, true}};
    // In row one, the engine is appended to the first list and placed first in the second. In row
    // two, it is already in both lists, and the second list moves it to the front. In row three,
    // empty lists get the engine alone, and the desktop list gains an ibus entry after its
    // keyboard.
    const Row rows[] = {
        {{{{"xkb:us::eng", "anthy"}, true}, {{"anthy"}, true}, {}},
         {{{"xkb:us::eng", "anthy", kEngine}, true}, {{kEngine, "anthy"}, true}, {}}},
        {{{{kEngine, "xkb:us::eng"}, true}, {{"xkb:us::eng", kEngine}, true}, {}},
         {{{kEngine, "xkb:us::eng"}, true}, {{kEngine, "xkb:us::eng"}, true}, {}}},
        {{{}, {}, gnome}, {{{kEngine}, true}, {{kEngine}, true}, {{{{"xkb", "us"}, {"ibus", kEngine}}, true}}}},
    };
    status.installed = true;
    for (const auto& row : rows) {
        // The old per-user copy and autostart entry are rewritten before every row, so each row
        // checks their removal.
        dir.write("home/.local/share/zentrel/zentrel-ime", "older version");
        dir.write("home/.config/autostart/com.torvane.zentrel.ime.desktop", "[Desktop Entry]");
        sources.lists = row.before;
        const auto switched = installer().switchOn(std::nullopt);
        EXPECT_EQ(sources.lists, row.after);
        EXPECT_EQ(switched.before, row.before);
        EXPECT_TRUE(switched.selecting);
        EXPECT_FALSE(fs::exists(dir / "home/.local/share/zentrel/zentrel-ime"));
        EXPECT_FALSE(fs::exists(dir / "home/.config/autostart/com.torvane.zentrel.ime.desktop"));
    }
    // Three rows give three launches, one per switchOn, and the last selects the engine. No extra
    // command appears for an IBus restart.
    EXPECT_EQ(launched.back(), (Names{"ibus", "engine", kEngine}));
    EXPECT_EQ(launched.size(), 3U) << "no restart of IBus";
}

TEST_F(ZentrelIMEInstallerTest, SwitchingOffWritesTheListsBackAndSelectsTheirFirstEngineOnlyWhileThisOneIsInUse) {
    // The engine is in use, so switching off must also select an engine from the restored lists.
    // Here that is anthy, the first entry of the second list.
    status.installed = status.selected = true;
    const InputSourceLists before{{{"xkb:us::eng", "anthy"}, true}, {{"anthy", "xkb:us::eng"}, false}, {}};
    sources.lists = before;
    const auto switched = installer().switchOn(std::nullopt);
    EXPECT_TRUE(installer().switchOff(switched.before));
    EXPECT_EQ(sources.lists, before);
    EXPECT_EQ(launched.back(), (Names{"ibus", "engine", "anthy"}));

    // Switched on by an older version, no lists kept, another engine in use: the engine is only taken out.
    status.selected = false;
    sources.lists = InputSourceLists{{{"xkb:us::eng", kEngine}, true}, {{kEngine}, true}, {}};
    // With no lists kept, switchOff returns false. It only strips the engine from both lists,
    // leaving an empty second list.
    EXPECT_FALSE(installer().switchOff(std::nullopt));
    EXPECT_EQ(sources.lists, (InputSourceLists{{{"xkb:us::eng"}, true}, {{}, true}, {}}));
}

TEST_F(ZentrelIMEInstallerTest, TheListsKeptMeanwhileComeBackFromTheirJsonAndBadDataIsNone) {
    const InputSourceLists lists{{{"a"}, true}, {{}, false}, {{{{"xkb", "de"}}, true}}};
    // Lists survive a round trip through JSON unchanged.
    EXPECT_EQ(InputSourceChoice::fromJson(InputSourceChoice::toJson(lists)), lists);
    // A JSON value of the wrong shape yields no lists instead of a partial result.
    EXPECT_EQ(InputSourceChoice::fromJson(nlohmann::json::parse(R"({"preloadEngines": {"entries": 3}})")), std::nullopt);
}

}  // namespace
}  // namespace zentrel::typing
