/*
 * Records which tracker cookies one clean removed, by store and domain, so that undoing cookie
 * actions can lower the shown figure; the clean's other privacy items are kept by path with the
 * bytes they freed. The constructor fills the domain, store and file lists. takeBack and
 * takeBackFile drop the entries an undone action names, matched by its original path.
 * takeBackEmptiedStores belongs after takeBack, since it reports and forgets the stores that no
 * remaining domain entry points at. count() sums what is left in the domain list.
 */
#include "viewmodels/RemovedTrackerCookies.hpp"

#include "model/CookieDomains.hpp"
#include "viewmodels/CleanFigureText.hpp"

#include <algorithm>
#include <set>

namespace zentrel::viewmodels {

RemovedTrackerCookies::RemovedTrackerCookies(const std::vector<model::CleanItem>& cleaned) {
    for (const auto& item : cleaned) {
        // Items without a tracker cookie are kept only as file items, and only when they are
        // privacy items with a path; every other such item is not recorded at all.
        if (trackerCookieCount(item) < 1) {
            if (item.category == model::CategoryType::privacy && !item.path.empty())
                files_.push_back({item.path, item.id, item.sizeBytes});
            continue;
        }
        // An item with at least one tracker cookie is read through its deletion method's
        // tracker-cookie details, so that pointer must be set for such items; the store path is
        // the key every later lookup matches on.
        const auto& store = item.deletionMethod.trackerCookies()->storePath;
        // Store items carry no bytes; only their id is handed back once the store is emptied.
        stores_.push_back({store, item.id, 0});
        // Where each domain's cookies were not counted, the item's are spread one a domain, the rest on the last.
        const bool counted = item.privacyDomainCookies.size() == item.privacyDomains.size();
        std::int64_t left = trackerCookieCount(item);
        for (std::size_t i = 0; i < item.privacyDomains.size() && left > 0; ++i) {
            const bool last = i + 1 == item.privacyDomains.size();
            // Uncounted, 5 cookies over three domains give 1, 1 and 3. Counted as [2, 4] with 5 in
            // all, they give 2, then min(3, 4) = 3. The loop stops once nothing is left, so later
            // domains get no entry.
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
    // Only cookie-domain actions that name both a store path and a detail can match; anything else
    // takes nothing back.
    if (action.kind != model::SweepActionKind::cookieDomain || !action.originalPath || !action.detail) return 0;
    // The detail names the action's domain, or a whole store's domains joined by ", ".
    std::set<std::string> keys;
    std::string_view rest = *action.detail;
    while (!rest.empty()) {
        const auto comma = rest.find(", ");
        keys.insert(model::cookieDomainKey(rest.substr(0, comma)));
        // "x.com, .y.com" yields the keys of "x.com" and ".y.com"; the set collapses repeated
        // domains, and a detail without ", " is a single key.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
    }
    const auto before = count();
    std::erase_if(domains_, [&](const Domain& domain) {
        return domain.store == *action.originalPath && keys.contains(domain.key);
    });
    // The drop in the total is what this action put back; 0 when no entry matched.
    return before - count();
}

std::optional<RemovedTrackerCookies::PutBack> RemovedTrackerCookies::takeBackFile(const model::SweepAction& action) {
    // Cookie-domain actions are left to takeBack. The first file with the same path is taken and
    // erased, so undoing it a second time returns none.
    if (action.kind == model::SweepActionKind::cookieDomain || !action.originalPath) return std::nullopt;
    const auto found = std::find_if(files_.begin(), files_.end(), [&](const Item& file) { return file.path == *action.originalPath; });
    if (found == files_.end()) return std::nullopt;
    const PutBack back{found->id, found->bytes};
    files_.erase(found);
    return back;
}

std::vector<platform::Uuid> RemovedTrackerCookies::takeBackEmptiedStores() {
    std::vector<platform::Uuid> emptied;
    std::erase_if(stores_, [&](const Item& store) {
        // A store counts as emptied when no domain entry still carries its path; it is erased from
        // the list and its id returned.
        const bool left = std::any_of(domains_.begin(), domains_.end(), [&](const Domain& domain) { return domain.store == store.path; });
        if (!left) emptied.push_back(store.id);
        return !left;
    });
    return emptied;
}

}  // namespace zentrel::viewmodels
