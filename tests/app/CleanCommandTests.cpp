// zentrel-cli clean and undo over a generated fixture home: what is named
// goes, nothing else does, and a privacy clean can be undone exactly.

#include "CliRunner.hpp"

#include "doubles/CookieStoreFixtures.hpp"
#include "doubles/TempDir.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"
#include "platform/text/Uuid.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace zentrel::testing {
namespace {

namespace fs = std::filesystem;

// Every entry below the home folder with its contents, leaving out what the
// program keeps for itself (settings, sweep backups).
std::map<std::string, std::string> tree(const fs::path& home) {
    // Maps each relative path to its file's bytes, with folders mapped to an empty string.
    // Comparing two trees therefore catches added, removed or changed entries.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(home); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = fs::relative(it->path(), home).string();
        if (relative == ".config" || relative == "Library/Application Support/Zentrel") {
            // The skipped folder is neither entered nor recorded, because `continue` comes before
            // the insert.
            it.disable_recursion_pending();
            continue;
        }
        std::string contents;
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream out;
            out << in.rdbuf();
            contents = out.str();
        }
        entries[relative] = contents;
    }
    return entries;
}

// Builds a home with a cache, a Trash file, a log, a document and two cookie stores, each holding
// one tracker host and one other host. It also makes an empty folder to serve as the system root.
class CleanCommandTest : public ::testing::Test {
protected:
    CleanCommandTest() {
        dir.write("home/Library/Caches/com.example.app/cache.db", std::string(2000, 'c'));
        dir.write("home/.Trash/old.zip", std::string(3000, 't'));
        dir.write("home/Library/Logs/app.log", "log");
        dir.write("home/Documents/keep.txt", "mine");
        const auto chrome = home() / "Library/Application Support/Google/Chrome/Default/Cookies";
        writeChromiumCookieDatabase(chrome, {".doubleclick.net", "example.com"});
        const auto firefox = home() / "Library/Application Support/Firefox/Profiles/a.default/cookies.sqlite";
        writeFirefoxCookieDatabase(firefox, {".scorecardresearch.com", "news.example"});
        dir.makeDirectory("sys");
    }

    fs::path home() const { return dir / "home"; }
    // The options go in right after the subcommand name. Example: {"clean","--select",x} becomes
    // {"clean","--home",…,"--layout","macos","--select",x}.
    CliOutcome cli(std::vector<std::string> args) {
        args.insert(args.begin() + 1,
                    {"--home", home().string(), "--system-root", (dir / "sys").string(), "--layout", "macos"});
        return runCli(args);
    }

    TempDir dir;
};

TEST_F(CleanCommandTest, CleaningThePrivacyItemsThenUndoingTheSweepRestoresTheHome) {
    const auto before = tree(home());
    const auto cleaned = cli({"clean", "--select", "category:Privacy"});
    ASSERT_EQ(cleaned.status, 0) << cleaned.out;
    // The progress line must reach two of two items.
    EXPECT_NE(cleaned.out.find("[2/2] Cleaned"), std::string::npos) << cleaned.out;
    EXPECT_NE(tree(home()), before);
    EXPECT_EQ(chromiumCookieHosts(home() / "Library/Application Support/Google/Chrome/Default/Cookies"),
              std::vector<std::string>{"example.com"});
    EXPECT_TRUE(fs::exists(home() / ".Trash/old.zip")) << "only privacy items were named";

    std::smatch sweep;
    // Captures the 36-character sweep id of uppercase hex and dashes from the clean's output.
    ASSERT_TRUE(std::regex_search(cleaned.out, sweep, std::regex("--sweep ([0-9A-F-]{36})"))) << cleaned.out;
    const auto listed = cli({"undo"});
    EXPECT_NE(listed.out.find("Chrome: doubleclick.net"), std::string::npos) << listed.out;

    const auto undone = cli({"undo", "--sweep", sweep[1]});
    ASSERT_EQ(undone.status, 0) << undone.out;
    // The trees compare contents byte for byte, so the undo must rebuild each cookie store
    // exactly.
    EXPECT_EQ(tree(home()), before);
    EXPECT_FALSE(fs::exists(home() / "Library/Application Support/Zentrel/SweepBackups" / sweep[1].str()))
        << "a sweep undone in full keeps no copy of what it erased";
    EXPECT_NE(cli({"undo"}).out.find("[restored]"), std::string::npos);
}

