/*
 * Makes image and video files for tests from synthetic grayscale pictures. drawScene produces a
 * one-byte-per-pixel buffer, row after row, and resized scales one. The writers take such a buffer
 * with its width and height and encode it through libjpeg, libpng, a hand-built BMP header, the
 * ImageMagick convert command or the libav libraries. Each writer creates the parent folders
 * first, and most throw runtime_error when the output cannot be made. progressiveJpegDeclaring and
 * writeMjpegAvi make files whose declared dimensions differ from the real picture.
 */
#include "doubles/MediaFixtures.hpp"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zentrel::testing {

std::vector<std::uint8_t> drawScene(int width, int height, int seed) {
    // One byte per pixel, row-major; the product is taken in size_t so large sides do not overflow
    // int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            // Waves centred on 128, shifted in phase by seed and, through seed % 3, in vertical
            // frequency; x=0, y=0, seed 0 gives 128 + 0 + 50 + 0 = 178.
            const double value = 128 + 60 * std::sin(6.0 * u + seed) + 50 * std::cos(5.0 * v * (1 + seed % 3)) +
                                 15 * std::sin(20.0 * u * v + seed);
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
        }
    }
    return pixels;
}

std::vector<std::uint8_t> resized(const std::vector<std::uint8_t>& pixels, int width, int height, int newWidth,
                                  int newHeight) {
    // Each new pixel averages the old ones whose centres it covers.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(newWidth) * newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // Source rows run from top up to but not including bottom; max keeps at least one row when
        // enlarging: height 2 to 4 at y=1 gives top 0, bottom max(1, 1) = 1.
        const int top = y * height / newHeight, bottom = std::max(top + 1, (y + 1) * height / newHeight);
        for (int x = 0; x < newWidth; ++x) {
            const int left = x * width / newWidth, right = std::max(left + 1, (x + 1) * width / newWidth);
            unsigned sum = 0;
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx) sum += pixels[static_cast<std::size_t>(sy) * width + sx];
            const auto count = static_cast<unsigned>((bottom - top) * (right - left));
            // Adding count/2 rounds the average to nearest: a sum of 5 over 2 pixels gives (5 + 1)
            // / 2 = 3.
            out[static_cast<std::size_t>(y) * newWidth + x] = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
    }
    return out;
}

void writeJpeg(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int width, int height,
               int quality, bool progressive) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("could not write " + path.string());
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // jpeg_std_error installs libjpeg's default handler, which ends the process on a fatal error
    // rather than throwing.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, file);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    // One grayscale component, matching the one-byte-per-pixel buffers.
    encoder.input_components = 1;
    encoder.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults picks its settings from in_color_space, so it must follow it; quality and
    // progression then override the defaults.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        // libjpeg takes a non-const row pointer but only reads input rows, hence the cast; each
        // row starts at next_scanline × width.
        JSAMPROW row = const_cast<std::uint8_t*>(pixels.data()) + static_cast<std::size_t>(encoder.next_scanline) * width;
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    // finish flushes the remaining data to the FILE before the encoder is freed and the file
    // closed.
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(file);
}

void writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::filesystem::create_directories(path.parent_path());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    // A row stride of width means packed rows of one byte per pixel; the call returns 0 on
    // failure.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width, nullptr))
        throw std::runtime_error("could not write " + path.string());
}

