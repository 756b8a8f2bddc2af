// The window program's command line without a display: help, version and
// wrong arguments are answered before any window is opened.

#include "CliRunner.hpp"

#include <gtest/gtest.h>

namespace zentrel::testing {
namespace {

// Runs the window program itself with the display variables removed, so help, version and every
// argument error must be answered before any display is needed.
TEST(WindowCommandLineTest, HelpVersionAndWrongArgumentsNeedNoDisplay) {
    struct Case {
        std::vector<std::string> args;
        std::string environment;
        int status;
        std::string printed;  // on standard output for status 0, else on standard error
    };
    // Each case's environment text unsets a variable with -u NAME and sets one with NAME=value.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY";
    // Status 0 is for help and version, 2 for a wrong argument, and 1 when the arguments are fine
    // but no display is reachable; the Vietnamese category title is accepted, so that run gets as
    // far as the display check. DISPLAY=:9876 names a display expected not to answer.
    const std::vector<Case> cases{
        {{"--help"}, noDisplay, 0, "--intent NAME"},
        {{"-h"}, noDisplay, 0, "usage: zentrel "},
        {{"--version"}, noDisplay, 0, "zentrel 0."},
        {{"--help"}, noDisplay + " LANG=vi_VN.UTF-8", 0, "cách dùng: zentrel "},
        {{"--bogus"}, noDisplay, 2, "zentrel: unknown argument \"--bogus\"\nusage: zentrel "},
        {{"--intent"}, noDisplay, 2, "--intent needs a value"},
        {{"--layout", "windows"}, noDisplay, 2, "--layout is linux or macos"},
        {{"--intent", "Bogus"}, noDisplay, 2, "unknown intent \"Bogus\""},
        {{"--intent", "Scan Category", "--category", "attic"}, noDisplay, 2, "no category is named \"attic\"; the categories are: "},
        {{"--help"}, noDisplay, 0, "trash (Trash & Old Files)"},
        {{"--intent", "Scan Category", "--category", "THÙNG RÁC VÀ TỆP CŨ"}, noDisplay + " -u QT_QPA_PLATFORM LANG=vi_VN.UTF-8", 1, "(DISPLAY chưa"},  // the title is taken
        {{"--intent", "Free Up Space", "--category", "trash"}, noDisplay, 2, "--category goes with"},
        {{}, noDisplay + " -u QT_QPA_PLATFORM", 1, "DISPLAY is not set)\nThe command-line tool works without one"},
        {{}, "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9876", 1, "the display :9876 does not answer"},
    };
    for (const auto& c : cases) {
        const auto outcome = runProgram(ZENTREL_WINDOW_PATH, c.args, {.languageEnvironment = c.environment});
        const auto label = ::testing::PrintToString(c.args) + " " + c.environment;
        EXPECT_EQ(outcome.status, c.status) << label << outcome.err;
        // Text for a success is sought on standard output, and for a failure on standard error.
        const auto& text = c.status == 0 ? outcome.out : outcome.err;
        EXPECT_NE(text.find(c.printed), std::string::npos) << label << ": " << text;
    }
}

}  // namespace
}  // namespace zentrel::testing
