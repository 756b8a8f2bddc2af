/*
 * Builds the Duplicates page from the scan view model: one card per duplicate group with a row per
 * member, plus the header, the empty-state text and the limit notices. Each row is matched by path
 * to its duplicates scan item through itemsByPath, which supplies the item's id and selection.
 * Only a row that has an item and is not the keeper gets a check box. selectDuplicateCopies builds
 * the same content again and selects exactly those check-box rows, so the page and the selection
 * agree on what counts as a copy. folderFromHome shortens folders under the home folder to a "~"
 * form for display and for spoken names.
 */
#include "ui/presenters/DuplicatesPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "scanners/media/client/MediaExtensions.hpp"
#include "viewmodels/DuplicateWalkNotice.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace zentrel::ui {
namespace {

using model::CategoryType;

// The first duplicates item of each path, in result order. A file may also
// be listed in another category (a large file, say); the duplicates page
// selects what the duplicates clean deletes.
std::unordered_map<std::string, const model::CleanItem*> itemsByPath(const std::vector<model::CleanItem>& items) {
    // emplace leaves an existing entry in place, so a path listed twice keeps its first item.
    std::unordered_map<std::string, const model::CleanItem*> byPath;
    for (const auto& item : items)
        if (item.category == CategoryType::duplicates) byPath.emplace(item.path, &item);
    return byPath;
}

// The row's name as a screen reader says it.
std::string spokenName(const DuplicateMemberContent& row, const std::string& homeFolder, bool deleted) {
    const auto folder = folderFromHome(std::filesystem::path(row.path).parent_path().string(), homeFolder);
    std::string name = row.fileName + ", " + platform::localizedFormat("in %@", {folder});
    if (!row.sizeText.empty()) name += ", " + row.sizeText;
    return name + ", " + (deleted ? platform::localized("will be deleted") : platform::localized("kept"));
}

}  // namespace

std::string folderFromHome(const std::string& folder, const std::string& homeFolder) {
    // With no home folder, or the root as home, nothing is shortened and folders are returned as
    // given.
    if (homeFolder.empty() || homeFolder == "/") return folder;
    // A trailing slash is dropped first: with home "/Users/a/", the folder "/Users/a/Docs" yields
    // "~/Docs".
    const auto home = homeFolder.back() == '/' ? homeFolder.substr(0, homeFolder.size() - 1) : homeFolder;
    if (folder == home) return "~";
    // Requiring the slash keeps "/Users/ab" from matching the home "/Users/a".
    if (folder.starts_with(home + "/")) return "~" + folder.substr(home.size());
    return folder;
}

Pill duplicateKindPill(model::DuplicateKind kind) {
    const auto name = platform::localized(model::displayName(kind));
    switch (kind) {
    // Groups matched by likeness get the ai variant; the exact kinds fall through to the neutral
    // pill below.
    case model::DuplicateKind::perceptualImage: return {name, "photo", PillVariant::ai};
    case model::DuplicateKind::perceptualVideo: return {name, "film", PillVariant::ai};
    case model::DuplicateKind::exactBytes:
    case model::DuplicateKind::documentHash: break;
    }
    // Also reached for any kind value outside the listed cases.
    return {name, "doc.on.doc", PillVariant::neutral};
}

