/*
 * Checks SweepJournal, which copies swept items into a per-sweep folder under a backup root,
 * restores them on undo and purges old sweep folders. backupFile returns the copy's path. Actions
 * carry that path and the original into restore, together with a clipboard and, for cookie stores,
 * the sweep's sibling actions. The tests cover byte-exact returns, merges into histories,
 * recent-file lists and cookie rows, restored modes and times, and every refusal, which restore
 * raises as PrivacySweepError. CookieUndoTest repeats cookie undo over Chromium and Firefox
 * schemas, each in rollback and write-ahead-log journal mode.
 */
#include "scanners/privacy/SweepJournal.hpp"

#include "platform/files/AtomicFile.hpp"
#include "scanners/privacy/PrivacySweepError.hpp"
#include "scanners/privacy/RecentFilesMerge.hpp"
#include "scanners/privacy/SQLiteCookieDatabase.hpp"

#include "doubles/CookieStoreFixtures.hpp"
#include "doubles/TempDir.hpp"
#include "platform/desktop/MemoryClipboard.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include <sys/stat.h>

namespace zentrel::scanners {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An unreadable or absent file compares as "<missing>", so a failed expectation shows a value
// instead of throwing.
std::string contents(const fs::path& path) { return platform::readWholeFile(path).value_or("<missing>"); }

class SweepJournalTest : public ::testing::Test {
protected:
    // Declared before journal, because members start in declaration order and the journal is built
    // from this path.
    testing::TempDir home;
    // Stands in for the place guard: the home's "Documents" is never replaced.
    SweepJournal journal{home.path(), [this](const std::string& path) -> std::optional<std::string> {
                             // The returned text becomes the reason in restore's refusal message.
                             // nullopt lets the path be replaced.
                             if (path == (home / "Documents").string()) return "Documents is never replaced.";
                             return std::nullopt;
                         }};
    // Names the per-sweep folder under backupRoot.
    platform::Uuid sweep = platform::Uuid::random();
    platform::MemoryClipboard clipboard;

