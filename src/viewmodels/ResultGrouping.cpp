/*
 * Turns a scan's flat item list into the grouped views the screens show, namely duplicate groups
 * and privacy groups, and writes the plain-text scan report. Both grouping functions collect items
 * through the local grouped helper, which gathers one category's items by a group id in
 * first-appearance order. They then build model groups and stable-sort them largest first, so
 * groups of equal size keep that order. scanReport keeps the items the advanced view counts and
 * adds the stored last-scan figures of categories it is given. It lays out aligned totals, then
 * one section per category in category order.
 */
#include "viewmodels/ResultGrouping.hpp"

#include "model/CookieDomains.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/DisplayWidth.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "viewmodels/CleanFigureText.hpp"
#include "viewmodels/CountedItems.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <numeric>

namespace zentrel::viewmodels {
namespace {

using model::CleanItem;

// Sizes in the report use the file style of byte counting.
std::string fileSize(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::file); }

// Any subcategory other than the photo and video ones is treated as a document-hash group.
model::DuplicateKind duplicateKind(const std::string& subcategory) {
    if (subcategory == "dup:photo") return model::DuplicateKind::perceptualImage;
    if (subcategory == "dup:video") return model::DuplicateKind::perceptualVideo;
    return model::DuplicateKind::documentHash;
}

// Every subcategory starting with "priv:cookie" is a tracker cookie; anything unrecognized falls
// back to a recents list.
model::PrivacyKind privacyKind(const std::string& subcategory) {
    if (subcategory.starts_with("priv:cookie")) return model::PrivacyKind::trackerCookie;
    if (subcategory == "priv:history") return model::PrivacyKind::browsingHistory;
    if (subcategory == "priv:pasteboard") return model::PrivacyKind::clipboardInsight;
    return model::PrivacyKind::recentsList;
}

// Items of one category that carry a group id, grouped in the order the
// groups first appear, each keeping the items' order.
template <class GroupId>
std::vector<std::pair<std::string, std::vector<const CleanItem*>>> grouped(const std::vector<CleanItem>& items,
                                                                           model::CategoryType category,
                                                                           GroupId groupId) {
    // The groups hold pointers into `items`, so that vector must outlive the result and stay
    // unchanged while it is used.
    std::vector<std::pair<std::string, std::vector<const CleanItem*>>> groups;
    // Maps each group id to its position in `groups`, which keeps first-appearance order while the
    // lookup stays cheap.
    std::map<std::string, std::size_t> index;
    for (const auto& item : items) {
        const auto& id = groupId(item);
        // Items of other categories, or whose group id is empty, are skipped.
        if (item.category != category || !id) continue;
        // emplace inserts only the first time an id is seen: ids a, b, a give groups a and b,
        // where a holds the first and third items.
        auto [at, inserted] = index.emplace(*id, groups.size());
        if (inserted) groups.push_back({*id, {}});
        groups[at->second].second.push_back(&item);
    }
    return groups;
}

}  // namespace

std::vector<model::DuplicateGroup> duplicateGroups(const std::vector<CleanItem>& items) {
    std::vector<model::DuplicateGroup> groups;
    for (const auto& [id, members] : grouped(items, model::CategoryType::duplicates,
                                             [](const CleanItem& item) { return item.duplicateGroupId; })) {
        // A group left with one member is no duplicate set, so it is not shown.
        if (members.size() < 2) continue;
        // The whole group takes its kind from its first member's subcategory.
        model::DuplicateGroup group{id, duplicateKind(members.front()->subcategory), {}};
        for (const auto* item : members) {
            // The path fills both of the first two fields, the three optional fields stay empty,
            // and the keeper flag is copied.
            group.members.push_back({item->path, item->path, item->sizeBytes, std::nullopt, std::nullopt,
                                     std::nullopt, item->isDuplicateKeeper});
        }
        groups.push_back(std::move(group));
    }
    // Only non-keepers count as reclaimable: members of 10 and 20 bytes with the 20-byte one kept
    // give 10.
    const auto reclaimable = [](const model::DuplicateGroup& group) {
        std::int64_t total = 0;
        for (const auto& member : group.members)
            if (!member.isKeeper) total += member.sizeBytes;
        return total;
    };
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const auto& a, const auto& b) { return reclaimable(a) > reclaimable(b); });
    return groups;
}

