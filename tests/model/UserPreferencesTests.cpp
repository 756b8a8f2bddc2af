/*
 * Checks how UserPreferences reads and writes its keys through a defaults store, and how
 * SharedEcosystemState copies scan and cleaning figures into a second, suite store. Each fixture
 * test builds two in-memory stores, a fake clock, the shared state and the preferences. It then
 * writes raw values straight into a store and reads them back through the typed getters, or the
 * other way round. Bad stored values are read as defaults or skipped while the rest stays
 * readable. Such values include text in the wrong case, values of the wrong type, impossible dates
 * and damaged JSON records. A file-backed round trip and the shared state's one-time migration and
 * latest-clean choice are checked last.
 */
#include "model/SharedEcosystemState.hpp"
#include "model/UserPreferences.hpp"

#include "platform/text/ByteCountFormatter.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/InMemoryDefaultsStore.hpp"
#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zentrel::model {
namespace {

// Members are built in declaration order, so both stores and the clock exist before the shared
// state and the preferences that are handed references to them.
class UserPreferencesTest : public ::testing::Test {
protected:
    testing::InMemoryDefaultsStore standard;
    testing::InMemoryDefaultsStore suite;
    testing::FakeClock clock;
    // The suite store goes in by pointer and the standard store by reference; with a null suite
    // the shared keys fall back to the standard store, as the last test of this file shows.
    SharedEcosystemState shared{&suite, standard};
    UserPreferences prefs{standard, clock, shared};

