#pragma once
// Results worked out on the workers ahead of their turn and taken in order
// by one thread. take(i) waits for a result a worker is working on, and works
// out on the calling thread one that no worker has started, so it ends even
// when no worker is free (or the pool is a test's manual executor). Work may
// add more work. Work no worker has started when the object goes never runs;
// work that has is told to give up through the flag it is handed, and waited
// for.
//
//   AheadOfTurn<Listing> listings(pool);
//   for (const auto& root : roots)
//       listings.add([&](const std::atomic<bool>& giveUp) { return list(root, giveUp); });
//   for (std::size_t i = 0; i < roots.size(); ++i) use(listings.take(i));

#include "platform/concurrency/Executor.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zentrel::platform {

template <class T>
class AheadOfTurn final {
public:
    using Work = std::function<T(const std::atomic<bool>& giveUp)>;

    // Without workers everything waits for its turn.
    explicit AheadOfTurn(Executor* workers) : workers_(workers), shared_(std::make_shared<Shared>()) {}

    ~AheadOfTurn() {
        std::unique_lock lock(shared_->mutex);
        shared_->giveUp.store(true, std::memory_order_relaxed);
        for (auto& slot : shared_->slots)
            if (slot.state == State::waiting) slot.state = State::dropped;
        shared_->finished.wait(lock, [&] {
            return std::none_of(shared_->slots.begin(), shared_->slots.end(),
                                [](const Slot& slot) { return slot.state == State::running; });
        });
    }

    AheadOfTurn(const AheadOfTurn&) = delete;
    AheadOfTurn& operator=(const AheadOfTurn&) = delete;

    // The index of the work, in the order of adding; it goes to the workers at once unless `ahead` is
    // false. From any thread, the work of others included.
    std::size_t add(Work work, bool ahead = true) {
        std::size_t index = 0;
        {
            const std::lock_guard lock(shared_->mutex);
            index = shared_->slots.size();
            auto& slot = shared_->slots.emplace_back();
            slot.work = std::move(work);
            // Work added while the object goes has no turn left.
            if (shared_->giveUp.load(std::memory_order_relaxed)) slot.state = State::dropped;
            ahead = ahead && slot.state == State::waiting;
        }
        if (ahead && workers_) workers_->submit([shared = shared_, index] { shared->runIfWaiting(index); });
        return index;
    }

    // The result of `index`, once; rethrows what its work threw.
    [[nodiscard]] T take(std::size_t index) {
        shared_->runIfWaiting(index);
        std::unique_lock lock(shared_->mutex);
        auto& slot = shared_->slots[index];
        shared_->finished.wait(lock, [&] { return slot.state == State::done; });
        if (slot.failure) std::rethrow_exception(slot.failure);
        return std::move(*slot.result);
    }

private:
    enum class State { waiting, running, done, dropped };

    struct Slot {
        Work work;
        State state = State::waiting;
        std::optional<T> result;
        std::exception_ptr failure;
    };

    // Shared with the jobs on the pool, which may start after the object went.
    struct Shared {
        void runIfWaiting(std::size_t index) {
            Work work;
            {
                const std::lock_guard lock(mutex);
                auto& slot = slots[index];
                if (slot.state != State::waiting) return;
                slot.state = State::running;
                work = std::move(slot.work);
            }
            std::optional<T> result;
            std::exception_ptr failure;
            try {
                result.emplace(work(giveUp));
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                auto& slot = slots[index];
                slot.result = std::move(result);
                slot.failure = failure;
                slot.state = State::done;
            }
            finished.notify_all();
        }

        std::atomic<bool> giveUp{false};
        std::mutex mutex;
        std::condition_variable finished;
        // A deque: slots stay where they are while work adds more.
        std::deque<Slot> slots;
    };

    Executor* workers_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace zentrel::platform
