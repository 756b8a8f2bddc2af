/*
 * Mirrors the last scan's and the last clean's figures into a second settings suite under "eco."
 * keys. The constructor picks that suite, or the standard store when none is given, and copies old
 * standard values across once. syncScanSummary then rewrites every mirrored key from
 * UserPreferences, and removes the date and last-clean keys when there is nothing to show.
 */
#include "model/SharedEcosystemState.hpp"

#include "model/CategoryType.hpp"
#include "model/CleaningRecord.hpp"
#include "model/DecodingError.hpp"
#include "model/UserPreferences.hpp"

#include <algorithm>
#include <iostream>

namespace zentrel::model {

namespace {

constexpr std::string_view kMigrated = "eco.migratedFromStandard";
constexpr std::string_view kLastCleaningDate = "eco.lastCleaningDate";
constexpr std::string_view kLastCleaningFreedBytes = "eco.lastCleaningFreedBytes";

// Each standard key paired with the suite key its value is copied to, unchanged, during migration.
constexpr std::pair<std::string_view, std::string_view> kMigrationPairs[] = {
    {"lastScanDate", "eco.lastScanDate"},
    {"lastScanFoundBytes", "eco.lastScanFoundBytes"},
    {"lastScanItemCount", "eco.lastScanItemCount"},
    {"lastScanCategoryTotals", "eco.lastScanCategoryTotals"},
    {"lastSafeCleanableBytes", "eco.lastSafeCleanableBytes"},
};

void storeLatestCleaning(platform::DefaultsStore& suite, const CleaningRecord& record) {
    suite.setReal(kLastCleaningDate, record.date.timeIntervalSince1970());
    suite.setReal(kLastCleaningFreedBytes, static_cast<double>(record.freedBytes));
}

}  // namespace

SharedEcosystemState::SharedEcosystemState(platform::DefaultsStore* appGroupSuite, platform::DefaultsStore& standard)
    : suite_(appGroupSuite ? *appGroupSuite : standard) {
    // With no suite given, suite_ is the standard store itself, so later syncs write the eco keys
    // into it and nothing is migrated.
    if (appGroupSuite) {
        migrateIfNeeded(standard);
    } else {
        std::cout << "[Zentrel] App Group 'group.com.torvane.zentrel' unavailable \u2014 shared state disabled."
                  << std::endl;
    }
}

void SharedEcosystemState::migrateIfNeeded(const platform::DefaultsStore& standard) {
    // The flag is set at the end whatever was copied, so migration runs at most once per suite,
    // even when the history could not be read.
    if (suite_.boolean(kMigrated)) return;
    for (const auto& [from, to] : kMigrationPairs) {
        if (auto value = standard.value(from)) suite_.set(to, *value);
    }
    if (auto json = storedJson(standard, "cleaningHistory")) {
        try {
            auto latest = latestCleaning(decodeCleaningHistory(*json));
            // A history with no record, or a latest clean that freed nothing, migrates no
            // last-clean keys.
            if (latest && latest->freedBytes >= 1) storeLatestCleaning(suite_, *latest);
        } catch (const DecodingError&) {
            // An unreadable history migrates no clean.
        }
    }
    suite_.setBool(kMigrated, true);
}

void SharedEcosystemState::syncScanSummary(const UserPreferences& preferences) {
    const auto& defaults = preferences.defaults();
    if (const auto lastScan = preferences.lastScanDate()) {
        suite_.setReal("eco.lastScanDate", lastScan->timeIntervalSince1970());
    } else {
        suite_.remove("eco.lastScanDate");
    }
    suite_.setReal("eco.lastScanFoundBytes", static_cast<double>(truncatedBytes(defaults.real("lastScanFoundBytes"))));
    suite_.setInteger("eco.lastScanItemCount", std::max<std::int64_t>(defaults.integer("lastScanItemCount"), 0));
    suite_.setReal("eco.lastSafeCleanableBytes",
                   static_cast<double>(truncatedBytes(defaults.real("lastSafeCleanableBytes"))));

    const auto totals = preferences.lastScanCategoryTotals();
    nlohmann::json object = nlohmann::json::object();
    for (auto category : kAllCategories) {
        auto found = totals.find(category);
        // Every category gets a key, with 0 for any the totals lack, so a reader of the mirror
        // always finds all categories.
        object[std::string(rawValue(category))] = found == totals.end() ? 0.0 : static_cast<double>(found->second);
    }
    suite_.setData("eco.lastScanCategoryTotals", platform::bytesOf(object.dump()));

    auto latest = latestCleaning(preferences.cleaningHistory());
    // The keys are removed rather than set to zero, so the mirror shows no stale clean when the
    // latest record freed nothing, for example after takeBackFromCleaning has taken all its bytes
    // back.
    if (!latest || latest->freedBytes <= 0) {
        suite_.remove(kLastCleaningDate);
        suite_.remove(kLastCleaningFreedBytes);
    } else {
        storeLatestCleaning(suite_, *latest);
    }
}

}  // namespace zentrel::model
