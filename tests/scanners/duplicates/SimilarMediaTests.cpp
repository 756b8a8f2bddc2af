/*
 * Checks how pictures and videos become fingerprints and how SimilarMediaPass groups them. Hash
 * bits come from paired samples of a 32 x 32 grey image. The pass must group copies across formats
 * and scales, keep look-alikes of one coding apart, pick the larger or better copy as keeper,
 * report exact-byte copies as such and count the files it refuses. The fixture turns files into
 * candidates by their size and reduces each group to its path set, checking each group has one
 * keeper. Later tests compare fingerprinting during the walk with fingerprinting after it, and
 * read a video's first frame.
 */
#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"
#include "scanners/media/helper/VideoDecoderModule.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include "doubles/MediaFixtures.hpp"
#include "doubles/TempDir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace zentrel::scanners {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A 32 x 32 grey image in row-major order, each byte taken from pixel(y, x).
std::vector<std::uint8_t> image32(std::uint8_t (*pixel)(int y, int x)) {
    std::vector<std::uint8_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = pixel(y, x);
    return pixels;
}

TEST(PictureHashTest, BitsFollowTheSampledGradients) {
    // Darker to the right: every left sample is brighter than its right partner.
    auto fading = image32([](int, int x) { return static_cast<std::uint8_t>(255 - 8 * x); });
    // Every row runs 255, 247, … 7, so all 64 sampled pairs have the brighter sample on the left
    // and every bit is set. Equal rows leave the secondary at zero.
    EXPECT_EQ(perceptualHash(fading, 32, 32), ~std::uint64_t{0});
    EXPECT_EQ(perceptualHashSecondary(fading, 32, 32), 0u);

    // Brighter downwards: no secondary bit; the primary sees no step either.
    auto rising = image32([](int y, int) { return static_cast<std::uint8_t>(8 * y); });
    // Each row holds one value, so no column pair differs. The rows rise downward, while a
    // secondary bit needs the upper sample brighter, as the dot below shows.
    EXPECT_EQ(perceptualHash(rising, 32, 32), 0u);
    EXPECT_EQ(perceptualHashSecondary(rising, 32, 32), 0u);

    // One bright pixel at row 4, column 8 sets bit 8*1+2 of the primary hash
    // (columns 8 against 12) and bit 8*2+1 of the secondary (rows 4 against 8, column 8).
    auto dot = image32([](int y, int x) { return static_cast<std::uint8_t>(y == 4 && x == 8 ? 200 : 0); });
    // Column 8 is also the right of the pair 4 against 8, where the left is darker, so no second
    // primary bit is set.
    EXPECT_EQ(perceptualHash(dot, 32, 32), std::uint64_t{1} << 10);
    EXPECT_EQ(perceptualHashSecondary(dot, 32, 32), std::uint64_t{1} << 17);
    // The last pair of a row compares columns 28 and 31.
    auto edge = image32([](int y, int x) { return static_cast<std::uint8_t>(y == 0 && x == 28 ? 9 : 0); });
    // Column 28 also closes the pair 24 against 28, darker on the left, so only bit 7 of row 0 is
    // set.
    EXPECT_EQ(perceptualHash(edge, 32, 32), std::uint64_t{1} << 7);

    // A picture of one flat grey has no fingerprint.
    EXPECT_FALSE(fingerprintOf({32, 32, std::vector<std::uint8_t>(32 * 32, 90)}, model::DuplicateKind::perceptualImage));
    // A 64-by-2 image of 10s scaled to side 32 gives 1024 samples, and the last still holds 10.
    auto thumbnail = grayThumbnail({64, 2, std::vector<std::uint8_t>(128, 10)}, 32);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), 1024u);
    EXPECT_EQ((*thumbnail)[1023], 10);
}

class SimilarMediaPassTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    DuplicateScanner::ScanOptions options;
    SimilarMediaPass pass{options};

    ScanCandidate candidate(const std::filesystem::path& path) {
        return {path.string(), static_cast<std::int64_t>(std::filesystem::file_size(path)), std::nullopt, true};
    }
    std::vector<std::set<std::string>> groupPaths(const std::vector<ScanCandidate>& media) {
        std::vector<std::set<std::string>> groups;
        // Each group becomes a set of paths, so tests compare groups without regard to member
        // order.
        for (const auto& group : pass.findSimilarMedia(media)) {
            std::set<std::string> paths;
            for (const auto& member : group.members) paths.insert(member.path);
            groups.push_back(paths);
            EXPECT_EQ(std::count_if(group.members.begin(), group.members.end(), [](const auto& m) { return m.isKeeper; }), 1);
        }
        return groups;
    }
};

