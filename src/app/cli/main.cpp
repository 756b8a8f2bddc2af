// zentrel-cli: the headless front of Zentrel. It reads the real home folder
// only when no --home is given, and changes files only under an explicit one.

#include "app/cli/CliCommand.hpp"
#include "app/cli/StandardOutput.hpp"
#include "app/cli/TerminalText.hpp"
#include "app/cli/TroubleReport.hpp"
#include "platform/text/DesktopTexts.hpp"
#include "platform/text/Localization.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

using zentrel::platform::localized;
using zentrel::platform::localizedFormat;

std::string usageLine(const zentrel::cli::CliCommand& command) {
    return localizedFormat("usage: zentrel-cli %@", {localized(command.usage)});
}

// The category names this desktop's commands take, as a line of the help; none where they take none.
std::string categoryLine() {
    // The source may be empty, and then the line is empty too, so callers can print its result
    // unconditionally.
    const auto& source = zentrel::cli::categoryLineSource();
    return source ? source() + "\n" : std::string();
}

void printHelp(const zentrel::cli::CliCommand& command) {
    std::cout << usageLine(command) << "\n  " << localized(command.summary) << "\n";
    // Only commands that take a category name print the category line under their help.
    const auto takesCategory = [](const zentrel::cli::CliOption& option) {
        return option.name == "--category" || option.name == "--select";
    };
    if (std::any_of(command.options.begin(), command.options.end(), takesCategory)) std::cout << categoryLine();
}

// A linear search by exact name; an empty or unknown name gives nullptr and falls through to the
// help handling in run.
const zentrel::cli::CliCommand* commandNamed(const std::string& name) {
    for (const auto& command : zentrel::cli::registeredCommands())
        if (command.name == name) return &command;
    return nullptr;
}

int runCommand(const zentrel::cli::CliCommand& command, const std::vector<std::string>& args) {
    auto parsed = zentrel::cli::Arguments::parse(command.options, command.operands, args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        // A parse error prints the message and the usage line, then exits with 2, before the
        // command runs.
        std::cerr << "zentrel-cli " << command.name << ": " << *error << "\n" << usageLine(command) << "\n";
        return 2;
    }
    const auto& arguments = std::get<zentrel::cli::Arguments>(parsed);
    // When help is asked for, the help is printed and the command itself never runs.
    if (arguments.helpWanted()) {
        printHelp(command);
        return 0;
    }
    try {
        return command.run(arguments);
    } catch (const zentrel::cli::UsageError& error) {
        std::cerr << "zentrel-cli " << command.name << ": " << error.what() << "\n" << usageLine(command) << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zentrel-cli " << command.name << ": " << error.what() << "\n";
        return 1;
    }
}

int run(int argc, char** argv) {
    auto& commands = zentrel::cli::registeredCommands();
    // The registry is sorted in place by name, so the command listing printed at the end is
    // alphabetical.
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // With no arguments the name is empty, which leads to the general help on standard output with
    // status 0.
    std::string name = argc > 1 ? argv[1] : "";
    // --version is recognised only as the first argument.
    if (name == "--version") {
        std::cout << "zentrel-cli " << ZENTREL_VERSION << "\n";
        return 0;
    }
    if (const auto* command = commandNamed(name)) return runCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
    // "help COMMAND": that command's help alone.
    if (name == "help" && argc > 2) {
        // "help" followed by two or more names is refused with the usage for help, status 2.
        const auto* command = argc == 3 ? commandNamed(argv[2]) : nullptr;
        if (command == nullptr) {
            std::cerr << (argc == 3 ? localizedFormat("zentrel-cli: unknown command \"%@\"",
                                                      {zentrel::cli::terminalText(argv[2], zentrel::cli::Stream::error)})
                                    : "zentrel-cli: " + localized("help takes one command name"))
                      << "\n" << localized("usage: zentrel-cli help [COMMAND]") << "\n";
            return 2;
        }
        printHelp(*command);
        return 0;
    }
    // An asked-for help goes to standard output with status 0. An unknown command lists the same
    // help on standard error with status 2.
    const bool helpWanted = name.empty() || name == "help" || name == "--help" || name == "-h";
    std::ostream& out = helpWanted ? std::cout : std::cerr;
    if (!helpWanted) out << localizedFormat("zentrel-cli: unknown command \"%@\"", {zentrel::cli::terminalText(name, zentrel::cli::Stream::error)}) << "\n";
    out << localized("usage: zentrel-cli COMMAND [ARGS...]") << "\n\n" << localized("commands:") << "\n";
    for (const auto& command : commands)
        out << "  " << localized(command.usage) << "\n      " << localized(command.summary) << "\n";
    out << "\n" << categoryLine();
    return helpWanted ? 0 : 2;
}

// The status once what was printed is out: output that could not be
// written, or trouble met on the way, fails a command that did its work.
int finished(int status, const zentrel::cli::StandardOutput& output) {
    // The flush pushes the buffered text to the descriptor first, so a write failure during it is
    // recorded before firstError is read.
    std::cout.flush();
    if (const int reason = output.firstError(); reason != 0) {
        std::cerr << "zentrel-cli: " << zentrel::platform::localizedFormat("cannot write the output: %@", {std::strerror(reason)})
                  << "\n";
        // A command that already failed keeps its own status; only a successful one is turned into
        // 1.
        return status == 0 ? 1 : status;
    }
    // A warning, or a file that could not be read, fails an otherwise successful run; notices do
    // not set this flag.
    return status == 0 && zentrel::cli::metTrouble() ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    // The texts are set up before anything is printed, so even argument errors are localized.
    zentrel::platform::useDesktopTexts(zentrel::platform::Localization::shared(), zentrel::platform::currentHostPlatform());
    // The warning and notice sinks are installed before any command runs, so trouble met during it
    // is counted.
    zentrel::cli::reportTroubleOnStandardError();
    zentrel::cli::StandardOutput output;
    // std::cout writes into the local buffer from here on; the previous buffer is put back before
    // output goes out of scope, so the stream never points at a destroyed buffer.
    auto* previous = std::cout.rdbuf(&output);
    const int status = finished(run(argc, argv), output);
    std::cout.rdbuf(previous);
    return status;
}
