/*
 * Reads a desktop entry's command word by word to find the program it finally runs. Words are
 * split by GLib's shell rules (shellWords) and field codes are dropped (withoutFieldCodes).
 * commandForm sorts the first word into a form, and innermostCommand peels env, the listed
 * prefixes and "sh -c" layers, using parseOptions with each form's OptionTable, unwrapped and
 * shellCall. Any option the tables do not list makes the parse fail with nullopt rather than
 * guess, so callers can tell an unfollowed command from a plain one.
 */
#include "services/apps/CommandForms.hpp"

#include "services/apps/ShellText.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace zentrel::services {

namespace {

using Names = std::set<std::string, std::less<>>;

// Matched against the first word's base name, so "/bin/sh" counts too.
const Names kShells = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash"};

// Programs that run the command after their options, with those options.
const std::map<std::string, OptionTable, std::less<>>& prefixes() {
    // A function-local static, built on its first call; an entry with an empty table, such as
    // nohup, takes no option, and its next word is the command.
    static const std::map<std::string, OptionTable, std::less<>> tables = {
        {"nohup", {}},
        {"setsid", {.flags = {"-c", "-f", "-w", "--ctty", "--fork", "--wait"}}},
        {"nice", {.valued = {"-n", "--adjustment"}, .numericFlags = true}},
        {"ionice", {.flags = {"-t", "--ignore"}, .valued = {"-c", "-n", "--class", "--classdata"}}},
        {"pkexec", {.flags = {"--disable-internal-agent", "--keep-cwd"}, .valued = {"--user"}}},
        {"sudo",
         {.flags = {"-E", "-H", "-n", "-k", "-b", "-P", "-S", "-A", "--preserve-env", "--set-home", "--non-interactive",
                    "--background", "--stdin", "--askpass"},
          .valued = {"-u", "-g", "-C", "-D", "-p", "-h", "-r", "-t", "-T", "--user", "--group", "--chdir", "--prompt",
                     "--host", "--role", "--type", "--close-from", "--command-timeout"}}},
        // Every option of firejail is one word: "--name" or "--name=value".
        {"firejail", {.anyLongAttached = true}},
        {"torsocks", {.flags = {"-i", "-q", "-d", "--isolate", "--quiet", "--debug"},
                      .valued = {"-u", "-p", "-a", "-P", "--user", "--pass", "--address", "--port"}}},
        {"prime-run", {}},
        {"primusrun", {}},
        {"optirun", {}},
        {"gamemoderun", {}},
        {"mangohud", {.flags = {"--dlsym"}}},
        {"stdbuf", {.valued = {"-i", "-o", "-e", "--input", "--output", "--error"}}},
        {"chrt", {.flags = {"-a", "-b", "-d", "-f", "-i", "-o", "-r", "-R", "-v", "--all-tasks", "--batch", "--deadline",
                            "--fifo", "--idle", "--other", "--rr", "--reset-on-fork", "--verbose"},
                  .valued = {"-T", "-P", "-D", "--sched-runtime", "--sched-period", "--sched-deadline"}}},
        {"time", {.flags = {"-p", "-v", "-q", "-a", "--portability", "--verbose", "--quiet", "--append"},
                  .valued = {"-o", "-f", "--output", "--format"}}},
    };
    return tables;
}

// "-" is listed as a flag so that parseOptions steps over a lone "-" after env; the assignments
// that follow the options are collected by unwrapped.
const OptionTable kEnv = {.flags = {"-", "-i", "-0", "-v", "--ignore-environment", "--null", "--debug"},
                          .valued = {"-u", "-C", "--unset", "--chdir"}};

// flatpak run, as its manual lists the options.
const OptionTable kFlatpakRun = {
    .flags = {"-h", "--help", "-v", "--verbose", "--ostree-verbose", "--user", "--system", "-d", "--devel",
              "--log-session-bus", "--log-system-bus", "--log-a11y-bus", "--no-a11y-bus", "--a11y-bus",
              "--no-session-bus", "--session-bus", "--no-documents-portal", "--file-forwarding", "--sandbox", "-p",
              "--die-with-parent", "--parent-expose-pids", "--parent-share-pids"},
    .valued = {"--installation", "--arch", "--command", "--cwd", "--branch", "--runtime", "--runtime-version",
               "--commit", "--runtime-commit", "--share", "--unshare", "--socket", "--nosocket", "--device",
               "--nodevice", "--allow", "--disallow", "--filesystem", "--nofilesystem", "--add-policy",
               "--remove-policy", "--env", "--unset-env", "--env-fd", "--own-name", "--talk-name", "--no-talk-name",
               "--system-own-name", "--system-talk-name", "--system-no-talk-name", "--a11y-own-name", "--persist",
               "--app-path", "--usr-path", "--parent-pid", "--instance-id-fd"}};

// snap run: its options are written "--name" or "--name=value".
const OptionTable kSnapRun = {.flags = {"--shell", "--gdb", "--gdbserver", "--experimental-gdbserver", "--trace-exec",
                                        "--debug-log", "--strace"},
                              .valued = {"--timer", "--hook", "-r"}};

// Programs that run what they are given in ways not followed here.
const Names kOpaque = {"xdg-open", "kioclient", "kioclient5", "kioclient6", "exo-open", "systemctl", "systemd-run",
                       "dbus-send", "gdbus", "busctl", "flatpak-spawn", "bwrap", "xterm", "uxterm", "x-terminal-emulator",
                       "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "kitty", "alacritty", "tilix",
                       "terminator", "wezterm", "foot", "xargs", "watch", "timeout", "strace", "wine", "wine64",
                       "flatpak", "snap", "gio", "gapplication", "dbus-launch", "dbus-run-session"};

// Programs whose name says nothing about the application they run.
const Names kInterpreters = {"python", "python2", "python3", "perl", "ruby", "node", "lua", "php", "java"};

// Single-letter options of a shell that change nothing of what it runs.
constexpr std::string_view kShellFlags = "abefhiklmnprtuvxBCEHPT";
// Layers of env, prefixes and shells deeper than this are not followed.
constexpr int kLayerLimit = 8;

// Empty text is not digits, so a bare "-" never passes as a nice-style "-5".
bool isAllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// The text after the last slash, or the whole text when there is none; "/usr/bin/" gives "", which
// matches no table.
std::string baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Walks the words from `from` while they look like options of `table`, recording each valued
// option with its value; next is the first word past them. Returns nullopt on any option the table
// does not list, or on a valued option with nothing after it, so an unknown option is never taken
// for the command. With sudo's table, ["sudo","-u","bob","app"] read from 1 gives -u=bob and next
// 3.
std::optional<ParsedOptions> parseOptions(const OptionTable& table, const std::vector<std::string>& words, std::size_t from) {
    ParsedOptions parsed;
    std::size_t i = from;
    while (i < words.size()) {
        const auto& word = words[i];
        // "--" ends the options; the command is the word after it.
        if (word == "--") {
            parsed.next = i + 1;
            return parsed;
        }
        // A lone "-" passes only where the table lists it (env); elsewhere the check below ends
        // the options on it.
        if (word == "-" && table.flags.contains("-")) {
            ++i;
            continue;
        }
        // The first word that is not an option, such as the command's program, ends the walk.
        if (word.size() < 2 || word[0] != '-') break;
        // nice's older form "-5" or "-10": everything after the dash is a number.
        if (table.numericFlags && isAllDigits(std::string_view(word).substr(1))) {
            ++i;
            continue;
        }
        if (word.starts_with("--")) {
            const auto equals = word.find('=');
            const auto name = word.substr(0, equals);
            const bool listed = table.flags.contains(name) || table.valued.contains(name);
            // "--name=value" carries its value; under anyLongAttached (firejail) any name is
            // accepted this way.
            if (equals != std::string::npos) {
                if (!listed && !table.anyLongAttached) return std::nullopt;
                parsed.values.emplace_back(name, word.substr(equals + 1));
                ++i;
            } else if (table.flags.contains(name) || (table.anyLongAttached && !table.valued.contains(name))) {
                ++i;
            } else if (table.valued.contains(name) && i + 1 < words.size()) {
                parsed.values.emplace_back(name, words[i + 1]);
                i += 2;
            } else {
                return std::nullopt;
            }
            continue;
        }
        // "-abc": flags, the last of which may take the rest or the next word.
        std::size_t used = 1;
        // With sudo's table, "-Eu" reads -E as a flag, then -u as the last letter, taking the next
        // word; "-ubob" gives -u the rest, "bob".
        for (std::size_t k = 1; k < word.size(); ++k) {
            const std::string option{'-', word[k]};
            if (table.flags.contains(option)) continue;
            if (!table.valued.contains(option)) return std::nullopt;
            if (k + 1 < word.size()) {
                parsed.values.emplace_back(option, word.substr(k + 1));
            } else if (i + 1 < words.size()) {
                parsed.values.emplace_back(option, words[i + 1]);
                used = 2;
            } else {
                return std::nullopt;
            }
            // The valued letter ends the cluster, whether it took the rest of the word or the next
            // one.
            break;
        }
        // used is 2 only when the next word was taken as a value.
        i += used;
    }
    parsed.next = i;
    return parsed;
}

// Chosen by the first word's base name, in this order: env, shells, prefixes, then "flatpak run",
// "snap run", "gio launch" and gtk-launch before kOpaque, so only the other flatpak, snap and gio
// calls are opaque. Anything else, an empty command included, is a plain program.
CommandForm commandForm(const std::vector<std::string>& words) {
    if (words.empty()) return CommandForm::program;
    const auto name = baseName(words[0]);
    const auto second = words.size() > 1 ? std::string_view(words[1]) : std::string_view();
    if (name == "env") return CommandForm::env;
    if (kShells.contains(name)) return CommandForm::shell;
    if (prefixes().contains(name)) return CommandForm::prefix;
    if (name == "flatpak" && second == "run") return CommandForm::flatpakRun;
    if (name == "snap" && second == "run") return CommandForm::snapRun;
    if ((name == "gio" && second == "launch") || name == "gtk-launch") return CommandForm::desktopLauncher;
    if (kOpaque.contains(name)) return CommandForm::opaque;
    return CommandForm::program;
}

// Only env, flatpak run, snap run and the prefixes have options; every other form gets the empty
// table, under which any option word fails parseOptions.
const OptionTable& optionsOf(CommandForm form, std::string_view program) {
    static const OptionTable none;
    switch (form) {
    case CommandForm::env: return kEnv;
    case CommandForm::flatpakRun: return kFlatpakRun;
    case CommandForm::snapRun: return kSnapRun;
    case CommandForm::prefix: {
        const auto found = prefixes().find(baseName(program));
        return found == prefixes().end() ? none : found->second;
    }
    default: return none;
    }
}

// Drops each word that is a field code on its own ("%f", "%U") and turns each "%%" into "%"; a
// code inside a longer word stays as written, so "--file=%f" is kept whole. Example:
// ["app","%U","100%%"] gives ["app","100%"].
std::vector<std::string> withoutFieldCodes(std::vector<std::string> words) {
    static constexpr std::string_view kCodes = "fFuUdDnNickvm";
    std::vector<std::string> kept;
    for (auto& word : words) {
        if (word.size() == 2 && word[0] == '%' && kCodes.find(word[1]) != std::string_view::npos) continue;
        std::string plain;
        for (std::size_t i = 0; i < word.size(); ++i) {
            plain += word[i];
            if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') ++i;  // "%%" is a "%"
        }
        kept.push_back(std::move(plain));
    }
    return kept;
}

// Splits by GLib's shell quoting; nullopt when GLib rejects the line, for instance over an
// unbalanced quote. The words are copied out before the GLib array is freed.
std::optional<std::vector<std::string>> shellWords(const std::string& line) {
    gint count = 0;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(line.c_str(), &count, &words, nullptr)) return std::nullopt;
    std::vector<std::string> result(words, words + count);
    g_strfreev(words);
    return result;
}

