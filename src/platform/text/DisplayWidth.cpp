#include "platform/text/DisplayWidth.hpp"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <locale.h>

namespace zentrel::platform {

namespace {

constexpr std::int32_t kNotUtf8 = -1;

struct Decoded {
    std::int32_t codePoint;
    std::size_t length;
};

// The code point at `at` and its length; for bytes that are not UTF-8, kNotUtf8
// with the length of their longest valid start, which a terminal shows as one
// replacement character.
Decoded decodedAt(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t trailing = 0;
    std::int32_t codePoint = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {kNotUtf8, 1};
    }
    std::size_t length = 1;
    for (; trailing > 0; --trailing, ++length, low = 0x80, high = 0xBF) {
        if (at + length >= utf8.size()) return {kNotUtf8, length};
        const auto next = static_cast<std::uint8_t>(utf8[at + length]);
        if (next < low || next > high) return {kNotUtf8, length};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

// Columns of a character beyond ASCII by the C library's Unicode tables:
// marks, format and control characters none, wide and full-width ones two.
std::size_t columnsBeyondAscii(std::int32_t codePoint) {
    constexpr std::int32_t kSoftHyphen = 0xAD;  // a format character the C library gives one column
    if (codePoint == kSoftHyphen) return 0;
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (unicode == locale_t{}) return 1;
    const locale_t before = ::uselocale(unicode);
    const int width = ::wcwidth(static_cast<wchar_t>(codePoint));
    ::uselocale(before);
    if (width >= 0) return static_cast<std::size_t>(width);
    return codePoint < 0xA0 ? 0 : 1;  // C1 controls take none; unassigned characters show as one
}

std::size_t columnsOf(std::int32_t codePoint) {
    if (codePoint == kNotUtf8) return 1;
    if (codePoint < 0x80) return codePoint >= 0x20 && codePoint < 0x7F ? 1 : 0;
    return columnsBeyondAscii(codePoint);
}

}  // namespace

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [codePoint, length] = decodedAt(utf8, at);
        width += columnsOf(codePoint);
        at += length;
    }
    return width;
}

std::string paddedToWidth(std::string_view text, std::size_t width, std::size_t minimumGap) {
    const auto taken = displayWidth(text);
    std::string padded(text);
    padded.append(std::max(width > taken ? width - taken : 0, minimumGap), ' ');
    return padded;
}

}  // namespace zentrel::platform
