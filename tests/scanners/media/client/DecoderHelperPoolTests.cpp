// The decoder helper as it runs for a scan: files made to flood a demuxer's
// index are skipped with their reason while the scan finds the duplicates
// beside them, and a helper that dies, hangs or breaks its confinement is
// replaced.

#include "scanners/duplicates/MediaFingerprintQueue.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"
#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/client/MediaFileDecoding.hpp"
#include "scanners/media/helper/PictureReader.hpp"
#include "scanners/media/messages/DecoderLimits.hpp"

#include "decoder_faults/DecoderTestFault.hpp"
#include "doubles/ChildProcesses.hpp"
#include "doubles/CraftedMp4.hpp"
#include "doubles/FakeClock.hpp"
#include "doubles/MediaFixtures.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zentrel::scanners {
namespace {

ScanCandidate candidate(const std::filesystem::path& path) {
    return {path.string(), static_cast<std::int64_t>(std::filesystem::file_size(path)), std::nullopt, true};
}

// The anonymous memory the processes this test started hold resident now: in all, or the most one holds.
std::uint64_t childrensAnonymousBytes(bool largest = false) {
    std::uint64_t bytes = 0;
    for (const auto pid : testing::childProcesses()) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string field; status >> field;)
            if (field == "RssAnon:") {
                std::uint64_t kilobytes = 0;
                status >> kilobytes;
                bytes = largest ? std::max(bytes, kilobytes << 10) : bytes + (kilobytes << 10);
            }
    }
    return bytes;
}

TEST(DecoderHelperPoolTest, SixteenFilesDecodedAtOnceHoldNoMoreThanTheSharedAllowance) {
    testing::TempDir dir;
    // Each a few kilobytes whose decoding holds about 100 MB; one holds more than the whole allowance.
    for (int i = 0; i < 16; ++i) dir.write("photo" + std::to_string(i) + ".jpg", testing::progressiveJpegDeclaring(dir / "source.jpg", 7000));
    dir.write("larger.jpg", testing::progressiveJpegDeclaring(dir / "source.jpg", 12000));
    constexpr std::uint64_t kAllowance = std::uint64_t{256} << 20;
    MemoryAllowance allowance(kAllowance, kAllowance);
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER, .smallHelpers = 8, .allowance = &allowance});
    std::atomic<bool> decoding = true;
    std::uint64_t peak = 0;
    std::thread sampler([&] {
        while (decoding) peak = std::max(peak, childrensAnonymousBytes());
    });
    std::vector<std::thread> scans;
    std::vector<SkipReason> reasons(16);
    for (int i = 0; i < 16; ++i)
        scans.emplace_back([&, i] {
            reasons[i] = helpers.decode((dir / ("photo" + std::to_string(i) + ".jpg")).string(),
                                        DecodeWant::pictureFingerprint, kThumbnailSide).reason;
        });
    const auto larger = helpers.decode((dir / "larger.jpg").string(), DecodeWant::pictureFingerprint, kThumbnailSide);
    for (auto& scan : scans) scan.join();
    decoding = false;
    sampler.join();
    EXPECT_EQ(larger.reason, SkipReason::tooLarge) << "more than the whole allowance, refused at once";
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), SkipReason::none), 16);
#ifndef __SANITIZE_ADDRESS__  // a sanitized helper's shadow memory is no decode's
    // Beside the decodes, what each of the eight helpers holds of its own.
    EXPECT_LE(peak, kAllowance + 8 * (std::uint64_t{16} << 20)) << peak / (1 << 20) << " MB";
#endif
}

