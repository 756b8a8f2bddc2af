// The one-pass PNG reader against libpng's own reading of the same file.

#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/ThumbnailBuilder.hpp"
#include "scanners/pictures/PictureGrey.hpp"
#include "scanners/pictures/PlainPngDecoder.hpp"
#include "scanners/pictures/PngPictureDecoder.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <vector>

namespace zentrel::scanners {
namespace {

// Writes PNGs with libpng into memory and checks that decodePlainPng, the one-pass reader, gives
// exactly the thumbnail built from libpng's own RGBA reading of every 8-bit grey, grey-alpha, RGB
// and RGBA file under each row filter. The one pass must refuse a small picture, a transparent
// colour, a palette, interlacing and damaged image data, while decodePngThumbnail must read those
// to libpng's thumbnail or, for the damaged file, also refuse it. pngOf writes each file,
// libraryThumbnail builds the expected thumbnail and decoded runs either decoder.
struct PlainKind {
    int colourType;
    // Filter every row is written with; None unless set.
    int filter = PNG_FILTER_NONE;
    // 160 by 120 unless set.
    int width = 160, height = 120;
    // When set, a tRNS chunk marks the colour with every sample 3 as transparent.
    bool transparentColour = false;
    int interlace = PNG_INTERLACE_NONE;
};

// libpng's write callback: appends each piece of output to the vector given to png_set_write_fn.
void append(png_structp writer, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
    bytes->insert(bytes->end(), data, data + length);
}

// A smooth pattern with noise, so that every filter has work to do.
std::vector<std::uint8_t> pngOf(const PlainKind& kind) {
    std::vector<std::uint8_t> bytes;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    png_set_write_fn(writer, &bytes, append, nullptr);
    // Every kind is written at 8 bits per sample.
    png_set_IHDR(writer, info, kind.width, kind.height, 8, kind.colourType, kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, kind.filter);
    png_color_16 transparent{};
    transparent.gray = transparent.red = transparent.green = transparent.blue = 3;
    std::vector<png_color> palette(256);
    // A 256-entry palette, so any byte is a valid index.
    for (int i = 0; i < 256; ++i) palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i / 2)};
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(writer, info, palette.data(), 256);
    if (kind.transparentColour) png_set_tRNS(writer, info, nullptr, 0, &transparent);
    png_write_info(writer, info);
    std::vector<png_byte> row(png_get_rowbytes(writer, info));
    unsigned seed = 11;
    // Interlace handling returns the pass count, 7 for Adam7 and 1 otherwise; png_write_row takes
    // the full row once per pass, so height times passes rows are written.
    const int passes = png_set_interlace_handling(writer);
    for (int y = 0; y < kind.height * passes; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            seed = seed * 1103515245 + 12345;
            // A ramp down and across plus noise from the seed's top four bits, 0 to 15.
            row[i] = static_cast<png_byte>(y * 2 + static_cast<int>(i) + static_cast<int>(seed >> 28));
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return bytes;
}

// libpng's pixels of the file, made grey and reduced as every decoder does.
std::vector<std::uint8_t> libraryThumbnail(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The simplified API reads the header first, then the pixels in the format asked for.
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    // Sized after the format is set to RGBA, so four bytes per pixel.
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng pack rows end to end.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    ThumbnailBuilder builder(static_cast<int>(image.width), static_cast<int>(image.height), kThumbnailSide);
    std::vector<std::uint8_t> grey(image.width);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        for (png_uint_32 x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            // The same luma and over-black steps as the decoders, fed row by row into the builder.
            grey[x] = overBlack(luma(pixel[0], pixel[1], pixel[2]), pixel[3]);
        }
        builder.addRow(grey.data());
    }
    return builder.finish();
}

// The file read in one pass, or through the PNG decoder that falls back on libpng.
std::optional<DecodedPicture> decoded(const std::vector<std::uint8_t>& png, bool onePass) {
    testing::TempDir dir;
    // Written into a temporary directory and opened as a PictureFile; an open failure gives no
    // picture.
    auto file = PictureFile::open(dir.write("picture.png", {reinterpret_cast<const char*>(png.data()), png.size()}).string());
    PictureGate gate;
    if (!file) return std::nullopt;
    return onePass ? decodePlainPng(*file, kThumbnailSide) : decodePngThumbnail(*file, kThumbnailSide, gate);
}

TEST(PlainPngDecoderTest, EveryFilterOfEveryPlainKindGivesLibpngsThumbnail) {
    // Four colour types times five filters give twenty files, each matched exactly, not just
    // within rounding.
    for (const int colourType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA})
        for (const int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
            const auto png = pngOf({colourType, filter});
            const auto picture = decoded(png, true);
            ASSERT_TRUE(picture) << colourType << " " << filter;
            EXPECT_EQ(picture->width, 160);
            EXPECT_EQ(picture->height, 120);
            EXPECT_EQ(picture->image.pixels, libraryThumbnail(png)) << colourType << " " << filter;
        }
}

// What the one pass leaves is read by libpng from where it was, or refused by it as well.
TEST(PlainPngDecoderTest, WhatItLeavesIsReadByLibpng) {
    auto damaged = pngOf({PNG_COLOR_TYPE_RGB});
    // The chunk type is searched for without the literal's closing nul.
    const auto data = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, damaged.end());
    // Flipping a bit 40 bytes past the chunk type lands inside compressed data, so libpng refuses
    // the file too.
    data[40] ^= 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> png;
    } left[] = {
        // A small picture's image data declares a small window.
        {"small", pngOf({PNG_COLOR_TYPE_GRAY, PNG_FILTER_PAETH, 20, 10})},
        {"transparent colour", pngOf({PNG_COLOR_TYPE_RGB, PNG_FILTER_SUB, 160, 120, true})},
        {"palette", pngOf({PNG_COLOR_TYPE_PALETTE})},
        {"interlaced", pngOf({PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_UP, 160, 120, false, PNG_INTERLACE_ADAM7})},
        {"damaged image data", damaged},
    };
    for (const auto& [name, png] : left) {
        // The one pass returns nothing for every file here.
        EXPECT_FALSE(decoded(png, true)) << name;
        const auto picture = decoded(png, false);
        // Only the damaged file is refused by both decoders; the rest must match libpng's
        // thumbnail.
        if (png == damaged) {
            EXPECT_FALSE(picture);
        } else {
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->image.pixels, libraryThumbnail(png)) << name;
        }
    }
}

}  // namespace
}  // namespace zentrel::scanners