// One colour picture in every listed format: copies in two codings group however near their sizes (the
// uncompressed BMP and TIFF, a JPEG and a HEIF); every copy must join the one group, whatever comes first.
TEST_F(SimilarMediaPassTest, EveryListedFormatGroupsWithItsCopiesInEveryOther) {
    constexpr int kWidth = 400, kHeight = 300;
    std::vector<std::uint8_t> rgb;
    // A scene whose compressed copies differ in size by more than the share that keeps look-alikes apart.
    const auto red = testing::drawScene(kWidth, kHeight, 2), green = testing::drawScene(kWidth, kHeight, 5),
               blue = testing::drawScene(kWidth, kHeight, 8);
    // Three scenes used as red, green and blue make a colour picture of 400 × 300 × 3 bytes.
    for (std::size_t i = 0; i < red.size(); ++i) rgb.insert(rgb.end(), {red[i], green[i], blue[i]});
    std::vector<ScanCandidate> media;
    std::set<std::string> all;
    // Each of the seven formats gets the same pixels, written as 3 channels.
    for (const char* name : {"lake.bmp", "lake.tiff", "lake.png", "lake.jpg", "lake.webp", "lake.heic", "lake.gif"})
        testing::writeWithImageMagick(dir / name, rgb, kWidth, kHeight, 3);
    // Two lossy copies whose sizes happen to be within that share: the HEIF grows by a free box at its end.
    const auto jpegBytes = std::filesystem::file_size(dir / "lake.jpg"), heifBytes = std::filesystem::file_size(dir / "lake.heic");
    // The HEIF must sit at least 8 bytes under 99% of the JPEG, leaving room for a box's length
    // and type.
    ASSERT_LT(heifBytes + 8, jpegBytes * 99 / 100);
    // The box brings the HEIF to exactly 99% of the JPEG, rounded down; for example, a 50,000-byte
    // JPEG and a 30,000-byte HEIF give a 19,500-byte box.
    const auto freeBox = static_cast<std::uint32_t>(jpegBytes * 99 / 100 - heifBytes);
    std::string box(freeBox, '\0');
    // The box's first four bytes hold its length big-endian, taken by shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) box[static_cast<std::size_t>(i)] = static_cast<char>(freeBox >> (24 - 8 * i));
    box.replace(4, 4, "free");
    // Appended after the file's end, so the bytes before it are unchanged.
    std::ofstream(dir / "lake.heic", std::ios::binary | std::ios::app) << box;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
        media.push_back(candidate(file.path()));
        all.insert(file.path().string());
    }
    // The second pass reverses the list, so the grouping must not depend on input order.
    for (const bool reversed : {false, true}) {
        if (reversed) std::reverse(media.begin(), media.end());
        EXPECT_THAT(groupPaths(media), UnorderedElementsAre(all)) << (reversed ? "reversed" : "in order");
    }
}

// Two shots of one scene in one coding, near one size, are two pictures: they stay apart, however spelt.
TEST_F(SimilarMediaPassTest, LookAlikesOfOneCodingNearOneSizeStayApart) {
    auto scene = testing::drawScene(400, 300, 1);
    const auto first = dir / "shot-1.jpg", second = dir / "shot-2.JPEG";
    testing::writeJpeg(first, scene, 400, 300, 90);
    for (int y = 100; y < 110; ++y)
        for (int x = 200; x < 210; ++x) scene[static_cast<std::size_t>(y) * 400 + x] ^= 0x40;
    testing::writeJpeg(second, scene, 400, 300, 90);
    const auto firstSize = static_cast<double>(std::filesystem::file_size(first));
    const auto secondSize = static_cast<double>(std::filesystem::file_size(second));
    // The sizes are near enough that size alone does not keep the two apart, and the names differ
    // only in how the extension is spelt.
    ASSERT_GE(std::min(firstSize, secondSize) / std::max(firstSize, secondSize), SimilarMediaPass::kSizeRatioLimit);
    EXPECT_THAT(groupPaths({candidate(first), candidate(second)}), IsEmpty());
}

