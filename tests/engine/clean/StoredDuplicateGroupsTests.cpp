/*
 * Checks that loading a stored duplicate-groups list whose group lacks its fields yields no
 * groups, sets the file aside with a .damaged suffix, and emits exactly one warning.
 */
#include "engine/clean/StoredDuplicateGroups.hpp"

#include "doubles/TempDir.hpp"
#include "doubles/WarningCapture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;

TEST(StoredDuplicateGroupsTest, ADamagedListIsSetAsideSaidSoAndKnowsNoGroups) {
    testing::TempDir dir;
    testing::WarningCapture warnings;
    EXPECT_TRUE(
        loadDuplicateGroups(dir.write("zentrel/duplicate-groups.json", R"({"version": 1, "groups": [{"id": 1}]})"))
            .empty());
    EXPECT_TRUE(fs::exists(dir / "zentrel/duplicate-groups.json.damaged"));
    EXPECT_EQ(warnings.lines().size(), 1u);
}

}  // namespace
}  // namespace zentrel::engine
