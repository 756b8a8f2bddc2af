#include "viewmodels/RemovedTrackerCookies.hpp"

#include "model/CookieDomains.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <algorithm>
#include <set>

namespace zentrel::viewmodels {

RemovedTrackerCookies::RemovedTrackerCookies(const std::vector<model::CleanItem>& cleaned) {
    for (const auto& item : cleaned) {
        if (trackerCookieCount(item) < 1) continue;
        const auto& store = item.deletionMethod.trackerCookies()->storePath;
        for (const auto& domain : item.privacyDomains) cookies_.emplace_back(store, model::cookieDomainKey(domain));
    }
}

std::int64_t RemovedTrackerCookies::takeBack(const model::SweepAction& action) {
    if (action.kind != model::SweepActionKind::cookieDomain || !action.originalPath || !action.detail) return 0;
    // The detail names the action's domain, or a whole store's domains joined by ", ".
    std::set<std::string> keys;
    std::string_view rest = *action.detail;
    while (!rest.empty()) {
        const auto comma = rest.find(", ");
        keys.insert(model::cookieDomainKey(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
    }
    const auto before = cookies_.size();
    std::erase_if(cookies_, [&](const auto& cookie) {
        return cookie.first == *action.originalPath && keys.contains(cookie.second);
    });
    return static_cast<std::int64_t>(before - cookies_.size());
}

}  // namespace zentrel::viewmodels
