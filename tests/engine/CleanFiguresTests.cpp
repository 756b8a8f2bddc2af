// What a scan says a clean frees, and what the clean says it freed, against
// what the disk gives back (`du -sB1`), on a generated Linux home with a
// sparse file, a cache two scanners find, a cache inside another, hard links
// (in the Trash too) and duplicate groups; and against the free space of
// xfs and btrfs images, where a copy can share its blocks.

#include "engine/AllCategoryScanners.hpp"
#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;
using model::CategoryType;

void write(const fs::path& path, std::size_t bytes, std::uintmax_t logicalSize = 0) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(std::string(bytes, 'z').data(), static_cast<std::streamsize>(bytes));
    if (logicalSize > bytes) fs::resize_file(path, logicalSize);  // the rest is a hole
}

std::int64_t diskUsage(const fs::path& folder) {
    const auto command = "du -sB1 '" + folder.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    long long bytes = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lld", &bytes) != 1) bytes = -1;
        ::pclose(pipe);
    }
    return bytes;
}

class CleanFiguresTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& h = home;
        write(h / ".config/user-dirs.dirs", 0);
        std::ofstream(h / ".config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
        fs::create_directories(dir / "sys/var/cache");
        // A sparse disk image: 501 MB long, 64 KiB on disk.
        write(h / "Videos/disk.img", 65536, 501'000'000);
        // One file under two names, each a large file.
        write(h / "Videos/film.mkv", 2'000'000, 501'000'000);
        fs::create_hard_link(h / "Videos/film.mkv", h / "Videos/film-link.mkv");
        // pip's cache: an entry of the caches folder and a tool cache.
        write(h / ".cache/pip/wheels/big.whl", 10'100'000);
        // A mail cache inside a caches entry that is itself offered.
        write(h / ".cache/evolution/mail/msg", 300'000);
        write(h / ".cache/evolution/index", 10'100'000);
        // Three copies of a document, and two sparse copies of an image.
        for (const auto* name : {"Documents/thesis-final.pdf", "Documents/thesis-final (copy).pdf", "Downloads/thesis.pdf"})
            write(h / name, 150'000);
        write(h / "Documents/vm.img", 262'144, 30'000'000);
        write(h / "Downloads/vm-copy.img", 262'144, 30'000'000);
        write(h / ".local/share/Trash/files/old.txt", 3000);
        write(h / ".local/share/Trash/info/old.txt.trashinfo", 40);
        // Trashed files with other names: one outside the Trash, which keeps it, one with both inside it.
        write(h / ".local/share/Trash/files/kept.bin", 3'300'000);
        fs::create_hard_link(h / ".local/share/Trash/files/kept.bin", h / "Documents/kept.bin");
        write(h / ".local/share/Trash/files/twice-a.bin", 5'000'000);
        fs::create_hard_link(h / ".local/share/Trash/files/twice-a.bin", h / ".local/share/Trash/files/twice-b.bin");
    }

    testing::TempDir dir;
    fs::path home = dir / "home";
};

// An engine with every category scanner over the generated home.
struct ScanRig {
    ScanRig(const fs::path& homeFolder, const fs::path& systemRoot) : home(homeFolder), sys(systemRoot) {
        engine.setCleanServices(services);
        registerAllCategoryScanners(engine, {table, platform::SystemClock::shared(), icloud, [] { return scanners::PrivacyScanner::ScanOptions{}; },
                                             [] { return scanners::ClipboardInsight{}; }});
    }

    DeleteResult clean(std::vector<model::CleanItem> items) {
        std::optional<DeleteResult> result;
        engine.cleanItems(std::move(items), {}, [&](DeleteResult done) { result = std::move(done); });
        while (!result && pool.runAll() + main.drain() > 0) continue;
        return result.value_or(DeleteResult{-1});
    }

    fs::path home, sys;
    platform::PosixFileSystem fileSystem;
    platform::HostTable table = platform::HostTable::linuxDesktop(platform::HostLayout::forHome(home, sys), fileSystem,
                                                                  static_cast<std::uint32_t>(::getuid()));
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    platform::NoICloudFileStatus icloud;
    platform::MemoryClipboard clipboard;
    scanners::SweepJournal journal{home.string(), [](const std::string&) { return std::optional<std::string>(); }};
    scanners::PrivacyCookieStore cookies{fileSystem, home.string()};
    CleanServices services{fileSystem, journal, cookies, clipboard, icloud, platform::SystemClock::shared(), table};
    CleanerEngine engine{fileSystem, pool, main};
};

TEST_F(CleanFiguresTest, WhatTheScanCountsAndTheCleanFreesIsWhatTheDiskGetsBack) {
    ScanRig rig(home, dir / "sys");
    auto& engine = rig.engine;
    std::vector<model::CleanItem> selected;
    std::int64_t counted = 0;
    std::map<std::string, std::vector<CategoryType>> claims;
    for (auto& item : engine.runFullScan(true, true, {})) {
        claims[fs::relative(item.path, home).string()].push_back(item.category);
        if (item.category == CategoryType::privacy || item.isDuplicateKeeper) continue;
        counted += item.sizeBytes;
        selected.push_back(std::move(item));
    }
    EXPECT_EQ(claims[".cache/pip"], std::vector{CategoryType::devTools}) << "the tool keeps its cache";
    EXPECT_EQ(claims[".cache/evolution"], std::vector{CategoryType::systemCaches});
    EXPECT_FALSE(claims.contains(".cache/evolution/mail")) << "inside a folder already listed";
    EXPECT_EQ(claims["Videos/disk.img"], std::vector{CategoryType::largeFiles});
    EXPECT_EQ(claims["Downloads/vm-copy.img"].size() + claims["Documents/vm.img"].size(), 2U);

    const auto before = diskUsage(home);
    const auto result = rig.clean(selected);
    ASSERT_EQ(result.failedKeys, std::vector<std::string>{});
    const auto given = before - diskUsage(home);
    const auto slack = static_cast<std::int64_t>(4096 * selected.size());
    EXPECT_NEAR(static_cast<double>(result.freed), static_cast<double>(given), static_cast<double>(slack));
    EXPECT_NEAR(static_cast<double>(counted), static_cast<double>(given), static_cast<double>(slack));
    EXPECT_GT(given, 20'000'000) << "the clean did free the caches";
}

// Makes and loop-mounts an image of `type` at `at`; why it could not, when it could not.
std::optional<std::string> mountImage(const fs::path& image, const fs::path& at, const std::string& type) {
    if (::geteuid() != 0) return "mounting an image needs root";
    fs::create_directories(at);
    const auto make = "truncate -s 320M '" + image.string() + "' && mkfs." + type + " -q '" + image.string() +
                      "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" + at.string() + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) return "could not make and mount a loop " + type + " image (mkfs." + type + ")";
    return std::nullopt;
}

// The free space once it has settled: xfs frees removed files' blocks in the background.
std::int64_t freeBytes(const fs::path& at) {
    std::int64_t last = -1;
    for (int steady = 0, tries = 0; steady < 5 && tries < 100; ++tries) {
        ::usleep(100'000);
        const auto now = std::system("sync") == 0 ? static_cast<std::int64_t>(fs::space(at).free) : -1;
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    return last;
}

// A reflink copy of a kept file frees nothing: the scan's Trash figure and
// the clean's "Freed" count only the blocks a file holds alone, as the
// file system's free space shows.
TEST(SharedExtentFiguresTest, ACopySharingItsBlocksCountsOnlyWhatItHoldsAlone) {
    for (const std::string type : {"xfs", "btrfs"}) {
        testing::TempDir dir;
        if (const auto skip = mountImage(dir / (type + ".img"), dir / "mnt", type)) GTEST_SKIP() << *skip;
        const std::shared_ptr<void> unmount(nullptr, [&](void*) { EXPECT_EQ(std::system(("umount '" + (dir / "mnt").string() + "'").c_str()), 0); });
        const auto home = dir / "mnt/home";
        const auto trash = home / ".local/share/Trash/files";
        write(home / "Documents/kept.bin", 32 * 1024 * 1024);
        write(trash / "plain.bin", 16 * 1024 * 1024);
        fs::create_directories(dir / "sys");
        const auto copy = "cp --reflink=always '" + (home / "Documents/kept.bin").string() + "' '" +
                          (trash / "copy.bin").string() + "'";
        ASSERT_EQ(std::system(copy.c_str()), 0) << type;
        ScanRig rig(home, dir / "sys");
        auto trashItems = rig.engine.runFullScan(true, true, {});
        std::erase_if(trashItems, [](const auto& item) { return item.deletionMethod.kind() != model::DeletionMethod::Kind::emptyTrash; });
        ASSERT_EQ(trashItems.size(), 1U) << type;
        const auto before = freeBytes(home);
        const auto result = rig.clean(trashItems);
        const auto given = freeBytes(home) - before;
        EXPECT_NEAR(static_cast<double>(given), 16.0 * 1024 * 1024, 1024.0 * 1024) << type;
        EXPECT_NEAR(static_cast<double>(trashItems[0].sizeBytes), static_cast<double>(given), 256.0 * 1024) << type;
        EXPECT_NEAR(static_cast<double>(result.freed), static_cast<double>(given), 256.0 * 1024) << type;
    }
}

}  // namespace
}  // namespace zentrel::engine
