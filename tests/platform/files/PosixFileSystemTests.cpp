/*
 * Exercises PosixFileSystem against real files in a fresh temporary folder per test, so no test
 * shares state with another. The tests cover attributes, dangling links, refusing links and pipes,
 * truncating a hard-linked file, copying, walking a link cycle, disk usage with and without a task
 * pool, and removing trees deeper than the descriptor limit. The last two tests check the
 * FileNames helpers for hidden names, package names and path components.
 */
#include "doubles/TempDir.hpp"
#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/FileNames.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zentrel::platform {
namespace {

TEST(PosixFileSystemTest, AttributesGiveLogicalAndAllocatedSizeTypeAndDate) {
    testing::TempDir dir;
    auto file = dir.write("one-byte", "x").string();
    // utimensat takes access time first and modification time second, so the file's modification
    // date becomes 1'600'000'123 s plus 500'000'000 ns, which is 1'600'000'123.5 as a fraction of
    // seconds.
    const timespec times[2] = {{1'500'000'000, 0}, {1'600'000'123, 500'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);

    PosixFileSystem fs;
    auto attributes = fs.attributes(file);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->type, FileType::regular);
    EXPECT_EQ(attributes->size, 1);
    // st_blocks counts 512-byte units, so the allocated size is whatever the file system gave the
    // one-byte file, not its logical size of 1.
    EXPECT_EQ(attributes->allocatedSize, static_cast<std::int64_t>(st.st_blocks) * 512);
    EXPECT_DOUBLE_EQ(attributes->modificationDate.timeIntervalSince1970(), 1'600'000'123.5);
    EXPECT_EQ(attributes->identity.inode, st.st_ino);
    EXPECT_TRUE(fs.exists(file));
    EXPECT_FALSE(fs.exists(dir.path() / "missing"));
    // An empty path yields no attributes at all.
    EXPECT_EQ(fs.attributes(""), std::nullopt);
}

// exists and attributes look at the link itself, so a link whose target is missing still exists;
// only resolvedAttributes follows it and finds nothing.
TEST(PosixFileSystemTest, ADanglingLinkExistsAndHasItsOwnAttributes) {
    testing::TempDir dir;
    auto link = (dir / "dangling").string();
    std::filesystem::create_symlink(dir / "nowhere", link);
    PosixFileSystem fs;
    EXPECT_TRUE(fs.exists(link));
    EXPECT_EQ(fs.attributes(link)->type, FileType::symbolicLink);
    EXPECT_EQ(fs.resolvedAttributes(link), std::nullopt);
    // removeItem answers an error code, and an empty one means the link was removed.
    EXPECT_FALSE(fs.removeItem(link));
    EXPECT_FALSE(fs.exists(link));
}

// truncateFile answers a non-empty error for the link and for the pipe, and the link's target
// keeps its text; reading the pipe gives nothing instead of waiting for a writer.
TEST(PosixFileSystemTest, TruncateAndReadRefuseLinksAndPipes) {
    testing::TempDir dir;
    auto target = dir.write("target", "keep me").string();
    auto link = (dir / "link").string();
    std::filesystem::create_symlink(target, link);
    auto pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    PosixFileSystem fs;
    EXPECT_TRUE(fs.truncateFile(link));
    EXPECT_EQ(fs.readFile(target), "keep me");
    EXPECT_EQ(fs.readFile(pipe), std::nullopt);
    EXPECT_TRUE(fs.truncateFile(pipe));
    // With 3 as the limit, the 7-byte target is not read at all.
    EXPECT_EQ(fs.readFile(target, 3), std::nullopt);
}

// The history name shares its inode with a file outside the home; truncating gives that name a
// fresh empty file with the old mode and leaves the shared contents untouched.
TEST(PosixFileSystemTest, EmptyingAFileWithAnotherLinkLeavesTheOtherNameWhole) {
    testing::TempDir dir;
    const auto outside = dir.write("outside/history", "shared lines\n").string();
    const auto history = (dir / "home/.bash_history").string();
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_hard_link(outside, history);
    ::chmod(history.c_str(), 0640);

    PosixFileSystem fs;
    ASSERT_FALSE(fs.truncateFile(history));
    EXPECT_EQ(fs.readFile(outside), "shared lines\n") << "the shared inode is never cut";
    EXPECT_EQ(fs.readFile(history), "");
    struct stat st {};
    ASSERT_EQ(::stat(history.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    // The 07777 mask keeps the permission and special bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "home"), {}), 1) << "no temporary file is left";
}

TEST(PosixFileSystemTest, CopyKeepsTheModificationDate) {
    testing::TempDir dir;
    auto source = dir.write("source", "data").string();
    const timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    PosixFileSystem fs;
    auto copy = (dir / "copy").string();
    // copyFile answers an empty error code on success.
    ASSERT_FALSE(fs.copyFile(source, copy));
    EXPECT_DOUBLE_EQ(fs.attributes(copy)->modificationDate.timeIntervalSince1970(), 1'500'000'000.0);
}

// back-to-a points at a, and up points two levels above a/b, at the temporary folder. The walk
// lists both links and does not follow them, so it yields b, back-to-a and up: 3 entries.
TEST(PosixFileSystemTest, AWalkOverALinkCycleEnds) {
    testing::TempDir dir;
    dir.makeDirectory("a/b");
    std::filesystem::create_symlink(dir / "a", dir / "a/b/back-to-a");
    std::filesystem::create_symlink("../..", dir / "a/b/up");
    PosixFileSystem fs;
    auto walk = fs.walk((dir / "a").string(), {});
    ASSERT_NE(walk, nullptr);
    int count = 0;
    while (walk->next()) ++count;
    EXPECT_EQ(count, 3);
}

// The tree has 300 files spread over d0..d6/e0..e12 of i*100 bytes each, a hidden folder, a second
// hard link to f1, and a link to a 1 MB folder outside the tree. The parallel and serial counts
// must match the walk's count exactly.
TEST(PosixFileSystemTest, DiskUsageOnAllCoresCountsWhatTheWalkCounts) {
    zentrel::testing::TempDir dir;
    for (int i = 0; i < 300; ++i) {
        dir.write("tree/d" + std::to_string(i % 7) + "/e" + std::to_string(i % 13) + "/f" + std::to_string(i),
                  std::string(static_cast<std::size_t>(i) * 100, 'z'));
    }
    dir.write("tree/.hidden/data", std::string(50000, 'h'));
    std::filesystem::create_hard_link(dir / "tree/d1/e1/f1", dir / "tree/d2/linked");
    dir.write("outside/big", std::string(1'000'000, 'o'));
    std::filesystem::create_directory_symlink(dir / "outside", dir / "tree/d3/link");
    PosixFileSystem fileSystem;
    TaskPool pool(4);
    const auto tree = (dir / "tree").string();
    // The qualified call runs the base class's version instead of the override, and its walk gives
    // the reference count.
    const auto walked = fileSystem.FileSystem::diskUsage(tree);
    EXPECT_GT(walked, 300 * 4096);
    EXPECT_EQ(fileSystem.diskUsage(tree, &pool), walked);
    EXPECT_EQ(fileSystem.diskUsage(tree), walked);
    // A missing folder counts as 0 rather than failing.
    EXPECT_EQ(fileSystem.diskUsage((dir / "missing").string(), &pool), 0);
}

// More subfolders than the walk keeps waiting, and a folder listed in
// several reads: the folders left for later and every read count too.
TEST(PosixFileSystemTest, DiskUsageCountsWideFoldersAndLongListings) {
    // There are 1000 subfolders, each holding inner/file, and 3000 files with names of more than
    // 60 characters, so listing that one folder takes several reads.
    zentrel::testing::TempDir dir;
    for (int i = 0; i < 1000; ++i) dir.write("tree/wide/f" + std::to_string(i) + "/inner/file", "x");
    for (int i = 0; i < 3000; ++i) dir.write("tree/long/" + std::string(60, 'n') + std::to_string(i), "x");
    PosixFileSystem fileSystem;
    TaskPool pool(2);
    const auto tree = (dir / "tree").string();
    const auto walked = fileSystem.FileSystem::diskUsage(tree);
    // Each of the 4000 one-byte files is expected to take at least one 512-byte block.
    EXPECT_GT(walked, 4000 * 512);
    EXPECT_EQ(fileSystem.diskUsage(tree), walked);
    EXPECT_EQ(fileSystem.diskUsage(tree, &pool), walked);
}

// A chain of folders far deeper than the descriptors a process may open
// goes entirely, by removeItem and by removeContents (emptying a Trash).
TEST(PosixFileSystemTest, DeepTreesGoUnderALowDescriptorLimit) {
    testing::TempDir dir;
    PosixFileSystem fileSystem;
    constexpr int kDepth = 300;
    for (const auto* root : {"tree", "trash/files"}) {
        std::filesystem::create_directories(dir / root);
        // The chain is built one level at a time through descriptors, so no call ever names the
        // whole path; each level holds a file f and a folder d.
        int fd = ::open((dir / root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < kDepth; ++level) {
            ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
            ::close(::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        ::close(fd);
    }
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit low = original;
    // A limit of 64 open descriptors is far below the 300 levels, so removal cannot keep one
    // descriptor open for each level.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto removed = fileSystem.removeItem((dir / "tree").string());
    // The trash folder itself stays, and only what lies under it goes; failures lists the entries
    // that could not be removed.
    const auto emptied = fileSystem.removeContents((dir / "trash").string(), {}, {});
    // The limit is restored before any expectation, so a failure report and later tests run with
    // the usual descriptors.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);

    EXPECT_FALSE(removed) << removed.message();
    EXPECT_FALSE(std::filesystem::exists(dir / "tree"));
    EXPECT_TRUE(emptied.failures.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "trash"));
}

TEST(FileNamesTest, HiddenAndPackageNames) {
    // Only a leading dot makes a name hidden, and an empty name is not hidden.
    EXPECT_TRUE(isHiddenName(".git"));
    EXPECT_FALSE(isHiddenName("git"));
    EXPECT_FALSE(isHiddenName(""));
    // Package extensions match case-insensitively, as X.BUNDLE shows. A bare extension such as
    // .app, or one that only starts like a package extension, does not count.
    for (const char* name : {"Xcode.app", "Foo.framework", "X.BUNDLE", "Library.photoslibrary", "Talk.key", "a.rtfd"})
        EXPECT_TRUE(isPackageName(name)) << name;
    for (const char* name : {"app", ".app", "notes.txt", "apps", "my.application"})
        EXPECT_FALSE(isPackageName(name)) << name;
}

TEST(FileNamesTest, PathComponents) {
    EXPECT_EQ(lastPathComponent("/a/b.txt"), "b.txt");
    // A trailing slash is ignored, and "/" is its own last component.
    EXPECT_EQ(lastPathComponent("/a/b/"), "b");
    EXPECT_EQ(lastPathComponent("name"), "name");
    EXPECT_EQ(lastPathComponent("/"), "/");
    EXPECT_EQ(appendingPathComponent("/a", "b"), "/a/b");
    // Appending never doubles a slash, even after a trailing slash or the root.
    EXPECT_EQ(appendingPathComponent("/a/", "b"), "/a/b");
    EXPECT_EQ(appendingPathComponent("/", "b"), "/b");
}

}  // namespace
}  // namespace zentrel::platform
