#include "scanners/pictures/PlainPngDecoder.hpp"

#include "scanners/media/shared/PictureFile.hpp"
#include "scanners/media/shared/ThumbnailBuilder.hpp"
#include "scanners/pictures/PictureGrey.hpp"

#include <libdeflate.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zentrel::scanners {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// What one call inflates at most, whatever the caller admitted.
constexpr std::uint64_t kMostInflatedBytes = std::uint64_t{1} << 30;
// No zlib stream inflates to more than about 1,032 times its length.
constexpr std::uint64_t kMostInflateRatio = 1032;

std::uint32_t bigEndian(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// A chunk's place in the file.
struct Chunk {
    std::array<char, 4> type;
    std::uint64_t dataAt;
    std::uint32_t length;
    // Whether its data and checksum lie within the file.
    bool complete;

    [[nodiscard]] bool is(std::string_view name) const { return std::string_view(type.data(), 4) == name; }
    // Critical chunks have an upper-case first letter.
    [[nodiscard]] bool critical() const { return (type[0] & 0x20) == 0; }
};

// The chunks in file order, read from the file as they are asked for; none
// once the file ends or a type is not four letters.
class ChunkReader {
public:
    explicit ChunkReader(PictureFile& file) : file_(file) {}

    std::optional<Chunk> next() {
        std::array<std::uint8_t, 8> head{};
        if (!file_.readAt(at_, head)) return std::nullopt;
        Chunk chunk{{}, at_ + 8, bigEndian(head.data()), false};
        for (int i = 0; i < 4; ++i) {
            // A chunk's type is four letters.
            if ((head[4 + i] | 0x20) < 'a' || (head[4 + i] | 0x20) > 'z') return std::nullopt;
            chunk.type[static_cast<std::size_t>(i)] = static_cast<char>(head[4 + i]);
        }
        chunk.complete =
            chunk.length <= 0x7FFFFFFFu && file_.sizeBytes() - chunk.dataAt >= std::uint64_t{chunk.length} + 4;
        at_ = chunk.dataAt + chunk.length + 4;
        return chunk;
    }

    // Reads the chunk's data to `into`; false when it cannot be read or its checksum does not match.
    bool read(const Chunk& chunk, std::uint8_t* into) {
        std::array<std::uint8_t, 4> stored{};
        if (!chunk.complete || !file_.readAt(chunk.dataAt, {into, chunk.length}) ||
            !file_.readAt(chunk.dataAt + chunk.length, stored))
            return false;
        const auto typeSum = libdeflate_crc32(0, chunk.type.data(), 4);
        return static_cast<std::uint32_t>(libdeflate_crc32(typeSum, into, chunk.length)) == bigEndian(stored.data());
    }

private:
    PictureFile& file_;
    std::uint64_t at_ = sizeof kSignature;
};

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
};

// The header of the kind read here; none for any other.
std::optional<Header> plainHeader(ChunkReader& chunks) {
    const auto chunk = chunks.next();
    std::array<std::uint8_t, 13> at{};
    if (!chunk || !chunk->is("IHDR") || chunk->length != at.size() || !chunks.read(*chunk, at.data()))
        return std::nullopt;
    const std::uint32_t width = bigEndian(at.data()), height = bigEndian(at.data() + 4);
    if (width < 1 || height < 1 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || at[8] != 8 || at[10] != 0 ||
        at[11] != 0 || at[12] != 0)
        return std::nullopt;
    switch (at[9]) {
    case 0: return Header{width, height, 1};
    case 2: return Header{width, height, 3};
    case 4: return Header{width, height, 2};
    case 6: return Header{width, height, 4};
    default: return std::nullopt;
    }
}

// The image data joined; none when a chunk before it could change the pixels
// (a transparent colour, a palette) or is critical and unknown here.
std::optional<std::vector<std::uint8_t>> imageData(ChunkReader& chunks, std::uint64_t fileBytes) {
    std::vector<std::uint8_t> joined;
    // The data is never longer than the file: the buffer grows only as it is filled.
    joined.reserve(static_cast<std::size_t>(fileBytes));
    bool inData = false;
    while (const auto chunk = chunks.next()) {
        if (!chunk->complete) return std::nullopt;
        if (chunk->is("IDAT")) {
            const auto end = joined.size();
            joined.resize(end + chunk->length);
            if (!chunks.read(*chunk, joined.data() + end)) return std::nullopt;
            inData = true;
            continue;
        }
        // The rows come from the first run of data chunks; libpng reads no further.
        if (inData) return joined;
        if (chunk->critical() || chunk->is("tRNS")) return std::nullopt;
    }
    return std::nullopt;
}

