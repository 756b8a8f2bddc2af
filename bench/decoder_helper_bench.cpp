// The decoder helper on HEIF pictures: a 12 Mpx HEIC as phones write it and
// crafted files whose boxes declare far more than they hold. For each file, a
// fresh helper under its real limits decodes the picture's fingerprint; the
// table gives the reason, the time of the request and the helper's peak
// resident memory (its libraries included: the first line is an idle helper).
// Last, sixteen small progressive JPEGs that decode long, at once through a
// pool of helpers: the time they take together and their reasons.
// Given several helper programs (a saved older build, say), their columns
// stand side by side.
//
//   decoder_helper_bench                      the build's zentrel-decoder
//   decoder_helper_bench OLD/zentrel-decoder build/src/app/zentrel-decoder
//
// The files are written to a temporary folder and removed at the end.

#include "BenchTempFolder.hpp"
#include "doubles/HeifBoxes.hpp"
#include "doubles/MediaFixtures.hpp"
#include "scanners/media/client/DecodeAllowance.hpp"
#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/client/DecoderHelperProcess.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zentrel;
using scanners::SkipReason;

struct Case {
    std::string name;
    std::filesystem::path file;
};

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<Case> writeCases(const std::filesystem::path& folder) {
    std::vector<Case> cases;
    write(folder / "idle.bin", "not a picture");
    cases.push_back({"idle helper (no picture)", folder / "idle.bin"});

    // A 12 Mpx photo in colour: the scene in three tints.
    constexpr int kWidth = 4000, kHeight = 3000;
    const auto scene = testing::drawScene(kWidth, kHeight, 3);
    std::vector<std::uint8_t> rgb(scene.size() * 3);
    for (std::size_t i = 0; i < scene.size(); ++i) {
        rgb[3 * i] = scene[i];
        rgb[3 * i + 1] = static_cast<std::uint8_t>(255 - scene[i] / 2);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(scene[i] / 3);
    }
    testing::writeWithImageMagick(folder / "photo.heic", rgb, kWidth, kHeight, 3);
    cases.push_back({"HEIC 4000 x 3000", folder / "photo.heic"});

    testing::writeWithImageMagick(folder / "tile.heic", testing::drawScene(64, 64, 5), 64, 64);
    const auto tile = bytesOf(folder / "tile.heic");
    const auto configuration = testing::firstBox(tile, "hvcC");
    const auto coded = testing::firstBox(tile, "mdat").substr(8);

    auto huge = tile;
    for (auto at = huge.find("ispe"); at != std::string::npos; at = huge.find("ispe", at + 1)) {
        huge.replace(at + 8, 4, testing::bigEndian(60000, 4));
        huge.replace(at + 12, 4, testing::bigEndian(60000, 4));
    }
    write(folder / "huge-ispe.heic", huge);
    cases.push_back({"64 x 64 declaring 60000 x 60000", folder / "huge-ispe.heic"});

    const auto derived = [&](const char* file, const char* name, const testing::DerivedHeif& heif) {
        write(folder / file, testing::derivedHeif(heif));
        cases.push_back({name, folder / file});
    };
    derived("overlay.heic", "overlay canvas 47000 x 47000", {.canvasWidth = 47000, .canvasHeight = 47000});
    derived("grid.heic", "grid canvas 12000 x 12000, empty tile", {.type = "grid", .canvasWidth = 12000, .canvasHeight = 12000});
    derived("grid-tile.heic", "grid canvas 12000 x 12000, real tile",
            {.type = "grid", .canvasWidth = 12000, .canvasHeight = 12000, .codingConfiguration = configuration, .codedData = coded});
    derived("grid-8000.heic", "grid canvas 8000 x 8000, real tile",
            {.type = "grid", .canvasWidth = 8000, .canvasHeight = 8000, .codingConfiguration = configuration, .codedData = coded});
    derived("two-data-boxes.heic", "grid 20000 x 20000 in a first data box",
            {.type = "grid", .canvasWidth = 20000, .canvasHeight = 20000,
             .laterMetadata = testing::heifBox("idat", std::string("\0\0\0\0\0\x40\0\x40", 8))});
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += coded;
    derived("eight-pictures.heic", "one coded image of eight pictures",
            {.type = "grid", .codingConfiguration = configuration, .codedData = eight});
    // The same with the 12 Mpx photo's coded picture, eight times over.
    const auto photo = bytesOf(folder / "photo.heic");
    const auto photoCoded = testing::firstBox(photo, "mdat").substr(8);
    std::string eightPhotos;
    for (int i = 0; i < 8; ++i) eightPhotos += photoCoded;
    derived("eight-photos.heic", "one coded image of eight 12 Mpx photos",
            {.type = "grid", .canvasWidth = kWidth, .canvasHeight = kHeight, .primaryWidth = kWidth,
             .primaryHeight = kHeight, .codingConfiguration = testing::firstBox(photo, "hvcC"), .codedData = eightPhotos});
    return cases;
}

