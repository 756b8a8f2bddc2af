/*
 * Decodes a HEIF picture into planes its grey can be read from, then reads that grey a row at a
 * time. decodeHeifForGrey asks libheif for YCbCr 4:2:0 unless the colour profile marks the planes
 * as RGB. If that yields no luma plane, it decodes again as interleaved RGBA. HeifGreyRows keeps
 * pointers into the decoded image's planes and checks their depth, size and stride once, in its
 * constructor. read then turns each row to 8-bit grey and puts transparent parts over black.
 */
#include "scanners/pictures/module/HeifGreyRows.hpp"

#include "scanners/pictures/PictureGrey.hpp"

#include <algorithm>

namespace zentrel::scanners {

namespace {

// Whether a picture's planes hold luma and chroma, not red, green and blue in their places (which its colour
// box, where it has one, tells).
bool planesHoldLuma(const heif_image_handle* handle) {
    heif_color_profile_nclx* profile = nullptr;
    // With no profile, or none readable, the planes are taken to hold luma.
    if (heif_image_handle_get_nclx_color_profile(handle, &profile).code != heif_error_Ok || profile == nullptr) return true;
    const bool luma = profile->matrix_coefficients != heif_matrix_coefficients_RGB_GBR;
    heif_nclx_color_profile_free(profile);
    return luma;
}

}  // namespace

HeifImage decodeHeifForGrey(const heif_image_handle* handle, heif_error_code& failure) {
    heif_image* raw = nullptr;
    if (planesHoldLuma(handle)) {
        // The result is wrapped at once, so the image is released on every path out of this block.
        failure = heif_decode_image(handle, &raw, heif_colorspace_YCbCr, heif_chroma_420, nullptr).code;
        HeifImage image(raw);
        // A memory failure is not retried in RGBA; the caller gets none with that code in failure.
        if (failure == heif_error_Memory_allocation_error) return nullptr;
        // A decode without a Y plane is released when this block ends, and the RGBA decode is
        // tried instead.
        if (failure == heif_error_Ok && heif_image_has_channel(raw, heif_channel_Y)) return image;
    }
    raw = nullptr;
    failure = heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code;
    return HeifImage(failure == heif_error_Ok ? raw : nullptr);
}

HeifGreyRows::HeifGreyRows(const heif_image* image, const heif_image_handle* handle) {
    if (image == nullptr) return;
    interleaved_ = heif_image_get_colorspace(image) == heif_colorspace_RGB;
    const auto channel = interleaved_ ? heif_channel_interleaved : heif_channel_Y;
    // Any other RGB layout leaves the grey plane null, so valid() is false.
    if (interleaved_ && heif_image_get_chroma_format(image) != heif_chroma_interleaved_RGBA) return;
    width_ = heif_image_get_width(image, channel);
    height_ = heif_image_get_height(image, channel);
    grey_.data = heif_image_get_plane_readonly(image, channel, &grey_.stride);
    grey_.bits = interleaved_ ? 8 : heif_image_get_bits_per_pixel_range(image, channel);
    const int bytesPerSample = interleaved_ ? 4 : grey_.bits > 8 ? 2 : 1;
    // A stride shorter than a row of samples would make read run past the row; the plane is
    // dropped instead.
    if (grey_.bits < 1 || grey_.bits > 16 || grey_.stride < width_ * bytesPerSample) grey_.data = nullptr;
    // Interleaved RGBA carries its alpha in each pixel's fourth byte, so only planar images look
    // for an alpha plane.
    if (interleaved_ || !heif_image_has_channel(image, heif_channel_Alpha)) return;
    alpha_.data = heif_image_get_plane_readonly(image, heif_channel_Alpha, &alpha_.stride);
    alpha_.bits = heif_image_get_bits_per_pixel_range(image, heif_channel_Alpha);
    // Premultiplied luma is already over black.
    premultiplied_ = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    // An alpha plane that does not match the luma plane's size or depth is ignored, and the grey
    // is then read without it.
    if (alpha_.bits < 1 || alpha_.bits > 16 || heif_image_get_width(image, heif_channel_Alpha) != width_ ||
        heif_image_get_height(image, heif_channel_Alpha) != height_ || alpha_.stride < width_ * (alpha_.bits > 8 ? 2 : 1))
        alpha_.data = nullptr;
}

unsigned HeifGreyRows::Plane::sample(int x, int y) const {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    // Samples of 8 bits or fewer are returned as they are, without scaling.
    if (bits <= 8) return row[x];
    std::uint16_t wide = 0;
    // The two bytes are copied rather than read through a 16-bit pointer, since the row need not
    // be aligned for one.
    std::copy_n(row + 2 * static_cast<std::size_t>(x), 2, reinterpret_cast<std::uint8_t*>(&wide));
    // Deeper samples keep their top 8 bits: a 10-bit 1023 shifted by 2 gives 255.
    return wide >> (bits - 8);
}

void HeifGreyRows::read(int y, std::uint8_t* out) const {
    if (interleaved_) {
        const std::uint8_t* row = grey_.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey_.stride);
        for (int x = 0; x < width_; ++x, row += 4) out[x] = overBlack(luma(row[0], row[1], row[2]), row[3]);
        return;
    }
    for (int x = 0; x < width_; ++x) {
        // The cap holds samples above their declared range to a byte.
        const unsigned grey = std::min(grey_.sample(x, y), 255u);
        out[x] = alpha_.data && !premultiplied_ ? overBlack(grey, std::min(alpha_.sample(x, y), 255u))
                                                : static_cast<std::uint8_t>(grey);
    }
}

}  // namespace zentrel::scanners
