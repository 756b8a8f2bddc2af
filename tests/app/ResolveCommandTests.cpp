// zentrel-cli resolve over an empty fixture home.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentrel::testing {
namespace {

TEST(ResolveCommandTest, PrintsTheRuleThatAppliesToADescribedContextUnderEitherOptionName) {
    TempDir home;
    // Each case gives the same context under the current option names and under the earlier ones,
    // and the rule id that --json must report.
    struct Case {
        std::vector<std::string> now, before;  // the options, and as earlier versions named them
        std::string rule;                      // its id, in --json
    };
    const std::vector<Case> table = {
        {{"--app", "firefox", "--field-id", "urlbar"}, {"--bundle", "firefox", "--ax-identifier", "urlbar"}, "browser-address-bar"},
        {{"--app", "firefox", "--password"}, {"--bundle", "firefox", "--secure"}, "secure-input"},
        {{"--app", "org.example.none"}, {"--bundle", "org.example.none"}, "default"},
    };
    for (const auto& c : table) {
        // before starts as a copy of the shared prefix, so the two option sets differ only in
        // their own options.
        std::vector<std::string> now = {"resolve", "--home", home.path().string()}, before = now;
        now.insert(now.end(), c.now.begin(), c.now.end());
        before.insert(before.end(), c.before.begin(), c.before.end());
        // The language is forced to English so that both text outputs are compared in one
        // language.
        const auto shown = runCli(now, {.languageEnvironment = "LANGUAGE=en LC_ALL=C.UTF-8"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The earlier option names must print exactly what the current ones print.
        EXPECT_EQ(runCli(before, {.languageEnvironment = "LANGUAGE=en LC_ALL=C.UTF-8"}).out, shown.out);
        EXPECT_NE(shown.out.find("typing: "), std::string::npos) << shown.out;
        // The text output must show none of these internal words, nor the rule id. The id is
        // checked only in the JSON.
        for (const auto* word : {"cgEvent", "axDirect", "useSessionPost", "native-cocoa", c.rule.c_str()})
            EXPECT_EQ(shown.out.find(word), std::string::npos) << word << "\n" << shown.out;
        now.push_back("--json");
        // The JSON run has no forced language; the id is read from its "rule" key.
        EXPECT_EQ(nlohmann::json::parse(runCli(now).out).at("rule"), c.rule);
    }
}

}  // namespace
}  // namespace zentrel::testing
