/*
 * Tests the cleaner engine's clean run from item list to result: how items are removed, cleared,
 * truncated or backed up, which events and warnings are emitted, how many bytes are freed and
 * which sweep record is written. CleanRunHarness builds an engine with a journal, cookie store,
 * clipboard, no-iCloud status, fake clock and macOS host table, then drives cleanItems by pumping
 * a manual executor and main queue until the result callback fires. CleanRunTest runs on the
 * file-system double to check event order, freed bytes, failure messages, warning lines and the
 * path guard. CleanRunOnDiskTest uses a real temporary home to check privacy backups, sweep
 * records, undo, cookie stores, link swaps, the ledger under a stop or a kill, and duplicate
 * groups. Work advances only when a test calls pool.runAll() and main.drain(), so a test that
 * stops pumping leaves the run part-way.
 */
#include "engine/CleanerEngine.hpp"
#include "engine/DuplicateAndPrivacyCategories.hpp"

#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/FileHashing.hpp"

#include "doubles/CookieStoreFixtures.hpp"
#include "doubles/FakeClock.hpp"
#include "doubles/FakeFileSystem.hpp"
#include "doubles/ListeningSocket.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/PrivateMounts.hpp"
#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;
using model::CategoryType;
using model::CleaningProgressEvent;
using model::CleanItem;
using model::DeletionMethod;
using model::SweepActionKind;
using Event = CleaningProgressEvent::Kind;