    // Builds a sweep record stamped now that expires expiresIn seconds later, holding one
    // unrestored fileRemoved action; record(0) expires at the current clock time, which the
    // pruning test counts as already expired.
    SweepRecord record(double expiresIn) {
        return {platform::Uuid::random(), clock.now(), clock.now().addingTimeInterval(expiresIn),
                {{platform::Uuid::random(), SweepActionKind::fileRemoved, "x", {}, {}, {}, false}}, 1};
    }
    static constexpr double kDay = 86400;
};

TEST_F(UserPreferencesTest, AnEmptyStoreReadsAsTheDefaults) {
    EXPECT_EQ(prefs.viewMode(), ViewMode::recommended);
    // Not due even though there was never a scan: auto scan stays off until autoScanEnabled is
    // stored true, unlike the next test.
    EXPECT_FALSE(prefs.isAutoScanDue());
    EXPECT_EQ(prefs.lastScanSummary(), std::nullopt);
    EXPECT_FALSE(prefs.hasSmartCleanupPlan());
    EXPECT_TRUE(prefs.cleaningHistory().empty());
    EXPECT_TRUE(prefs.sweepLog().empty());
    EXPECT_EQ(prefs.vietIMEMethod(), typing::VietInputMethod::telex);
    EXPECT_EQ(prefs.vietIMEIntegrationMode(), typing::VietIMEIntegrationMode::cgEvent);
    EXPECT_TRUE(prefs.energyDigestEnabled());
    EXPECT_TRUE(prefs.vietIMERuleEngineEnabled());
    EXPECT_TRUE(prefs.vietIMEUseMarkedText());
    EXPECT_EQ(prefs.vietIMEOptions(), typing::VietIMEOptions::defaultOptions);
}

TEST_F(UserPreferencesTest, StoredTextsAndBooleansAreReadExactly) {
    // A text must match a stored raw value exactly, case included: "Advanced" falls back to
    // recommended while "advanced" is read.
    standard.setString("viewMode", "Advanced");
    EXPECT_EQ(prefs.viewMode(), ViewMode::recommended);
    standard.setString("viewMode", "advanced");
    EXPECT_EQ(prefs.viewMode(), ViewMode::advanced);
    // "vni" is not a raw value the method getter accepts, so it reads as telex; "VIQR" is, and
    // gives viqr.
    standard.setString("vietIMEMethod", "vni");
    EXPECT_EQ(prefs.vietIMEMethod(), typing::VietInputMethod::telex);
    standard.setString("vietIMEMethod", "VIQR");
    EXPECT_EQ(prefs.vietIMEMethod(), typing::VietInputMethod::viqr);
    standard.setString("vietIMEIntegrationMode", "hybrid");
    EXPECT_EQ(prefs.vietIMEIntegrationMode(), typing::VietIMEIntegrationMode::hybrid);
    standard.setBool("energyDigestEnabled", false);
    // The three boolean keys are stored as a bool, the string "NO" and the integer 0, and each
    // reads false, so the getters accept more than one stored type.
    standard.setString("vietIMEUseMarkedText", "NO");
    standard.setInteger("vietIMERuleEngineEnabled", 0);
    EXPECT_FALSE(prefs.energyDigestEnabled());
    EXPECT_FALSE(prefs.vietIMEUseMarkedText());
    EXPECT_FALSE(prefs.vietIMERuleEngineEnabled());

    auto options = typing::VietIMEOptions::defaultOptions;
    options.quickTelex = true;
    prefs.setVietIMEOptions(options);
    EXPECT_EQ(prefs.vietIMEOptions(), options);
    // One missing or bad key costs only itself.
    standard.setData("vietIMEOptions",
                     platform::bytesOf("{\"quickTelex\":true,\"standaloneW\":1,\"toneRule\":\"modern\"}"));
    // Each field decodes on its own: standaloneW stored as 1 is not taken and keeps its default,
    // while quickTelex and toneRule are read.
    auto expected = typing::VietIMEOptions::defaultOptions;
    expected.quickTelex = true;
    expected.toneRule = typing::VietToneRule::modern;
    EXPECT_EQ(prefs.vietIMEOptions(), expected);
    // A top-level array instead of an object gives no fields at all, so every option is its
    // default.
    standard.setData("vietIMEOptions", platform::bytesOf("[true]"));
    EXPECT_EQ(prefs.vietIMEOptions(), typing::VietIMEOptions::defaultOptions);
}

TEST_F(UserPreferencesTest, AutoScanIsDueOneIntervalAfterTheLastScan) {
    standard.setBool("autoScanEnabled", true);
    EXPECT_TRUE(prefs.isAutoScanDue());  // never scanned
    const double now = clock.now().timeIntervalSince1970();
    // An interval of 0 or below acts as seven days: a scan exactly 7 * 86400 seconds ago is due,
    // and one a second later is not.
    for (auto days : {0, -3}) {
        standard.setInteger("autoScanIntervalDays", days);
        standard.setReal("lastScanDate", now - 7 * kDay);
        EXPECT_TRUE(prefs.isAutoScanDue()) << days;
        standard.setReal("lastScanDate", now - 7 * kDay + 1);
        EXPECT_FALSE(prefs.isAutoScanDue()) << days;
    }
    // With a 2-day interval a scan exactly 172800 seconds ago is already due, so the interval
    // boundary counts as due.
    standard.setInteger("autoScanIntervalDays", 2);
    standard.setReal("lastScanDate", now - 2 * kDay);
    EXPECT_TRUE(prefs.isAutoScanDue());
    standard.setBool("autoScanEnabled", false);
    EXPECT_FALSE(prefs.isAutoScanDue());
}

TEST_F(UserPreferencesTest, LastScanSummaryTellsWhenAndHowMuch) {
    // 2 hours and 5 seconds ago, which the summary rounds down to "2 hr. ago".
    standard.setReal("lastScanDate", clock.now().timeIntervalSince1970() - 2 * 3600 - 5);
    standard.setReal("lastScanFoundBytes", 1'500'000'000.9);
    // The stored 1,500,000,000.9 bytes are truncated to 1,500,000,000 before formatting, and the
    // age and size are joined by a middle dot.
    EXPECT_EQ(prefs.lastScanSummary(), "Last scan 2 hr. ago \u00B7 found " + platform::formatByteCount(1'500'000'000));
}

TEST_F(UserPreferencesTest, StoredFiguresNoScanCouldHaveMadeReadAsMissing) {
    const double now = clock.now().timeIntervalSince1970();
    // A date far too large, negative, only 1000 seconds after 1970, two days in the future, or NaN
    // is each read as no date, and then there is no summary either.
    for (const double date : {1e300, -1.0, 1000.0, now + 2 * kDay, std::nan("")}) {
        standard.setReal("lastScanDate", date);
        EXPECT_EQ(std::tuple(prefs.lastScanDate(), prefs.lastScanSummary()), std::tuple(std::nullopt, std::nullopt)) << date;
    }
    // Negative byte counts and counts as large as 2e18 (which would still fit in a 64-bit integer)
    // all truncate to 0.
    for (const double bytes : {-5.0, 1e300, 2e18}) EXPECT_EQ(truncatedBytes(bytes), 0) << bytes;
    standard.setReal("lastScanDate", now - 60);
    standard.setReal("lastScanFoundBytes", -5);
    // A valid date with negative bytes still gives a summary; the bytes show as 0 and 60 seconds
    // ago reads "1 min. ago".
    EXPECT_EQ(prefs.lastScanSummary(), "Last scan 1 min. ago \u00B7 found " + platform::formatByteCount(0));
}

TEST_F(UserPreferencesTest, CleaningHistoryKeepsTheLastThirtyAndTheAllTimeTotal) {
    // Thirty-one cleans a minute apart, freeing 1 to 31 bytes, so each gets its own date.
    for (int i = 1; i <= 31; ++i) {
        prefs.recordCleaning(i);
        clock.setNow(clock.now().addingTimeInterval(60));
    }
    auto history = prefs.cleaningHistory();
    // Only the newest 30 are kept, oldest first, so the clean that freed 1 byte is dropped.
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front().freedBytes, 2);
    EXPECT_EQ(history.back().freedBytes, 31);
    // The all-time total still counts all 31 cleans: 1 + 2 + ... + 31 = 31 * 32 / 2 = 496.
    EXPECT_EQ(standard.real("totalFreedAllTime"), 31.0 * 32 / 2);
    // The suite store is given the latest clean's freed bytes.
    EXPECT_EQ(suite.real("eco.lastCleaningFreedBytes"), 31.0);
}

// One unreadable record hides none of the others and is not lost by the next
// clean's write; a record keeps the identity of its clean's ledger.
TEST_F(UserPreferencesTest, ADamagedCleaningRecordIsSkippedAloneAndKeptAsideByTheNextWrite) {
    testing::WarningCapture warnings;
    const auto at = [&](double seconds) { return clock.now().addingTimeInterval(seconds); };
    const auto good = encodeCleaningHistory({{at(-300), 10}, {at(-200), 20}, {at(-100), 30}});
    // The date is text rather than a stored date, so this one record cannot be read.
    const nlohmann::json damaged = {{"date", "yesterday"}, {"freedBytes", 5}};
    // The damaged record sits third among four, between the second and third good ones.
    standard.setData("cleaningHistory", platform::bytesOf(nlohmann::json::array({good[0], good[1], damaged, good[2]}).dump()));
    ASSERT_EQ(prefs.cleaningHistory().size(), 3u);
    // rfind with position 0 only matches at the start, so this checks the warning begins with the
    // prefix.
    EXPECT_EQ(warnings.lines().at(0).rfind("[Zentrel] Skipped a damaged cleaning record: ", 0), 0u);

    const auto id = platform::Uuid::random();
    // The three-argument form carries the clean's ID; its result tests false here, as in every
    // recordCleaning call in this test.
    ASSERT_FALSE(prefs.recordCleaning(40, 0, id));
    const auto history = prefs.cleaningHistory();
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history.back().cleanID, id);
    // The write that appended the clean set the damaged record aside rather than dropping it.
    EXPECT_EQ(prefs.unreadableCleaningRecords(), std::vector<nlohmann::json>{damaged});
    ASSERT_FALSE(prefs.recordCleaning(50));
    // A second write leaves exactly one copy aside, not two.
    EXPECT_EQ(prefs.unreadableCleaningRecords(), std::vector<nlohmann::json>{damaged}) << "kept once";

    // A record holding bytes that are not valid UTF-8.
    standard.setData("cleaningHistory", platform::bytesOf("[{\"date\": \"\xfd\xff\"}]"));
    ASSERT_FALSE(prefs.recordCleaning(60)) << "a record of bytes that are no UTF-8 is kept aside, not thrown on";
    // After the write only the new clean is readable, so the history holds one record.
    EXPECT_EQ(prefs.cleaningHistory().size(), 1u);
}

TEST_F(UserPreferencesTest, SweepLogNewestFirstTenAtMostPrunedAtExpiry) {
    std::vector<platform::Uuid> ids;
    for (int i = 0; i < 11; ++i) {
        // Eleven records are appended, each expiring a day from now.
        auto made = record(kDay);
        ids.push_back(made.id);
        (void)prefs.appendSweepRecord(made);
    }
    auto log = prefs.sweepLog();
    // The log keeps ten, newest first, so the first record appended (ids[0]) has fallen off the
    // end.
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front().id, ids.back());
    EXPECT_EQ(log.back().id, ids[1]);

    // record(0) expires exactly now and is pruned; record(1) has a second left and stays.
    prefs.setSweepLog({record(0), record(1)});
    prefs.pruneExpiredSweepRecords();
    ASSERT_EQ(prefs.sweepLog().size(), 1u);
}

TEST_F(UserPreferencesTest, ADamagedSweepRecordIsSkippedReportedAndKeptWhileTheOthersStayUndoable) {
    testing::WarningCapture warnings;
    const auto older = record(kDay), newer = record(kDay);
    const std::string damaged = R"({"id":"x","kind":"nothing"})";
    // Stored newest first, with the damaged record between the two good ones.
    standard.setData("sweepLog", platform::bytesOf("[" + encodeSweepRecord(newer).dump() + "," + damaged + "," +
                                                   encodeSweepRecord(older).dump() + "]"));
    auto log = prefs.sweepLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].id, newer.id);
    EXPECT_EQ(log[1].id, older.id);
    ASSERT_FALSE(warnings.lines().empty());
    EXPECT_EQ(warnings.lines()[0].rfind("[Zentrel] Skipped a damaged sweep record: ", 0), 0u) << warnings.lines()[0];

    // Pruning, marking and appending each write the log back; the damaged record must come through
    // all three writes untouched.
    prefs.pruneExpiredSweepRecords();
    prefs.markSweepActionRestored(older.id, older.actions[0].id);
    (void)prefs.appendSweepRecord(record(kDay));
    log = prefs.sweepLog();
    // The new record goes to the front, so the older one that was marked restored is now third.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[2].actions[0].isRestored);
    const auto stored = nlohmann::json::parse(platform::textOf(*standard.data("sweepLog")));
    // Four stored entries: new, newer, the damaged record at its old place before older, and
    // older.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2], nlohmann::json::parse(damaged)) << "kept as it was stored";
}