// Parses the options of an env or prefix call from its second word; command is the index of the
// wrapped command's first word, past env's assignments (the words isAssignment accepts) or chrt's
// priority. Example: ["chrt","-f","10","app"] reads -f as a flag, stops at "10", skips it as the
// priority and gives command 3.
std::optional<Unwrapped> unwrapped(CommandForm form, const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    auto parsed = parseOptions(optionsOf(form, words[0]), words, 1);
    if (!parsed) return std::nullopt;
    Unwrapped result{.options = std::move(*parsed)};
    auto next = result.options.next;
    if (form == CommandForm::env) {
        for (; next < words.size() && isAssignment(words[next]); ++next) result.assignments.push_back(words[next]);
    } else if (baseName(words[0]) == "chrt" && next < words.size() && isAllDigits(words[next])) {
        ++next;  // chrt [OPTIONS] PRIORITY COMMAND
    }
    result.command = next;
    return result;
}

// Reads a shell's options from the second word: a "c" in any cluster makes the first operand the
// line to run, otherwise that operand is the script; the words after it are kept as arguments, and
// the values of "--rcfile" and "--init-file" are kept as startFiles. Returns nullopt on an
// unlisted long option, an unknown letter, or no operand at all (a bare "bash"). Example:
// ["bash","-lc","exec app","x"] gives the line "exec app" and the arguments ["x"].
std::optional<ShellCall> shellCall(const std::vector<std::string>& words) {
    ShellCall call;
    bool takesLine = false;
    std::size_t i = 1;
    for (; i < words.size(); ++i) {
        const auto& word = words[i];
        if (word == "--") {
            ++i;
            break;
        }
        if (word == "--login" || word == "--noprofile" || word == "--norc" || word == "--posix" || word == "--noediting")
            continue;
        if (word == "--rcfile" || word == "--init-file") {
            if (++i < words.size()) call.startFiles.push_back(words[i]);
            continue;
        }
        if (word.starts_with("--")) return std::nullopt;
        // A single "-" or "+", or any word starting with another character, is the first operand.
        if (word.size() < 2 || (word[0] != '-' && word[0] != '+')) break;
        bool takesValue = false;
        for (const char letter : std::string_view(word).substr(1)) {
            if (letter == 'c') takesLine = true;
            else if (letter == 'o' || letter == 'O') takesValue = true;
            else if (kShellFlags.find(letter) == std::string_view::npos) return std::nullopt;
        }
        // -o or -O takes the next word as its name, as in "-o posix".
        if (takesValue) ++i;
    }
    if (i >= words.size()) return std::nullopt;
    if (takesLine) call.line = words[i];
    else call.script = words[i];
    call.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
    return call;
}

