#include "scanners/media/shared/MemoryAllowance.hpp"

#include <algorithm>

#include <malloc.h>

namespace zentrel::scanners {

namespace {

constexpr int kMappedBufferBytes = 256 << 10;

}  // namespace

MemoryAllowance& MemoryAllowance::shared() {
    // A decode's large buffers are mapped for themselves and go back to the system when freed; left to
    // the allocator's sliding threshold they would come from each thread's arena and stay there.
    static const bool largeBuffersMapped = ::mallopt(M_MMAP_THRESHOLD, kMappedBufferBytes) == 1;
    (void)largeBuffersMapped;
    static MemoryAllowance allowance(kProcessDecodeAllowanceBytes);
    return allowance;
}

std::optional<MemoryAllowance::Reservation> MemoryAllowance::reserve(std::uint64_t bytes) {
    if (bytes > capacity_) return std::nullopt;
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= std::min(sideBySide_, capacity_); });
    if (admission_ && !admission_(held_ + bytes)) return std::nullopt;
    held_ += bytes;
    return Reservation(this, bytes);
}

void MemoryAllowance::release(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    released_.notify_all();
}

MemoryAllowance::Reservation::~Reservation() {
    if (allowance_) allowance_->release(bytes_);
}

}  // namespace zentrel::scanners
