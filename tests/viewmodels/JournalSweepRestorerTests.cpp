/*
 * Tests JournalSweepRestorer against a real SweepJournal kept in a temporary home. A manual
 * executor and a manual main queue make each test run the background work and then the main-queue
 * callback in that order. One test puts saved clipboard text back. The other builds cookie stores
 * whose browser looks alive and checks that the undo is refused with the right words and leaves
 * the store as the sweep left it.
 */
#include "viewmodels/SweepRestorer.hpp"

#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/privacy/SQLiteCookieDatabase.hpp"

#include "doubles/CookieStoreFixtures.hpp"
#include "doubles/HeldFileLock.hpp"
#include "doubles/ListeningSocket.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zentrel::viewmodels {
namespace {

TEST(JournalSweepRestorerTest, SavedClipboardTextGoesBackAndAnEmptyOneLeavesTheClipboardEmpty) {
    testing::TempDir home;
    scanners::SweepJournal journal(home.path(), {});
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    platform::MemoryClipboard clipboard;
    JournalSweepRestorer restorer(journal, clipboard, pool, main);

    // One pass restores non-empty text and one restores an empty saving. The clipboard is
    // overwritten first, so a restore that did nothing would show.
    for (const std::string saved : {"4111 1111 1111 1111", ""}) {
        const auto backup = journal.backupClipboard(saved, platform::Uuid::random());
        clipboard.setText("copied since the sweep");
        // The outer optional says the callback ran; the inner one holds the error, nullopt on
        // success.
        std::optional<std::optional<std::string>> answer;
        const model::SweepAction action{platform::Uuid::random(),
                                        model::SweepActionKind::clipboardCleared,
                                        "Clipboard cleared",
                                        std::nullopt,
                                        backup,
                                        "pasteboard",
                                        false};
        restorer.restore({platform::Uuid::random(), {}, {}, {action}, 0}, action,
                         [&](std::optional<std::string> error, std::vector<platform::Uuid>, bool) { answer = error; });
        // The restore's work is queued on the pool and its answer is posted to the main queue, so
        // both must be run before the answer is set.
        pool.runAll();
        main.drain();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, std::nullopt);
        // An empty saving leaves the clipboard with no text at all rather than an empty string.
        EXPECT_EQ(clipboard.text(), saved.empty() ? std::nullopt : std::optional(saved)) << saved;
    }
}

TEST(JournalSweepRestorerTest, AnUndoWhileTheBrowserRunsNamesTheBrowserToQuitAndLeavesItsStoreAlone) {
    // The zero-filled buffer and the length of size - 1 keep a terminating NUL even if the host
    // name fills the buffer.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Chromium's socket answers, Firefox's lock is held: both run on their profile.
    const testing::ListeningSocket chromium;
    using testing::CookieSchema;
    struct Case {
        std::string store;
        std::string lock;
        std::string lockTarget;
        CookieSchema schema;
        const char* language;
        std::string error;
    };
    // Each case gives the store and lock paths under home, the lock's symlink target, the schema,
    // the text language and the expected refusal. Lock targets of this host (host plus "-4242") or
    // of a local-looking address name the browser. The last target names another host, and its
    // message names that host.
    const std::vector<Case> cases = {
        {".config/google-chrome/Default/Cookies", ".config/google-chrome/SingletonLock", host + std::string("-4242"),
         CookieSchema::chromium, "en", "Chrome is using this cookie store: quit Chrome and try again"},
        {".config/BraveSoftware/Brave-Browser/Profile 1/Network/Cookies", ".config/BraveSoftware/Brave-Browser/SingletonLock",
         host + std::string("-4242"), CookieSchema::chromium, "vi", "Brave \u0111ang d\u00f9ng kho cookie n\u00e0y: h\u00e3y tho\u00e1t Brave r\u1ed3i th\u1eed l\u1ea1i"},
        {".mozilla/firefox/abc.default/cookies.sqlite", ".mozilla/firefox/abc.default/lock", "127.0.1.1:+4242",
         CookieSchema::firefox, "en", "Firefox is using this cookie store: quit Firefox and try again"},
        {".mozilla/firefox/abc.default/cookies.sqlite", ".mozilla/firefox/abc.default/lock", "192.0.2.1:+4242", CookieSchema::firefox,
         "en", "This cookie store is in use on another computer (192.0.2.1): quit Firefox there and try again"},
    };
    for (const auto& each : cases) {
        // Sets the language of the refusal text for this pass only.
        const testing::ScopedDesktopTexts texts(each.language);
        testing::TempDir home;
        const platform::PosixFileSystem fileSystem;
        const auto table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(home.path(), {}), fileSystem, 1000);
        scanners::SweepJournal journal(scanners::SweepJournal::placesFor(table), {});
        const auto store = home / each.store;
        // The store starts with two hosts. The backup taken next holds both of them.
        testing::writeCookieDatabase(each.schema, store, {".doubleclick.net", "news.example"}, testing::JournalMode::rollback);
        const auto backup = journal.backupFile(store.string(), platform::Uuid::random());
        const auto layout = each.schema == CookieSchema::chromium ? scanners::kChromiumCookieTable : scanners::kFirefoxCookieTable;
        // The sweep's deletion is done directly: one row for doubleclick.net goes, with no busy
        // wait.
        ASSERT_EQ(scanners::SQLiteCookieDatabase(layout, std::chrono::milliseconds(0)).deleteHosts(store.string(), {"doubleclick.net"}), 1);
        // Records in the journal the store's state as the sweep left it.
        journal.noteSweptState(backup);
        std::filesystem::create_symlink(each.lockTarget, home / each.lock);
        const auto lockFolder = (home / each.lock).parent_path();
        std::optional<testing::HeldFileLock> firefox;
        if (each.schema == CookieSchema::firefox) {
            // For the firefox schema, the held .parentlock is what makes the profile look in use.
            // For the chromium schema, the socket link does.
            firefox.emplace(lockFolder / ".parentlock");
        } else {
            std::filesystem::create_symlink(chromium.path(), lockFolder / "SingletonSocket");
        }

        testing::ManualExecutor pool;
        testing::ManualMainQueue main;
        platform::MemoryClipboard clipboard;
        JournalSweepRestorer restorer(journal, clipboard, pool, main);
        const model::SweepAction action{platform::Uuid::random(), model::SweepActionKind::cookieDomain, "Tracker cookies",
                                        "doubleclick.net", backup, store.string(), false};
        std::optional<std::optional<std::string>> answer;
        restorer.restore({platform::Uuid::random(), {}, {}, {action}, 0}, action,
                         [&](std::optional<std::string> error, std::vector<platform::Uuid>, bool) { answer = error; });
        pool.runAll();
        main.drain();
        ASSERT_TRUE(answer) << each.store;
        EXPECT_EQ(*answer, each.error) << each.store;
        // The refused undo left the store as swept, still without the tracker host.
        EXPECT_EQ(testing::cookieHosts(each.schema, store), std::vector<std::string>{"news.example"}) << each.store;
    }
}

}  // namespace
}  // namespace zentrel::viewmodels