TEST(DecoderHelperPoolTest, SampleTablesOfMillionsAreSkippedWhileTheScanFindsTheCopiesBeside) {
    testing::TempDir dir;
    const std::pair<const char*, testing::CraftedMp4> files[] = {
        {"sizes.mp4", {.samples = 85'000'000, .sizeTable = true}},
        {"samples.mp4", {.samples = 85'000'000}},
        {"composition.mp4", {.samples = 8'000, .compositionRun = 40'000'000}},
        {"edits.mp4", {.samples = 8'000, .editReplays = 9'000}},
        {"chapters.mp4", {.samples = 1, .chapterSamples = 8'000'000}},
        {"fragment.mp4", {.samples = 1, .fragmentSamples = 70'000'000}},
    };
    std::vector<ScanCandidate> media;
    for (const auto& [name, mp4] : files) media.push_back(candidate(dir.write(name, testing::craftedMp4(mp4))));
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(200, 150, 3), 200, 150, 90);
    std::filesystem::copy_file(dir / "lake.jpg", dir / "lake-copy.jpg");
    media.push_back(candidate(dir / "lake.jpg"));
    media.push_back(candidate(dir / "lake-copy.jpg"));
    SimilarMediaPass pass{DuplicateScanner::ScanOptions{}};
    const auto groups = pass.findSimilarMedia(media);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().members.size(), 2u);
    // The helper's grey rows hash as the decoders did in the scan's own process: stored fingerprints stay valid.
    const auto throughHelper = readMediaFingerprint((dir / "lake.jpg").string()).fingerprint;
    const auto inProcess = imageFingerprint((dir / "lake.jpg").string());
    ASSERT_TRUE(throughHelper && inProcess);
    EXPECT_EQ(throughHelper->structuralDigest, inProcess->structuralDigest);
    EXPECT_EQ(throughHelper->pixelWidth, inProcess->pixelWidth);
    for (const auto& [name, mp4] : files) {
        const auto reading = readMediaFingerprint((dir / name).string());
        EXPECT_FALSE(reading.fingerprint) << name;
        EXPECT_NE(reading.skipped, SkipReason::none) << name;
    }
}

TEST(DecoderHelperPoolTest, AHelperThatDiesIsReplacedAndTheReasonNamed) {
    testing::TempDir dir;
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(64, 48, 3), 64, 48, 90);
    const auto path = (dir / "lake.jpg").string();
    DecoderHelperPool helpers({.program = ZENTREL_TEST_FAULTY_DECODER, .secondsPerRequest = 2, .smallHelpers = 1,
                            .pauseAfterDeaths = 0});
    struct Fault {
        DecoderTestFault fault;
        SkipReason reason;
        std::size_t deaths;  // a death for no proven fault of the file's is tried again alone
    };
    const Fault faults[] = {
        // Nothing else decoded beside them: no retry alone.
        {DecoderTestFault::crash, SkipReason::crashed, 1},
        {DecoderTestFault::hang, SkipReason::tooSlow, 1},
        {DecoderTestFault::killedFromOutside, SkipReason::interrupted, 1},
#ifndef __SANITIZE_ADDRESS__  // a sanitized helper has no memory limit
        {DecoderTestFault::flood, SkipReason::tooLarge, 0},
#endif
        // The filter ends a helper that opens a file, starts a process as the launcher does, reaches another
        // process or looks up a path; the scan ends one that answers for another request.
        {DecoderTestFault::openFile, SkipReason::crashed, 1},
        {DecoderTestFault::startProcess, SkipReason::crashed, 1},
        {DecoderTestFault::signalOther, SkipReason::crashed, 1},
        {DecoderTestFault::limitOther, SkipReason::crashed, 1},
        {DecoderTestFault::statPath, SkipReason::crashed, 1},
        {DecoderTestFault::answerTwice, SkipReason::crashed, 1},
        // Nor may it name a process to be signalled through its socket.
        {DecoderTestFault::ownSignals, SkipReason::crashed, 1},
        {DecoderTestFault::chooseSignal, SkipReason::crashed, 1},
        // Its memory limit is the scan's to set.
        {DecoderTestFault::raiseOwnLimit, SkipReason::crashed, 1},
        // A thread that blocks the signal of the filter's trap still reads a descriptor's status.
        {DecoderTestFault::statWithTrapBlocked, SkipReason::none, 0},
    };
    std::size_t deaths = 0;
    for (const auto& [fault, reason, died] : faults) {
        EXPECT_EQ(helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide, faultField(fault)).reason,
                  reason)
            << static_cast<int>(fault);
        const auto after = helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide);
        EXPECT_EQ(after.reason, SkipReason::none) << "decoded after " << static_cast<int>(fault);
        EXPECT_EQ(after.pixels.size(), std::size_t{kThumbnailSide * kThumbnailSide});
        deaths += died;
    }
    EXPECT_EQ(helpers.helpersStarted(), 1 + deaths) << "one new helper for each that died, none for one that lived";
}

#ifndef ZENTREL_SHADOW_MEMORY  // a sanitized helper has no memory limit
// The peak of `measure` while `work` runs.
std::uint64_t peakWhile(auto measure, auto work) {
    std::atomic<bool> working = true;
    std::uint64_t peak = 0;
    std::thread sampler([&] { while (working) peak = std::max(peak, measure()); });
    work();
    working = false;
    sampler.join();
    return peak;
}