void writeBmp(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::filesystem::create_directories(path.parent_path());
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of colour, rounded up
    // to 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // 54 bytes hold the 14-byte file header and the 40-byte info header; the zero fill leaves
    // padding and unset header fields at 0.
    std::string bytes(54 + static_cast<std::size_t>(stride) * height, '\0');
    // Stores value little-endian over count bytes, lowest byte first.
    const auto put = [&](std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Total size, offset of the pixels, info header size, width, height, one plane and 24 bits per
    // pixel; compression stays 0 from the fill.
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // A positive height stores rows bottom-up, so row y goes to row height-1-y; each gray value
    // fills all three colour bytes.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bytes[54 + static_cast<std::size_t>(height - 1 - y) * stride + x * 3 + c] =
                    static_cast<char>(pixels[static_cast<std::size_t>(y) * width + x]);
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeWithImageMagick(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int width,
                          int height, int channels) {
    std::filesystem::create_directories(path.parent_path());
    // The pixels go first into a raw PPM (three channels) or PGM (one channel) beside the target,
    // for convert to read.
    const auto source = path.string() + (channels == 3 ? ".ppm" : ".pgm");
    std::ofstream(source, std::ios::binary) << (channels == 3 ? "P6\n" : "P5\n") << width << " " << height << "\n255\n"
                                            << std::string(pixels.begin(), pixels.end());
    // ImageMagick writes HEIF under the name of its HEIC coder only.
    const auto extension = path.extension().string();
    const std::string coder = extension == ".heif" ? "HEIC:" : "";
    // The coder prefix chooses the output format apart from the extension; error output is
    // discarded.
    const auto command = "convert '" + source + "' '" + coder + path.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // The source is removed before the status check, so it goes whether convert succeeded or not.
    std::filesystem::remove(source);
    if (status != 0) throw std::runtime_error("could not write " + path.string());
}

std::string progressiveJpegDeclaring(const std::filesystem::path& scratch, std::uint32_t side) {
    // A real 64x64 progressive JPEG is encoded first, then read back whole to be patched.
    writeJpeg(scratch, drawScene(64, 64, 1), 64, 64, 90, true);
    std::ifstream in(scratch, std::ios::binary);
    std::string jpeg{std::istreambuf_iterator<char>(in), {}};
    const auto frame = jpeg.find("\xFF\xC2");
    // In that frame header the marker is followed by two length bytes and a precision byte, so
    // height sits at offset 5 and width at 7, each big-endian 16-bit; a side of 70000 keeps its
    // low 16 bits, 4464.
    for (const std::size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = static_cast<char>(side >> 8);
        jpeg[at + 1] = static_cast<char>(side);
    }
    // The scan data still describes 64x64; only the header claims the new side.
    return jpeg;
}

void writeMjpegAvi(const std::filesystem::path& path, const std::string& jpeg, int declaredWidth, int declaredHeight) {
    std::filesystem::create_directories(path.parent_path());
    AVFormatContext* format = nullptr;
    // Nothing is encoded here: the given JPEG bytes are stored as one frame, so the codec
    // parameters are filled by hand.
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0) throw std::runtime_error("avi");
    AVStream* stream = avformat_new_stream(format, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    // The declared size goes only into the stream parameters and may disagree with the size inside
    // the JPEG.
    stream->codecpar->width = declaredWidth;
    stream->codecpar->height = declaredHeight;
    stream->time_base = {1, 25};
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(format, nullptr) < 0)
        throw std::runtime_error("could not write " + path.string());
    AVPacket* packet = av_packet_alloc();
    if (av_new_packet(packet, static_cast<int>(jpeg.size())) < 0) throw std::runtime_error("packet");
    // av_new_packet sizes data to jpeg.size() plus zeroed padding, so the copy fits.
    std::copy(jpeg.begin(), jpeg.end(), packet->data);
    packet->flags |= AV_PKT_FLAG_KEY;
    packet->stream_index = stream->index;
    av_interleaved_write_frame(format, packet);
    av_write_trailer(format);
    // The file opened with avio_open is closed here, since freeing the format context does not
    // close it.
    avio_closep(&format->pb);
    av_packet_free(&packet);
    avformat_free_context(format);
}

void writeVideo(const std::filesystem::path& path, int width, int height, int seed, const char* container) {
    std::filesystem::create_directories(path.parent_path());
    AVFormatContext* format = nullptr;
    // container names a muxer and doubles as the error message when none matches.
    if (avformat_alloc_output_context2(&format, nullptr, container, path.c_str()) < 0) throw std::runtime_error(container);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) throw std::runtime_error("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = width;
    encoder->height = height;
    // Planar 4:2:0: a full-size luma plane and chroma planes of half width and height, which the
    // loops below fill.
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, 25};
    encoder->framerate = {25, 1};
    encoder->gop_size = 10;
    // The encoder is opened before its parameters are copied, so the stream gets the values
    // settled on at opening.
    if (avcodec_open2(encoder, codec, nullptr) < 0) throw std::runtime_error("encoder");
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = encoder->time_base;
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) throw std::runtime_error("open");
    if (avformat_write_header(format, nullptr) < 0) throw std::runtime_error("header");

    const auto scene = drawScene(width, height, seed);
    AVFrame* frame = av_frame_alloc();
    frame->format = encoder->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            // Packets carry the encoder's 1/25 time base; writing the header may change the
            // stream's, so timestamps are rescaled.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    // Five frames of one picture at 25 per second, a fifth of a second, all within one group of
    // 10.
    for (int index = 0; index < 5; ++index) {
        // The encoder may still reference the frame's buffers; make_writable gives fresh ones
        // before they are overwritten.
        av_frame_make_writable(frame);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = scene[y * width + x];
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                // Chroma 128 is neutral, so the video shows only gray.
                frame->data[1][y * frame->linesize[1] + x] = 128;
                frame->data[2][y * frame->linesize[2] + x] = 128;
            }
        frame->pts = index;
        avcodec_send_frame(encoder, frame);
        drain();
    }
    // A null frame starts draining; the last drain collects the packets the encoder held back.
    avcodec_send_frame(encoder, nullptr);
    drain();
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
}

}  // namespace zentrel::testing
