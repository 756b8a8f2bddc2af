#include "ui/presenters/PrivacyTargetText.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "viewmodels/CleanFigureText.hpp"

namespace zentrel::ui {

std::string privacyTargetFigure(const model::PrivacyTarget& target) {
    if (target.isTrackerOnly && !target.isBusy)
        return platform::localizedFormat(N_COUNTED("%lld tracker cookies"), {platform::formatCount(target.cookieCount)});
    return platform::formatByteCount(target.sizeBytes, platform::ByteCountStyle::file);
}

std::string privacyGroupFigure(const model::PrivacyGroup& group) {
    std::int64_t size = 0;
    std::int64_t cookies = 0;
    for (const auto& target : group.targets) {
        size += target.sizeBytes;
        if (target.isTrackerOnly && !target.isBusy) cookies += target.cookieCount;
    }
    return viewmodels::cleanFigureText(size, cookies);
}

std::string privacyTargetCheckBoxName(const model::PrivacyGroup& group, const model::PrivacyTarget& target) {
    const auto figure = privacyTargetFigure(target);
    const auto label = platform::localized(target.label);
    // A store's label is its figure ("2 tracker cookies"): it is said once.
    auto name = label == figure ? figure : platform::localizedFormat("%@, %@", {label, figure});
    // Several browsers and profiles hold the same kind of store: the row says whose it is.
    if (group.browser) name = platform::localizedFormat("%@, %@", {group.title, name});
    return name;
}

}  // namespace zentrel::ui
