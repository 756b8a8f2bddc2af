// The launcher starts each helper as a child of the scan, and is started
// again when it ended, however it ended.

#include "scanners/media/client/DecoderLauncher.hpp"

#include "doubles/ChildProcesses.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace zentrel::scanners {
namespace {

// A helper that answers and ends with status 0 once its socket is closed: one of ours, running.
void expectRunningChild(const DecoderLauncher::Launched& helper) {
    int status = 0;
    EXPECT_EQ(::waitpid(helper.pid, &status, WNOHANG), 0) << "a running child of this process";
    ::close(helper.socket);
    ASSERT_EQ(::waitpid(helper.pid, &status, 0), helper.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(DecoderLauncherTest, HelpersAreTheScansChildrenAndALauncherThatEndedIsStartedAgain) {
    const auto endings = {"stopped", "told to stop", "killed"};
    for (const std::string ending : endings) {
        DecoderLauncher launcher(ZENTREL_TEST_DECODER, /*picturesOnly=*/true);
        const auto before = testing::childProcesses();
        const auto first = launcher.launch();
        ASSERT_TRUE(first) << ending;
        auto started = testing::childProcesses();
        for (const auto pid : before) started.erase(pid);
        ASSERT_EQ(started.size(), 2u) << "the launcher and its helper";
        expectRunningChild(*first);

        if (ending == "stopped") launcher.stop();
        if (ending == "told to stop") launcher.beginStop();
        if (ending == "killed") {
            started.erase(first->pid);
            ::kill(*started.begin(), SIGKILL);
        }
        const auto second = launcher.launch();
        ASSERT_TRUE(second) << ending;
        expectRunningChild(*second);
        launcher.stop();
        EXPECT_EQ(testing::childProcesses(), before) << ending << ": nothing left behind";
    }
}

}  // namespace
}  // namespace zentrel::scanners
