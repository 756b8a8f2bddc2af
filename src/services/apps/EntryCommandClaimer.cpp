#include "services/apps/EntryCommandClaimer.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>

namespace zentrel::services {

namespace {

namespace fs = std::filesystem;

// A script this small is read to find the program it ends by running.
constexpr std::int64_t kScriptLimit = 256 * 1024;
// Launchers inside launchers inside scripts: deeper than this is not followed.
constexpr int kDepthLimit = 6;
constexpr int kLinkHopLimit = 16;
// Shells whose "-c" runs one command line.
const std::set<std::string, std::less<>> kShells = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash"};
// Programs that run the command that follows their options.
const std::set<std::string, std::less<>> kPrefixes = {"nohup", "setsid", "nice", "pkexec", "sudo", "firejail",
                                                      "torsocks", "prime-run", "primusrun", "optirun", "gamemoderun",
                                                      "mangohud", "stdbuf", "chrt", "time"};

std::string basename(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string normalised(const std::string& path) {
    auto plain = fs::path(path).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    return plain;
}

// An Exec value's arguments without the field codes the launcher fills in.
std::vector<std::string> withoutFieldCodes(std::vector<std::string> arguments) {
    static constexpr std::string_view kCodes = "fFuUdDnNickvm";
    std::vector<std::string> kept;
    for (auto& argument : arguments) {
        if (argument.size() == 2 && argument[0] == '%' && kCodes.find(argument[1]) != std::string_view::npos) continue;
        for (std::size_t at; (at = argument.find("%%")) != std::string::npos;) argument.replace(at, 2, "%");
        kept.push_back(std::move(argument));
    }
    return kept;
}

}  // namespace

std::optional<std::vector<std::string>> shellWords(const std::string& line) {
    gint count = 0;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(line.c_str(), &count, &words, nullptr)) return std::nullopt;
    std::vector<std::string> result(words, words + count);
    g_strfreev(words);
    return result;
}

void EntryCommandClaimer::setWorkingFolder(const std::string& folder) {
    if (!folder.starts_with('/')) return;
    workingFolder_ = normalised(folder);
    claimPath(workingFolder_);
}

void EntryCommandClaimer::command(std::vector<std::string> arguments, bool main, int depth) {
    arguments = withoutFieldCodes(std::move(arguments));
    if (arguments.empty()) return;
    if (depth > kDepthLimit) return unknown(joined(arguments));
    const auto program = basename(arguments[0]);
    const auto rest = std::vector<std::string>(arguments.begin() + 1, arguments.end());
    if (program == "env") return env(rest, main, depth);
    if (kShells.contains(program)) return shell(rest, main, depth);
    if (kPrefixes.contains(program)) return prefixed(rest, main, depth);
    if (program == "flatpak" && !rest.empty() && rest[0] == "run") return packaged(rest, "/.var/app/", main);
    if (program == "snap" && !rest.empty() && rest[0] == "run") return packaged(rest, "/snap/", main);
    // Another interpreter's own code: whatever it names.
    if (std::find(rest.begin(), rest.end(), "-c") != rest.end()) unknown(joined(arguments));
    runs(arguments[0], main, depth);
    for (const auto& argument : rest) claimArgument(argument);
}

std::vector<std::string> EntryCommandClaimer::programPaths(const std::string& program) const {
    // As written: a path that climbs is claimed, never taken for the application's.
    if (program.starts_with('/')) return {program};
    std::vector<std::string> found;
    if (program.find('/') != std::string::npos) {
        // Relative to the working folder, or to the home a launcher starts in.
        const auto relative = program.starts_with("./") ? program.substr(2) : program;
        if (!workingFolder_.empty()) found.push_back(workingFolder_ + "/" + relative);
        if (!table_.home.empty()) found.push_back(table_.home + "/" + relative);
        return found;
    }
    for (const auto& folder : table_.programFolders) {
        const auto path = folder + "/" + program;
        if (const auto attributes = fileSystem_.resolvedAttributes(path); attributes && !attributes->isDirectory())
            return {path};
    }
    if (!workingFolder_.empty()) found.push_back(workingFolder_ + "/" + program);
    return found;
}

void EntryCommandClaimer::tryExec(const std::string& program) {
    if (program.empty()) return;
    addName(basename(program));
    for (const auto& path : programPaths(program)) {
        claims_.programs.push_back(path);
        claimPath(path);
    }
}

void EntryCommandClaimer::claimPath(const std::string& written) {
    if (!written.starts_with('/') || written.find('\0') != std::string::npos) return;
    const auto path = normalised(written);
    add(path);
    // Every link on the way, each hop of it, and where it leads.
    for (std::size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
        const auto step = path.substr(0, end);
        if (const auto attributes = fileSystem_.attributes(step); attributes && attributes->type == platform::FileType::symbolicLink)
            followLink(step);
        if (end == std::string::npos) break;
    }
    if (const auto resolved = resolvedInHome(path, table_, fileSystem_)) add(*resolved);
}

void EntryCommandClaimer::addName(const std::string& name) {
    if (!name.empty() && std::find(claims_.names.begin(), claims_.names.end(), name) == claims_.names.end())
        claims_.names.push_back(name);
}

void EntryCommandClaimer::unknownAnything() {
    claims_.known = false;
    claims_.reachableText.reset();
}

void EntryCommandClaimer::unknown(std::string text) {
    if (!claims_.known && !claims_.reachableText) return;  // already anything
    claims_.known = false;
    claims_.reachableText = claims_.reachableText.value_or(std::string()) + "\n" + text;
}

std::string EntryCommandClaimer::joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += word + " ";
    return text;
}

