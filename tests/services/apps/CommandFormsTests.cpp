// The program a command line runs past env and prefixes, with every option
// of theirs accounted for or none.

#include "services/apps/CommandForms.hpp"

#include <gtest/gtest.h>

namespace zentrel::services {
namespace {

TEST(CommandFormsTest, TheProgramPastEnvAndPrefixesOrNoneWhenAWordIsNotUnderstood) {
    const std::pair<const char*, const char*> cases[] = {
        {"env -u A -C /tmp B=1 /opt/x/prog %U", "prog"},
        {"nice -n 5 nohup prog", "prog"},
        {"nice -5 prog", "prog"},
        {"sudo -u root -E prog --flag", "prog"},
        {"chrt -f 10 prog", "prog"},
        {"firejail --private=/tmp/x --net=none prog", "prog"},
        {"stdbuf -oL time -o /tmp/t prog", "prog"},
        {"env -S 'prog a'", ""},           // an option not in env's table
        {"nice --frobnicate prog", ""},
        {"flatpak run org.example.Draw", ""},  // a package, not a program
        {"sh -c 'exec \"$0\" \"$@\"' prog --x", "prog"},  // as the claims follow it
        {"env ./x=y prog", "x=y"},              // no name before "=": a program
        {"python3 /opt/app.py", ""},           // an interpreter's name says nothing
        {"gtk-launch prog", ""},
    };
    for (const auto& [line, program] : cases)
        EXPECT_EQ(mainProgramName(withoutFieldCodes(shellWords(line).value())), program) << line;
}

}  // namespace
}  // namespace zentrel::services
