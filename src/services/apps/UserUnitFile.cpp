/*
 * Reads what a user unit runs, and turns one of its command lines into argument words.
 * readUserUnit passes the unit file and then each ".conf" drop-in, in sorted name order, through
 * readInto into one UserUnit. Later files therefore add commands after earlier ones and replace
 * the working folder. unitCommandWords removes a command line's leading prefix characters and
 * expands the percent codes the host table knows. It then hands the text to shellWords and drops
 * the "@" name word.
 */
#include "services/apps/UserUnitFile.hpp"

#include "services/apps/CommandForms.hpp"

#include <algorithm>
#include <string_view>

namespace zentrel::services {

namespace {

// Strips spaces, tabs and carriage returns at both ends; text that is all blanks gives an empty
// view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Each call starts outside any section, because inService is local, so a drop-in's keys count only
// after its own [Service] or [Socket] header.
void readInto(const std::string& text, UserUnit& unit) {
    bool inService = false;
    std::string line;
    // The loop runs while start <= text.size(), so a last line with no newline is still read; a
    // trailing newline yields one extra empty part, which is skipped.
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const auto part = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        // Blank and comment lines are skipped only when no continuation is pending; a blank line
        // after a backslash ends the joined line instead.
        if (line.empty() && (part.empty() || part.front() == '#' || part.front() == ';')) continue;
        if (part.ends_with('\\')) {
            line += std::string(part.substr(0, part.size() - 1)) + " ";
            continue;
        }
        line += std::string(part);
        // Moves the joined line out and clears the buffer, so the next continuation starts empty.
        const std::string whole = std::move(line);
        line.clear();
        if (whole.starts_with('[')) {
            inService = whole == "[Service]" || whole == "[Socket]";
            continue;
        }
        const auto equals = whole.find('=');
        if (!inService || equals == std::string::npos) continue;
        const auto key = trimmed(std::string_view(whole).substr(0, equals));
        const auto value = std::string(trimmed(std::string_view(whole).substr(equals + 1)));
        // Any key starting with "Exec" (ExecStart, ExecStopPost...) adds its value; empty values
        // add nothing.
        if (key.starts_with("Exec") && !value.empty()) unit.commands.push_back(value);
        // A leading "-" is dropped; each later WorkingDirectory replaces the earlier one.
        if (key == "WorkingDirectory") unit.workingFolder = value.starts_with('-') ? value.substr(1) : value;
    }
}

}  // namespace

std::optional<UserUnit> readUserUnit(const std::string& path, const platform::FileSystem& fileSystem) {
    const auto text = fileSystem.readFile(path);
    if (!text) return std::nullopt;
    UserUnit unit;
    readInto(*text, unit);
    const auto dropIns = path + ".d";
    // A missing drop-in folder counts as no drop-ins.
    auto files = fileSystem.contentsOfDirectory(dropIns).value_or(std::vector<std::string>{});
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (!file.ends_with(".conf")) continue;
        const auto more = fileSystem.readFile(dropIns + "/" + file);
        // One unreadable drop-in makes the whole unit unreadable, not half read.
        if (!more) return std::nullopt;
        readInto(*more, unit);
    }
    return unit;
}

std::optional<std::vector<std::string>> unitCommandWords(const std::string& line, const platform::HostTable& table) {
    // "@" gives the program its own first argument; "-", ":", "+", "!" change how it runs, not what.
    std::size_t at = 0;
    bool ownName = false;
    while (at < line.size() && std::string_view("@-:+!").find(line[at]) != std::string_view::npos) ownName |= line[at++] == '@';
    std::string text;
    for (std::size_t i = at; i < line.size(); ++i) {
        // A "%" as the very last character is kept as written.
        if (line[i] != '%' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char code = line[++i];
        if (code == '%') text += '%';
        else if (code == 'h' && !table.home.empty()) text += table.home;
        else if (code == 'E' && !table.configHome.empty()) text += table.configHome;
        else if (code == 'C' && !table.cacheHome.empty()) text += table.cacheHome;
        else if (code == 'S' && !table.stateHome.empty()) text += table.stateHome;
        else return std::nullopt;  // an instance, a unit name...: not known here
    }
    // Any "$" left after the percent codes means a variable, which is not resolved here.
    if (text.find('$') != std::string::npos) return std::nullopt;
    auto words = shellWords(text);
    if (!words || words->empty()) return std::nullopt;
    // With "@", the second word is the name the program is given, not an argument: "@/bin/app
    // custom --x" gives "/bin/app --x".
    if (ownName && words->size() > 1) words->erase(words->begin() + 1);
    return words;
}

}  // namespace zentrel::services
