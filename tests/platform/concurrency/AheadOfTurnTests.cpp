/*
 * Checks AheadOfTurn<T>, which takes numbered jobs in the order they are added and hands out each
 * result through take(index). A job runs either ahead of its turn on the given executor or,
 * failing that, at take. The first test uses a real pool, an executor that runs nothing until
 * told, and no executor. It requires each job to run exactly once and each result to match its
 * index. The second shows that only jobs marked to go ahead are queued, that a job's exception is
 * rethrown by take, and that queued jobs not yet started never run once the AheadOfTurn is gone.
 */
#include "platform/concurrency/AheadOfTurn.hpp"

#include "platform/concurrency/TaskPool.hpp"

#include "doubles/ManualExecutor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace zentrel::platform {
namespace {

TEST(AheadOfTurnTest, ResultsComeInTurnWhoeverWorkedThemOutAndWorkMayAddWork) {
    TaskPool pool(3);
    testing::ManualExecutor idle;  // never runs its jobs before their turn
    // No executor at all is also accepted; every job then has to be run by take.
    for (Executor* workers : std::initializer_list<Executor*>{&pool, &idle, nullptr}) {
        std::array<std::atomic<int>, 8> runs{};
        AheadOfTurn<std::size_t> squares(workers);
        const auto addSquare = [&](std::size_t i) {
            squares.add([&runs, i](const std::atomic<bool>&) {
                ++runs[i];
                return i * i;
            });
        };
        for (std::size_t i = 0; i < 3; ++i) addSquare(i);
        // The fourth adds the rest, as a root's listing hands on the folders it finds.
        squares.add([&](const std::atomic<bool>&) {
            // Jobs 4 to 7 are added from inside job 3, so take must also wait for work that is
            // added while it runs.
            for (std::size_t i = 4; i < runs.size(); ++i) addSquare(i);
            ++runs[3];
            return std::size_t{9};
        });
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(squares.take(i), i * i);
        // The idle executor's queued copies run only now, after every result was taken, and must
        // not run the work a second time.
        idle.runAll();  // jobs that start after their turn find nothing to do
        for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
    }
}

TEST(AheadOfTurnTest, WorkNotStartedWhenItGoesNeverRunsAndFailuresReachTheTaker) {
    testing::ManualExecutor pool;
    std::array<int, 3> runs{};
    {
        AheadOfTurn<int> ahead(&pool);
        for (int i = 0; i < 3; ++i) {
            const auto work = [&, i](const std::atomic<bool>&) -> int {
                ++runs[static_cast<std::size_t>(i)];
                if (i == 1) throw std::runtime_error("unreadable");
                return i;
            };
            // The second argument lets the job go ahead onto the pool; job 0 passes false and is
            // only queued by its own take.
            ahead.add(work, i > 0);
        }
        EXPECT_EQ(pool.pendingCount(), 2u) << "all but the first go ahead";
        EXPECT_EQ(ahead.take(0), 0);
        // Runs job 1, which throws; take(1) then rethrows that exception to the taker.
        ASSERT_TRUE(pool.runOne());
        EXPECT_THROW((void)ahead.take(1), std::runtime_error);
    }
    // Job 2 is still queued after the AheadOfTurn was destroyed; running it now does nothing, so
    // its count stays 0.
    pool.runAll();
    EXPECT_EQ(runs, (std::array<int, 3>{1, 1, 0}));
}

}  // namespace
}  // namespace zentrel::platform
