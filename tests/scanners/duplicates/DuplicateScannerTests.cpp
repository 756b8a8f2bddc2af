/*
 * Tests DuplicateScanner from the walk that gathers candidate files through exact-content
 * grouping, keeper choice and reclaimable-byte totals. The fixture writes filled files under a
 * temporary home. Each scanner it builds reads that home through a real POSIX file system, using
 * the default roots unless options give others. The walk tests cover size, name and place filters
 * and the candidate limit with where it stops, checked against a plain sequential walk with and
 * without worker threads. Later tests cover the per-size cap, hard links and group ordering.
 */
#include "scanners/duplicates/DuplicateScanner.hpp"

#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"

#include "doubles/TempDir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zentrel::scanners {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DuplicateScannerTest : public ::testing::Test {
protected:
    testing::TempDir home;
    platform::PosixFileSystem fileSystem;

    // Writes size copies of fill and returns the absolute path, so equal fill and size make
    // identical files.
    std::string file(const std::string& relative, std::size_t size, char fill = 'x') {
        return home.write(relative, std::string(size, fill)).string();
    }
    DuplicateScanner scanner(DuplicateScanner::ScanOptions options = {}) {
        return DuplicateScanner(std::move(options), fileSystem, home.path().string());
    }
    // Candidate paths in the order collectCandidates returns them.
    std::vector<std::string> candidatePaths(const DuplicateScanner& s) {
        std::vector<std::string> paths;
        for (const auto& candidate : s.collectCandidates()) paths.push_back(candidate.path);
        return paths;
    }
};

TEST_F(DuplicateScannerTest, TheWalkKeepsLargeEnoughFilesOutsideSkippedPlaces) {
    // 100,000 bytes is kept and 99,999 is not, so the minimum is inclusive at 100,000.
    auto exact = file("Documents/exact.bin", 100000);
    file("Documents/small.bin", 99999);
    file("Documents/node_modules/dep.bin", 200000);
    // Skipping node_modules matches case exactly, so Node_Modules is entered. The .ZIP extension
    // is excluded whatever its case, as are the hidden file and files inside .photoslibrary and
    // .app bundles.
    auto entered = file("Documents/Node_Modules/dep.bin", 200000);
    file("Documents/archive.ZIP", 200000);
    file("Documents/.hidden.bin", 200000);
    file("Pictures/Lib.photoslibrary/original.jpg", 200000);
    file("Desktop/Tool.app/Contents/blob", 200000);
    auto photo = file("Pictures/photo.JPG", 150000);
    // Elsewhere is not a default root, so its file appears only when Elsewhere is given as a root.
    file("Elsewhere/not-a-root.bin", 200000);

    auto s = scanner();
    EXPECT_THAT(candidatePaths(s), ::testing::UnorderedElementsAre(exact, entered, photo));
    auto candidates = s.collectCandidates();
    // Only the .JPG, matched ignoring case, is marked as media.
    for (const auto& candidate : candidates) EXPECT_EQ(candidate.isMedia, candidate.path == photo) << candidate.path;

    // Given roots replace the defaults, in their order; a missing one is passed over.
    auto given = scanner({.scanRoots = std::vector<std::string>{(home / "Elsewhere").string(), (home / "missing").string()}});
    EXPECT_THAT(candidatePaths(given), ElementsAre((home / "Elsewhere/not-a-root.bin").string()));
    // An empty root list gives the same three candidates as the defaults.
    EXPECT_EQ(candidatePaths(scanner({.scanRoots = std::vector<std::string>{}})).size(), 3u);
}

