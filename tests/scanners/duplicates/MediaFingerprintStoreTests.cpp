/*
 * Checks the store of media fingerprints. A round trip through serialized and parse keeps entries
 * exactly, entries unseen for ninety days expire, a byte limit drops those seen longest ago, and
 * damaged bytes are refused whole. Files on disk are loaded, saved and removed without following
 * links, and a stored fingerprint stands in for decoding until the file's key changes. A FakeClock
 * sets when entries count as seen and whether files count as settled. The last tests compare full
 * duplicate scans with and without the store after each kind of file change.
 */
#include "scanners/duplicates/MediaFingerprintStore.hpp"

#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/Warnings.hpp"
#include "scanners/duplicates/MediaFingerprintQueue.hpp"
#include "scanners/duplicates/Sha256.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"
#include "scanners/media/helper/PictureReader.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/MediaFixtures.hpp"
#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace zentrel::scanners {
namespace {

// Seconds in a day. kToday is day 20,000 after the epoch, where the first tests' clocks start.
constexpr double kDay = 86400;
const auto kToday = platform::Date::fromTimeIntervalSince1970(20'000 * kDay);

// Keys share four fields and differ in the inode and third field. The fifth field, 12, is read as
// a change time in nanoseconds (compare changedJustBefore), so it lies long before kToday and such
// entries are kept.
MediaFileKey key(std::uint64_t inode) { return {7, inode, 1000 + static_cast<std::int64_t>(inode), 11, 12}; }

// Every field follows from the seed alone: the primary hash is the seed, the secondary is its bit
// complement, and the digest is the hex SHA-256 of the decimal seed. Two seeds therefore differ in
// every field but the 640 x 480 size and the kind.
MediaFingerprint fingerprint(std::uint64_t seed, model::DuplicateKind kind = model::DuplicateKind::perceptualImage) {
    return {seed, ~seed, hexDigest(Sha256::of(std::to_string(seed))), 640, 480, kind};
}

bool sameFingerprint(const std::optional<MediaFingerprint>& a, const std::optional<MediaFingerprint>& b) {
    // Both empty counts as a match; exactly one empty does not.
    if (!a || !b) return !a && !b;
    return a->perceptualHash == b->perceptualHash && a->perceptualHashSecondary == b->perceptualHashSecondary &&
           a->structuralDigest == b->structuralDigest && a->pixelWidth == b->pixelWidth &&
           a->pixelHeight == b->pixelHeight && a->kind == b->kind;
}

// The store as saved and loaded again, on `clock`.
MediaFingerprintStore reparsed(const MediaFingerprintStore& store, const testing::FakeClock& clock) {
    auto parsed = MediaFingerprintStore::parse(store.serialized(), clock);
    // A failed parse fails the test yet returns an empty store, so the caller's own checks still
    // run and report.
    EXPECT_TRUE(parsed);
    return parsed ? std::move(*parsed) : MediaFingerprintStore(clock);
}

// A clock a day ahead of the files' own times, so every fixture counts as settled.
testing::FakeClock aheadOfTheFiles() {
    // System time plus one day, since the fixtures are written at real time just before.
    return testing::FakeClock(platform::SystemClock::shared().now().addingTimeInterval(kDay));
}

TEST(MediaFingerprintStoreTest, KeepsFingerprintsAndFilesWithoutOneExactly) {
    testing::FakeClock clock(kToday);
    MediaFingerprintStore store(clock);
    store.remember(key(1), fingerprint(1), kToday);
    store.remember(key(2), fingerprint(2, model::DuplicateKind::perceptualVideo), kToday);
    // nullopt is remembered too, as a file known to have no fingerprint, which find tells apart
    // from an unknown file.
    store.remember(key(3), std::nullopt, kToday);
    // The fifth field is half a second before kToday, in nanoseconds: (20,000 × 86,400 − 0.5) ×
    // 1e9.
    const MediaFileKey changedJustBefore{7, 4, 1004, 11, static_cast<std::int64_t>((20'000 * kDay - 0.5) * 1e9)};
    store.remember(changedJustBefore, fingerprint(4), kToday);
    const auto back = reparsed(store, clock);
    // Three, not four: the entry changed just before is not kept across the round trip.
    ASSERT_EQ(back.size(), 3u);
    // find gives an outer optional for whether the key is known and an inner one for its
    // fingerprint.
    EXPECT_TRUE(sameFingerprint(*back.find(key(1)), fingerprint(1)));
    EXPECT_TRUE(sameFingerprint(*back.find(key(2)), fingerprint(2, model::DuplicateKind::perceptualVideo)));
    ASSERT_TRUE(back.find(key(3))) << "known to have no fingerprint";
    EXPECT_FALSE(*back.find(key(3)));
    EXPECT_FALSE(back.find(changedJustBefore)) << "changed less than a second before the read began";
    // Any part of the key that differs finds nothing.
    for (auto changed : {MediaFileKey{8, 1, 1001, 11, 12}, MediaFileKey{7, 1, 1002, 11, 12},
                         MediaFileKey{7, 1, 1001, 10, 12}, MediaFileKey{7, 1, 1001, 11, 13}})
        EXPECT_FALSE(back.find(changed));
}

TEST(MediaFingerprintStoreTest, EntriesNotSeenForNinetyDaysAreDropped) {
    testing::FakeClock clock(kToday);
    MediaFingerprintStore store(clock);
    store.remember(key(1), fingerprint(1), kToday);
    store.remember(key(2), fingerprint(2), kToday);
    const auto saved = reparsed(store, clock);  // neither is seen after this
    // At day 89 both entries are younger than ninety days and survive the round trip.
    clock.setNow(kToday.addingTimeInterval(89 * kDay));
    auto later = reparsed(saved, clock);
    EXPECT_EQ(later.size(), 2u);
    (void)later.find(key(2));  // seen on day 89
    // At day 90, key(1), last seen at kToday, reaches the limit and is dropped. key(2), seen by
    // find on day 89, stays.
    clock.setNow(kToday.addingTimeInterval(90 * kDay));
    const auto gone = reparsed(later, clock);
    EXPECT_FALSE(gone.find(key(1)));
    EXPECT_TRUE(gone.find(key(2)));
}

TEST(MediaFingerprintStoreTest, PastItsSizeLimitTheEntriesSeenLongestAgoGo) {
    testing::FakeClock clock(kToday);
    MediaFingerprintStore store(clock);
    store.remember(key(1), fingerprint(1), kToday);
    store.remember(key(2), fingerprint(2), kToday);
    auto older = reparsed(store, clock);
    // Key 3 is remembered a day later, so it is the most recently seen of the three.
    clock.setNow(kToday.addingTimeInterval(kDay));
    older.remember(key(3), fingerprint(3), kToday);  // seen later than the others
    // With the 24-byte header, 102-byte entries and 32-byte checksum used in the damaged-store
    // test, one entry needs 158 bytes and two need 260. A 200-byte limit therefore keeps only key
    // 3.
    const auto oneEntry = older.serialized(200);
    const auto trimmed = MediaFingerprintStore::parse(oneEntry);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->size(), 1u);
    EXPECT_TRUE(trimmed->find(key(3)));
    EXPECT_LE(oneEntry.size(), 200u);
}

// Replaces the stored form's checksum so that only the edited content is wrong.
std::string resigned(std::string bytes) {
    // The last 32 bytes are the raw SHA-256 of everything before them; the body is hashed again
    // and the new digest appended raw.
    const auto body = bytes.substr(0, bytes.size() - 32);
    const auto digest = Sha256::of(body);
    return body + std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

TEST(MediaFingerprintStoreTest, ADamagedOrForeignStoreIsNeverTrusted) {
    testing::FakeClock clock(kToday);
    MediaFingerprintStore store(clock);
    store.remember(key(1), fingerprint(1), kToday);
    store.remember(key(2), std::nullopt, kToday);
    const auto good = store.serialized();
    // Entry n starts at 24 + 102 × n, so with two entries the second starts at 126 and the
    // checksum at 228.
    constexpr std::size_t kEntries = 24, kEntry = 102;
    // One byte changed: at its offset, to its value, with the checksum made right again or not.
    struct Edit {
        const char* name;
        std::size_t at;
        char value;
        bool resign;
    };
    // Only the first edit keeps the old checksum, so the checksum alone must catch it. The rest
    // are re-signed, so the parser's own field checks must refuse them: leading bytes at 0,
    // version at 8, entry count at 16, and flags and kind 44 and 45 bytes into the first entry.
    const Edit edits[] = {
        {"a flipped byte", kEntries + 20, 0x55, false},
        {"another program's file", 0, 'X', true},
        {"another version", 8, 9, true},
        {"a count past the end", 16, 3, true},
        {"unknown flags", kEntries + 44, 3, true},
        {"an unknown kind", kEntries + 45, 0, true},
    };
    // Whole-file damage: empty, one byte short, and the two entries swapped behind the header,
    // re-signed so that only their order is wrong.
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 1)},
        {"keys out of order", resigned(good.substr(0, kEntries) + good.substr(kEntries + kEntry, kEntry) +
                                       good.substr(kEntries, kEntry) + good.substr(kEntries + 2 * kEntry))},
    };
    for (const auto& edit : edits) {
        auto bytes = good;
        // Overwrites exactly one byte at edit.at with edit.value.
        bytes.replace(edit.at, 1, 1, edit.value);
        damaged.emplace_back(edit.name, edit.resign ? resigned(bytes) : bytes);
    }
    // The untouched bytes parse, so each refusal below comes from its edit.
    ASSERT_TRUE(MediaFingerprintStore::parse(good));
    for (const auto& [name, bytes] : damaged) EXPECT_FALSE(MediaFingerprintStore::parse(bytes)) << name;
}

TEST(MediaFingerprintStoreTest, LoadingWarnsOfADamagedFileAndFollowsNoLink) {
    testing::TempDir dir;
    testing::WarningCapture warnings;
    testing::FakeClock clock(kToday);
    const auto path = mediaFingerprintStorePath(dir.path());
    MediaFingerprintStore store(clock);
    store.remember(key(1), fingerprint(1), kToday);
    // save returns false both for the written store and for an empty one, which writes nothing. It
    // returns true where it refuses, as at the link below.
    EXPECT_FALSE(MediaFingerprintStore(clock).save(path));
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing to keep, nothing written";
    ASSERT_FALSE(store.save(path));
    EXPECT_EQ(MediaFingerprintStore::load(path, clock).size(), 1u);

    // Bytes that are no store load as empty and add exactly one warning.
    std::ofstream(path, std::ios::binary) << "not a store";
    EXPECT_EQ(MediaFingerprintStore::load(path, clock).size(), 0u);
    EXPECT_EQ(warnings.lines().size(), 1u);
    // Another version's store is rebuilt without a warning.
    std::ofstream(path, std::ios::binary) << resigned(store.serialized().replace(8, 1, 1, '\2'));
    // Byte 8 is set to 2 and the checksum redone, so only the version differs, and the warning
    // count stays at one.
    EXPECT_EQ(MediaFingerprintStore::load(path, clock).size(), 0u);
    EXPECT_EQ(warnings.lines().size(), 1u);

    const auto elsewhere = dir / "elsewhere";
    std::ofstream(elsewhere, std::ios::binary) << store.serialized();
    std::filesystem::remove(path);
    // path now names a link to a valid one-entry store elsewhere.
    std::filesystem::create_symlink(elsewhere, path);
    // Nothing is read through the link: the load is empty although the target holds one entry.
    EXPECT_EQ(MediaFingerprintStore::load(path, clock).size(), 0u);
    EXPECT_TRUE(store.save(path)) << "not written through the link";
    EXPECT_TRUE(std::filesystem::is_symlink(path));

    // Cleared from the settings: the file goes, never what a link names.
    std::filesystem::create_directories(dir / "outside");
    // A directory link, so the path removed below passes through a link in its parent.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "linked-zentrel");
    std::ofstream(dir / "outside/media-fingerprints") << store.serialized();
    // Removing through the linked directory returns false, and the target file stays.
    EXPECT_FALSE(removeMediaFingerprintStore(dir / "linked-zentrel/media-fingerprints"));
    EXPECT_TRUE(std::filesystem::exists(dir / "outside/media-fingerprints"));
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << store.serialized();
    // A plain file at path is removed, and true is returned.
    EXPECT_TRUE(removeMediaFingerprintStore(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// One picture and a store that knows it by another fingerprint.
class StoredPictureTest : public ::testing::Test {
protected:
    // Before each test, a 120 x 90 JPEG of scene 1 at quality 90 is written to dir/a.jpg.
    void SetUp() override { testing::writeJpeg(picture, testing::drawScene(120, 90, 1), 120, 90, 90); }
    // The picture's key, stored with fingerprint 42.
    struct stat rememberAnother() {
        struct stat status {};
        // The key comes from lstat, so it describes a.jpg itself and would describe a link rather
        // than its target.
        EXPECT_EQ(::lstat(picture.c_str(), &status), 0);
        store.remember(MediaFileKey::of(status), fingerprint(42), clock.now());
        return status;
    }

    testing::TempDir dir;
    const std::filesystem::path picture = dir / "a.jpg";
    const testing::FakeClock clock = aheadOfTheFiles();
    MediaFingerprintStore store{clock};
};

TEST_F(StoredPictureTest, AStoredFingerprintStandsUntilTheFileChanges) {
    // The first call finds nothing stored, decodes, and remembers the result under the file's key.
    const auto decoded = mediaFileFingerprint(picture.string(), &store);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(store.size(), 1u);

    // Replaces the decoded entry with fingerprint 42 under the same key.
    rememberAnother();
    EXPECT_TRUE(sameFingerprint(mediaFileFingerprint(picture.string(), &store), fingerprint(42)))
        << "an unchanged file is not decoded again";

    std::filesystem::last_write_time(picture, std::filesystem::last_write_time(picture));  // touched: a new change time
    // The new change time gives a new key, so the 42 entry no longer matches and the fresh decode
    // equals the first one.
    EXPECT_TRUE(sameFingerprint(mediaFileFingerprint(picture.string(), &store), decoded));
}

TEST_F(StoredPictureTest, KeysAreNotTrustedWhereTheFileSystemKeepsNoChangeTimes) {
    std::vector<std::uint64_t> asked;
    // The check is asked, per device, whether its change times can be relied on. Answering false
    // makes stored keys on that device unusable.
    store.setChangeTimeCheck([&](std::uint64_t device) {
        asked.push_back(device);
        return false;  // as on a squashfs image rebuilt with other pictures
    });
    const auto status = rememberAnother();
    int decodes = 0;
    for (int scan = 0; scan < 2; ++scan) {
        // The third argument replaces the decoder and counts each call.
        const auto found = mediaFileFingerprint(picture.string(), &store, [&] {
            ++decodes;
            return imageFingerprint(picture.string());
        });
        // Fingerprint 42 is never returned while the device's change times are distrusted.
        EXPECT_FALSE(sameFingerprint(found, fingerprint(42)));
    }
    EXPECT_EQ(decodes, 2) << "decoded every time";
    // There is one question for the device across both scans, so the answer is kept after the
    // first.
    EXPECT_EQ(asked, std::vector<std::uint64_t>{status.st_dev}) << "asked once per device";
}

// Groups as a scan without the store finds them, with the store after each change.
class StoredFingerprintScanTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    const platform::PosixFileSystem fileSystem;
    platform::TaskPool pool{4};
    const testing::FakeClock clock = aheadOfTheFiles();
    MediaFingerprintStore store{clock};

    // The seeded scene is drawn at 240 x 180, resized to side by side × 3/4 and written at
    // quality; side 200 gives 200 x 150.
    void picture(const std::string& name, int seed, int side, int quality) {
        testing::writeJpeg(dir / "Pictures" / name, testing::resized(testing::drawScene(240, 180, seed), 240, 180, side,
                                                                     side * 3 / 4),
                           side, side * 3 / 4, quality);
    }
    std::vector<model::DuplicateGroup> scan(MediaFingerprintStore* withStore) {
        DuplicateScanner::ScanOptions options;
        // A limit of one byte lets the small fixtures into the scan.
        options.minFileBytes = 1;
        // A null store scans without remembered fingerprints.
        SimilarMediaPass similar(options, &pool, withStore);
        DuplicateScanner scanner(options, fileSystem, dir.path().string(), &similar, &pool);
        return scanner.scan().groups;
    }
    void expectSameGroupsWithAndWithoutTheStore(const char* after) {
        // The storeless scan runs first as the reference. The first store scan fills the store for
        // changed files, and the second must give the same groups from what it reads back.
        const auto expected = scan(nullptr);
        const auto first = scan(&store);
        const auto again = scan(&store);
        EXPECT_EQ(first, expected) << after;
        EXPECT_EQ(again, expected) << after << ", from the store";
    }
};

TEST_F(StoredFingerprintScanTest, GroupsOrderAndKeepersMatchAScanWithoutTheStore) {
    // Four scenes (i % 4), sides shrinking by 4 from 240 and quality rising by 2 from 60; for
    // example, i = 5 is scene 1 at 220 x 165, quality 70.
    for (int i = 0; i < 12; ++i) picture("p" + std::to_string(i) + ".jpg", i % 4, 240 - 4 * i, 60 + 2 * i);
    expectSameGroupsWithAndWithoutTheStore("first scans");
    // Groups exist, so the equality checks above compare something.
    ASSERT_FALSE(scan(nullptr).empty());
    // The entry count after the first scans, compared once every change has been made.
    const auto stored = store.size();

    // Only the write time changes; the contents stay.
    std::filesystem::last_write_time(dir / "Pictures/p1.jpg", std::filesystem::file_time_type::clock::now());
    expectSameGroupsWithAndWithoutTheStore("a touched picture");
    std::filesystem::rename(dir / "Pictures/p2.jpg", dir / "Pictures/renamed.jpg");
    expectSameGroupsWithAndWithoutTheStore("a renamed picture");
    std::filesystem::remove(dir / "Pictures/p3.jpg");
    picture("p3.jpg", 1, 200, 70);  // another scene under the old name
    expectSameGroupsWithAndWithoutTheStore("a replaced picture");
    // Cut to 600 bytes, so the JPEG loses most of its data under the same name.
    std::filesystem::resize_file(dir / "Pictures/p4.jpg", 600);
    expectSameGroupsWithAndWithoutTheStore("a truncated picture");
    EXPECT_GT(store.size(), stored) << "each changed file was stored anew";
}

}  // namespace
}  // namespace zentrel::scanners
