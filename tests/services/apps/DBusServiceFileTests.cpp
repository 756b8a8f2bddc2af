// A session service file gives its bus name and the words of its Exec, or
// nothing the claims could follow.

#include "services/apps/DBusServiceFile.hpp"

#include <gtest/gtest.h>

namespace zentrel::services {
namespace {

TEST(DBusServiceFileTest, ReadsTheBusNameAndTheWordsOfExec) {
    const auto service = DBusServiceFile::parse(
        "[D-BUS Service]\nName=org.example.Draw\nExec=\"/opt/Example Draw/draw\" --gapplication-service\n");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->name, "org.example.Draw");
    EXPECT_EQ(service->command, (std::vector<std::string>{"/opt/Example Draw/draw", "--gapplication-service"}));
}

TEST(DBusServiceFileTest, GivesNothingWithoutTheGroupOrAnExecItCanSplit) {
    for (const char* text : {"[Desktop Entry]\nExec=draw\n", "[D-BUS Service]\nName=org.example.Draw\n",
                             "[D-BUS Service]\nExec=draw \"unclosed\n", "not a key file"})
        EXPECT_FALSE(DBusServiceFile::parse(text)) << text;
}

}  // namespace
}  // namespace zentrel::services
