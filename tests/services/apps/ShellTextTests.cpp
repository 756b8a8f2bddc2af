// One simple command of a shell line with its positional words, or nothing.

#include "services/apps/ShellText.hpp"

#include <gtest/gtest.h>

namespace zentrel::services {
namespace {

TEST(ShellTextTest, ASimpleCommandTakesItsPositionalWordsAndAnythingElseIsNotFollowed) {
    // $1 is "a b", one word with a space in it, so the expected words show whether an expansion
    // keeps it whole.
    const std::vector<std::string> positional = {"/opt/prog", "a b", "c"};
    // With the home "/home/an": a leading assignment and the exec word are dropped, ~ and $HOME
    // become the home, and ${1}, "$@" and $* all keep "a b" as one word.
    const std::pair<const char*, std::vector<std::string>> followed[] = {
        {R"(exec "$0" --from-sh "$@")", {"/opt/prog", "--from-sh", "a b", "c"}},
        {"A=1 exec ~/bin/x ${1}", {"/home/an/bin/x", "a b"}},
        {"$HOME/bin/y $*", {"/home/an/bin/y", "a b", "c"}},
    };
    for (const auto& [line, words] : followed) {
        const auto command = simpleCommand(line, positional, "/home/an");
        ASSERT_TRUE(command) << line;
        EXPECT_EQ(command->words, words) << line;
    }
    // Lists, pipes, redirection, command substitution, exec options and a variable such as $PATH
    // each make the line no simple command.
    for (const char* line : {"cd /opt && ./start", "x; y", "x | y", "exec -a name x", "echo $PATH", "x $(y)", "x > f"})
        EXPECT_FALSE(simpleCommand(line, positional, "/home/an")) << line;
    // The shebang, comments, export and set -e lines are passed over; cd folders are kept
    // unexpanded and the last exec line is kept whole.
    const auto script = simpleScript("#!/bin/sh\n# run\ncd ~/opt\nexport A=1 B=2\nset -e\nexec ./x \"$@\"\n");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->folders, std::vector<std::string>{"~/opt"});
    EXPECT_EQ(script->exec, "exec ./x \"$@\"");
    // Any other command before the exec means the script is not simple.
    EXPECT_FALSE(simpleScript("#!/bin/sh\n./y\nexec ./x\n"));
}

}  // namespace
}  // namespace zentrel::services