// Builds a CleanItem with a fresh random id and the path's last component as its name; for
// "/Users/u/Library/Caches/a" the name is "a", and for an empty path it is empty. sizeBytes is
// only what the scan claimed: the tests below show that freed bytes come from the disk, not from
// this value.
CleanItem itemAt(const std::string& path, CategoryType category, std::int64_t sizeBytes,
                 DeletionMethod method = DeletionMethod::remove()) {
    CleanItem item;
    item.id = platform::Uuid::random();
    item.name = fs::path(path).filename().string();
    item.path = path;
    item.category = category;
    item.sizeBytes = sizeBytes;
    item.deletionMethod = std::move(method);
    return item;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An engine with every collaborator of a clean run, on a file system of the
// test's choice, run step by step on the test's thread.
class CleanRunHarness {
public:
    // The journal keeps its records under journalHome, a real folder: the
    // double's paths never reach it.
    CleanRunHarness(platform::FileSystem& fileSystem, const std::string& home, const std::string& journalHome)
        : journal(journalHome,
                  [guard = PlaceGuard(fileSystem, table(home))](const std::string& path) {
                      // The guard is captured by value, so it lives as long as the journal's
                      // callback; it refuses entry removal for places the host table protects.
                      return guard.refusalOfPlace(path, PlaceGuard::Use::removeEntry);
                  }),
          cookieStore(fileSystem, home),
          services{fileSystem, journal, cookieStore, clipboard, icloud, clock, table(home)},
          engine(fileSystem, pool, main) {
        // Services are attached after construction, so a test can later swap in another set, as
        // the stopped-trash test does with its own clock.
        engine.setCleanServices(services);
    }

    // Each call builds a fresh macOS table for this home with "/" as the root; the constructor
    // calls it twice, once for the guard and once for the services.
    static platform::HostTable table(const std::string& home) {
        return platform::HostTable::macos(platform::HostLayout::forHome(home, "/"));
    }

    // Starts the run, appends every progress event and records how many events had arrived when
    // the result came, so a test can check that the result follows the last event.
    DeleteResult clean(std::vector<CleanItem> items) {
        std::optional<DeleteResult> result;
        engine.cleanItems(
            std::move(items), [this](const CleaningProgressEvent& event) { events.push_back(event); },
            [&](DeleteResult done) {
                eventsBeforeResult = events.size();
                result = std::move(done);
            });
        // Pumps until the result is set or a full pass of the pool and the main queue runs
        // nothing; if work runs out with no result, the EXPECT below fails and an empty
        // DeleteResult is returned so the test can go on.
        while (!result && pool.runAll() + main.drain() > 0) {}
        EXPECT_TRUE(result.has_value());
        return result.value_or(DeleteResult{});
    }

    // Reduces events to (kind, index) pairs so a whole sequence can be compared with one
    // EXPECT_EQ.
    std::vector<std::pair<Event, int>> eventOrder() const {
        std::vector<std::pair<Event, int>> order;
        for (const auto& event : events) order.emplace_back(event.kind, event.index);
        return order;
    }

    // Members are constructed in declaration order, so the executor, queue, clock, clipboard and
    // iCloud status already exist when journal, services and engine are built from them.
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    testing::FakeClock clock;
    platform::MemoryClipboard clipboard;
    platform::NoICloudFileStatus icloud;
    scanners::SweepJournal journal;
    scanners::PrivacyCookieStore cookieStore;
    CleanServices services;
    CleanerEngine engine;
    std::vector<CleaningProgressEvent> events;
    // Set inside the result callback; stays 0 if the result never comes.
    std::size_t eventsBeforeResult = 0;
};

// ---- Runs on the file-system double ----

class CleanRunTest : public ::testing::Test {
protected:
    // A path inside the file-system double only; journalHome is a real temporary folder.
    const std::string home = "/Users/u";
    testing::TempDir journalHome;
    testing::FakeFileSystem fileSystem;
    // Declared after fileSystem and journalHome, so both exist when the harness is built.
    CleanRunHarness harness{fileSystem, home, journalHome.path().string()};
    // Collects the warning lines the run emits, so tests can compare their exact text.
    testing::WarningCapture warnings;
};

// The three caches are removed in order while b refuses changes: b fails, c is still attempted,
// and each item gets a started event followed by its outcome.
TEST_F(CleanRunTest, EventsComeInOrderAndAFailureNeverEndsTheRun) {
    fileSystem.addFile(home + "/Library/Caches/a/blob", {.size = 4096});
    fileSystem.addFile(home + "/Library/Caches/b/blob", {.size = 4096});
    fileSystem.addFile(home + "/Library/Caches/c/blob", {.size = 8192});
    fileSystem.refuseChanges(home + "/Library/Caches/b/blob");
    const auto result = harness.clean({itemAt(home + "/Library/Caches/a", CategoryType::appCaches, 1),
                                       itemAt(home + "/Library/Caches/b", CategoryType::appCaches, 1),
                                       itemAt(home + "/Library/Caches/c", CategoryType::appCaches, 1)});

    // Indexes are the items' positions in the list: 0, 1, 2.
    const std::vector<std::pair<Event, int>> expected = {{Event::started, 0}, {Event::succeeded, 0},
                                                         {Event::started, 1}, {Event::failed, 1},
                                                         {Event::started, 2}, {Event::succeeded, 2}};
    EXPECT_EQ(harness.eventOrder(), expected);
    // All six events arrived before the result callback ran.
    EXPECT_EQ(harness.eventsBeforeResult, 6u) << "the result comes after the last event";
    // events[3] is b's failed event; total is the number of items in the run, 3.
    EXPECT_EQ(harness.events[3].total, 3);
    // Freed bytes are the sizes found on disk, 4096 for a plus 8192 for c, not the 1 each item
    // claimed.
    EXPECT_EQ(result.freed, 4096 + 8192);
    ASSERT_EQ(result.failedKeys, std::vector<std::string>{home + "/Library/Caches/b"});
    // Failure messages are keyed by the item path, and the same text goes into the failed event
    // and the warning line.
    const auto& message = result.failureMessages.at(home + "/Library/Caches/b");
    EXPECT_EQ(harness.events[3].error, message);
    EXPECT_NE(message.find("could not be removed"), std::string::npos) << message;
    EXPECT_EQ(warnings.lines(),
              std::vector<std::string>{"[Zentrel] Could not delete " + home + "/Library/Caches/b: " + message});
    // No sweep record, since no item was a privacy item.
    EXPECT_FALSE(result.sweepRecord);
    EXPECT_FALSE(fileSystem.exists(home + "/Library/Caches/a"));
    EXPECT_TRUE(fileSystem.exists(home + "/Library/Caches/b"));
}

// An empty list still delivers a result, since clean() asserts one came, but sends no event.
TEST_F(CleanRunTest, AnEmptyListSendsNoEventAndFreesNothing) {
    const auto result = harness.clean({});
    EXPECT_TRUE(harness.events.empty());
    EXPECT_EQ(result.freed, 0);
    EXPECT_TRUE(result.failedKeys.empty());
}

// One logs folder has one locked file among four; another folder holds only a locked file. Both
// use clearDirectoryContents.
TEST_F(CleanRunTest, FolderClearsCountWhatWentAndReportWhatStayed) {
    const auto logs = home + "/Library/Logs";
    for (const char* name : {"a.log", "b.log", "c.log", "d.log"}) fileSystem.addFile(logs + "/" + name, {.size = 4096});
    fileSystem.refuseChanges(logs + "/c.log");
    const auto only = home + "/Library/Caches/Locked";
    fileSystem.addFile(only + "/stuck", {.size = 4096});
    fileSystem.refuseChanges(only + "/stuck");

    const auto result =
        harness.clean({itemAt(logs, CategoryType::systemCaches, 1, DeletionMethod::clearDirectoryContents()),
                       itemAt(only, CategoryType::appCaches, 1, DeletionMethod::clearDirectoryContents())});

    // The shared base message; a partial clear appends the count of entries left, a clear that
    // removed nothing does not.
    const std::string base =
        "Could not clear directory contents. Some items may be locked or require different permissions.";
    // a.log, b.log and d.log went, so 3 × 4096 = 12288; the Locked folder adds 0.
    EXPECT_EQ(result.freed, 3 * 4096) << "a partial clear counts what it freed, a failed one nothing";
    EXPECT_EQ(result.failureMessages.at(logs), base + " 1 item(s) could not be deleted.");
    EXPECT_EQ(result.failureMessages.at(only), base);
    EXPECT_TRUE(fileSystem.exists(logs)) << "the folder itself stays";
    // Only the refused entry is left inside the kept folder.
    EXPECT_EQ(fileSystem.contentsOfDirectory(logs), std::vector<std::string>{"c.log"});
    const auto lines = warnings.lines();
    // Four lines: the per-entry line for c.log, the partial-clear summary, one line not checked
    // here, and the failure of the Locked item.
    ASSERT_EQ(lines.size(), 4u);
    // rfind(..., 0) == 0 checks only the prefix, since the entry's own error text follows the
    // colon.
    EXPECT_EQ(lines[0].rfind("[Zentrel] Could not delete item " + logs + "/c.log: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "[Zentrel] Partial clear for " + logs + ": " + base + " 1 item(s) could not be deleted.");
    EXPECT_EQ(lines[3], "[Zentrel] Could not delete " + only + ": " + base);
}

// The listing hook runs once the engine has listed Logs: it moves the real folder away and puts a
// link to /Volumes/Data in its place, so later removals by name would land outside the home.
TEST_F(CleanRunTest, AFolderSwappedForALinkWhileItIsEmptiedLosesNothingOutside) {
    const auto logs = home + "/Library/Logs";
    fileSystem.addFile(logs + "/a.log", {.size = 4096});
    fileSystem.addFile(logs + "/b.log", {.size = 4096});
    fileSystem.addFile("/Volumes/Data/a.log", {.size = 4096});
    fileSystem.addFile("/Volumes/Data/b.log", {.size = 4096});
    // The hook expects moveItem to return a falsy value here.
    fileSystem.onNextListing(logs, [&] {
        EXPECT_FALSE(fileSystem.moveItem(logs, home + "/Library/Logs-moved"));
        fileSystem.addSymlink(logs, "/Volumes/Data");
    });

    harness.clean({itemAt(logs, CategoryType::systemCaches, 1, DeletionMethod::clearDirectoryContents())});
    // Files of the same names behind the link stay.
    EXPECT_TRUE(fileSystem.exists("/Volumes/Data/a.log"));
    EXPECT_TRUE(fileSystem.exists("/Volumes/Data/b.log"));
    // The moved folder, the one that was listed, ends up empty.
    EXPECT_EQ(fileSystem.contentsOfDirectory(home + "/Library/Logs-moved"), std::vector<std::string>{})
        << "the folder that was listed is the one emptied";
}

// With the default remove method on a folder, one refused child leaves the folder in place; the
// two children that went, 2 × 4096, still count.
TEST_F(CleanRunTest, AFolderRemovedOnlyInPartCountsWhatWent) {
    const auto cache = home + "/Library/Caches/App";
    for (const char* name : {"a", "b", "c"}) fileSystem.addFile(cache + "/" + name, {.size = 4096});
    fileSystem.refuseChanges(cache + "/b");
    const auto result = harness.clean({itemAt(cache, CategoryType::appCaches, 1)});
    EXPECT_EQ(result.freed, 2 * 4096);
    const auto& message = result.failureMessages.at(cache);
    EXPECT_NE(message.find("could not be removed"), std::string::npos) << message;
    EXPECT_NE(message.find(" 1 item(s) could not be deleted."), std::string::npos) << message;
}

// The first run sees only a hidden entry: it is left and the scan's 777 bytes are not counted.
TEST_F(CleanRunTest, EmptyingTheTrashSkipsHiddenEntriesAndCountsOnlyWhatWent) {
    const auto trash = home + "/.Trash";
    fileSystem.addFile(trash + "/.DS_Store", {.size = 4096});
    auto hiddenOnly = harness.clean({itemAt(trash, CategoryType::trash, 777, DeletionMethod::emptyTrash())});
    EXPECT_EQ(hiddenOnly.freed, 0) << "nothing removed, nothing freed, whatever the scan said";
    EXPECT_TRUE(fileSystem.exists(trash + "/.DS_Store"));

    // The second run sees the still-present .DS_Store plus a file with no allocated blocks; that
    // file is removed, frees 0 and counts as no failure.
    fileSystem.addFile(trash + "/empty.txt", {.size = 0, .allocatedSize = 0});
    auto zeroSized = harness.clean({itemAt(trash, CategoryType::trash, 555, DeletionMethod::emptyTrash())});
    EXPECT_EQ(zeroSized.freed, 0) << "a file without blocks gives nothing back";
    EXPECT_FALSE(fileSystem.exists(trash + "/empty.txt"));
    EXPECT_TRUE(zeroSized.failedKeys.empty());
}

// A desktop-style Trash has files, info and expunged folders; emptying removes what is in them,
// hidden entries included, but keeps the three folders.
TEST_F(CleanRunTest, EmptyingADesktopTrashKeepsItsFolders) {
    const auto trash = home + "/.local/share/Trash";
    fileSystem.addFile(trash + "/files/.dotfile", {.size = 4096});
    fileSystem.addFile(trash + "/files/album/a.jpg", {.size = 8192});
    fileSystem.addFile(trash + "/info/album.trashinfo", {.size = 100});
    fileSystem.addDirectory(trash + "/expunged");
    const auto result = harness.clean({itemAt(trash, CategoryType::trash, 1, DeletionMethod::emptyTrash())});
    EXPECT_TRUE(result.failedKeys.empty());
    for (const auto* folder : {"/files", "/info", "/expunged"}) {
        EXPECT_EQ(fileSystem.contentsOfDirectory(trash + folder), std::vector<std::string>{}) << folder;
    }
    // Checked only as a lower bound: 4096 + 8192 + 100 = 12388 bytes of content.
    EXPECT_GE(result.freed, 4096 + 8192 + 100);
}

// Each case builds a fresh double and harness over the same Trash layout, so no case sees
// another's changes; only the real journal folder is shared.
TEST_F(CleanRunTest, WhatCannotBeProvenGoneIsKeptOrFailedNeverCleaned) {
    // Each case shapes a Trash: a trashed folder, its record and a record with no file.
    const auto trash = home + "/.local/share/Trash";
    // A different device number on mnt makes it a mount point inside the trashed gomod folder.
    const auto mountInside = [&](testing::FakeFileSystem& files) { files.setDevice(trash + "/files/gomod/mnt", 2); };
    // Each case names its setup, the expected second event, the paths that must stay and go, a
    // text the event's error must contain, and the deletion method, emptyTrash by default.
    const struct {
        const char* name;
        std::function<void(testing::FakeFileSystem&)> shape;
        Event outcome;
        std::vector<std::string> staying, going;
        std::string said;
        DeletionMethod method = DeletionMethod::emptyTrash();
    } cases[] = {
        {"a mount point inside a trashed folder",
         mountInside,
         Event::kept,
         {"/files/gomod/mnt/outside.doc", "/info/gomod.trashinfo"},
         {"/files/gomod/mod.go", "/info/orphan.trashinfo"},
         "a mount point inside it stays"},
        {"a mount point inside a removed folder",
         mountInside,
         Event::kept,
         {"/files/gomod/mnt/outside.doc"},
         {"/files/gomod/mod.go", "/info/orphan.trashinfo"},
         "a mount point inside it",
         DeletionMethod::remove()},
        {"a trashed folder that cannot be removed",
         [&](auto& files) { files.refuseChanges(trash + "/files/gomod/mod.go"); },
         Event::failed,
         {"/files/gomod/mod.go", "/info/gomod.trashinfo"},
         {"/info/orphan.trashinfo"},
         "Could not empty Trash"},
        {"a folder on the way that cannot be searched",
         [&](auto& files) { files.failLookupsBelow(fs::path(trash).parent_path()); },
         Event::failed,
         {},
         {},
         "could not be read: "},
    };
    // SCOPED_TRACE tags every failure below with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeFileSystem files;
        files.addFile(trash + "/files/gomod/mod.go", {.size = 4096});
        files.addFile(trash + "/files/gomod/mnt/outside.doc", {.size = 8192});
        // gomod.trashinfo belongs to the trashed gomod folder; orphan.trashinfo has no file in
        // files/.
        for (const auto* record : {"/info/gomod.trashinfo", "/info/orphan.trashinfo"})
            files.addTextFile(trash + record, "x");
        c.shape(files);
        // Built after shape() so the engine starts on the already changed double.
        CleanRunHarness run{files, home, journalHome.path().string()};
        const auto result = run.clean({itemAt(trash, CategoryType::trash, 1, c.method)});
        // Exactly one started event and one outcome event for the single item.
        ASSERT_EQ(run.events.size(), 2u);
        EXPECT_EQ(run.events[1].kind, c.outcome);
        // The event's error text must contain the case's phrase, such as "Could not empty Trash".
        EXPECT_NE(run.events[1].error.find(c.said), std::string::npos) << run.events[1].error;
        for (const auto& path : c.staying) EXPECT_TRUE(files.exists(trash + path)) << path;
        for (const auto& path : c.going) EXPECT_FALSE(files.exists(trash + path)) << path;
    }
}

// Two items whose paths do not exist succeed and free nothing, whether removed or cleared; an item
// with an empty path fails and is keyed by its id string, since it has no path to key by.
TEST_F(CleanRunTest, MissingPathsSucceedWithNothingAndPathlessItemsFailUnderTheirId) {
    auto advice = itemAt("", CategoryType::devProjects, 5000);
    const auto result = harness.clean(
        {itemAt(home + "/Library/Caches/gone", CategoryType::appCaches, 100),
         itemAt(home + "/Library/Caches/gone2", CategoryType::appCaches, 100, DeletionMethod::clearDirectoryContents()),
         advice});
    EXPECT_EQ(result.freed, 0);
    EXPECT_EQ(result.failedKeys, std::vector<std::string>{advice.id.string()});
    EXPECT_EQ(result.failureMessages.at(advice.id.string()), "The item has no file to delete.");
}

// With NoICloudFileStatus an eviction fails with a fixed message and the file stays.
TEST_F(CleanRunTest, EvictingWithoutACloudDriveFailsAndChangesNothing) {
    fileSystem.addFile(home + "/Library/Mobile Documents/com~apple~CloudDocs/big.mov", {.size = 8192});
    const auto path = home + "/Library/Mobile Documents/com~apple~CloudDocs/big.mov";
    const auto result = harness.clean({itemAt(path, CategoryType::icloud, 8192, DeletionMethod::evictICloud())});
    EXPECT_EQ(result.failureMessages.at(path), "iCloud Drive is not available on this computer.");
    EXPECT_EQ(result.freed, 0);
    EXPECT_TRUE(fileSystem.exists(path));
}

// privacyStoreBusy set by the scan is enough to refuse the store, with a message naming the
// browser given in the deletion method.
TEST_F(CleanRunTest, AStoreHeldByItsBrowserDuringTheScanIsNeverCleaned) {
    const auto store = home + "/Library/Application Support/Firefox/Profiles/a/cookies.sqlite";
    fileSystem.addFile(store, {.size = 4096});
    auto item = itemAt(store, CategoryType::privacy, 0,
                       DeletionMethod::clearTrackerCookies(store, {}, model::BrowserKind::firefox));
    item.privacyStoreBusy = true;
    const auto result = harness.clean({item});
    EXPECT_EQ(result.failureMessages.at(store), "Firefox is using this cookie store: quit Firefox and try again");
    // The only privacy item failed, so no sweep is recorded.
    EXPECT_FALSE(result.sweepRecord);
}

// ---- The guard ----

TEST_F(CleanRunTest, TheGuardRefusesEveryDangerousPathAndTheRunGoesOn) {
    // Real files behind some of the dangerous paths, so a wrong removal would show up below.
    fileSystem.addFile(home + "/Documents/thesis.pages", {.size = 4096});
    fileSystem.addFile("/etc/passwd", {.size = 4096});
    fileSystem.addFile(home + "/Library/Caches/x/blob", {.size = 4096});
    // Relative paths, ".." and "." segments, the root, the home with and without a slash,
    // top-level home folders, system paths, a doubled slash and another user's folder.
    const std::vector<std::string> dangerous = {
        "relative/path",
        home + "/Library/../Documents",
        home + "/./Documents",
        "/",
        home,
        home + "/",
        home + "/Documents",
        home + "/Library",
        "/etc/passwd",
        "/etc",
        home + "//Documents",
        "/Library",
        "/Users/other/Library/Caches",
    };
    // Each dangerous path is tried three ways, remove, clearDirectoryContents and truncateFile, so
    // 13 paths give 39 failures.
    std::vector<CleanItem> items;
    for (const auto& path : dangerous) {
        items.push_back(itemAt(path, CategoryType::appCaches, 1));
        items.push_back(itemAt(path, CategoryType::appCaches, 1, DeletionMethod::clearDirectoryContents()));
        items.push_back(itemAt(path, CategoryType::privacy, 1, DeletionMethod::truncateFile()));
    }
    // One cache item that should go, placed last, to show that the refusals do not end the run.
    items.push_back(itemAt(home + "/Library/Caches/x", CategoryType::appCaches, 1));

    const auto result = harness.clean(items);
    EXPECT_EQ(result.failedKeys.size(), 3 * dangerous.size());
    // Messages are keyed by path, so the three methods on a path share one key here.
    for (const auto& path : dangerous) EXPECT_TRUE(result.failureMessages.contains(path)) << path;
    EXPECT_EQ(result.freed, 4096) << "the one safe item still went";
    EXPECT_TRUE(fileSystem.exists(home + "/Documents/thesis.pages"));
    EXPECT_TRUE(fileSystem.exists("/etc/passwd"));
    EXPECT_FALSE(fileSystem.exists(home + "/Library/Caches/x"));
}

// ---- Runs on a real home folder ----

class CleanRunOnDiskTest : public ::testing::Test {
protected:
    // The home is a subfolder of the temporary dir, so the tests can write folders outside it.
    fs::path homePath() const { return dir / "home"; }
    std::string at(const std::string& relative) const { return (homePath() / relative).string(); }

    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    // Built in the member initializer, after dir and fileSystem, which it needs.
    std::unique_ptr<CleanRunHarness> harness = makeHarness();
    testing::WarningCapture warnings;

private:
    // Creates the home before the harness exists; the home also serves as the journal home, so
    // backups are written inside it.
    std::unique_ptr<CleanRunHarness> makeHarness() {
        fs::create_directories(dir / "home");
        return std::make_unique<CleanRunHarness>(fileSystem, (dir / "home").string(), (dir / "home").string());
    }
};

// A privacy run mixing a recents file, a truncated history, tracker cookies, the clipboard and an
// ordinary cache folder.
TEST_F(CleanRunOnDiskTest, APrivacyRunBacksUpEveryChangeAndRecordsItsActions) {
    const auto recents =
        dir.write("home/Library/Application Support/com.apple.sharedfilelist/recent.sfl", std::string(20000, 'r'));
    // Blocks are read before the clean; these are the bytes the backups go on holding.
    const auto recentsBlocks = fileSystem.attributes(recents.string())->allocatedSize;
    const auto history = dir.write("home/.zsh_history", "ls\ncd secrets\n");
    const auto store = homePath() / "Library/Application Support/Google/Chrome/Default/Cookies";
    testing::writeChromiumCookieDatabase(
        store, {"ads.example", "x.ads.example", "track.example", "a.track.example", "b.track.example", "news.example"});
    const auto storeBefore = contentsOf(store);
    const auto cache = dir.write("home/Library/Caches/app/blob", std::string(10000, 'x'));
    // The cache's allocated size, taken before it is removed, is the only amount the run should
    // count as freed.
    const auto cacheSize = harness->engine.allocatedSizeOfPath(cache.parent_path().string());
    const auto historyBlocks = fileSystem.attributes(history.string())->allocatedSize;
    harness->clipboard.setText("4111 1111 1111 1111");

    // The domains are listed as track.example then ads.example; the recorded actions follow that
    // order.
    auto cookieItem = itemAt(store.string(), CategoryType::privacy, 2048,
                             DeletionMethod::clearTrackerCookies(store.string(), {"track.example", "ads.example"},
                                                                 model::BrowserKind::chrome));
    auto clipboardItem = itemAt("", CategoryType::privacy, 19, DeletionMethod::clearClipboard());
    const auto result =
        harness->clean({itemAt(recents.string(), CategoryType::privacy, 321),
                        itemAt(history.string(), CategoryType::privacy, 1, DeletionMethod::truncateFile()), cookieItem,
                        clipboardItem, itemAt(cache.parent_path().string(), CategoryType::appCaches, 1)});

    EXPECT_TRUE(result.failedKeys.empty()) << result.failureMessages.begin()->second;
    ASSERT_TRUE(result.sweepRecord);
    const auto& record = *result.sweepRecord;
    // Backups expire exactly one day, 86400 s, after the sweep date.
    EXPECT_EQ(record.expiresAt.timeIntervalSince1970() - record.date.timeIntervalSince1970(), 86400.0);
    EXPECT_EQ(record.freedBytes, result.freed);
    // Freed bytes count only the cache: backed-up files, removed cookie rows and the clipboard are
    // not counted, whatever size each item gave.
    EXPECT_EQ(result.freed, cacheSize) << "what went into the backups frees nothing now, nor do cookie rows the store "
                                          "keeps the pages of, nor the clipboard, whatever the items said";
    // The recents and history blocks are reported as kept for undo instead of freed.
    EXPECT_EQ(result.keptForUndo, recentsBlocks + historyBlocks) << "held by the backups until the undo period ends";

    std::vector<std::pair<SweepActionKind, std::string>> actions;
    for (const auto& action : record.actions) actions.emplace_back(action.kind, action.label);
    // One action per change, in item order; the cookie item gives one action per matched domain.
    const std::vector<std::pair<SweepActionKind, std::string>> expected = {
        {SweepActionKind::recentsCleared, "recent.sfl"},
        {SweepActionKind::fileTruncated, ".zsh_history"},
        {SweepActionKind::cookieDomain, "Chrome: track.example"},
        {SweepActionKind::cookieDomain, "Chrome: ads.example"},
        {SweepActionKind::clipboardCleared, "Clipboard cleared"},
    };
    EXPECT_EQ(actions, expected) << "the cache item records nothing";
    // The clipboard action uses "pasteboard" as its path and has no detail.
    EXPECT_EQ(record.actions[4].originalPath, "pasteboard");
    EXPECT_FALSE(record.actions[4].detail);
    EXPECT_EQ(record.actions[2].detail, "track.example");
    EXPECT_EQ(record.actions[2].originalPath, store.string());

    EXPECT_FALSE(fs::exists(recents));
    EXPECT_EQ(fs::file_size(history), 0u);
    EXPECT_EQ(testing::chromiumCookieHosts(store), std::vector<std::string>{"news.example"});
    EXPECT_FALSE(harness->clipboard.text());
    EXPECT_FALSE(fs::exists(cache));
    // Every action, the clipboard one included, has a backup under backupRoot/<sweep id>/.
    for (const auto& action : record.actions) {
        EXPECT_TRUE(fs::exists(*action.backupPath)) << action.label;
        EXPECT_TRUE(action.backupPath->starts_with(harness->journal.backupRoot() + "/" + record.id.string() + "/"))
            << *action.backupPath;
    }
    EXPECT_EQ(contentsOf(*record.actions[1].backupPath), "ls\ncd secrets\n");

    // Undo puts back each cookie action's own hosts, then the whole store as it was.
    harness->journal.restore(record.actions[2], harness->clipboard, record.actions);
    EXPECT_EQ(testing::chromiumCookieHosts(store),
              (std::vector<std::string>{"news.example", "track.example", "a.track.example", "b.track.example"}));
    // Restoring the ads.example action with the whole action list restores the full store; the
    // order of rows is not fixed, so the hosts are sorted before comparing.
    harness->journal.restore(record.actions[3], harness->clipboard, record.actions);
    auto hosts = testing::chromiumCookieHosts(store);
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(hosts, (std::vector<std::string>{"a.track.example", "ads.example", "b.track.example", "news.example",
                                               "track.example", "x.ads.example"}));
    // Restoring the clipboard takes no action list and puts the original text back.
    harness->journal.restore(record.actions[4], harness->clipboard);
    EXPECT_EQ(harness->clipboard.text(), "4111 1111 1111 1111");
}

// When no tracked domain has a row, one action covers the whole item: labelled with the browser
// and detailed with the domains joined by ", " in the given order.
TEST_F(CleanRunOnDiskTest, ACookieStoreWithNothingToRemoveRecordsOneActionForAllDomains) {
    const auto store = homePath() / "Library/Application Support/Google/Chrome/Default/Cookies";
    testing::writeChromiumCookieDatabase(store, {"news.example"});
    const auto result =
        harness->clean({itemAt(store.string(), CategoryType::privacy, 10,
                               DeletionMethod::clearTrackerCookies(store.string(), {"track.example", "ads.example"},
                                                                   model::BrowserKind::chrome))});
    ASSERT_TRUE(result.sweepRecord);
    ASSERT_EQ(result.sweepRecord->actions.size(), 1u);
    EXPECT_EQ(result.sweepRecord->actions[0].label, "Chrome tracker cookies");
    EXPECT_EQ(result.sweepRecord->actions[0].detail, "track.example, ads.example");
}

TEST_F(CleanRunOnDiskTest, ADomainWithAndWithoutItsLeadingDotIsOneAction) {
    const auto store = homePath() / "Library/Application Support/Google/Chrome/Default/Cookies";
    testing::writeChromiumCookieDatabase(store, {".ads.example", "ads.example", "x.ads.example", "news.example"});
    const auto result = harness->clean(
        {itemAt(store.string(), CategoryType::privacy, 0,
                DeletionMethod::clearTrackerCookies(store.string(), {".ads.example", "ads.example", "x.ads.example"},
                                                    model::BrowserKind::chrome))});
    ASSERT_TRUE(result.sweepRecord);
    std::vector<std::pair<std::string, std::optional<std::string>>> actions;
    for (const auto& action : result.sweepRecord->actions) actions.emplace_back(action.label, action.detail);
    EXPECT_EQ(actions, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                           {"Chrome: ads.example", "ads.example"}, {"Chrome: x.ads.example", "x.ads.example"}}));
}

