/*
 * Tests how EnergyStore folds recorded process readings and package power into a daily digest,
 * which it keeps in a defaults store and reads back. Each test drives one store over an in-memory
 * defaults store and a fake clock, so a second store over the same defaults can check what was
 * persisted. Moving the clock forward a day shows that a new day starts an empty digest. Writing
 * bad bytes under the digest key shows how a damaged digest is read.
 */
#include "services/energy/EnergyStore.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/InMemoryDefaultsStore.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace zentrel::services {
namespace {

// Builds an app reading with pid 1 whose CPU percent equals its energy score, and an appID only
// when one is given.
model::ProcessEnergyReading app(std::string name, double score, std::optional<std::string> appID = std::nullopt) {
    return {.pid = 1,
            .name = std::move(name),
            .appID = std::move(appID),
            .energyScore = score,
            .cpuPercent = score,
            .residentBytes = 0,
            .isActive = false,
            .isApp = true};
}

class EnergyStoreTest : public ::testing::Test {
protected:
    testing::InMemoryDefaultsStore defaults;
    testing::FakeClock clock;
    // Declared after defaults and clock, so both exist before the store is built over them.
    EnergyStore store{defaults, clock};
};

TEST_F(EnergyStoreTest, ScoresAndPackageEnergyAccumulateIntoTodaysDigest) {
    // Only this record counts as a sample and adds package energy: 4.0 × 300 = 1200 J. The next
    // record has no power reading but still adds Heavy's score, so Heavy reaches 10 × 300 × 2 =
    // 6000.
    store.record({app("Heavy", 10, "com.example.heavy"), app("Idle", 0.5), app("Light", 2)}, 4.0, 300);
    store.record({app("Heavy", 10, "com.example.heavy")}, std::nullopt, 300);
    store.record({}, 0.0, 300);  // no power reading: not a sample

    auto digest = store.todayDigest();
    EXPECT_EQ(digest.day, model::DailyEnergyDigest::dayKey(clock.now()));
    EXPECT_EQ(digest.sampleCount, 1);
    EXPECT_DOUBLE_EQ(digest.totalPackageJoules, 1200.0);
    auto top = store.topOffenders(5);
    ASSERT_EQ(top.size(), 2u);  // a score at the floor adds nothing
    EXPECT_EQ(top[0].name, "Heavy");
    EXPECT_DOUBLE_EQ(top[0].accumulatedScore, 6000.0);
    EXPECT_EQ(top[1].name, "Light");

    // Stored: a new store over the same defaults sees the same digest.
    EnergyStore reopened(defaults, clock);
    EXPECT_EQ(reopened.loadDailyDigest(), digest);
}

TEST_F(EnergyStoreTest, TheDigestKeepsTheFiveHeaviest) {
    std::vector<model::ProcessEnergyReading> readings;
    // Seven apps scored 1 to 7; the digest keeps the five heaviest, heaviest first, so App2 and
    // App1 drop out.
    for (int i = 1; i <= 7; ++i) readings.push_back(app("App" + std::to_string(i), i));
    store.record(readings, 1.0, 60);
    auto offenders = store.todayDigest().topOffenders;
    ASSERT_EQ(offenders.size(), 5u);
    EXPECT_EQ(offenders.front().name, "App7");
    EXPECT_EQ(offenders.back().name, "App3");
}

TEST_F(EnergyStoreTest, ANewDayStartsAfreshAndADamagedDigestReadsAsEmpty) {
    store.record({app("Heavy", 10)}, 4.0, 300);
    // One day later, todayDigest returns an empty digest keyed to the new day and stores that day
    // under energyLastDigestDay.
    clock.setNow(clock.now().addingTimeInterval(86400));
    auto digest = store.todayDigest();
    EXPECT_EQ(digest.day, model::DailyEnergyDigest::dayKey(clock.now()));
    EXPECT_EQ(digest.sampleCount, 0);
    EXPECT_TRUE(digest.topOffenders.empty());
    EXPECT_TRUE(store.topOffenders(5).empty());
    EXPECT_EQ(defaults.string("energyLastDigestDay"), digest.day);

    // A stored digest with only a wrong-typed day reads as an empty digest for today rather than
    // failing.
    defaults.setData("energyDailyDigest", platform::bytesOf("{\"day\":3}"));
    EXPECT_EQ(store.loadDailyDigest().sampleCount, 0);
    EXPECT_EQ(store.loadDailyDigest().day, digest.day);
}

}  // namespace
}  // namespace zentrel::services