// Inflates exactly `size` bytes from a zlib stream with the largest window, the one every distance fits.
std::unique_ptr<std::uint8_t[]> inflated(const std::vector<std::uint8_t>& data, std::size_t size) {
    if (data.size() < 2 || (data[0] >> 4) != 7) return nullptr;
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) return nullptr;
    auto out = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::size_t read = 0, written = 0;
    if (libdeflate_zlib_decompress_ex(decompressor.get(), data.data(), data.size(), out.get(), size, &read,
                                      &written) != LIBDEFLATE_SUCCESS ||
        written != size)
        return nullptr;
    return out;
}

// Undoes a row's filter in place, given the row above (all zeros for the
// first). The pixel to the left is kept in registers: read back from the row,
// each byte would wait for the one before to be stored.
template <std::size_t kBpp>
bool unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length) {
    std::array<std::uint8_t, kBpp> left{}, corner{};
    const auto step = [&](std::size_t i, auto predict) {
        for (std::size_t c = 0; c < kBpp; ++c) {
            const std::uint8_t up = above[i + c];
            left[c] = static_cast<std::uint8_t>(row[i + c] + predict(left[c], up, corner[c]));
            row[i + c] = left[c];
            corner[c] = up;
        }
    };
    const auto each = [&](auto predict) {
        for (std::size_t i = 0; i < length; i += kBpp) step(i, predict);
    };
    switch (filter) {
    case 0: return true;
    case 1: each([](int a, int, int) { return a; }); return true;
    case 2: each([](int, int b, int) { return b; }); return true;
    case 3: each([](int a, int b, int) { return (a + b) >> 1; }); return true;
    case 4:
        each([](int a, int b, int c) {
            const int toA = std::abs(b - c), toB = std::abs(a - c), toC = std::abs(a + b - 2 * c);
            return toA <= toB && toA <= toC ? a : toB <= toC ? b : c;
        });
        return true;
    default: return false;
    }
}

bool unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length, int channels) {
    switch (channels) {
    case 1: return unfilter<1>(filter, row, above, length);
    case 2: return unfilter<2>(filter, row, above, length);
    case 3: return unfilter<3>(filter, row, above, length);
    default: return unfilter<4>(filter, row, above, length);
    }
}

// A row of samples made grey as the libpng decoder makes them.
void greyRow(const std::uint8_t* row, int channels, std::uint8_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = row + x * static_cast<std::size_t>(channels);
        const unsigned grey = channels >= 3 ? luma(pixel[0], pixel[1], pixel[2]) : pixel[0];
        const bool alpha = channels == 2 || channels == 4;
        out[x] = alpha ? overBlack(grey, pixel[channels - 1]) : static_cast<std::uint8_t>(grey);
    }
}

}  // namespace

std::uint64_t plainPngBytes(std::uint64_t fileBytes, std::uint64_t rowBytes, std::uint64_t height) {
    return fileBytes + rowBytes * height + rowBytes;
}

bool pngChunksBeforeImageDataFit(PictureFile& file) {
    ChunkReader chunks(file);
    while (const auto chunk = chunks.next()) {
        // The image data is read as the rows need it, never made room for whole.
        if (chunk->is("IDAT")) return true;
        if (!chunk->complete) return false;
    }
    return false;
}

std::optional<DecodedPicture> decodePlainPng(PictureFile& file, int side) {
    std::array<std::uint8_t, sizeof kSignature> signature{};
    if (!file.readAt(0, signature) || std::memcmp(signature.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    ChunkReader chunks(file);
    const auto header = plainHeader(chunks);
    if (!header) return std::nullopt;
    const std::size_t stride = std::size_t{header->width} * static_cast<std::size_t>(header->channels);
    const std::uint64_t rawBytes = (std::uint64_t{stride} + 1) * header->height;
    if (rawBytes > kMostInflatedBytes) return std::nullopt;
    const auto data = imageData(chunks, file.sizeBytes());
    // Rows the data could never fill get no room: a small file cannot claim a large picture's memory.
    if (!data || rawBytes > data->size() * kMostInflateRatio + 1024) return std::nullopt;
    const auto raw = inflated(*data, static_cast<std::size_t>(rawBytes));
    if (!raw) return std::nullopt;

    ThumbnailBuilder builder(static_cast<int>(header->width), static_cast<int>(header->height), side);
    const std::vector<std::uint8_t> zeros(stride);
    std::vector<std::uint8_t> grey(header->width);
    const std::uint8_t* above = zeros.data();
    for (std::uint32_t y = 0; y < header->height; ++y) {
        std::uint8_t* row = raw.get() + y * (stride + 1);
        if (!unfilter(row[0], row + 1, above, stride, header->channels)) return std::nullopt;
        if (header->channels == 1) {
            builder.addRow(row + 1);
        } else {
            greyRow(row + 1, header->channels, grey.data(), header->width);
            builder.addRow(grey.data());
        }
        above = row + 1;
    }
    DecodedPicture picture;
    picture.width = static_cast<int>(header->width);
    picture.height = static_cast<int>(header->height);
    picture.image = {side, side, builder.finish()};
    return picture;
}

}  // namespace zentrel::scanners
