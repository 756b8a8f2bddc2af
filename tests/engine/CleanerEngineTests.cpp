/*
 * Tests CleanerEngine with every scanner replaced by a stub that returns one item named after its
 * scanner. The order of names in a result therefore shows which scanners ran and in what order.
 * Scans started with callbacks are checked only after the test runs the pool's queued work and
 * then drains the main queue. The size tests use a real PosixFileSystem over a TempDir. They
 * compare allocatedSizeOfPath and cachedSize with the allocated sizes the file system reports.
 */
#include "engine/CleanerEngine.hpp"

#include "platform/files/PosixFileSystem.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::engine {
namespace {

// Labels the stubs give their items. These are test names, not scanner output: trashAndDownloads
// yields "trash" and startupItems yields "startup", which is what the expected lists below use.
// The 13 must equal the count of entries.
constexpr std::array<std::pair<ScannerID, const char*>, 13> kScanners = {{
    {ScannerID::xcode, "xcode"},
    {ScannerID::devTools, "devTools"},
    {ScannerID::devProjects, "devProjects"},
    {ScannerID::appCaches, "appCaches"},
    {ScannerID::systemCaches, "systemCaches"},
    {ScannerID::trashAndDownloads, "trash"},
    {ScannerID::iosBackups, "iosBackups"},
    {ScannerID::largeFiles, "largeFiles"},
    {ScannerID::mail, "mail"},
    {ScannerID::duplicates, "duplicates"},
    {ScannerID::privacy, "privacy"},
    {ScannerID::startupItems, "startup"},
    {ScannerID::icloud, "icloud"},
}};

// The fixture installs a stub for each of the 13 ids before any test body runs, so no real folder
// is scanned except by the sizing calls.
class CleanerEngineTest : public ::testing::Test {
protected:
    CleanerEngineTest() {
        // Every scanner finds one item named after itself.
        for (const auto& [id, name] : kScanners) {
            // Each stub ignores the engine it is handed and returns a fresh one-item list on every
            // call.
            engine.setScanner(id, [name = std::string(name)](CleanerEngine&) {
                model::CleanItem item;
                item.name = name;
                return CleanerEngine::Items{item};
            });
        }
    }

    // Flattens items to their names so a whole result, order included, is compared with one
    // EXPECT_EQ.
    std::vector<std::string> names(const CleanerEngine::Items& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item.name);
        return result;
    }

    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    // Declared after fileSystem, pool and main because members initialise in declaration order and
    // the engine is built from all three.
    CleanerEngine engine{fileSystem, pool, main};
    // Progress reports as (fraction, message), in the order the callback received them.
    std::vector<std::pair<double, std::string>> reports;
};

// With both flags false only the six base phases run. Phase i of n reports i/n before it runs, so
// systemCaches, the fourth, reports 3/6 = 0.5. A final 1.0 "Scan complete" follows, giving seven
// reports.
TEST_F(CleanerEngineTest, ABackgroundScanRunsTheSixBasePhases) {
    std::optional<CleanerEngine::Items> result;
    engine.scanCategories(false, false, [&](double f, const std::string& m) { reports.emplace_back(f, m); },
                          [&](CleanerEngine::Items items) { result = std::move(items); });
    // The result is read only after the pool has run and the main queue is drained.
    pool.runAll();
    main.drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(names(*result),
              (std::vector<std::string>{"xcode", "devTools", "appCaches", "systemCaches", "trash", "iosBackups"}));
    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, "Scanning Xcode..."},       {1.0 / 6, "Scanning Dev Tools..."}, {2.0 / 6, "Scanning App Caches..."},
        {3.0 / 6, "Scanning System Caches..."}, {4.0 / 6, "Scanning Trash..."}, {5.0 / 6, "Scanning iOS Backups..."},
        {1.0, "Scan complete"}};
    EXPECT_EQ(reports, expected);
}

