/*
 * Follows a desktop entry's commands to the files, programs and names they involve and records
 * them in the shared AppClaims. `entry` sets the working folder and names, then runs the main
 * Exec, TryExec and each action through `command`. `command` sends each CommandForm to its
 * handler; plain programs go to `runs`, which claims their paths and reads small home scripts
 * through `script`, `shellLine` and back into `command`, one depth deeper each time. Anything not
 * understood goes to `unknown`, which sets `reaching_` so that `add` files paths under reachable
 * instead of paths. `followed_` and `ran_` stop loops, and `workingFolder_` is saved and restored
 * around each entry and script.
 */
#include "services/apps/EntryCommandClaimer.hpp"

#include "services/apps/CommandForms.hpp"
#include "services/apps/DBusServiceFile.hpp"
#include "services/apps/KnownAppFolders.hpp"
#include "services/apps/ShellText.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace zentrel::services {

namespace {

namespace fs = std::filesystem;

// A script this small is read to find the program it ends by running.
constexpr std::int64_t kScriptLimit = 256 * 1024;
// Launchers inside launchers inside scripts: deeper than this is not followed.
constexpr int kDepthLimit = 8;
// Hops `followLink` reads for one link, so a cycle of links stops after sixteen reads.
constexpr int kLinkHopLimit = 16;
// The programs of one folder an unknown claimant names: more are not listed.
constexpr std::size_t kFolderProgramLimit = 4096;

// Lexical only, with no file lookups, and trailing slashes dropped except the root's: "/a/b/../c/"
// becomes "/a/c", "/" stays "/", and an empty path stays empty.
std::string normalised(const std::string& path) {
    auto plain = fs::path(path).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    return plain;
}

// Each word is followed by a space, so {"sh", "x"} gives "sh x " with a trailing space; the result
// is used only as text for `unknown`.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += word + " ";
    return text;
}

// `at` is clamped to the size, so from({"snap"}, 2) is empty rather than out of range.
std::vector<std::string> from(const std::vector<std::string>& words, std::size_t at) {
    return {words.begin() + static_cast<std::ptrdiff_t>(std::min(at, words.size())), words.end()};
}

}  // namespace

// The saved folder is restored at the end, so a Path read here, or by an entry followed from here,
// does not leak into the caller's later commands.
void EntryCommandClaimer::entry(const DesktopEntryKeys& keys, const std::string& id, bool main, int depth) {
    const auto savedFolder = workingFolder_;
    setWorkingFolder(keys.value("Path"));
    addName(keys.value("StartupWMClass"));
    addName(keys.value("X-Flatpak"));
    // An Exec that shellWords cannot split is kept as raw text for `unknown`; only absolute icons
    // are claimed, because themed icon names are not paths.
    const auto run = [&](const char* group, bool isMain) {
        if (const auto exec = keys.value("Exec", group); !exec.empty()) {
            if (auto words = shellWords(exec)) {
                command(withoutFieldCodes(std::move(*words)), isMain, depth);
            } else {
                unknown(exec);
            }
        }
        if (const auto icon = keys.value("Icon", group); icon.starts_with('/')) claimPath(icon);
    };
    // The main command's programs first, then TryExec's, then the actions'.
    // One whose service is nowhere may start whatever a service of that name will run.
    if (keys.flag("DBusActivatable") && !service(id, main, depth)) unknown(id + "\n" + keys.text());
    run(DesktopEntryKeys::kEntryGroup, main);
    tryExec(keys.value("TryExec"));
    for (const auto& group : keys.groups()) {
        if (group.starts_with("Desktop Action ")) run(group.c_str(), false);
    }
    // Undoes both this entry's Path and any `cd` or env -C met while reading its commands.
    workingFolder_ = savedFolder;
}

// An empty written folder leaves the working folder unchanged. A relative one joins the current
// working folder, or the home when there is none: with home "/home/u" and none set, "bin" becomes
// "/home/u/bin".
void EntryCommandClaimer::setWorkingFolder(const std::string& written) {
    auto folder = home(written);
    if (!folder.starts_with('/')) {
        // Relative to where the command already is, the home a launcher starts in at first.
        const auto& base = workingFolder_.empty() ? table_.home : workingFolder_;
        if (folder.empty() || base.empty()) return;
        folder = base + "/" + folder;
    }
    workingFolder_ = normalised(folder);
    claimPath(workingFolder_);
}