// The cookies are back already: nothing is lost, the action is settled.
TEST_F(CleanCommandTest, AnUndoWhoseCookiesAreBackAlreadyIsSettled) {
    const auto chrome = home() / "Library/Application Support/Google/Chrome/Default/Cookies";
    const auto unswept = dir / "unswept-cookies";
    // Keeps a copy of the store from before the clean. Copying it back afterwards makes the rows
    // present while the journal still lists the action as pending.
    fs::copy_file(chrome, unswept);
    ASSERT_EQ(cli({"clean", "--select", "category:Privacy"}).status, 0);
    // An undo cut short after its rows went back, before the log was told.
    fs::copy_file(unswept, chrome, fs::copy_options::overwrite_existing);
    std::smatch action;
    const auto listed = cli({"undo"}).out;
    ASSERT_TRUE(std::regex_search(listed, action, std::regex("([0-9A-F-]{36})  Chrome: doubleclick.net"))) << listed;
    const auto undone = cli({"undo", "--action", action[1]});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_NE(undone.out.find("Chrome: doubleclick.net: already restored"), std::string::npos) << undone.out;
    EXPECT_NE(cli({"undo"}).out.find("[restored] " + action[1].str()), std::string::npos);
    // Exactly two hosts must be present, so the settled undo must not have put the tracker row in
    // a second time.
    EXPECT_EQ(chromiumCookieHosts(chrome), (std::vector<std::string>{".doubleclick.net", "example.com"}));
}

// Undo's edges: an action undone twice, and a sweep whose backups are gone.
TEST_F(CleanCommandTest, ASecondUndoSaysAlreadyRestoredAndASweepWithoutBackupsLeavesTheList) {
    ASSERT_EQ(cli({"clean", "--select", "category:Privacy"}).status, 0);
    std::smatch action, sweep;
    const auto listed = cli({"undo"}).out;
    ASSERT_TRUE(std::regex_search(listed, action, std::regex("([0-9A-F-]{36})  Chrome: doubleclick.net"))) << listed;
    ASSERT_EQ(cli({"undo", "--action", action[1]}).status, 0);
    const auto again = cli({"undo", "--action", action[1]});
    // Joins output and exit status so that one check covers both the single printed line and the
    // status 0.
    EXPECT_EQ(again.out + std::to_string(again.status), "Chrome: doubleclick.net: already restored\n0") << again.err;

    ASSERT_EQ(cli({"clean", "--select", "category:Privacy"}).status, 0);
    const auto second = cli({"undo"}).out;
    ASSERT_TRUE(std::regex_search(second, sweep, std::regex("Sweep ([0-9A-F-]{36})"))) << second;
    // Removes the backup folder of the sweep found first in the list. The next listing must report
    // it once, and the one after must not name it at all.
    fs::remove_all(home() / "Library/Application Support/Zentrel/SweepBackups" / sweep[1].str());
    EXPECT_NE(cli({"undo"}).out.find("Sweep " + sweep[1].str() + " can no longer be undone: its backups are gone."), std::string::npos);
    EXPECT_EQ(cli({"undo"}).out.find(sweep[1].str()), std::string::npos) << "dropped once, for good";
}

TEST_F(CleanCommandTest, ASweepTheSettingsCannotRecordFailsKeepsItsBackupsAndIsTakenOverLater) {
    const auto before = tree(home());
    // A plain file sits where the settings folder would go, so the clean exits 1 and offers no
    // undo hint.
    dir.write("home/.config/zentrel", "a file where the settings folder goes");
    const auto cleaned = cli({"clean", "--select", "category:Privacy"});
    EXPECT_EQ(cleaned.status, 1) << cleaned.out;
    EXPECT_EQ(cleaned.out.find("can be undone"), std::string::npos) << cleaned.out;

    // Once the blocking file is gone, the listing finds the sweep again and its undo brings the
    // home back.
    fs::remove(home() / ".config/zentrel");
    const auto listed = cli({"undo"});
    std::smatch sweep;
    ASSERT_TRUE(std::regex_search(listed.out, sweep, std::regex("Sweep ([0-9A-F-]{36})"))) << listed.out;
    ASSERT_EQ(cli({"undo", "--sweep", sweep[1]}).status, 0);
    auto after = tree(home());
    after.erase(".config");
    EXPECT_EQ(after, before);
}

