/*
 * Converts the cleaning history to and from a JSON array and picks its latest record. Encoding
 * always writes date and freedBytes, and writes the other keys only where they differ from their
 * defaults. Decoding reads a missing key back as its default, so a record stored with or without
 * those keys gives the same values. Each entry decodes on its own, so a bad entry costs only
 * itself.
 */
#include "model/CleaningRecord.hpp"

#include "model/DecodingError.hpp"
#include "model/JsonFields.hpp"

#include <nlohmann/json.hpp>

namespace zentrel::model {

nlohmann::json encodeCleaningHistory(const std::vector<CleaningRecord>& records) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& record : records) {
        // The date is stored as seconds since the platform's reference date, and referenceDate
        // reads it back in the same form.
        nlohmann::json entry = {{"date", record.date.timeIntervalSinceReferenceDate()}, {"freedBytes", record.freedBytes}};
        // Only where set, so that a completed clean is stored as before.
        if (record.interrupted) entry["interrupted"] = true;
        // A count of 0 or less is not written and so decodes as 0.
        if (record.trackerCookies > 0) entry["trackerCookies"] = record.trackerCookies;
        if (record.cleanID) entry["cleanID"] = record.cleanID->string();
        if (record.sweepID) entry["sweepID"] = record.sweepID->string();
        if (record.undone) entry["undone"] = true;
        list.push_back(std::move(entry));
    }
    return list;
}

namespace {

CleaningRecord decodeCleaningRecord(const nlohmann::json& entry) {
    json_fields::expectObject(entry, "CleaningRecord");
    const bool interrupted = entry.contains("interrupted") && json_fields::boolean(entry, "interrupted");
    const auto cookies = entry.contains("trackerCookies") ? json_fields::integer(entry, "trackerCookies") : 0;
    CleaningRecord record{json_fields::referenceDate(entry, "date"), json_fields::integer(entry, "freedBytes"),
                          interrupted, cookies};
    if (entry.contains("cleanID")) record.cleanID = json_fields::uuid(entry, "cleanID");
    if (entry.contains("sweepID")) record.sweepID = json_fields::uuid(entry, "sweepID");
    record.undone = entry.contains("undone") && json_fields::boolean(entry, "undone");
    return record;
}

}  // namespace

std::vector<CleaningRecord> decodeCleaningHistory(const nlohmann::json& json, std::vector<nlohmann::json>* damaged) {
    if (!json.is_array()) throw DecodingError("cleaning history: expected an array");
    std::vector<CleaningRecord> records;
    for (const auto& entry : json) {
        try {
            records.push_back(decodeCleaningRecord(entry));
        } catch (const DecodingError&) {
            if (damaged != nullptr) damaged->push_back(entry);
        } catch (const nlohmann::json::exception&) {
            if (damaged != nullptr) damaged->push_back(entry);
        }
    }
    return records;
}

std::optional<CleaningRecord> latestCleaning(const std::vector<CleaningRecord>& records) {
    std::optional<CleaningRecord> latest;
    for (const auto& record : records)
        if (!latest || record.date > latest->date) latest = record;
    return latest;
}

}  // namespace zentrel::model