// Once past kDepthLimit the rest is unknown, so a loop of wrappers and scripts ends. Opaque forms
// and interpreters given "-c" are marked unknown but still fall through, so their first word is
// still run and their arguments still claimed.
void EntryCommandClaimer::command(std::vector<std::string> words, bool main, int depth) {
    if (words.empty()) return;
    if (depth > kDepthLimit) return unknown(joined(words));
    const auto rest = from(words, 1);
    switch (commandForm(words)) {
    case CommandForm::env:
    case CommandForm::prefix: return wrapped(commandForm(words), words, main, depth);
    case CommandForm::shell: return shell(words, main, depth);
    case CommandForm::flatpakRun: return flatpakRun(from(words, 2), main);
    case CommandForm::snapRun: return snapRun(from(words, 2), main);
    case CommandForm::desktopLauncher: return desktopLauncher(words, main, depth);
    case CommandForm::opaque: unknown(joined(words)); break;
    case CommandForm::program:
        // An interpreter's own code on its command line: whatever it names.
        if (std::find(rest.begin(), rest.end(), "-c") != rest.end()) unknown(joined(words));
        break;
    }
    if (main && std::any_of(rest.begin(), rest.end(), [](const std::string& word) { return isUrl(word); }))
        claims_.opensUrl = true;
    runs(words[0], main, depth);
    for (const auto& argument : rest) {
        claimArgument(argument);
        // A program not listed may run any program it is given ("vglrun tool").
        if (!executablePaths(argument).empty()) runs(argument, false, depth + 1);
    }
}

// Options and URLs are skipped; a candidate counts only when it resolves to a regular file with at
// least one execute bit set.
std::vector<std::string> EntryCommandClaimer::executablePaths(const std::string& word) const {
    std::vector<std::string> found;
    if (word.empty() || word.starts_with('-') || isUrl(word)) return found;
    for (const auto& path : programPaths(home(word))) {
        const auto attributes = fileSystem_.resolvedAttributes(path);
        if (attributes && attributes->isRegularFile() && (attributes->permissions & 0111) != 0) found.push_back(path);
    }
    return found;
}

// Relative paths give two candidates: "./run.sh" with working folder "/home/u/app" and home
// "/home/u" gives "/home/u/app/run.sh" and "/home/u/run.sh". A bare name takes the first program
// folder holding a non-directory of that name, and otherwise only the unnormalised working-folder
// candidate.
std::vector<std::string> EntryCommandClaimer::programPaths(const std::string& program) const {
    // As written: a path that climbs is claimed, never taken for the application's.
    if (program.starts_with('/')) return {program};
    std::vector<std::string> found;
    if (program.find('/') != std::string::npos) {
        // Relative to the working folder, or to the home a launcher starts in.
        const auto relative = program.starts_with("./") ? program.substr(2) : program;
        if (!workingFolder_.empty()) found.push_back(normalised(workingFolder_ + "/" + relative));
        if (!table_.home.empty()) found.push_back(normalised(table_.home + "/" + relative));
        return found;
    }
    if (program.empty() || program == "." || program == "..") return found;
    for (const auto& folder : table_.programFolders) {
        const auto path = folder + "/" + program;
        if (const auto attributes = fileSystem_.resolvedAttributes(path); attributes && !attributes->isDirectory())
            return {path};
    }
    if (!workingFolder_.empty()) found.push_back(workingFolder_ + "/" + program);
    return found;
}

// Each candidate path is recorded as a program without checking that it exists or can run.
void EntryCommandClaimer::tryExec(const std::string& program) {
    if (program.empty()) return;
    addName(baseName(program));
    for (const auto& path : programPaths(program)) {
        claims_.programs.push_back(path);
        claimPath(path);
    }
}

// Relative paths and those containing NUL are dropped. Each prefix ("/a", "/a/b", then the whole
// path, since substr with npos takes everything) is tested without resolving it, so every link
// along the way is followed.
void EntryCommandClaimer::claimPath(const std::string& written) {
    if (!written.starts_with('/') || written.find('\0') != std::string::npos) return;
    const auto path = normalised(written);
    add(path);
    // Every link on the way, each hop of it, and where it leads.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const auto step = path.substr(0, end);
        if (const auto attributes = fileSystem_.attributes(step); attributes && attributes->type == platform::FileType::symbolicLink)
            followLink(step);
        if (end == std::string::npos) break;
    }
    if (const auto resolved = resolvedInHome(path, table_, fileSystem_)) add(*resolved);
}

// Keeps first-seen order and drops empty and repeated names.
void EntryCommandClaimer::addName(const std::string& name) {
    if (!name.empty() && std::find(claims_.names.begin(), claims_.names.end(), name) == claims_.names.end())
        claims_.names.push_back(name);
}