    // Every action gets a fresh id, the label "History of Safari" that refusal messages quote, no
    // domain and isRestored false.
    model::SweepAction action(model::SweepActionKind kind, std::optional<std::string> backup,
                              std::optional<std::string> original) {
        return {platform::Uuid::random(), kind, "History of Safari", std::nullopt, std::move(backup),
                std::move(original), false};
    }
};

// With a home-only constructor the root sits under Library/Application Support. A copy lands at
// root/sweep/items/name. The sweep folder is 0700 and the copy 0600.
TEST_F(SweepJournalTest, BackupsLandInTheSweepsOwnFolderReadableByTheUserAlone) {
    auto source = home.write("Library/Safari/History.db", "history v1");
    auto copy = journal.backupFile(source.string(), sweep);
    const auto folder = fs::path(journal.backupRoot()) / sweep.string();
    EXPECT_EQ(journal.backupRoot(), (home / "Library/Application Support/Zentrel/SweepBackups").string());
    EXPECT_EQ(copy, (folder / "items/History.db").string());
    EXPECT_EQ(contents(copy), "history v1");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The same item again replaces its copy in place.
    platform::writeFileAtomically(source, "history v2").has_value();
    // Same source and same sweep give the same slot, now holding the newer bytes.
    EXPECT_EQ(journal.backupFile(source.string(), sweep), copy);
    EXPECT_EQ(contents(copy), "history v2");

    // A source that does not exist is reported by its full path in the error text.
    try {
        (void)journal.backupFile((home / "missing").string(), platform::Uuid::random());
        FAIL() << "a missing item was backed up";
    } catch (const PrivacySweepError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not back up " + (home / "missing").string());
    }
}

// Two stores that are both named Cookies, swept in one sweep, must get distinct copies. Backing up
// Edge again finds its existing slot instead of making a third one.
TEST_F(SweepJournalTest, StoresOfOneNameStayApartAndEachRestoresItsOwn) {
    const auto chrome = home / "Library/Application Support/Google/Chrome/Default/Cookies";
    const auto edge = home / "Library/Application Support/Microsoft Edge/Default/Cookies";
    fs::create_directories(chrome.parent_path());
    fs::create_directories(edge.parent_path());
    testing::writeChromiumCookieDatabase(chrome, {".doubleclick.net", "chrome.example"});
    testing::writeChromiumCookieDatabase(edge, {".doubleclick.net", "edge.example"});
    // Only Chrome has a -wal companion when it is backed up, so only its copy carries one.
    home.write(fs::relative(chrome, home.path()).string() + "-wal", "chrome wal");
    const auto chromeBefore = contents(chrome), edgeBefore = contents(edge);

    const auto chromeCopy = journal.backupFile(chrome.string(), sweep);
    const auto edgeCopy = journal.backupFile(edge.string(), sweep);
    EXPECT_NE(chromeCopy, edgeCopy);
    EXPECT_EQ(journal.backupFile(edge.string(), sweep), edgeCopy);  // found again, not a third slot

    // The sweep rewrites both stores; the undo brings each back byte for byte,
    // with its own companions and without stale ones.
    platform::writeFileAtomically(chrome, "rewritten").has_value();
    platform::writeFileAtomically(edge, "rewritten").has_value();
    // Edge gains a -wal after its backup. The undo must remove it, because Edge had none when it
    // was copied.
    home.write(fs::relative(edge, home.path()).string() + "-wal", "stale");
    journal.restore(action(model::SweepActionKind::cookieDomain, chromeCopy, chrome.string()), clipboard);
    journal.restore(action(model::SweepActionKind::cookieDomain, edgeCopy, edge.string()), clipboard);
    EXPECT_EQ(contents(chrome), chromeBefore);
    EXPECT_EQ(contents(edge), edgeBefore);
    EXPECT_EQ(contents(chrome.string() + "-wal"), "chrome wal");
    EXPECT_FALSE(fs::exists(edge.string() + "-wal"));
}

// Passing the sweep's actions lets one whole-store copy settle every action that shares it. Both
// ids come back, in order.
TEST_F(SweepJournalTest, AWholeStorePutBackUndoesEveryActionOfIt) {
    const auto store = home.write("Library/Cookies/Cookies.binarycookies", "cookies before");
    const auto copy = journal.backupFile(store.string(), sweep);
    platform::writeFileAtomically(store, "cookies after").has_value();
    auto first = action(model::SweepActionKind::cookieDomain, copy, store.string());
    auto second = action(model::SweepActionKind::cookieDomain, copy, store.string());
    EXPECT_EQ(journal.restore(first, clipboard, {first, second}), (std::vector<platform::Uuid>{first.id, second.id}));
    EXPECT_EQ(contents(store), "cookies before");
}

// The whole parent folder is gone, so restore has to recreate it. A second restore over changed
// bytes puts the copy back again.
TEST_F(SweepJournalTest, RestoreRecreatesFoldersReplacesFilesAndCanRunTwice) {
    auto source = home.write("Library/Recents/list.plist", "recent items");
    auto copy = journal.backupFile(source.string(), sweep);
    fs::remove_all(home / "Library/Recents");
    auto restoreAction = action(model::SweepActionKind::recentsCleared, copy, source.string());
    journal.restore(restoreAction, clipboard);
    EXPECT_EQ(contents(source), "recent items");
    platform::writeFileAtomically(source, "something else").has_value();
    journal.restore(restoreAction, clipboard);
    EXPECT_EQ(contents(source), "recent items");
    EXPECT_EQ(contents(copy), "recent items");  // copied back, never moved
}

// A folder is copied with its subfolders, and restore rebuilds the whole tree where it stood.
TEST_F(SweepJournalTest, AFolderIsBackedUpWithWhatItHolds) {
    home.write("Library/Application Support/com.apple.sharedfilelist/a.sfl", "recent a");
    home.write("Library/Application Support/com.apple.sharedfilelist/sub/b.sfl", "recent b");
    const auto folder = home / "Library/Application Support/com.apple.sharedfilelist";
    const auto copy = journal.backupFile(folder.string(), sweep);
    EXPECT_EQ(contents(fs::path(copy) / "sub/b.sfl"), "recent b");
    fs::remove_all(folder);
    EXPECT_FALSE(fs::exists(folder));
    journal.restore(action(model::SweepActionKind::recentsCleared, copy, folder.string()), clipboard);
    EXPECT_EQ(contents(folder / "a.sfl"), "recent a");
    EXPECT_EQ(contents(folder / "sub/b.sfl"), "recent b");
}

// Every item is dated 400 days back, the folders included, so restored items must carry their
// recorded times and not the time of the restore.
TEST_F(SweepJournalTest, AnUndoGivesBackTheTimesItsItemsHad) {
    const auto file = home.write("Library/Recents/list.plist", "recent items");
    const auto folder = home / "Library/Application Support/com.apple.sharedfilelist";
    home.write("Library/Application Support/com.apple.sharedfilelist/sub/b.sfl", "recent b");
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const auto& path : {file, folder / "sub/b.sfl", folder / "sub", folder}) fs::last_write_time(path, past);

    struct Swept {
        fs::path original;
        std::vector<fs::path> timed;  // what keeps its time, relative to the original
    };
    // An empty relative entry stands for the original itself, as the loop below resolves it.
    for (const auto& swept : {Swept{file, {""}}, Swept{folder, {"", "sub", "sub/b.sfl"}}}) {
        const auto copy = journal.backupFile(swept.original.string(), sweep);
        fs::remove_all(swept.original);
        journal.restore(action(model::SweepActionKind::recentsCleared, copy, swept.original.string()), clipboard);
        for (const auto& relative : swept.timed) {
            const auto restored = relative.empty() ? swept.original : swept.original / relative;
            EXPECT_EQ(fs::last_write_time(restored), past) << restored;
        }
    }
}

