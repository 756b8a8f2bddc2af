#pragma once
// Results worked out on the workers ahead of their turn and taken in order
// by one thread. take(i) waits for a result a worker is working on, and works
// out on the calling thread one that no worker has started, so it ends even
// when no worker is free (or the pool is a test's manual executor). Work no
// worker has started when the object goes never runs; work that has is told
// to give up through the flag it is handed, and waited for.
//
//   AheadOfTurn<Listing> listings(roots.size(), pool, [&](std::size_t i, const std::atomic<bool>& giveUp) {
//       return list(roots[i], giveUp);
//   }, 1);
//   for (std::size_t i = 0; i < roots.size(); ++i) use(listings.take(i));

#include "platform/concurrency/Executor.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zentrel::platform {

template <class T>
class AheadOfTurn final {
public:
    using Work = std::function<T(std::size_t index, const std::atomic<bool>& giveUp)>;

    // The indices from `firstAhead` on go to `workers` at once; without workers everything waits for its turn.
    AheadOfTurn(std::size_t count, Executor* workers, Work work, std::size_t firstAhead = 0)
        : shared_(std::make_shared<Shared>(count, std::move(work))) {
        if (!workers) return;
        for (std::size_t i = firstAhead; i < count; ++i)
            workers->submit([shared = shared_, i] { shared->runIfWaiting(i); });
    }

    ~AheadOfTurn() {
        shared_->giveUp.store(true, std::memory_order_relaxed);
        std::unique_lock lock(shared_->mutex);
        for (auto& state : shared_->states)
            if (state == State::waiting) state = State::dropped;
        shared_->finished.wait(lock, [&] {
            for (const auto state : shared_->states)
                if (state == State::running) return false;
            return true;
        });
    }

    AheadOfTurn(const AheadOfTurn&) = delete;
    AheadOfTurn& operator=(const AheadOfTurn&) = delete;

    // The result of `index`, once; rethrows what its work threw.
    [[nodiscard]] T take(std::size_t index) {
        shared_->runIfWaiting(index);
        std::unique_lock lock(shared_->mutex);
        shared_->finished.wait(lock, [&] { return shared_->states[index] == State::done; });
        if (shared_->failures[index]) std::rethrow_exception(shared_->failures[index]);
        return std::move(*shared_->results[index]);
    }

private:
    enum class State { waiting, running, done, dropped };

    // Shared with the jobs on the pool, which may start after the object went.
    struct Shared {
        Shared(std::size_t count, Work job)
            : work(std::move(job)), states(count, State::waiting), results(count), failures(count) {}

        void runIfWaiting(std::size_t index) {
            {
                const std::lock_guard lock(mutex);
                if (states[index] != State::waiting) return;
                states[index] = State::running;
            }
            std::optional<T> result;
            std::exception_ptr failure;
            try {
                result.emplace(work(index, giveUp));
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                results[index] = std::move(result);
                failures[index] = failure;
                states[index] = State::done;
            }
            finished.notify_all();
        }

        const Work work;
        std::atomic<bool> giveUp{false};
        std::mutex mutex;
        std::condition_variable finished;
        std::vector<State> states;
        std::vector<std::optional<T>> results;
        std::vector<std::exception_ptr> failures;
    };

    std::shared_ptr<Shared> shared_;
};

}  // namespace zentrel::platform
