#include "platform/text/NumberFormatter.hpp"

#include "platform/text/Localization.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zentrel::platform {

namespace {

// The separators of each language the catalogs carry, as the Unicode locale
// data writes them; a language without an entry writes numbers as English does.
struct NumberSymbols {
    std::string_view language;
    char decimal;
    char group;
};

constexpr NumberSymbols kSymbols[] = {{"en", '.', ','}, {"vi", ',', '.'}};

const NumberSymbols& symbolsOf(std::string_view language) {
    for (const auto& symbols : kSymbols)
        if (symbols.language == language) return symbols;
    return kSymbols[0];
}

// Whole digits with the group separator between thousands, once there are four.
std::string grouped(std::string_view integer, char group) {
    std::string text;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && integer.size() >= 4 && (integer.size() - i) % 3 == 0) text += group;
        text += integer[i];
    }
    return text;
}

// The decimal digits of |value| and the power of ten of the first one: the
// fewest that read back as the same double, so 1.005 is "1005" at 0. The C
// library rounds correctly both ways; it is asked rather than std::to_chars,
// which would bring the maths library into every program that writes a number.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits shortestDigits(double magnitude) {
    char text[40];
    for (int precision = 0;; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
        if (precision >= 16 || std::strtod(text, nullptr) == magnitude) break;
    }
    const std::string_view written(text);
    const auto e = written.find('e');
    Digits result;
    // The locale's decimal point is whatever stands between the digits.
    for (const char c : written.substr(0, e))
        if (c >= '0' && c <= '9') result.digits += c;
    result.exponent = std::atoi(text + e + 1);
    return result;
}

// `magnitude` rounded half up to `maxFraction` decimals, without trailing
// zeros below `minFraction`, the thousands grouped.
std::string formatted(double magnitude, bool negative, int maxFraction, int minFraction, const NumberSymbols& symbols) {
    auto [digits, exponent] = shortestDigits(magnitude);
    // Whole digits then decimals, as one string of digits with the point after `whole` of them.
    std::string all;
    int whole = exponent + 1;
    if (whole <= 0) {
        all = std::string(static_cast<std::size_t>(1 - whole), '0') + digits;
        whole = 1;
    } else {
        all = digits;
        if (static_cast<int>(all.size()) < whole) all.append(static_cast<std::size_t>(whole) - all.size(), '0');
    }
    const auto kept = static_cast<std::size_t>(whole + maxFraction);
    if (all.size() > kept) {
        const bool up = all[kept] >= '5';
        all.resize(kept);
        for (std::size_t i = kept; up; --i) {
            if (i == 0) {
                all.insert(all.begin(), '1');
                ++whole;
                break;
            }
            if (all[i - 1] == '9') {
                all[i - 1] = '0';
            } else {
                ++all[i - 1];
                break;
            }
        }
    }
    auto fraction = all.substr(static_cast<std::size_t>(whole));
    while (static_cast<int>(fraction.size()) > minFraction && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (static_cast<int>(fraction.size()) < minFraction) fraction.append(static_cast<std::size_t>(minFraction) - fraction.size(), '0');
    auto integer = all.substr(0, static_cast<std::size_t>(whole));
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);

    auto text = (negative ? "-" : "") + grouped(integer, symbols.group);
    if (!fraction.empty()) text += symbols.decimal + fraction;
    return text;
}

std::string formatted(double value, int maxFraction, int minFraction) {
    const auto& symbols = symbolsOf(Localization::shared().language());
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-\u221E" : "\u221E";
    return formatted(std::fabs(value), std::signbit(value), maxFraction, minFraction, symbols);
}

}  // namespace

std::string formatNumber(double value, int maxFractionDigits, int minFractionDigits) {
    return formatted(value, maxFractionDigits, minFractionDigits);
}

std::string formatCount(long long value) {
    const auto& symbols = symbolsOf(Localization::shared().language());
    const auto magnitude = std::to_string(value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                    : static_cast<unsigned long long>(value));
    return (value < 0 ? "-" : "") + grouped(magnitude, symbols.group);
}

std::string formatPercent(long long percent) { return formatCount(percent) + "%"; }

}  // namespace zentrel::platform