// A reset reachableText together with known false means anything at all; `unknown` returns at once
// in that state.
void EntryCommandClaimer::unknownAnything() {
    claims_.known = false;
    claims_.reachableText.reset();
}

// Appends to reachableText instead of replacing it, so several unknown commands add up.
// `reaching_` is set so that every claimPath below files its paths as reachable.
void EntryCommandClaimer::unknown(const std::string& text, const std::vector<std::string>& positional) {
    if (!claims_.known && !claims_.reachableText) return;  // already anything
    claims_.known = false;
    // The positional words are its text too: "sh -c '...' PROGRAM" may run PROGRAM.
    claims_.reachableText = claims_.reachableText.value_or(std::string()) + "\n" + text + " " + joined(positional);
    const bool wasReaching = reaching_;
    reaching_ = true;
    // The folders it names or enters, then what it names relative to them.
    const auto words = looseWords(text);
    std::vector<std::string> folders;
    if (!workingFolder_.empty()) folders.push_back(workingFolder_);
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto word = home(words[i]);
        const auto& base = workingFolder_.empty() ? table_.home : workingFolder_;
        if (i > 0 && words[i - 1] == "cd" && !word.starts_with('/') && !base.empty()) word = base + "/" + word;
        if (!word.starts_with('/')) continue;
        word = normalised(word);
        reach(word);
        if (const auto attributes = fileSystem_.resolvedAttributes(word); attributes && attributes->isDirectory())
            folders.push_back(word);
    }
    if (!table_.home.empty()) folders.push_back(table_.home);
    for (const auto& word : words) {
        if (word.starts_with('/') || word.starts_with('~') || word.starts_with('$') || word.find('/') == std::string::npos)
            continue;
        for (const auto& folder : folders) reach(normalised(folder + "/" + word));
    }
    // The programs its positional words name ("sh -c '...' PROGRAM").
    for (const auto& word : positional) {
        for (const auto& path : programPaths(home(word))) reach(path);
    }
    // Restored rather than cleared, so an unknown met while already reaching stays in reaching
    // mode.
    reaching_ = wasReaching;
}

// Only folders strictly inside the home are listed; the home itself never is. Protected folders
// are skipped, except ~/.local/bin, and at most 4096 entries are checked for executables.
void EntryCommandClaimer::reach(const std::string& path) {
    claimPath(path);
    // A folder's programs; the home's and the shared folders' would be every program of the user.
    if (table_.home.empty() || !path.starts_with(table_.home + "/")) return;
    const auto attributes = fileSystem_.resolvedAttributes(path);
    if (!attributes || !attributes->isDirectory()) return;
    const auto& main = table_.protectedFolders;
    if (std::find(main.begin(), main.end(), path) != main.end() && path != table_.home + "/.local/bin") return;
    const auto entries = fileSystem_.contentsOfDirectory(path).value_or(std::vector<std::string>{});
    for (std::size_t i = 0; i < entries.size() && i < kFolderProgramLimit; ++i) {
        const auto child = path + "/" + entries[i];
        if (const auto program = fileSystem_.resolvedAttributes(child);
            program && program->isRegularFile() && (program->permissions & 0111) != 0)
            claimPath(child);
    }
}

// The set chosen with the list keeps each list free of repeats while preserving the order paths
// were first seen.
void EntryCommandClaimer::add(const std::string& path) {
    auto& list = reaching_ ? claims_.reachable : claims_.paths;
    if ((reaching_ ? reached_ : claimed_).insert(path).second) list.push_back(path);
}

// Each hop's relative target is taken against the parent of the previous hop. The loop stops at
// the first read that fails, normally when the path is no longer a link, after adding each hop.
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

// After the first '=', each ':' piece is claimed: "PATH=/opt/x/bin:/usr/bin" claims both. Relative
// pieces such as "--out=file" are then dropped by claimPath.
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

// Only env's -C or --chdir moves the working folder. Every other option is claimed as
// "option=value" after home expansion, so absolute values are kept.
void EntryCommandClaimer::wrapped(CommandForm form, const std::vector<std::string>& words, bool main, int depth) {
    const auto inner = unwrapped(form, words);
    if (!inner) return unknown(joined(words));  // env -S, an option not in the table
    for (const auto& [option, value] : inner->options.values) {
        if (form == CommandForm::env && (option == "-C" || option == "--chdir")) setWorkingFolder(value);
        else claimArgument(option + "=" + home(value));
    }
    for (const auto& assignment : inner->assignments) claimArgument(assignment);
    command(from(words, inner->command), main, depth + 1);
}

