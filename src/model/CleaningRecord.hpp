#pragma once
// One clean, as the cleaning history stores it: a completed one, or one that
// stopped part-way when the program was stopped.

#include "platform/text/Date.hpp"
#include "platform/text/Uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrel::model {

struct CleaningRecord {
    platform::Date date;
    std::int64_t freedBytes = 0;
    bool interrupted = false;
    std::int64_t trackerCookies = 0;  // removed by it; they free no space
    // The identity of the clean's ledger, by which a start knows the clean
    // is recorded; none in records of cleans that kept no ledger.
    std::optional<platform::Uuid> cleanID;
    // The privacy sweep it made, whose undo lowers its figures; none without one.
    std::optional<platform::Uuid> sweepID;
    bool undone = false;  // everything it did was undone

    bool operator==(const CleaningRecord&) const = default;
};

[[nodiscard]] nlohmann::json encodeCleaningHistory(const std::vector<CleaningRecord>& records);
// The records that decode; one that lacks a key or has a wrong type is
// skipped alone and, given `damaged`, added to it as it is stored. Throws
// DecodingError when the history is no list at all.
[[nodiscard]] std::vector<CleaningRecord> decodeCleaningHistory(const nlohmann::json& json,
                                                                std::vector<nlohmann::json>* damaged = nullptr);

// The record with the latest date (the first of equal ones); none for an empty list.
[[nodiscard]] std::optional<CleaningRecord> latestCleaning(const std::vector<CleaningRecord>& records);

}  // namespace zentrel::model
