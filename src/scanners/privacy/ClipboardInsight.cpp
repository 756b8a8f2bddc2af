/*
 * Checks clipboard text for privacy risks. It reads at most 4000 characters, runs ICU-based tests
 * for passwords, tokens, e-mail addresses, links and card numbers, and puts their localized labels
 * into one summary. When a language model is available, it also sends the model the first 500
 * characters. clipboardInsight merges both results: the model's sentence replaces the summary only
 * when the model found something, and its labels are added without duplicates.
 */
#include "scanners/privacy/ClipboardInsight.hpp"

#include "platform/text/Localization.hpp"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace zentrel::scanners {

namespace {

constexpr std::size_t kClipboardLimit = 4000;
// Only this many characters of the clipboard text go into the model's prompt.
constexpr std::size_t kModelPromptLimit = 500;

// All of these share one label; any_of stops at the first pattern that matches.
const char* const kTokenPatterns[] = {
    "sk-[a-zA-Z0-9]{20,}",
    "ghp_[a-zA-Z0-9]{20,}",
    "xox[baprs]-[a-zA-Z0-9-]{10,}",
    "AKIA[0-9A-Z]{16}",
    "eyJ[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+",
};
const char* const kEmailPattern = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}";
// Four groups of four digits, each group optionally followed by one space or hyphen, between word
// boundaries.
const char* const kCardPattern = "\\b\\d{4}[\\s-]?\\d{4}[\\s-]?\\d{4}[\\s-]?\\d{4}\\b";

icu::UnicodeString unicode(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

// A new matcher is built for each call. A pattern that fails to compile, or an error while
// searching, counts as no match.
bool found(const char* pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(new icu::RegexMatcher(icu::UnicodeString(pattern), text, 0, status));
    if (U_FAILURE(status)) return false;
    const bool matched = matcher->find(status);
    return U_SUCCESS(status) && matched;
}

// Trimmed of white space and line breaks at both ends.
icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    // Moves by code points, so surrogate pairs are never split at either end.
    int32_t begin = 0, end = text.length();
    while (begin < end && u_isUWhiteSpace(text.char32At(begin))) begin = text.moveIndex32(begin, 1);
    while (end > begin) {
        const int32_t previous = text.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(text.char32At(previous))) break;
        end = previous;
    }
    return icu::UnicodeString(text, begin, end - begin);
}

bool looksLikePassword(const icu::UnicodeString& text) {
    const auto candidate = trimmed(text);
    const int32_t length = candidate.countChar32();
    // The length counts code points after trimming, and any inner space rejects the text. For
    // example, "Tr0ub4dor" has 9 characters with an upper-case letter, a lower-case letter and a
    // digit, so it passes; "ab1 CD2efg" fails.
    if (length < 8 || length > 128 || candidate.indexOf(static_cast<UChar>(0x20)) >= 0) return false;
    bool upper = false, lower = false, digit = false;
    for (int32_t at = 0; at < candidate.length(); at = candidate.moveIndex32(at, 1)) {
        const UChar32 c = candidate.char32At(at);
        upper = upper || u_isupper(c);
        lower = lower || u_islower(c);
        digit = digit || u_isdigit(c);
    }
    return upper && lower && digit;
}

// Numeric characters are counted across the whole text, and only a count from 13 to 19 goes on to
// the regex. For example, "4111 1111 1111 1111" has 16 digits and matches.
bool looksLikeCardNumber(const icu::UnicodeString& text) {
    int numerals = 0;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const auto type = u_charType(text.char32At(at));
        if (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER) ++numerals;
    }
    return numerals >= 13 && numerals <= 19 && found(kCardPattern, text);
}

// Lower-cases with ICU's full Unicode mapping, not byte by byte.
std::string lowercased(std::string text) {
    std::string lower;
    unicode(text).toLower().toUTF8String(lower);
    return lower;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string trimmedUtf8(const std::string& text) {
    std::string result;
    trimmed(unicode(text)).toUTF8String(result);
    return result;
}

}  // namespace

