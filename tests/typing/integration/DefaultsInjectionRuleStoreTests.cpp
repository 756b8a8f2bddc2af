/*
 * Tests how the rule store keeps user rules, switched-off built-in rule ids and the rule-engine
 * switch in a defaults store, using an in-memory defaults double and a warning capture. Rules are
 * written as a JSON array, ids as a sorted JSON string array and the switch as a boolean. Entries
 * that cannot be read are skipped with a warning on read, yet carried over when rules are saved
 * again.
 */
#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/WarningCapture.hpp"
#include "typing/integration/DefaultsInjectionRuleStore.hpp"
#include "typing/integration/InjectionProfilePreset.hpp"
#include "typing/integration/InjectionRuleCatalog.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zentrel::typing {
namespace {

using Json = nlohmann::ordered_json;

class DefaultsInjectionRuleStoreTest : public ::testing::Test {
protected:
    void storeText(std::string_view key, std::string_view text) { defaults.setData(key, platform::bytesOf(text)); }

    // Parses whatever bytes the key holds and gives a null Json when the key is absent; parsing
    // throws on bad text, so only keys the store itself wrote are read this way.
    [[nodiscard]] Json storedJson(std::string_view key) const {
        auto data = defaults.data(key);
        return data ? Json::parse(platform::textOf(*data)) : Json();
    }

    // The optional from makeUserRule is dereferenced directly, so each use relies on a bare
    // program name being enough to build a rule.
    static InjectionRule rule(const std::string& bundle, InjectionProfilePreset preset) {
        IMEContext context;
        context.program = bundle;
        return *InjectionRuleCatalog::makeUserRule(context, std::nullopt, preset);
    }

    testing::InMemoryDefaultsStore defaults;
    DefaultsInjectionRuleStore store{defaults};
};

// Reading from empty defaults writes nothing back: each getter falls to its default and no key is
// created.
TEST_F(DefaultsInjectionRuleStoreTest, EmptyDefaultsGiveNoRulesNoSwitchedOffIdsAndTheEngineOn) {
    testing::WarningCapture warnings;
    EXPECT_TRUE(store.customRules().empty());
    EXPECT_TRUE(store.disabledBuiltInRuleIDs().empty());
    EXPECT_TRUE(store.isRuleEngineEnabled());
    EXPECT_TRUE(warnings.lines().empty());
    EXPECT_TRUE(defaults.keys().empty());
}

TEST_F(DefaultsInjectionRuleStoreTest, RulesAreStoredAsAJsonArrayAndReadBackInOrder) {
    std::vector<InjectionRule> rules = {rule("com.example.A", InjectionProfilePreset::slow),
                                        rule("com.example.B", InjectionProfilePreset::webEditor)};
    rules[1].titlePattern = "Docs";
    store.setCustomRules(rules);
    auto json = storedJson("vietIMECustomRules");
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[1]["titlePattern"], "Docs");
    EXPECT_EQ(store.customRules(), rules);

    // An empty list is saved as an empty array, not by removing the key.
    store.setCustomRules({});
    EXPECT_EQ(storedJson("vietIMECustomRules"), Json::array());
}

TEST_F(DefaultsInjectionRuleStoreTest, MalformedRuleIsSkippedWithAWarningAndKeptByTheNextSave) {
    auto good = rule("com.example.Good", InjectionProfilePreset::paste);
    // broken gets an unknown titleMatchMode and 42 is no object at all. The read keeps only good,
    // warns once per skipped entry, and the first warning names broken's id.
    Json broken = encodeRule(rule("com.example.Broken", InjectionProfilePreset::slow));
    broken["id"] = "user-broken";
    broken["titleMatchMode"] = "glob";
    Json array = Json::array({encodeRule(good), broken, 42});
    storeText("vietIMECustomRules", array.dump());

    testing::WarningCapture warnings;
    auto read = store.customRules();
    EXPECT_EQ(read, std::vector<InjectionRule>{good});
    auto lines = warnings.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"user-broken\""), std::string::npos) << lines[0];

    auto added = rule("com.example.New", InjectionProfilePreset::selection);
    store.setCustomRules({good, added});
    auto stored = storedJson("vietIMECustomRules");
    // On save, the new rules come first and the unreadable entries follow unchanged in their
    // stored order; saving nothing leaves just those.
    EXPECT_EQ(stored, Json::array({encodeRule(good), encodeRule(added), broken, 42}));
    EXPECT_EQ(store.customRules(), (std::vector<InjectionRule>{good, added}));

    store.setCustomRules({});
    EXPECT_EQ(storedJson("vietIMECustomRules"), Json::array({broken, 42}));
}

TEST_F(DefaultsInjectionRuleStoreTest, UnreadableValueGivesNoRulesWithAWarning) {
    // Text that is not JSON, a lone object instead of an array, and an empty value each give no
    // rules and exactly one warning.
    for (std::string_view text : {"not json", "{\"id\": \"x\"}", ""}) {
        storeText("vietIMECustomRules", text);
        testing::WarningCapture warnings;
        EXPECT_TRUE(store.customRules().empty()) << text;
        EXPECT_EQ(warnings.lines().size(), 1u) << text;
    }
    defaults.setString("vietIMECustomRules", "[]");
    EXPECT_TRUE(store.customRules().empty());
}

TEST_F(DefaultsInjectionRuleStoreTest, SwitchedOffIdsAreAJsonStringArray) {
    store.setDisabledBuiltInRuleIDs({"terminals", "figma"});
    // The ids are written sorted, so figma precedes terminals whatever order they were given in.
    // On read, non-strings and duplicates are dropped, and broken JSON gives an empty set.
    EXPECT_EQ(storedJson("vietIMEDisabledBuiltInRuleIDs"), Json::array({"figma", "terminals"}));
    EXPECT_EQ(store.disabledBuiltInRuleIDs(), (std::set<std::string>{"figma", "terminals"}));

    storeText("vietIMEDisabledBuiltInRuleIDs", R"(["web-popup", 3, null, "web-popup"])");
    EXPECT_EQ(store.disabledBuiltInRuleIDs(), std::set<std::string>{"web-popup"});
    storeText("vietIMEDisabledBuiltInRuleIDs", "{");
    EXPECT_TRUE(store.disabledBuiltInRuleIDs().empty());
}

TEST_F(DefaultsInjectionRuleStoreTest, RuleEngineSwitchIsOnOnlyWhileAbsentOrTrue) {
    store.setRuleEngineEnabled(false);
    EXPECT_EQ(defaults.value("vietIMERuleEngineEnabled"), platform::DefaultsValue(false));
    EXPECT_FALSE(store.isRuleEngineEnabled());
    store.setRuleEngineEnabled(true);
    EXPECT_TRUE(store.isRuleEngineEnabled());
    // Besides a boolean, a string NO and an integer 0 read as off, and a string YES reads as on.
    defaults.setString("vietIMERuleEngineEnabled", "NO");
    EXPECT_FALSE(store.isRuleEngineEnabled());
    defaults.setInteger("vietIMERuleEngineEnabled", 0);
    EXPECT_FALSE(store.isRuleEngineEnabled());
    defaults.setString("vietIMERuleEngineEnabled", "YES");
    EXPECT_TRUE(store.isRuleEngineEnabled());
}

}  // namespace
}  // namespace zentrel::typing