// With both flags true the six base phases come first and seven more follow, so 13 phase reports
// plus the completion give 14.
TEST_F(CleanerEngineTest, AUserScanRunsThirteenPhasesInOrder) {
    auto items = engine.runFullScan(true, true, [&](double f, const std::string& m) { reports.emplace_back(f, m); });
    main.drain();
    EXPECT_EQ(names(items), (std::vector<std::string>{"xcode", "devTools", "appCaches", "systemCaches", "trash",
                                                      "iosBackups", "devProjects", "largeFiles", "mail", "duplicates",
                                                      "privacy", "startup", "icloud"}));
    ASSERT_EQ(reports.size(), 14u);
    // Mail is the ninth phase, index 8, so its fraction is 8/13 ≈ 0.615.
    EXPECT_EQ(reports[8], (std::pair<double, std::string>{8.0 / 13, "Scanning Mail..."}));
    EXPECT_EQ(reports[9], (std::pair<double, std::string>{9.0 / 13, "Scanning duplicates..."}));
    // Fractions rise strictly from one report to the next, with no repeats.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
}

// scanCategory runs only the scanner its category maps to, so the appCaches result holds the one
// appCaches stub item.
TEST_F(CleanerEngineTest, CategoryScansUseTheirOwnScannerAndLabels) {
    std::optional<CleanerEngine::Items> result;
    engine.scanCategory(model::CategoryType::appCaches, [&](CleanerEngine::Items items) { result = std::move(items); });
    pool.runAll();
    main.drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(names(*result), std::vector<std::string>{"appCaches"});  // never Mail
    EXPECT_EQ(CleanerEngine::scanningLabel(model::CategoryType::startup), "Scanning startup items...");
    // The trash category is served by the scanner that also covers downloads.
    EXPECT_EQ(CleanerEngine::scannerFor(model::CategoryType::trash), ScannerID::trashAndDownloads);
    // Every category in kAllCategories has a non-empty label.
    for (auto category : model::kAllCategories) EXPECT_FALSE(CleanerEngine::scanningLabel(category).empty());
}

TEST_F(CleanerEngineTest, SizesFilesAndFoldersByAllocationAndCachesPerScan) {
    const auto file = dir.write("one-byte", "x");
    dir.write("folder/one-byte", "x");
    dir.write("hidden-only/.secret", std::string(10000, 's'));
    // The hard link gives one file two names in the folder; the expected folder size below adds
    // its blocks once.
    std::filesystem::create_hard_link(dir / "folder/one-byte", dir / "folder/same-file");
    auto allocated = [&](const std::string& relative) {
        return fileSystem.attributes((dir / relative).string())->allocatedSize;
    };
    EXPECT_EQ(engine.allocatedSizeOfPath(file.string()), allocated("one-byte")) << "a whole block, as removing it frees";
    // A folder counts its own blocks and everything in it, a file with two names once, as removing it frees.
    EXPECT_EQ(engine.allocatedSizeOfPath((dir / "folder").string()), allocated("folder") + allocated("folder/one-byte"));
    // A folder whose only entry is a dot file still counts that file's blocks.
    EXPECT_EQ(engine.allocatedSizeOfPath((dir / "hidden-only").string()),
              allocated("hidden-only") + allocated("hidden-only/.secret"));

    const auto missing = (dir / "missing").string();
    // A missing path sizes to 0, and that 0 is still cached, which is why the count is 1.
    EXPECT_EQ(engine.cachedSize(missing), 0);
    EXPECT_EQ(engine.cachedSizeCount(), 1u);
    const auto growing = (dir / "growing").string();
    dir.write("growing/a", std::string(100000, 'a'));
    // The first call sizes the folder with only file a in it.
    const auto before = engine.cachedSize(growing);
    dir.write("growing/b", std::string(100000, 'b'));
    EXPECT_EQ(engine.cachedSize(growing), before);  // the same scan reuses the size
    (void)engine.runFullScan(false, false, {});
    EXPECT_GT(engine.cachedSize(growing), before);  // a new scan sizes it anew
}

}  // namespace
}  // namespace zentrel::engine