const char* nameOf(SkipReason reason) {
    switch (reason) {
    case SkipReason::none: return "decoded";
    case SkipReason::notDecodable: return "not decodable";
    case SkipReason::tooLarge: return "too large";
    case SkipReason::tooSlow: return "too slow";
    case SkipReason::crashed: return "crashed";
    case SkipReason::helperUnavailable: return "no helper";
    case SkipReason::interrupted: return "interrupted";
    case SkipReason::laneTimeUp: return "out of time";
    case SkipReason::pictureTimeUp: return "pictures' time up";
    case SkipReason::limitsTooLow: return "limits too low";
    }
    return "?";
}

struct Measure {
    SkipReason reason = SkipReason::helperUnavailable;
    double seconds = 0;
    long peakKilobytes = 0;
};

// One request to a fresh helper, in a child process of its own so that the helper's peak is its own.
Measure measure(const std::string& program, const std::filesystem::path& file) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        Measure result;
        {
            scanners::DecoderLauncher launcher(program);
            scanners::DecoderHelperProcess helper(launcher, scanners::sharedDecodeAllowance());
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            const auto& clock = platform::SystemClock::shared();
            if (helper.start() && fd >= 0) {
                const auto start = std::chrono::steady_clock::now();
                const auto outcome = helper.decode(
                    fd, {.want = scanners::DecodeWant::pictureFingerprint, .side = scanners::kThumbnailSide}, clock,
                    clock.now().addingTimeInterval(10));
                result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                result.reason = outcome.reason;
            }
            helper.stop();
            launcher.stop();
            if (fd >= 0) ::close(fd);
        }
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        result.peakKilobytes = usage.ru_maxrss;
        (void)!::write(pipe[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(pipe[1]);
    Measure result;
    if (child < 0 || ::read(pipe[0], &result, sizeof result) != sizeof result) result = {};
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return result;
}

// Sixteen small progressive JPEGs declaring side x side, decoded at once by a pool of the program's helpers
// under the shared allowance, as a scan's folder of them: the wall time and the reasons.
void timeLongPictures(const std::string& program, const std::filesystem::path& folder, std::uint32_t side) {
    const auto jpeg = testing::progressiveJpegDeclaring(folder / "source.jpg", side);
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 16; ++i) {
        files.push_back(folder / ("long-" + std::to_string(side) + "-" + std::to_string(i) + ".jpg"));
        write(files.back(), jpeg);
    }
    scanners::DecoderHelperPool pool({.program = program, .smallHelpers = 8});
    std::vector<SkipReason> reasons(files.size());
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> scans;
    for (std::size_t i = 0; i < files.size(); ++i)
        scans.emplace_back([&, i] {
            reasons[i] = pool.decode(files[i].string(), scanners::DecodeWant::pictureFingerprint, scanners::kThumbnailSide).reason;
        });
    for (auto& scan : scans) scan.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("16 progressive JPEGs declaring %u x %u: %.1f s;", side, side, seconds);
    for (const auto reason : {SkipReason::none, SkipReason::pictureTimeUp, SkipReason::tooLarge, SkipReason::tooSlow})
        std::printf(" %s %ld", nameOf(reason), std::count(reasons.begin(), reasons.end(), reason));
    std::printf("\n");
    pool.endIdleHelpers();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> programs(argv + 1, argv + argc);
    if (programs.empty()) programs.emplace_back(ZENTREL_BENCH_DECODER);
    const BenchTempFolder folder("zentrel-decoder-bench");
    const auto cases = writeCases(folder.path());
    for (std::size_t i = 0; i < programs.size(); ++i) std::printf("helper %zu: %s\n", i + 1, programs[i].c_str());
    std::printf("%-40s", "file");
    for (std::size_t i = 0; i < programs.size(); ++i) std::printf("  %-14s %8s %9s", ("helper " + std::to_string(i + 1)).c_str(), "time", "peak");
    std::printf("\n");
    for (const auto& [name, file] : cases) {
        std::printf("%-40s", name.c_str());
        for (const auto& program : programs) {
            const auto result = measure(program, file);
            std::printf("  %-14s %6.3f s %6.1f MB", nameOf(result.reason), result.seconds, result.peakKilobytes / 1024.0);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    for (const auto& program : programs)
        for (const std::uint32_t side : {10000u, 16000u}) timeLongPictures(program, folder.path(), side);
    return 0;
}