DuplicateResults duplicateResults(const viewmodels::ScanViewModel& vm, const std::string& homeFolder) {
    const auto groups = vm.duplicateGroups();
    const auto byPath = itemsByPath(vm.result().items);
    DuplicateResults results;
    results.headerText = platform::localizedFormat(N_COUNTED("%lld duplicate groups"), {platform::formatCount(groups.size())});
    results.emptyTitle = platform::localized("No duplicates found");
    // The note is built from the duplicate scanner's default minimum file size.
    results.scopeNote = viewmodels::smallFilesNotice(scanners::DuplicateScanner::ScanOptions{}.minFileBytes);
    results.emptyMessage = platform::localized("Pictures, Documents, Downloads, and Desktop look clean.");
    if (const auto notice = viewmodels::duplicateScanNotice(vm.duplicateWalkStop(), vm.duplicateCappedSizes(),
                                                            vm.duplicateMediaSkipped())) {
        results.limitNotice = *notice;
        // Not "look clean": part of them was never looked at.
        if (groups.empty()) results.emptyMessage = results.limitNotice;
    }
    // The scope note is added to whichever empty message was chosen. The media-skipped notice
    // below goes only into limitNotice, because emptyMessage was copied from it before that notice
    // was appended.
    results.emptyMessage += ' ' + results.scopeNote;
    if (const auto skipped = vm.duplicateMediaSkipped(); skipped.notComparedByLook() > 0) {
        if (!results.limitNotice.empty()) results.limitNotice += ' ';
        results.limitNotice += viewmodels::mediaSkippedNotice(skipped);
    }
    results.groups.reserve(groups.size());
    for (const auto& group : groups) {
        const bool exact = group.kind == model::DuplicateKind::exactBytes || group.kind == model::DuplicateKind::documentHash;
        // A keeper frees nothing; an exact one is as large as its copies.
        std::int64_t copyBytes = 0;
        // The maximum is taken over every member, keeper included, and is shown on an exact
        // group's keeper row.
        for (const auto& member : group.members) copyBytes = std::max(copyBytes, member.sizeBytes);
        DuplicateGroupContent card{group.id,
                                exact ? platform::localizedFormat(N_COUNTED("%lld copies"), {platform::formatCount(group.members.size())})
                                      : platform::localized("Similar"),
                                platform::localizedFormat("Free up %@", {group.reclaimableSizeText()}),
                                duplicateKindPill(group.kind),
                                {}};
        for (const auto& member : group.members) {
            DuplicateMemberContent row;
            row.path = member.path;
            row.fileName = std::filesystem::path(member.path).filename().string();
            row.isPicture = scanners::imageExtensions().contains(scanners::lowercasedPathExtension(member.path));
            // A similar group's kept copy has a size of its own, which tells the copies apart.
            row.sizeText = platform::formatByteCount(member.isKeeper && exact ? copyBytes : member.sizeBytes,
                                                     platform::ByteCountStyle::file);
            // A member with no duplicates item in the result keeps no itemId and stays unselected,
            // so it gets no check box.
            if (const auto found = byPath.find(member.path); found != byPath.end()) {
                row.itemId = found->second->id;
                row.isSelected = found->second->isSelected;
            }
            row.showsCheckBox = row.itemId && !member.isKeeper;
            if (member.isKeeper) row.keepPill = Pill{platform::localized("Keep"), "checkmark.seal.fill", PillVariant::safe};
            // Compared by id, so that only the group's last member has no divider after it.
            row.dividerAfter = member.id != group.members.back().id;
            // A row is spoken as "will be deleted" only when it can be checked and is checked;
            // every other row is spoken as kept.
            row.accessibleName = spokenName(row, homeFolder, row.showsCheckBox && row.isSelected);
            // A row without a check box is previewed under its full spoken name, which adds its
            // folder, its size and its kept state.
            row.previewName = platform::localizedFormat("Preview %@", {row.showsCheckBox ? row.fileName : row.accessibleName});
            card.members.push_back(std::move(row));
        }
        results.groups.push_back(std::move(card));
    }
    return results;
}

void selectDuplicateCopies(viewmodels::ScanViewModel& vm) {
    std::set<platform::Uuid> copies;
    // Builds the content without a home folder, which changes only display text. showsCheckBox
    // implies itemId is set, so the dereference below always has a value.
    for (const auto& group : duplicateResults(vm).groups) {
        for (const auto& member : group.members)
            if (member.showsCheckBox) copies.insert(*member.itemId);
    }
    // Hands the set of copy ids to selectOnly, scoped to the duplicates category.
    vm.selectOnly(copies, CategoryType::duplicates);
}

void deselectDuplicates(viewmodels::ScanViewModel& vm) { vm.deselectAll(CategoryType::duplicates); }

}  // namespace zentrel::ui
