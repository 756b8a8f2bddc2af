/*
 * Checks the energy records: the daily digest's day keys in a given time zone and calendar, its
 * JSON form and strict reading, and equality of the power and process readings.
 */
#include "model/DailyEnergyDigest.hpp"
#include "model/ProcessEnergyReading.hpp"
#include "model/SystemPowerReading.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentrel::model {
namespace {

// For 1970-01-01 the steps give y=1969, era=4, yoe=369, doy=306 and doe=135080, and
// 4*146097+135080-719468 is 0 days. The default hour is noon.
platform::Date utc(int year, int month, int day, int hour = 12) {
    // Days from civil date (proleptic Gregorian), enough for the dates below.
    const int y = year - (month <= 2 ? 1 : 0);
    // Subtracting 399 first makes the division round down for negative years. The year was already
    // moved back for January and February, so the leap day ends the counted year.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = era * 146097.0 + doe - 719468.0;
    return platform::Date::fromTimeIntervalSince1970(days * 86400 + hour * 3600);
}

TEST(DailyEnergyDigestTest, DayKeysFollowTheCalendarAndItsTimeZone) {
    EXPECT_EQ(DailyEnergyDigest::dayKey(utc(2026, 3, 7), "UTC"), "2026-03-07");
    EXPECT_EQ(DailyEnergyDigest::dayKey(utc(2026, 12, 31), "UTC"), "2026-12-31");
    EXPECT_EQ(DailyEnergyDigest::dayKey(utc(987, 6, 1), "UTC").substr(0, 5), "0987-");
    const auto nearMidnight = utc(2026, 3, 7, 23);
    EXPECT_EQ(DailyEnergyDigest::dayKey(nearMidnight, "UTC"), "2026-03-07");
    // 23:00 UTC is already the next day seven hours east.
    EXPECT_EQ(DailyEnergyDigest::dayKey(nearMidnight, "Asia/Ho_Chi_Minh"), "2026-03-08");
    // The Buddhist era runs 543 years ahead, so 2026 reads as 2569.
    EXPECT_EQ(DailyEnergyDigest::dayKey(utc(2026, 3, 7), "UTC", "th@calendar=buddhist"), "2569-03-07");
}

TEST(DailyEnergyDigestTest, JsonFormAndStrictReading) {
    DailyEnergyDigest digest{"2026-03-07",
                             {{"com.example.heavy", "Heavy", 120.5}, {std::nullopt, "helper", 3.0}},
                             5400.25, 12, platform::Date::fromTimeIntervalSinceReferenceDate(794000000.5)};
    const auto json = toJson(digest);
    // lastUpdated is written as the raw seconds given to the date, and an absent bundle ID is left
    // out rather than written as null.
    EXPECT_EQ(json["lastUpdated"].get<double>(), 794000000.5);
    EXPECT_FALSE(json["topOffenders"][1].contains("bundleID"));
    EXPECT_EQ(dailyEnergyDigestFromJson(json.dump()), digest);
    // Without a bundle ID, an offender's id falls back to its name.
    EXPECT_EQ(digest.topOffenders[1].id(), "helper");
    EXPECT_EQ(digest.topOffenders[0].id(), "com.example.heavy");

    auto nullID = json;
    nullID["topOffenders"][0]["bundleID"] = nullptr;
    ASSERT_TRUE(dailyEnergyDigestFromJson(nullID.dump()));
    EXPECT_EQ(dailyEnergyDigestFromJson(nullID.dump())->topOffenders[0].appID, std::nullopt);

    auto noCount = json;
    noCount.erase("sampleCount");
    // A missing field or a wrongly typed one makes the whole read return nullopt rather than
    // throw.
    EXPECT_EQ(dailyEnergyDigestFromJson(noCount.dump()), std::nullopt);
    auto badName = json;
    badName["topOffenders"][0]["name"] = 5;
    EXPECT_EQ(dailyEnergyDigestFromJson(badName.dump()), std::nullopt);
    EXPECT_EQ(dailyEnergyDigestFromJson("not json"), std::nullopt);
}

TEST(EnergyReadingsTest, ZeroReadingAndEquality) {
    EXPECT_EQ(SystemPowerReading::zero(), (SystemPowerReading{0, 0, 0, 0, platform::Date::distantPast()}));
    EXPECT_NE(SystemPowerReading::zero(), (SystemPowerReading{0, 0, 0, 0, utc(2026, 1, 1)}));
    ProcessEnergyReading a{42, "App", std::nullopt, 1.0, 1.0, 10, false, true};
    auto b = a;
    // An empty app ID is a value, so it differs from none.
    b.appID = "";
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), 42);
}

}  // namespace
}  // namespace zentrel::model