TEST(DecoderHelperPoolTest, HelpersAreHeldToTheirGrantsByTheKernelWhateverTheyState) {
    testing::TempDir dir;
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(64, 48, 3), 64, 48, 90);
    const auto path = (dir / "lake.jpg").string();
    // Helpers that state 1 MiB and take 600 MB each fail their own allocation.
    constexpr std::uint64_t kAllowance = std::uint64_t{256} << 20;
    MemoryAllowance allowance(kAllowance, kAllowance);
    DecoderHelperPool liars({.program = ZENTREL_TEST_FAULTY_DECODER, .smallHelpers = 2, .allowance = &allowance});
    std::vector<SkipReason> reasons(16);
    const auto summed = peakWhile([] { return childrensAnonymousBytes(); }, [&] {
        std::vector<std::jthread> scans;  // joined as the work ends
        for (auto& reason : reasons)
            scans.emplace_back([&] {
                reason =
                    liars
                        .decode(path, DecodeWant::pictureFingerprint, kThumbnailSide, faultField(DecoderTestFault::lie))
                        .reason;
            });
    });
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), SkipReason::tooLarge), 16);
    EXPECT_LE(summed, kAllowance + (std::uint64_t{150} << 20)) << summed / (1 << 20) << " MB";

    // A video whose six tracks after the first declare five million samples each: the index its demuxer
    // builds while opening it is held to what opening states.
    dir.write("tracks.mp4", testing::craftedMp4({.crowdTracks = 6, .crowdSamples = 5'000'000}));
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER});
    SkipReason reason = SkipReason::none;
    const auto largest = peakWhile([] { return childrensAnonymousBytes(true); }, [&] {
        reason = helpers.decode((dir / "tracks.mp4").string(), DecodeWant::videoFingerprint, kThumbnailSide).reason;
    });
    EXPECT_NE(reason, SkipReason::none);
    EXPECT_LT(largest, std::uint64_t{128} << 20) << largest / (1 << 20) << " MB";
}

TEST(DecoderHelperPoolTest, AHelperKilledPastItsGrantIsTheFilesToStoreOneKilledFromOutsideIsNot) {
    testing::TempDir dir;
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(64, 48, 3), 64, 48, 90);
    const auto path = (dir / "lake.jpg").string();
    // Its decodes over two scans: one that is remembered is not decoded again.
    struct Case { DecoderTestFault fault; SkipReason reason; int decodes; };
    const Case cases[] = {{DecoderTestFault::killedPastGrant, SkipReason::tooLarge, 1},
                          {DecoderTestFault::killedFromOutside, SkipReason::interrupted, 2}};
    const testing::FakeClock clock(platform::SystemClock::shared().now().addingTimeInterval(60));
    for (const auto& [fault, reason, decodes] : cases) {
        DecoderHelperPool helpers({.program = ZENTREL_TEST_FAULTY_DECODER, .pauseAfterDeaths = 0});
        MediaFingerprintStore store(clock);
        store.setChangeTimeCheck([](std::uint64_t) { return true; });
        int decoded = 0;
        const auto read = [&] {
            ++decoded;
            return MediaReading{
                .skipped =
                    helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide, faultField(fault)).reason};
        };
        for (int scan = 0; scan < 2; ++scan) EXPECT_EQ(readMediaFile(path, &store, read).skipped, reason) << scan;
        EXPECT_EQ(decoded, decodes) << static_cast<int>(fault);
    }
}
#endif

TEST(DecoderHelperPoolTest, APngWhoseCompressedChunksHoldMuchGetsTheScansGreyThumbnail) {
    testing::TempDir dir;
    testing::writePng(dir / "plain.png", testing::drawScene(64, 48, 3), 64, 48);
    const std::string plain{std::istreambuf_iterator<char>(std::ifstream(dir / "plain.png", std::ios::binary).rdbuf()), {}};
    // A text chunk of 70 KB after the header chunk (8 + 25 bytes in).
    const std::string text = std::string("Comment\0\0", 9) + std::string(70'000, 'x');
    dir.write("text.png", plain.substr(0, 33) + testing::bigEndian(text.size(), 4) + "zTXt" + text + std::string(4, '\0') + plain.substr(33));
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER});
    const std::pair<const char*, int> files[] = {{"plain.png", 3}, {"text.png", 1}};
    for (const auto& [name, channels] : files) {
        const auto thumbnail = helpers.decode((dir / name).string(), DecodeWant::pictureThumbnail, 32);
        EXPECT_EQ(std::pair(thumbnail.reason, thumbnail.channels), std::pair(SkipReason::none, channels)) << name;
    }
}

