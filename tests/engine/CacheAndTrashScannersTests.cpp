/*
 * Checks the cache, system-cache and trash-and-downloads scanners against a fake file system, on a
 * macOS host table and on Linux desktop tables. The Linux tables are built for uid 1000 or root.
 * Each test lays out files with exact byte counts and checks several things: which items a scanner
 * offers and in what order, their names and sizes, and whether they are ticked. One test also adds
 * a place guard and checks that what it refuses is neither measured nor ticked.
 */
#include "engine/CacheAndTrashScanners.hpp"
#include "engine/ScanItem.hpp"

#include "doubles/FakeFileSystem.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace zentrel::engine {
namespace {

using ::testing::ElementsAre;

// A fixed "now", so the downloads age cut-offs give the same result on every run.
const platform::Date kNow = platform::Date::fromTimeIntervalSince1970(1'800'000'000);
// Thirty days in seconds: 30 × 86,400.
constexpr double kThirtyDays = 2'592'000;

class CacheAndTrashScannersTest : public ::testing::Test {
protected:
    testing::FakeFileSystem fs;
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    CleanerEngine engine{fs, pool, main};
    const std::string home = "/Users/me";
    const platform::HostTable mac = platform::HostTable::macos(platform::HostLayout::forHome(home, "/"));

    // Size and allocated size are equal, so a measured figure equals the bytes given here.
    void file(const std::string& path, std::int64_t bytes, platform::Date modified = kNow) {
        fs.addFile(path, {.size = bytes, .allocatedSize = bytes, .modified = modified, .contents = {}});
    }
    static std::vector<std::string> names(const CleanerEngine::Items& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item.name);
        return result;
    }
};

TEST_F(CacheAndTrashScannersTest, AppCachesFollowTheTableAndSkipEmptyFolders) {
    file(home + "/Library/Application Support/Slack/Cache/blob", 500);
    file(home + "/Library/Caches/com.apple.Safari/db", 800);
    file(home + "/Library/Application Support/Code/logs/main.log", 300);
    file(home + "/Library/Caches/com.microsoft.VSCode/blob", 200);
    fs.addDirectory(home + "/Library/Application Support/Cursor/logs");
    auto items = scanAppCaches(engine, mac);
    // The order follows the host table's rows, not size (300, 800, 200, 500 bytes), and the empty
    // Cursor logs folder gives no item.
    EXPECT_THAT(names(items), ElementsAre("VS Code Logs", "Safari Cache", "VS Code Cache", "Slack Cache"));
    EXPECT_EQ(items[3].friendlyName, "Slack junk");
    EXPECT_EQ(items[3].friendlyDescription, "Old saved data from Slack that's no longer needed");
    EXPECT_TRUE(items[3].isSelected);
    // Two folders of one application keep their own names.
    EXPECT_EQ(items[0].friendlyName, "VS Code Logs");
    EXPECT_EQ(items[2].friendlyName, "VS Code Cache");
}

TEST_F(CacheAndTrashScannersTest, SystemCachesNeedMoreThanTenMillionBytes) {
    // Exactly 10,000,000 bytes is left out; the limit is strictly more than that, as the "over"
    // folder at one byte more shows.
    file(home + "/Library/Caches/exact/blob", 10'000'000);
    file(home + "/Library/Caches/over/blob", 10'000'001);
    file(home + "/Library/Caches/com.google.Chrome.helper/blob", 50'000'000);  // covered by the app table
    file(home + "/Library/Caches/big.db", 20'000'000);
    // The logs folder is offered at 10 bytes, so the size limit does not apply to it.
    file(home + "/Library/Logs/app.log", 10);
    file("/elsewhere/huge/blob", 90'000'000);
    fs.addSymlink(home + "/Library/Caches/linked", "/elsewhere/huge");  // never offered
    auto items = scanSystemCaches(engine, mac);
    // "big.db" (20 MB) comes before "over" (10 MB). The Chrome helper is left out because an
    // app-cache row claims it, and the link to 90 MB elsewhere is left out too.
    EXPECT_THAT(names(items), ElementsAre("big.db", "over", "User Logs"));
    EXPECT_FALSE(items[1].isSelected);
    EXPECT_FALSE(items[1].isRecommended);
    EXPECT_TRUE(items[2].isSelected);
    EXPECT_EQ(items[2].deletionMethod, model::DeletionMethod::clearDirectoryContents());
}

TEST_F(CacheAndTrashScannersTest, SharedCachesOfALinuxDesktopAreOfferedOnlyWhenTheUserMayDeleteThem) {
    // Built for uid 1000, a user who does not own the shared folders under /var.
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/"), fs, 1000);
    file("/home/me/.cache/mesa_shader_cache/blob", 20'000'000);
    file("/home/me/.cache/google-chrome/Default/blob", 20'000'000);  // an app-cache row
    file("/var/cache/apt/archives/blob", 90'000'000);                // root's, not writable
    file("/var/tmp/systemd-private/blob", 90'000'000);
    // Only the mesa cache, a plain entry of the user's cache folder, is a system cache. The Chrome
    // cache goes to the app-cache scan, and neither /var folder is offered.
    EXPECT_THAT(names(scanSystemCaches(engine, table)), ElementsAre("mesa_shader_cache"));
    EXPECT_THAT(names(scanAppCaches(engine, table)), ElementsAre("Chrome Cache"));
}

TEST_F(CacheAndTrashScannersTest, WhatTheCleanWouldRefuseThroughALinkIsNeitherMeasuredNorTicked) {
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/"), fs, 1000,
                                                         {"/media/usb/.Trash-1000"});
    // With the guard set, paths reached through a link are refused. Here the link is .cache
    // pointing at /disk2 and a Trash pointing at Documents.
    engine.setPlaceGuard(table);
    file("/disk2/cache/google-chrome/Default/blob", 12'000'000);
    fs.addSymlink("/home/me/.cache", "/disk2/cache");
    file("/home/me/Documents/report.pdf", 201'000);
    fs.addSymlink("/media/usb/.Trash-1000", "/home/me/Documents");
    EXPECT_THAT(names(scanAppCaches(engine, table)), ElementsAre());
    EXPECT_THAT(names(scanTrashAndDownloads(engine, table, kNow)), ElementsAre());
    // An item a scanner offers all the same frees nothing and is not ticked.
    auto item = newScanItem("Chrome", "/home/me/.cache/google-chrome", model::CategoryType::appCaches, "Chrome", 9);
    item.isSelected = true;
    // A stub scanner offers the item ticked with 9 bytes. runScanner still zeroes its size and
    // unticks it, so the guard applies to whatever a scanner returns.
    engine.setScanner(ScannerID::appCaches, [item](CleanerEngine&) { return CleanerEngine::Items{item}; });
    const auto offered = engine.runScanner(ScannerID::appCaches);
    EXPECT_TRUE(offered.size() == 1 && offered[0].sizeBytes == 0 && !offered[0].isSelected);
}

TEST_F(CacheAndTrashScannersTest, SharedCachesOfTheSystemAreLabelledAsSystemOnes) {
    // As root (uid 0), the apt cache under /var/cache is offered, while the VM image under
    // /var/tmp is still left out.
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/"), fs, 0);
    file("/home/me/.cache/mesa_shader_cache/blob", 20'000'000);
    file("/var/cache/apt/archives/blob", 90'000'000);
    file("/var/tmp/vm-images/win10.qcow2", 90'000'000);  // kept across reboots
    std::map<std::string, std::string> sections;
    std::map<std::string, std::string> titles;  // each its own, for confirmations and screen readers
    for (const auto& item : scanSystemCaches(engine, table)) {
        sections[item.path] = item.subcategory;
        titles[item.path] = item.displayTitle();
    }
    EXPECT_EQ(sections, (std::map<std::string, std::string>{{"/home/me/.cache/mesa_shader_cache", "User Caches"},
                                                            {"/var/cache/apt", "System Caches"}}));
    EXPECT_EQ(titles, (std::map<std::string, std::string>{{"/home/me/.cache/mesa_shader_cache", "mesa_shader_cache"},
                                                          {"/var/cache/apt", "apt cache"}}));
}

TEST_F(CacheAndTrashScannersTest, ADesktopTrashCountsWhatItHoldsAndIsNoItemWhenEmpty) {
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/"), fs, 1000);
    const std::string trash = "/home/me/.local/share/Trash";
    for (const auto* folder : {"/files", "/info", "/expunged"}) fs.addDirectory(trash + folder);
    // The Trash's own empty folders (files, info, expunged) do not make a Trash item.
    EXPECT_TRUE(scanTrashAndDownloads(engine, table, kNow).empty()) << "its own folders are no junk";

    file(trash + "/files/.hidden-note", 3000);
    file(trash + "/info/.hidden-note.trashinfo", 40);
    const auto items = scanTrashAndDownloads(engine, table, kNow);
    ASSERT_THAT(names(items), ElementsAre("Trash"));
    // 3000 bytes of the hidden file plus 40 of its .trashinfo: the info folder and hidden names
    // both count.
    EXPECT_EQ(items[0].sizeBytes, 3040);
}

// Where the blocks a file shares cannot be read, its size is the most a clean
// frees: the Trash's and a measured folder's figures say "up to".
TEST_F(CacheAndTrashScannersTest, ASizeWhoseSharedBlocksCannotBeReadIsMarkedTheMostItFrees) {
    const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/"), fs, 1000);
    const std::string trash = "/home/me/.local/share/Trash";
    file(trash + "/files/copy.img", 3000);
    file(trash + "/files/own.img", 5000);
    // Makes one of the two trashed files' shared blocks unreadable, so the whole Trash figure
    // becomes "at most".
    fs.makeSharingUnreadable(trash + "/files/copy.img");
    fs.makeSharingUnreadable("/home/me/.cache/thumbnails");
    auto items = scanTrashAndDownloads(engine, table, kNow);
    ASSERT_TRUE(items.size() == 1 && items[0].sizeIsAtMost);
    // Both folders are measured first; then only thumbnails, whose sharing is unreadable, is
    // flagged as an upper bound.
    for (const auto* folder : {"/home/me/.cache/thumbnails", "/home/me/.cache/pip"}) (void)engine.cachedSize(folder);
    items = engine.countFilesOnce({{.path = "/home/me/.cache/thumbnails"}, {.path = "/home/me/.cache/pip"}});
    EXPECT_EQ(std::pair(items[0].sizeIsAtMost, items[1].sizeIsAtMost), std::pair(true, false));
}

TEST_F(CacheAndTrashScannersTest, TheTrashComesFirstThenLargeOldDownloads) {
    file(home + "/.Trash/old.zip", 4096);
    // One second past thirty days. recent.iso below sits at exactly thirty days and is not old
    // enough.
    const auto old = kNow.addingTimeInterval(-kThirtyDays - 1);
    file(home + "/Downloads/movie.mkv", 100'000'001, old);
    // 100,000,000 bytes is not enough; movie.mkv at one byte more is offered.
    file(home + "/Downloads/exactly.iso", 100'000'000, old);
    file(home + "/Downloads/recent.iso", 500'000'000, kNow.addingTimeInterval(-kThirtyDays));
    file(home + "/Downloads/folder/part1", 300'000'000, old);
    // The folder's own date is made old too, so the folder passes the age test as well as the size
    // test.
    fs.setModificationDate(home + "/Downloads/folder", old);

    auto items = scanTrashAndDownloads(engine, mac, kNow);
    // The Trash comes first; then the 300 MB folder comes before the 100 MB film.
    EXPECT_THAT(names(items), ElementsAre("Trash", "folder", "movie.mkv"));
    EXPECT_EQ(items[0].deletionMethod, model::DeletionMethod::emptyTrash());
    EXPECT_EQ(items[0].warningMessage, "Permanently deletes all Trash contents");
    EXPECT_EQ(items[1].sizeBytes, 300'000'000);  // a folder counts what it holds
    EXPECT_FALSE(items[2].isSelected);
    EXPECT_EQ(items[2].warningMessage->rfind("Last modified ", 0), 0u);

    testing::FakeFileSystem empty;
    CleanerEngine bare{empty, pool, main};
    // With no Trash folder and no downloads, the scan offers nothing at all.
    EXPECT_TRUE(scanTrashAndDownloads(bare, mac, kNow).empty());
}

}  // namespace
}  // namespace zentrel::engine