// Six refusals: no backup, a backup path that does not exist, no original, a backup outside the
// backup root, an original outside the home, and an original that climbs out of the home through
// "..".
TEST_F(SweepJournalTest, RestoreRefusesMissingBackupsAndPathsOutsideTheirFolders) {
    auto source = home.write("Library/Recents/list.plist", "recent items");
    auto copy = journal.backupFile(source.string(), sweep);
    testing::TempDir elsewhere;
    auto foreign = elsewhere.write("backup.plist", "planted");
    const std::vector<model::SweepAction> refused = {
        action(model::SweepActionKind::fileRemoved, std::nullopt, source.string()),
        action(model::SweepActionKind::fileRemoved, (home / "gone").string(), source.string()),
        action(model::SweepActionKind::fileRemoved, copy, std::nullopt),
        action(model::SweepActionKind::fileRemoved, foreign.string(), source.string()),
        action(model::SweepActionKind::fileRemoved, copy, (elsewhere / "target").string()),
        action(model::SweepActionKind::fileRemoved, copy, (home / "Library/../../escape").string()),
    };
    for (const auto& bad : refused) {
        // The source is rewritten before each attempt, so a restore that wrongly went ahead would
        // show as changed bytes.
        platform::writeFileAtomically(source, "current").has_value();
        EXPECT_THROW(journal.restore(bad, clipboard), PrivacySweepError);
        EXPECT_EQ(contents(source), "current");
    }
    // No refusal may create the target outside the home.
    EXPECT_FALSE(fs::exists(elsewhere / "target"));
}

// Every message reads "Refused to restore <label>: <reason>". The reasons cover a copy sent
// somewhere other than its origin, the guard's own text, a folder now standing where the file was,
// an original inside the backups, and a missing backup.
TEST_F(SweepJournalTest, AnUndoGoesBackOnlyWhereItsCopyCameFromAndNeverOverWhatIsProtected) {
    const auto list = home.write("Library/Recents/list.plist", "recent items");
    const auto settings = home.write(".config/zentrel/settings.json", "settings");
    home.write("Documents/thesis.txt", "thesis");
    const auto listCopy = journal.backupFile(list.string(), sweep);
    const auto documentsCopy = journal.backupFile((home / "Documents").string(), sweep);
    // The original of this item lies inside backupRoot itself, which is the case restore must
    // refuse.
    const auto inside = home.write(fs::relative(fs::path(journal.backupRoot()) / "notes.txt", home.path()), "notes");
    const auto insideCopy = journal.backupFile(inside.string(), sweep);
    fs::remove(list);
    // The list's path now holds a folder with a file in it.
    home.write("Library/Recents/list.plist/newer.plist", "a folder now");

    const std::vector<std::pair<model::SweepAction, std::string>> refused = {
        {action(model::SweepActionKind::recentsCleared, listCopy, (home / "Documents").string()),
         "its backup was not made from " + (home / "Documents").string() + "."},
        {action(model::SweepActionKind::recentsCleared, listCopy, settings.string()),
         "its backup was not made from " + settings.string() + "."},
        {action(model::SweepActionKind::recentsCleared, documentsCopy, (home / "Documents").string()),
         "Documents is never replaced."},
        {action(model::SweepActionKind::recentsCleared, listCopy, list.string()), "a folder is there now."},
        {action(model::SweepActionKind::recentsCleared, insideCopy, inside.string()),
         "it would go back inside the backups."},
        {action(model::SweepActionKind::recentsCleared, std::nullopt, list.string()), "its backup is gone."},
    };
    // A missing exception fails the case with its reason, and the loop goes on to the others.
    for (const auto& [bad, reason] : refused) {
        try {
            journal.restore(bad, clipboard);
            ADD_FAILURE() << "restored: " << reason;
        } catch (const PrivacySweepError& error) {
            EXPECT_EQ(std::string(error.what()), "Refused to restore History of Safari: " + reason);
        }
    }
    // Nothing that was refused may have been written over.
    EXPECT_EQ(contents(settings), "settings");
    EXPECT_EQ(contents(home / "Documents/thesis.txt"), "thesis");
    EXPECT_EQ(contents(list / "newer.plist"), "a folder now");
}

