#pragma once
// The grey of a decoded HEIF picture, row by row, read from the planes libheif
// decoded: the luma plane itself where the picture is coded in luma and chroma
// (at any depth; libheif hands it over in full range), else the luma of its
// red, green and blue; transparent parts black.
//
//   auto failure = heif_error_Ok;
//   const auto image = decodeHeifForGrey(handle, failure);
//   HeifGreyRows rows(image.get(), handle);
//   if (rows.valid()) for (int y = 0; y < rows.height(); ++y) rows.read(y, grey.data());

#include <libheif/heif.h>

#include <cstdint>
#include <memory>

namespace zentrel::scanners {

struct HeifImageReleaser {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using HeifImage = std::unique_ptr<heif_image, HeifImageReleaser>;

// The primary picture in its coded planes (YCbCr 4:2:0, which libheif hands over without converting what
// phones write), or as interleaved 8-bit RGBA where its planes hold no luma; none when it does not decode,
// with libheif's error in `failure`.
[[nodiscard]] HeifImage decodeHeifForGrey(const heif_image_handle* handle, heif_error_code& failure);

class HeifGreyRows final {
public:
    // `image` decoded from `handle` by decodeHeifForGrey; both outlive the rows.
    HeifGreyRows(const heif_image* image, const heif_image_handle* handle);

    // Whether the image has the planes its grey is read from.
    [[nodiscard]] bool valid() const { return grey_.data != nullptr && width_ > 0 && height_ > 0; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Row `y` (0 <= y < height) as `width` grey bytes into `out`.
    void read(int y, std::uint8_t* out) const;

private:
    // One plane's samples: a byte each up to 8 bits, two bytes each deeper.
    struct Plane {
        const std::uint8_t* data = nullptr;
        int stride = 0;
        int bits = 8;
        [[nodiscard]] unsigned sample(int x, int y) const;
    };

    bool interleaved_ = false;
    bool premultiplied_ = false;
    Plane grey_;
    Plane alpha_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zentrel::scanners
