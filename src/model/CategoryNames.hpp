#pragma once
// The names a person gives a category on a command line: a short English
// word, the same in every language ("trash"), or the title the window and
// the report show ("Trash & Old Files"), in English or in the language of
// the texts. Letter case does not count. The names of earlier versions
// (the stored raw values, "Trash & Downloads") still work.

#include "model/CategoryType.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentrel::model {

[[nodiscard]] std::string_view shortName(CategoryType category);

// The category among `offered` that `name` names, or none.
[[nodiscard]] std::optional<CategoryType> categoryNamed(std::string_view name, std::span<const CategoryType> offered);

// "trash (Trash & Old Files), large (Large Files), ..." in the order given,
// with the titles in the language of the texts.
[[nodiscard]] std::string categoryNameList(std::span<const CategoryType> categories);

}  // namespace zentrel::model
