#pragma once
// The memory the picture decodes in flight may hold together. A decode
// reserves what its picture needs before it starts and waits while others
// hold too much; one that needs more than the whole allowance is refused.
// Decodes share a smaller part of it, so that a scan's memory stays low: one
// that does not fit beside the others waits until it can run alone.
//
//   auto reservation = MemoryAllowance::shared().reserve(bytes);
//   if (!reservation) return skip;   // larger than the allowance
//   decode(reservation->bytes());    // the decoder's own memory limit

#include "scanners/media/messages/DecoderLimits.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zentrel::scanners {

class MemoryAllowance final {
public:
    explicit MemoryAllowance(std::uint64_t bytes, std::uint64_t sideBySide = kSideBySideAllowanceBytes)
        : capacity_(bytes), sideBySide_(sideBySide) {}
    MemoryAllowance(const MemoryAllowance&) = delete;
    MemoryAllowance& operator=(const MemoryAllowance&) = delete;

    // The allowance every decode in this process shares.
    [[nodiscard]] static MemoryAllowance& shared();

    class Reservation final {
    public:
        Reservation(Reservation&& other) noexcept : allowance_(other.allowance_), bytes_(other.bytes_) {
            other.allowance_ = nullptr;
        }
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();
        [[nodiscard]] std::uint64_t bytes() const { return bytes_; }

    private:
        friend class MemoryAllowance;
        Reservation(MemoryAllowance* allowance, std::uint64_t bytes) : allowance_(allowance), bytes_(bytes) {}
        MemoryAllowance* allowance_;
        std::uint64_t bytes_;
    };

    // Waits until `bytes` fit beside what others hold; none when they never can, or `admission` refused them.
    [[nodiscard]] std::optional<Reservation> reserve(std::uint64_t bytes);
    [[nodiscard]] std::uint64_t capacity() const { return capacity_; }

    // Asked, once a reservation fits here, with all the allowance would then hold; it may wait, and false refuses
    // the reservation. A decoder helper asks the scan, whose allowance all helpers share.
    using Admission = bool (*)(std::uint64_t heldBytes);
    void askBeforeReserving(Admission admission) { admission_ = admission; }

private:
    void release(std::uint64_t bytes);

    const std::uint64_t capacity_;
    const std::uint64_t sideBySide_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t held_ = 0;
    Admission admission_ = nullptr;
};

}  // namespace zentrel::scanners
