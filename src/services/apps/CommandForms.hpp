#pragma once
// The command forms this program understands completely, and the one
// interpretation of a command line that the claims, the listing and the
// process names share: env and its options, prefixes that run the command
// after their options (nohup, nice -n 5, sudo -u NAME...), shells, "flatpak
// run" and "snap run" with the options their manuals give, and the desktop's
// own launchers (gio launch, gtk-launch). An option that is not in a form's
// table makes the command one that is not understood.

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

// The name of the program the command runs, past env and prefixes; empty
// when it runs a shell line, a package, an entry or another launcher.
[[nodiscard]] std::string mainProgramName(const std::vector<std::string>& words);

}  // namespace zentrel::services