// With an inline line, the words after it are its positional words. Otherwise each candidate
// script is read with its shell known, so no "#!" line is needed.
void EntryCommandClaimer::shell(const std::vector<std::string>& words, bool main, int depth) {
    const auto call = shellCall(words);
    if (!call) return unknown(joined(words));
    for (const auto& file : call->startFiles) claimPath(home(file));
    if (call->line) return shellLine(*call->line, call->arguments, main, depth);
    for (const auto& path : programPaths(home(call->script))) {
        claimPath(path);
        script(path, main, depth, true);
    }
    for (const auto& argument : call->arguments) claimArgument(argument);
}

// The positional words, for example the script's own path as $0, are claimed before the command
// they may feed.
void EntryCommandClaimer::shellLine(const std::string& line, const std::vector<std::string>& positional, bool main,
                                    int depth) {
    const auto simple = simpleCommand(line, positional, table_.home);
    if (!simple) return unknown(line, positional);
    for (const auto& word : positional) claimArgument(home(word));
    for (const auto& assignment : simple->assignments) claimArgument(assignment);
    command(simple->words, main, depth + 1);
}

// For the main command the executable name is cleared, so the package's name is what its data is
// found under; a later main `runs` may set it again.
void EntryCommandClaimer::packageData(const std::string& folder, const std::string& name, bool main) {
    addName(name);
    if (!folder.empty()) claimPath(folder + "/" + name);
    if (main) claims_.executable.clear();
}

// Option values lose any ":ro"-style suffix, and "xdg-config/tool" with configHome
// "/home/u/.config" becomes "/home/u/.config/tool". A bare "xdg-config" with no slash is left
// unmapped.
void EntryCommandClaimer::flatpakRun(const std::vector<std::string>& words, bool main) {
    const auto parsed = parseOptions(optionsOf(CommandForm::flatpakRun, "flatpak"), words, 0);
    if (!parsed || parsed->next >= words.size()) return unknown("flatpak run " + joined(words));
    for (const auto& [option, value] : parsed->values) {
        if (option == "--command") addName(baseName(value));
        if (option == "--filesystem" || option == "--cwd") {
            auto place = value.substr(0, value.find(':'));  // ":ro", ":create"...
            const std::pair<std::string_view, const std::string*> bases[] = {
                {"xdg-config", &table_.configHome}, {"xdg-data", &table_.dataHome}, {"xdg-cache", &table_.cacheHome}};
            for (const auto& [prefix, base] : bases) {
                if (place.starts_with(std::string(prefix) + "/") && !base->empty())
                    place = *base + place.substr(prefix.size());
            }
            claimPath(home(place));
        }
    }
    // APP, "APP//BRANCH" or "app/APP/ARCH/BRANCH".
    auto app = words[parsed->next];
    if (app.starts_with("app/") || app.starts_with("runtime/")) app = app.substr(app.find('/') + 1);
    app = app.substr(0, std::min(app.find("//"), app.find('/')));
    if (app.empty() || app == "." || app == "..") return unknown("flatpak run " + joined(words));
    packageData(flatpakDataFolder(table_), app, main);
    for (const auto& argument : from(words, parsed->next + 1)) claimArgument(argument);
}

// "tool.daemon" gives the snap name "tool"; an app word containing '/' is not a snap command and
// becomes unknown.
void EntryCommandClaimer::snapRun(const std::vector<std::string>& words, bool main) {
    const auto parsed = parseOptions(optionsOf(CommandForm::snapRun, "snap"), words, 0);
    if (!parsed || parsed->next >= words.size()) return unknown("snap run " + joined(words));
    const auto& app = words[parsed->next];
    const auto name = app.substr(0, app.find('.'));
    if (name.empty() || app.find('/') != std::string::npos) return unknown("snap run " + joined(words));
    packageData(snapDataFolder(table_), name, main);
    for (const auto& argument : from(words, parsed->next + 1)) claimArgument(argument);
}

// gio's target sits after "launch", at index 2, and must be an absolute path once the home is
// expanded. gtk-launch's sits at index 1 and is a desktop id, found only through `lookup_`.
void EntryCommandClaimer::desktopLauncher(const std::vector<std::string>& words, bool main, int depth) {
    const bool gio = baseName(words[0]) == "gio";
    const auto at = gio ? 2u : 1u;
    if (words.size() <= at || words[at].starts_with('-')) return unknown(joined(words));
    for (const auto& argument : from(words, at + 1)) claimArgument(argument);
    const auto& target = words[at];
    if (gio) {
        const auto path = home(target);
        if (!path.starts_with('/')) return unknown(joined(words));
        claimPath(path);
        return followEntryFile(normalised(path), main, depth);
    }
    // gtk-launch takes a desktop id, with or without its suffix.
    auto id = desktopEntryStem(target);
    const auto path = lookup_ ? lookup_(id.empty() ? target : id) : std::nullopt;
    if (!path) return unknown(joined(words));
    claimPath(*path);
    followEntryFile(*path, main, depth);
}