TEST_F(CleanCommandTest, AStoreItsRunningBrowserHoldsIsReportedBusyInsteadOfDropped) {
    const auto firefox = home() / "Library/Application Support/Firefox/Profiles/a.default/cookies.sqlite";
    const std::string notice = "Firefox is using this cookie store: quit Firefox and try again";
    // While `running` exists, the Firefox store is expected to be reported as in use.
    RunningBrowser running(firefox);
    const auto cookies = cli({"cookies"});
    // The cookies listing is tab-separated: browser, profile, then the notice.
    EXPECT_NE(cookies.out.find("firefox\ta.default\t" + notice), std::string::npos) << cookies.out;
    EXPECT_NE(cli({"scan", "--category", "Privacy"}).out.find(notice), std::string::npos);

    const auto cleaned = cli({"clean", "--select", firefox.string()});
    EXPECT_EQ(cleaned.status, 1) << cleaned.out;
    EXPECT_NE(cleaned.out.find(notice), std::string::npos) << cleaned.out;
}

TEST_F(CleanCommandTest, AStoreAFirefoxOfAnotherComputerHoldsIsNamedSoByEveryCommand) {
    const auto firefox = home() / "Library/Application Support/Firefox/Profiles/a.default/cookies.sqlite";
    // Adds a lock link beside the Firefox store whose target names another host. The notice must
    // quote that address.
    fs::create_symlink("192.0.2.1:+4321", firefox.parent_path() / "lock");
    const std::string notice = "This cookie store is in use on another computer (192.0.2.1): quit Firefox there and try again";
    using Command = std::vector<std::string>;
    for (const auto& command : {Command{"cookies"}, {"scan", "--category", "Privacy"}, {"clean", "--select", firefox.string()}})
        EXPECT_NE(cli(command).out.find(notice), std::string::npos) << command[0];
}

TEST_F(CleanCommandTest, OnlyTheNamedItemsGoAndABadSelectionDeletesNothing) {
    const auto before = tree(home());
    // Each bad selection exits 2: a cache folder path, an unknown category, a mix including a path
    // outside the home, and a run with no home given. The unchanged tree shows that even the valid
    // Logs selection in the mix deleted nothing.
    EXPECT_EQ(cli({"clean", "--select", (home() / "Library/Caches/com.example.app").string()}).status, 2);
    EXPECT_EQ(cli({"clean", "--select", "category:Nowhere"}).status, 2);
    EXPECT_EQ(cli({"clean", "--select", (home() / "Library/Logs").string(), "--select", "/etc"}).status, 2);
    EXPECT_EQ(runCli({"clean", "--select", "category:Trash"}).status, 2) << "never without an explicit home";
    EXPECT_EQ(tree(home()), before);

    // Relative folders and trailing slashes name the same places.
    const auto relativeHome = fs::relative(home()).string() + "/";
    // The home is given relative to the working folder with a trailing slash, and the Trash too.
    // Only old.zip may go, while the .Trash folder itself stays.
    const auto cleaned = runCli({"clean", "--home", relativeHome, "--system-root", (dir / "sys").string(), "--layout", "macos", "--select",
                                 relativeHome + ".Trash/"});
    ASSERT_EQ(cleaned.status, 0) << cleaned.out;
    auto expected = before;
    expected.erase(".Trash/old.zip");
    EXPECT_EQ(tree(home()), expected);
    // A non-privacy clean leaves no sweep to undo.
    EXPECT_EQ(cli({"undo"}).out, "No privacy sweep can be undone.\n");
}

