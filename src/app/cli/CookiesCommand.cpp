// zentrel-cli cookies: each browser cookie store under the home folder that
// holds tracker cookies, with its tracker hosts, and each store its running
// browser holds locked. Reads only.

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "model/CookieDomains.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "scanners/privacy/PrivacyCookieStore.hpp"
#include "scanners/privacy/PrivacyScanner.hpp"

#include <iostream>

namespace zentrel::cli {
namespace {

int runCookies(const Arguments& arguments) {
    platform::PosixFileSystem fileSystem;
    // hostTable can throw UsageError for a bad `--home` or `--layout` before any store is read.
    scanners::PrivacyCookieStore stores(fileSystem, hostTable(arguments, fileSystem));
    const auto profiles = stores.allProfiles();
    for (const auto& profile : profiles) {
        // A store its running browser holds locked prints a notice in place of counts, and its
        // hosts are skipped even with `--hosts`.
        if (profile.isBusy) {
            std::cout << model::rawValue(profile.browser) << "\t" << terminalText(profile.profileName) << "\t"
                      << scanners::storeInUseNotice(profile.browser, profile.busyOnHost) << "\t" << terminalText(profile.storePath) << "\n";
            continue;
        }
        // ".x.com" and "x.com" are one host: the count and the list name each once.
        const auto hosts = model::distinctCookieDomains(profile.trackerDomains);
        // Tab-separated columns: browser, profile, "N tracker cookies from M hosts", store size
        // and store path, where M counts the distinct hosts.
        std::cout << model::rawValue(profile.browser) << "\t" << terminalText(profile.profileName) << "\t"
                  << platform::localizedFormat(
                         "%@ from %@",
                         {platform::localizedFormat(N_COUNTED("%lld tracker cookies"), {platform::formatCount(profile.trackerCount)}),
                          platform::localizedFormat(N_COUNTED("%lld hosts"), {platform::formatCount(hosts.size())})})
                  << "\t"
                  << platform::formatByteCount(profile.storeSizeBytes) << "\t" << terminalText(profile.storePath) << "\n";
        // With `--hosts`, each distinct host gets its own indented line under its store.
        if (arguments.flag("--hosts")) {
            for (const auto& host : hosts) std::cout << "\t" << terminalText(host) << "\n";
        }
    }
    // This line appears only when allProfiles returned nothing at all; a list with only locked
    // stores does not print it.
    if (profiles.empty()) std::cout << platform::localized("No tracker cookies found.") << "\n";
    // The status is always 0, because the command only reads.
    return 0;
}

CliCommandRegistration cookies{{.name = "cookies",
                                .usage = N_("cookies [--home DIR] [--layout linux|macos] [--hosts]"),
                                .summary = N_("List the browser cookie stores that hold tracker cookies (reads only)"),
                                .options = withHostTableOptions({{"--hosts"}}),
                                .run = runCookies}};

}  // namespace
}  // namespace zentrel::cli
