/*
 * Builds review items for startup entries and old iCloud Drive files, and registers both scanners
 * on the engine. Startup entries come from each startup folder in the host table. A unit is kept
 * only when it is a link, a desktop entry is read for its name and switch, and any other entry is
 * named by its property list's Label. iCloud files are walked under the documents root, filtered
 * by size, age and the safety classifier, evicted rather than removed, and the largest are kept up
 * to a limit.
 */
#include "engine/StartupAndICloudScanners.hpp"

#include "engine/AutostartEntry.hpp"
#include "engine/PropertyListFile.hpp"
#include "engine/SafetyClassifier.hpp"
#include "engine/ScanItem.hpp"
#include "platform/text/Localization.hpp"

#include <algorithm>
#include <set>

namespace zentrel::engine {

namespace {

using model::CategoryType;
using model::CleanItem;

// 10,000,000 bytes, so files under 10 MB are not listed.
constexpr std::int64_t kICloudMinimumBytes = 10'000'000;
// 15,552,000 seconds is 180 days, the "6+ months" of the description.
constexpr double kICloudAgeSeconds = 15'552'000;

// Startup and iCloud items are shown under their own name and always need a look.
CleanItem makeItem(std::string name, std::string path, CategoryType category, std::string subcategory,
                   std::int64_t size) {
    auto item = newScanItem(name, std::move(path), category, std::move(subcategory), size);
    item.friendlyName = std::move(name);
    item.safetyLevel = model::SafetyLevel::review;
    return item;
}

}  // namespace

CleanerEngine::Items scanStartupItems(CleanerEngine& engine, const platform::HostTable& table) {
    const auto& fileSystem = engine.fileSystem();
    CleanerEngine::Items items;
    // A desktop entry replaces those of the same name in the folders after its own.
    std::set<std::string> entriesSeen;
    for (const auto& [folder, entriesAreLinks, computerWide] : table.startupFolders) {
        if (folder.empty()) continue;
        // A folder that cannot be listed gives no entries rather than failing the scan.
        for (const auto& name : fileSystem.contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
            const auto path = folder + "/" + name;
            const bool isLink = engine.isSymbolicLink(path);
            const bool desktopEntry = !entriesAreLinks && name.ends_with(".desktop");
            // A unit is enabled by a link, which goes as a link. A desktop
            // entry that is a link is read through it and goes as a link;
            // any other link could lead anywhere.
            if (isLink != entriesAreLinks && !(isLink && desktopEntry)) continue;
            if (isLink && desktopEntry) {
                const auto target = fileSystem.resolvedAttributes(path);
                // A linked desktop entry is kept only when its target is a regular file.
                if (!target || !target->isRegularFile()) continue;
            }
            std::string label = name;
            if (desktopEntry) {
                if (!entriesSeen.insert(name).second) continue;
                // At most 256 KiB is read; an unreadable file parses as empty text.
                const auto entry = AutostartEntry::parse(fileSystem.readFile(path, 256 * 1024).value_or(""));
                if (entry.switchedOff) continue;
                if (entry.name) label = *entry.name;
            } else if (entriesAreLinks) {
                // The link's name is the unit's.
            } else if (auto plist = readPropertyListStrings(fileSystem, path, {"Label"})) {
                if (auto found = plist->find("Label"); found != plist->end()) label = found->second;
            }
            const auto attributes = fileSystem.attributes(path);
            // An entry whose attributes cannot be read is left out rather than listed with no
            // size.
            if (!attributes) continue;
            auto item = makeItem(label, path, CategoryType::startup, N_("Launch Agents"),
                                 CleanerEngine::fileBytes(*attributes));
            item.warningMessage = platform::localized("Disabling may affect app functionality");
            item.friendlyDescription = platform::localized("A service that launches automatically when your Mac starts");
            // A computer-wide entry is shown but marked read-only, with a warning that only an
            // administrator can remove it.
            if (computerWide) {
                item.isReadOnly = true;
                item.warningMessage =
                    platform::localized("Started for every user of this computer: only an administrator can remove it");
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

CleanerEngine::Items scanICloud(CleanerEngine& engine, const platform::HostTable& table,
                                const platform::ICloudFileStatus& status, platform::Date now,
                                const ICloudScanLimits& limits) {
    const auto& root = table.icloudDocuments;
    const auto cutoff = now.addingTimeInterval(-kICloudAgeSeconds);
    CleanerEngine::Items items;
    if (root.empty()) return items;
    // Hidden entries and the insides of packages are not walked, so a package counts as one entry.
    auto walk = engine.fileSystem().walk(root, {.skipHiddenEntries = true, .skipPackageContents = true});
    std::size_t entries = 0;
    while (walk) {
        auto entry = walk->next();
        // The entry past the budget ends the walk: with maxEntries 3000, the 3001st entry stops it
        // unexamined.
        if (!entry || ++entries > limits.maxEntries) break;
        const auto& attributes = entry->attributes;
        if (!attributes.isRegularFile() || attributes.size < kICloudMinimumBytes) continue;
        // A file changed exactly at the cutoff is too recent to list.
        if (!(attributes.modificationDate < cutoff)) continue;
        // An unknown download state counts as not downloaded.
        const bool downloaded = status.isDownloaded(entry->path).value_or(false);
        if (SafetyClassifier::shouldSkipICloudItem(entry->path, downloaded)) continue;
        auto item = makeItem(entry->name, entry->path, CategoryType::icloud, N_("iCloud Downloads"),
                                 CleanerEngine::fileBytes(attributes));
        item.warningMessage = platform::localized(
            "Frees the local copy only \u2014 the file stays safe in iCloud and re-downloads when you open it.");
        item.deletionMethod = model::DeletionMethod::evictICloud();
        item.friendlyDescription = platform::localized(
            "Local copy of an iCloud file not opened in 6+ months \u2014 freeing it keeps the file safe in iCloud");
        items.push_back(std::move(item));
    }
    // Largest first, with equal sizes kept in walk order, before the list is cut to maxItems.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.sizeBytes > b.sizeBytes; });
    if (items.size() > limits.maxItems) items.resize(limits.maxItems);
    return items;
}

void registerStartupAndICloudScanners(CleanerEngine& engine, const platform::HostTable& table,
                                      const platform::ICloudFileStatus& status, const platform::Clock& clock) {
    // The table is copied into the scanner, while the status and the clock are referenced and must
    // outlive the engine's scanners.
    engine.setScanner(ScannerID::startupItems, [table](CleanerEngine& e) { return scanStartupItems(e, table); });
    engine.setScanner(ScannerID::icloud, [table, &status, &clock](CleanerEngine& e) {
        return scanICloud(e, table, status, clock.now());
    });
}

}  // namespace zentrel::engine