// Peels up to kLayerLimit layers: env and prefixes by dropping their words up to the wrapped
// command, and "sh -c LINE" by parsing the line with simpleCommand against home. It stops at the
// first other form and returns its words. Example: ["nice","-n","5","nohup","/opt/app/run"]
// becomes ["nohup","/opt/app/run"], then ["/opt/app/run"], a program.
std::optional<std::vector<std::string>> innermostCommand(std::vector<std::string> words, const std::string& home) {
    for (int layer = 0; layer < kLayerLimit && !words.empty(); ++layer) {
        const auto form = commandForm(words);
        if (form == CommandForm::env || form == CommandForm::prefix) {
            const auto inner = unwrapped(form, words);
            if (!inner) return std::nullopt;
            // Drops the wrapper, its options and any assignments or priority, keeping the wrapped
            // command.
            words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(inner->command));
            continue;
        }
        // Programs, opaque launchers, flatpak run, snap run and desktop launchers end the peeling
        // as they are.
        if (form != CommandForm::shell) return words;
        const auto call = shellCall(words);
        if (!call || !call->line) return call ? std::optional(words) : std::nullopt;  // "sh SCRIPT" runs the shell
        const auto simple = simpleCommand(*call->line, call->arguments, home);
        if (!simple) return std::nullopt;
        words = simple->words;
    }
    // The loop ends either with the words emptied, when a wrapper had no command, or with
    // kLayerLimit layers still wrapped; only the first gives an answer.
    return words.empty() ? std::optional(words) : std::nullopt;
}

// The innermost program's base name, or empty when the command cannot be followed, is empty, or
// ends in a form other than a program (flatpak run, snap run, an opaque launcher, a shell running
// a script); an interpreter's name also gives empty.
std::string mainProgramName(const std::vector<std::string>& words) {
    const auto inner = innermostCommand(words);
    if (!inner || inner->empty() || commandForm(*inner) != CommandForm::program) return {};
    const auto name = baseName((*inner)[0]);
    return kInterpreters.contains(name) ? std::string() : name;
}

bool isUrl(std::string_view word) {
    const auto colon = word.find("://");
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(word[0]))) return false;
    return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace zentrel::services
