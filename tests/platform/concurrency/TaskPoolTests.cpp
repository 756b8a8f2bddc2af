#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace zentrel::platform {
namespace {

TEST(TaskPoolTest, ACancelledPoolStopsItsRunningJobAndRunsNoOtherJob) {
    TaskPool pool(1);
    std::atomic<bool> started{false};
    std::atomic<int> othersRan{0};
    pool.submit([&] { for (started = true; !cancellationRequested();) std::this_thread::yield(); });
    for (int i = 0; i < 5; ++i) pool.submit([&] { ++othersRan; });
    while (!started) std::this_thread::yield();
    pool.cancel();
    pool.submit([&] { ++othersRan; });
    EXPECT_TRUE(pool.waitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(othersRan, 0);
}

// A pool told to end once it is empty still runs every job queued before, and then its workers end.
TEST(TaskPoolTest, APoolEndingWhenEmptyRunsWhatWasQueued) {
    TaskPool pool(2);
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    pool.submit([&] {
        while (!release) std::this_thread::yield();
        ++ran;
    });
    for (int i = 0; i < 3; ++i) pool.submit([&] { ++ran; });
    pool.endWhenEmpty();
    release = true;
    pool.join();
    EXPECT_EQ(ran, 4);
}

// Workers start as jobs come, yet as many jobs as the pool has threads run at once:
// each waits a while for all to have started, and a busy worker is never counted idle.
TEST(TaskPoolTest, RunsAsManyJobsAtOnceAsItHasThreadsThoughItStartsThemLate) {
    constexpr int kThreads = 4;
    TaskPool pool(kThreads);
    for (int round = 0; round < 2; ++round) {
        std::atomic<int> started{0};
        for (int i = 0; i < kThreads; ++i)
            pool.submit([&] {
                ++started;
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (started < kThreads && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
                EXPECT_EQ(started, kThreads) << "round " << round;
            });
        EXPECT_TRUE(pool.waitIdle(std::chrono::seconds(60)));
    }
}

// A cancelled job's walk and folder removal stop at their next entry; the rest stays on disk.
TEST(TaskPoolTest, WalksAndRemovalsStopAtTheNextEntryOnceTheirJobIsCancelled) {
    testing::TempDir folder;
    for (int i = 0; i < 20; ++i) std::ofstream(folder.path() / ("f" + std::to_string(i))) << "x";
    CancellationSource source;
    const CancellationScope scope(source.token());
    auto walk = PosixFileSystem::shared().walk(folder.path().string(), {});
    ASSERT_TRUE(walk && walk->next());
    int told = 0;
    const auto result = PosixFileSystem::shared().removeContents(folder.path().string(), {}, [&](const std::string&) {
        if (++told == 5) source.cancel();
        return true;
    });
    EXPECT_FALSE(walk->next());
    EXPECT_EQ(result.removed.size(), 5u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 15);
}

}  // namespace
}  // namespace zentrel::platform