// What the scan lists and the clean says it freed, against what `du` sees go:
// a Trash of small files with their info entries, a Trash of one big folder,
// a sparse disk image; a file with a name outside frees nothing.
TEST(CleanFiguresCommandTest, TheScanAndTheCleanCountWhatTheDiskGetsBack) {
    // Each trashed file gets an info entry named after its first path component, so all files
    // under "big/" share one info entry.
    const auto trashed = [](TempDir& d, const std::string& name, std::size_t bytes) {
        d.write("home/.local/share/Trash/files/" + name, std::string(bytes, 'f'));
        d.write("home/.local/share/Trash/info/" + name.substr(0, name.find('/')) + ".trashinfo", "[Trash Info]\nPath=/x\n");
    };
    const std::vector<std::pair<std::string, std::function<void(TempDir&)>>> cases = {
        {"trash", [&](TempDir& d) { for (int i = 0; i < 2000; ++i) trashed(d, std::to_string(i), 2000); }},
        {"trash", [&](TempDir& d) {
             for (int i = 0; i < 2000; ++i) trashed(d, "big/" + std::to_string(i % 20) + "/" + std::to_string(i), 5000);
             // The 3 MB file also has a name outside the Trash, so removing it frees nothing. The
             // listed and freed figures must leave it out.
             fs::create_hard_link(d.write("home/.local/share/Trash/files/big/kept.iso", std::string(3'000'000, 'k')), d / "kept.iso");
         }},
        {"large", [](TempDir& d) {
             // Extending the written file to 600 MB leaves the rest unallocated. Only the
             // allocated blocks count toward what the disk gets back.
             fs::resize_file(d.write("home/Videos/disk.img", std::string(9'000'000, 'i')), 600'000'000);
             fs::create_hard_link(d.write("home/Videos/film.mkv", std::string(3'000'000, 'm')), d / "film.mkv");
             fs::resize_file(d / "film.mkv", 600'000'000);
         }},
    };
    for (const auto& [category, make] : cases) {
        TempDir d;
        make(d);
        const auto cli = [&](std::vector<std::string> args) {
            // Here the options are appended at the end, with no layout option.
            args.insert(args.end(), {"--home", (d / "home").string(), "--system-root", d.makeDirectory("sys").string()});
            return runCli(args).out;
        };
        // Both names of a linked file lie below the folder measured.
        const auto du = [&] { return std::stod(runProgram("du", {"-sB1", d.path().string()}).out); };
        const auto before = du();
        const auto scanned = cli({"scan", "--json", "--category", category});
        const std::regex size("\"sizeBytes\": ([0-9]+)");
        double listed = 0;
        // Sums every listed item's sizeBytes.
        for (std::sregex_iterator it(scanned.begin(), scanned.end(), size), end; it != end; ++it) listed += std::stod((*it)[1]);
        std::vector<std::string> clean = {"clean"};  // every item listed, by path: a category takes only its defaults
        for (const auto& item : nlohmann::json::parse(scanned)) clean.insert(clean.end(), {"--select", item["path"].get<std::string>()});
        const auto cleaned = cli(clean);
        std::smatch freed;
        ASSERT_TRUE(std::regex_search(cleaned, freed, std::regex("Freed ([0-9.]+) (KB|MB)"))) << cleaned;
        const auto given = before - du();
        EXPECT_NEAR(listed, given, given / 100) << scanned;
        // KB and MB are read as powers of ten, e.g. "Freed 4.1 MB" gives 4.1e6. The match must be
        // within 1% of what du saw go.
        EXPECT_NEAR(std::stod(freed[1]) * (freed[2] == "MB" ? 1e6 : 1e3), given, given / 100) << cleaned;
    }
}

// The clean goes on when its record cannot be saved, and says so on its result.
TEST_F(CleanCommandTest, ACleanTheHistoryCannotTakeSaysSoAndExitsOne) {
    const auto settings = dir.makeDirectory("home/.config/zentrel");
    // Owner read and execute only, so the history cannot be written into the settings folder.
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    const auto cleaned = runCli({"clean", "--home", home().string(), "--system-root", (dir / "sys").string(), "--layout",
                                 "macos", "--select", (home() / ".Trash").string()},
                                {.permissionsBite = true});
    EXPECT_EQ(cleaned.status, 1) << cleaned.out;
    // The Trash is emptied all the same, even though the run exits 1.
    EXPECT_FALSE(fs::exists(home() / ".Trash/old.zip"));
    EXPECT_NE(cleaned.err.find("KB freed; Zentrel could not save this clean in its history: the settings folder is read-only"),
              std::string::npos) << cleaned.err;
}

