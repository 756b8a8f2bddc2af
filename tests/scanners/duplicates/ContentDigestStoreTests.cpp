/*
 * Tests that a stored table of content digests lets a repeat duplicate scan skip files that have
 * not changed, and that a damaged or foreign store file loads as nothing. The fixture wraps the
 * ordinary file reads so each head, digest and whole read records its path. It then runs a
 * DuplicateScanner and a SimilarMediaPass that share one ContentDigestStore and that counting
 * reader. Groups come back as home-relative sorted paths, so they compare the same whatever the
 * walk order.
 */
#include "scanners/duplicates/ContentDigestStore.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/MediaFingerprintStore.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace zentrel::scanners {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Scans with the store and records which files the exact pass read.
class StoredDigestScanTest : public ::testing::Test {
protected:
    testing::TempDir home;
    const platform::PosixFileSystem fileSystem;
    // A day ahead of the files' own times, so every fixture counts as settled.
    const testing::FakeClock clock{platform::SystemClock::shared().now().addingTimeInterval(86400)};
    // One store lives as long as the fixture, so a second scan in a test sees what the first
    // remembered.
    ContentDigestStore store{clock};
    std::vector<std::string> read;

    void SetUp() override {
        // The change-time check is made to pass for every value given to it.
        store.setChangeTimeCheck([](std::uint64_t) { return true; });
        // Two identical 200,000-byte files form the small exact pair, and other-head.bin has the
        // same size but other content.
        for (const auto* name : {"Documents/a.bin", "Downloads/b.bin"}) home.write(name, std::string(200'000, 'a'));
        // Sampled digests, confirmed by whole ones.
        for (const auto* name : {"Documents/m1.bin", "Desktop/m2.bin"}) home.write(name, std::string(2'000'000, 'm'));
        home.write("Desktop/other-head.bin", std::string(200'000, 'o'));
        // Identical JPEG bytes, which go to the media pass rather than the exact pass.
        for (const auto* name : {"Pictures/p1.jpg", "Pictures/p2.jpg"}) home.write(name, std::string(300'000, 'p'));
    }
    std::vector<std::vector<std::string>> scan() {
        read.clear();
        const auto base = FileReads::ofFiles();
        // Each reader pushes the path, then the comma operator returns the base read's result, so
        // counting leaves what the scan sees unchanged.
        FileReads counted{[&](const std::string& path) { return read.push_back(path), base.head(path); },
                          [&](const std::string& path, std::int64_t size) { return read.push_back(path), base.digest(path, size); },
                          [&](const std::string& path) { return read.push_back(path), base.whole(path); }};
        SimilarMediaPass media({.minFileBytes = 1});
        media.setDigestReader(DigestReader(&store, counted));
        DuplicateScanner scanner({.minFileBytes = 1}, fileSystem, home.path().string(), &media);
        scanner.setDigestReader(DigestReader(&store, counted));
        std::vector<std::vector<std::string>> groups;
        for (const auto& group : scanner.scan().groups) {
            groups.emplace_back();
            // The home prefix is cut off, so paths read like /Documents/a.bin.
            for (const auto& member : group.members) groups.back().push_back(member.path.substr(home.path().string().size()));
            std::sort(groups.back().begin(), groups.back().end());
        }
        std::sort(groups.begin(), groups.end());
        return groups;
    }
};

TEST_F(StoredDigestScanTest, ARepeatScanReadsOnlyWhatChanged) {
    const std::vector<std::vector<std::string>> both{{"/Desktop/m2.bin", "/Documents/m1.bin"},
                                                     {"/Documents/a.bin", "/Downloads/b.bin"},
                                                     {"/Pictures/p1.jpg", "/Pictures/p2.jpg"}};
    EXPECT_EQ(scan(), both);
    // The first scan opens files, including the second picture, through the media pass.
    EXPECT_THAT(read, ::testing::Contains((home / "Pictures/p2.jpg").string()));
    EXPECT_EQ(scan(), both);
    EXPECT_THAT(read, IsEmpty()) << "no file of an unchanged tree is opened";

    // New content of the same size, its modification time set back: only its change time tells.
    const auto changed = (home / "Downloads/b.bin").string();
    struct stat before {};
    ASSERT_EQ(::stat(changed.c_str(), &before), 0);
    home.write("Downloads/b.bin", std::string(199'999, 'a') + "b");
    // The access and modification times saved before the write are put back to the nanosecond.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, changed.c_str(), times, 0), 0);
    // With b.bin's last byte changed, the a/b pair goes while the 2 MB pair and the pictures stay.
    EXPECT_EQ(scan(), (std::vector<std::vector<std::string>>{both.front(), both.back()}));
    EXPECT_THAT(read, ElementsAre(changed, changed)) << "its head and digest are read again, no other file";
}

TEST(ContentDigestStoreTest, ADamagedOrForeignStoreIsIgnored) {
    testing::TempDir dir;
    testing::WarningCapture warnings;
    const testing::FakeClock clock(platform::Date::fromTimeIntervalSince1970(20'000 * 86400.0));
    ContentDigestStore store(clock);
    const ContentDigests known{7, std::string(64, 'a'), std::nullopt};
    store.remember({1, 2, 3, 4, 5}, known, clock.now());
    const auto path = contentDigestStorePath(dir.path());
    // A false result from save comes with a working write, as the load right after finds the
    // remembered entry.
    ASSERT_FALSE(store.save(path));
    EXPECT_EQ(ContentDigestStore::load(path, clock).find({1, 2, 3, 4, 5}), known);

    auto bytes = store.serialized();
    // Flipping one bit of byte 30 must make the whole file rejected: the load gives an empty store
    // and exactly one warning.
    bytes[30] ^= 1;
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(ContentDigestStore::load(path, clock).size(), 0u);
    EXPECT_EQ(warnings.lines().size(), 1u);
    // A MediaFingerprintStore's serialized bytes do not parse as a ContentDigestStore.
    MediaFingerprintStore fingerprints(clock);
    fingerprints.remember({1, 2, 3, 4, 5}, std::nullopt, clock.now());
    EXPECT_FALSE(ContentDigestStore::parse(fingerprints.serialized(), clock)) << "another store's file";
}

}  // namespace
}  // namespace zentrel::scanners