TEST_F(UserPreferencesTest, ALogThatIsNoListIsNeverWrittenBack) {
    testing::WarningCapture warnings;
    // A truncated JSON object, so the stored log is not a list at all.
    const auto unreadable = platform::bytesOf(R"({"records":)");
    standard.setData("sweepLog", unreadable);
    EXPECT_TRUE(prefs.sweepLog().empty());
    // Neither pruning nor marking writes back a log it could not read, so the stored bytes stay as
    // they were.
    prefs.pruneExpiredSweepRecords();
    prefs.markSweepActionRestored(platform::Uuid::random(), platform::Uuid::random());
    EXPECT_EQ(standard.data("sweepLog"), unreadable);

    // A new sweep is still recorded; what could not be read is set aside.
    const auto made = record(kDay);
    (void)prefs.appendSweepRecord(made);
    ASSERT_EQ(prefs.sweepLog().size(), 1u);
    EXPECT_EQ(prefs.sweepLog()[0].id, made.id);
    EXPECT_EQ(standard.data("sweepLogUnreadable"), unreadable);
}

TEST_F(UserPreferencesTest, MarkingAnActionRestoredTouchesOnlyThatAction) {
    auto made = record(kDay);
    made.actions.push_back({platform::Uuid::random(), SweepActionKind::cookieDomain, "y", {}, {}, {}, false});
    (void)prefs.appendSweepRecord(made);
    const auto before = standard.data("sweepLog");
    // An unknown record ID with a real action ID, then the real record with an unknown action ID:
    // neither matches, so the stored bytes are unchanged.
    prefs.markSweepActionRestored(platform::Uuid::random(), made.actions[0].id);
    prefs.markSweepActionRestored(made.id, platform::Uuid::random());
    EXPECT_EQ(standard.data("sweepLog"), before);

    // Only the exact record and action pair is marked; the record's other action stays unrestored.
    prefs.markSweepActionRestored(made.id, made.actions[1].id);
    auto actions = prefs.sweepLog().front().actions;
    EXPECT_FALSE(actions[0].isRestored);
    EXPECT_TRUE(actions[1].isRestored);
}

