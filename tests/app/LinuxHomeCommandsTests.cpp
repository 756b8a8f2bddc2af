// zentrel-cli scan, clean and undo over a generated Linux desktop home: every
// category finds its junk where the desktop keeps it, a clean deletes exactly
// the selection, and undo puts the privacy changes back byte for byte.

#include "CliRunner.hpp"

#include "doubles/LinuxHomeFixture.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace zentrel::testing {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` with its contents (links by their target, large
// files by their size), leaving out what the program keeps for itself
// (settings, sweep backups).
std::map<std::string, std::string> tree(const fs::path& root) {
    // Keys are absolute path strings. Directories, and anything that is neither a link nor a
    // regular file, map to empty contents.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const auto path = it->path().string();
        // The program's settings and sweep backups are skipped along with everything below them.
        // disable_recursion_pending stops the iterator from descending into them.
        if (it->path() == root / ".config/zentrel" || it->path() == root / ".local/share/zentrel") {
            it.disable_recursion_pending();
            continue;
        }
        std::string contents;
        // Links are checked first and recorded by their target, so the link itself is compared
        // rather than what it points to.
        if (it->is_symlink()) {
            contents = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file() && it->file_size() > 1'000'000) {
            contents = "size " + std::to_string(it->file_size());  // the sparse large files
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream out;
            out << in.rdbuf();
            contents = out.str();
        }
        entries[path] = contents;
    }
    return entries;
}

