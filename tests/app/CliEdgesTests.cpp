// The edges of zentrel-cli's command line: options given twice, "--",
// `help COMMAND`, a missing HOME, where a report is saved, counted texts,
// progress lines, category names and the words of this desktop.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zentrel::testing {
namespace {

namespace fs = std::filesystem;

// Runs zentrel-cli through runCli against a fixture of two fake homes, a and b, each holding one
// old.zip in its Trash, plus empty sys and out folders. Each test checks exit status, standard
// output and standard error for one edge of the command line. Most tests loop over a table of
// argument lists, expect each run to end with status 2 and print nothing on standard output, then
// call expectTrashKept to confirm nothing was cleaned. contents reads a whole file into a string
// so a saved report can be compared with what was printed.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two homes with a file in the Trash each, and a scratch folder.
class CliEdgesTest : public ::testing::Test {
protected:
    // Both homes get the same Trash file, so a command that acted on a second --home would leave
    // b's file missing. sys serves as an empty --system-root and out as a place to save reports.
    CliEdgesTest() {
        for (const auto* home : {"a", "b"}) dir.write(std::string(home) + "/.local/share/Trash/files/old.zip", "old");
        dir.makeDirectory("sys");
        dir.makeDirectory("out");
    }
    // Builds the absolute path of a fixture entry as a string, ready to pass as a command-line
    // argument.
    [[nodiscard]] std::string at(const std::string& relative) const { return (dir / relative).string(); }
    // The home name is streamed into the failure message, so a failure shows which home lost its
    // file.
    void expectTrashKept() const {
        for (const auto* home : {"a", "b"})
            EXPECT_TRUE(fs::exists(dir / home / ".local/share/Trash/files/old.zip")) << home;
    }
    TempDir dir;
};

// The rows cover the spaced and the "=" forms, a repeat split by another option, and in the last
// row the same value given twice, which still counts as a repeat.
TEST_F(CliEdgesTest, AnOptionOfOneValueGivenTwiceIsAUsageErrorAndTouchesNothing) {
    const std::vector<std::vector<std::string>> table = {
        {"clean", "--home", at("a"), "--home", at("b"), "--select", "category:trash"},
        {"clean", "--home=" + at("a"), "--select", "category:trash", "--home=" + at("b")},
        {"scan", "--home", at("a"), "--category", "trash", "--category", "privacy"},
        {"report", "--home", at("a"), "--save", at("out"), "--save", at("sys")},
        {"status", "--home", at("a"), "--home", at("a")},
    };
    for (const auto& args : table) {
        const auto outcome = runCli(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(outcome.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(outcome.err.find("is given more than once"), std::string::npos) << outcome.err;
    }
    // The error must come before any work: no Trash file is removed and no report lands in out.
    expectTrashKept();
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // --select may be given again (here naming one category by both its names).
    EXPECT_EQ(runCli({"clean", "--home", at("a"), "--system-root", at("sys"), "--select", "category:trash & downloads",
                      "--select", "category:Trash & Old Files"})
                  .status,
              0);
    // Only home a was passed, so only a's Trash file is expected to be gone.
    EXPECT_FALSE(fs::exists(dir / "a/.local/share/Trash/files/old.zip"));
}

// A folder whose name starts with a dash can still be passed after "--". The two files of equal
// bytes make one duplicate pair.
TEST_F(CliEdgesTest, DoubleDashEndsTheOptions) {
    const std::string copy(120000, 'c');
    dir.write("-pictures/one.bin", copy);
    dir.write("-pictures/two.bin", copy);
    const auto dupes = runCli({"dupes", "--home", at("a"), "--", at("-pictures")});
    EXPECT_EQ(dupes.status, 0) << dupes.err;
    // Finding two.bin in the output shows the dashed path was scanned rather than read as an
    // option.
    EXPECT_NE(dupes.out.find(at("-pictures/two.bin")), std::string::npos) << dupes.out;
    // After "--", words that look like options become plain arguments, which clean and status
    // refuse as usage errors. So the selection is not applied and the help is not shown.
    const std::vector<std::vector<std::string>> table = {
        {"clean", "--home", at("a"), "--", "--select", "category:trash"},
        {"status", "--home", at("a"), "--", "--help"},
    };
    for (const auto& args : table) {
        const auto outcome = runCli(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(outcome.out, "") << ::testing::PrintToString(args);
    }
    expectTrashKept();
}

TEST_F(CliEdgesTest, HelpOfACommandIsThatCommandsHelpAlone) {
    const auto help = runCli({"help", "scan"});
    EXPECT_EQ(help.status, 0);
    // help scan must print exactly what scan --help prints, byte for byte.
    EXPECT_EQ(help.out, runCli({"scan", "--help"}).out);
    EXPECT_EQ(help.out.rfind("usage: zentrel-cli scan ", 0), 0u) << help.out;
    // No mention of another command, so this is the scan help and not the general help.
    EXPECT_EQ(help.out.find("dupes"), std::string::npos) << help.out;
    // An unknown command name and more than one name are both usage errors.
    for (const auto& args : std::vector<std::vector<std::string>>{{"help", "nothing"}, {"help", "scan", "dupes"}}) {
        const auto outcome = runCli(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(CliEdgesTest, AMissingHomeIsAnErrorNotAnEmptyScan) {
    // Three ways for HOME to be unusable: unset, empty, and naming a folder that does not exist.
    for (const auto& environment : std::vector<std::string>{"-u HOME", "HOME=", "HOME=" + at("gone")}) {
        for (const auto& command : std::vector<std::string>{"scan", "status", "report", "top", "dupes"}) {
            // No --home is passed, so each command has to rely on HOME.
            const auto outcome = runCli({command}, {.environment = environment});
            EXPECT_EQ(outcome.status, 2) << environment << " " << command;
            EXPECT_EQ(outcome.out, "") << environment << " " << command;
            EXPECT_NE(outcome.err.find("HOME"), std::string::npos) << outcome.err;
        }
    }
    // The commands must not create the missing home on their way to the error.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(CliEdgesTest, AReportIsSavedOnlyInAFolderThatIsThereAndReplacedOnlyWithForce) {
    const std::vector<std::string> report = {"report", "--home", at("a"), "--system-root", at("sys")};
    // Appends the extra arguments to a copy of the base report command, so report stays the same
    // for the next call.
    const auto with = [&](std::vector<std::string> extra) {
        auto args = report;
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    };
    // Neither out/new nor deeper exists. The command must refuse and create no level of the path.
    const auto missing = with({"--save", at("out/new/deeper")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_FALSE(fs::exists(dir / "out/new"));

    // A file already sits under the name the report is saved as.
    dir.write("out/Zentrel-Report.txt", "kept");
    const auto refused = with({"--save", at("out")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    // The refusal leaves the earlier file's text as it was.
    EXPECT_EQ(contents(dir / "out/Zentrel-Report.txt"), "kept");

    const auto forced = with({"--save", at("out"), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // With --force the saved file holds the text printed on standard output, less its final
    // newline.
    EXPECT_EQ(contents(dir / "out/Zentrel-Report.txt") + "\n", forced.out);
}

// A single pair must be counted as "1 group," in the singular.
TEST_F(CliEdgesTest, OneGroupIsOneGroup) {
    const std::string copy(120000, 'g');
    dir.write("pair/one.bin", copy);
    dir.write("pair/two.bin", copy);
    const auto dupes = runCli({"dupes", "--home", at("a"), at("pair")});
    EXPECT_NE(dupes.out.find("\n1 group, "), std::string::npos) << dupes.out;
}

TEST_F(CliEdgesTest, ProgressGoesToStandardErrorOnlyWhenItIsATerminal) {
    const std::vector<std::string> scan = {"scan", "--home", at("a"), "--system-root", at("sys")};
    // Only standard error is marked as a terminal here. A percent sign followed by a space marks a
    // progress line, and without a terminal standard error must stay empty.
    const auto watched = runCli(scan, {.terminal = CliRun::Terminal::error});
    EXPECT_EQ(watched.status, 0);
    EXPECT_NE(watched.err.find("% "), std::string::npos) << watched.err;
    const auto piped = runCli(scan);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
}

TEST_F(CliEdgesTest, CategoriesGoByOneSetOfNamesInEitherLanguage) {
    const std::string vietnamese = "LANGUAGE=vi LC_ALL=vi_VN.UTF-8";
    const std::string english = "LANGUAGE=en LC_ALL=C.UTF-8";
    // Each case names a category for --category under one language setting, with the expected
    // status: 0 when the name is accepted, 2 when it is refused.
    struct Case {
        std::string environment;
        std::string name;
        int status;
    };
    // By these rows, a name is matched without regard to letter case. A translated title counts
    // only under its own language. Names from the macOS layout and partial names such as Junk are
    // refused.
    const std::vector<Case> table = {
        {english, "trash & downloads", 0},  // the stored name
        {english, "Trash & Old Files", 0},  // the title
        {english, "app junk", 0},
        {english, "TRASH", 0},              // the short name
        {vietnamese, "trash", 0},
        {vietnamese, "Developer", 0},
        {english, "Build Caches", 2},       // another system's category
        {english, "builds", 2},
        {english, "Tệp trùng lặp", 2},
        {vietnamese, "Tệp trùng lặp", 0},
        {vietnamese, "RÁC ỨNG DỤNG", 0},    // case goes beyond ASCII
        {vietnamese, "Duplicates", 0},
        {english, "Junk", 2},
    };
    for (const auto& [environment, name, status] : table) {
        const auto outcome = runCli({"scan", "--home", at("a"), "--system-root", at("sys"), "--category", name},
                                    {.languageEnvironment = environment});
        EXPECT_EQ(outcome.status, status) << environment << " " << name << "\n" << outcome.err;
    }
    // With --layout macos the same builds name is accepted, so its refusal above comes from the
    // layout.
    EXPECT_EQ(runCli({"scan", "--home", at("a"), "--system-root", at("sys"), "--layout", "macos", "--category", "builds"})
                  .status,
              0);
    // In each language the general help lists a category as its short name followed by its title
    // in that language.
    for (const auto& [environment, listed] : {std::pair{english, "trash (Trash & Old Files)"},
                                              std::pair{vietnamese, "trash (Thùng rác và tệp cũ)"}}) {
        const auto help = runCli({"help"}, {.languageEnvironment = environment});
        EXPECT_NE(help.out.find(listed), std::string::npos) << help.out;
        // Words of the macOS layout must not appear in the help of this desktop.
        for (const auto* word : {"Xcode", "iCloud", "iOS", "Build Caches", "Device Backups", "Cloud Files", "builds"})
            EXPECT_EQ(help.out.find(word), std::string::npos) << word;
        // junk names no category. The refusal is expected to list the known categories in the same
        // "short name (title)" form.
        const auto refusal = runCli({"clean", "--home", at("a"), "--system-root", at("sys"), "--select", "category:junk"},
                                    {.languageEnvironment = environment});
        EXPECT_EQ(refusal.status, 2);
        EXPECT_NE(refusal.err.find(listed), std::string::npos) << refusal.err;
    }
}

TEST_F(CliEdgesTest, ScanAndReportNameEachCategoryAlike) {
    const std::string copy(120000, 'k');  // a pair of duplicates: the copy kept is not counted
    dir.write("a/Downloads/one.bin", copy);
    dir.write("a/Downloads/two.bin", copy);
    for (const auto* environment : {"LANGUAGE=en LC_ALL=C.UTF-8", "LANGUAGE=vi LC_ALL=vi_VN.UTF-8"}) {
        const std::vector<std::string> home = {"--home", at("a"), "--system-root", at("sys")};
        std::vector<std::string> scan = {"scan"}, report = {"report"};
        scan.insert(scan.end(), home.begin(), home.end());
        report.insert(report.end(), home.begin(), home.end());
        const auto scanned = runCli(scan, {.languageEnvironment = environment});
        const auto reported = runCli(report, {.languageEnvironment = environment});
        // A scan heading does not start with a space and holds " (". The title is the text before
        // the last " (", and the report must show it at the start of a line followed by an em
        // dash.
        std::istringstream lines(scanned.out);
        std::size_t headings = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(" ") || line.find(" (") == std::string::npos) continue;
            ++headings;
            const auto title = line.substr(0, line.rfind(" ("));
            EXPECT_NE(reported.out.find("\n" + title + " \u2014 "), std::string::npos) << title << "\n" << reported.out;
        }
        // At least one heading must be found, so the loop really compared something.
        EXPECT_GE(headings, 1u) << scanned.out;
    }
    // And count the same items.
    const auto scanned = runCli({"scan", "--home", at("a"), "--system-root", at("sys")}).out;
    const auto reported = runCli({"report", "--home", at("a"), "--system-root", at("sys")}).out;
    // The count is the text between the first " in " and the next " item"; "Total ... in 3 items"
    // gives "3".
    const auto count = scanned.substr(scanned.find(" in ") + 4, scanned.find(" item", scanned.find(" in ")) - scanned.find(" in ") - 4);
    EXPECT_NE(reported.find("Items Found:"), std::string::npos);
    // Skips the spaces after the 12-character "Items Found:" label and expects the same count,
    // followed directly by the end of the line.
    EXPECT_EQ(reported.substr(reported.find_first_not_of(' ', reported.find("Items Found:") + 12), count.size() + 1), count + "\n")
        << scanned << reported;
}

// Under the Linux layout in English, the privacy scan's JSON must name a "Recent Files" entry.
// Neither that output nor resolve --secure may use macOS terms.
TEST_F(CliEdgesTest, ResolveAndJsonSpeakOfThisDesktop) {
    dir.write("a/.local/share/recently-used.xbel", "<xbel/>");
    dir.write("a/.cache/thumbnails/normal/one.png", std::string(2000, 'p'));
    const auto json = runCli({"scan", "--home", at("a"), "--system-root", at("sys"), "--layout", "linux", "--category",
                              "privacy", "--json"},
                             {.languageEnvironment = "LANGUAGE=en LC_ALL=C.UTF-8"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"Recent Files\""), std::string::npos) << json.out;
    const auto resolve = runCli({"resolve", "--home", at("a"), "--secure"}, {.languageEnvironment = "LANGUAGE=en LC_ALL=C.UTF-8"});
    EXPECT_EQ(resolve.status, 0) << resolve.err;
    for (const auto& out : {json.out, resolve.out})
        for (const auto* word : {"Finder", "Quick Look", "Secure Input", "Spotlight"})
            EXPECT_EQ(out.find(word), std::string::npos) << word << "\n" << out;
}

}  // namespace
}  // namespace zentrel::testing
