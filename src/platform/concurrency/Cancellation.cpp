#include "platform/concurrency/Cancellation.hpp"

#include <utility>

namespace zentrel::platform {
namespace {

thread_local CancellationToken current;

}  // namespace

const CancellationToken& currentCancellation() { return current; }

CancellationScope::CancellationScope(CancellationToken token) : previous_(std::exchange(current, std::move(token))) {}

CancellationScope::~CancellationScope() { current = std::move(previous_); }

}  // namespace zentrel::platform