TEST_F(DuplicateScannerTest, TheCandidateLimitStopsTheWholeWalk) {
    // Eight files of 100,000 bytes, with Desktop present but empty.
    for (int i = 0; i < 4; ++i) file("Documents/d" + std::to_string(i), 100000);
    for (int i = 0; i < 4; ++i) file("Pictures/p" + std::to_string(i), 100000);
    home.makeDirectory("Desktop");
    std::optional<CandidateLimitStop> stop;
    // The four pictures and d0 fill the limit of 5, so the walk stops on d1.
    EXPECT_EQ(scanner({.maxCandidates = 5}).collectCandidates(&stop).size(), 5u);
    // Pictures comes first; the walk names the entry it stopped at and the folders it never reached.
    EXPECT_EQ(stop, (CandidateLimitStop{5, (home / "Documents/d1").string(), {(home / "Desktop").string()}}));
    // A limit of 0 takes nothing.
    EXPECT_THAT(scanner({.maxCandidates = 0}).collectCandidates(), IsEmpty());
    // A limit equal to the file count leaves no stop recorded.
    EXPECT_EQ(scanner({.maxCandidates = 8}).scan().candidateLimit, std::nullopt) << "every file was taken";
}

// One walk after another over the roots, taking files until the limit: what the scanner must give however it
// walks. Skipped folders and extensions are left out of the tree it is used on.
std::pair<std::vector<std::string>, std::optional<CandidateLimitStop>> walkedOneAfterAnother(
    const platform::FileSystem& fileSystem, const std::vector<std::string>& roots, std::size_t limit) {
    std::vector<std::string> taken;
    // Files already taken, keyed by device and inode, so a hard link or a file reached through
    // overlapping roots counts once.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // A root that gives no walk is passed over.
        for (auto walk = fileSystem.walk(roots[i], {.skipHiddenEntries = true}); walk;) {
            const auto entry = walk->next();
            if (!entry) break;
            // A stop is recorded only when one more entry turns up after the limit is reached. It
            // names that entry and every root after the current one.
            if (taken.size() >= limit) return {taken, CandidateLimitStop{limit, entry->path, {roots.begin() + i + 1, roots.end()}}};
            const auto& id = entry->attributes.identity;
            // Only regular files count toward the limit.
            if (entry->attributes.isRegularFile() && seen.emplace(id.device, id.inode).second) taken.push_back(entry->path);
        }
    }
    return {taken, std::nullopt};
}

TEST_F(DuplicateScannerTest, FoldersWalkedApartGiveWhatOneWalkGivesAtEveryLimit) {
    // Folders deep and shallow, hard links within and across roots, and files beside folders.
    for (const auto* name : {"Pictures/2020/a", "Pictures/2020/b", "Pictures/2021/x/c", "Pictures/top", "Documents/a/d",
                             "Documents/a/e", "Documents/b/f", "Documents/c/g/h/i", "Documents/z", "Downloads/j"})
        file(name, 100000);
    // Three hard links make 13 names for 10 files: one within Documents, one from Pictures into
    // Documents and one from Documents into Downloads.
    for (const auto& [from, to] : {std::pair{"Pictures/2020/a", "Documents/b/again"},
                                   std::pair{"Documents/a/d", "Documents/c/twice"}, std::pair{"Documents/z", "Downloads/k"}})
        std::filesystem::create_hard_link(home / from, home / to);
    // An empty folder gives Desktop a walk with no files.
    home.makeDirectory("Desktop/empty");
    std::vector<std::string> roots;
    // These roots are listed in the order the scanner's defaults must walk for the results to
    // match.
    for (const auto* root : {"Pictures", "Documents", "Downloads", "Desktop"}) roots.push_back((home / root).string());
    platform::TaskPool pool(4);
    // Limits 0 to 11 run from nothing taken, through cuts inside and between roots, to past the 10
    // distinct files.
    for (std::size_t limit = 0; limit <= 11; ++limit) {
        const auto [expected, expectedStop] = walkedOneAfterAnother(fileSystem, roots, limit);
        // nullptr walks without workers and the pool walks on four threads. Both must give the
        // sequential order and stop exactly.
        for (platform::Executor* workers : std::initializer_list<platform::Executor*>{nullptr, &pool}) {
            std::optional<CandidateLimitStop> stop;
            const DuplicateScanner scanner({.maxCandidates = limit}, fileSystem, home.path().string(), nullptr, workers);
            std::vector<std::string> paths;
            for (const auto& candidate : scanner.collectCandidates(&stop)) paths.push_back(candidate.path);
            EXPECT_EQ(paths, expected) << "limit " << limit;
            EXPECT_EQ(stop, expectedStop) << "limit " << limit << (workers ? ", on the workers" : "");
        }
    }
}

