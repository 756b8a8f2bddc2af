#pragma once
// The pool of worker threads that background work runs on; engine objects put
// their jobs on it through a `SerialExecutor` each. The similar-media pass
// keeps a small pool of its own, whose threads only wait on the decoder
// helpers. Only the desktop's watchers (IBus, X11, the session bus) and a cold
// folder walk's extra readers run threads of their own, each joined before
// its owner goes.

#include "platform/concurrency/Cancellation.hpp"
#include "platform/concurrency/Executor.hpp"

#include <chrono>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zentrel::platform {

class TaskPool final : public Executor {
public:
    // Zero threads picks the number of processors. A thread starts when a job
    // finds no idle one, so a pool that is given no work starts none.
    explicit TaskPool(unsigned threadCount = 0);
    // Runs the jobs already submitted (none once cancelled), then joins the workers.
    ~TaskPool() override;

    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Each job runs with the pool's cancellation in scope.
    void submit(Job job) override;
    // Drops the queued jobs and any submitted later, and cancels the running
    // ones' token: they stop at their next check.
    void cancel();
    // Waits until no job runs or is queued, for at most `limit`; true when idle.
    [[nodiscard]] bool waitIdle(std::chrono::milliseconds limit);
    // Runs the queued jobs (none once cancelled) and ends the workers; later jobs never run.
    void join();
    // The same without waiting: the workers end once the queue is empty, and join() or the
    // destructor finds them ended.
    void endWhenEmpty();
    // The most threads the pool runs.
    [[nodiscard]] unsigned threadCount() const { return capacity_; }

private:
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    unsigned running_ = 0;
    // Workers waiting for a job.
    std::size_t idleWorkers_ = 0;
    unsigned capacity_;
    bool stopping_ = false;
    CancellationSource cancellation_;
    std::vector<std::thread> workers_;
};

}  // namespace zentrel::platform