// What an earlier run left is told and recorded by the next clean: the ledger
// of a clean killed part-way goes into the history by its own identity, and
// damaged settings are set aside and said on standard error. The clean did
// what it was asked, so it still ends with 0.
TEST_F(CleanCommandTest, ALedgerAndDamagedSettingsLeftByAKilledRunAreToldAndRecorded) {
    const std::string id = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    // A ledger of an unfinished clean, with its own id and 16,800,000 freed bytes, next to a
    // settings file cut off mid-JSON.
    const auto ledger = dir.write("home/.config/zentrel/clean-in-progress.json",
                                  R"({"startedAt": 1700000000, "freedBytes": 16800000, "categories": [], "finished": false, "id": ")" + id + R"("})");
    const auto file = dir.write("home/.config/zentrel/com.torvane.zentrel.json", R"({"hasCompletedOnboarding": tr)");
    const auto cleaned = cli({"clean", "--select", (home() / ".Trash").string()});
    EXPECT_EQ(cleaned.status, 0) << cleaned.err;
    EXPECT_NE(cleaned.err.find("was set aside as " + file.string() + ".corrupt"), std::string::npos) << cleaned.err;
    EXPECT_TRUE(fs::is_regular_file(file.string() + ".corrupt"));
    // Reads the history back from the settings path that the clean rewrote after setting the
    // damaged file aside.
    const auto history = nlohmann::json::parse(platform::textOf(platform::JsonFileDefaultsStore(file).data("cleaningHistory").value()));
    // Expects two entries: the ledger's clean first, under its own id and byte count, then this
    // clean's own.
    ASSERT_EQ(history.size(), 2u) << history;
    EXPECT_EQ(platform::Uuid::parse(history[0].value("cleanID", "")), platform::Uuid::parse(id));
    EXPECT_EQ(history[0]["freedBytes"], 16'800'000);
    EXPECT_TRUE(history[1].contains("cleanID")) << "a terminal clean keeps a ledger too";
    EXPECT_FALSE(fs::exists(ledger));
}

