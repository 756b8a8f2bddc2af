// A HEIF picture's grey read from its coded luma plane: deeper samples,
// limited range and a transparent part come out as the same scene's grey
// over black in a PNG.

#include "scanners/media/helper/PictureReader.hpp"

#include "doubles/MediaFixtures.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstdlib>
#include <cstring>

namespace zentrel::scanners {
namespace {

// Writes one grey scene as a losslessly coded HEVC HEIF at 8 or 10 bits, in full or limited range,
// with or without a transparent left quarter. It then checks that decodePicture reads it within 2
// of each grey of a PNG of the same scene, black where the HEIF is transparent. writeHeif builds
// the YCbCr planes with libheif, attaches an nclx profile carrying the range flag and encodes; the
// test decodes both files and compares pixel by pixel.
constexpr int kSide = 96;

// The scene's grey in the luma plane, losslessly coded at `bits` in full or limited range; the left quarter
// transparent where `transparent` is set.
void writeHeif(const std::filesystem::path& path, const std::vector<std::uint8_t>& grey, int bits, bool limited,
               bool transparent) {
    // writeHeif returns void so the ASSERT_EQ macros can end it early on a libheif error.
    heif_image* image = nullptr;
    ASSERT_EQ(heif_image_create(kSide, kSide, heif_colorspace_YCbCr, heif_chroma_420, &image).code, heif_error_Ok);
    // Adds a side by side plane at the given depth and fills it from value(x, y), a sample on the
    // 8-bit scale.
    const auto fill = [&](heif_channel channel, int side, auto value) {
        ASSERT_EQ(heif_image_add_plane(image, channel, side, side, bits).code, heif_error_Ok);
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(image, channel, &stride);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The shift scales the 8-bit value to the plane's depth: at 10 bits, 200 becomes
                // 800.
                const unsigned sample = value(x, y) << (bits - 8);
                // Deeper planes hold two bytes per sample, so columns step by two within each
                // stride-long row.
                if (bits > 8) std::memcpy(plane + y * stride + 2 * x, &sample, 2);
                else plane[y * stride + x] = static_cast<std::uint8_t>(sample);
            }
    };
    // Limited range maps 0 to 16 and 255 to 16 + (255 * 219 + 127) / 255 = 235; full range keeps
    // the grey.
    fill(heif_channel_Y, kSide, [&](int x, int y) { return limited ? 16 + (grey[y * kSide + x] * 219u + 127) / 255 : grey[y * kSide + x]; });
    // Neutral chroma at half resolution for 4:2:0, so the picture holds only grey.
    fill(heif_channel_Cb, kSide / 2, [](int, int) { return 128u; });
    fill(heif_channel_Cr, kSide / 2, [](int, int) { return 128u; });
    // Alpha is 0 in the left 24 columns and 255 elsewhere.
    if (transparent) fill(heif_channel_Alpha, kSide, [](int x, int) { return x < kSide / 4 ? 0u : 255u; });
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code, heif_error_Ok);
    heif_encoder_set_lossless(encoder, 1);
    heif_encoding_options* options = heif_encoding_options_alloc();
    heif_color_profile_nclx* profile = heif_nclx_color_profile_alloc();
    // A zero full-range flag marks luma as running from 16 to 235.
    profile->full_range_flag = limited ? 0 : 1;
    options->output_nclx_profile = profile;
    // The profile goes to both the encoding options and the image.
    heif_image_set_nclx_color_profile(image, profile);
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code, heif_error_Ok);
    EXPECT_EQ(heif_context_write_to_file(context, path.c_str()).code, heif_error_Ok);
    // The profile is freed only after the image has been encoded and written.
    heif_nclx_color_profile_free(profile);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(context);
    heif_image_release(image);
}

TEST(HeifGreyRowsTest, DeepLimitedOrTransparentLumaReadsAsTheGreyOverBlack) {
    testing::TempDir dir;
    const auto scene = testing::drawScene(kSide, kSide, 4);
    auto overBlack = scene;
    // The reference PNG blackens the left quarter of each row, where the HEIF's alpha is zero.
    for (int y = 0; y < kSide; ++y) std::fill_n(overBlack.begin() + y * kSide, kSide / 4, 0);
    struct Case {
        int bits;
        bool limited;
        bool transparent;
    };
    // The 8-bit full-range baseline, then depth, range and transparency each alone, and all three
    // together.
    for (const auto [bits, limited, transparent] : {Case{8, false, false}, Case{10, false, false}, Case{8, true, false},
                                                    Case{10, true, true}, Case{8, false, true}}) {
        const auto name = std::to_string(bits) + (limited ? " limited" : " full") + (transparent ? " transparent" : "");
        // Both files are rewritten under the same names for each case.
        writeHeif(dir / "picture.heic", scene, bits, limited, transparent);
        testing::writePng(dir / "picture.png", transparent ? overBlack : scene, kSide, kSide);
        const auto heif = decodePicture((dir / "picture.heic").string());
        const auto png = decodePicture((dir / "picture.png").string());
        ASSERT_TRUE(heif && png) << name;
        ASSERT_EQ(heif->image.pixels.size(), png->image.pixels.size()) << name;
        for (std::size_t i = 0; i < png->image.pixels.size(); ++i)
            ASSERT_LE(std::abs(heif->image.pixels[i] - png->image.pixels[i]), 2) << name << " at " << i;
    }
}

}  // namespace
}  // namespace zentrel::scanners
