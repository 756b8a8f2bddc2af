#include "app/cli/CliCommand.hpp"

#include "app/cli/TerminalText.hpp"
#include "platform/text/Localization.hpp"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>

namespace zentrel::cli {

std::vector<CliCommand>& registeredCommands() {
    static std::vector<CliCommand> commands;
    return commands;
}

std::vector<CliOption> withHostOptions(std::vector<CliOption> own) {
    own.push_back({"--home", ValueKind::path});
    own.push_back({"--system-root", ValueKind::path});
    return own;
}

std::vector<CliOption> withHostTableOptions(std::vector<CliOption> own) {
    own = withHostOptions(std::move(own));
    own.push_back({"--layout", ValueKind::text});
    return own;
}

std::filesystem::path plainAbsolute(const std::string& given) {
    auto path = std::filesystem::absolute(given).lexically_normal();
    if (path.has_parent_path() && path.filename().empty()) path = path.parent_path();
    return path;
}

namespace {

// Folders of the system that are no one's home: the root, the top folders
// beside the homes, and everything inside those that only hold programs,
// settings of the computer or the kernel's views ("/usr/lib", "/proc/1").
bool isSystemFolder(const std::filesystem::path& folder) {
    static const std::set<std::string, std::less<>> kTop = {"usr", "etc", "bin", "sbin", "lib", "lib32", "lib64", "libx32",
                                                            "boot", "dev", "proc", "sys", "run", "var", "opt", "srv",
                                                            "home", "tmp", "mnt", "media"};
    static const std::set<std::string, std::less<>> kWhole = {"usr", "etc", "bin", "sbin", "lib", "lib32", "lib64",
                                                              "libx32", "boot", "dev", "proc", "sys"};
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(folder, error);
    if (error) real = folder;
    auto part = real.begin();
    if (part == real.end() || ++part == real.end()) return true;  // "/"
    const auto top = part->string();
    return kWhole.contains(top) || (kTop.contains(top) && std::next(part) == real.end());
}

// A home that is a folder of the system is refused: a scan or a clean there
// would work on the computer's own files, and settings would go to "/.config".
void refuseSystemFolder(const std::filesystem::path& home, const std::string& given) {
    if (isSystemFolder(home))
        throw UsageError(platform::localizedFormat("%@ is a folder of the system, not a home folder; name a home with --home DIR",
                                                   {terminalText(given, Stream::error)}));
}

}  // namespace

std::filesystem::path givenHome(const std::string& given) {
    auto home = plainAbsolute(given);
    std::error_code error;
    if (!std::filesystem::is_directory(home, error))
        throw UsageError(platform::localizedFormat("no folder at %@", {terminalText(given, Stream::error)}));
    refuseSystemFolder(home, given);
    return home;
}

namespace {

// HOME as a folder that is there, or a usage error: no command works on "/"
// or on nothing because the variable is missing.
std::filesystem::path realHome() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        throw UsageError(platform::localized("HOME is not set; name the home folder with --home DIR"));
    std::error_code error;
    if (!std::filesystem::is_directory(home, error))
        throw UsageError(platform::localizedFormat("HOME names no folder (%@); name the home folder with --home DIR",
                                                   {terminalText(home, Stream::error)}));
    refuseSystemFolder(plainAbsolute(home), home);
    return home;
}

}  // namespace

std::function<std::string()>& categoryLineSource() {
    static std::function<std::string()> source;
    return source;
}

platform::HostPlatform layoutPlatform(const Arguments& arguments) {
    const auto name = arguments.option("--layout");
    if (!name) return platform::currentHostPlatform();
    const auto named = platform::hostPlatformNamed(*name);
    if (!named) throw UsageError(platform::localizedFormat("no layout is named \"%@\"; use linux or macos", {*name}));
    return *named;
}

platform::HostLayout realHostLayout() {
    realHome();
    return platform::HostLayout::fromEnvironment();
}

platform::HostLayout hostLayout(const Arguments& arguments) {
    const auto home = arguments.option("--home");
    if (!home) return realHostLayout();
    const auto systemRoot = arguments.option("--system-root");
    return platform::HostLayout::forHomeInSession(givenHome(*home),
                                                  systemRoot ? plainAbsolute(*systemRoot) : std::filesystem::path());
}

platform::HostTable hostTable(const Arguments& arguments, const platform::FileSystem& fileSystem) {
    return platform::HostTable::ofUser(layoutPlatform(arguments), hostLayout(arguments), fileSystem);
}

}  // namespace zentrel::cli
