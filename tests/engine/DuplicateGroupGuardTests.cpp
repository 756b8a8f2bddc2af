/*
 * Tests that DuplicateGroupGuard refuses to remove a copy when a file in its group changed after
 * the scan read it. Each case scans two identical files once to learn which is the keeper and
 * which the copy. It then rescans with a digest reader that overwrites one file either right after
 * that file's own read or right after the second read overall, so the scan still reports one
 * group. recordScannedContents stores what was scanned. The guard, planning removal of the copy
 * alone, must then return a refusal starting with the case's text.
 */
#include "engine/DuplicateAndPrivacyCategories.hpp"
#include "engine/DuplicateGroupGuard.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/FileHashing.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;

// A copy and the kept file, one of which is written over while the scan runs (right after its own read, or
// once both were read): the clean holds each against what the scan compared, never what it found after.
TEST(DuplicateGroupGuardTest, AFileChangedAfterItsReadKeepsWhatTheScanCannotProve) {
    // refusal is the prefix the guard's message must begin with: a changed keeper leaves the copy
    // as "the last copy of" the content, and a changed copy is "changed since the scan".
    struct Case {
        const char* name;
        bool changeKeeper;
        bool afterBothReads;
        const char* refusal;
    };
    const Case cases[] = {
        {"the kept file, right after its read", true, false, "the last copy of"},
        {"the kept file, once both were read", true, true, "the last copy of"},
        {"the copy saved anew, right after its read", false, false, "changed since the scan"},
        {"the copy saved anew, once both were read", false, true, "changed since the scan"},
    };
    platform::PosixFileSystem fileSystem;
    for (const auto& c : cases) {
        // A fresh home per case, so one case's overwrite does not carry into the next.
        testing::TempDir home;
        const std::string content(150'000, 'd');
        home.write("Documents/report.dat", content);
        home.write("Downloads/report.dat", content);
        scanners::DuplicateScanner::ScanOptions options;
        options.scanRoots = {(home / "Documents").string(), (home / "Downloads").string()};
        scanners::DuplicateScanner scanner(options, fileSystem, home.path().string());
        const auto first = scanner.scan().groups;
        ASSERT_EQ(first.size(), 1u) << c.name;
        const auto keeper = std::ranges::find_if(first[0].members, [](const auto& m) { return m.isKeeper; })->path;
        const auto copy = std::ranges::find_if(first[0].members, [](const auto& m) { return !m.isKeeper; })->path;

        auto reads = scanners::FileReads::ofFiles();
        const auto changed = fs::path(c.changeKeeper ? keeper : copy);
        int readCount = 0;
        // The original reader is captured by value before reads.digest is reassigned; capturing it
        // by reference would make the wrapper call itself. The digest is taken before the
        // overwrite, so the scan keeps the old content's digest.
        reads.digest = [&, read = reads.digest](const std::string& path, std::int64_t size) {
            auto digest = read(path, size);
            // In the both-reads cases the change happens on the second call, whatever its path;
            // otherwise it happens right after the changed file's own read. Every other read
            // returns unchanged.
            if (c.afterBothReads ? ++readCount != 2 : path != changed) return digest;
            const auto anew = home.write("saved.tmp", std::string(150'000, 'e'));
            if (c.changeKeeper) {
                fs::copy_file(anew, changed, fs::copy_options::overwrite_existing);  // edited in place
            } else {
                fs::rename(anew, changed);  // saved as a new file
            }
            return digest;
        };
        scanner.setDigestReader(scanners::DigestReader(nullptr, reads));
        auto groups = scanner.scan().groups;
        ASSERT_EQ(groups.size(), 1u) << c.name;
        // Stored after the scan, so the recorded contents already see the overwritten file.
        DuplicateGroupGuard::recordScannedContents(groups, scanners::DigestReader());

        DuplicateGroupGuard guard(fileSystem, groups);
        auto items = duplicateItems(groups);
        // Only the copy's item is kept, so the guard judges removing the copy alone.
        std::erase_if(items, [&](const auto& item) { return item.path != copy; });
        guard.planRemovals(items);
        EXPECT_TRUE(guard.refusal(items.at(0)).value_or("").starts_with(c.refusal)) << c.name;
    }
}

}  // namespace
}  // namespace zentrel::engine
