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
        // Where each domain's cookies were not counted, the item's are spread one a domain, the rest on the last.
        const bool counted = item.privacyDomainCookies.size() == item.privacyDomains.size();
        std::int64_t left = trackerCookieCount(item);
        for (std::size_t i = 0; i < item.privacyDomains.size() && left > 0; ++i) {
            const bool last = i + 1 == item.privacyDomains.size();
            const auto cookies = std::min(left, counted ? item.privacyDomainCookies[i] : last ? left : 1);
            domains_.push_back({store, model::cookieDomainKey(item.privacyDomains[i]), cookies});
            left -= cookies;
        }
    }
}

std::int64_t RemovedTrackerCookies::count() const {
    std::int64_t cookies = 0;
    for (const auto& domain : domains_) cookies += domain.cookies;
    return cookies;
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
    const auto before = count();
    std::erase_if(domains_, [&](const Domain& domain) {
        return domain.store == *action.originalPath && keys.contains(domain.key);
    });
    return before - count();
}

}  // namespace zentrel::viewmodels