// The Safari store file is never created, so its backup cannot be made: the item fails and, with
// no privacy item left, no sweep is recorded.
TEST_F(CleanRunOnDiskTest, AFailedBackupChangesNothingAndLeavesNoRecord) {
    const auto store = homePath() / "Library/Cookies/Cookies.binarycookies";
    const auto result = harness->clean(
        {itemAt(store.string(), CategoryType::privacy, 10,
                DeletionMethod::clearTrackerCookies(store.string(), {"ads.example"}, model::BrowserKind::safari))});
    EXPECT_EQ(result.failedKeys, std::vector<std::string>{store.string()});
    EXPECT_FALSE(result.sweepRecord) << "a run whose privacy items all failed records nothing";
}

// The run gets no progress callback and a result callback that fails the test if it is called.
TEST_F(CleanRunOnDiskTest, ARunCutShortLeavesItsRecordWithEveryChangeMadeSoFar) {
    const auto history = dir.write("home/.zsh_history", "ls\n");
    const auto recents = dir.write("home/Library/Application Support/com.apple.sharedfilelist/recent.sfl", "r");
    harness->clipboard.setText("secret");
    harness->engine.cleanItems({itemAt(history.string(), CategoryType::privacy, 1, DeletionMethod::truncateFile()),
                                itemAt("", CategoryType::privacy, 6, DeletionMethod::clearClipboard()),
                                itemAt(recents.string(), CategoryType::privacy, 1)},
                               nullptr, [](DeleteResult) { ADD_FAILURE() << "the run was cut short"; });
    // Only the pool is run once and the main queue is never drained, so the run never finishes.
    harness->pool.runAll();  // the run now waits for the main thread, where it dies

    // The record is read back from the journal on disk, as a later launch would find it.
    const auto records = harness->journal.recordedSweeps();
    ASSERT_EQ(records.size(), 1u) << "the record is in the sweep's folder before the run ends";
    // Only the truncation had been made when the run stopped, so the record holds that one action.
    ASSERT_EQ(records[0].actions.size(), 1u);
    EXPECT_EQ(records[0].actions[0].kind, SweepActionKind::fileTruncated);
    EXPECT_EQ(contentsOf(*records[0].actions[0].backupPath), "ls\n");
    EXPECT_EQ(records[0].expiresAt.timeIntervalSince(records[0].date), 86400.0);
    // With no sweep list and no expiry in the log, the backups are kept until one day after the
    // clock's now: at 86399 s none is purged, at 86400 s the one sweep is.
    EXPECT_EQ(harness->journal.purgeBackups({}, {}, harness->clock.now().addingTimeInterval(86399)), 0u)
        << "a sweep the log does not know yet keeps its backups for a day";
    EXPECT_EQ(harness->journal.purgeBackups({}, {}, harness->clock.now().addingTimeInterval(86400)), 1u);
}

