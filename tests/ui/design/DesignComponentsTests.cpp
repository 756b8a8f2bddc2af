/*
 * Checks the design components through their accessors: the colours and size a pill takes from its
 * variant, a sidebar row's parts and accessible name, and how glass cards tint and lift. It also
 * checks what feature and metric cards build from their optional arguments, how primary buttons
 * run actions and size themselves, and a named combo box's accessible name, value and text. Each
 * widget is built without a parent and read back at once, without being shown.
 */
#include "ui/design/AppFeatureCard.hpp"
#include "ui/design/MetricCard.hpp"
#include "ui/design/NamedComboBox.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/SidebarRow.hpp"
#include "ui/design/StatusPill.hpp"

#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

TEST(DesignComponentsTest, PillsTakeTheirVariantsColoursAndKeepTheirPadding) {
    StatusPill safe("Safe", {}, StatusPill::Variant::safe);
    EXPECT_EQ(safe.foregroundColor(), DesignTokens::health().resolve(safe.palette()));
    EXPECT_EQ(safe.backgroundColor(), DesignTokens::healthTint().resolve(safe.palette()));
    EXPECT_FALSE(safe.hasSymbol());
    const QFontMetrics metrics(DesignTokens::pillFont().font());
    // The hint is the text's advance plus 16 by the font height plus 6; for a 30 px advance and a
    // 14 px height it would be 46 by 20.
    EXPECT_EQ(safe.sizeHint(), QSize(metrics.horizontalAdvance("Safe") + 16, metrics.height() + 6));

    StatusPill neutral("Idle", {}, StatusPill::Variant::neutral);
    EXPECT_EQ(neutral.foregroundColor(), DesignTokens::textSecondary().resolve(neutral.palette()));
    StatusPill ai("AI", {}, StatusPill::Variant::ai);
    EXPECT_EQ(ai.backgroundColor(), DesignTokens::aiTint().resolve(ai.palette()));
}

TEST(DesignComponentsTest, SidebarRowsReadAsOneElement) {
    SidebarRow row("Duplicates", "doc.on.doc.fill", DesignTokens::accent(), QString("1.2 GB"), true, false);
    ASSERT_NE(row.newBadge(), nullptr);
    ASSERT_NE(row.trailingLabel(), nullptr);
    EXPECT_EQ(row.trailingLabel()->text(), "1.2 GB");
    // The accessible name joins the title, the badge word and the trailing text with commas, so
    // the row is read as one element.
    EXPECT_EQ(row.accessibleName(), "Duplicates, NEW, 1.2 GB") << "with the size it shows";
    EXPECT_EQ(row.symbolColor(), DesignTokens::accent().resolve(row.palette()));

    SidebarRow plain("Boost", "power", DesignTokens::health(), std::nullopt, false, true);
    EXPECT_EQ(plain.newBadge(), nullptr);
    EXPECT_EQ(plain.trailingLabel(), nullptr);
    EXPECT_EQ(plain.accessibleName(), "Boost");
    // The last flag, set here, gives the symbol the AI colour in place of the health colour passed
    // in.
    EXPECT_EQ(plain.symbolColor(), DesignTokens::ai().resolve(plain.palette())) << "AI rows take the AI colour";
}

TEST(DesignComponentsTest, GlassCardsLiftOnlyWhenAskedAndMotionIsNotReduced) {
    // Lifting is off here, so a hover is not even recorded and the scale stays 1; a primary card
    // has no tint.
    GlassCard still(GlassCard::Variant::primary, 12, 14, false, nullptr);
    still.setHovered(true);
    EXPECT_FALSE(still.isHovered()) << "a card that does not lift does not track the pointer";
    EXPECT_EQ(still.currentScale(), 1.0);
    EXPECT_FALSE(still.tint());

    GlassCard calm(GlassCard::Variant::hero, 12, 14, true, nullptr);
    calm.setReduceMotion(true);
    // The hover is recorded, but reduced motion keeps the target lift at 0.
    calm.setHovered(true);
    EXPECT_TRUE(calm.isHovered());
    EXPECT_FALSE(calm.isLifted());
    EXPECT_EQ(calm.targetLift(), 0.0);
    ASSERT_TRUE(calm.tint());
    // The tint opacity depends on the variant: 0.10 for a hero card and 0.16 for an accent card,
    // while primary and ghost cards have none.
    EXPECT_NEAR(calm.tint()->alphaF(), 0.10, 0.01) << "a light tint: text on it keeps its contrast";

    GlassCard lively(GlassCard::Variant::accent, 12, 14, true, nullptr);
    lively.setHovered(true);
    EXPECT_TRUE(lively.isLifted());
    EXPECT_EQ(lively.targetLift(), 1.0);
    lively.setHovered(false);
    EXPECT_EQ(lively.targetLift(), 0.0);
    EXPECT_NEAR(lively.tint()->alphaF(), 0.16, 0.01);
    EXPECT_FALSE(GlassCard(GlassCard::Variant::ghost, 0, 0, false, nullptr).tint());
}

