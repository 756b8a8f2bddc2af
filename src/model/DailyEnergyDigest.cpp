/*
 * Stores one day's energy summary as JSON and names days by a year-month-day key. dayKey turns a
 * moment into a calendar date through ICU, in a given time zone and calendar locale. toJson and
 * dailyEnergyDigestFromJson write and read the digest with its offenders, keeping the last update
 * as seconds since the reference date. Reading gives none for text that does not parse and for any
 * field that is missing or has the wrong type.
 */
#include "model/DailyEnergyDigest.hpp"

#include "model/JsonFields.hpp"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <memory>

namespace zentrel::model {

namespace fields = json_fields;

namespace {

// The stored key of an offender's application id, as first written.
constexpr const char* kOffenderAppIDKey = "bundleID";

}  // namespace

std::string DailyEnergyDigest::dayKey(platform::Date date, std::string_view timeZone, std::string_view calendarLocale) {
    // An empty zone name selects the system's default zone.
    std::unique_ptr<icu::TimeZone> zone(
        timeZone.empty() ? icu::TimeZone::createDefault()
                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                               icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
    UErrorCode status = U_ZERO_ERROR;
    // The locale can choose the calendar system whose year, month and day are read; an empty one
    // falls back to "en".
    const icu::Locale locale(calendarLocale.empty() ? "en" : std::string(calendarLocale).c_str());
    // The calendar takes ownership of the zone, which is why it is released from the unique_ptr
    // here.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.release(), locale, status));
    int year = 0, month = 0, day = 0;
    if (U_SUCCESS(status)) {
        // ICU counts time in milliseconds since 1970.
        calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
        // A component the calendar cannot give counts as 0.
        auto component = [&](UCalendarDateFields field, int offset) {
            // Each field starts from the status left by setTime, so a failed setTime turns all
            // three fields into 0.
            UErrorCode fieldStatus = status;
            const int value = calendar->get(field, fieldStatus);
            return U_SUCCESS(fieldStatus) ? value + offset : 0;
        };
        year = component(UCAL_YEAR, 0);
        // ICU counts months from 0, hence the offset of 1.
        month = component(UCAL_MONTH, 1);
        day = component(UCAL_DATE, 0);
    }
    char text[32];
    // Year 5, month 2, day 9 prints as "0005-02-09"; a calendar that could not be made gives
    // "0000-00-00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

nlohmann::json toJson(const DailyEnergyDigest& digest) {
    nlohmann::json offenders = nlohmann::json::array();
    for (const auto& offender : digest.topOffenders) {
        nlohmann::json object = {{"name", offender.name}, {"accumulatedScore", offender.accumulatedScore}};
        // The application id is written only when present; a missing key reads back as none.
        if (offender.appID) object[kOffenderAppIDKey] = *offender.appID;
        offenders.push_back(std::move(object));
    }
    return {{"day", digest.day},
            {"topOffenders", std::move(offenders)},
            {"totalPackageJoules", digest.totalPackageJoules},
            {"sampleCount", digest.sampleCount},
            {"lastUpdated", digest.lastUpdated.timeIntervalSinceReferenceDate()}};
}

std::optional<DailyEnergyDigest> dailyEnergyDigestFromJson(std::string_view text) {
    // With exceptions off, text that does not parse yields a discarded value, which is not an
    // object.
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    try {
        fields::expectObject(json, "DailyEnergyDigest");
        DailyEnergyDigest digest;
        digest.day = fields::text(json, "day");
        const auto& offenders = fields::required(json, "topOffenders");
        // A topOffenders field that is not an array gives none directly rather than through an
        // exception.
        if (!offenders.is_array()) return std::nullopt;
        for (const auto& offender : offenders) {
            fields::expectObject(offender, "EnergyOffenderRecord");
            digest.topOffenders.push_back({fields::optionalText(offender, kOffenderAppIDKey),
                                           fields::text(offender, "name"),
                                           fields::number(offender, "accumulatedScore")});
        }
        digest.totalPackageJoules = fields::number(json, "totalPackageJoules");
        digest.sampleCount = fields::integer(json, "sampleCount");
        digest.lastUpdated = fields::referenceDate(json, "lastUpdated");
        return digest;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

}  // namespace zentrel::model
