// zentrel-cli dupes: duplicate files of 100 KB or more in Pictures, Documents,
// Downloads and Desktop of the home folder (or the folders given), the kept
// copy marked. Reads only, but keeps the pictures' fingerprints and the files'
// digests in the cache folder for the next run.

#include "app/cli/CliCommand.hpp"
#include "app/cli/TerminalText.hpp"
#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/DisplayWidth.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"
#include "viewmodels/DuplicateWalkNotice.hpp"

#include <iostream>

namespace zentrel::cli {
namespace {

using platform::localized;
using platform::localizedFormat;

int runDupes(const Arguments& arguments) {
    // The home is checked first, so a bad `--home` ends the command before any folder is read.
    const auto layout = hostLayout(arguments);
    scanners::DuplicateScanner::ScanOptions options;
    platform::PosixFileSystem fileSystem;
    // Folders given as operands replace the default scan roots. Each one is checked before
    // scanning starts, so a single missing path or non-folder exits with status 1 and nothing is
    // scanned.
    if (const auto& roots = arguments.operands(); !roots.empty()) {
        for (const auto& root : roots) {
            const auto attributes = fileSystem.resolvedAttributes(root);
            if (!attributes) {
                std::cerr << "zentrel-cli dupes: " << localizedFormat("there is no folder at %@", {terminalText(root, Stream::error)}) << "\n";
                return 1;
            }
            // A path that exists but is a file is refused as well.
            if (!attributes->isDirectory()) {
                std::cerr << "zentrel-cli dupes: " << localizedFormat("%@ is not a folder", {terminalText(root, Stream::error)}) << "\n";
                return 1;
            }
        }
        options.scanRoots = roots;
    }
    platform::TaskPool pool;
    // Both stores sit under the cache folder, so fingerprints and digests from one run are used by
    // the next.
    const auto store = scanners::mediaFingerprintStorePath(layout.cacheHome);
    const auto digestStore = scanners::contentDigestStorePath(layout.cacheHome);
    // The scan runs inside both store wrappers, so it can use the fingerprints and digests; the
    // inner lambda's result is passed out through both, and its four members are unpacked here.
    const auto [groups, candidateLimit, cappedSizes, mediaSkipped] =
        scanners::withMediaFingerprintStore(store, [&](scanners::MediaFingerprintStore& fingerprints) {
            return scanners::withStoreAt<scanners::ContentDigestStore>(digestStore, [&](scanners::ContentDigestStore& digests) {
                // The similar-media pass and the duplicate scanner share the options and the pool,
                // and each gets its own DigestReader over the same digest store.
                scanners::SimilarMediaPass similarMedia(options, &pool, &fingerprints);
                similarMedia.setDigestReader(scanners::DigestReader(&digests));
                scanners::DuplicateScanner scanner(options, fileSystem, layout.home.string(), &similarMedia, &pool);
                scanner.setDigestReader(scanners::DigestReader(&digests));
                auto result = scanner.scan();
                // Its workers end while the stores are saved and the groups printed.
                pool.endWhenEmpty();
                return result;
            });
        });
    std::int64_t total = 0;
    // Each group prints its kind and reclaimable size, then one line per member. The "keep" or
    // "extra" label is padded to 6 columns so the paths line up.
    for (const auto& group : groups) {
        std::cout << localized(model::displayName(group.kind)) << "\t"
                  << localizedFormat("%@ reclaimable", {group.reclaimableSizeText()}) << "\n";
        for (const auto& member : group.members)
            std::cout << "  " << platform::paddedToWidth(localized(member.isKeeper ? "keep" : N_("extra")), 6) << terminalText(member.path)
                      << "\n";
        // The total adds up each group's reclaimable bytes for the final count line.
        total += scanners::DuplicateScanner::reclaimableBytes(group);
    }
    std::cout << localizedFormat(N_COUNTED("%lld groups, %@ reclaimable"),
                                 {platform::formatCount(groups.size()), platform::formatByteCount(total)})
              << "\n";
    // Paths in the notice come from the walk: made safe before they are printed.
    auto shownStop = candidateLimit;
    // Only the copy that is shown is escaped; candidateLimit itself keeps the raw paths.
    if (shownStop) {
        shownStop->stoppedAt = terminalText(shownStop->stoppedAt);
        for (auto& root : shownStop->rootsNotReached) root = terminalText(root);
    }
    // The notice about where the walk stopped or what was capped prints only when
    // duplicateScanNotice returns one.
    if (const auto notice = viewmodels::duplicateScanNotice(shownStop, cappedSizes, mediaSkipped))
        std::cout << *notice << "\n";
    // The minimum file size is always stated, because smaller files are never compared.
    std::cout << viewmodels::smallFilesNotice(options.minFileBytes) << "\n";
    // Media files that were not compared by look are reported only when there is at least one.
    if (mediaSkipped.notComparedByLook() > 0) std::cout << viewmodels::mediaSkippedNotice(mediaSkipped) << "\n";
    // Notices do not change the status; only a bad operand gives 1.
    return 0;
}

CliCommandRegistration dupes{{.name = "dupes",
                              .usage = N_("dupes [DIR ...] [--home DIR]"),
                              .summary = N_("List duplicate files of 100 KB or more with the copy that would be kept "
                                            "(reads only)"),
                              .options = withHostOptions({}),
                              .operands = ValueKind::path,
                              .run = runDupes}};

}  // namespace
}  // namespace zentrel::cli