// The modes recorded at backup time, 0644 and 0755, come back on the restored items. The copy
// itself stays 0600.
TEST_F(SweepJournalTest, RestoredItemsGetTheirOwnModesBack) {
    const auto history = home.write(".zsh_history", "ls");
    const auto folder = home.makeDirectory("Library/Application Support/com.apple.sharedfilelist");
    fs::permissions(history, fs::perms(0644));
    fs::permissions(folder, fs::perms(0755));
    const auto historyCopy = journal.backupFile(history.string(), sweep);
    const auto folderCopy = journal.backupFile(folder.string(), sweep);
    fs::remove(history);
    fs::remove_all(folder);
    journal.restore(action(model::SweepActionKind::fileTruncated, historyCopy, history.string()), clipboard);
    journal.restore(action(model::SweepActionKind::recentsCleared, folderCopy, folder.string()), clipboard);
    EXPECT_EQ(fs::status(history).permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(historyCopy).permissions(), fs::perms(0600)) << "the copy stays the user's alone";
}

// The journal keeps its own origins.json in the sweep folder and pasteboard.txt for clipboard
// text. Items of the same names stay apart from them under items/.
TEST_F(SweepJournalTest, ItemsNamedLikeTheJournalsOwnFilesStayApartFromThem) {
    const auto manifestLike = home.write("Library/a/origins.json", "an item");
    const auto clipboardLike = home.write("Library/b/pasteboard.txt", "another item");
    const auto itemCopy = journal.backupFile(manifestLike.string(), sweep);
    const auto otherCopy = journal.backupFile(clipboardLike.string(), sweep);
    const auto saved = journal.backupClipboard("clipboard text", sweep);
    fs::remove(manifestLike);
    fs::remove(clipboardLike);
    journal.restore(action(model::SweepActionKind::recentsCleared, itemCopy, manifestLike.string()), clipboard);
    journal.restore(action(model::SweepActionKind::recentsCleared, otherCopy, clipboardLike.string()), clipboard);
    journal.restore(action(model::SweepActionKind::clipboardCleared, saved, std::nullopt), clipboard);
    EXPECT_EQ(contents(manifestLike), "an item");
    EXPECT_EQ(contents(clipboardLike), "another item");
    EXPECT_EQ(clipboard.text(), "clipboard text");
}

