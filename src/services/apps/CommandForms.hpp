#pragma once
// The command forms this program understands completely, and the one
// interpretation of a command line that the claims, the listing and the
// process names share: env and its options and NAME=VALUE pairs, prefixes
// that run the command after their options (nohup, nice -n 5, sudo -u
// NAME...), shells ("sh -c LINE NAME ARGS...", "sh SCRIPT"), "flatpak run" and
// "snap run" with the options their manuals give, and the desktop's own
// launchers (gio launch, gtk-launch). An option that is not in a form's table
// makes the command one that is not understood.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrel::services {

struct OptionTable {
    std::set<std::string, std::less<>> flags;   // "-i", "--ignore-environment"
    std::set<std::string, std::less<>> valued;  // "-u", "--unset": "--unset=X", "--unset X", "-uX"
    bool anyLongAttached = false;               // every "--name" and "--name=value" (firejail)
    bool numericFlags = false;                  // "-5" (nice)
};

struct ParsedOptions {
    std::size_t next = 0;  // the first word past the options
    std::vector<std::pair<std::string, std::string>> values;  // option, value
};

// The options of `words` from `from` on; nullopt at an option the table lacks.
[[nodiscard]] std::optional<ParsedOptions> parseOptions(const OptionTable& table, const std::vector<std::string>& words,
                                                        std::size_t from);

enum class CommandForm {
    program,         // runs the program it names
    env,             // env [OPTIONS] [NAME=VALUE...] COMMAND
    prefix,          // PREFIX [OPTIONS] COMMAND
    shell,           // sh [OPTIONS] -c LINE [NAME ARGS...], or sh SCRIPT
    flatpakRun,      // flatpak run [OPTIONS] APP [ARGS...]
    snapRun,         // snap run [OPTIONS] NAME[.APP] [ARGS...]
    desktopLauncher, // gio launch FILE.desktop, gtk-launch ID
    opaque,          // runs what it is given in a way not followed here
};

// The form of a command whose first word is `program` (a path or a name).
[[nodiscard]] CommandForm commandForm(const std::vector<std::string>& words);
[[nodiscard]] const OptionTable& optionsOf(CommandForm form, std::string_view program);

// A path's last step.
[[nodiscard]] std::string baseName(std::string_view path);

// An Exec value's words without the field codes a launcher fills in (%f, %U...).
[[nodiscard]] std::vector<std::string> withoutFieldCodes(std::vector<std::string> words);

// The words of a command line as a shell splits them; nullopt when it cannot.
[[nodiscard]] std::optional<std::vector<std::string>> shellWords(const std::string& line);

// What env or a prefix runs: its options, env's NAME=VALUE pairs (a valid
// name before "="; "./x=y" is a program) and where the command begins.
struct Unwrapped {
    ParsedOptions options;
    std::vector<std::string> assignments;
    std::size_t command = 0;
};
// `words` start with env or a prefix (`form`); nullopt at an option not known.
[[nodiscard]] std::optional<Unwrapped> unwrapped(CommandForm form, const std::vector<std::string>& words);

// How a shell is called: "-c LINE [NAME ARGS...]", whose words are the
// line's $0, $1..., or "SCRIPT [ARGS...]".
struct ShellCall {
    std::optional<std::string> line;
    std::string script;
    std::vector<std::string> arguments;
    std::vector<std::string> startFiles;  // --rcfile, --init-file
};
// `words` start with the shell; nullopt for an option not known or a shell
// that reads its commands from elsewhere.
[[nodiscard]] std::optional<ShellCall> shellCall(const std::vector<std::string>& words);

// The command `words` runs in the end, past env, prefixes and a shell's one
// simple command (its "$0" and "$@" from the words after it); nullopt when a
// layer is not understood. `home` stands for "~" and $HOME (none when empty).
[[nodiscard]] std::optional<std::vector<std::string>> innermostCommand(std::vector<std::string> words,
                                                                       const std::string& home = {});

// The name of the program the command runs, past env, prefixes and shell
// lines (innermostCommand); empty when it runs a package, an entry, another
// launcher, or a layer that is not understood.
[[nodiscard]] std::string mainProgramName(const std::vector<std::string>& words);

// "steam://rungameid/620", "https://example.org": a word that is a URL.
[[nodiscard]] bool isUrl(std::string_view word);

}  // namespace zentrel::services
