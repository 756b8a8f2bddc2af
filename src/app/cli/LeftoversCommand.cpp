// zentrel-cli leftovers ID: an application and what belongs to it in the
// Library, with sizes, and what its entry points at that is not offered, with
// the reason. With --delete (only together with --home) it removes every
// listed item, as an uninstall of everything would, and nothing else.

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "services/apps/AppUninstaller.hpp"

#include <algorithm>
#include <iostream>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

constexpr const char* kUsage = N_("leftovers APP_ID [--home DIR [--system-root DIR] [--delete]] [--layout linux|macos]");

int runLeftovers(const Arguments& arguments) {
    const auto ids = arguments.operands();
    // Exactly one operand, the app id; none or two print the usage and exit with 2.
    if (ids.size() != 1) {
        std::cerr << localizedFormat("usage: zentrel-cli %@", {localized(kUsage)}) << "\n";
        return 2;
    }
    const bool remove = arguments.flag("--delete");
    // Deleting is refused before any installed app is listed, so `--delete` without `--home` exits
    // with 2 and touches nothing.
    if (remove && !arguments.option("--home")) {
        std::cerr << "zentrel-cli: " << localized("--delete needs an explicit --home") << "\n";
        return 2;
    }
    platform::PosixFileSystem fileSystem;
    services::AppUninstaller uninstaller(fileSystem, hostTable(arguments, fileSystem));
    const auto apps = uninstaller.listInstalledApps();
    // The first listed app whose id equals the operand exactly; an id listed twice resolves to its
    // first entry.
    auto app = std::find_if(apps.begin(), apps.end(), [&](const auto& a) { return a.appID == ids[0]; });
    if (app == apps.end()) {
        std::cerr << "zentrel-cli: " << localizedFormat("no installed application has the app id %@", {terminalText(ids[0], Stream::error)})
                  << "\n";
        return 2;
    }

    // For a package-managed app the note is printed and the listing still follows.
    if (app->package) {
        std::cout << localizedFormat("Installed by %@ (%@): only your own files are listed; remove the application with: %@",
                                     {std::string(app->package->managerName()), terminalText(app->package->package),
                                      terminalText(app->package->removalCommand())})
                  << "\n";
    }
    // `items` are what is offered for removal; `keptBack` are paths the entry points at that are
    // not offered, each with its reason.
    const auto [items, keptBack] = uninstaller.surveyLeftovers(*app);
    // 64-bit so that summing many large sizes does not overflow; e.g. 3 items of 1, 2 and 4 GB
    // print a total of 7 GB.
    std::int64_t total = 0;
    for (const auto& item : items) {
        std::cout << localized(model::displayName(item.kind)) << "\t" << platform::formatByteCount(item.sizeBytes) << "\t"
                  << terminalText(item.path) << "\n";
        total += item.sizeBytes;
    }
    std::cout << localizedFormat("Total: %@", {platform::formatByteCount(total)}) << "\n";
    // Used for both the survey's kept-back list and the one the uninstall returns.
    const auto printKept = [](const std::vector<model::KeptBackItem>& kept) {
        for (const auto& item : kept) {
            // TRANSLATORS: a path the uninstaller leaves, then why.
            std::cout << localizedFormat("Not offered: %@ (%@)", {terminalText(item.path), terminalText(model::keptBackReasonText(item))})
                      << "\n";
        }
    };
    printKept(keptBack);
    // Without `--delete` the command only lists and exits with 0, whatever was kept back.
    if (!remove) return 0;

    // Removes the surveyed items only; `freedBytes` is what the uninstall reports, which need not
    // equal the printed total.
    const auto result = uninstaller.uninstallItems(items, *app);
    std::cout << localizedFormat("Removed %@", {platform::formatByteCount(result.freedBytes)}) << "\n";
    printKept(result.keptBack);
    for (const auto& failure : result.failures)
        std::cerr << "zentrel-cli: " << localizedFormat("could not remove %@", {terminalText(failure, Stream::error)}) << "\n";
    // 0 only when nothing failed and the uninstall kept nothing back; one failed path or one
    // kept-back item gives 1.
    return result.failures.empty() && result.keptBack.empty() ? 0 : 1;
}

CliCommandRegistration leftovers{{.name = "leftovers",
                                  .usage = kUsage,
                                  .summary = N_("List an application and its leftovers with sizes; --delete removes them"),
                                  .options = withHostTableOptions({{"--delete"}}),
                                  .operands = ValueKind::text,
                                  .run = runLeftovers}};

}  // namespace
}  // namespace zentrel::cli
