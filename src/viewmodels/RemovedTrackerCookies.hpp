#pragma once
// The tracker cookies the last clean removed, by store and domain, so that
// its figure can follow an undo: an undone cookie action takes back those of
// its store whose domain it names. The other privacy items it cleaned (shell
// histories, recent-files lists) are kept by path, with what they freed.
//
//   RemovedTrackerCookies removed(cleanedItems);
//   removed.count();                          // 6
//   removed.takeBack(undoneCookieAction);     // 2: those of ".x.com" and "x.com"
//   removed.count();                          // 4

#include "model/CleanItem.hpp"
#include "model/SweepRecord.hpp"

#include <cstdint>
#include <optional>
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

    // A cleaned item an undo put back whole, and what it had freed.
    struct PutBack {
        platform::Uuid item;
        std::int64_t bytes = 0;
    };
    // Forgets the file item `action` put back; none when it was no item of the clean.
    std::optional<PutBack> takeBackFile(const model::SweepAction& action);
    // Forgets the cookie items none of whose cookies is still counted as removed.
    std::vector<platform::Uuid> takeBackEmptiedStores();

private:
    struct Domain {
        std::string store;  // its store's path
        std::string key;    // as cookieDomainKey gives it
        std::int64_t cookies = 0;
    };
    struct Item {
        std::string path;
        platform::Uuid id;
        std::int64_t bytes = 0;
    };
    std::vector<Domain> domains_;
    std::vector<Item> stores_;  // cookie items, by their store's path
    std::vector<Item> files_;   // the other privacy items
};

}  // namespace zentrel::viewmodels