TEST_F(SimilarMediaPassTest, AScaledRecompressedCopyGroupsWithItsOriginalOnly) {
    const auto scene = testing::drawScene(400, 300, 1);
    const auto original = dir / "Pictures/original.jpg";
    const auto copy = dir / "Pictures/copy.JPG";
    const auto half = dir / "Pictures/half.jpg";
    const auto other = dir / "Pictures/other.jpg";
    const auto plain = dir / "Pictures/plain.png";
    testing::writeJpeg(original, scene, 400, 300, 95);
    // The copy is 90% of each side at quality 60, the half is 50%, other is another scene, and
    // plain is one flat grey.
    testing::writeJpeg(copy, testing::resized(scene, 400, 300, 360, 270), 360, 270, 60);
    testing::writeJpeg(half, testing::resized(scene, 400, 300, 200, 150), 200, 150, 60);
    testing::writeJpeg(other, testing::drawScene(400, 300, 7), 400, 300, 95);
    testing::writeJpeg(plain, std::vector<std::uint8_t>(100 * 100, 77), 100, 100, 90);

    // Pictures of other sizes are told apart without reading them whole.
    std::vector<std::string> readWhole;
    FileReads reads = FileReads::ofFiles();
    // Each whole-file read is logged, then done through the ordinary file reads.
    reads.whole = [&](const std::string& path) { return readWhole.push_back(path), FileReads::ofFiles().whole(path); };
    // Set on the pass, so whole-file reads the pass makes through this reader land in readWhole.
    pass.setDigestReader(DigestReader(nullptr, reads));
    auto groups = groupPaths({candidate(original), candidate(copy), candidate(half), candidate(other), candidate(plain)});
    EXPECT_THAT(readWhole, IsEmpty());
    ASSERT_EQ(groups.size(), 1u);
    // The half-size copy and the unrelated pictures stay out; only the 90% copy joins the
    // original.
    EXPECT_THAT(groups[0], UnorderedElementsAre(original.string(), copy.string()));

    auto keeper = pass.findSimilarMedia({candidate(original), candidate(copy)})[0];
    EXPECT_EQ(keeper.kind, model::DuplicateKind::perceptualImage);
    EXPECT_TRUE(keeper.members[0].isKeeper);  // the larger picture stays
    EXPECT_EQ(keeper.members[0].pixelWidth, 400);
}

TEST_F(SimilarMediaPassTest, IdenticalFilesMatchAndARepeatedPathStandsOnce) {
    const auto original = dir / "a.jpg";
    testing::writeJpeg(original, testing::drawScene(120, 90, 3), 120, 90, 90);
    std::filesystem::copy_file(original, dir / "b.jpg");
    // A byte-for-byte copy groups with its original.
    EXPECT_EQ(groupPaths({candidate(original), candidate(dir / "b.jpg")}).size(), 1u);
    // One path given twice is one file, so no group forms.
    EXPECT_THAT(groupPaths({candidate(original), candidate(original)}), IsEmpty());
}

TEST_F(SimilarMediaPassTest, MediaThatAreAllTheSameBytesFormAnExactGroup) {
    const auto original = dir / "Pictures/a.jpg";
    testing::writeJpeg(original, testing::drawScene(120, 90, 3), 120, 90, 90);
    std::filesystem::create_directories(dir / "Downloads");
    std::filesystem::copy_file(original, dir / "Downloads/a.jpg");
    // Copies of a file no decoder reads are copies all the same.
    const auto damaged = dir.write("Pictures/damaged.png", std::string(5000, 'x'));
    std::filesystem::copy_file(damaged, dir / "Downloads/damaged.png");
    const auto similar = dir / "Pictures/b.jpg";
    testing::writeJpeg(similar, testing::resized(testing::drawScene(120, 90, 5), 120, 90, 110, 82), 110, 82, 60);
    testing::writeJpeg(dir / "Pictures/c.jpg", testing::drawScene(120, 90, 5), 120, 90, 95);

    // damaged is given twice, and the group must still list it once.
    const auto groups = pass.findSimilarMedia({candidate(original), candidate(dir / "Downloads/a.jpg"),
                                               candidate(damaged), candidate(damaged),
                                               candidate(dir / "Downloads/damaged.png"),
                                               candidate(similar), candidate(dir / "Pictures/c.jpg")});
    std::map<std::set<std::string>, model::DuplicateKind> kinds;
    for (const auto& group : groups) {
        std::set<std::string> names;
        // The temp directory's prefix is cut, leaving paths such as /Pictures/a.jpg.
        for (const auto& member : group.members) names.insert(member.path.substr(dir.path().string().size()));
        EXPECT_EQ(names.size(), group.members.size()) << "a path given twice stands once";
        kinds[names] = group.kind;
    }
    // Byte copies form exact groups whether decodable or not. b.jpg (scene 5 at 110 × 82, quality
    // 60) is a perceptual match of c.jpg (120 × 90, quality 95).
    EXPECT_EQ(kinds, (std::map<std::set<std::string>, model::DuplicateKind>{
                         {{"/Pictures/a.jpg", "/Downloads/a.jpg"}, model::DuplicateKind::exactBytes},
                         {{"/Pictures/damaged.png", "/Downloads/damaged.png"}, model::DuplicateKind::exactBytes},
                         {{"/Pictures/b.jpg", "/Pictures/c.jpg"}, model::DuplicateKind::perceptualImage}}));
}

