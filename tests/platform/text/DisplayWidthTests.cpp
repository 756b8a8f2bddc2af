#include "platform/text/DisplayWidth.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentrel::platform {
namespace {

TEST(DisplayWidth, CountsColumnsNotBytes) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"Items Found:", 12},
        {"S\u1ed1 m\u1ee5c t\u00ecm th\u1ea5y:", 16},     // precomposed Vietnamese letters: one column each
        {"To\u0302\u0309ng", 4},                          // combining marks take none
        {"\u65e5\u672c", 4},                              // wide characters take two
        {"a\u200bb", 2},                                  // a format character takes none
        {"\xff", 1},                                      // a byte that is not UTF-8 shows as one replacement
    };
    for (const auto& [text, columns] : cases) EXPECT_EQ(displayWidth(text), columns) << text;
}

TEST(DisplayWidth, PadsToColumnsWithAtLeastTheGap) {
    EXPECT_EQ(paddedToWidth("T\u1ed5ng:", 8), "T\u1ed5ng:   ");
    EXPECT_EQ(paddedToWidth("Selected to Clean:", 16, 1), "Selected to Clean: ");
    EXPECT_EQ(paddedToWidth("keep", 6), "keep  ");
}

// The columns of a text by ICU's Unicode data: none for marks, format and
// control characters, two for wide and full-width ones, one for each
// replacement of bytes that are not UTF-8.
std::size_t unicodeColumns(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::size_t columns = 0;
    for (std::int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            ++columns;
            continue;
        }
        const auto type = u_charType(c);
        if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR || type == U_CONTROL_CHAR) continue;
        const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
    }
    return columns;
}

// The scripts the catalogs and file names bring: Latin with Vietnamese's
// letters and marks, CJK, Hangul, full-width forms, zero-width characters,
// emoji; and bytes that are not UTF-8.
TEST(DisplayWidth, GivesEachCharacterTheColumnsOfTheUnicodeData) {
    const std::pair<UChar32, UChar32> ranges[] = {{0x00, 0x24F},    {0x300, 0x36F},   {0x1EA0, 0x1EF9}, {0x2000, 0x206F},
                                                  {0x3000, 0x30FF}, {0x4E00, 0x4FFF}, {0xAC00, 0xAD00}, {0xFE00, 0xFE0F},
                                                  {0xFF00, 0xFFEF}, {0x1F300, 0x1F64F}};
    std::vector<std::string> texts = {"\xe6\x97", "\xed\xa0\x80", "\xf0\x9f\x98", "\xc0\xaf", "a\xe6z", "\xf4\x90\x80\x80"};
    for (const auto& [first, last] : ranges) {
        for (UChar32 c = first; c <= last; ++c) {
            char bytes[4];
            std::int32_t length = 0;
            U8_APPEND_UNSAFE(bytes, length, c);
            texts.emplace_back(bytes, static_cast<std::size_t>(length));
        }
    }
    for (const auto& text : texts) EXPECT_EQ(displayWidth(text), unicodeColumns(text)) << testing::PrintToString(text);
}

}  // namespace
}  // namespace zentrel::platform
