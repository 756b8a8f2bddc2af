#pragma once
// Follows the commands of one desktop entry to what they run and name, and
// adds it to the entry's claims (see AppClaims): past env and its options,
// prefixes such as nohup or nice, a shell's one simple command, "flatpak
// run" and "snap run", and a small script of the home that ends by exec-ing
// a program. What it cannot follow with certainty makes the entry an unknown
// claimant.

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/AppClaims.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

class EntryCommandClaimer final {
public:
    EntryCommandClaimer(AppClaims& claims, const platform::HostTable& table, const platform::FileSystem& fileSystem)
        : claims_(claims), table_(table), fileSystem_(fileSystem) {}

    // The entry's Path: claimed, and where relative programs are found.
    void setWorkingFolder(const std::string& folder);
    // A command of the entry; `main` for its own Exec, not an action's.
    void command(std::vector<std::string> arguments, bool main, int depth = 0);
    // TryExec: a program of the entry, and the name its folders may take.
    void tryExec(const std::string& program);
    // The path, every link on its way with each hop, and where it leads.
    void claimPath(const std::string& written);
    // A name the entry's XDG folders may take.
    void addName(const std::string& name);
    // It may reach anything at all.
    void unknownAnything();
    // It may reach what `text` names.
    void unknown(std::string text);

private:
    // A program the entry names, by path or found on the session's PATH.
    [[nodiscard]] std::vector<std::string> programPaths(const std::string& program) const;
    [[nodiscard]] static std::string joined(const std::vector<std::string>& words);
    void add(const std::string& path);
    void followLink(const std::string& link);
    // An argument naming a file: "/path", or "--option=/path" and "VAR=/a:/b".
    void claimArgument(const std::string& argument);
    // env [-i] [-0] [-v] [-u NAME] [-C DIR] [--] [NAME=VALUE]... COMMAND
    void env(const std::vector<std::string>& arguments, bool main, int depth);
    // nohup, nice -n 5, pkexec... COMMAND: options, then the command.
    void prefixed(const std::vector<std::string>& arguments, bool main, int depth);
    // sh -c "one simple command" [NAME ARGS...], or sh SCRIPT.
    void shell(const std::vector<std::string>& arguments, bool main, int depth);
    // A shell command line that runs one program: no lists, pipes,
    // redirections, substitutions or variables but $HOME and the arguments.
    void simpleCommand(std::string line, bool main, int depth);
    // flatpak run [OPTIONS] APP [ARGS...] and snap run [OPTIONS] NAME[.APP]:
    // the package's own data folder in the home, and its name.
    void packaged(const std::vector<std::string>& arguments, const char* dataFolder, bool main);
    // A program the command runs: found on PATH or by its path, claimed with
    // its links, and followed when it is a small script of the home.
    void runs(const std::string& program, bool main, int depth);
    // A script of the home whose last command execs a program runs that
    // program; any other script may run anything it names.
    void script(const std::string& path, bool main, int depth);

    AppClaims& claims_;
    const platform::HostTable& table_;
    const platform::FileSystem& fileSystem_;
    std::string workingFolder_;
};

// The words of a command line as a shell splits them; nullopt when it cannot.
[[nodiscard]] std::optional<std::vector<std::string>> shellWords(const std::string& line);

}  // namespace zentrel::services
