/*
 * Tests the startup-item and iCloud scanner functions on a FakeFileSystem, with FakeICloudStatus
 * answering which paths are downloaded. scanStartupItems reads LaunchAgents folders from a macOS
 * host table or autostart folders from a Linux one. scanICloud offers downloaded iCloud Drive
 * files of at least 10,000,000 bytes that are older than kHalfYear, and keeps the fifty largest of
 * the entries it walks. Time is fixed at kNow so ages are exact.
 */
#include "engine/StartupAndICloudScanners.hpp"

#include "doubles/FakeFileSystem.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace zentrel::engine {
namespace {

using ::testing::ElementsAre;

const platform::Date kNow = platform::Date::fromTimeIntervalSince1970(1'800'000'000);
// 180 days of 86,400 seconds.
constexpr double kHalfYear = 15'552'000;

// Files the test marks as downloaded are current; the rest are not.
class FakeICloudStatus final : public platform::ICloudFileStatus {
public:
    // Always gives an answer, true or false, never an empty optional, and evict returns nullopt
    // for every path.
    [[nodiscard]] std::optional<bool> isDownloaded(const std::string& path) const override {
        return downloaded.contains(path);
    }
    [[nodiscard]] std::optional<std::string> evict(const std::string&) override { return std::nullopt; }
    std::set<std::string> downloaded;
};

class StartupAndICloudScannersTest : public ::testing::Test {
protected:
    testing::FakeFileSystem fs;
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    CleanerEngine engine{fs, pool, main};
    FakeICloudStatus status;
    const std::string home = "/Users/me";
    const platform::HostTable mac = platform::HostTable::macos(platform::HostLayout::forHome(home, "/sys"));
    // iCloud Drive under the home; cloudFile places every test file directly in it.
    const std::string cloud = "/Users/me/Library/Mobile Documents/com~apple~CloudDocs";

    void cloudFile(const std::string& name, std::int64_t bytes, double age, bool downloaded = true) {
        const auto path = cloud + "/" + name;
        fs.addFile(path, {.size = bytes, .allocatedSize = bytes, .modified = kNow.addingTimeInterval(-age), .contents = {}});
        if (downloaded) status.downloaded.insert(path);
    }
    static std::vector<std::string> names(const CleanerEngine::Items& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item.name);
        return result;
    }
};

// The user's agents come before the system's. An agent with a Label is shown by that label; a file
// without one, including a non-plist file, keeps its file name. The item warns and is not
// selected.
TEST_F(StartupAndICloudScannersTest, LaunchAgentsOfTheUserComeBeforeTheComputersAndCarryTheirLabel) {
    fs.addTextFile(home + "/Library/LaunchAgents/com.example.sync.plist",
                   R"(<?xml version="1.0"?><plist version="1.0"><dict><key>Label</key><string>Example Sync</string></dict></plist>)");
    fs.addTextFile(home + "/Library/LaunchAgents/notes.txt", "not a property list");
    fs.addTextFile("/sys/Library/LaunchAgents/com.vendor.updater.plist",
                   R"(<?xml version="1.0"?><plist version="1.0"><dict><key>Program</key><string>/x</string></dict></plist>)");
    auto items = scanStartupItems(engine, mac);
    EXPECT_THAT(names(items), ElementsAre("Example Sync", "notes.txt", "com.vendor.updater.plist"));
    EXPECT_EQ(items[0].warningMessage, "Disabling may affect app functionality");
    EXPECT_FALSE(items[0].isSelected);
}

// old.mov, one day past the half year, is the only file offered. The file at exactly the half
// year, the one a byte under 10,000,000, the one not downloaded and the large old Talk.key are all
// left out. Offered files are evicted rather than deleted.
TEST_F(StartupAndICloudScannersTest, OldLargeDownloadedFilesOnly) {
    cloudFile("old.mov", 10'000'000, kHalfYear + 86400);
    cloudFile("exactly-half-year.mov", 20'000'000, kHalfYear);
    cloudFile("small.mov", 9'999'999, kHalfYear * 2);
    cloudFile("not-local.mov", 30'000'000, kHalfYear * 2, false);
    cloudFile("Talk.key", 40'000'000, kHalfYear * 2);
    auto items = scanICloud(engine, mac, status, kNow);
    EXPECT_THAT(names(items), ElementsAre("old.mov"));
    EXPECT_EQ(items[0].deletionMethod, model::DeletionMethod::evictICloud());

    platform::NoICloudFileStatus none;
    // No status, or a home without the iCloud Drive folder, yields nothing.
    EXPECT_TRUE(scanICloud(engine, mac, none, kNow).empty());
    EXPECT_TRUE(scanICloud(engine, platform::HostTable::macos(platform::HostLayout::forHome("/nobody", "/")), status, kNow).empty());
}

TEST_F(StartupAndICloudScannersTest, TheLargestFiftyOfTheFirstEntries) {
    // Seventy qualifying files sized 10,000,000 + i, so f169 is the largest and comes first.
    for (int i = 0; i < 70; ++i) cloudFile("f" + std::to_string(100 + i), 10'000'000 + i, kHalfYear * 2);
    auto items = scanICloud(engine, mac, status, kNow);
    ASSERT_EQ(items.size(), 50u);
    EXPECT_EQ(items.front().name, "f169");
    ICloudScanLimits limits;
    limits.maxEntries = 11;  // the folder and the first ten files
    // All ten files reached qualify, so all ten are returned.
    EXPECT_EQ(scanICloud(engine, mac, status, kNow, limits).size(), 10u);
}

// Both folders sit under the Linux layout: the user's entry is removable, while the system's is
// read-only and its warning mentions an administrator.
TEST_F(StartupAndICloudScannersTest, TheComputersAutostartEntriesAreListedReadOnly) {
    const auto linux = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/sys"), fs, 1000);
    fs.addTextFile("/home/me/.config/autostart/sync.desktop", "[Desktop Entry]\nName=Sync\n");
    fs.addTextFile("/sys/etc/xdg/autostart/updater.desktop", "[Desktop Entry]\nName=Updater\n");
    const auto items = scanStartupItems(engine, linux);
    ASSERT_EQ(names(items), (std::vector<std::string>{"Sync", "Updater"}));
    EXPECT_FALSE(items[0].isReadOnly);
    EXPECT_TRUE(items[1].isReadOnly);
    EXPECT_NE(items[1].warningMessage->find("administrator"), std::string::npos);
}

// A user entry named like a system one takes its place. Hidden=true, or
// X-GNOME-Autostart-enabled=false even with spaces around "=", hides it and lists nothing.
// Hidden=false lists the user's name, and a Hidden key outside the [Desktop Entry] section is
// ignored.
TEST_F(StartupAndICloudScannersTest, AnAutostartEntryIsListedWhenItStartsSomething) {
    const auto linux = platform::HostTable::linuxDesktop(platform::HostLayout::forHome("/home/me", "/sys"), fs, 1000);
    const std::string user = "/home/me/.config/autostart/", system = "/sys/etc/xdg/autostart/";
    struct Case { std::string userEntry; std::vector<std::string> listed; };
    for (const auto& [userEntry, listed] : std::vector<Case>{
             {"[Desktop Entry]\nName=Mine\nHidden=true\n", {}},
             {"[Desktop Entry]\nName=Mine\nX-GNOME-Autostart-enabled = false\n", {}},
             {"[Desktop Entry]\nName=Mine\nHidden=false\n", {"Mine"}},
             {"[Other]\nHidden=true\n[Desktop Entry]\nName=Mine\n", {"Mine"}}}) {
        // Both files are rewritten each case, so only the user entry's text differs between cases.
        fs.addTextFile(system + "tracker.desktop", "[Desktop Entry]\nName=Tracker\n");
        fs.addTextFile(user + "tracker.desktop", userEntry);
        EXPECT_EQ(names(scanStartupItems(engine, linux)), listed) << userEntry;
    }
    // A link is listed by the entry it leads to, and is what the item removes.
    ASSERT_FALSE(fs.removeItem(user + "tracker.desktop"));
    fs.addTextFile("/usr/share/applications/chat.desktop", "[Desktop Entry]\nName=Chat\n");
    fs.addSymlink(user + "chat.desktop", "/usr/share/applications/chat.desktop");
    // A link to a missing file lists nothing.
    fs.addSymlink(user + "gone.desktop", "/usr/share/applications/gone.desktop");
    const auto items = scanStartupItems(engine, linux);
    ASSERT_EQ(names(items), (std::vector<std::string>{"Chat", "Tracker"}));
    EXPECT_EQ(items[0].path, user + "chat.desktop");
}

}  // namespace
}  // namespace zentrel::engine
