#include "doubles/PrivateMounts.hpp"
#include "doubles/TempDir.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zentrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct MountCase {
    const char* name;
    bool memory;             // a file system in memory at the item itself, else a bind mount inside it
    bool emptyParent;        // the removal empties the item's folder rather than removing the item
    std::error_code answer;  // of removeItem; an emptying lists the item as kept when it is set
    bool itemStays;
};

const MountCase kMountCases[] = {
    {"bind mount inside a removed folder", false, false, RemovalOutcome::keptMountPoint, true},
    {"bind mount inside an entry of an emptied folder", false, true, RemovalOutcome::keptMountPoint, true},
    {"a folder that is a mount point is emptied", true, false, {}, true},
};

// What went wrong in the child, as text.
std::string check(bool holds, const std::string& what) { return holds ? std::string() : what + "; "; }

TEST(RemovalBoundaryTest, ARemovalNeverCrossesAMount) {
    for (const auto& c : kMountCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto outside = dir.write("outside/keep.txt", "not the home's").string();
        const auto item = dir.makeDirectory("home/item").string();
        dir.write("home/item/junk.txt", "junk");
        const auto mountPoint = dir.makeDirectory("home/item/sub/mnt").string();
        const auto run = testing::inPrivateMounts([&] {
            auto failure = c.memory ? testing::memoryMount(item) : testing::bindMount(dir.path() / "outside", mountPoint);
            if (!failure.empty()) return failure;
            if (c.memory) std::ofstream(fs::path(item) / "in-memory.txt") << "cache";
            PosixFileSystem files;
            if (c.emptyParent) {
                const auto removal = files.removeContents((dir / "home").string());
                failure += check(removal.failures.empty(), "no failure");
                failure += check(removal.keptMountPoints == std::vector{item}, "the item is kept");
            } else {
                failure += check(files.removeItem(item) == c.answer, "the removal's answer");
            }
            failure += check(fs::exists(outside), "the file behind the mount stays");
            failure += check(fs::exists(item) == c.itemStays, "the item stays or goes");
            failure += check(!fs::exists(fs::path(item) / "junk.txt") && !fs::exists(fs::path(item) / "in-memory.txt"),
                             "the rest goes");
            return failure;
        });
        if (!run.entered) GTEST_SKIP() << "no private mount namespace: " << run.text;
        EXPECT_EQ(run.text, "");
    }
}

// A folder of nested folders whose innermost file's path is past PATH_MAX.
std::string deepFile(const fs::path& top, const std::string& contents) {
    const std::string name(200, 'd');
    std::string path = top.string();
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (path.size() < PATH_MAX + 200) {
        ::mkdirat(folder, name.c_str(), 0700);
        const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        path += "/" + name;
    }
    const int file = ::openat(folder, "huge.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::write(file, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    ::close(file);
    ::close(folder);
    return path + "/huge.bin";
}

TEST(RemovalBoundaryTest, APathPastPathMaxIsReadMeasuredAndRemoved) {
    TempDir dir;
    const auto top = dir.makeDirectory("deep");
    const auto file = deepFile(top, std::string(5000, 'x'));
    PosixFileSystem files;
    EXPECT_FALSE(files.lookUp(file));
    EXPECT_EQ(files.readFile(file), std::string(5000, 'x'));
    ASSERT_TRUE(files.attributes(file));
    EXPECT_EQ(files.attributes(file)->size, 5000);
    EXPECT_GE(files.allocatedSize(fs::path(file).parent_path().string()), files.attributes(file)->allocatedSize);
    EXPECT_FALSE(files.removeItem(file));
    EXPECT_EQ(files.lookUp(file), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(files.removeItem(top.string()));
}

}  // namespace
}  // namespace zentrel::platform
