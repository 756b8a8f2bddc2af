/*
 * Reads shell text just far enough to know what it runs. simpleCommand turns one line into
 * assignments and command words, expanding home and positional references, and gives up on any
 * line with the shell's own syntax. simpleScript accepts only set-up lines that end in one exec
 * line. looseWords splits any text into candidate words with no quoting rules. Every refusal is a
 * nullopt.
 */
#include "services/apps/ShellText.hpp"

#include "services/apps/CommandForms.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zentrel::services {

namespace {

constexpr std::string_view kShellSpecials = ";|&<>`\n(){}";

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "$0", "$1"...: the positional word's number, or -1.
int positionalNumber(std::string_view word) {
    // Only a single digit counts: "$7" gives 7, "$10" gives -1.
    return word.size() == 2 && word[0] == '$' && isDigit(word[1]) ? word[1] - '0' : -1;
}

// The words of a line with none of the shell's own code in it.
std::optional<std::vector<std::string>> plainWords(const std::string& line) {
    // Any special character, even one inside quotes, rejects the whole line.
    return line.find_first_of(kShellSpecials) == std::string::npos ? shellWords(line) : std::nullopt;
}

}  // namespace

// "${HOME}" and "$HOME" are replaced anywhere in the word. "~" is replaced only as the whole word
// or before "/", so "~user" stays. With no home the word comes back unchanged.
std::string withHome(std::string word, const std::string& home) {
    if (home.empty()) return word;
    for (std::size_t at; (at = word.find("${HOME}")) != std::string::npos;) word.replace(at, 7, home);
    for (std::size_t at; (at = word.find("$HOME")) != std::string::npos;) word.replace(at, 5, home);
    if (word == "~" || word.starts_with("~/")) word.replace(0, 1, home);
    return word;
}

// "FOO_1=x" is an assignment; "=x", "1A=x" and "A-B=x" are not.
bool isAssignment(const std::string& word) {
    const auto equals = word.find('=');
    if (equals == 0 || equals == std::string::npos || isDigit(word[0])) return false;
    return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(equals),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::optional<SimpleCommand> simpleCommand(const std::string& line, const std::vector<std::string>& positional,
                                           const std::string& home) {
    // "${HOME}" and "${1}" are the plain variables; other braces are the shell's own code.
    auto plain = line;
    for (std::size_t at; (at = plain.find("${HOME}")) != std::string::npos;) plain.replace(at, 7, "$HOME");
    // Braces are specials, so "${N}" with a single digit becomes "$N" first: "${1}" turns into
    // "$1".
    for (std::size_t at = 0; (at = plain.find("${", at)) != std::string::npos; ++at) {
        if (at + 3 < plain.size() && isDigit(plain[at + 2]) && plain[at + 3] == '}')
            plain.replace(at, 4, std::string{'$', plain[at + 2]});
    }
    const auto words = plainWords(plain);
    if (!words) return std::nullopt;
    std::vector<std::string> expanded;
    for (const auto& word : *words) {
        // "$@" and "$*" become the arguments after positional[0], and a "$N" past the end is
        // dropped. Any other word that still holds "$" after home expansion rejects the line.
        if (word == "$@" || word == "$*") {
            if (positional.size() > 1) expanded.insert(expanded.end(), positional.begin() + 1, positional.end());
            continue;
        }
        if (const auto number = positionalNumber(word); number >= 0) {
            if (static_cast<std::size_t>(number) < positional.size()) expanded.push_back(positional[number]);
            continue;
        }
        auto resolved = withHome(word, home);
        if (resolved.find('$') != std::string::npos) return std::nullopt;
        expanded.push_back(std::move(resolved));
    }
    SimpleCommand command;
    // With home "/home/u", positional {"run", "a.txt"} and words FOO=1, exec, $HOME/bin/foo, $1,
    // the result has assignments {"FOO=1"} and words {"/home/u/bin/foo", "a.txt"}.
    auto at = expanded.begin();
    for (; at != expanded.end() && isAssignment(*at); ++at) command.assignments.push_back(*at);
    if (at != expanded.end() && *at == "exec") ++at;
    if (at != expanded.end() && at->starts_with('-')) return std::nullopt;  // exec -a NAME...
    command.words.assign(at, expanded.end());
    return command;
}

std::optional<SimpleScript> simpleScript(const std::string& text) {
    std::vector<std::string> lines;
    // Lines are trimmed of spaces, tabs and carriage returns. Blank lines and comments are
    // dropped, a "#!" line included.
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const auto first = text.find_first_not_of(" \t\r", start);
        if (first < end && text[first] != '#') lines.push_back(text.substr(first, text.find_last_not_of(" \t\r", end - 1) + 1 - first));
        start = end + 1;
    }
    // The last kept line must start with "exec " and becomes exec. Each earlier line must be a
    // "cd" with one folder, assignments, an "export" of assignments, or "set"/"unset" with flags
    // or names, and none may hold "$".
    if (lines.empty() || !lines.back().starts_with("exec ")) return std::nullopt;
    SimpleScript script{.exec = lines.back()};
    lines.pop_back();
    for (const auto& line : lines) {
        const auto words = plainWords(line);
        if (!words || words->empty() || line.find('$') != std::string::npos) return std::nullopt;
        const auto& first = (*words)[0];
        const auto rest = std::vector<std::string>(words->begin() + 1, words->end());
        // "#!/bin/sh\ncd /opt/foo\nexport A=1\nexec ./foo" gives folders {"/opt/foo"}, assignments
        // {"A=1"} and exec "exec ./foo".
        if (first == "cd" && rest.size() == 1) {
            script.folders.push_back(rest[0]);
        } else if (isAssignment(first) || (first == "export" && !rest.empty())) {
            const auto& assigned = isAssignment(first) ? *words : rest;
            if (!std::all_of(assigned.begin(), assigned.end(), isAssignment)) return std::nullopt;
            script.assignments.insert(script.assignments.end(), assigned.begin(), assigned.end());
        } else if (first != "set" && first != "unset") {
            return std::nullopt;
        } else if (!std::all_of(rest.begin(), rest.end(), [](const std::string& word) {
                       // Appending "=" turns isAssignment's name check into a check for a plain
                       // variable name.
                       return word.starts_with('-') || word.starts_with('+') || isAssignment(word + "=");
                   })) {
            return std::nullopt;
        }
    }
    return script;
}

std::vector<std::string> looseWords(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    for (const char c : text) {
        // Quotes are separators like the rest, so "Exec=env FOO=1 /usr/bin/foo" gives Exec, env,
        // FOO, 1, /usr/bin/foo.
        if (std::isspace(static_cast<unsigned char>(c)) || std::string_view(";|&<>()`'\"=:,{}").find(c) != std::string_view::npos) {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace zentrel::services