// Missing or empty clipboard text gives an empty string, which clipboardInsight treats as an empty
// clipboard.
std::string readClipboardString(const platform::Clipboard& clipboard) {
    auto text = clipboard.text();
    if (!text || text->empty()) return {};
    return platform::prefixOfCharacters(*text, kClipboardLimit);
}

PatternFindings detectSensitivePatterns(const std::string& text) {
    const auto unicodeText = unicode(text);
    std::vector<std::string> findings;
    // Labels are added in a fixed order: password, token, e-mail, link, card.
    if (looksLikePassword(unicodeText)) findings.push_back(platform::localized("Possible password"));
    if (std::any_of(std::begin(kTokenPatterns), std::end(kTokenPatterns),
                    [&](const char* pattern) { return found(pattern, unicodeText); })) {
        findings.push_back(platform::localized("Possible API key or token"));
    }
    if (found(kEmailPattern, unicodeText)) findings.push_back(platform::localized("Email address"));
    // "http" is looked for in any case and "://" as written, anywhere in the text, not necessarily
    // together.
    if (lowercased(text).find("http") != std::string::npos && text.find("://") != std::string::npos) {
        findings.push_back(platform::localized("URL with tracking potential"));
    }
    if (looksLikeCardNumber(unicodeText)) findings.push_back(platform::localized("Possible card number"));

    if (findings.empty()) return {platform::localized("No sensitive patterns detected in clipboard"), false, {}};
    std::string summary = platform::localized("Detected: %@");
    // Only the first "%@" of the localized template is filled.
    if (auto slot = summary.find("%@"); slot != std::string::npos) {
        summary.replace(slot, 2, joined(findings));
    } else {
        summary.append(" ").append(joined(findings));  // a translation without its slot
    }
    return {summary, true, findings};
}

std::optional<PatternFindings> analyzeClipboardWithLanguageModel(const std::string& text, LanguageModel* model) {
    // With no model, or one that is unavailable, the result is none and clipboardInsight keeps the
    // pattern results alone.
    if (!model || !model->isAvailable()) return std::nullopt;
    const std::string instructions =
        "You analyze clipboard text for privacy risks on-device.\n"
        "Identify: passwords, API keys, tokens, emails, credit card numbers, tracking URLs.\n"
        "Respond in one short sentence listing findings only. If nothing sensitive, say \"No sensitive content\".\n"
        "Never repeat the full clipboard text.";
    const auto prompt =
        "Analyze this clipboard snippet for privacy risks:\n" + platform::prefixOfCharacters(text, kModelPromptLimit);
    auto response = model->respond(instructions, prompt);
    if (!response) return std::nullopt;
    const auto reply = trimmedUtf8(*response);
    // A reply that mentions "no sensitive" in any case counts as clean, and the trimmed reply
    // becomes the summary.
    if (lowercased(reply).find("no sensitive") != std::string::npos) return PatternFindings{reply, false, {}};
    // The model's findings are a single generic label, whatever it listed.
    return PatternFindings{reply, true, {platform::localized("AI-detected sensitive content")}};
}

ClipboardInsight clipboardInsight(const platform::Clipboard& clipboard, LanguageModel* model) {
    const auto text = readClipboardString(clipboard);
    // The character count stays 0 and no tests run.
    if (text.empty()) return {platform::localized("Clipboard is empty"), false, 0, {}};
    const auto patterns = detectSensitivePatterns(text);
    const auto verdict = analyzeClipboardWithLanguageModel(text, model);
    // The character count is in code points of the text after it was cut to the limit.
    ClipboardInsight insight{patterns.summary, patterns.found, unicode(text).countChar32(), patterns.findings};
    if (verdict) {
        // Either source is enough for hasFindings, and a clean model verdict does not clear
        // pattern findings.
        insight.hasFindings = patterns.found || verdict->found;
        if (verdict->found) insight.summary = verdict->summary;
        for (const auto& finding : verdict->findings)
            if (std::find(insight.findings.begin(), insight.findings.end(), finding) == insight.findings.end())
                insight.findings.push_back(finding);
    }
    return insight;
}

}  // namespace zentrel::scanners
