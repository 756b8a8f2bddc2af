/*
 * Resolves a name typed on a command line to a category and lists the names that can be typed. A
 * name matches when it equals, ignoring case, the category's short word, or its friendly name or
 * raw value taken as a key, as that key's English text, or as its text in the current language.
 * categoryNamed tries the offered categories in their order and returns the first that matches.
 */
#include "model/CategoryNames.hpp"

#include "model/CategoryTitle.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/LocalizedText.hpp"

#include <algorithm>
#include <array>

namespace zentrel::model {

namespace {

// Each in category order; one word from the title where one is enough.
constexpr std::array<std::string_view, kCategories.size()> kShortNames = {
    "builds", "developer", "projects", "apps",    "system",  "trash",
    "large",  "backups",   "duplicates", "privacy", "startup", "cloud",
};

// Checks the short word first, then each of the two keys in three forms; the first match ends the
// search.
bool names(std::string_view name, const CategoryInfo& entry) {
    if (platform::equalsIgnoringCase(name, shortName(entry.category))) return true;
    const auto& texts = platform::Localization::shared();
    for (const auto key : {entry.friendlyName, entry.rawValue}) {
        if (platform::equalsIgnoringCase(name, key) || platform::equalsIgnoringCase(name, texts.lookupIn("en", key)) ||
            platform::equalsIgnoringCase(name, platform::localized(key)))
            return true;
    }
    return false;
}

}  // namespace

std::string_view shortName(CategoryType category) { return kShortNames[static_cast<std::size_t>(category)]; }

std::optional<CategoryType> categoryNamed(std::string_view name, std::span<const CategoryType> offered) {
    // When two offered categories both match, the earlier one wins; an empty `offered` gives none.
    for (const auto category : offered)
        if (names(name, info(category))) return category;
    return std::nullopt;
}

std::string categoryNameList(std::span<const CategoryType> categories) {
    std::string list;
    for (const auto category : categories) {
        if (!list.empty()) list += ", ";
        // The short word stays the same in every language, while the title in brackets follows the
        // texts' language.
        list += std::string(shortName(category)) + " (" + categoryTitle(category, ViewMode::recommended) + ")";
    }
    return list;
}

}  // namespace zentrel::model