TEST_F(UserPreferencesTest, CategoryTotalsAndThePlan) {
    // Keys are category display names: "Trash & Downloads" maps to trash with 1.9 truncated to 1,
    // and "Junk" is not read as any category.
    standard.setData("lastScanCategoryTotals", platform::bytesOf(R"({"Trash & Downloads":1.9,"Junk":5,"Xcode":7})"));
    EXPECT_EQ(prefs.lastScanCategoryTotals(),
              (std::map<CategoryType, std::int64_t>{{CategoryType::trash, 1}, {CategoryType::xcode, 7}}));
    prefs.setLastScanCategoryTotals({{CategoryType::privacy, 42}});
    EXPECT_EQ(prefs.lastScanCategoryTotals(), (std::map<CategoryType, std::int64_t>{{CategoryType::privacy, 42}}));

    // A plan whose first figure is 0.5 is stored and read back equal, yet hasSmartCleanupPlan says
    // false; the same plan with 2.0 says true.
    PersistedSmartCleanupPlan tiny{0.5, 1, {{"Xcode", 1, 0.5}}};
    prefs.setLastSmartCleanupPlan(tiny);
    EXPECT_EQ(prefs.lastSmartCleanupPlan(), tiny);
    EXPECT_FALSE(prefs.hasSmartCleanupPlan());
    prefs.setLastSmartCleanupPlan(PersistedSmartCleanupPlan{2.0, 1, {{"Xcode", 1, 2.0}}});
    EXPECT_TRUE(prefs.hasSmartCleanupPlan());
    // Setting no plan removes the key rather than storing an empty value.
    prefs.setLastSmartCleanupPlan(std::nullopt);
    EXPECT_FALSE(standard.contains("lastSmartCleanupPlan"));
}

