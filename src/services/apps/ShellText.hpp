#pragma once
// What the claims understand of shell text: one simple command of a command
// line, and a small script made of cd, assignments and a final exec. The rest
// of the language is not followed: a line or script that uses it is not
// understood, and its text is read only for the paths and names it holds.

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

struct SimpleCommand {
    std::vector<std::string> assignments;  // NAME=VALUE words before the command
    std::vector<std::string> words;        // the command, "exec" dropped
};

// The simple command of `line`, its variables resolved: "$0" to "$9", "${1}",
// "$@" and "$*" from `positional` ("sh -c LINE NAME ARGS..."), $HOME,
// ${HOME} and a leading "~" from `home`. Nullopt for anything else: lists,
// pipes, redirections, substitutions, other variables, exec's options.
[[nodiscard]] std::optional<SimpleCommand> simpleCommand(const std::string& line,
                                                         const std::vector<std::string>& positional,
                                                         const std::string& home);

struct SimpleScript {
    std::vector<std::string> folders;      // what its cd lines enter, in order
    std::vector<std::string> assignments;  // of its export and assignment lines
    std::string exec;                      // its last line, "exec COMMAND"
};

// A script whose lines, past comments, are cd, assignments, set and unset,
// and a final exec; nullopt for any other.
[[nodiscard]] std::optional<SimpleScript> simpleScript(const std::string& text);

// `word` with $HOME, ${HOME} and a leading "~" as `home` (none when empty).
[[nodiscard]] std::string withHome(std::string word, const std::string& home);
// "NAME=VALUE".
[[nodiscard]] bool isAssignment(const std::string& word);
// The words of any text a command may use: split at blanks, quotes and the
// shell's and options' separators ("--conf=/a:/b" gives "/a" and "/b").
[[nodiscard]] std::vector<std::string> looseWords(const std::string& text);

}  // namespace zentrel::services