// 4100 two-byte characters make 8200 bytes. The saved text is cut at 8000 bytes, which lands
// between characters and leaves 4000 of them.
TEST_F(SweepJournalTest, ClipboardTextIsSavedCutAndPutBack) {
    std::string longText;
    for (int i = 0; i < 4100; ++i) longText += "\u00E9";  // two bytes each
    auto saved = journal.backupClipboard(longText, sweep);
    EXPECT_EQ(fs::path(saved).filename(), "pasteboard.txt");
    EXPECT_EQ(contents(saved).size(), 8000u);
    clipboard.setText("newer");
    journal.restore(action(model::SweepActionKind::clipboardCleared, saved, std::nullopt), clipboard);
    // Restore replaces "newer" with the cut text.
    EXPECT_EQ(clipboard.contents, longText.substr(0, 8000));

    // Saving an empty clipboard still writes an empty file. Restoring it leaves the clipboard with
    // no text at all.
    auto empty = journal.backupClipboard("", platform::Uuid::random());
    EXPECT_EQ(contents(empty), "");
    journal.restore(action(model::SweepActionKind::clipboardCleared, empty, std::nullopt), clipboard);
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

// The first set names live sweeps, and the count is the number of sweep folders removed. Entries
// that are not sweep folders, here notes.txt and not-a-uuid, are left alone.
TEST_F(SweepJournalTest, PurgeRemovesOnlySweepFoldersWithoutALiveRecord) {
    auto source = home.write("Library/x.plist", "x");
    const auto live = platform::Uuid::random(), expired = platform::Uuid::random();
    (void)journal.backupFile(source.string(), live);
    (void)journal.backupFile(source.string(), expired);
    const fs::path root = journal.backupRoot();
    home.write(fs::relative(root / "notes.txt", home.path()), "kept");
    home.makeDirectory(fs::relative(root / "not-a-uuid", home.path()));

    EXPECT_EQ(journal.purgeBackups({live}, {}, platform::Date::distantFuture()), 1u);
    EXPECT_TRUE(fs::exists(root / live.string()));
    EXPECT_FALSE(fs::exists(root / expired.string()));
    EXPECT_TRUE(fs::exists(root / "notes.txt"));
    EXPECT_TRUE(fs::exists(root / "not-a-uuid"));
}

// A FIFO put where the backup or the clipboard copy was must be refused, not read and waited on.
TEST_F(SweepJournalTest, BackupsThatAreNoPlainFileOrJournalsNestedTooDeepAreRefusedWithoutHanging) {
    const auto history = home.write(".zsh_history", "ls\n");
    const auto backup = journal.backupFile(history.string(), sweep);
    const auto text = journal.backupClipboard("secret", sweep);
    for (const auto& path : {fs::path(backup), fs::path(text)}) {
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    EXPECT_THROW(journal.restore(action(model::SweepActionKind::fileTruncated, backup, history.string()), clipboard),
                 PrivacySweepError);
    EXPECT_THROW(journal.restore(action(model::SweepActionKind::clipboardCleared, text, "pasteboard"), clipboard),
                 PrivacySweepError);
    EXPECT_EQ(contents(history), "ls\n");

    const auto other = home.write(".bash_history", "pwd\n");
    const auto otherBackup = journal.backupFile(other.string(), sweep);
    // The grandparent of a copy is its sweep folder. An origins.json there of 200000 '['
    // characters nests too deep to be accepted.
    home.write(fs::relative(fs::path(otherBackup).parent_path().parent_path() / "origins.json", home.path()),
               std::string(200000, '['));
    EXPECT_THROW(journal.restore(action(model::SweepActionKind::fileTruncated, otherBackup, other.string()), clipboard),
                 PrivacySweepError)
        << "a journal nested far too deep is no journal";
}

// The undo noted what it staged, as it does before it writes beside an original.
TEST_F(SweepJournalTest, AnUndoCutShortLeavesNothingBesideTheOriginalAfterTheNextStart) {
    // restoring.json lists paths an undo staged. Purging a live sweep removes none of its folders
    // and returns 0, but it does remove the listed leftover that stands beside one of this sweep's
    // originals.
    const auto history = home.write(".zsh_history", "ls\n");
    const auto folder = fs::path(journal.backupFile(history.string(), sweep)).parent_path().parent_path();
    const auto leftover = home.write(".zsh_history.zentrel-restore", "ls\n");
    const auto unrelated = home.write("notes.zentrel-restore", "mine");
    const auto unnoted = home.write(".bash_history.zentrel-restore", "mine too");
    platform::writeFileAtomicallyOrThrow(folder / "restoring.json", nlohmann::json::array({{{"path", leftover.string()}}, {{"path", unnoted.string()}}}).dump());
    EXPECT_EQ(journal.purgeBackups({sweep}, {}, platform::Date::distantFuture()), 0u);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(unrelated)) << "only what stands beside an original of a sweep goes";
    EXPECT_TRUE(fs::exists(unnoted)) << "no original of this sweep";
    EXPECT_EQ(contents(history), "ls\n");
}

// A sweep folder's journal that names a path outside the home never
// reaches there, even where it says it staged something.
TEST_F(SweepJournalTest, RestoreLeftoversOutsideTheHomeAreNeverRemoved) {
    testing::TempDir outside;
    const auto victim = outside / "data";
    const auto held = outside.write("data.zentrel-restore/keep.txt", "someone else's");
    const auto history = home.write(".zsh_history", "ls\n");
    const auto folder = fs::path(journal.backupFile(history.string(), sweep)).parent_path().parent_path();
    // The rewritten origins.json claims an original outside the home, and restoring.json claims a
    // staged leftover beside it.
    platform::writeFileAtomicallyOrThrow(folder / "origins.json", nlohmann::json{{"items/.zsh_history", {{"originalPath", victim.string()}, {"mode", 384}}}}.dump());
    platform::writeFileAtomicallyOrThrow(folder / "restoring.json", nlohmann::json::array({{{"path", victim.string() + ".zentrel-restore"}}}).dump());
    (void)journal.purgeBackups({sweep}, {}, platform::Date::distantFuture());
    // The leftover folder outside the home, with its file, survives the purge.
    EXPECT_EQ(contents(held), "someone else's");
}

// An undo the settings could not record is known from the sweep's own record.
TEST_F(SweepJournalTest, AnUndoMarksItsActionRestoredInTheSweepsOwnRecord) {
    const auto history = home.write(".zsh_history", "ls\n");
    const auto undone = action(model::SweepActionKind::fileTruncated, journal.backupFile(history.string(), sweep),
                               history.string());
    // Once the sweep is recorded, restore can mark the action restored in the journal's own
    // record.
    journal.recordSweep({sweep, platform::Date::distantFuture(), platform::Date::distantFuture(), {undone}}, false);
    (void)journal.restore(undone, clipboard);
    ASSERT_EQ(journal.recordedSweeps().size(), 1u);
    EXPECT_TRUE(journal.recordedSweeps()[0].actions[0].isRestored);
}

// The history is a second name for a file outside the home. Restore must write into that same
// file, so the shared name sees the bytes and the link count stays 2.
TEST_F(SweepJournalTest, AnUndoIntoAFileWithOtherNamesRestoresThatSameFile) {
    testing::TempDir outside;
    const auto shared = outside.write("history", "ls\n");
    const auto history = home / ".bash_history";
    fs::create_hard_link(shared, history);
    const auto backup = journal.backupFile(history.string(), sweep);
    fs::resize_file(history, 0);  // as an earlier version emptied it in place

    journal.restore(action(model::SweepActionKind::fileTruncated, backup, history.string()), clipboard);
    EXPECT_EQ(contents(history), "ls\n");
    EXPECT_EQ(contents(shared), "ls\n") << "the link is kept, not replaced by a new file";
    EXPECT_EQ(fs::hard_link_count(history), 2u);
}

// The backup's lines go first and the lines written since follow, so "old one\nold two\n" and "new
// since\n" give all three. A second undo finds every line already there and adds nothing.
TEST_F(SweepJournalTest, AnUndoOfAHistoryKeepsTheLinesWrittenSinceTheSweep) {
    const auto history = home.write(".zsh_history", "old one\nold two\n");
    const auto backup = journal.backupFile(history.string(), sweep);
    home.write(".zsh_history", "new since\n");
    const auto undo = action(model::SweepActionKind::fileTruncated, backup, history.string());
    journal.restore(undo, clipboard);
    EXPECT_EQ(contents(history), "old one\nold two\nnew since\n");
    journal.restore(undo, clipboard);
    EXPECT_EQ(contents(history), "old one\nold two\nnew since\n") << "a second undo adds nothing";
}

// The restored list is the union of hrefs: a and b from the copy, c written since. The list keeps
// its 0600 mode.
TEST_F(SweepJournalTest, AnUndoOfTheRecentFilesListAddsItsEntriesToTheListWrittenSince) {
    const auto entries = [](const std::string& hrefs) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">";
        for (const char href : hrefs) text += "\n  <bookmark href=\"file:///" + std::string(1, href) + "\"/>";
        return text + "\n</xbel>";
    };
    const auto list = home.write(".local/share/recently-used.xbel", entries("ab"));
    fs::permissions(list, fs::perms(0600));
    const auto undo = action(model::SweepActionKind::recentsCleared, journal.backupFile(list.string(), sweep), list.string());
    fs::remove(list);
    home.write(".local/share/recently-used.xbel", entries("c"));

    journal.restore(undo, clipboard);
    EXPECT_EQ(recentFileHrefs(contents(list)), (std::set<std::string>{"file:///a", "file:///b", "file:///c"})) << contents(list);
    EXPECT_EQ(fs::status(list).permissions() & fs::perms::mask, fs::perms(0600));

    // An unclosed bookmark makes the current list unreadable. Restore throws instead of merging
    // into it.
    const std::string damaged = "<xbel version=\"1.0\"><bookmark href=\"file:///d\">";
    home.write(".local/share/recently-used.xbel", damaged);
    EXPECT_THROW(journal.restore(undo, clipboard), PrivacySweepError);
    EXPECT_EQ(contents(list), damaged) << "a list that cannot be read is left as it is";

    // With no list present, the saved one is copied back byte for byte.
    fs::remove(list);
    journal.restore(undo, clipboard);
    EXPECT_EQ(contents(list), entries("ab")) << "with no list there, the saved one goes back as it was";
}