TEST_F(SimilarMediaPassTest, PicturesOverThePixelLimitAndFilesOfNoPictureAreCounted) {
    // A GIF declaring 65535 x 8191 pixels, named as another format.
    const auto huge = dir.write("huge.png", std::string("GIF89a\xFF\xFF\xFF\x1F\0\0\0", 13));
    const auto damaged = dir.write("damaged.gif", std::string("GIF89a\x10\0\x10\0\0\0\0", 13));
    // Under a video's name it is no picture.
    const auto video = dir.write("huge.avi", std::string("GIF89a\xFF\xFF\xFF\x1F\0\0\0\0", 14));
    // A video whose stream declares 16000 x 16000 frames is refused and counted alike.
    testing::writeMjpegAvi(dir / "huge-frames.avi", std::string(64, '\0'), 16000, 16000);
    const auto hugeFrames = candidate(dir / "huge-frames.avi");
    EXPECT_THAT(pass.findSimilarMedia({candidate(huge), candidate(damaged), candidate(video), hugeFrames}), IsEmpty());
    // tooLarge counts huge.png and huge-frames.avi; notDecodable counts damaged.gif and huge.avi.
    EXPECT_EQ(pass.mediaSkipped(), (MediaSkipCounts{.tooLarge = 2, .notDecodable = 2}));
}

TEST_F(SimilarMediaPassTest, TheBetterOfSimilarPicturesKeepsWhereverItLies) {
    const auto scene = testing::drawScene(400, 300, 2);
    const auto original = dir / "Downloads/photo.jpg";
    const auto recompressed = dir / "Pictures/photo.jpg";
    testing::writeJpeg(original, scene, 400, 300, 92);
    testing::writeJpeg(recompressed, scene, 400, 300, 70);
    // The original is the larger file, so the keeper rule has a clear winner.
    ASSERT_GT(std::filesystem::file_size(original), std::filesystem::file_size(recompressed));
    // The recompressed copy comes first, so the keeper is not chosen by input order.
    const auto groups = pass.findSimilarMedia({candidate(recompressed), candidate(original)});
    ASSERT_EQ(groups.size(), 1u);
    // The original keeps although it lies in Downloads and the copy in Pictures.
    for (const auto& member : groups[0].members) EXPECT_EQ(member.isKeeper, member.path == original.string());
}

TEST_F(SimilarMediaPassTest, SameSizedPicturesThatDifferOnlyInTheMiddleAreNotIdentical) {
    // 1.47 MB each: a size whose content digest samples the first and last 64 KiB only.
    auto pixels = testing::drawScene(700, 700, 4);
    // A 700 × 700 BMP holds raw pixels, so both files come out the same size.
    testing::writeBmp(dir / "a.bmp", pixels, 700, 700);
    const auto other = testing::drawScene(700, 700, 9);
    // Rows 200 to 499 come from another scene: the 300 middle rows differ, while the first and
    // last 200 match.
    std::copy(other.begin() + 200 * 700, other.begin() + 500 * 700, pixels.begin() + 200 * 700);
    testing::writeBmp(dir / "b.bmp", pixels, 700, 700);
    ASSERT_EQ(std::filesystem::file_size(dir / "a.bmp"), std::filesystem::file_size(dir / "b.bmp"));
    // Neither an exact group, since the middles differ, nor a similar one.
    EXPECT_THAT(groupPaths({candidate(dir / "a.bmp"), candidate(dir / "b.bmp")}), IsEmpty());
}

