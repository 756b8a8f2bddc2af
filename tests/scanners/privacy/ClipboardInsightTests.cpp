#include "scanners/privacy/ClipboardInsight.hpp"

#include "platform/desktop/MemoryClipboard.hpp"

#include <gtest/gtest.h>

namespace zentrel::scanners {
namespace {

class ScriptedModel final : public LanguageModel {
public:
    explicit ScriptedModel(std::optional<std::string> reply) : reply_(std::move(reply)) {}
    [[nodiscard]] bool isAvailable() const override { return true; }
    [[nodiscard]] std::optional<std::string> respond(const std::string&, const std::string& prompt) override {
        lastPrompt = prompt;
        return reply_;
    }
    std::string lastPrompt;

private:
    std::optional<std::string> reply_;
};

TEST(SensitivePatternsTest, EachTestAndItsBoundaries) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Abcdef12", {"Possible password"}},
        {"Abc def12", {}},
        {"  Abcdef12\n", {"Possible password"}},
        {"A1" + std::string(127, 'b'), {}},
        {"A1" + std::string(126, 'b'), {"Possible password"}},
        {"key sk-abcdefghijklmnopqrstuvwxyz here", {"Possible API key or token"}},
        {"token AKIAABCDEFGHIJKLMNOP", {"Possible API key or token"}},
        {"mail me at someone@example.org please", {"Email address"}},
        {"see https://t.example/x?utm=1 now", {"URL with tracking potential"}},
        {"card 4111 1111 1111 1111 ok", {"Possible card number"}},
        {"card 4111-1111-1111-1111 ok", {"Possible card number"}},
        {"ref 4111 1111 1111 ok", {}},
        {"just some words", {}},
    };
    for (const auto& [text, expected] : cases) {
        auto result = detectSensitivePatterns(text);
        EXPECT_EQ(result.findings, expected) << text;
        EXPECT_EQ(result.found, !expected.empty()) << text;
    }
    EXPECT_EQ(detectSensitivePatterns("nothing here").summary, "No sensitive patterns detected in clipboard");
    EXPECT_EQ(detectSensitivePatterns("a@b.co and http://x").summary,
              "Detected: Email address, URL with tracking potential");
}

TEST(ClipboardInsightTest, ReadsCutsAndCombinesWithTheModel) {
    platform::MemoryClipboard clipboard;
    auto empty = clipboardInsight(clipboard, nullptr);
    EXPECT_EQ(empty.summary, "Clipboard is empty");
    EXPECT_FALSE(empty.hasFindings);

    clipboard.contents = std::string(4100, 'x');
    EXPECT_EQ(clipboardInsight(clipboard, nullptr).characterCount, 4000);

    // The model's "nothing" does not hide a pattern's finding.
    clipboard.contents = "someone@example.org";
    ScriptedModel calm("No sensitive content.");
    auto insight = clipboardInsight(clipboard, &calm);
    EXPECT_TRUE(insight.hasFindings);
    EXPECT_EQ(insight.summary, "Detected: Email address");
    EXPECT_EQ(calm.lastPrompt, "Analyze this clipboard snippet for privacy risks:\nsomeone@example.org");

    clipboard.contents = "plain words";
    ScriptedModel alarmed("  Looks like a recovery phrase.\n");
    auto flagged = clipboardInsight(clipboard, &alarmed);
    EXPECT_TRUE(flagged.hasFindings);
    EXPECT_EQ(flagged.summary, "Looks like a recovery phrase.");
    EXPECT_EQ(flagged.findings, std::vector<std::string>{"AI-detected sensitive content"});
}

}  // namespace
}  // namespace zentrel::scanners