// The journal's Zentrel folder is a symlink to another directory. Backing up throws instead of
// writing through the link, the target's 0755 mode is untouched, purge removes nothing there, and
// no recorded sweeps are read through it.
TEST_F(SweepJournalTest, ABackupsFolderThatIsALinkIsNeverWrittenThroughNorPurged) {
    testing::TempDir outside;
    const auto stranger = platform::Uuid::random();
    outside.write("SweepBackups/" + stranger.string() + "/origins.json", "{}");
    fs::permissions(outside.path(), fs::perms(0755));
    fs::create_directories(home / "Library/Application Support");
    fs::create_directory_symlink(outside.path(), home / "Library/Application Support/Zentrel");
    const auto history = home.write(".zsh_history", "ls\n");

    EXPECT_THROW((void)journal.backupFile(history.string(), sweep), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(outside / "SweepBackups" / sweep.string()));
    EXPECT_EQ(fs::status(outside.path()).permissions() & fs::perms::mask, fs::perms(0755));
    EXPECT_EQ(journal.purgeBackups({}, {stranger}, platform::Date::distantFuture()), 0u);
    EXPECT_TRUE(fs::exists(outside / "SweepBackups" / stranger.string()));
    EXPECT_TRUE(journal.recordedSweeps().empty());
}

// A folder under the root named by a uuid, but not made by backupFile, is left with its contents.
// Only the journal's own folder counts.
TEST_F(SweepJournalTest, PurgeTakesOnlyFoldersThisJournalMade) {
    const auto made = platform::Uuid::random(), foreign = platform::Uuid::random();
    (void)journal.backupFile(home.write(".zsh_history", "ls\n").string(), made);
    home.write(fs::relative(fs::path(journal.backupRoot()) / foreign.string() / "photo.jpg", home.path()), "mine");
    EXPECT_EQ(journal.purgeBackups({}, {made, foreign}, platform::Date::distantFuture()), 1u);
    EXPECT_TRUE(fs::exists(fs::path(journal.backupRoot()) / foreign.string() / "photo.jpg"));
}

