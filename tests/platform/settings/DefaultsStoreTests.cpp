/*
 * Checks JsonFileDefaultsStore, a settings store kept as a JSON file. Every value kind must
 * survive a reopen, removal must reach the file, and typed readers must convert between kinds. A
 * damaged or linked file reads as empty and is moved aside to a .corrupt name only when the first
 * write comes, so reading never changes it. Entries of forms the store cannot read are hidden but
 * kept across writes. Each test writes through a store in an inner block or a temporary, then
 * reopens the same path.
 */
#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"
#include "platform/files/AtomicFile.hpp"
#include "platform/settings/JsonFileDefaultsStore.hpp"

#include <gtest/gtest.h>

namespace zentrel::platform {
namespace {

TEST(JsonFileDefaultsStoreTest, EveryValueKindSurvivesAReopen) {
    testing::TempDir dir;
    auto file = dir / "suite.json";
    {
        // The store lives in an inner block, so it is gone before the file is reopened.
        JsonFileDefaultsStore store(file);
        store.setBool("flag", true);
        // -9'000'000'000 is outside the 32-bit range, so it checks full 64-bit integers.
        store.setInteger("count", -9'000'000'000LL);
        store.setReal("ratio", 0.25);
        // A whole real such as 3.0 must come back as a real, not as an integer.
        store.setReal("whole", 3.0);
        store.setString("name", "Zentrel ✓");
        // The bytes include 0 and 255.
        store.setData("blob", Bytes{0, 1, 2, 255});
    }
    JsonFileDefaultsStore reopened(file);
    EXPECT_EQ(reopened.value("flag"), DefaultsValue(true));
    EXPECT_EQ(reopened.value("count"), DefaultsValue(std::int64_t{-9'000'000'000LL}));
    EXPECT_EQ(reopened.value("ratio"), DefaultsValue(0.25));
    EXPECT_EQ(reopened.value("whole"), DefaultsValue(3.0));
    EXPECT_EQ(reopened.string("name"), "Zentrel ✓");
    EXPECT_EQ(reopened.data("blob"), (Bytes{0, 1, 2, 255}));
    EXPECT_FALSE(reopened.loadedCorruptFile());
}

TEST(JsonFileDefaultsStoreTest, RemoveDeletesTheKeyFromTheFile) {
    testing::TempDir dir;
    auto file = dir / "suite.json";
    {
        JsonFileDefaultsStore store(file);
        store.setString("gone", "x");
        store.setString("kept", "y");
        store.remove("gone");
    }
    JsonFileDefaultsStore reopened(file);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_EQ(reopened.string("kept"), "y");
}

TEST(JsonFileDefaultsStoreTest, DamagedFileReadsEmptyAndIsMovedAsideBeforeTheFirstWrite) {
    // Nesting 100,000 levels deep is the second kind of damage, next to plain text that is not
    // JSON.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    for (const std::string& damaged : {std::string("{ not json"), R"({"kept": 1, "deep": )" + deep + "}"}) {
        testing::TempDir dir;
        auto file = dir.write("suite.json", damaged);
        testing::WarningCapture warnings;

        JsonFileDefaultsStore store(file);
        EXPECT_TRUE(store.loadedCorruptFile());
        EXPECT_TRUE(store.keys().empty());
        // Exactly one warning is logged, and it starts with "[Zentrel] ".
        ASSERT_EQ(warnings.lines().size(), 1u);
        EXPECT_EQ(warnings.lines()[0].rfind("[Zentrel] ", 0), 0u);
        // Reading alone never touches the file.
        EXPECT_EQ(readWholeFile(file), damaged);

        // The first write moves the damaged file to suite.json.corrupt and then writes a fresh
        // file with only the new key.
        store.setBool("fresh", true);
        auto aside = file;
        aside += ".corrupt";
        EXPECT_EQ(readWholeFile(aside), damaged);
        EXPECT_TRUE(JsonFileDefaultsStore(file).boolean("fresh"));
    }
}

// A settings file that is a link is neither read nor written through: the
// link itself is set aside and its target, anywhere, stays as it was.
TEST(JsonFileDefaultsStoreTest, ALinkedFileIsSetAsideAsTheLinkAndNothingOutsideIsWritten) {
    testing::TempDir dir;
    // The target holds passwd-like text in a temporary folder, and it must stay byte for byte as
    // it was.
    const std::string decoy = "root:x:0:0:root:/root:/bin/bash\n";
    auto target = dir.write("etc/passwd", decoy);
    auto link = dir / "config/suite.json";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);

    JsonFileDefaultsStore store(link);
    store.setString("name", "b");
    const auto aside = link.string() + ".corrupt";
    // setAsideDamagedFile answers the .corrupt path. After the write, that path is the moved link,
    // and the settings path is a regular file.
    EXPECT_EQ(store.setAsideDamagedFile(), aside);
    EXPECT_TRUE(std::filesystem::is_symlink(aside)) << "the link itself moved";
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(target), decoy);
    // The target's folder still holds only the target, so nothing was written beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1) << "nothing new beside it";
    EXPECT_EQ(JsonFileDefaultsStore(link).string("name"), "b");
}

TEST(JsonFileDefaultsStoreTest, EntriesOfUnknownFormAreKeptAcrossWrites) {
    testing::TempDir dir;
    auto file = dir.write("suite.json", R"({"list": [1, 2, 3], "name": "a"})");
    {
        JsonFileDefaultsStore store(file);
        // The list is not a form the store reads, so contains reports it absent, yet the write
        // keeps it in the file.
        EXPECT_FALSE(store.contains("list"));
        store.setString("name", "b");
    }
    auto text = readWholeFile(file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"list\""), std::string::npos);
    EXPECT_EQ(JsonFileDefaultsStore(file).string("name"), "b");
}

TEST(JsonFileDefaultsStoreTest, MissingFileIsEmptyAndCreatedWithItsFolders) {
    testing::TempDir dir;
    auto file = dir / "deep/er/suite.json";
    JsonFileDefaultsStore store(file);
    EXPECT_FALSE(store.loadedCorruptFile());
    // The first write creates the missing deep/er folders along with the file.
    store.setInteger("n", 1);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(DefaultsStoreConversionTest, TypedReadersConvertLikeThePlatform) {
    testing::TempDir dir;
    JsonFileDefaultsStore store(dir / "suite.json");
    store.setString("yes", "YES");
    store.setString("number", "12.7");
    store.setString("junk", "abc");
    store.setInteger("one", 1);
    store.setReal("half", 2.5);
    store.setData("blob", Bytes{1});

    EXPECT_TRUE(store.boolean("yes"));
    EXPECT_TRUE(store.boolean("one"));
    EXPECT_FALSE(store.boolean("junk"));
    EXPECT_FALSE(store.boolean("missing"));
    EXPECT_EQ(store.integer("number"), 12);
    EXPECT_EQ(store.integer("half"), 2);
    EXPECT_EQ(store.integer("junk"), 0);
    EXPECT_DOUBLE_EQ(store.real("one"), 1.0);
    EXPECT_EQ(store.string("one"), "1");
    EXPECT_EQ(store.string("blob"), std::nullopt);
    EXPECT_EQ(store.data("yes"), std::nullopt);
}

}  // namespace
}  // namespace zentrel::platform
