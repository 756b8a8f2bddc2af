#include "scanners/pictures/module/HeifGreyRows.hpp"

#include "scanners/pictures/PictureGrey.hpp"

#include <algorithm>

namespace zentrel::scanners {

namespace {

// How the picture's planes are coded: as libheif converts them, the file's own colour box first, then what
// the decoder found in the coded stream, else full range.
struct Coding {
    bool fullRange = true;
    bool planesHoldLuma = true;  // not red, green and blue stored in the places of luma and chroma
};

bool readProfile(heif_error error, heif_color_profile_nclx* profile, Coding& coding) {
    if (error.code != heif_error_Ok || profile == nullptr) return false;
    coding.fullRange = profile->full_range_flag != 0;
    coding.planesHoldLuma = profile->matrix_coefficients != heif_matrix_coefficients_RGB_GBR;
    heif_nclx_color_profile_free(profile);
    return true;
}

Coding codingOf(const heif_image_handle* handle, const heif_image* image) {
    Coding coding;
    heif_color_profile_nclx* profile = nullptr;
    if (!readProfile(heif_image_handle_get_nclx_color_profile(handle, &profile), profile, coding) && image != nullptr) {
        profile = nullptr;
        (void)readProfile(heif_image_get_nclx_color_profile(image, &profile), profile, coding);
    }
    return coding;
}

}  // namespace

HeifImage decodeHeifForGrey(const heif_image_handle* handle) {
    heif_image* raw = nullptr;
    if (codingOf(handle, nullptr).planesHoldLuma &&
        heif_decode_image(handle, &raw, heif_colorspace_YCbCr, heif_chroma_420, nullptr).code == heif_error_Ok) {
        HeifImage image(raw);
        if (heif_image_has_channel(raw, heif_channel_Y) && codingOf(handle, raw).planesHoldLuma) return image;
    }
    raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok)
        return nullptr;
    return HeifImage(raw);
}

HeifGreyRows::HeifGreyRows(const heif_image* image, const heif_image_handle* handle) {
    if (image == nullptr) return;
    interleaved_ = heif_image_get_colorspace(image) == heif_colorspace_RGB;
    const auto channel = interleaved_ ? heif_channel_interleaved : heif_channel_Y;
    if (interleaved_ && heif_image_get_chroma_format(image) != heif_chroma_interleaved_RGBA) return;
    width_ = heif_image_get_width(image, channel);
    height_ = heif_image_get_height(image, channel);
    grey_.data = heif_image_get_plane_readonly(image, channel, &grey_.stride);
    grey_.bits = interleaved_ ? 8 : heif_image_get_bits_per_pixel_range(image, channel);
    const int bytesPerSample = interleaved_ ? 4 : grey_.bits > 8 ? 2 : 1;
    if (grey_.bits < 1 || grey_.bits > 16 || grey_.stride < width_ * bytesPerSample) grey_.data = nullptr;
    limitedRange_ = !interleaved_ && !codingOf(handle, image).fullRange;
    if (interleaved_ || !heif_image_has_channel(image, heif_channel_Alpha)) return;
    alpha_.data = heif_image_get_plane_readonly(image, heif_channel_Alpha, &alpha_.stride);
    alpha_.bits = heif_image_get_bits_per_pixel_range(image, heif_channel_Alpha);
    // Premultiplied luma is already over black.
    premultiplied_ = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    if (alpha_.bits < 1 || alpha_.bits > 16 || heif_image_get_width(image, heif_channel_Alpha) != width_ ||
        heif_image_get_height(image, heif_channel_Alpha) != height_ || alpha_.stride < width_ * (alpha_.bits > 8 ? 2 : 1))
        alpha_.data = nullptr;
}

unsigned HeifGreyRows::Plane::sample(int x, int y) const {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    if (bits <= 8) return row[x];
    std::uint16_t wide = 0;
    std::copy_n(row + 2 * static_cast<std::size_t>(x), 2, reinterpret_cast<std::uint8_t*>(&wide));
    return wide >> (bits - 8);
}

void HeifGreyRows::read(int y, std::uint8_t* out) const {
    if (interleaved_) {
        const std::uint8_t* row = grey_.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey_.stride);
        for (int x = 0; x < width_; ++x, row += 4) out[x] = overBlack(luma(row[0], row[1], row[2]), row[3]);
        return;
    }
    for (int x = 0; x < width_; ++x) {
        unsigned grey = std::min(grey_.sample(x, y), 255u);
        // Limited range: black at 16 and white at 235.
        if (limitedRange_) grey = static_cast<unsigned>(std::clamp((static_cast<int>(grey) - 16) * 255 / 219, 0, 255));
        out[x] = alpha_.data && !premultiplied_ ? overBlack(grey, std::min(alpha_.sample(x, y), 255u))
                                                : static_cast<std::uint8_t>(grey);
    }
}

}  // namespace zentrel::scanners