// A journal given only the home keeps backups under Library, the old place. placesFor on a Linux
// table moves the root into the data folder, but a copy from the old place still restores. Purging
// with fresh live and the old sweep named removes that sweep and then the emptied Library folders.
TEST(SweepJournalPlacesTest, LinuxBackupsLiveInTheDataFolderAndOldMacPlaceBackupsStillUndoThenGo) {
    testing::TempDir home;
    platform::HostTable linux;
    linux.platform = platform::HostPlatform::linuxDesktop;
    linux.home = home.path().string();
    linux.dataHome = (home / ".local/share").string();
    const auto history = home.write(".bash_history", "old\n");
    const auto sweep = platform::Uuid::random();
    const auto oldBackup = SweepJournal(home.path(), {}).backupFile(history.string(), sweep);
    ASSERT_TRUE(oldBackup.starts_with((home / "Library").string()));

    SweepJournal journal(SweepJournal::placesFor(linux), {});
    EXPECT_EQ(journal.backupRoot(), (home / ".local/share/zentrel/SweepBackups").string());
    const auto fresh = platform::Uuid::random();
    EXPECT_TRUE(journal.backupFile(history.string(), fresh).starts_with(journal.backupRoot() + "/"));

    home.write(".bash_history", "");
    platform::MemoryClipboard clipboard;
    journal.restore({platform::Uuid::random(), model::SweepActionKind::fileTruncated, "Bash History", std::nullopt,
                     oldBackup, history.string(), false},
                    clipboard);
    EXPECT_EQ(contents(history), "old\n") << "a backup in the old place is still undone";

    EXPECT_EQ(journal.purgeBackups({fresh}, {sweep}, platform::Date::fromTimeIntervalSince1970(0)), 1u);
    EXPECT_FALSE(fs::exists(home / "Library")) << "the old place's folders go once they are empty";
    EXPECT_TRUE(fs::exists(journal.backupRoot() + "/" + fresh.string()));
}

// ---- Undoing tracker cookies, on stores of both browsers in both journal modes ----

struct StoreKind {
    const char* name;
    testing::CookieSchema schema;
    // Each case pairs a cookie schema with the SQLite journal mode its database is written in.
    testing::JournalMode mode;
};
// Failures name the case rather than dump its bytes.
void PrintTo(const StoreKind& c, std::ostream* out) { *out << c.name; }

// Writes the four-host store in the case's schema and mode before each test.
class CookieUndoTest : public ::testing::TestWithParam<StoreKind> {
protected:
    CookieUndoTest() {
        testing::writeCookieDatabase(GetParam().schema, store, {".doubleclick.net", "x.doubleclick.net", ".hotjar.com", "news.example"},
                                     GetParam().mode);
    }

    // A sweep of the store's cookies of `domains`, one action per domain, as the clean run makes it.
    std::vector<model::SweepAction> sweep(const std::vector<std::string>& domains) {
        // The copy is taken before any rows go. noteSweptState runs after the deletion, as the
        // clean run does, so the swept state of the store is on record.
        const auto backup = journal.backupFile(store.string(), platform::Uuid::random());
        const auto layout = GetParam().schema == testing::CookieSchema::chromium ? kChromiumCookieTable : kFirefoxCookieTable;
        EXPECT_GE(SQLiteCookieDatabase(layout, 0ms).deleteHosts(store.string(), domains), 1);
        journal.noteSweptState(backup);
        std::vector<model::SweepAction> actions;
        // Every action shares the same backup, one action per domain.
        for (const auto& domain : domains) {
            actions.push_back({platform::Uuid::random(), model::SweepActionKind::cookieDomain, "Browser: " + domain, domain,
                               backup, store.string(), false});
        }
        return actions;
    }
    // Sorted, so expectations do not depend on row order.
    std::vector<std::string> hosts() {
        auto hosts = testing::cookieHosts(GetParam().schema, store);
        std::sort(hosts.begin(), hosts.end());
        return hosts;
    }

    testing::TempDir home;
    // Not inside any known browser's folder, which the busy-store messages rely on.
    const fs::path store = home / "Library/Application Support/Browser/Default/Cookies";
    SweepJournal journal{home.path(), {}, 0ms};
    platform::MemoryClipboard clipboard;
};

