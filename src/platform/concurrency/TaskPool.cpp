#include "platform/concurrency/TaskPool.hpp"

namespace zentrel::platform {

TaskPool::TaskPool(unsigned threadCount)
    : capacity_(threadCount != 0 ? threadCount : std::max(2u, std::thread::hardware_concurrency())) {
    workers_.reserve(capacity_);
}

TaskPool::~TaskPool() { join(); }

void TaskPool::join() {
    endWhenEmpty();
    for (auto& worker : workers_)
        if (worker.joinable()) worker.join();
}

void TaskPool::endWhenEmpty() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void TaskPool::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (cancellation_.isCancelled()) return;
        jobs_.push_back(std::move(job));
        if (!stopping_ && idleWorkers_ < jobs_.size() && workers_.size() < capacity_)
            workers_.emplace_back([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void TaskPool::cancel() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        cancellation_.cancel();
        dropped.swap(jobs_);
        if (running_ == 0) idle_.notify_all();
    }
    // Destroyed outside the lock: a job's captures may submit or cancel again.
    dropped.clear();
}

bool TaskPool::waitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return running_ == 0 && jobs_.empty(); });
}

void TaskPool::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ++idleWorkers_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idleWorkers_;
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        {
            const CancellationScope scope(cancellation_.token());
            job();
            job = nullptr;
        }
        std::lock_guard lock(mutex_);
        if (--running_ == 0 && jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace zentrel::platform
