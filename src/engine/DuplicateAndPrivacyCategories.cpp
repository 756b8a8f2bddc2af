/*
 * Turns the duplicate and privacy scanners' groups into clean items, and registers both scanners
 * on the engine. The duplicates scanner runs a DuplicateScanner with a similar-media pass. Both
 * read one digest store, opened inside the media fingerprint store's scope. The scanner then
 * records what it compared, fills each member's allocated size, sorts the groups and caches them
 * on the engine, and duplicateItems flattens them into items. The privacy scanner caches its
 * groups on the engine the same way, and privacyItems flattens them. Subcategory keys come from
 * the two subcategory functions, so items of one kind share one key.
 */
#include "engine/DuplicateAndPrivacyCategories.hpp"

#include "platform/text/Localization.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/ScannedDigests.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"

#include <algorithm>

namespace zentrel::engine {

namespace {

// Gives the text after the last slash: a path with no slash comes back whole, and one ending in a
// slash gives an empty name.
std::string fileName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Exact byte matches and document-hash matches share "dup:exact", and so does the return after the
// switch, for a value outside the listed cases.
std::string duplicateSubcategory(model::DuplicateKind kind) {
    switch (kind) {
    case model::DuplicateKind::perceptualImage: return "dup:photo";
    case model::DuplicateKind::perceptualVideo: return "dup:video";
    case model::DuplicateKind::exactBytes:
    case model::DuplicateKind::documentHash: return "dup:exact";
    }
    return "dup:exact";
}

std::string privacySubcategory(const model::PrivacyGroup& group) {
    switch (group.kind) {
    case model::PrivacyKind::trackerCookie:
        // The browser's raw value ends the key, for example "priv:cookie:" followed by it;
        // privacyItems never builds items for a cookie group without a browser.
        return "priv:cookie:" + (group.browser ? std::string(model::rawValue(*group.browser)) : std::string("unknown"));
    case model::PrivacyKind::browsingHistory: return "priv:history";
    case model::PrivacyKind::recentsList: return "priv:recents";
    case model::PrivacyKind::clipboardInsight: return "priv:pasteboard";
    }
    return "priv:recents";
}

std::vector<model::CleanItem> duplicateItems(const std::vector<model::DuplicateGroup>& groups) {
    std::vector<model::CleanItem> items;
    for (const auto& group : groups) {
        // The first member marked as keeper is named in the note; a group with none gets no
        // "Keeping:" note.
        auto keeper = std::find_if(group.members.begin(), group.members.end(), [](const auto& m) { return m.isKeeper; });
        const bool hasKeeper = keeper != group.members.end();
        const bool exact = group.kind == model::DuplicateKind::exactBytes || group.kind == model::DuplicateKind::documentHash;
        // Built once per group and shared by every other member's warning.
        const std::optional<std::string> keeping =
            hasKeeper ? std::optional(platform::localizedFormat("Keeping: %@", {fileName(keeper->path)})) : std::nullopt;
        for (const auto& member : group.members) {
            model::CleanItem item;
            item.id = platform::Uuid::random();
            item.name = item.friendlyName = fileName(member.path);
            item.path = member.path;
            item.category = model::CategoryType::duplicates;
            item.subcategory = duplicateSubcategory(group.kind);
            // The keeper stays: a clean frees only the copies.
            item.sizeBytes = member.isKeeper ? 0 : member.reclaimableBytes();
            item.deletionMethod = model::DeletionMethod::remove();
            item.duplicateGroupId = group.id;
            item.isDuplicateKeeper = member.isKeeper;
            if (member.isKeeper) {
                item.friendlyDescription = platform::localized("Best copy \u2014 kept automatically");
                item.safetyLevel = model::SafetyLevel::review;
            } else if (!exact) {
                // Alike is not the same: the user looks before anything goes.
                item.warningMessage = keeping;
                item.friendlyDescription = platform::localized("Similar, not identical \u2014 review before removing");
                item.safetyLevel = model::SafetyLevel::review;
            } else {
                // Without a keeper nothing is chosen for the user: every copy may be the one to keep.
                item.isSelected = hasKeeper;
                item.isSafe = true;
                item.warningMessage = keeping;
                item.friendlyDescription = platform::localized("Duplicate copy \u2014 safe to remove");
                item.safetyLevel = model::SafetyLevel::safe;
                item.isRecommended = true;
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

std::vector<model::CleanItem> privacyItems(const std::vector<model::PrivacyGroup>& groups) {
    std::vector<model::CleanItem> items;
    for (const auto& group : groups) {
        const bool cookies = group.kind == model::PrivacyKind::trackerCookie;
        // Both cookie deletion methods below dereference the group's browser, so a cookie group
        // without one yields no items.
        if (cookies && !group.browser) continue;
        for (const auto& target : group.targets) {
            model::CleanItem item;
            item.id = platform::Uuid::random();
            item.name = target.label;
            item.path = target.path;
            item.category = model::CategoryType::privacy;
            item.subcategory = privacySubcategory(group);
            item.sizeBytes = target.sizeBytes;
            item.friendlyName = platform::localized(group.title);
            item.friendlyDescription = platform::localized(group.detail);
            item.privacyGroupId = group.id;
            item.privacyDomains = target.domains;
            item.privacyCookieCount = target.cookieCount;
            item.privacyDomainCookies = target.domainCookies;
            item.privacyBrowser = group.browser;
            // A busy cookie store is listed unticked with the group's detail as its warning, and
            // its deletion method is given an empty domain list.
            if (cookies && target.isBusy) {
                item.privacyStoreBusy = true;
                item.warningMessage = group.detail;
                item.deletionMethod = model::DeletionMethod::clearTrackerCookies(target.path, {}, *group.browser);
            } else if (cookies) {
                // A readable cookie store is ticked and recommended, and its clean is limited to
                // the domains the scan found.
                item.isSelected = item.isSafe = item.isRecommended = true;
                item.safetyLevel = model::SafetyLevel::safe;
                item.deletionMethod = model::DeletionMethod::clearTrackerCookies(target.path, target.domains, *group.browser);
            } else {
                item.warningMessage = platform::localized("Review before clearing \u2014 you can undo within 24 hours");
                item.safetyLevel = model::SafetyLevel::review;
                // Everything that is not a cookie needs review, and how it is cleared depends on
                // the group.
                if (group.kind == model::PrivacyKind::clipboardInsight) {
                    item.deletionMethod = model::DeletionMethod::clearClipboard();
                    item.sizeBytes = 0;  // the clipboard's text takes no room on the disk
                } else if (group.id == "recents:terminal_history") {
                    item.deletionMethod = model::DeletionMethod::truncateFile();
                } else {
                    item.deletionMethod = model::DeletionMethod::remove();
                }
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

void registerDuplicateAndPrivacyScanners(CleanerEngine& engine, CategorySources sources) {
    // The home folder and both store paths are taken from the table once, at registration, and
    // captured by value.
    engine.setScanner(ScannerID::duplicates, [home = sources.table.home,
                                              store = scanners::mediaFingerprintStorePath(sources.table),
                                              digestStore = scanners::contentDigestStorePath(sources.table)](CleanerEngine& e) {
        scanners::DuplicateScanner::ScanOptions options;  // the engine's limits are the defaults
        // The stores exist only inside the nested callbacks, so the scanner and the similar-media
        // pass are built and run there, and only the result leaves.
        auto result = scanners::withMediaFingerprintStore(store, [&](scanners::MediaFingerprintStore& fingerprints) {
            return scanners::withStoreAt<scanners::ContentDigestStore>(digestStore, [&](scanners::ContentDigestStore& digests) {
                scanners::SimilarMediaPass similarMedia(options, &e.pool(), &fingerprints);
                similarMedia.setDigestReader(scanners::DigestReader(&digests));
                scanners::DuplicateScanner scanner(options, e.fileSystem(), home, &similarMedia, &e.pool());
                scanner.setDigestReader(scanners::DigestReader(&digests));
                auto found = scanner.scan();
                // A clean holds every member against what the scan compared.
                scanners::recordScannedDigests(found.groups, scanners::DigestReader(&digests));
                return found;
            });
        });
        // A sparse copy frees only the blocks it holds.
        for (auto& group : result.groups) {
            for (auto& member : group.members) {
                if (auto attributes = e.fileSystem().attributes(member.path)) member.allocatedBytes = attributes->allocatedSize;
            }
        }
        // Sorting happens before caching, so the cached groups and the items built from them share
        // one order.
        scanners::DuplicateScanner::sortByReclaimableBytes(result.groups);
        e.cachedDuplicateGroups = std::move(result.groups);
        // Hands the engine the limits the walk reached: the candidate limit, whether media was
        // skipped, and the capped sizes.
        e.setDuplicateWalkStop(std::move(result.candidateLimit), result.mediaSkipped, std::move(result.cappedSizes));
        return duplicateItems(e.cachedDuplicateGroups);
    });
    engine.setScanner(ScannerID::privacy, [sources = std::move(sources)](CleanerEngine& e) {
        // Settings are read at each scan when a provider is given; otherwise the scanner's default
        // options apply.
        const auto options = sources.privacySettings ? sources.privacySettings() : scanners::PrivacyScanner::ScanOptions{};
        scanners::PrivacyScanner scanner(options, e.fileSystem(), sources.table, sources.clipboardCheck);
        e.cachedPrivacyGroups = scanner.scan();
        return privacyItems(e.cachedPrivacyGroups);
    });
}

}  // namespace zentrel::engine
