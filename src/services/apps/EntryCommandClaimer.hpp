#pragma once
// Follows the commands of one desktop entry, D-Bus service or user unit to
// what they run and name, and adds that to its claims (see AppClaims).
//
// A command is understood only when every word of it is accounted for by a
// form CommandForms knows completely: env, prefixes, a shell's one simple
// command (its "$0" and "$@" taken from the words after it), "flatpak run",
// "snap run", gio launch and gtk-launch (the entry they name is followed), a
// small script of the home made of cd, assignments and a final exec. Anything
// else makes its claimant unknown, and an unknown claimant keeps whatever it
// might reach: every path its text names, the folders it enters or names and
// the programs they hold, the programs its positional words name, and every
// name in its text.

#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/AppClaims.hpp"
#include "services/apps/CommandForms.hpp"
#include "services/apps/DesktopEntryKeys.hpp"
#include "services/apps/ShellText.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentrel::services {

class EntryCommandClaimer final {
public:
    // The application entry of a desktop id ("org.example.Tool"), for gtk-launch.
    using EntryLookup = std::function<std::optional<std::string>(const std::string& id)>;

    EntryCommandClaimer(AppClaims& claims, const platform::HostTable& table, const platform::FileSystem& fileSystem,
                        EntryLookup lookup = {})
        : claims_(claims), table_(table), fileSystem_(fileSystem), lookup_(std::move(lookup)) {}

    // A desktop entry's keys: its working folder, names, commands (main,
    // TryExec, actions; a D-Bus activatable one's service) and icons.
    void entry(const DesktopEntryKeys& keys, const std::string& id, bool main, int depth = 0);
    // A command line; `main` for the claimant's own, not an action's.
    void command(std::vector<std::string> words, bool main, int depth = 0);
    // A working folder: claimed, and where relative programs are found.
    void setWorkingFolder(const std::string& folder);
    // The path, every link on its way with each hop, and where it leads.
    void claimPath(const std::string& written);
    // A name the claimant's XDG folders may take.
    void addName(const std::string& name);
    // It may reach anything at all.
    void unknownAnything();
    // It may reach what `text` names, and the programs `positional` names.
    void unknown(const std::string& text, const std::vector<std::string>& positional = {});

private:
    [[nodiscard]] std::vector<std::string> programPaths(const std::string& program) const;
    // Where `word` names an executable file: a path, or a bare name on the program folders.
    [[nodiscard]] std::vector<std::string> executablePaths(const std::string& word) const;
    // `word` with the home for $HOME and a leading "~".
    [[nodiscard]] std::string home(const std::string& word) const { return withHome(word, table_.home); }
    void add(const std::string& path);
    void followLink(const std::string& link);
    // An argument naming a file: "/path", or "--option=/path" and "VAR=/a:/b".
    void claimArgument(const std::string& argument);
    void tryExec(const std::string& program);
    // env or a prefix (`form`) and the command it runs.
    void wrapped(CommandForm form, const std::vector<std::string>& words, bool main, int depth);
    void shell(const std::vector<std::string>& words, bool main, int depth);
    // A shell command line with its positional words ($0, $1...).
    void shellLine(const std::string& line, const std::vector<std::string>& positional, bool main, int depth);
    void flatpakRun(const std::vector<std::string>& words, bool main);
    void snapRun(const std::vector<std::string>& words, bool main);
    void desktopLauncher(const std::vector<std::string>& words, bool main, int depth);
    void followEntryFile(const std::string& path, bool main, int depth);
    // A D-Bus activatable entry runs its service's Exec; false when no service file is found.
    bool service(const std::string& id, bool main, int depth);
    void packageData(const std::string& folder, const std::string& name, bool main);
    void runs(const std::string& program, bool main, int depth);
    // A script of the home: cd, assignments, set, then exec; anything else
    // makes it unknown.
    void script(const std::string& path, bool main, int depth, bool shellKnown);
    // What an unknown claimant reaches at `path`: it, and the programs in it when a folder.
    void reach(const std::string& path);

    AppClaims& claims_;
    const platform::HostTable& table_;
    const platform::FileSystem& fileSystem_;
    EntryLookup lookup_;
    std::string workingFolder_;
    bool reaching_ = false;             // paths go to what an unknown claimant may reach
    std::set<std::string> followed_;    // entry files followed, by real path
    std::set<std::string> ran_;         // programs followed, with how (see runs)
    std::set<std::string> claimed_;     // what claims_.paths holds
    std::set<std::string> reached_;     // what claims_.reachable holds
};

}  // namespace zentrel::services