// What a power cut would find: the traced calls of a privacy clean put the
// backup copy, its folder and the journal on the disk before the original
// goes, and those of its undo put the copy there before it takes its place.
TEST(CleanDurabilityTest, BackupsAndWhatAnUndoPutsBackAreOnTheDiskFirst) {
    // Skipped where strace is absent.
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the leak checker stops a program that is traced";
#endif
    TempDir dir;
    const auto recents = dir.write("home/.local/share/recently-used.xbel", "<?xml version=\"1.0\"?>\n<xbel></xbel>\n");
    // The calls in order; only an fsync names its file as <path>.
    const auto traced = [&](const std::string& command, const std::string& option, const std::string& value) {
        // `-f` follows child processes and `-y` shows descriptor arguments as their paths in angle
        // brackets. Only fsync, unlink and rename are traced.
        EXPECT_EQ(runProgram("strace", {"-f", "-qq", "-y", "-e", "trace=fsync,unlink,rename", "-o", (dir / "trace").string(),
                                        ZENTREL_CLI_PATH, command, "--home", (dir / "home").string(), "--layout", "linux",
                                        "--system-root", dir.makeDirectory("sys").string(), option, value})
                      .status,
                  0);
        std::ifstream in(dir / "trace");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto clean = traced("clean", "--select", recents.string());
    const auto unlinked = clean.find("unlink(\"" + recents.string() + "\")");
    const auto copied = clean.find("/items/recently-used.xbel>");
    // The fsync of the backup copy must come before the original is unlinked.
    ASSERT_LT(copied, unlinked) << clean;
    // Takes the sweep folder from the fsync'd backup path, running from its last '<' up to
    // "/items/recently-used.xbel".
    const fs::path sweep = clean.substr(clean.rfind('<', copied) + 1, copied - clean.rfind('<', copied) - 1);
    EXPECT_LT(clean.find("<" + (sweep / "items").string() + ">"), unlinked);
    const auto journal = clean.rfind("rename(\"" + (sweep / "sweep.json.tmp-").string(), unlinked);
    // The folder is fsync'd after the last journal temp-file rename and before the unlink, so the
    // renamed journal is durable first.
    EXPECT_LT(clean.find("<" + sweep.string() + ">", journal), unlinked) << "the journal is on the disk first";

    // The sweep folder's name is passed as the sweep id.
    const auto undo = traced("undo", "--sweep", sweep.filename().string());
    const auto restored = undo.find("rename(\"" + recents.string() + ".zentrel-restore\"");
    ASSERT_NE(restored, std::string::npos) << undo;
    // The restore temp file is fsync'd before it is renamed over the original. The parent folder
    // is fsync'd after the rename.
    EXPECT_LT(undo.find("<" + recents.string() + ".zentrel-restore>"), restored);
    EXPECT_NE(undo.find("<" + recents.parent_path().string() + ">", restored), std::string::npos);
}

// Selections on a Linux home with three identical files, an old download and a Trash:
// what each takes ("~/" stands for the home), what each leaves, and what it prints.
struct SelectionCase {
    const char* name;
    std::vector<std::string> selections;
    // How many of the three identical theses must remain after the clean.
    std::ptrdiff_t thesesLeft;
    // Text the clean's output must contain.
    const char* printed;
};

class CleanSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(CleanSelectionTest, TakesWhatTheWindowWouldAndKeepsTheLastCopy) {
    TempDir dir;
    const auto home = dir / "home";
    // Three identical 600,000-byte copies in different folders.
    const auto theses = {"Documents/thesis.pdf", "Desktop/thesis.pdf", "Downloads/thesis-copy.pdf"};
    for (const auto* place : theses) dir.write("home/" + std::string(place), std::string(600'000, 't'));
    dir.write("home/.local/share/Trash/files/junk.bin", std::string(5000, 'j'));
    const auto download = dir.write("home/Downloads/recording.mkv", "v");  // old, and listed for review
    fs::resize_file(download, 320'000'000);
    // A 320 MB sparse download dated 45 days back, listed for review.
    fs::last_write_time(download, fs::file_time_type::clock::now() - std::chrono::hours(24 * 45));
    const auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--home", home.string()});
        return runCli(args);
    };
    ASSERT_NE(cli({"scan"}).out.find("[keep] thesis.pdf\t602 KB"), std::string::npos) << "the kept copy with its size";

    std::vector<std::string> args = {"clean"};
    for (auto selection : GetParam().selections) {
        // Expands "~/" to the test home.
        if (selection.starts_with("~/")) selection = (home / selection.substr(2)).string();
        args.insert(args.end(), {"--select", selection});
    }
    const auto cleaned = cli(args);
    EXPECT_EQ(cleaned.status, 0) << cleaned.out << cleaned.err;
    EXPECT_NE(cleaned.out.find(GetParam().printed), std::string::npos) << cleaned.out;
    // Counts the copies that still exist.
    EXPECT_EQ(std::ranges::count_if(theses, [&](const char* place) { return fs::exists(home / place); }), GetParam().thesesLeft);
    EXPECT_TRUE(fs::exists(download)) << "a review item goes only when named";
    // The clean must be recorded exactly once in the stored history.
    EXPECT_NE(runCli({"status", "--home", home.string()}).out.find("cleans recorded: 1"), std::string::npos) << "stored";
}

INSTANTIATE_TEST_SUITE_P(
    Selections, CleanSelectionTest,
    ::testing::Values(SelectionCase{"DuplicatesCategory", {"category:duplicates"}, 1, "Cleaned thesis"},
                      SelectionCase{"EveryCopyByPath",
                                    {"~/Documents/thesis.pdf", "~/Desktop/thesis.pdf", "~/Downloads/thesis-copy.pdf"},
                                    1, ": the last copy of "},
                      SelectionCase{"TrashCategory", {"category:trash"}, 3, "Cleaned Trash"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentrel::testing