void EntryCommandClaimer::add(const std::string& path) {
    if (std::find(claims_.paths.begin(), claims_.paths.end(), path) == claims_.paths.end()) claims_.paths.push_back(path);
}

void EntryCommandClaimer::followLink(const std::string& link) {
    add(link);
    auto at = link;
    for (int hop = 0; hop < kLinkHopLimit; ++hop) {
        std::error_code error;
        const auto target = fs::read_symlink(at, error);
        if (error) break;
        at = normalised(target.is_absolute() ? target.string() : (fs::path(at).parent_path() / target).string());
        add(at);
    }
    if (const auto resolved = resolvedInHome(link, table_, fileSystem_)) add(*resolved);
}

void EntryCommandClaimer::claimArgument(const std::string& argument) {
    if (argument.starts_with('/')) return claimPath(argument);
    const auto equals = argument.find('=');
    if (equals == std::string::npos) return;
    std::string_view value = std::string_view(argument).substr(equals + 1);
    while (!value.empty()) {
        const auto colon = value.find(':');
        claimPath(std::string(value.substr(0, colon)));
        value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    }
}

void EntryCommandClaimer::env(const std::vector<std::string>& arguments, bool main, int depth) {
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument == "-i" || argument == "-" || argument == "--ignore-environment" || argument == "-0" ||
            argument == "--null" || argument == "-v" || argument == "--debug")
            continue;
        if (argument == "-u" || argument == "--unset") {
            ++i;
            continue;
        }
        if (argument == "-C" || argument == "--chdir") {
            if (++i < arguments.size()) setWorkingFolder(arguments[i]);
            continue;
        }
        if (argument.starts_with("--chdir=")) {
            setWorkingFolder(argument.substr(8));
            continue;
        }
        if ((argument.starts_with("-u") && argument.size() > 2) || argument.starts_with("--unset=")) continue;
        if (argument.starts_with("-C") && argument.size() > 2) {
            setWorkingFolder(argument.substr(2));
            continue;
        }
        if (argument.starts_with('-')) return unknown(joined(arguments));  // -S and the like
        if (argument.find('=') == std::string::npos) break;
        claimArgument(argument);
    }
    command(std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(std::min(i, arguments.size())),
                                     arguments.end()),
            main, depth + 1);
}

void EntryCommandClaimer::prefixed(const std::vector<std::string>& arguments, bool main, int depth) {
    std::size_t i = 0;
    while (i < arguments.size() && (arguments[i].starts_with('-') || std::isdigit(static_cast<unsigned char>(arguments[i][0]))))
        ++i;
    command(std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end()), main, depth + 1);
}

void EntryCommandClaimer::shell(const std::vector<std::string>& arguments, bool main, int depth) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument == "-c") {
            if (i + 1 < arguments.size()) simpleCommand(arguments[i + 1], main, depth);
            for (std::size_t j = i + 2; j < arguments.size(); ++j) claimArgument(arguments[j]);
            return;
        }
        if (argument.starts_with('-') && argument.find('c') == std::string::npos) continue;
        if (argument.starts_with('-')) return unknown(joined(arguments));
        // sh SCRIPT ARGS...
        for (const auto& path : programPaths(argument)) {
            claimPath(path);
            script(path, main, depth);
        }
        for (std::size_t j = i + 1; j < arguments.size(); ++j) claimArgument(arguments[j]);
        return;
    }
}