TEST_F(DuplicateScannerTest, IdenticalFilesFormOneGroupWithOneKeeper) {
    // Three copies of 2 MiB 'r' content and one 'o' file of the same size.
    auto a = file("Documents/report.pdf", 2 * 1024 * 1024, 'r');
    auto b = file("Downloads/report copy.pdf", 2 * 1024 * 1024, 'r');
    auto c = file("Desktop/report again.pdf", 2 * 1024 * 1024, 'r');
    file("Documents/other.pdf", 2 * 1024 * 1024, 'o');
    file("Pictures/same1.png", 300000, 'p');  // pictures never reach the exact pass
    file("Pictures/same2.png", 300000, 'p');

    auto groups = scanner().scan().groups;
    ASSERT_EQ(groups.size(), 1u);
    const auto& group = groups[0];
    EXPECT_EQ(group.kind, model::DuplicateKind::documentHash);
    EXPECT_EQ(group.members.size(), 3u);
    EXPECT_EQ(std::count_if(group.members.begin(), group.members.end(), [](const auto& m) { return m.isKeeper; }), 1);
    auto keeper = std::find_if(group.members.begin(), group.members.end(), [](const auto& m) { return m.isKeeper; });
    EXPECT_EQ(keeper->path, a);  // Documents keeps over Desktop and Downloads
    // Two removable copies of 2 MiB each give 2 × 2,097,152 = 4,194,304 bytes.
    EXPECT_EQ(DuplicateScanner::reclaimableBytes(group), 2 * 2 * 1024 * 1024);
    // The id must read as an integer and come out the same on a fresh scan of the same files.
    EXPECT_NO_THROW((void)std::stoll(group.id));
    EXPECT_EQ(scanner().scan().groups[0].id, group.id);
    (void)b;
    (void)c;
}

// All 20 files share one size, and the pair sits at positions 18 and 19.
TEST_F(DuplicateScannerTest, OnlyTheFirstFilesOfASizeAreHashed) {
    std::vector<ScanCandidate> candidates;
    for (int i = 0; i < 20; ++i) {
        // Distinct contents except the last two, which are a pair.
        auto path = file("Documents/f" + std::to_string(i), 100000, static_cast<char>(i < 18 ? 'a' + i : 'z'));
        candidates.push_back({path, 100000, std::nullopt, false});
    }
    // With the default per-size limit the pair is never compared, so there is no group. A limit of
    // 20 finds it, and 0 compares nothing.
    EXPECT_THAT(scanner().findExactDuplicates(candidates), IsEmpty());
    EXPECT_EQ(scanner({.maxPerSizeBucket = 20}).findExactDuplicates(candidates).size(), 1u);
    EXPECT_THAT(scanner({.maxPerSizeBucket = 0}).findExactDuplicates(candidates), IsEmpty());

    // A file gone since the walk leaves its partner alone: no group.
    std::filesystem::remove(candidates[19].path);
    EXPECT_THAT(scanner({.maxPerSizeBucket = 20}).findExactDuplicates(candidates), IsEmpty());
}

TEST_F(DuplicateScannerTest, ASizeSharedByMoreFilesThanAreComparedIsCounted) {
    // Twelve unrelated files of one size and, walked after them, a copied pair of that size.
    constexpr std::size_t kSize = 200'000;
    // Twelve files plus the pair give fourteen of 200,000 bytes. The 200,001-byte file is not
    // counted with them.
    for (int i = 0; i < 12; ++i) file("Documents/f" + std::to_string(i), kSize, static_cast<char>('a' + i));
    file("Documents/other-size", kSize + 1);
    const std::vector pair{file("Downloads/copy-1", kSize, 'z'), file("Downloads/copy-2", kSize, 'z')};

    const auto capped = scanner().scan();
    EXPECT_THAT(capped.groups, IsEmpty()) << "the pair is past the files compared";
    // The default limit compares 12, so the pair walked after them is missed, and the size is
    // reported with 14 files and 12 compared.
    EXPECT_EQ(capped.cappedSizes, (std::vector<CappedSizeGroup>{{kSize, 14, 12}}));

    // A limit of 14 compares every file of the size, so the pair groups and no size is reported as
    // capped.
    const auto whole = scanner({.maxPerSizeBucket = 14}).scan();
    ASSERT_EQ(whole.groups.size(), 1u);
    EXPECT_EQ(whole.groups[0].members.size(), 2u);
    EXPECT_THAT(whole.cappedSizes, IsEmpty()) << "every file of the size was compared";
}

