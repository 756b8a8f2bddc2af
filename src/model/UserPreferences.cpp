/*
 * Reads and writes the program's settings in one DefaultsStore, keeping structured values as JSON
 * text stored as data. Readers turn a missing, unparseable or wrongly typed value into a default
 * or an empty result. The constructor, recordCleaning and takeBackFromCleaning call
 * syncScanSummary so the shared mirror follows the stored figures. The cleaning history and the
 * sweep log are rewritten whole on each change. Undecodable history is copied to a side key, and
 * most sweep-log writers return without writing when the stored log cannot be read.
 */
#include "model/UserPreferences.hpp"

#include "model/DecodingError.hpp"
#include "model/SharedEcosystemState.hpp"
#include "model/StoredMoment.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/RelativeDateFormatter.hpp"
#include "platform/text/Warnings.hpp"

#include <cmath>
#include <iostream>
#include <limits>

namespace zentrel::model {

namespace {

constexpr std::string_view kViewMode = "viewMode";
constexpr std::string_view kCategoryTotals = "lastScanCategoryTotals";
constexpr std::string_view kCategoryDetails = "lastScanCategoryDetails";
constexpr std::string_view kPlan = "lastSmartCleanupPlan";
constexpr std::string_view kLastScanDate = "lastScanDate";
constexpr std::string_view kLastScanFoundBytes = "lastScanFoundBytes";
constexpr std::string_view kAutoScanEnabled = "autoScanEnabled";
constexpr std::string_view kAutoScanIntervalDays = "autoScanIntervalDays";
constexpr std::string_view kCleaningHistory = "cleaningHistory";
constexpr std::string_view kUnreadableCleaningRecords = "cleaningHistoryUnreadable";
constexpr std::string_view kScanAgain = "categoriesToScanAgain";
constexpr std::string_view kTotalFreedAllTime = "totalFreedAllTime";
constexpr std::string_view kSweepLog = "sweepLog";
constexpr std::string_view kUnreadableSweepLog = "sweepLogUnreadable";
constexpr std::string_view kEnergyDigestEnabled = "energyDigestEnabled";
constexpr std::string_view kAutomaticUpdateChecks = "automaticUpdateChecksEnabled";
constexpr std::string_view kMethod = "vietIMEMethod";
constexpr std::string_view kOptions = "vietIMEOptions";
constexpr std::string_view kRuleEngineEnabled = "vietIMERuleEngineEnabled";
constexpr std::string_view kIntegrationMode = "vietIMEIntegrationMode";
constexpr std::string_view kUseMarkedText = "vietIMEUseMarkedText";

// The interval isAutoScanDue uses when the stored one is zero or negative.
constexpr int kDefaultAutoScanDays = 7;

// A damaged record kept aside may hold bytes that are no UTF-8: they are
// stored as U+FFFD rather than failing the write of everything else.
std::string dumped(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Every JSON setting is written as its dumped text in a data value, the form storedJson reads
// back.
void storeJson(platform::DefaultsStore& defaults, std::string_view key, const nlohmann::json& json) {
    defaults.setData(key, platform::bytesOf(dumped(json)));
}

// Decodes with `decode`; none when missing, not JSON or not decodable.
template <class Decode>
auto decodedOrNone(const platform::DefaultsStore& defaults, std::string_view key, Decode decode)
    -> std::optional<decltype(decode(std::declval<const nlohmann::json&>()))> {
    auto json = storedJson(defaults, key);
    if (!json) return std::nullopt;
    // Both decoder errors and the JSON library's own errors become none, so reading a stored value
    // never throws to the caller.
    try {
        return decode(*json);
    } catch (const DecodingError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool booleanDefaultingToTrue(const platform::DefaultsStore& defaults, std::string_view key) {
    // A key never written reads as true; once written, its stored boolean wins, false included.
    return !defaults.contains(key) || defaults.boolean(key);
}

}  // namespace

std::optional<nlohmann::json> storedJson(const platform::DefaultsStore& defaults, std::string_view key) {
    auto data = defaults.data(key);
    if (!data) return std::nullopt;
    // Parsed without exceptions: malformed text gives a discarded value, which is returned as
    // none, just like a missing key.
    auto json = nlohmann::json::parse(platform::textOf(*data), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool automaticUpdateChecksEnabled(const platform::DefaultsStore& defaults) {
    return booleanDefaultingToTrue(defaults, kAutomaticUpdateChecks);
}

std::int64_t truncatedBytes(double value) {
    constexpr double kLimit = 1.15e18;  // about 2^60 bytes, more than any disk holds
    // A non-finite, negative or too large value gives 0, and any other value drops its fraction:
    // 3.9 gives 3, -1 gives 0 and NaN gives 0.
    if (!std::isfinite(value) || value < 0 || value >= kLimit) return 0;
    return static_cast<std::int64_t>(std::trunc(value));
}

UserPreferences::UserPreferences(platform::DefaultsStore& defaults, const platform::Clock& clock,
                                 SharedEcosystemState& shared, std::string language)
    : defaults_(defaults), clock_(clock), shared_(shared), language_(std::move(language)) {
    // Syncs the shared mirror once on construction, from the values already stored.
    shared_.syncScanSummary(*this);
}

void UserPreferences::setViewMode(ViewMode mode) {
    // The mode is read before the write, so viewModeChanged fires only when the stored mode
    // changes. Writing the same mode again stores it but emits nothing.
    const bool changed = mode != viewMode();
    defaults_.setString(kViewMode, mode == ViewMode::advanced ? "advanced" : N_("recommended"));
    if (changed) viewModeChanged.emit(mode);
}

ViewMode UserPreferences::viewMode() const {
    // No stored string, or any string other than "advanced", reads as recommended.
    return defaults_.string(kViewMode).value_or("") == "advanced" ? ViewMode::advanced : ViewMode::recommended;
}

std::map<CategoryType, std::int64_t> UserPreferences::lastScanCategoryTotals() const {
    std::map<CategoryType, std::int64_t> totals;
    auto json = storedJson(defaults_, kCategoryTotals);
    if (!json || !json->is_object()) return totals;
    for (const auto& [key, value] : json->items()) {
        // A value of another type makes the whole map unreadable.
        if (!value.is_number()) return {};
        // Keys that name no known category are skipped rather than failing the map. Values pass
        // through truncatedBytes, so a negative or huge total reads as 0.
        if (auto category = categoryFromRaw(key)) totals[*category] = truncatedBytes(value.get<double>());
    }
    return totals;
}

void UserPreferences::setLastScanCategoryTotals(const std::map<CategoryType, std::int64_t>& totals) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [category, bytes] : totals) object[std::string(rawValue(category))] = static_cast<double>(bytes);
    storeJson(defaults_, kCategoryTotals, object);
    // New totals make the stored details stale, so the details are dropped.
    // setLastScanCategoryFigures writes fresh details after calling this.
    defaults_.remove(kCategoryDetails);
}

std::set<CategoryType> UserPreferences::categoriesToScanAgain() const {
    std::set<CategoryType> categories;
    const auto json = storedJson(defaults_, kScanAgain);
    if (!json || !json->is_array()) return categories;
    // Unlike the totals map, entries that are not strings or name no known category are skipped
    // one by one.
    for (const auto& raw : *json)
        if (const auto category = raw.is_string() ? categoryFromRaw(raw.get<std::string>()) : std::nullopt)
            categories.insert(*category);
    return categories;
}

void UserPreferences::setCategoriesToScanAgain(const std::set<CategoryType>& categories) {
    if (categories.empty()) {
        // An empty set removes the key instead of storing an empty list.
        defaults_.remove(kScanAgain);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto category : categories) list.push_back(std::string(rawValue(category)));
    storeJson(defaults_, kScanAgain, list);
}

std::map<CategoryType, StoredCategoryFigures> UserPreferences::lastScanCategoryFigures() const {
    std::map<CategoryType, StoredCategoryFigures> figures;
    for (const auto& [category, bytes] : lastScanCategoryTotals()) figures[category].bytes = bytes;
    // Counts and dates sit beside the totals; a field missing or of another type is unknown.
    const auto details = storedJson(defaults_, kCategoryDetails);
    if (!details || !details->is_object()) return figures;
    // Only categories with a readable total get details; a details entry for a category without a
    // total is ignored.
    for (auto& [category, figure] : figures) {
        const auto entry = details->find(std::string(rawValue(category)));
        if (entry == details->end() || !entry->is_object()) continue;
        if (const auto items = entry->find("items"); items != entry->end() && items->is_number_integer())
            figure.itemCount = items->get<std::int64_t>();
        if (const auto date = entry->find("scannedAt"); date != entry->end() && date->is_number())
            figure.scannedAt = platform::Date::fromTimeIntervalSince1970(date->get<double>());
    }
    return figures;
}

void UserPreferences::setLastScanCategoryFigures(const std::map<CategoryType, StoredCategoryFigures>& figures) {
    std::map<CategoryType, std::int64_t> totals;
    nlohmann::json details = nlohmann::json::object();
    for (const auto& [category, figure] : figures) {
        totals[category] = figure.bytes;
        nlohmann::json entry = nlohmann::json::object();
        // Counts and dates that are absent are left out of the entry, so they read back as
        // unknown.
        if (figure.itemCount) entry["items"] = *figure.itemCount;
        if (figure.scannedAt) entry["scannedAt"] = figure.scannedAt->timeIntervalSince1970();
        details[std::string(rawValue(category))] = std::move(entry);
    }
    // Order matters: setLastScanCategoryTotals removes the details key, so the details can only be
    // stored after it.
    setLastScanCategoryTotals(totals);
    storeJson(defaults_, kCategoryDetails, details);
}

std::optional<PersistedSmartCleanupPlan> UserPreferences::lastSmartCleanupPlan() const {
    // A damaged plan reads as no plan.
    return decodedOrNone(defaults_, kPlan, decodePlan);
}

void UserPreferences::setLastSmartCleanupPlan(const std::optional<PersistedSmartCleanupPlan>& plan) {
    if (!plan) {
        defaults_.remove(kPlan);
        return;
    }
    storeJson(defaults_, kPlan, encodePlan(*plan));
}

bool UserPreferences::hasSmartCleanupPlan() const {
    auto plan = lastSmartCleanupPlan();
    // A plan whose total truncates to 0, or is negative or not finite, counts as no plan.
    return plan && truncatedBytes(plan->totalBytes) > 0;
}

std::optional<platform::Date> UserPreferences::lastScanDate() const {
    // Stored seconds outside storedMoment's bounds read as no scan date.
    return storedMoment(defaults_.real(kLastScanDate), clock_.now());
}

std::optional<std::string> UserPreferences::lastScanSummary(std::optional<std::int64_t> foundBytes) const {
    const auto lastScan = lastScanDate();
    if (!lastScan) return std::nullopt;
    const auto date = *lastScan;
    // A foundBytes passed in wins over the stored figure.
    const auto found =
        platform::formatByteCount(foundBytes.value_or(truncatedBytes(defaults_.real(kLastScanFoundBytes))));
    // There are two phrasings: one for a scan just now, and one with the abbreviated relative time
    // in the preferences' language.
    if (platform::isJustNow(date, clock_.now()))
        return platform::localizedFormat("Last scan just now \u00B7 found %@", {found});
    return platform::localizedFormat("Last scan %1$@ \u00B7 found %2$@",
                                     {platform::formatRelativeAbbreviated(date, clock_.now(), language_), found});
}

bool UserPreferences::isAutoScanDue() const {
    if (!defaults_.boolean(kAutoScanEnabled)) return false;
    const auto lastScan = lastScanDate();
    // With auto-scan on and no valid last scan, a scan is due at once.
    if (!lastScan) return true;
    const auto stored = defaults_.integer(kAutoScanIntervalDays);
    const double days = stored > 0 ? static_cast<double>(stored) : kDefaultAutoScanDays;
    // Days are compared as seconds: the default of 7 days is 604800 seconds since the last scan.
    return clock_.now().timeIntervalSince(*lastScan) >= days * 24 * 3600;
}

std::vector<CleaningRecord> UserPreferences::cleaningHistory() const {
    std::vector<nlohmann::json> damaged;
    // If the history cannot be read as a whole, this gives an empty list. Single damaged records
    // are collected by the decoder and only logged, never returned.
    auto history = decodedOrNone(defaults_, kCleaningHistory, [&damaged](const nlohmann::json& json) {
                       return decodeCleaningHistory(json, &damaged);
                   }).value_or(std::vector<CleaningRecord>{});
    for (const auto& record : damaged) platform::notice("Skipped a damaged cleaning record: " + dumped(record));
    return history;
}

std::vector<nlohmann::json> UserPreferences::unreadableCleaningRecords() const {
    auto kept = storedJson(defaults_, kUnreadableCleaningRecords).value_or(nlohmann::json::array());
    // A side value that is not a list is treated as one record, so callers always get a list.
    if (!kept.is_array()) kept = nlohmann::json::array({kept});
    return {kept.begin(), kept.end()};
}

void UserPreferences::setCleaningHistory(const std::vector<CleaningRecord>& history) {
    // What the stored history holds that cannot be read is kept aside, never
    // dropped by this write: a damaged record, or the whole of a history that
    // is no list.
    std::vector<nlohmann::json> damaged;
    if (const auto stored = defaults_.data(kCleaningHistory)) {
        const auto json = storedJson(defaults_, kCleaningHistory);
        // A value that is not JSON, or not a list, is kept whole as its raw text inside a JSON
        // string.
        if (!json || !json->is_array()) {
            damaged.emplace_back(platform::textOf(*stored));
        } else {
            (void)decodeCleaningHistory(*json, &damaged);
        }
    }
    if (!damaged.empty()) {
        auto kept = unreadableCleaningRecords();
        // Records already set aside are not added again, so repeated writes do not grow the side
        // list.
        for (auto& record : damaged)
            if (std::ranges::find(kept, record) == kept.end()) kept.push_back(std::move(record));
        storeJson(defaults_, kUnreadableCleaningRecords, nlohmann::json(kept));
    }
    // The new history replaces the stored one whole, but only after its damaged parts have been
    // copied aside.
    storeJson(defaults_, kCleaningHistory, encodeCleaningHistory(history));
}

std::optional<std::error_code> UserPreferences::recordCleaning(std::int64_t freedBytes, std::int64_t trackerCookies,
                                                               std::optional<platform::Uuid> cleanID) {
    return recordCleaning(freedBytes, clock_.now(), false, trackerCookies, cleanID);
}

std::optional<std::error_code> UserPreferences::recordCleaning(std::int64_t freedBytes, platform::Date date,
                                                               bool interrupted, std::int64_t trackerCookies,
                                                               std::optional<platform::Uuid> cleanID) {
    auto history = cleaningHistory();
    history.push_back({date, freedBytes, interrupted, trackerCookies, cleanID});
    // Keeps the newest records: the oldest are erased from the front, so at most
    // kCleaningHistoryLimit remain.
    if (history.size() > kCleaningHistoryLimit) history.erase(history.begin(), history.end() - kCleaningHistoryLimit);
    setCleaningHistory(history);

    const auto total = truncatedBytes(defaults_.real(kTotalFreedAllTime));
    // The all-time total is stored as a double. A stored value that truncatedBytes rejects counts
    // as 0 before freedBytes is added.
    defaults_.setReal(kTotalFreedAllTime, static_cast<double>(total + freedBytes));
    // Each write holds every value: the last one tells whether the history is saved.
    const auto failure = defaults_.lastWriteFailure();
    shared_.syncScanSummary(*this);
    // The failure is read before syncing, so writes made during the sync do not change what is
    // reported.
    if (failure) return failure;
    return std::nullopt;
}

void UserPreferences::linkLatestCleaningToSweep(const platform::Uuid& sweepID) {
    auto history = cleaningHistory();
    // With no recorded clean there is nothing to link. Otherwise the newest record, which is last
    // in the list, gets the sweep.
    if (history.empty()) return;
    history.back().sweepID = sweepID;
    setCleaningHistory(history);
}

void UserPreferences::takeBackFromCleaning(const platform::Uuid& sweepID, std::int64_t cookies, std::int64_t bytes,
                                           bool sweepUndone) {
    auto history = cleaningHistory();
    const auto record = std::find_if(history.begin(), history.end(), [&](const CleaningRecord& each) {
        return each.sweepID == sweepID;
    });
    // Only the record tied to this sweep changes, and a record already marked undone is left as it
    // is.
    if (record == history.end() || record->undone) return;
    // Example: a record of 500 bytes and 10 cookies, taking back 800 bytes and 4 cookies, becomes
    // 0 bytes and 6 cookies and is not undone. With sweepUndone set, it becomes 0 bytes and 0
    // cookies and is marked undone.
    record->trackerCookies = sweepUndone ? 0 : std::max<std::int64_t>(0, record->trackerCookies - cookies);
    const auto taken = std::min(record->freedBytes, std::max<std::int64_t>(0, bytes));
    record->freedBytes -= taken;
    record->undone = record->trackerCookies == 0 && record->freedBytes == 0;
    setCleaningHistory(history);
    const auto total = truncatedBytes(defaults_.real(kTotalFreedAllTime));
    // The all-time total drops by what was actually taken from the record, and never goes below 0.
    if (taken > 0) defaults_.setReal(kTotalFreedAllTime, static_cast<double>(std::max<std::int64_t>(0, total - taken)));
    shared_.syncScanSummary(*this);
}

StoredSweepLog UserPreferences::storedSweepLog() const {
    std::optional<std::string> text;
    // Tells a missing log, which has no text, from a stored one, which StoredSweepLog decodes.
    // Damage is only logged here, never repaired.
    if (defaults_.contains(kSweepLog)) text = platform::textOf(defaults_.data(kSweepLog).value_or(platform::Bytes{}));
    auto log = StoredSweepLog::decode(text);
    if (!log.readable) platform::notice("The sweep log could not be read; it is left as it is.");
    for (const auto& entry : log.entries) {
        if (!entry.record) platform::notice("Skipped a damaged sweep record: " + entry.damage);
    }
    return log;
}

void UserPreferences::storeSweepLog(const StoredSweepLog& log) {
    defaults_.setData(kSweepLog, platform::bytesOf(log.encode()));
}

std::vector<SweepRecord> UserPreferences::sweepLog() const { return storedSweepLog().records(); }

void UserPreferences::setSweepLog(const std::vector<SweepRecord>& log) { storeSweepLog(StoredSweepLog::of(log)); }

std::optional<std::string> UserPreferences::appendSweepRecord(const SweepRecord& record) {
    auto log = storedSweepLog();
    // An unreadable value is copied to a side key before the log restarts empty, so the write
    // below does not lose it.
    if (!log.readable) {
        // The new record has to be kept; what could not be read is set aside, not lost.
        if (auto unreadable = defaults_.value(kSweepLog)) defaults_.set(kUnreadableSweepLog, *unreadable);
        log = {};
    }
    // Newest first: the record goes to the front, and anything past kSweepLogLimit is cut from the
    // oldest end.
    log.entries.insert(log.entries.begin(), {record, {}, {}});
    if (log.entries.size() > kSweepLogLimit) log.entries.resize(kSweepLogLimit);
    storeSweepLog(log);
    return defaults_.lastWriteError();
}

void UserPreferences::adoptSweepRecords(const std::vector<SweepRecord>& records) {
    auto log = storedSweepLog();
    // An unreadable log is never overwritten here, so nothing is adopted while it cannot be read.
    if (!log.readable) return;
    // IDs from damagedRecordIDs count as known along with the readable records' IDs, so neither
    // kind is adopted again.
    auto known = log.damagedRecordIDs();
    for (const auto& record : log.records()) known.insert(record.id);
    // An undo the log could not record is known from the journal's own record.
    bool marked = false;
    for (auto& entry : log.entries) {
        if (!entry.record) continue;
        for (const auto& kept : records) {
            if (kept.id != entry.record->id) continue;
            for (auto& action : entry.record->actions) {
                const bool undone = std::any_of(kept.actions.begin(), kept.actions.end(), [&](const SweepAction& each) {
                    return each.id == action.id && each.isRestored;
                });
                // Actions are only ever marked restored; an action already restored in the log is
                // never unmarked by the journal.
                if (undone && !action.isRestored) action.isRestored = marked = true;
            }
        }
    }
    const auto now = clock_.now();
    std::vector<SweepRecord> adopted;
    for (const auto& record : records) {
        // A record is adopted only when the log does not know it, it has actions and it has not
        // expired.
        if (!known.contains(record.id) && !record.actions.empty() && !record.isExpired(now)) adopted.push_back(record);
    }
    if (adopted.empty()) {
        // Even with nothing new to add, the log is written when an action was marked restored
        // above.
        if (marked) storeSweepLog(log);
        return;
    }
    for (const auto& record : adopted) log.entries.push_back({record, {}, {}});
    // Newest first, as appended.
    std::stable_sort(log.entries.begin(), log.entries.end(), [](const auto& a, const auto& b) {
        if (!a.record || !b.record) return false;
        return a.record->date.timeIntervalSince1970() > b.record->date.timeIntervalSince1970();
    });
    // After sorting, entries past kSweepLogLimit, which are the oldest, are dropped.
    if (log.entries.size() > kSweepLogLimit) log.entries.resize(kSweepLogLimit);
    storeSweepLog(log);
}

void UserPreferences::pruneExpiredSweepRecords() {
    auto log = storedSweepLog();
    if (!log.readable) return;
    const auto now = clock_.now();
    // Damaged entries have no record and are kept; only readable, expired records are removed.
    std::erase_if(log.entries, [&](const StoredSweepLog::Entry& entry) { return entry.record && entry.record->isExpired(now); });
    storeSweepLog(log);
}

std::optional<std::string> UserPreferences::markSweepActionRestored(const platform::Uuid& recordID,
                                                                    const platform::Uuid& actionID) {
    auto log = storedSweepLog();
    auto entry = std::find_if(log.entries.begin(), log.entries.end(),
                              [&](const auto& e) { return e.record && e.record->id == recordID; });
    // An unknown record or action changes nothing and reports no error.
    if (entry == log.entries.end()) return std::nullopt;
    auto& actions = entry->record->actions;
    auto action = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.id == actionID; });
    if (action == actions.end()) return std::nullopt;
    action->isRestored = true;
    storeSweepLog(log);
    // Returns the store's error from this write, or none when it saved.
    return defaults_.lastWriteError();
}

void UserPreferences::dropSweepRecords(const std::set<platform::Uuid>& sweepIDs) {
    auto log = storedSweepLog();
    if (!log.readable) return;
    const auto dropped = std::erase_if(log.entries, [&](const StoredSweepLog::Entry& entry) {
        return entry.record && sweepIDs.contains(entry.record->id);
    });
    // The log is rewritten only when something was removed.
    if (dropped > 0) storeSweepLog(log);
}

std::set<platform::Uuid> UserPreferences::sweepIDsInLog() const {
    const auto log = storedSweepLog();
    // Includes the IDs from damagedRecordIDs as well as the readable ones, so those records'
    // backup folders also count as in the log.
    auto ids = log.damagedRecordIDs();
    for (const auto& record : log.records()) ids.insert(record.id);
    return ids;
}

std::optional<std::set<platform::Uuid>> UserPreferences::sweepIDsWithBackupsInUse() const {
    const auto log = storedSweepLog();
    // Gives none, not an empty set, when the log is unreadable, so a caller cannot take it to mean
    // that no backups are in use.
    if (!log.readable) return std::nullopt;
    auto ids = log.damagedRecordIDs();
    const auto now = clock_.now();
    for (const auto& record : log.records()) {
        const bool undoable = std::any_of(record.actions.begin(), record.actions.end(),
                                          [](const SweepAction& action) { return !action.isRestored; });
        // A record's backups are in use while at least one of its actions is not restored and the
        // record has not expired. Damaged records always count as in use.
        if (undoable && !record.isExpired(now)) ids.insert(record.id);
    }
    return ids;
}

bool UserPreferences::booleanDefaultingToTrue(std::string_view key) const {
    return model::booleanDefaultingToTrue(defaults_, key);
}

bool UserPreferences::energyDigestEnabled() const { return booleanDefaultingToTrue(kEnergyDigestEnabled); }
bool UserPreferences::automaticUpdateChecksEnabled() const { return model::automaticUpdateChecksEnabled(defaults_); }

void UserPreferences::setAutomaticUpdateChecksEnabled(bool enabled) {
    // Compared with the value before the write, so the signal fires only on a real change; a
    // missing key counts as true.
    const bool changed = enabled != automaticUpdateChecksEnabled();
    defaults_.setBool(kAutomaticUpdateChecks, enabled);
    if (changed) automaticUpdateChecksChanged.emit(enabled);
}

bool UserPreferences::vietIMERuleEngineEnabled() const { return booleanDefaultingToTrue(kRuleEngineEnabled); }
bool UserPreferences::vietIMEUseMarkedText() const { return booleanDefaultingToTrue(kUseMarkedText); }

typing::VietInputMethod UserPreferences::vietIMEMethod() const {
    // A missing or unknown method reads as telex.
    return typing::inputMethodFromRaw(defaults_.string(kMethod).value_or("")).value_or(typing::VietInputMethod::telex);
}

// True once any mode string is stored, even one that integrationModeFromRaw does not know.
bool UserPreferences::hasChosenVietIMEIntegrationMode() const { return defaults_.string(kIntegrationMode).has_value(); }

typing::VietIMEIntegrationMode UserPreferences::vietIMEIntegrationMode() const {
    // A missing or unknown mode reads as cgEvent.
    return typing::integrationModeFromRaw(defaults_.string(kIntegrationMode).value_or(""))
        .value_or(typing::VietIMEIntegrationMode::cgEvent);
}

typing::VietIMEOptions UserPreferences::vietIMEOptions() const {
    auto json = storedJson(defaults_, kOptions);
    // No stored options, or options that are not JSON, give the defaults. Parsed JSON is left to
    // decodeStoredOptions.
    if (!json) return typing::VietIMEOptions::defaultOptions;
    return typing::decodeStoredOptions(*json);
}

void UserPreferences::setVietIMEOptions(const typing::VietIMEOptions& options) {
    defaults_.setData(kOptions, platform::bytesOf(typing::encodeOptions(options).dump()));
}

std::optional<std::string> UserPreferences::setLaunchAtLogin(platform::LoginItemService& loginItems, bool enabled) {
    auto error = enabled ? loginItems.registerApp() : loginItems.unregisterApp();
    // A failure is printed and also returned, so the caller gets the error as well.
    if (error) {
        std::cout << "[Zentrel] Failed to " << (enabled ? "register" : "unregister") << " login item: " << *error
                  << std::endl;
    }
    return error;
}

}  // namespace zentrel::model
