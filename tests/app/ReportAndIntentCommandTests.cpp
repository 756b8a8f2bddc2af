// zentrel-cli report and intent over a generated fixture home.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zentrel::testing {
namespace {

namespace fs = std::filesystem;

class ReportAndIntentTest : public ::testing::Test {
protected:
    // The home holds one 3,000-byte file in the Trash, and the system root is an empty folder.
    ReportAndIntentTest() {
        dir.write("home/.Trash/old.zip", std::string(3000, 't'));
        dir.makeDirectory("sys");
    }
    CliOutcome cli(std::vector<std::string> args) {
        // Appended after the arguments so the command name stays first; every run uses the macos
        // layout.
        args.insert(args.end(),
                    {"--home", (dir / "home").string(), "--system-root", (dir / "sys").string(), "--layout", "macos"});
        return runCli(args);
    }
    TempDir dir;
};

TEST_F(ReportAndIntentTest, TheReportOfAFreshScanIsPrintedAndSaved) {
    const auto report = cli({"report", "--save", dir.path().string()});
    ASSERT_EQ(report.status, 0);
    // rfind at position 0 checks that the output begins with this heading.
    EXPECT_EQ(report.out.rfind("Zentrel Scan Report\n===================\nDate: ", 0), 0u) << report.out;
    EXPECT_NE(report.out.find("\nItems Found:       1\n"), std::string::npos) << report.out;
    // The Trash counts what emptying it frees: the file's blocks, not the folder that stays.
    platform::PosixFileSystem fileSystem;
    // The expected size comes from the file's allocated blocks through the same formatter, so the
    // test holds whatever the filesystem's block size.
    const auto trashSize = platform::formatByteCount(
        fileSystem.attributes((dir / "home/.Trash/old.zip").string())->allocatedSize, platform::ByteCountStyle::file);
    EXPECT_NE(report.out.find("\nTrash & Old Files \u2014 " + trashSize + " (1 item, 1 selected)\n  [x] Trash \u2014 " +
                              trashSize + "\n      Path: " + (dir / "home/.Trash").string() + "\n"),
              std::string::npos)
        << report.out;
    std::ifstream saved(dir / "Zentrel-Report.txt");
    std::ostringstream text;
    text << saved.rdbuf();
    // The saved file lacks the final newline that the printed output has.
    EXPECT_EQ(text.str() + "\n", report.out);
    EXPECT_TRUE(fs::exists(dir / "home/.Trash/old.zip")) << "a report deletes nothing";
}

TEST_F(ReportAndIntentTest, FreeUpSpaceCleansWhatTheLastScanRecommended) {
    // runCli without the fixture has no --home, and is refused with status 2.
    EXPECT_EQ(runCli({"intent", "Free Up Space"}).status, 2) << "never without an explicit home";
    // Before any scan is stored, the intent only explains itself and the Trash file stays.
    EXPECT_EQ(cli({"intent", "Free Up Space"}).out,
              "No scan is stored yet, so nothing was cleaned; make one with: zentrel-cli scan --home " +
                  (dir / "home").string() + "\n");
    EXPECT_TRUE(fs::exists(dir / "home/.Trash/old.zip"));

    ASSERT_EQ(cli({"scan"}).status, 0);
    const auto freed = cli({"intent", "Free Up Space"});
    EXPECT_EQ(freed.status, 0);
    // 3,000 bytes take one 4 KiB block, printed as "4 KB".
    EXPECT_EQ(freed.out, "[1/1] Cleaned Trash\nFreed 4 KB; 0 items failed\n") << "listed as clean lists it; 3,000 bytes take 4 KiB";
    EXPECT_FALSE(fs::exists(dir / "home/.Trash/old.zip"));
    // The Trash folder itself is kept; only its contents go.
    EXPECT_TRUE(fs::exists(dir / "home/.Trash"));

    // The lowercase "trash" is accepted as a category name. After the clean, the category is
    // empty.
    EXPECT_EQ(cli({"intent", "Scan Category", "--category", "trash"}).out, "Scanned Trash & Old Files: found 0 KB in 0 items\n");
    // Scan Category without a home, and an unknown intent name, each end with status 2.
    EXPECT_EQ(runCli({"intent", "Scan Category"}).status, 2);
    EXPECT_EQ(runCli({"intent", "Tidy Up"}).status, 2);
}

}  // namespace
}  // namespace zentrel::testing