std::vector<model::PrivacyGroup> privacyGroups(const std::vector<CleanItem>& items) {
    std::vector<model::PrivacyGroup> groups;
    for (const auto& [id, members] : grouped(items, model::CategoryType::privacy,
                                             [](const CleanItem& item) { return item.privacyGroupId; })) {
        // Kind, browser, title and detail all come from the group's first member; the title falls
        // back to the raw name when the friendly name is empty.
        const auto& first = *members.front();
        model::PrivacyGroup group;
        group.id = id;
        group.kind = privacyKind(first.subcategory);
        group.browser = first.privacyBrowser;
        group.title = first.friendlyName.empty() ? first.name : first.friendlyName;
        group.detail = first.friendlyDescription;
        for (const auto* item : members) {
            // A target's key is its path, or the item id when it has none. Every target of a
            // tracker-cookie group is flagged as cookies.
            group.targets.push_back({item->path.empty() ? item->id.string() : item->path, item->name, item->path,
                                     item->privacyDomains, item->sizeBytes,
                                     group.kind == model::PrivacyKind::trackerCookie, item->privacyStoreBusy,
                                     item->privacyCookieCount, item->privacyDomainCookies});
            // The domain count adds up what shownCookieDomains keeps of each target's domains, not
            // the raw domain lists.
            group.trackerDomainCount += static_cast<int>(model::shownCookieDomains(item->privacyDomains).size());
        }
        groups.push_back(std::move(group));
    }
    const auto size = [](const model::PrivacyGroup& group) {
        std::int64_t total = 0;
        for (const auto& target : group.targets) total += target.sizeBytes;
        return total;
    };
    // Groups are ordered by the total size of their targets, largest first.
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) { return size(a) > size(b); });
    return groups;
}

