/*
 * Tests parseWindowArguments, which turns the window program's arguments into either
 * WindowArguments, holding an action, a request and a layout, or a WindowArgumentsProblem holding
 * its message text; and windowUsage, which gives the short or the full help. A table of cases
 * checks each action and each refusal message, and further checks follow how an intent, a category
 * name and a layout reach the parsed result.
 */
#include "app/shell/WindowArguments.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zentrel::app {
namespace {

using Action = WindowArguments::Action;

TEST(WindowArguments, HelpVersionAndRequestsAreReadAndWrongOnesRefused) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<Action> action;  // none: refused with `problem`
        std::string problem;
    };
    // Version is chosen even after --layout, the Qt option -platform with its value passes through
    // as run, and --help=yes is refused rather than read as --help.
    const std::vector<Case> cases{
        {{}, Action::run, ""},
        {{"--help"}, Action::help, ""},
        {{"-h"}, Action::help, ""},
        {{"--layout", "linux", "--version"}, Action::version, ""},
        {{"-platform", "offscreen", "--intent", "Smart Cleanup"}, Action::run, ""},
        {{"--bogus"}, std::nullopt, "unknown argument \"--bogus\""},
        {{"--help=yes"}, std::nullopt, "unknown argument \"--help=yes\""},
        {{"--intent"}, std::nullopt, "--intent needs a value"},
        {{"--intent", ""}, std::nullopt, "empty value for --intent"},
        {{"--intent", "Smart Cleanup", "--intent", "Free Up Space"}, std::nullopt, "--intent is given twice"},
        {{"--layout", "windows"}, std::nullopt, "--layout is linux or macos"},
        {{"--category", "Trash"}, std::nullopt, "--category goes with --intent \"Scan Category\""},
    };
    for (const auto& c : cases) {
        const auto parsed = parseWindowArguments(c.arguments);
        const auto label = ::testing::PrintToString(c.arguments);
        if (c.action) {
            ASSERT_TRUE(std::holds_alternative<WindowArguments>(parsed)) << label;
            EXPECT_EQ(std::get<WindowArguments>(parsed).action, *c.action) << label;
        } else {
            ASSERT_TRUE(std::holds_alternative<WindowArgumentsProblem>(parsed)) << label;
            EXPECT_EQ(std::get<WindowArgumentsProblem>(parsed).text, c.problem) << label;
        }
    }
    // The intent and category reach the request as given, and --layout macos becomes
    // HostPlatform::macos.
    const auto request = std::get<WindowArguments>(parseWindowArguments(std::vector<std::string>{
        "--intent", "Scan Category", "--category", "trash", "--layout", "macos"}));
    EXPECT_EQ(request.request.intent, "Scan Category");
    EXPECT_EQ(request.request.category, "trash");
    EXPECT_EQ(request.layout, platform::HostPlatform::macos);
    // Any name the command-line tool takes is handed on as the case name; a Mac's categories need its layout.
    for (const auto& [name, layout, stored] : std::vector<std::array<std::string, 3>>{
             {"Trash & Old Files", "linux", "trash"}, {"DEVELOPER", "linux", "devTools"}, {"devTools", "linux", "devTools"},
             {"cloud", "macos", "icloud"}, {"cloud", "linux", ""}, {"attic", "macos", ""}}) {
        const auto parsed = parseWindowArguments(std::vector<std::string>{"--intent", "Scan Category", "--category", name, "--layout", layout});
        const auto* arguments = std::get_if<WindowArguments>(&parsed);
        // A refused parse yields "", which these cases expect as their stored value.
        EXPECT_EQ(arguments ? *arguments->request.category : "", stored) << name << " " << layout;
    }
}

TEST(WindowArguments, TheHelpExplainsEveryOption) {
    const auto help = windowUsage(true);
    for (const char* option : {"--layout", "--intent", "--category", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The short usage must contain no blank line.
    EXPECT_EQ(windowUsage(false).find("\n\n"), std::string::npos) << "the usage alone is two lines";
}

}  // namespace
}  // namespace zentrel::app
