#pragma once
// Little-endian writing and reading of the fixed-size fields the duplicate
// finder's cache files are made of, and raw forms of hexadecimal digests.
// The reader checks no bounds: callers check the length first.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentrel::scanners {

class ByteWriter {
public:
    template <typename T>
    void put(T value) {
        using U = std::make_unsigned_t<T>;
        auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i, bits = static_cast<U>(bits >> 8))
            bytes.push_back(static_cast<char>(bits & 0xff));
    }
    void put(std::string_view raw) { bytes.append(raw); }

    std::string bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    template <typename T>
    T get() {
        using U = std::make_unsigned_t<T>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i)));
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    std::string_view raw(std::size_t count) {
        const auto part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

inline constexpr std::size_t kRawDigestBytes = 32;

// Whether `text` is a SHA-256 digest in lower-case hexadecimal.
[[nodiscard]] inline bool isHexDigest(std::string_view text) {
    return text.size() == 2 * kRawDigestBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The bytes a hexadecimal digest spells; `hex` holds hexadecimal digits only.
[[nodiscard]] inline std::string rawDigest(std::string_view hex) {
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string raw;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) raw.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    return raw;
}

// Lower-case hexadecimal text of raw bytes.
[[nodiscard]] inline std::string hexOfRaw(std::string_view raw) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(raw.size() * 2);
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xf]);
    }
    return hex;
}

}  // namespace zentrel::scanners