TEST(DecoderHelperPoolTest, HelpersToldToEndAreStartedAgainForTheNextScanAndLeaveNoProcessOnceEnded) {
    testing::TempDir dir;
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(64, 48, 3), 64, 48, 90);
    const auto path = (dir / "lake.jpg").string();
    const auto before = testing::childProcesses();
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER, .smallHelpers = 2});
    for (int scan = 0; scan < 2; ++scan) {
        EXPECT_EQ(helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide).reason, SkipReason::none) << scan;
        helpers.beginEndingIdleHelpers();
    }
    EXPECT_EQ(helpers.helpersStarted(), 2u);
    helpers.endIdleHelpers();
    EXPECT_EQ(testing::childProcesses(), before) << "every helper and launcher reaped";
}

TEST(DecoderHelperPoolTest, FilesNotDecodedForNoFaultOfTheirOwnAreNotRememberedAndLimitsOfTheSessionAreKept) {
    testing::TempDir dir;
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(200, 150, 3), 200, 150, 90);
    testing::writeJpeg(dir / "lake-small.jpg", testing::resized(testing::drawScene(200, 150, 3), 200, 150, 180, 135), 180, 135, 80);
    const auto path = (dir / "lake.jpg").string();
    const auto script = [&](const std::string& name, const std::string& body) {
        const auto program = dir.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    };
    [[maybe_unused]] const auto limited = [&](const std::string& kilobytes) {
        return script("limited-" + kilobytes, "ulimit -v " + kilobytes + "\nexec '" ZENTREL_TEST_DECODER "' \"$@\"");
    };
    struct Case {
        std::filesystem::path program;
        DecoderTestFault fault;
        SkipReason reason;
    };
    const Case cases[] = {
        {dir / "missing", DecoderTestFault::none, SkipReason::helperUnavailable},
        {script("cannot-confine", "exit 2"), DecoderTestFault::none, SkipReason::helperUnavailable},
        // Killed from outside, then again alone.
        {ZENTREL_TEST_FAULTY_DECODER, DecoderTestFault::killedFromOutside, SkipReason::interrupted},
#ifndef __SANITIZE_ADDRESS__  // a sanitized helper has no memory limit
        // A session's hard limit of 2 GiB leaves room to decode; one of 512 MiB does not, and is said.
        {limited("2097152"), DecoderTestFault::none, SkipReason::none},
        {limited("524288"), DecoderTestFault::none, SkipReason::limitsTooLow},
#endif
    };
    const testing::FakeClock clock(platform::SystemClock::shared().now().addingTimeInterval(60));
    for (const auto& [program, fault, reason] : cases) {
        DecoderHelperPool helpers({.program = program, .pauseAfterDeaths = 0});
        MediaFingerprintStore store(clock);
        store.setChangeTimeCheck([](std::uint64_t) { return true; });
        const auto read = [&] {
            return MediaReading{
                .skipped =
                    helpers.decode(path, DecodeWant::pictureFingerprint, kThumbnailSide, faultField(fault)).reason};
        };
        for (int run = 0; run < 2; ++run)  // not remembered: asked again
            EXPECT_EQ(readMediaFile(path, &store, read).skipped, reason) << program;
        if (reason != SkipReason::none) continue;
        const auto one = readMediaFingerprint(path, helpers).fingerprint;
        const auto other = readMediaFingerprint((dir / "lake-small.jpg").string(), helpers).fingerprint;
        ASSERT_TRUE(one && other) << program;
        const auto hashed = [](const std::string& file, const MediaFingerprint& print) {
            return HashedCandidate{file, 1, std::nullopt, static_cast<int>(print.pixelWidth), static_cast<int>(print.pixelHeight),
                                   print.perceptualHash, print.perceptualHashSecondary, print.structuralDigest, print.kind, false};
        };
        EXPECT_TRUE(SimilarMediaPass(DuplicateScanner::ScanOptions{}).isSimilarMedia(hashed("a.jpg", *one), hashed("b.png", *other)))
            << "an ordinary pair compared under the session's limit";
    }
}