TEST_F(SimilarMediaPassTest, FingerprintingDuringTheWalkGivesTheSameGroupsInTheSameOrder) {
    // Eight scenes three times over (i, i + 8, i + 16) in three directories, each smaller and
    // coded at higher quality than the last; for example, i = 9 is scene 1 at 231 × 171, quality
    // 69, in Pictures/0.
    for (int i = 0; i < 24; ++i) {
        const auto scene = testing::drawScene(240, 180, i % 8);
        const auto name = "Pictures/" + std::to_string(i % 3) + "/p" + std::to_string(i);
        testing::writeJpeg(dir / (name + ".jpg"), testing::resized(scene, 240, 180, 240 - i, 180 - i), 240 - i, 180 - i,
                           60 + i);
    }
    auto smallFiles = options;
    smallFiles.minFileBytes = 1;
    const platform::PosixFileSystem fileSystem;
    platform::TaskPool pool(4);
    // pipelined gets the pool and fingerprints files as the walk finds them. afterTheWalk has no
    // pool and works on the finished candidate list.
    SimilarMediaPass pipelined(smallFiles, &pool), afterTheWalk(smallFiles);
    DuplicateScanner scanner(smallFiles, fileSystem, dir.path().string(), &pipelined, &pool);
    auto expected = afterTheWalk.findSimilarMedia(scanner.collectCandidates());
    // Sorted as the scan sorts its own groups, so the order can be compared as well.
    DuplicateScanner::sortByReclaimableBytes(expected);
    const auto groups = scanner.scan().groups;
    ASSERT_FALSE(expected.empty());
    // The same groups, the same members and the same order.
    EXPECT_EQ(groups, expected);
}

TEST_F(SimilarMediaPassTest, TheFirstFrameOfAVideoIsFingerprinted) {
    const auto video = dir / "clip.avi";
    testing::writeVideo(video, 160, 120, 2);
    auto fingerprint = videoFingerprint(video.string());
    ASSERT_TRUE(fingerprint);
    EXPECT_EQ(fingerprint->kind, model::DuplicateKind::perceptualVideo);
    EXPECT_EQ(fingerprint->pixelWidth, 160);
    EXPECT_EQ(fingerprint->pixelHeight, 120);
    // The same scene as a picture gives nearly the same hash.
    auto picture = fingerprintOf({160, 120, testing::drawScene(160, 120, 2)}, model::DuplicateKind::perceptualImage);
    ASSERT_TRUE(picture);
    // At most 8 of the 64 primary bits differ between the frame and the still.
    EXPECT_LE(std::popcount(picture->perceptualHash ^ fingerprint->perceptualHash), 8);

    const auto damaged = dir / "damaged.mov";
    std::ofstream(damaged) << "not a video";
    // Text under a video's name yields no fingerprint.
    EXPECT_FALSE(videoFingerprint(damaged.string()));
}

TEST_F(SimilarMediaPassTest, ADamagedVideoIsSkippedWithoutAWordOnTheTerminal) {
    const auto video = dir / "clip.avi";
    testing::writeVideo(video, 160, 120, 2);
    // The container's header stands; every frame after it is noise.
    const auto size = static_cast<int>(std::filesystem::file_size(video));
    std::fstream file(video, std::ios::in | std::ios::out | std::ios::binary);
    // Bytes from 600 onward become (i × 7919) mod 251, a fixed pattern that is the same on every
    // run.
    file.seekp(600);
    for (int i = 600; i < size; ++i) file.put(static_cast<char>(i * 7919 % 251));
    file.close();
    const auto errors = dir / "errors.txt";
    // The stderr descriptor is kept, then replaced by the file, so whatever the decoder prints
    // there is caught.
    const int saved = ::dup(2);
    const int captured = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(captured, 2);
    const auto fingerprint = videoFingerprint(video.string());
    ::dup2(saved, 2);
    ::close(captured);
    ::close(saved);
    EXPECT_FALSE(fingerprint);
    // On failure, the captured text is printed with the message.
    EXPECT_EQ(std::filesystem::file_size(errors), 0u) << std::ifstream(errors).rdbuf();
}

}  // namespace
}  // namespace zentrel::scanners