TEST(DesignComponentsTest, FeatureAndMetricCardsShowWhatTheyAreGiven) {
    // With both flags set the card takes the accent variant and a safe pill with a fixed
    // Vietnamese text; with both clear it is a primary card with no pill.
    AppFeatureCard active("sparkles", DesignTokens::ai(), "Smart typing", "Types Vietnamese everywhere", true, true,
                          nullptr, nullptr);
    EXPECT_EQ(active.variant(), GlassCard::Variant::accent);
    ASSERT_NE(active.activePill(), nullptr);
    EXPECT_EQ(active.activePill()->text(), "Đang hoạt động");
    EXPECT_EQ(active.activePill()->variant(), StatusPill::Variant::safe);
    EXPECT_TRUE(active.subtitleLabel()->wordWrap());
    AppFeatureCard idle("sparkles", DesignTokens::ai(), "Smart typing", "Off", false, false, nullptr, nullptr);
    EXPECT_EQ(idle.variant(), GlassCard::Variant::primary);
    EXPECT_EQ(idle.activePill(), nullptr);

    MetricCard bare("Memory", "8 GB", std::nullopt, std::nullopt, DesignTokens::accent());
    EXPECT_EQ(bare.iconWell(), nullptr);
    EXPECT_EQ(bare.captionLabel(), nullptr);
    EXPECT_EQ(bare.valueLabel()->text(), "8 GB");
    // Caption and symbol are optional; given a symbol, the card adds a 28 by 28 icon well.
    MetricCard full("Memory", "8 GB", QString("of 16 GB"), QString("memorychip.fill"), DesignTokens::accent());
    ASSERT_NE(full.iconWell(), nullptr);
    EXPECT_EQ(full.iconWell()->size(), QSize(28, 28));
    EXPECT_EQ(full.captionLabel()->text(), "of 16 GB");
}

TEST(DesignComponentsTest, PrimaryButtonsRunTheirActionOncePerClick) {
    int runs = 0;
    PrimaryButton button("Clean", QString("trash.fill"), PrimaryButton::Variant::danger, true, [&] { ++runs; });
    button.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button.tintColor(), DesignTokens::danger().resolve(button.palette()));
    EXPECT_EQ(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The fourth flag chooses the width policy: set, the button expands; clear, it keeps a fixed
    // width. Clicking with no action given only has to return.
    PrimaryButton natural("Scan", std::nullopt, PrimaryButton::Variant::accent, false, {});
    natural.click();
    EXPECT_EQ(natural.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST(DesignComponentsTest, ANamedComboBoxHoldsItsChoiceAsItsValueAndAsAWholeSelectedText) {
    QComboBox box;
    box.addItems({"Recommended", "Advanced"});
    nameComboBox(box, "View Mode");
    auto* face = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(face, nullptr);
    // The accessible name joins the given name and the current choice with a comma.
    EXPECT_EQ(face->text(QAccessible::Name), "View Mode, Recommended");
    box.setCurrentIndex(1);
    // A reader that names the box from its label, or ignores its new name, reads the choice as its text.
    EXPECT_EQ(face->text(QAccessible::Value), "Advanced");
    auto* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    // Through the text interface the box reads as its current choice alone.
    EXPECT_EQ(text->text(0, text->characterCount()), "Advanced");
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 8)) << "selected as a whole, so the new choice is said";
}

}  // namespace
}  // namespace zentrel::ui
