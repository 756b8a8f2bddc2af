/*
 * Checks the text helpers behind the screens: byte counts, numbers, percentages, relative times
 * and printf-style templates in English and Vietnamese, plus UUID and Base64 round trips. Each
 * language-dependent case builds a ScopedDesktopTexts for its language before calling the
 * formatter. One test holds formatNumber to ICU's output for every built-in catalog language. The
 * Localization tests use both the shared instance and a private one; the shared one is left on
 * English at the end.
 */
#include "doubles/ScopedDesktopTexts.hpp"
#include "platform/text/Base64.hpp"
#include "platform/text/BuiltInCatalogs.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "platform/text/RelativeDateFormatter.hpp"
#include "platform/text/Uuid.hpp"

#include <gtest/gtest.h>
#include <unicode/numberformatter.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace zentrel::platform {
namespace {

// One row per input: the same byte count and style must read as the english text under "en" and as
// the vietnamese text under "vi".
struct ByteCountCase {
    std::int64_t bytes;
    ByteCountStyle style;
    const char* english;
    const char* vietnamese;
};

// Sizes as the screens get them, in both languages of the window.
TEST(ByteCountFormatterTest, WritesSizesInTheWindowsLanguage) {
    constexpr auto file = ByteCountStyle::file;
    constexpr auto memory = ByteCountStyle::memory;
    // File sizes step by 1000: whole KB, one decimal in MB, two in GB and TB, trailing zeros
    // dropped. So 1499 gives 1 KB, 1500 gives 2 KB, and 999,999 climbs to 1 MB instead of 1000 KB.
    // Memory sizes step by 1024: 1000 stays 1,000 bytes, and 2,190,433,321 / 1,073,741,824 gives
    // 2.04 GB. Zero reads 0 KB in both styles. Vietnamese writes a decimal comma, a dot for
    // thousands and byte without a plural.
    const ByteCountCase cases[] = {
        {0, file, "0 KB", "0 KB"},
        {0, memory, "0 KB", "0 KB"},
        {1, file, "1 byte", "1 byte"},
        {999, file, "999 bytes", "999 byte"},
        {1000, file, "1 KB", "1 KB"},
        {1499, file, "1 KB", "1 KB"},
        {1500, file, "2 KB", "2 KB"},
        {999'499, file, "999 KB", "999 KB"},
        {999'999, file, "1 MB", "1 MB"},
        {1'500'000, file, "1.5 MB", "1,5 MB"},
        {2'000'000, file, "2 MB", "2 MB"},
        {17'600'000, file, "17.6 MB", "17,6 MB"},
        {243'000'000, file, "243 MB", "243 MB"},
        {55'060'000'000, file, "55.06 GB", "55,06 GB"},
        {270'550'000'000, file, "270.55 GB", "270,55 GB"},
        {1'234'567'890, file, "1.23 GB", "1,23 GB"},
        {1'200'000'000, file, "1.2 GB", "1,2 GB"},
        {1'234'500'000'000, file, "1.23 TB", "1,23 TB"},
        {5'000'000'000'000, file, "5 TB", "5 TB"},
        {-1'500'000, file, "-1.5 MB", "-1,5 MB"},
        {-17'600'000, file, "-17.6 MB", "-17,6 MB"},
        {1024, memory, "1 KB", "1 KB"},
        {1000, memory, "1,000 bytes", "1.000 byte"},
        {1536LL * 1024, memory, "1.5 MB", "1,5 MB"},
        {2'190'433'321, memory, "2.04 GB", "2,04 GB"},
        {25'275'865'006, memory, "23.54 GB", "23,54 GB"},
        {16LL * 1024 * 1024 * 1024, memory, "16 GB", "16 GB"},
    };
    // column is a pointer to member, so each.*column picks the expected text of the language being
    // run.
    for (const auto& [language, column] : {std::pair{"en", &ByteCountCase::english}, std::pair{"vi", &ByteCountCase::vietnamese}}) {
        // Sets the language that the formatting calls of this pass see.
        const testing::ScopedDesktopTexts texts(language);
        for (const auto& each : cases) EXPECT_EQ(formatByteCount(each.bytes, each.style), each.*column) << language << " " << each.bytes;
    }
}

struct NumberCase {
    double value;
    int maxFractionDigits;
    const char* english;
    const char* vietnamese;
};

TEST(NumberFormatterTest, GroupsThousandsAndWritesDecimalsInTheWindowsLanguage) {
    // Grouping starts at four digits and halves round up: 2.5 with no fraction digits gives 3.
    // Trailing zeros are trimmed: 3.10 with two allowed gives 3.1.
    const NumberCase cases[] = {
        {0, 0, "0", "0"},
        {1, 0, "1", "1"},
        {999, 0, "999", "999"},
        {1000, 0, "1,000", "1.000"},
        {17.6, 1, "17.6", "17,6"},
        {1234.5, 1, "1,234.5", "1.234,5"},
        {1'234'567, 0, "1,234,567", "1.234.567"},
        {2.5, 0, "3", "3"},
        {-1234.56, 2, "-1,234.56", "-1.234,56"},
        {3.10, 2, "3.1", "3,1"},
    };
    for (const auto& [language, column] : {std::pair{"en", &NumberCase::english}, std::pair{"vi", &NumberCase::vietnamese}}) {
        const testing::ScopedDesktopTexts texts(language);
        for (const auto& each : cases) EXPECT_EQ(formatNumber(each.value, each.maxFractionDigits), each.*column) << language << " " << each.value;
        // The third argument is a minimum count of fraction digits, which keeps the zero that 3.10
        // loses above: 5 with one required digit reads 5.0.
        EXPECT_EQ(formatNumber(5, 1, 1), language == std::string("en") ? "5.0" : "5,0");
        EXPECT_EQ(formatCount(1'234'567), language == std::string("en") ? "1,234,567" : "1.234.567");
        // The percent form is the same in both languages.
        EXPECT_EQ(formatPercent(42), "42%");
    }
}

// What the Unicode locale data makes of a number in `language`, rounded half up.
std::string icuFormatted(const char* language, double value, int maxFraction, int minFraction) {
    // status is threaded through both the formatting and the string conversion, and the result is
    // appended to text as UTF-8.
    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    icu::number::NumberFormatter::with()
        .precision(icu::number::Precision::minMaxFraction(minFraction, maxFraction))
        .roundingMode(UNUM_ROUND_HALFUP)
        .grouping(UNUM_GROUPING_AUTO)
        .locale(icu::Locale(language))
        .formatDouble(value, status)
        .toString(status)
        .toUTF8String(text);
    return text;
}

// Every language of the catalogs writes numbers as its locale data does: halves
// of the shortest decimal form rounded up, long and negative numbers, too.
TEST(NumberFormatterTest, WritesNumbersAsTheLocaleDataOfEachCatalogLanguage) {
    // A fixed seed keeps the 400 random values the same on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(74);
    // These values sit on a half at two or three decimals, and binary stores them slightly off it,
    // as with 2.675 and 1.005. Zero, negative zero, tiny values and values in the trillions are
    // added.
    std::vector<double> values = {0.005, 1.005, 2.675, 0.95, 9.995, 999.95, 999'999.5, 0.0004, 1e15, 123456789012.345,
                                  -0.4, -0.0, 1e-7, 4.35, 1.45, 33.45};
    for (int i = 0; i < 400; ++i) {
        // The exponent is uniform in [-4, 13), so magnitudes spread evenly over orders from 0.0001
        // to just under 10^13. Every fifth value (i = 0, 5, 10, ...) is negated, 80 of the 400.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-4, 13)(random));
        values.push_back(i % 5 == 0 ? -magnitude : magnitude);
    }
    for (const auto& catalog : builtInCatalogs()) {
        const std::string language(catalog.language);
        const testing::ScopedDesktopTexts texts(language);
        // minFraction takes only 0 and 2 while within maxFraction, giving the pairs (0,0), (1,0),
        // (2,0), (2,2), (3,0) and (3,2). ASSERT_EQ stops at the first mismatch instead of
        // reporting thousands.
        for (const double value : values)
            for (int maxFraction = 0; maxFraction <= 3; ++maxFraction)
                for (int minFraction = 0; minFraction <= maxFraction; minFraction += 2)
                    ASSERT_EQ(formatNumber(value, maxFraction, minFraction),
                              icuFormatted(language.c_str(), value, maxFraction, minFraction))
                        << language << " " << value << " " << maxFraction << " " << minFraction;
    }
}

TEST(UuidTest, RandomIdsAreVersion4AndParseBack) {
    std::set<std::string> seen;
    // A version 4 text is 36 characters, 32 hex digits and four hyphens, with the version digit at
    // index 14. Each id must parse back to an equal value.
    for (int i = 0; i < 100; ++i) {
        auto id = Uuid::random();
        auto text = id.string();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4');
        EXPECT_EQ(Uuid::parse(text), id);
        seen.insert(text);
    }
    // The set holds 100 only if all 100 texts differ.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(UuidTest, ParseAcceptsLowerCaseAndRejectsMalformedText) {
    // Lower-case input parses, while string() writes upper case.
    auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Text is rejected for a misplaced hyphen, a non-hex digit or being empty. A
    // default-constructed Uuid is nil.
    EXPECT_FALSE(Uuid::parse("E621E1F8C36C-495A-93FC-0C247A3E6E5F0"));
    EXPECT_FALSE(Uuid::parse("G621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_FALSE(Uuid::parse(""));
    EXPECT_TRUE(Uuid().isNil());
}

TEST(Base64Test, RoundTripsEveryPaddingLength) {
    // Lengths 0 to 7 cover every remainder modulo 3, so encodings with no, one and two padding
    // characters all decode back. Bytes start at 250, and the seventh wraps to 0.
    for (std::size_t n = 0; n < 8; ++n) {
        Bytes bytes;
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(250 + i));
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    }
    EXPECT_EQ(base64Encode(bytesOf("Man")), "TWFu");
    EXPECT_EQ(base64Encode(bytesOf("Ma")), "TWE=");
    // Decoding fails for a length that is not a multiple of four, padding before the end, and a
    // character outside the alphabet.
    EXPECT_FALSE(base64Decode("TWF"));
    EXPECT_FALSE(base64Decode("T=Fu"));
    EXPECT_FALSE(base64Decode("TW!u"));
}

TEST(LocalizationTest, MissingTranslationReturnsTheKey) {
    // This test changes the shared instance's language and ends by setting English again.
    Localization& l10n = Localization::shared();
    l10n.addTranslations("vi", {{"Settings", "Cài đặt"}});
    l10n.setLanguage("vi");
    EXPECT_EQ(localized("Settings"), "Cài đặt");
    EXPECT_EQ(localized("Untranslated"), "Untranslated");
    l10n.setLanguage("en");
    EXPECT_EQ(localized("Settings"), "Settings");
}

TEST(LocalizationTest, APartlyTranslatedLanguageShowsEnglishForWhatItLeavesOut) {
    // A private instance keeps these catalogs out of the shared one. Keys need not be English,
    // since the English catalog translates them too.
    Localization l10n;
    l10n.addTranslations("en", {{"Dọn dẹp", "Clean Up"}, {"Scanning your Mac", "Scanning your computer"}});
    l10n.addTranslations("fr", {{"Dọn dẹp", "Nettoyer"}});
    l10n.setLanguage("fr");
    EXPECT_EQ(l10n.lookup("Dọn dẹp"), "Nettoyer");
    // French lacks this key, so the English catalog's text is used. A key found in no catalog
    // comes back as itself.
    EXPECT_EQ(l10n.lookup("Scanning your Mac"), "Scanning your computer");
    EXPECT_EQ(l10n.lookup("In no catalog"), "In no catalog");
}

TEST(RelativeDateTest, UnderAMinuteIsNowAndLongerTakesTheLargestUnit) {
    // now is fixed, and every other time is an offset from it in seconds.
    const auto now = Date::fromTimeIntervalSince1970(1'700'000'000);
    EXPECT_EQ(formatRelativeAbbreviated(now, now, "en"), "now");
    EXPECT_EQ(formatRelativeFull(now.addingTimeInterval(-42), now, "en"), "now");
    EXPECT_EQ(formatRelativeAbbreviated(now.addingTimeInterval(-2 * 3600), now, "en"), "2 hr. ago");
    // 23 hours and 5 seconds ahead still reads in hours, with the extra seconds dropped.
    EXPECT_EQ(formatRelativeFull(now.addingTimeInterval(23 * 3600 + 5), now, "en"), "in 23 hours");
    EXPECT_NE(formatRelativeAbbreviated(now, now, "vi"), "now") << "Vietnamese has its own word";
    // isJustNow holds strictly inside a minute on either side: plus or minus 59 s is just now,
    // plus or minus 60 s is not.
    for (const double seconds : {0.0, -59.0, 59.0}) EXPECT_TRUE(isJustNow(now.addingTimeInterval(seconds), now)) << seconds;
    for (const double seconds : {-60.0, 60.0}) EXPECT_FALSE(isJustNow(now.addingTimeInterval(seconds), now)) << seconds;
}

TEST(LocalizationTest, FormatsFillSlotsInOrderOrByNumber) {
    // %lld and %@ each take the next string in order. %1$ and %2$ pick an argument by number, so a
    // template can reorder them. A $ outside a numbered slot, as in $5, is copied unchanged.
    EXPECT_EQ(localizedFormat("%lld items, %@", {"3", "2 MB"}), "3 items, 2 MB");
    EXPECT_EQ(localizedFormat("%1$lld of %2$lld items", {"3", "7"}), "3 of 7 items");
    EXPECT_EQ(localizedFormat("%2$@ / %1$@ costs $5", {"a", "b"}), "b / a costs $5");
    EXPECT_EQ(localizedFormat("$5 for %@", {"you"}), "$5 for you");
}

}  // namespace
}  // namespace zentrel::platform
