// zentrel-cli status over a fixture home: it reports and writes nothing.

#include "CliRunner.hpp"

#include "platform/places/HostLayout.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::testing {
namespace {

// Counts every file and directory under root, however deep, so the test can tell whether status
// made or removed any entry; changes to a file's content are caught by the size check instead.
std::size_t entriesBelow(const std::filesystem::path& root) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(root)) ++count;
    return count;
}

// Runs status three times over one home: with nothing stored, with plausible values in both
// defaults files, and with values no scan could have written.
TEST(StatusCommandTest, ReportsStoredValuesWithoutWritingAnything) {
    TempDir home;
    const auto layout = platform::HostLayout::forHome(home.path());
    // standard and suite are the two defaults files the layout places under the home; only the
    // standard file's folder exists before the first run.
    auto standard = layout.defaultsFile(platform::kStandardSuite);
    auto suite = layout.defaultsFile(platform::kAppGroupSuite);
    std::filesystem::create_directories(standard.parent_path());
    {
        // With no defaults file to read, status must still exit 0 and print the never-scanned and
        // nothing-stored texts.
        auto empty = runCli({"status", "--home", home.path().string()});
        EXPECT_EQ(empty.status, 0);
        EXPECT_NE(empty.out.find("Never scanned"), std::string::npos) << empty.out;
        EXPECT_NE(empty.out.find("(nothing stored yet)"), std::string::npos);
    }
    // write takes a path inside the temporary home, hence the relative path of the layout's
    // absolute file.
    home.write(std::filesystem::relative(standard, home.path()),
               R"({"viewMode":"advanced","vietIMEMethod":"VNI","lastScanFoundBytes":2000})");
    // The shared suite's keys carry the eco. prefix; the report turns them into words, so 4000000
    // found bytes reads as 4 MB and 1000000 safe bytes as 1 MB.
    const std::string shared =
        R"({"eco.lastScanDate":1700000000.0,"eco.lastScanItemCount":4,"eco.lastScanFoundBytes":4000000.0,)"
        R"("eco.lastSafeCleanableBytes":1000000.0})";
    home.write(std::filesystem::relative(suite, home.path()), shared);
    const auto before = entriesBelow(home.path());

    auto report = runCli({"status", "--home", home.path().string()});
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.out.find("results view: Advanced"), std::string::npos) << report.out;
    // VNI comes from the stored vietIMEMethod; the parts after it are not in the fixture, so they
    // are what status prints for settings never stored.
    EXPECT_NE(report.out.find("typing: VNI, automatic, rules"), std::string::npos) << "a mode never chosen";
    // The shared summary in words: what the scan found, and what of it the window offers to free.
    EXPECT_NE(report.out.find("ago: found 4 MB in 4 items, of which 1 MB is safe to free\n"), std::string::npos) << report.out;
    // No raw key name with the eco. prefix may reach the report.
    EXPECT_EQ(report.out.find("eco."), std::string::npos) << report.out;
    // Status must leave the entry count unchanged and the shared file at its exact byte length, so
    // it neither created files nor rewrote that one.
    EXPECT_EQ(entriesBelow(home.path()), before);
    EXPECT_EQ(std::filesystem::file_size(suite), shared.size());

    // Figures no scan could have stored read as missing.
    home.write(std::filesystem::relative(standard, home.path()), R"({"lastScanDate":1e300,"lastScanFoundBytes":-5})");
    home.write(std::filesystem::relative(suite, home.path()),
               R"({"eco.lastScanDate":4e9,"eco.lastScanFoundBytes":-5,"eco.lastCleaningDate":1e300})");
    const auto absurd = runCli({"status", "--home", home.path().string()});
    EXPECT_NE(absurd.out.find("Never scanned"), std::string::npos) << absurd.out;
    EXPECT_NE(absurd.out.find("(nothing stored yet)"), std::string::npos) << absurd.out;
}

}  // namespace
}  // namespace zentrel::testing
