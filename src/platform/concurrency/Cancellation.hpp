#pragma once
// Cooperative cancellation of a long run: the owner keeps the source and
// cancels it; the work checks the token between steps. A thread running a
// job holds its token in scope, so that walks and removals deep below it
// stop too without each call being handed the token.

#include <atomic>
#include <memory>

namespace zentrel::platform {

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    [[nodiscard]] bool isCancelled() const { return flag_ && flag_->load(std::memory_order_relaxed); }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

class CancellationSource {
public:
    CancellationSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() { flag_->store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool isCancelled() const { return flag_->load(std::memory_order_relaxed); }
    [[nodiscard]] CancellationToken token() const { return CancellationToken(flag_); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The token of the job this thread runs; one never cancelled outside a scope.
[[nodiscard]] const CancellationToken& currentCancellation();
// Whether the job this thread runs has been cancelled.
[[nodiscard]] inline bool cancellationRequested() { return currentCancellation().isCancelled(); }

// Makes `token` the thread's current one for its lifetime; scopes nest.
class CancellationScope {
public:
    explicit CancellationScope(CancellationToken token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    CancellationToken previous_;
};

}  // namespace zentrel::platform
