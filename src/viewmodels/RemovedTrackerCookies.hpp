#pragma once
// The tracker cookies the last clean removed, by store and domain, so that
// its figure can follow an undo: an undone cookie action takes back those of
// its store whose domain it names.
//
//   RemovedTrackerCookies removed(cleanedItems);
//   removed.count();                          // 6
//   removed.takeBack(undoneCookieAction);     // 2: those of ".x.com" and "x.com"
//   removed.count();                          // 4

#include "model/CleanItem.hpp"
#include "model/SweepRecord.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zentrel::viewmodels {

class RemovedTrackerCookies {
public:
    RemovedTrackerCookies() = default;
    // Counts as `trackerCookieCount` does, each cookie with its store.
    explicit RemovedTrackerCookies(const std::vector<model::CleanItem>& cleaned);

    [[nodiscard]] std::int64_t count() const;
    // Forgets and counts the cookies `action` put back; 0 for any other kind of action.
    std::int64_t takeBack(const model::SweepAction& action);

private:
    struct Domain {
        std::string store;  // its store's path
        std::string key;    // as cookieDomainKey gives it
        std::int64_t cookies = 0;
    };
    std::vector<Domain> domains_;
};

}  // namespace zentrel::viewmodels
