/*
 * Checks that a clean keeps a duplicate when either file changed after the scan read its digest,
 * even though that scan still grouped the two. Each case scans twice. A plain scan learns which
 * member is the keeper. A second scan uses a digest reader that alters a file just after reading
 * it, and it returns the digest taken before the change, so the group still forms. A guard is then
 * built over those groups, given the planned removals, and asked why the copy must stay.
 */
#include "engine/clean/GroupGuard.hpp"

#include "engine/DuplicateAndPrivacyCategories.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/ScannedDigests.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <type_traits>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;

static_assert(!std::is_copy_constructible_v<GroupGuard> && !std::is_copy_assignable_v<GroupGuard>,
              "a copy would point into the original's groups");

// The kept file or the copy written over while the scan runs (right after its own read, or once both were read):
// the clean holds each against what the scan compared, never what it found after.
TEST(GroupGuardTest, AFileChangedAfterItsReadKeepsWhatTheScanCannotProve) {
    platform::PosixFileSystem fileSystem;
    // Each row says whether the keeper (else the copy) is changed, whether the change waits for
    // the second digest read, and which prefix the refusal must start with.
    for (const auto& [changeKeeper, afterBothReads, refusal] : {std::tuple{true, false, "the last copy of"},
                                                                {true, true, "the last copy of"},
                                                                {false, false, "changed since the scan"},
                                                                {false, true, "changed since the scan"}}) {
        testing::TempDir home;
        // Two identical 150,000-byte files in two scan roots, so the scan groups them as exact
        // duplicates.
        for (const char* copy : {"Documents/report.dat", "Downloads/report.dat"})
            home.write(copy, std::string(150'000, 'd'));
        scanners::DuplicateScanner scanner(
            {.scanRoots = std::vector{(home / "Documents").string(), (home / "Downloads").string()}}, fileSystem,
            home.path().string());
        const auto members = scanner.scan().groups.at(0).members;
        // copy is whichever member is not the keeper; changed is the keeper's path, or the copy
        // itself.
        const auto copy = members[members[0].isKeeper ? 1 : 0].path,
                   changed = changeKeeper ? members[members[0].isKeeper ? 0 : 1].path : copy;
        auto reads = scanners::FileReads::ofFiles();
        int readCount = 0;
        // The bindings are captured by copy: a lambda may not capture a structured binding by reference in clang 14.
        reads.digest = [&, changeKeeper = changeKeeper, afterBothReads = afterBothReads, read = reads.digest](
                           const std::string& path, std::int64_t size) {
            auto digest = read(path, size);
            // With afterBothReads the change waits for the second read of any file; otherwise it
            // comes right after changed is read.
            if (afterBothReads ? ++readCount != 2 : path != changed) return digest;
            const auto anew = home.write("saved.tmp", std::string(150'000, 'e'));
            // The keeper is overwritten through its existing file, while the copy is replaced by a
            // rename onto its path.
            changeKeeper ? (void)fs::copy_file(anew, changed, fs::copy_options::overwrite_existing)
                         : fs::rename(anew, changed);
            return digest;
        };
        scanner.setDigestReader(scanners::DigestReader(nullptr, reads));
        auto groups = scanner.scan().groups;
        scanners::recordScannedDigests(groups, scanners::DigestReader());
        GroupGuard guard(fileSystem, groups);
        auto items = duplicateItems(groups);
        // Only the copy is planned for removal, so the refusal read back belongs to it.
        std::erase_if(items, [&](const auto& item) { return item.path != copy; });
        guard.planRemovals(items);
        EXPECT_TRUE(guard.reasonToKeep(items.at(0)).value_or("").starts_with(refusal))
            << changeKeeper << afterBothReads;
    }
}

}  // namespace
}  // namespace zentrel::engine