// Writing a plain file where the backup root should be means no backup folder can be made.
TEST_F(CleanRunOnDiskTest, ASweepThatCannotBeRecordedMakesNoPrivacyChange) {
    const auto history = dir.write("home/.zsh_history", "ls\n");
    const auto cache = dir.write("home/Library/Caches/app/blob", "x");
    dir.write(fs::relative(harness->journal.backupRoot(), dir.path()), "a file where the backups go");
    const auto result =
        harness->clean({itemAt(history.string(), CategoryType::privacy, 1, DeletionMethod::truncateFile()),
                        itemAt(cache.parent_path().string(), CategoryType::appCaches, 1)});
    // The privacy item fails before any change, so the history keeps "ls\n".
    EXPECT_EQ(result.failedKeys, std::vector<std::string>{history.string()});
    EXPECT_NE(result.failureMessages.at(history.string()).find("could not be recorded"), std::string::npos);
    EXPECT_EQ(contentsOf(history), "ls\n");
    EXPECT_FALSE(result.sweepRecord);
    // The cache item is not a privacy item and is cleaned regardless.
    EXPECT_FALSE(fs::exists(cache)) << "other items are cleaned as usual";
}

// A backup that fills the disk goes at once, with its sweep's folder, and the item fails saying so: on a small
// file system of its own, mounted in a private mount namespace of a child process.
TEST_F(CleanRunOnDiskTest, ABackupThatFillsTheDiskLeavesNothingAndSaysTheDiskIsFull) {
    // Three 40000-byte thumbnails, 120000 bytes in all, cannot fit in the 64 KB mount below.
    const auto thumbnails = homePath() / ".cache/thumbnails";
    for (const char* name : {"large/a.png", "large/b.png", "normal/c.png"})
        dir.write(fs::relative(thumbnails / name, dir.path()), std::string(40'000, 'p'));
    // The parent of the backup root gets the small mount, so the sweep's own folder is created
    // inside it.
    const auto backups = fs::path(harness->journal.backupRoot()).parent_path();
    fs::create_directories(backups);
    // The lambda runs in a child process with its own mounts and returns one string listing every
    // expectation that failed; an empty string means all held.
    const auto run = testing::inPrivateMounts([&] {
        // A non-empty string from memoryMount means the mount failed; it is returned as is and, if
        // the namespace could not be entered, becomes the skip reason.
        if (auto mounted = testing::memoryMount(backups.string(), "size=64k"); !mounted.empty()) return mounted;
        const auto result = harness->clean({itemAt(thumbnails.string(), CategoryType::privacy, 120'000)});
        const auto failure = result.failureMessages.find(thumbnails.string());
        const fs::path root = harness->journal.backupRoot();
        const bool told =
            failure != result.failureMessages.end() && failure->second.find("the disk is full") != std::string::npos;
        return std::string(told ? "" : "not told the disk is full; ") +
               (fs::exists(root) && !fs::is_empty(root) ? "something of the sweep is left; " : "") +
               (fs::exists(thumbnails / "large/a.png") ? "" : "the item went; ") +
               (result.sweepRecord ? "a sweep was recorded; " : "");
    });
    // Hosts that allow no private mount namespace skip the test instead of failing it.
    if (!run.entered)
        GTEST_SKIP() << "no private mount namespace with a small file system of its own here: " << run.text;
    EXPECT_EQ(run.text, "");
}

// A Chrome profile that looks live: a SingletonLock link naming this host and a pid, and a
// SingletonSocket link to a socket that is listening.
TEST_F(CleanRunOnDiskTest, AChromiumRunningOnItsProfileIsNamedAndItsStoreLeftAlone) {
    const auto userData = homePath() / "Library/Application Support/Google/Chrome";
    const auto store = userData / "Default/Cookies";
    testing::writeChromiumCookieDatabase(store, {"ads.example", "news.example"});
    // The buffer is zeroed and one byte is held back, so the name stays terminated even if it is
    // truncated.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const testing::ListeningSocket chrome;
    fs::create_symlink(std::string(host) + "-4242", userData / "SingletonLock");
    fs::create_symlink(chrome.path(), userData / "SingletonSocket");
    const auto result = harness->clean(
        {itemAt(store.string(), CategoryType::privacy, 10,
                DeletionMethod::clearTrackerCookies(store.string(), {"ads.example"}, model::BrowserKind::chrome))});
    // The store is refused with a message naming Chrome, and its rows stay as written.
    EXPECT_EQ(result.failureMessages.at(store.string()),
              "Chrome is using this cookie store: quit Chrome and try again");
    EXPECT_EQ(testing::chromiumCookieHosts(store), (std::vector<std::string>{"ads.example", "news.example"}));
    EXPECT_FALSE(result.sweepRecord);
}

// Three items whose paths become links to folders outside the home between scan and clean.
TEST_F(CleanRunOnDiskTest, AFolderTurnedIntoALinkSinceTheScanLeadsNowhere) {
    const auto outside = dir.makeDirectory("outside");
    dir.write("outside/App/keep.txt", "precious");
    dir.write("outside/Logs/keep.log", "precious");
    dir.write("outside/Target/keep.txt", "precious");
    const auto cacheItem = at("Library/Caches/App");
    const auto logsItem = at("Library/Logs");
    const auto linkedItem = at("Library/Application Support/Thing");
    dir.write("home/Library/Caches/App/blob", "x");
    dir.write("home/Library/Logs/a.log", "x");
    dir.write("home/Library/Application Support/Thing/blob", "x");

    // After the scan: the cache folder's parent, the logs folder and the item
    // folder itself are swapped for links to folders outside the home.
    fs::remove_all(homePath() / "Library/Caches");
    // Here the cache item's parent is the link, so the item's path now resolves to outside/App.
    fs::create_symlink(outside, homePath() / "Library/Caches");
    fs::remove_all(logsItem);
    fs::create_symlink(outside / "Logs", logsItem);
    fs::remove_all(linkedItem);
    fs::create_symlink(outside / "Target", linkedItem);

    const auto result =
        harness->clean({itemAt(cacheItem, CategoryType::appCaches, 1),
                        itemAt(logsItem, CategoryType::systemCaches, 1, DeletionMethod::clearDirectoryContents()),
                        itemAt(linkedItem, CategoryType::appCaches, 1)});

    // The cache item, reached through a linked parent, and the logs item, which is itself a link,
    // both fail; they are listed in item order.
    EXPECT_EQ(result.failedKeys, (std::vector<std::string>{cacheItem, logsItem}));
    // The Thing item uses remove, so the link itself goes and its target stays.
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkedItem))) << "a link is removed as a link";
    // Every file outside the home keeps its contents.
    for (const char* kept : {"App/keep.txt", "Logs/keep.log", "Target/keep.txt"}) {
        EXPECT_EQ(contentsOf(outside / kept), "precious") << kept;
    }
}

// isReadOnly fails the item even though its path is an ordinary cache file.
TEST_F(CleanRunTest, AReadOnlyItemIsNeverRemoved) {
    const auto path = home + "/Library/Caches/shown-only";
    fileSystem.addTextFile(path, "x");
    auto item = itemAt(path, CategoryType::startup, 1);
    item.isReadOnly = true;
    const auto result = harness.clean({item});
    EXPECT_EQ(result.failedKeys, std::vector<std::string>{path});
    EXPECT_TRUE(fileSystem.exists(path));
}

}  // namespace
}  // namespace zentrel::engine