TEST_F(UserPreferencesTest, CategoryFiguresKeepCountsAndDatesBesideTheTotals) {
    const auto scanned = platform::Date::fromTimeIntervalSince1970(1'700'000'000);
    const std::map<CategoryType, StoredCategoryFigures> figures{{CategoryType::trash, {700, 3, scanned}},
                                                                {CategoryType::privacy, {42, 1, std::nullopt}}};
    // Setting figures also stores the totals, which read back as just the sizes.
    prefs.setLastScanCategoryFigures(figures);
    EXPECT_EQ(prefs.lastScanCategoryFigures(), figures);
    EXPECT_EQ(prefs.lastScanCategoryTotals(),
              (std::map<CategoryType, std::int64_t>{{CategoryType::trash, 700}, {CategoryType::privacy, 42}}));

    // A missing or damaged field is unknown; the sizes stay readable.
    standard.setData("lastScanCategoryDetails",
                     platform::bytesOf(R"({"Trash & Downloads":{"items":"three","scannedAt":1.7e9},"Privacy":7})"));
    // Trash keeps its size and scan date but loses its count; privacy keeps only the size from the
    // totals key.
    const std::map<CategoryType, StoredCategoryFigures> damaged{{CategoryType::trash, {700, std::nullopt, scanned}},
                                                                {CategoryType::privacy, {42}}};
    EXPECT_EQ(prefs.lastScanCategoryFigures(), damaged);
    // Sizes stored alone (as earlier versions did) drop the counts that described other sizes.
    prefs.setLastScanCategoryTotals({{CategoryType::trash, 900}});
    EXPECT_EQ(prefs.lastScanCategoryFigures(), (std::map<CategoryType, StoredCategoryFigures>{{CategoryType::trash, {900}}}));
}

TEST(UserPreferencesFileTest, EveryStoredListAndValueSurvivesAFreshStoreOverTheSameFile) {
    testing::TempDir dir;
    testing::FakeClock clock;
    const auto standardFile = dir / "standard.json", suiteFile = dir / "suite.json";
    SweepRecord record{platform::Uuid::random(), clock.now(), clock.now().addingTimeInterval(86400),
                       {{platform::Uuid::random(), SweepActionKind::cookieDomain, "Chrome", "3 hosts", "/b", "/o", false}},
                       77};
    auto options = typing::VietIMEOptions::defaultOptions;
    options.toneRule = typing::VietToneRule::modern;
    const PersistedSmartCleanupPlan plan{300.0, 2, {{"Privacy", 2, 300.0}}};
    {
        platform::JsonFileDefaultsStore standard(standardFile), suite(suiteFile);
        SharedEcosystemState shared(&suite, standard);
        UserPreferences prefs(standard, clock, shared);
        prefs.recordCleaning(4096);
        (void)prefs.appendSweepRecord(record);
        prefs.setLastSmartCleanupPlan(plan);
        prefs.setLastScanCategoryTotals({{CategoryType::privacy, 300}});
        prefs.setVietIMEOptions(options);
    }
    platform::JsonFileDefaultsStore standard(standardFile), suite(suiteFile);
    SharedEcosystemState shared(&suite, standard);
    UserPreferences prefs(standard, clock, shared);
    ASSERT_EQ(prefs.cleaningHistory().size(), 1u);
    EXPECT_EQ(prefs.cleaningHistory()[0].freedBytes, 4096);
    // The fake clock has not moved, so the clean's date reads back exactly as now.
    EXPECT_EQ(prefs.cleaningHistory()[0].date, clock.now());
    ASSERT_EQ(prefs.sweepLog().size(), 1u);
    EXPECT_EQ(prefs.sweepLog()[0].actions, record.actions);
    EXPECT_EQ(prefs.lastSmartCleanupPlan(), plan);
    EXPECT_EQ(prefs.lastScanCategoryTotals(), (std::map<CategoryType, std::int64_t>{{CategoryType::privacy, 300}}));
    EXPECT_EQ(prefs.vietIMEOptions(), options);
    EXPECT_EQ(standard.real("totalFreedAllTime"), 4096.0);
    EXPECT_EQ(suite.real("eco.lastCleaningFreedBytes"), 4096.0);
}

TEST(SharedEcosystemStateTest, FirstRunMigratesThenSynchronises) {
    testing::InMemoryDefaultsStore standard, suite;
    testing::FakeClock clock;
    // Set before the shared state is built, so migration finds it.
    standard.setReal("lastScanFoundBytes", 1000.7);
    SharedEcosystemState shared(&suite, standard);
    UserPreferences prefs(standard, clock, shared);

    // The suite gets the figure truncated to a whole number, and a zero item count stored as an
    // integer.
    EXPECT_EQ(suite.value("eco.lastScanFoundBytes"), platform::DefaultsValue(1000.0));
    EXPECT_EQ(suite.value("eco.lastScanItemCount"), platform::DefaultsValue(std::int64_t{0}));
    EXPECT_EQ(suite.real("eco.lastSafeCleanableBytes"), 0.0);
    // No dates are copied when the standard store holds none.
    EXPECT_FALSE(suite.contains("eco.lastScanDate"));
    EXPECT_FALSE(suite.contains("eco.lastCleaningDate"));
    EXPECT_TRUE(suite.boolean("eco.migratedFromStandard"));
    // The migrated totals object has 12 entries even though none were stored, with iCloud among
    // them at 0.
    auto totals = storedJson(suite, "eco.lastScanCategoryTotals");
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->size(), 12u);
    EXPECT_EQ((*totals)["iCloud"], 0.0);
}