std::string scanReport(const std::vector<CleanItem>& scanned, const std::string& dateText, model::ViewMode mode,
                       const std::optional<std::string>& duplicatesNote,
                       const std::map<model::CategoryType, LastScanFigures>& lastScan, const ShownName& shownName) {
    // Without a shownName function, names and paths appear unchanged.
    const auto shown = [&](const std::string& name) { return shownName ? shownName(name) : name; };
    // Everything found, as the advanced view counts it: a duplicate's keeper stays and is not listed.
    std::vector<CleanItem> items;
    // A duplicate's keeper is filtered out here, so it is neither counted nor listed anywhere
    // below.
    std::ranges::copy_if(scanned, std::back_inserter(items),
                         [](const CleanItem& item) { return countsIn(item, model::ViewMode::advanced); });
    CleanFigure total;
    CleanFigure selected;
    auto found = static_cast<std::int64_t>(items.size());
    for (const auto& item : items) {
        total.add(item);
        if (item.isSelected) selected.add(item);
    }
    using platform::localized;
    using platform::localizedFormat;
    // Stored last-scan figures raise the total and the found count but never the selected figure;
    // an unknown item count adds 0.
    for (const auto& [category, figures] : lastScan) {
        total.bytes += figures.bytes;
        found += figures.itemCount.value_or(0);
    }
    // The figures start in one column, after the widest label as a terminal
    // shows it (not in bytes), in every language.
    constexpr std::array<const char*, 3> kFigureLabels = {N_("Total Found:"), N_("Selected to Clean:"), N_("Items Found:")};
    // The figure column is the widest localized label's display width plus one: labels 12, 18 and
    // 12 wide put every value at column 19.
    std::size_t figureColumn = 0;
    for (const auto* label : kFigureLabels) figureColumn = std::max(figureColumn, platform::displayWidth(localized(label)) + 1);
    const auto figure = [figureColumn](std::string_view label, const std::string& value) {
        return platform::paddedToWidth(localized(label), figureColumn, 1) + value;
    };
    // A heading's rule is as wide as the heading shows.
    const auto rule = [](const std::string& heading, char mark) {
        // A rule matches the heading's display width, so wide characters get a rule as long as
        // they show.
        return std::string(platform::displayWidth(heading), mark);
    };
    const auto title = localized("Zentrel Scan Report");
    const auto byCategory = localized("By Category");
    std::vector<std::string> lines = {
        title,
        rule(title, '='),
        localizedFormat("Date: %@", {dateText}),
        "",
        figure(kFigureLabels[0], sizeText(total.bytes, total.bytesAreAtMost)),
        figure(kFigureLabels[1], sizeText(selected.bytes, selected.bytesAreAtMost)),
        figure(kFigureLabels[2], platform::formatCount(found)),
        "",
        byCategory,
        rule(byCategory, '-'),
    };
    for (auto category : model::kAllCategories) {
        std::vector<CleanItem> members;
        for (const auto& item : items)
            if (item.category == category) members.push_back(item);
        // Only the duplicates section can carry the note, and only when one is given.
        const bool noted = category == model::CategoryType::duplicates && duplicatesNote;
        // Stored figures are used only when no item of the category was listed; the section then
        // shows the stored size and where it came from.
        if (const auto stored = lastScan.find(category); members.empty() && stored != lastScan.end()) {
            const auto& figures = stored->second;
            std::string detail =
                figures.dateText ? platform::localizedFormat("from the last scan on %@", {*figures.dateText})
                                 : platform::localized("from the last scan");
            // With a known count, the detail reads like "12 items, from the last scan on <date>".
            if (figures.itemCount)
                detail = platform::localizedFormat(N_COUNTED("%lld items"), {platform::formatCount(*figures.itemCount)}) + ", " + detail;
            lines.emplace_back();
            lines.push_back(model::categoryTitle(category, mode) + " \u2014 " + fileSize(figures.bytes) + " (" + detail +
                            ")");
            if (noted) lines.push_back("  " + *duplicatesNote);
            continue;
        }
        // An empty category without stored figures is left out, except duplicates with a note,
        // which still get a heading with zero figures.
        if (members.empty() && !noted) continue;
        std::stable_sort(members.begin(), members.end(),
                         [](const CleanItem& a, const CleanItem& b) { return a.sizeBytes > b.sizeBytes; });
        // The heading's figure is built from the section's members alone, not from the report-wide
        // totals.
        const auto figure = CleanFigure::of(members);
        const auto ticked = std::ranges::count_if(members, [](const CleanItem& item) { return item.isSelected; });
        lines.emplace_back();
        lines.push_back(model::categoryTitle(category, mode) + " \u2014 " + cleanFigureText(figure) + " (" +
                        platform::localizedFormat(N_COUNTED("%lld items"), {platform::formatCount(members.size())}) + ", " +
                        platform::localizedFormat("%lld selected", {platform::formatCount(static_cast<std::int64_t>(ticked))}) + ")");
        if (noted) lines.push_back("  " + *duplicatesNote);
        for (const auto& item : members) {
            // Each item line shows its selection as "[x]" or "[ ]", then its name and figure; the
            // path follows on its own line when there is one.
            lines.push_back(std::string("  ") + (item.isSelected ? "[x]" : "[ ]") + " " + shown(item.displayTitle()) + " \u2014 " +
                            cleanFigureText(item));
            if (!item.path.empty()) lines.push_back("      " + localizedFormat("Path: %@", {shown(item.path)}));
        }
    }
    lines.emplace_back();
    lines.push_back(localizedFormat("Generated by Zentrel \u2014 %@", {std::string(kProductAddress)}));

    std::string report;
    // Lines are joined with '\n' and the report has no trailing newline.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) report += '\n';
        report += lines[i];
    }
    return report;
}

}  // namespace zentrel::viewmodels
