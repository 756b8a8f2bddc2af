/*
 * Settles which clean item keeps a path when several scanners list the same file, or list a file
 * below a folder that another item removes. claimPaths first picks one owner per path by category
 * specificity. It then walks the owned paths, each folder before its contents, and drops any path
 * under a kept folder whose clean takes everything below it. Items without a path and duplicate
 * keepers pass through untouched. Last, items of other categories that list a kept duplicate copy
 * are unselected and warned.
 */
#include "model/PathClaims.hpp"

#include "platform/text/Localization.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace zentrel::model {

namespace {

// Most specific first.
constexpr CategoryType kSpecificity[] = {
    CategoryType::privacy,    CategoryType::devTools,   CategoryType::xcode,      CategoryType::devProjects,
    CategoryType::iosBackups, CategoryType::appCaches,  CategoryType::startup,    CategoryType::icloud,
    CategoryType::duplicates, CategoryType::trash,      CategoryType::largeFiles, CategoryType::systemCaches,
};

// Returns the position in kSpecificity, lower meaning more specific; a category missing from the
// table gets the table's size and loses to every listed one.
int specificity(CategoryType category) {
    return static_cast<int>(std::find(std::begin(kSpecificity), std::end(kSpecificity), category) -
                            std::begin(kSpecificity));
}

// Whether the item's clean takes everything below its path with it.
bool removesWhatIsBelow(const CleanItem& item) {
    switch (item.deletionMethod.kind()) {
    case DeletionMethod::Kind::remove:
    case DeletionMethod::Kind::emptyTrash:
    case DeletionMethod::Kind::clearDirectoryContents: return true;
    default: return false;
    }
}

// Items with no path and duplicate keepers take part in no claim and always stay in the result.
bool claims(const CleanItem& item) { return !item.path.empty() && !item.isDuplicateKeeper; }

// Paths ordered so that a folder comes right before everything below it.
bool folderFirst(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Ranking '/' below every other byte sorts "a/b" before "a-b" and "a.c". Plain byte order
        // would put "a-b" (0x2D) and "a.c" (0x2E) between "a" and "a/b" (0x2F), splitting a folder
        // from its contents.
        const auto rank = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
        return rank(x) < rank(y);
    });
}

// The items of other categories that list a file a duplicate group keeps say so.
void noteKeptCopies(std::vector<CleanItem>& items) {
    std::set<std::string> keepers;
    for (const auto& item : items)
        if (item.isDuplicateKeeper && !item.path.empty()) keepers.insert(item.path);
    for (auto& item : items) {
        // Items of the duplicates category itself are left as they are.
        if (item.category == CategoryType::duplicates || !keepers.contains(item.path)) continue;
        item.isSelected = false;
        item.warningMessage =
            platform::localized("The copy kept of a duplicate group: a clean removes it only while another copy stays");
    }
}

}  // namespace

std::vector<CleanItem> claimPaths(std::vector<CleanItem> items) {
    // The item that keeps each path.
    std::map<std::string, std::size_t> owner;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!claims(items[i])) continue;
        auto [found, inserted] = owner.emplace(items[i].path, i);
        // On equal specificity the strict comparison leaves the path with the item listed first.
        if (!inserted && specificity(items[i].category) < specificity(items[found->second].category)) found->second = i;
    }
    std::vector<std::pair<std::string, std::size_t>> byPath(owner.begin(), owner.end());
    std::sort(byPath.begin(), byPath.end(), [](const auto& a, const auto& b) { return folderFirst(a.first, b.first); });
    std::vector<bool> kept(items.size(), false);
    const std::string* folder = nullptr;  // the last kept path that takes what is below it
    for (const auto& [path, index] : byPath) {
        // The '/' check keeps "/a/bc" from counting as below "/a/b". Because of the sort,
        // everything below a folder comes right after it.
        if (folder && path.size() > folder->size() && path.starts_with(*folder) && path[folder->size()] == '/') continue;
        kept[index] = true;
        // Only a folder whose clean takes its contents hides the paths below it; a folder kept
        // with another method, such as eviction, leaves them to their own items.
        if (removesWhatIsBelow(items[index])) folder = &path;
    }
    std::vector<CleanItem> result;
    result.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items that lost their path, to a more specific owner or to a removing folder above, are
        // dropped; the rest keep their input order.
        if (!claims(items[i]) || kept[i]) result.push_back(std::move(items[i]));
    }
    noteKeptCopies(result);
    return result;
}

}  // namespace zentrel::model