TEST(SharedEcosystemStateTest, TheLatestCleanByDateDecidesAndMigrationRunsOnce) {
    testing::InMemoryDefaultsStore standard, suite;
    testing::FakeClock clock;
    auto at = [](double s) { return platform::Date::fromTimeIntervalSinceReferenceDate(s); };
    // Stored out of date order: the clean at 300 freed 50 bytes and comes before the clean at 100,
    // which freed 70.
    standard.setData("cleaningHistory",
                     platform::bytesOf(encodeCleaningHistory({{at(300), 50}, {at(100), 70}}).dump()));
    standard.setReal("lastScanDate", 1'700'000'000.0);
    // The migration flag is already set, so building the shared state copies nothing: the item
    // count stays 9 and no scan date appears.
    suite.setBool("eco.migratedFromStandard", true);
    suite.setInteger("eco.lastScanItemCount", 9);
    SharedEcosystemState shared(&suite, standard);
    EXPECT_EQ(suite.integer("eco.lastScanItemCount"), 9);  // not copied again
    EXPECT_FALSE(suite.contains("eco.lastScanDate"));

    // Building the preferences syncs the suite: the clean with the latest date wins (50 bytes at
    // 300), not the one listed last or the larger one.
    UserPreferences prefs(standard, clock, shared);
    EXPECT_EQ(suite.real("eco.lastCleaningFreedBytes"), 50.0);
    EXPECT_EQ(suite.real("eco.lastCleaningDate"), at(300).timeIntervalSince1970());
    EXPECT_EQ(suite.real("eco.lastScanDate"), 1'700'000'000.0);

    // A latest clean of nothing removes both keys, even though an older one freed bytes.
    standard.setData("cleaningHistory",
                     platform::bytesOf(encodeCleaningHistory({{at(100), 70}, {at(400), 0}}).dump()));
    // The latest clean is now the one at 400, which freed 0 bytes, so the sync removes both
    // cleaning keys.
    shared.syncScanSummary(prefs);
    EXPECT_FALSE(suite.contains("eco.lastCleaningDate"));
    EXPECT_FALSE(suite.contains("eco.lastCleaningFreedBytes"));
}

TEST(SharedEcosystemStateTest, WithoutTheSuiteTheKeysLandInTheAppsOwnDefaults) {
    testing::InMemoryDefaultsStore standard;
    testing::FakeClock clock;
    ::testing::internal::CaptureStdout();
    // With no suite store a one-line notice goes to standard output naming the shared container.
    SharedEcosystemState shared(nullptr, standard);
    const auto printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "[Zentrel] App Group 'group.com.torvane.zentrel' unavailable \u2014 shared state disabled.\n");
    UserPreferences prefs(standard, clock, shared);
    // The shared keys land in the app's own store, but the migration flag is not written there.
    EXPECT_TRUE(standard.contains("eco.lastScanFoundBytes"));
    EXPECT_FALSE(standard.contains("eco.migratedFromStandard"));
}

}  // namespace
}  // namespace zentrel::model
