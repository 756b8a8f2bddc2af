/*
 * Checks that measuring, walking and removing stop at mount points, and that a path longer than
 * PATH_MAX can be read, measured and removed. The mount test runs its body inside a private mount
 * namespace through inPrivateMounts. The body collects each failure as text, and an empty text
 * means every check passed. The test is skipped where such a namespace cannot be entered.
 */
#include "doubles/PrivateMounts.hpp"
#include "doubles/TempDir.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace zentrel::platform {
namespace {

namespace fs = std::filesystem;

TEST(RemovalBoundaryTest, ARemovalNeverCrossesAMount) {
    // A bind mount inside the item (or inside an entry of an emptied folder), or the item itself in memory.
    enum class Shape { bindInside, bindInsideEntry, itemInMemory };
    // The three shapes put a bind mount inside the item, inside an entry of the folder being
    // emptied, or make the item itself an in-memory mount.
    for (const auto shape : {Shape::bindInside, Shape::bindInsideEntry, Shape::itemInMemory}) {
        SCOPED_TRACE(static_cast<int>(shape));
        testing::TempDir dir;
        // The 1 MiB file outside is what would push the home's measure to 1 << 20 or more if
        // measuring crossed the bind mount.
        const auto outside = dir.write("outside/keep.txt", std::string(1 << 20, 'o')), mountPoint = dir.makeDirectory("home/item/sub/mnt");
        const auto item = dir.write("home/item/junk.txt", "junk").parent_path();
        const auto run = testing::inPrivateMounts([&] {
            const bool inMemory = shape == Shape::itemInMemory;
            // The mount helper's answer starts the failure text, so a failed mount shows up in the
            // result.
            auto failure = inMemory ? testing::memoryMount(item) : testing::bindMount(dir / "outside", mountPoint);
            // The junk is written after mounting, so in this shape it lives on the in-memory
            // mount.
            if (inMemory) std::ofstream(item / "junk.txt") << "cache";
            PosixFileSystem files;
            if (files.allocatedSize(dir / "home") >= 1 << 20) failure += "measured behind the mount; ";
            auto walk = files.walk(dir / "home", {});
            while (auto entry = walk ? walk->next() : std::nullopt)
                if (entry->name == "keep.txt") failure += "walked behind the mount; ";
            // Emptying home must report item as a kept mount point. removeItem must answer
            // keptMountPoint over a bind mount, and an empty error code when the item is the
            // in-memory mount itself.
            if (shape == Shape::bindInsideEntry ? files.removeContents((dir / "home").string()).keptMountPoints != std::vector{item.string()}
                                                : files.removeItem(item) != (inMemory ? std::error_code() : RemovalOutcome::keptMountPoint))
                failure += "the removal's answer (an entry holding a mount point is kept); ";
            // In every shape the outside file and the item's folder remain, and junk.txt is gone.
            if (!fs::exists(outside) || !fs::exists(item) || fs::exists(item / "junk.txt")) failure += "what went; ";
            return failure;
        });
        if (!run.entered) GTEST_SKIP() << "no private mount namespace: " << run.text;
        EXPECT_EQ(run.text, "");
    }
}

TEST(RemovalBoundaryTest, APathPastPathMaxIsReadMeasuredAndRemoved) {
    testing::TempDir dir;
    const auto top = dir.makeDirectory("deep");
    // Made one folder at a time: no call names the whole path.
    std::string file = top.string(), name(200, 'd'), contents(5000, 'x');
    int folder = ::open(file.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Folders with 200-character names are added until the path string reaches PATH_MAX. Each one
    // is made and opened relative to the previous descriptor, and the previous descriptor is then
    // closed.
    for (; file.size() < PATH_MAX; file += "/" + name) {
        ::mkdirat(folder, name.c_str(), 0700);
        ::close(std::exchange(folder, ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    }
    const int fd = ::openat(folder, "huge.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::write(fd, contents.data(), contents.size()), 5000);
    for (const int open : {fd, folder}) ::close(open);
    file += "/huge.bin";
    PosixFileSystem files;
    // lookUp answers an empty error code when the path exists.
    EXPECT_FALSE(files.lookUp(file));
    EXPECT_EQ(files.readFile(file), contents);
    EXPECT_GE(files.allocatedSize(fs::path(file).parent_path()), 8192);
    EXPECT_FALSE(files.removeItem(file));
    // After removal, lookUp reports no_such_file_or_directory.
    EXPECT_EQ(files.lookUp(file), std::errc::no_such_file_or_directory);
    // Removing the top folder takes the whole remaining chain.
    EXPECT_FALSE(files.removeItem(top));
}

}  // namespace
}  // namespace zentrel::platform