void EntryCommandClaimer::simpleCommand(std::string line, bool main, int depth) {
    for (std::size_t at; (at = line.find("${HOME}")) != std::string::npos;) line.replace(at, 7, "$HOME");
    if (line.find_first_of(";|&<>`\n(){}") != std::string::npos) return unknown(line);
    auto words = shellWords(line);
    if (!words) return unknown(line);
    std::vector<std::string> expanded;
    for (auto& word : *words) {
        for (std::size_t at; (at = word.find("$HOME")) != std::string::npos;) word.replace(at, 5, table_.home);
        if (word == "$@" || word == "$*" || (word.size() == 2 && word[0] == '$' && std::isdigit(static_cast<unsigned char>(word[1]))))
            continue;
        if (word.find_first_of("$(){}") != std::string::npos) return unknown(line);
        expanded.push_back(std::move(word));
    }
    if (!expanded.empty() && expanded[0] == "exec") expanded.erase(expanded.begin());
    command(std::move(expanded), main, depth + 1);
}

void EntryCommandClaimer::packaged(const std::vector<std::string>& arguments, const char* dataFolder, bool main) {
    static const std::set<std::string, std::less<>> kValued = {"--arch", "--branch", "--command", "--runtime",
                                                                "--runtime-version", "--cwd", "--filesystem",
                                                                "--instance-id-fd", "--app-path", "--usr-path",
                                                                "--parent-pid"};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (argument.starts_with('-')) {
            if (argument.starts_with("--command=")) addName(basename(argument.substr(10)));
            if (kValued.contains(argument) && ++i < arguments.size() && argument == "--command")
                addName(basename(arguments[i]));
            continue;
        }
        auto name = dataFolder == std::string_view("/snap/") ? argument.substr(0, argument.find('.')) : argument;
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            return unknown(joined(arguments));
        addName(name);
        if (!table_.home.empty()) claimPath(table_.home + dataFolder + name);
        if (main) claims_.executable.clear();
        for (std::size_t j = i + 1; j < arguments.size(); ++j) claimArgument(arguments[j]);
        return;
    }
    unknown(joined(arguments));
}

void EntryCommandClaimer::runs(const std::string& program, bool main, int depth) {
    const auto name = basename(program);
    addName(name);
    if (main && claims_.executable.empty()) claims_.executable = name;
    const auto paths = programPaths(program);
    for (const auto& path : paths) {
        claims_.programs.push_back(path);
        claimPath(path);
        // Reached through a link, it keeps its files under its own name.
        if (const auto real = fileSystem_.realPath(path)) addName(basename(*real));
        // A snap's command: its data folder in the home.
        if (path.starts_with("/snap/bin/") && !table_.home.empty()) {
            const auto snap = name.substr(0, name.find('.'));
            addName(snap);
            claimPath(table_.home + "/snap/" + snap);
        }
        script(path, main, depth);
    }
}

void EntryCommandClaimer::script(const std::string& path, bool main, int depth) {
    if (table_.home.empty() || !path.starts_with(table_.home + "/")) return;
    const auto attributes = fileSystem_.resolvedAttributes(path);
    if (!attributes || !attributes->isRegularFile() || attributes->size > kScriptLimit) return;
    const auto text = fileSystem_.readFile(path, kScriptLimit);
    if (!text) return unknownAnything();
    if (!text->starts_with("#!")) return;
    std::string last;
    for (std::size_t start = 0; start < text->size();) {
        auto end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const auto first = text->find_first_not_of(" \t\r", start);
        if (first < end && (*text)[first] != '#')
            last = text->substr(first, text->find_last_not_of(" \t\r", end - 1) + 1 - first);
        start = end + 1;
    }
    if (!last.starts_with("exec ")) return unknown(*text);
    const auto before = claims_.known;
    simpleCommand(last, main, depth);
    // The script's other lines may name more: an unfollowed script says so.
    if (!before || !claims_.known) unknown(*text);
}

}  // namespace zentrel::services