TEST(DecoderHelperPoolTest, TheLargeLanesTimeIsSharedByTheScanAndStartsAgainWithTheNext) {
    testing::TempDir dir;
    testing::writeVideo(dir / "clip.avi", 64, 48, 1);
    testing::writeJpeg(dir / "lake.jpg", testing::drawScene(64, 48, 3), 64, 48, 90);
    // Every picture decodes long here, and the scan's time for those is spent by the first.
    DecoderHelperPool longPictures({.program = ZENTREL_TEST_DECODER, .largeHelpers = 1, .longPictureSeconds = 1e-6,
                                    .longPicturesSeconds = 1e-6});
    for (int scan = 0; scan < 2; ++scan) {
        const auto picture = [&] { return longPictures.decode((dir / "lake.jpg").string(), DecodeWant::pictureFingerprint, 32).reason; };
        EXPECT_EQ(picture(), SkipReason::none) << scan;
        EXPECT_EQ(picture(), SkipReason::pictureTimeUp) << scan;
        longPictures.beginEndingIdleHelpers();
    }
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER, .largeHelpers = 1, .largeLaneSecondsPerHelper = 1e-6});
    const auto decode = [&](const char* name, DecodeWant want) { return helpers.decode((dir / name).string(), want, 32).reason; };
    for (int scan = 0; scan < 2; ++scan) {
        EXPECT_EQ(decode("clip.avi", DecodeWant::videoFingerprint), SkipReason::none) << scan;
        EXPECT_EQ(decode("clip.avi", DecodeWant::videoFingerprint), SkipReason::laneTimeUp) << scan;
        // The window's thumbnails and the small pictures' lane are not held to it.
        EXPECT_EQ(decode("lake.jpg", DecodeWant::pictureThumbnail), SkipReason::none) << scan;
        EXPECT_EQ(decode("lake.jpg", DecodeWant::pictureFingerprint), SkipReason::none) << scan;
        helpers.beginEndingIdleHelpers();
    }
}

TEST(DecoderHelperPoolTest, SoundFilesFilesOfNoContainerAndRepeatRunsStartNoHelper) {
    testing::TempDir dir;
    // A video under a sound file's name is never decoded, nor a file whose bytes name no container.
    testing::writeVideo(dir / "clip.m4a", 64, 48, 1, "mp4");
    dir.write("noise.mov", std::string(4096, '\x5A'));
    DecoderHelperPool helpers({.program = ZENTREL_TEST_DECODER});
    for (const auto* name : {"clip.m4a", "noise.mov"})
        EXPECT_EQ(readMediaFingerprint((dir / name).string(), helpers).skipped, SkipReason::notDecodable) << name;
    EXPECT_EQ(helpers.helpersStarted(), 0u);
    // A video opens by what its bytes are, whatever its name says.
    const std::pair<const char*, const char*> videos[] = {{"matroska.mp4", "matroska"}, {"avi.mkv", "avi"}};
    for (const auto& [name, container] : videos) {
        testing::writeVideo(dir / name, 64, 48, 1, container);
        EXPECT_TRUE(readMediaFingerprint((dir / name).string(), helpers).fingerprint) << name;
    }

    // A file skipped once is remembered with its reason; the next scan asks no helper about it.
    const auto crafted = dir.write("chapters.mp4", testing::craftedMp4({.chapterSamples = 8'000'000}));
    // The store's clock a minute on, so the file counts as settled when it is read.
    const testing::FakeClock clock(platform::SystemClock::shared().now().addingTimeInterval(60));
    MediaFingerprintStore store(clock);
    store.setChangeTimeCheck([](std::uint64_t) { return true; });
    const auto first = readMediaFile(crafted.string(), &store, [&] { return MediaReading{.skipped = SkipReason::tooSlow}; });
    auto again = *MediaFingerprintStore::parse(store.serialized(), clock);
    again.setChangeTimeCheck([](std::uint64_t) { return true; });
    const auto started = DecoderHelperPool::shared().helpersStarted();
    EXPECT_EQ(readMediaFile(crafted.string(), &again).skipped, first.skipped);
    EXPECT_EQ(DecoderHelperPool::shared().helpersStarted(), started);
}

}  // namespace
}  // namespace zentrel::scanners