// "/a/b" is within "/a/b" and "/a/b/c", but not within "/a/bc".
bool isWithin(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

class LinuxHomeCommandsTest : public ::testing::Test {
protected:
    // dir is declared before fixture, so it is built first; the initializer needs its path.
    LinuxHomeCommandsTest() : fixture(generateLinuxHome(dir.path())) {}

    CliOutcome cli(std::vector<std::string> args) {
        // The options go right after the command name, so args must not be empty and args[0] stays
        // the command.
        args.insert(args.begin() + 1, {"--home", fixture.home.string(), "--system-root", fixture.systemRoot.string()});
        return runCli(args);
    }
    std::map<std::string, std::string> everything() {
        // Home and system root are separate trees, and both are snapshotted into one map keyed by
        // absolute path.
        auto entries = tree(fixture.home);
        entries.merge(tree(fixture.systemRoot));
        return entries;
    }

    TempDir dir;
    LinuxHomeFixture fixture;
};

TEST_F(LinuxHomeCommandsTest, ScanListsEveryCategoryWhereTheDesktopKeepsIt) {
    const auto before = everything();
    const auto scan = cli({"scan", "--json"});
    ASSERT_EQ(scan.status, 0) << scan.out;
    std::map<std::string, std::set<std::string>> found;
    for (const auto& item : nlohmann::json::parse(scan.out)) {
        // Items with an empty path are left out. The rest are grouped by category into sets of
        // paths to compare with the fixture's expectations.
        if (!item["path"].get<std::string>().empty()) found[item["category"]].insert(item["path"]);
    }
    EXPECT_EQ(found, fixture.expectedPaths) << scan.out;
    // A scan must leave both trees exactly as they were.
    EXPECT_EQ(everything(), before);

    // The Mac's table looks elsewhere and finds none of it.
    const auto mac = cli({"scan", "--layout", "macos", "--category", "App Caches", "--json"});
    EXPECT_EQ(nlohmann::json::parse(mac.out).size(), 0u) << mac.out;
    // Asking for the windows layout is refused with status 2.
    EXPECT_EQ(cli({"scan", "--layout", "windows"}).status, 2);
}

TEST_F(LinuxHomeCommandsTest, CleanDeletesExactlyTheSelectionAndUndoRestoresThePrivacyChanges) {
    const auto& h = fixture.home;
    const auto before = everything();
    // Each path here must be gone along with everything below it. For the chat entry, only the
    // link goes, not its target.
    const std::vector<std::string> removed = {(h / ".config/Code/CachedData").string(),
                                              (h / ".cache/google-chrome").string(),
                                              (h / ".cache/evolution/mail").string(),
                                              (h / "Downloads/installer.iso").string(),
                                              (h / ".config/autostart/sync.desktop").string(),
                                              (fixture.systemRoot / "var/cache/build-cache").string(),
                                              (h / ".local/share/recently-used.xbel").string(),
                                              (h / ".cache/thumbnails").string(),
                                              (h / ".config/autostart/chat.desktop").string()};  // the link alone
    const std::string trash = (h / ".local/share/Trash").string();
    // These files must still exist after the clean but with changed contents: the browser cookie
    // stores and the shell histories.
    const std::vector<std::string> changed = {
        (h / ".config/google-chrome/Default/Network/Cookies").string(),
        (h / ".config/BraveSoftware/Brave-Browser/Profile 1/Cookies").string(),
        (h / ".mozilla/firefox/abc.default-release/cookies.sqlite").string(), (h / ".bash_history").string(),
        (h / ".local/share/fish/fish_history").string()};

    std::vector<std::string> args = {"clean", "--select", "category:App Caches", "--select", "category:Privacy",
                                     "--select", "category:Trash & Downloads"};
    // A category gives what it selects by default; the items to review go when named.
    for (const auto& path : {removed[3], removed[4], removed[5], removed[6], removed[7], removed[8], changed[3], changed[4]})
        args.insert(args.end(), {"--select", path});
    const auto cleaned = cli(args);
    ASSERT_EQ(cleaned.status, 0) << cleaned.out;

    const auto after = everything();
    for (const auto& [path, contents] : before) {
        // The Trash keeps its own folders.
        const bool trashFolder = path == trash + "/files" || path == trash + "/info";
        // An entry is expected gone if it lies within a removed path, or inside the Trash other
        // than the Trash folder and its two subfolders.
        const bool gone = std::any_of(removed.begin(), removed.end(), [&](const auto& r) { return isWithin(path, r); }) ||
                          (path != trash && !trashFolder && isWithin(path, trash));
        const bool inPlace = std::find(changed.begin(), changed.end(), path) != changed.end();
        if (gone) {
            EXPECT_FALSE(after.contains(path)) << path;
        } else if (inPlace) {
            // at() throws if the file was deleted, so this also requires the file to still exist.
            EXPECT_NE(after.at(path), contents) << path;
        } else {
            // Everything else must be byte-identical. The "(missing)" text turns a deletion into a
            // visible mismatch.
            EXPECT_EQ(after.contains(path) ? after.at(path) : "(missing)", contents) << path;
        }
    }
    // The clean must create nothing outside the program's own folders, which tree skips.
    for (const auto& [path, contents] : after) EXPECT_TRUE(before.contains(path)) << "new: " << path;

    // The system-wide autostart entry is listed but never selected nor removed.
    const auto systemEntry = (fixture.systemRoot / "etc/xdg/autostart/indexer.desktop").string();
    // Naming the system entry directly is refused with status 2, and the file stays.
    EXPECT_EQ(cli({"clean", "--select", systemEntry}).status, 2);
    EXPECT_TRUE(fs::exists(systemEntry));

    std::smatch sweep;
    // The sweep id is taken from the clean's output: 36 characters of uppercase hex digits and
    // dashes.
    ASSERT_TRUE(std::regex_search(cleaned.out, sweep, std::regex("--sweep ([0-9A-F-]{36})"))) << cleaned.out;
    const auto undone = cli({"undo", "--sweep", sweep[1]});
    ASSERT_EQ(undone.status, 0) << undone.out;
    const auto restored = everything();
    // Undo must give back each changed file's exact bytes.
    for (const auto& path : changed) EXPECT_EQ(restored.at(path), before.at(path)) << path;
    // Of the removed paths, only these two (recently-used.xbel and the thumbnails) are checked
    // after undo, each with every entry that was below it.
    for (const auto& path : {removed[6], removed[7]}) {
        for (const auto& [entry, contents] : before) {
            if (!isWithin(entry, path)) continue;
            EXPECT_EQ(restored.contains(entry) ? restored.at(entry) : "(missing)", contents) << entry;
        }
    }
}

// Entries started for every user are listed apart, counted nowhere, and a
// clean of their category leaves them alone and succeeds.
TEST_F(LinuxHomeCommandsTest, TheComputersStartupEntriesAreListedApartAndNeverCleaned) {
    const auto systemEntry = (fixture.systemRoot / "etc/xdg/autostart/indexer.desktop").string();
    const auto userEntry = (fixture.home / ".config/autostart/sync.desktop").string();
    const auto text = cli({"scan", "--category", "Startup Items"});
    ASSERT_EQ(text.status, 0) << text.out;
    // The text output splits at this heading. The user's entry must print before it and the system
    // entry after it.
    const auto apart = text.out.find("only an administrator can remove these:");
    ASSERT_NE(apart, std::string::npos) << text.out;
    EXPECT_LT(text.out.find(userEntry), apart);
    EXPECT_GT(text.out.find(systemEntry), apart);
    // No checkbox line is printed for the system indexer.
    EXPECT_EQ(text.out.find("[ ] Indexer"), std::string::npos) << text.out;

    for (const auto& item : nlohmann::json::parse(cli({"scan", "--category", "Startup Items", "--json"}).out)) {
        const bool computers = item["path"] == systemEntry;
        // readOnly defaults to false when absent, and only the system entry may carry true.
        EXPECT_EQ(item.value("readOnly", false), computers) << item.dump();
        EXPECT_FALSE(item["selected"].get<bool>());
    }

    // Nothing of the category is selected by default: named by category, nothing goes.
    EXPECT_EQ(cli({"clean", "--select", "category:Startup Items"}).status, 2);
    EXPECT_TRUE(fs::exists(userEntry));
    const auto cleaned = cli({"clean", "--select", userEntry});
    EXPECT_EQ(cleaned.status, 0) << cleaned.out;
    // Naming the user entry succeeds with no failures and leaves the system entry in place.
    EXPECT_NE(cleaned.out.find("0 items failed"), std::string::npos) << cleaned.out;
    EXPECT_FALSE(fs::exists(userEntry));
    EXPECT_TRUE(fs::exists(systemEntry));
}

// With --home, the machine's own folders are out of reach unless --system-root names them.
TEST(LinuxHomeSystemRootTest, AGivenHomeNeverReachesTheMachinesSharedFolders) {
    TempDir dir;
    const auto home = dir.makeDirectory("home");
    // mkdtemp fills in the X's in place. The folder lies outside TempDir, so the test removes it
    // itself.
    char pattern[] = "/var/tmp/zentrel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path shared(pattern);
    {
        // The file is written with one byte, then grown to 10,000,100 bytes without writing them.
        std::ofstream(shared / "blob").put('x');
        fs::resize_file(shared / "blob", 10'000'100);
    }
    const auto scan = runCli({"scan", "--home", home.string(), "--category", "System Caches", "--json"});
    const auto clean = runCli({"clean", "--home", home.string(), "--select", shared.string()});
    // Existence is read before remove_all so that the shared folder is gone before any expectation
    // is checked.
    const bool stillThere = fs::exists(shared / "blob");
    fs::remove_all(shared);
    EXPECT_EQ(scan.out.find(shared.string()), std::string::npos) << scan.out;
    EXPECT_EQ(clean.status, 2);
    EXPECT_TRUE(stillThere);
}

}  // namespace
}  // namespace zentrel::testing