// Cookies added after the sweep must survive each undo.
TEST_P(CookieUndoTest, EachActionPutsBackItsOwnHostsAndCookiesSavedSinceStay) {
    auto actions = sweep({"doubleclick.net", "hotjar.com"});
    testing::addCookies(GetParam().schema, store, {"saved-since.example"});

    // doubleclick.net brings back both its dotted row and its subdomain row. Only its own id
    // returns, because hotjar.com is still pending.
    EXPECT_EQ(journal.restore(actions[0], clipboard, actions), std::vector<platform::Uuid>{actions[0].id});
    EXPECT_EQ(hosts(), (std::vector<std::string>{".doubleclick.net", "news.example", "saved-since.example", "x.doubleclick.net"}));
    // The caller marks the action settled before undoing the next sibling.
    actions[0].isRestored = true;
    EXPECT_EQ(journal.restore(actions[1], clipboard, actions), std::vector<platform::Uuid>{actions[1].id});
    EXPECT_EQ(hosts(), (std::vector<std::string>{".doubleclick.net", ".hotjar.com", "news.example", "saved-since.example",
                                                 "x.doubleclick.net"}));
}

TEST_P(CookieUndoTest, EachRowPutsBackWhatItTookAndIsSettledWhenItsRowsAreBack) {
    // Older sweeps recorded a domain once for each of its spellings.
    auto actions = sweep({".doubleclick.net", "doubleclick.net", "x.doubleclick.net", "hotjar.com"});
    testing::addCookies(GetParam().schema, store, {"saved-since.example"});

    // Undoing ".doubleclick.net" also settles "doubleclick.net", so both ids return.
    // x.doubleclick.net stays gone, because it belongs to its own action.
    EXPECT_EQ(journal.restore(actions[0], clipboard, actions), (std::vector<platform::Uuid>{actions[0].id, actions[1].id}))
        << "the other spelling of the domain is undone with it";
    EXPECT_EQ(hosts(), (std::vector<std::string>{".doubleclick.net", "news.example", "saved-since.example"}))
        << "the subdomain's cookie is its own row's to put back";
    actions[0].isRestored = actions[1].isRestored = true;
    EXPECT_EQ(journal.restore(actions[2], clipboard, actions), std::vector<platform::Uuid>{actions[2].id});
    EXPECT_EQ(hosts(), (std::vector<std::string>{".doubleclick.net", "news.example", "saved-since.example",
                                                 "x.doubleclick.net"}));
    // Its rows are back already: the row is settled, and the store is as it was.
    const auto again = journal.restoreAction(actions[2], clipboard, actions);
    EXPECT_TRUE(again.alreadyBack);
    EXPECT_EQ(again.undone, std::vector<platform::Uuid>{actions[2].id});
    EXPECT_EQ(hosts(), (std::vector<std::string>{".doubleclick.net", "news.example", "saved-since.example",
                                                 "x.doubleclick.net"}));
}

// Nothing changed since the sweep, so the copy goes back whole and the bytes match.
TEST_P(CookieUndoTest, AStoreUnchangedSinceTheSweepGoesBackByteForByte) {
    const auto before = contents(store);
    const auto actions = sweep({"doubleclick.net"});
    EXPECT_EQ(journal.restore(actions[0], clipboard, actions), std::vector<platform::Uuid>{actions[0].id});
    EXPECT_EQ(contents(store), before);
}

// While the browser holds the store, restore refuses both with the full sibling list and with only
// the first action. Afterwards news.example is the only host left, which shows nothing was put
// back.
TEST_P(CookieUndoTest, AStoreItsBrowserHoldsIsLeftAlone) {
    const auto actions = sweep({"doubleclick.net", "hotjar.com"});
    {
        testing::RunningBrowser browser(store);
        for (const auto& restored : {actions, std::vector<model::SweepAction>{actions[0]}}) {
            try {
                journal.restore(actions[0], clipboard, restored);
                ADD_FAILURE() << "restored into a store its browser holds";
            } catch (const PrivacySweepError& error) {
                EXPECT_EQ(error, PrivacySweepError::cookieStoreBusy(store.string()));
                // Outside the folders of a known browser, a Firefox store is still known by its kind.
                const bool firefox = GetParam().schema == testing::CookieSchema::firefox;
                EXPECT_EQ(std::string(error.what()),
                          firefox ? "Firefox is using this cookie store: quit Firefox and try again"
                                  : "Cookie store is in use by its browser; quit the browser and try again: " + store.string());
            }
        }
    }
    EXPECT_EQ(hosts(), std::vector<std::string>{"news.example"});
}

// Four cases: each schema in rollback mode and in write-ahead-log mode. Each case's name becomes
// its test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Stores, CookieUndoTest,
    ::testing::Values(StoreKind{"ChromiumRollback", testing::CookieSchema::chromium, testing::JournalMode::rollback},
                      StoreKind{"ChromiumLog", testing::CookieSchema::chromium, testing::JournalMode::writeAheadLog},
                      StoreKind{"FirefoxRollback", testing::CookieSchema::firefox, testing::JournalMode::rollback},
                      StoreKind{"FirefoxLog", testing::CookieSchema::firefox, testing::JournalMode::writeAheadLog}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentrel::scanners