namespace zentrel::engine {
namespace {

// The ledger tells what a run freed: all once it went through, what went before the stop when stopped.
TEST_F(CleanRunTest, TheLedgerKeepsWhatARunFreedWhetherItEndedOrWasStopped) {
    // Two passes over the same three caches: one run to the end, then one stopped while b is
    // listed.
    const std::string caches = home + "/Library/Caches/";
    for (const bool stopped : {false, true}) {
        // Each pass re-creates the files, since the first pass removes them.
        for (const auto* name : {"a/blob", "b/blob", "c/blob"}) fileSystem.addFile(caches + name, {.size = 4096});
        // A fresh ledger file per pass, written by the engine during the run.
        CleanLedger ledger(journalHome.path() / "ledger.json");
        harness.engine.setCleanLedger(ledger);
        platform::CancellationSource quit;
        // The stop comes when b's clear lists its folder, after a has gone.
        if (stopped) fileSystem.onNextListing(caches + "b", [&] { quit.cancel(); });
        // The scope stays open while the loop below runs the engine's work on this thread.
        const platform::CancellationScope scope(quit.token());
        harness.engine.cleanItems(
            {itemAt(caches + "a", CategoryType::appCaches, 1),
             itemAt(caches + "b", CategoryType::appCaches, 1, DeletionMethod::clearDirectoryContents()),
             itemAt(caches + "c", CategoryType::trash, 1)},
            {}, {});
        while (harness.pool.runAll() + harness.main.drain() > 0) continue;
        // The ledger has an entry after the run whether or not it was stopped.
        const auto entry = ledger.read();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->finished, !stopped);
        // Stopped: only a's 4096 bytes; finished: 3 × 4096 = 12288.
        EXPECT_EQ(entry->freedBytes, stopped ? 4096 : 3 * 4096);
        // Categories are listed once each, in order of first appearance: appCaches before trash.
        EXPECT_EQ(entry->categories, (std::vector{CategoryType::appCaches, CategoryType::trash}));
        // c stays only when the run was stopped before reaching it.
        EXPECT_EQ(fileSystem.exists(caches + "c"), stopped);
        // forget() removes the entry, so the next pass starts with none.
        ledger.forget();
        EXPECT_FALSE(ledger.read()) << "gone once forgotten";
    }
}

// Sounds `alarm` the nth time it is read: a stop at a chosen point of a removal.
struct ClockWithAlarm final : platform::Clock {
    ClockWithAlarm(int reads, std::function<void()> alarm) : left(reads), alarm(std::move(alarm)) {}
    // now() is const but must count, hence the mutable counter; the date returned is a
    // default-constructed one.
    platform::Date now() const override {
        if (--left == 0) alarm();
        return {};
    }
    mutable int left;
    std::function<void()> alarm;
};

// A 64 MB trashed folder stopped part-way: killed, the ledger is at most 16 MB
// behind what went; quit, the removal stops inside and the ledger is exact.
TEST_F(CleanRunOnDiskTest, AStopInsideATrashedFolderLeavesALedgerOfWhatWent) {
    // Two passes over a fresh 64 MiB Trash: a killed process first, then a cancelled run in this
    // process.
    for (const bool killed : {true, false}) {
        // 2048 files of 32 KiB each make 64 MiB.
        for (int i = 0; i < 2048; ++i)
            dir.write("home/.Trash/files/big/" + std::to_string(i), std::string(32 * 1024, 't'));
        // Disk usage before the run, so what went can be measured from the disk rather than from
        // the engine.
        const auto before = fileSystem.diskUsage(at(".Trash"));
        platform::CancellationSource quit;
        // On the 1200th clock read, the process is killed with SIGKILL or the run is cancelled,
        // depending on the pass.
        const ClockWithAlarm clock(1200, [&] { killed ? (void)::raise(SIGKILL) : quit.cancel(); });
        // Replaces the harness's services with a copy that differs only in the alarm clock.
        CleanServices services{fileSystem,
                               harness->journal,
                               harness->cookieStore,
                               harness->clipboard,
                               harness->icloud,
                               clock,
                               CleanRunHarness::table(homePath().string())};
        CleanLedger ledger(dir / "ledger.json");
        harness->engine.setCleanServices(services);
        harness->engine.setCleanLedger(ledger);
        // The killed pass runs the clean in a forked child; the quit pass has child 0 and runs it
        // here.
        const pid_t child = killed ? ::fork() : 0;
        if (child == 0) {
            const platform::CancellationScope scope(quit.token());
            harness->engine.cleanItems({itemAt(at(".Trash"), CategoryType::trash, 1, DeletionMethod::emptyTrash())}, {},
                                       {});
            while (harness->pool.runAll() + harness->main.drain() > 0) continue;
            // Exits the child cleanly if the alarm never sounded, so it does not go on running the
            // test; the parent's WIFSIGNALED check then fails.
            if (killed) std::_Exit(0);
        }
        int status = 0;
        if (killed) {
            // The child must end by a signal, which proves the kill came part-way through.
            EXPECT_TRUE(::waitpid(child, &status, 0) == child && WIFSIGNALED(status)) << "killed part-way";
        }
        // The child shares the same disk, so the parent can measure what went from usage alone.
        const auto gone = before - fileSystem.diskUsage(at(".Trash"));
        const auto entry = ledger.read();
        // The entry must be unfinished and the big folder must still exist, so the stop fell
        // inside the folder's removal.
        ASSERT_TRUE(entry && !entry->finished && fs::exists(at(".Trash/files/big"))) << "stopped inside the folder";
        // More than two ledger writes' worth must have gone, so at least one periodic write was
        // due.
        EXPECT_GT(gone, 2 * CleanLedger::kBytesPerWrite);
        EXPECT_LE(entry->freedBytes, gone);
        // Killed, the ledger may lag by less than one write step; quit, the difference must be 0.
        EXPECT_LT(gone - entry->freedBytes, killed ? CleanLedger::kBytesPerWrite : 1);
        ledger.forget();
        // Clears what is left so the next pass starts from an empty Trash.
        fs::remove_all(at(".Trash"));
    }
}

// Random groups of duplicates (exact and similar, 2 to 5 members), random selections (the copies
// selected by default, everything, or paths, keepers included, sometimes with a folder of members)
// and random changes between the scan and the clean: every group whose content was still on disk
// keeps it in at least one of its member files, as a plain file.
TEST_F(CleanRunOnDiskTest, EveryDuplicateGroupKeepsItsContentWhateverIsSelectedAndChanged) {
    // A fixed seed makes all 150 runs the same on every execution.
    std::mt19937 random(84);
    // Inclusive on both ends: pick(0, 1) returns 0 or 1.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // A string of 200 to 3000 copies of a single random byte value.
    const auto bytes = [&] {
        return std::string(static_cast<std::size_t>(pick(200, 3000)), static_cast<char>(pick(0, 255)));
    };
    std::map<std::string, std::string> scanned;
    // A group holds its content if any member is a regular file, not a link, since symlink_status
    // does not follow it, with exactly the bytes it had at scan time.
    const auto holds = [&](const model::DuplicateGroup& group) {
        return std::ranges::any_of(group.members, [&](const auto& member) {
            return fs::is_regular_file(fs::symlink_status(member.path)) &&
                   contentsOf(member.path) == scanned[member.path];
        });
    };
    // Each run works under its own runN/ folder, so paths never repeat and the scanned map needs
    // no clearing.
    for (int run = 0; run < 150; ++run) {
        const auto root = "run" + std::to_string(run) + "/";
        std::vector<model::DuplicateGroup> groups;
        // One to four groups, each exact or similar by a coin flip.
        for (int g = 0, count = pick(1, 4); g < count; ++g) {
            const bool exact = pick(0, 1) == 1;
            model::DuplicateGroup group{
                std::to_string(g),
                exact ? model::DuplicateKind::documentHash : model::DuplicateKind::perceptualImage,
                {}};
            const auto shared = bytes();
            for (int m = 0, members = pick(2, 5); m < members; ++m) {
                const char* folders[] = {"Documents/", "Desktop/", "Pictures/", "Downloads/old/"};
                const auto path = at(root + folders[pick(0, 3)] + std::to_string(g) + "-" + std::to_string(m));
                // Exact groups share one content; similar groups append the member index, so their
                // members differ.
                scanned[path] = exact ? shared : bytes() + std::to_string(m);
                dir.write(fs::relative(path, dir.path()), scanned[path]);
                group.members.push_back({path, path, static_cast<std::int64_t>(scanned[path].size())});
            }
            // One member chosen at random is marked as the keeper.
            group.members[static_cast<std::size_t>(pick(0, static_cast<int>(group.members.size()) - 1))].isKeeper =
                true;
            groups.push_back(std::move(group));
        }
        for (auto& group : groups)  // as the scan compared them, with an exact group's digest
            for (auto& member : group.members) {
                const auto now = fileSystem.attributes(member.path);
                // The scan's view of each member: identity, size, modification and change times,
                // and a SHA-256 digest only for exact groups.
                member.scanned = model::ScannedContent{
                    now->identity, now->size, now->modifiedNanoseconds, now->changedNanoseconds,
                    group.kind == model::DuplicateKind::documentHash ? scanners::sha256OfFile(member.path)
                                                                     : std::nullopt};
            }
        // The engine is handed the groups as if its own scan had just found them.
        harness->engine.cachedDuplicateGroups = groups;

        // Removed, replaced, moved to the Trash, replaced by a link to a copy, touched, or left.
        for (const auto& group : groups) {
            for (const auto& member : group.members) {
                // 0 removes the member, 1 rewrites it, 2 moves it to the Trash, 3 replaces it with
                // a link to the group's first member, 4 touches its time, and 5 to 7 leave it.
                const int change = pick(0, 7);
                if (change == 1) dir.write(fs::relative(member.path, dir.path()), bytes());
                // dir.write creates the Trash folders and an empty file, which the rename then
                // replaces.
                if (change == 2)
                    fs::rename(member.path,
                               dir.write("home/.Trash/" + root + fs::path(member.path).filename().string(), ""));
                if (change == 0 || change == 3) fs::remove(member.path);
                // If the first member itself draws 3, its link points at its own path and leads
                // nowhere.
                if (change == 3) fs::create_symlink(group.members.front().path, member.path);
                if (change == 4) fs::last_write_time(member.path, fs::file_time_type::clock::now());
            }
        }
        // Only groups that still held their content after the changes are required to hold it
        // after the clean.
        std::vector<bool> heldBefore;
        for (const auto& group : groups) heldBefore.push_back(holds(group));
        std::vector<CleanItem> chosen;
        // 0 takes the items selected by default, 1 takes every item, 2 takes a random subset,
        // keepers included.
        const int how = pick(0, 2);
        for (const auto& item : duplicateItems(groups))
            if ((how == 0 && item.isSelected) || how == 1 || (how == 2 && pick(0, 1))) chosen.push_back(item);
        // One run in three also removes the whole Downloads/old folder as a trash item, members
        // and all.
        if (pick(0, 2) == 0) chosen.push_back(itemAt(at(root + "Downloads/old"), CategoryType::trash, 1));
        // Whatever was chosen, the clean reports no failed item.
        EXPECT_TRUE(harness->clean(chosen).failedKeys.empty()) << "run " << run;
        // A group that held its content before the clean must still hold it afterwards.
        for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_TRUE(!heldBefore[g] || holds(groups[g])) << "run " << run << ", group " << g;
    }
}

}  // namespace
}  // namespace zentrel::engine