// Deduplicated by real path, so two links to one entry, or entries that launch each other, are
// read once. A missing file becomes unknown with its path, an unreadable one makes the claimant
// reach anything, and unparsable text becomes unknown.
void EntryCommandClaimer::followEntryFile(const std::string& path, bool main, int depth) {
    const auto real = fileSystem_.realPath(path).value_or(path);
    if (!followed_.insert(real).second) return;  // followed already: a loop adds nothing
    // One that is not there runs nothing yet: whatever comes there may reach what its path names.
    if (!fileSystem_.exists(path)) return unknown(path);
    const auto text = fileSystem_.readFile(path);
    if (!text) return unknownAnything();
    const auto keys = DesktopEntryKeys::parse(*text);
    if (!keys) return unknown(*text);
    const auto id = desktopEntryStem(baseName(path));
    addName(id);
    entry(*keys, id, main, depth + 1);
}

// The first folder whose file can be read decides; it returns true even when the file cannot be
// parsed, since `unknown` already covered that case.
bool EntryCommandClaimer::service(const std::string& id, bool main, int depth) {
    for (const auto& folder : table_.dbusServiceFolders) {
        const auto path = folder + "/" + id + ".service";
        const auto text = fileSystem_.readFile(path);
        if (!text) continue;
        claims_.companions.push_back(path);
        if (auto service = DBusServiceFile::parse(*text)) {
            command(std::move(service->command), main, depth + 1);
        } else {
            unknown(*text);
        }
        return true;
    }
    return false;
}

// The key is mode ("r" reaching, "k" known), role ("m" main, "a" action) and path: a known main
// run of "/usr/bin/tool" stores "km/usr/bin/tool". An action after a main run is skipped, but a
// main run after an action is still followed.
void EntryCommandClaimer::runs(const std::string& program, bool main, int depth) {
    const auto name = baseName(program);
    addName(name);
    if (main && claims_.executable.empty()) claims_.executable = name;
    for (const auto& path : programPaths(program)) {
        // Run again as before (an action's command, "vglrun tool"), it adds nothing.
        const auto as = [&](bool isMain) { return std::string(reaching_ ? "r" : "k") + (isMain ? "m" : "a") + path; };
        if (ran_.contains(as(true)) || !ran_.insert(as(main)).second) continue;
        // Only known runs become programs; while reaching, a path is kept only as reachable.
        if (!reaching_) claims_.programs.push_back(path);
        claimPath(path);
        // Reached through a link, it keeps its files under its own name.
        if (const auto real = fileSystem_.realPath(path)) addName(baseName(*real));
        // A snap's command: its data folder in the home.
        if (path.starts_with("/snap/bin/")) packageData(snapDataFolder(table_), name.substr(0, name.find('.')), false);
        script(path, main, depth, false);
    }
}

// Only home files of at most 256 KiB are read. Without a known shell and with no "#!", the file is
// taken as a compiled program and left alone.
void EntryCommandClaimer::script(const std::string& path, bool main, int depth, bool shellKnown) {
    if (table_.home.empty() || !path.starts_with(table_.home + "/")) return;
    const auto attributes = fileSystem_.resolvedAttributes(path);
    if (!attributes || !attributes->isRegularFile() || attributes->size > kScriptLimit) return;
    const auto text = fileSystem_.readFile(path, kScriptLimit);
    if (!text) return unknownAnything();
    if (!shellKnown && !text->starts_with("#!")) return;  // a program of its own
    const auto simple = simpleScript(*text);
    if (!simple) return unknown(*text);
    const auto savedFolder = workingFolder_;
    for (const auto& folder : simple->folders) setWorkingFolder(folder);
    for (const auto& assignment : simple->assignments) claimArgument(home(assignment));
    const auto before = claims_.known;
    // The script's path is its $0. If the claims were known before and are not afterwards, the
    // script's whole text is added as reachable.
    shellLine(simple->exec, {path}, main, depth);
    // What the script names beyond its last line: an unfollowed script says so.
    if (before && !claims_.known) unknown(*text);
    // Undoes the script's cd lines for the caller.
    workingFolder_ = savedFolder;
}

}  // namespace zentrel::services
