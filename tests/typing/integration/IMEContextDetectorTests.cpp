/*
 * Tests that IMEContextDetector builds an IMEContext from an in-memory accessibility tree, and
 * that AccessibilityTextWriter rewrites only the trailing word of focused text fields. FakeTree
 * keeps every attribute in one map keyed by element handle and attribute name. A missing key reads
 * as an absent attribute, and setStringAttribute writes into the same map, so a writer's result
 * can be read back. The tests change the tree between capture calls on one detector, and the
 * changed results show that each capture reads the tree again.
 */
#include "typing/integration/IMEContextDetector.hpp"

#include <gtest/gtest.h>

#include <map>

namespace zentrel::typing {
namespace {

using platform::AccessibilityElement;
using platform::AccessibilityValue;

// A small tree: element 1 is system-wide, 2 the focused field, 10 the
// frontmost application, 11 its focused window, 12 its main window.
class FakeTree final : public platform::AccessibilityElements {
public:
    // Tests key their attributes on these fixed handles: 1 for system-wide and 10 for any process
    // id passed to application.
    [[nodiscard]] AccessibilityElement systemWide() const override { return {1}; }
    [[nodiscard]] AccessibilityElement application(std::int64_t) const override { return {10}; }
    [[nodiscard]] std::optional<AccessibilityValue> attribute(AccessibilityElement element,
                                                              const std::string& name) const override {
        // A (handle, name) pair that was never set yields nullopt, which is how a test makes an
        // element lack an attribute.
        const auto found = values.find({element.handle, name});
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    bool setStringAttribute(AccessibilityElement element, const std::string& name, const std::string& value) override {
        // With refuseWrites set, the write fails and the map is left untouched, modelling a field
        // that rejects a new value.
        if (refuseWrites) return false;
        values[{element.handle, name}] = value;
        return true;
    }
    [[nodiscard]] std::optional<platform::FrontmostApplication> frontmostApplication() const override {
        return frontmost;
    }
    [[nodiscard]] bool isSecureEventInputEnabled() const override { return secure; }

    std::map<std::pair<std::uint64_t, std::string>, AccessibilityValue> values;
    std::optional<platform::FrontmostApplication> frontmost;
    bool secure = false;
    bool refuseWrites = false;
};

TEST(IMEContextDetectorTest, ReadsTheFocusAndTheFrontmostWindow) {
    FakeTree tree;
    tree.values[{1, "AXFocusedUIElement"}] = AccessibilityElement{2};
    tree.values[{2, "AXRole"}] = std::string("AXTextField");
    tree.values[{2, "AXTitle"}] = std::string("Search");
    tree.values[{2, "AXDOMIdentifier"}] = std::string("q");
    // The class list is stored as a vector rather than a string, so the detector is expected to
    // leave focusedDOMClassList empty.
    tree.values[{2, "AXDOMClassList"}] = std::vector<std::string>{"input", "big"};
    IMEContextDetector detector(tree);

    auto context = detector.capture();
    EXPECT_EQ(context.focusedRole, "AXTextField");
    EXPECT_EQ(context.focusedDescription, "Search") << "the title stands in for a missing description";
    EXPECT_EQ(context.focusedIdentifier, "q");
    EXPECT_EQ(context.focusedDOMClassList, std::nullopt) << "a list is not a plain string";
    EXPECT_FALSE(context.program) << "no frontmost application";
    EXPECT_FALSE(context.windowTitle);

    // The second half reuses the same detector after adding a frontmost application, its main
    // window and secure input, so every changed field comes from a fresh read.
    tree.frontmost = platform::FrontmostApplication{"com.example.browser", 42};
    tree.values[{10, "AXMainWindow"}] = AccessibilityElement{12};
    tree.values[{12, "AXTitle"}] = std::string("Main");
    tree.secure = true;
    context = detector.capture();
    EXPECT_EQ(context.program, "com.example.browser");
    EXPECT_EQ(context.windowTitle, "Main") << "no focused window: the main one";
    EXPECT_TRUE(context.isSecureInput);
    EXPECT_FALSE(context.readsKeysThroughInputMethod);
    tree.frontmost->readsKeysThroughInputMethod = true;
    EXPECT_TRUE(detector.capture().readsKeysThroughInputMethod);
    tree.values[{10, "AXFocusedWindow"}] = AccessibilityElement{11};
    // The focused window's title is attributed text rather than a plain string, and the expected
    // title stays "Main", so the detector falls back to the main window.
    tree.values[{11, "AXTitle"}] = platform::AttributedText{"Focused"};
    EXPECT_EQ(detector.capture().windowTitle, "Main") << "an attributed title counts as absent";

    // A tree with no elements yields exactly IMEContext::empty().
    EXPECT_EQ(IMEContextDetector(platform::NoAccessibilityElements{}).capture(), IMEContext::empty());
}

TEST(AccessibilityTextWriterTest, ReplacesTheTrailingWordOfTextFieldsOnly) {
    // Three cases: a value ending in the displayed word has that word swapped ("xin chao" to "xin
    // chào"); an empty displayed word appends the target; a value not ending in it is replaced
    // whole ("hello" becomes "chào").
    EXPECT_EQ(AccessibilityTextWriter::replacedFieldValue("xin chao", "chao", "chào"), "xin chào");
    EXPECT_EQ(AccessibilityTextWriter::replacedFieldValue("xin chào", "", "a"), "xin chàoa");
    EXPECT_EQ(AccessibilityTextWriter::replacedFieldValue("hello", "chao", "chào"), "chào");

    FakeTree tree;
    AccessibilityTextWriter writer(tree);
    EXPECT_FALSE(writer.replaceFocusedValue("a", "â")) << "nothing focused";
    tree.values[{1, "AXFocusedUIElement"}] = AccessibilityElement{2};
    tree.values[{2, "AXRole"}] = std::string("AXButton");
    // A focused button is refused, while a text area holding attributed text is accepted and
    // written back as a plain string.
    EXPECT_FALSE(writer.replaceFocusedValue("a", "â"));
    tree.values[{2, "AXRole"}] = std::string("AXTextArea");
    tree.values[{2, "AXValue"}] = platform::AttributedText{"xin chao"};
    EXPECT_TRUE(writer.replaceFocusedValue("chao", "chào"));
    EXPECT_EQ(std::get<std::string>(tree.values[{2, "AXValue"}]), "xin chào");
    tree.refuseWrites = true;
    // When the tree refuses the write, replaceFocusedValue reports false.
    EXPECT_FALSE(writer.replaceFocusedValue("chào", "chàoo"));
}

}  // namespace
}  // namespace zentrel::typing
