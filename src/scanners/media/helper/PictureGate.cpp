/*
 * Checks a picture's declared size against the pixel limit and the allowance, then holds one
 * reservation that later frames must fit within.
 */
#include "scanners/media/helper/PictureGate.hpp"

namespace zentrel::scanners {

bool PictureGate::admit(std::uint64_t width, std::uint64_t height, std::uint64_t decodingBytes) {
    // Zero sides and a second admit on the same gate are refused without being marked too large.
    if (width < 1 || height < 1 || reservation_) return false;
    std::uint64_t pixels = 0;
    // The product is taken with an overflow check, so 2^32 by 2^32 counts as too large instead of
    // wrapping to zero.
    tooLarge_ = __builtin_mul_overflow(width, height, &pixels) || pixels > mostPixels_ ||
                decodingBytes > allowance_->capacity();
    if (tooLarge_ || probing_) return false;
    auto reservation = allowance_->reserve(decodingBytes);
    // Refused only as more than the whole allowance.
    tooLarge_ = !reservation;
    if (!reservation) return false;
    reservation_.emplace(std::move(*reservation));
    return true;
}

bool PictureGate::covers(std::uint64_t width, std::uint64_t height, std::uint64_t decodingBytes) {
    std::uint64_t pixels = 0;
    const bool fits =
        !__builtin_mul_overflow(width, height, &pixels) && pixels <= mostPixels_ && decodingBytes <= memoryLimit();
    if (!fits && reservation_) tooLarge_ = true;
    return fits && reservation_;
}

}  // namespace zentrel::scanners
