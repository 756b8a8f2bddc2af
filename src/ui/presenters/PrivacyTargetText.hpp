#pragma once
// What a privacy target's row says: beside its check box the size, or for
// tracker cookies (which free no space) their count (cookies, not hosts), and the check box's
// name, which carries that figure too.

#include "model/PrivacyGroup.hpp"

#include <string>

namespace zentrel::ui {

[[nodiscard]] std::string privacyTargetFigure(const model::PrivacyTarget& target);
// A group card's figure: its targets' size, with the tracker cookies they remove counted.
[[nodiscard]] std::string privacyGroupFigure(const model::PrivacyGroup& group);
// "Chrome — Default, 18 tracker cookies" for a browser's store, "Recent files, 4 KB".
[[nodiscard]] std::string privacyTargetCheckBoxName(const model::PrivacyGroup& group, const model::PrivacyTarget& target);

}  // namespace zentrel::ui