TEST_F(DuplicateScannerTest, FilesThatDifferOnlyInTheMiddleAreNeverGrouped) {
    // Five million bytes, with the copy changed by one byte at the midpoint, far from both ends.
    std::string content(5'000'000, 'm');
    home.write("Documents/one.bin", content);
    content[2'500'000] = 'X';
    home.write("Documents/two.bin", content);
    content[2'500'000] = 'm';
    home.write("Desktop/three.bin", content);  // the same as one.bin
    auto groups = scanner().scan().groups;
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> paths;
    for (const auto& member : groups[0].members) paths.push_back(member.path);
    EXPECT_THAT(paths, ::testing::UnorderedElementsAre((home / "Documents/one.bin").string(),
                                                       (home / "Desktop/three.bin").string()));
}

TEST_F(DuplicateScannerTest, OneFileReachedTwiceIsNeverItsOwnDuplicate) {
    auto original = file("Documents/deep/original.bin", 200000);
    home.makeDirectory("Desktop");
    // A hard link in Desktop, plus Documents given both as a root and through its subfolder deep,
    // make three routes to one file.
    std::filesystem::create_hard_link(original, home / "Desktop/hard-link.bin");
    // Overlapping roots: the folder and its parent.
    auto overlapping = scanner({.scanRoots = std::vector<std::string>{(home / "Documents").string(),
                                                                      (home / "Documents/deep").string(),
                                                                      (home / "Desktop").string()}});
    EXPECT_EQ(overlapping.collectCandidates().size(), 1u);
    EXPECT_THAT(overlapping.scan().groups, IsEmpty());
}

TEST_F(DuplicateScannerTest, ACopyWhoseFileHasOtherLinksFreesNothing) {
    auto kept = file("Documents/report.bin", 200000);
    auto linked = file("Downloads/report.bin", 200000);
    home.makeDirectory("Backup");
    // The Downloads copy has a second link in Backup, which is not scanned, so deleting it frees
    // no space and reclaimable bytes are 0.
    std::filesystem::create_hard_link(linked, home / "Backup/report.bin");  // outside the scanned folders
    auto groups = scanner().scan().groups;
    ASSERT_EQ(groups.size(), 1u);
    // Documents still keeps, so the Downloads copy is the one marked removable.
    for (const auto& member : groups[0].members) EXPECT_EQ(member.isKeeper, member.path == kept) << member.path;
    EXPECT_EQ(DuplicateScanner::reclaimableBytes(groups[0]), 0);
    EXPECT_EQ(groups[0].reclaimableSizeText(), platform::formatByteCount(0, platform::ByteCountStyle::file));
}

TEST(DuplicateGroupOrderTest, LargerReclaimFirstAndEqualOnesKeepTheirOrder) {
    // Each group has a 999-byte keeper and one removable member, and only the removable size
    // decides the order.
    auto group = [](std::string id, std::int64_t removable) {
        return model::DuplicateGroup{std::move(id), model::DuplicateKind::documentHash,
                                     {{"k", "/k", 999, {}, {}, {}, true}, {"r", "/r", removable, {}, {}, {}, false}}};
    };
    std::vector<model::DuplicateGroup> groups = {group("a", 10), group("b", 30), group("c", 10), group("d", 30)};
    DuplicateScanner::sortByReclaimableBytes(groups);
    std::vector<std::string> ids;
    for (const auto& g : groups) ids.push_back(g.id);
    // 30-byte groups come first and ties keep their input order: b before d, a before c.
    EXPECT_THAT(ids, ElementsAre("b", "d", "a", "c"));

    // An empty member list makes no group.
    EXPECT_EQ(DuplicateScanner::makeGroup({}, model::DuplicateKind::documentHash), std::nullopt);
}

}  // namespace
}  // namespace zentrel::scanners
