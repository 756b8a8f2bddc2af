/*
 * Checks the colour tokens against the contrast thresholds in both appearances, and checks that
 * widgets follow a change of the application palette while they are shown. Each pair in the first
 * test holds a text token and a function from palette to background. That lets one list be
 * resolved once under the light palette and once under the dark one. Text is composited over its
 * background before it is measured. Tests that change the application palette put the original
 * back at their end.
 */
#include "ui/design/AppPalette.hpp"
#include "ui/design/Contrast.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/SegmentButton.hpp"
#include "ui/design/SwitchToggle.hpp"
#include "ui/main/PageParts.hpp"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using namespace DesignTokens;

// A text colour and how to find what it is drawn on; the background is a function so that the same
// pair serves either palette.
struct Pair {
    const char* name;
    ColorToken text;
    std::function<QColor(const QPalette&)> background;
};

QColor card(GlassCard::Variant variant, const QPalette& palette) { return GlassCard::background(variant, palette); }

TEST(ContrastTest, EveryTextOnWhatItIsDrawnOnReadsInBothAppearances) {
    const auto onCanvas = [](const QPalette& p) { return canvas().resolve(p); };
    const auto onCard = [](const QPalette& p) { return card(GlassCard::Variant::primary, p); };
    const auto onHero = [](const QPalette& p) { return card(GlassCard::Variant::hero, p); };
    const auto onAccentCard = [](const QPalette& p) { return card(GlassCard::Variant::accent, p); };
    std::vector<Pair> pairs;
    // Four backgrounds times four text tokens give 16 pairs. The status colours add 8, the pills 5
    // and the buttons 3, 32 in all, each checked in two appearances.
    for (const auto& [where, background] :
         std::vector<std::pair<const char*, std::function<QColor(const QPalette&)>>>{
             {"canvas", onCanvas}, {"card", onCard}, {"hero card", onHero}, {"accent card", onAccentCard}}) {
        for (const auto& [what, text] : std::vector<std::pair<const char*, ColorToken>>{
                 {"primary", textPrimary()}, {"secondary", textSecondary()}, {"tertiary", textTertiary()},
                 {"accent text", accentText()}})
            pairs.push_back({what, text, background});
    }
    for (const auto& [what, text] : std::vector<std::pair<const char*, ColorToken>>{
             {"health", health()}, {"review", review()}, {"danger", danger()}, {"ai", ai()}}) {
        pairs.push_back({what, text, onCanvas});
        pairs.push_back({what, text, onCard});
    }
    // The pills, the NEW badge among them.
    for (const auto& [what, text, tint] : std::vector<std::tuple<const char*, ColorToken, ColorToken>>{
             {"safe pill", health(), healthTint()}, {"review pill", review(), reviewTint()},
             {"danger pill", danger(), dangerTint()}, {"ai pill", ai(), aiTint()},
             {"neutral pill", textSecondary(), neutralTint()}}) {
        // A pill's background is its tint laid over the canvas, as the two are composited when
        // drawn.
        pairs.push_back({what, text, [tint](const QPalette& p) { return composited(tint.resolve(p), canvas().resolve(p)); }});
    }
    // White labels on the primary buttons.
    for (const auto& [what, fill] : std::vector<std::pair<const char*, ColorToken>>{
             {"accent button", accentFill()}, {"danger button", danger()}, {"health button", health()}}) {
        // The white label is measured against what fillForWhiteText makes of the button's fill,
        // not against the raw token.
        pairs.push_back({what, QColor(Qt::white), [fill](const QPalette& p) { return fillForWhiteText(fill.resolve(p)); }});
    }

    for (const auto& [appearance, palette] :
         std::vector<std::pair<const char*, QPalette>>{{"light", lightAppPalette()}, {"dark", darkAppPalette()}}) {
        for (const auto& pair : pairs) {
            const auto background = pair.background(palette);
            // A text token can carry alpha, so the text is composited over its background to get
            // the colour actually seen.
            const auto text = composited(pair.text.resolve(palette), background);
            EXPECT_GE(contrastRatio(text, background), kSmallTextContrast) << pair.name << " in " << appearance;
        }
    }
}

TEST(ContrastTest, LabelsAndCardsFollowASwitchOfAppearanceWhileShown) {
    const auto original = QApplication::palette();
    QWidget window;
    auto* text = tokenLabel("Saved", bodyFont(), textSecondary(), nullptr);
    auto& card = *new GlassCard(GlassCard::Variant::accent, 8, 8, false, text, &window);
    const auto shown = [&] { return text->palette().color(QPalette::WindowText); };
    // Dark, light, then dark again, so each step is a real change of palette in both directions.
    for (const auto& palette : {darkAppPalette(), lightAppPalette(), darkAppPalette()}) {
        QApplication::setPalette(palette);
        EXPECT_EQ(shown(), textSecondary().resolve(palette));
        EXPECT_EQ(*card.tint(), *GlassCard::glassTint(GlassCard::Variant::accent, palette));
    }
    // The application palette is shared by every later test, so the original is put back.
    QApplication::setPalette(original);
    EXPECT_EQ(shown(), textSecondary().resolve(original));
}

TEST(ContrastTest, ARecolouredLabelShowingALinkFollowsTheAppearanceInItsLastColour) {
    const auto original = QApplication::palette();
    QLabel label(QStringLiteral("<a href=\"#\">Details</a>"));
    label.setTextInteractionFlags(Qt::TextBrowserInteraction);  // gives the label a text control child
    // Two colours are set in turn, and only the last one, danger, must be followed.
    setTextColor(&label, textSecondary());
    setTextColor(&label, danger());
    for (const auto& palette : {darkAppPalette(), lightAppPalette()}) {
        QApplication::setPalette(palette);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), danger().resolve(palette));
    }
    QApplication::setPalette(original);
}

TEST(ContrastTest, TheChosenSegmentAndTheSwitchStandOutFromTheirCardInBothAppearances) {
    for (const auto& [appearance, palette] :
         std::vector<std::pair<const char*, QPalette>>{{"light", lightAppPalette()}, {"dark", darkAppPalette()}}) {
        // Each control is checked both on a primary card and on the bare canvas.
        for (const auto& below : {card(GlassCard::Variant::primary, palette), canvas().resolve(palette)}) {
            const auto chosen = SegmentButton::colors(true, palette, below);
            // The chosen fill must stand apart from what is below it at the large-text ratio, and
            // its text must stand out from the fill at the small-text ratio.
            EXPECT_GE(contrastRatio(chosen.fill, below), kLargeTextContrast) << "chosen segment in " << appearance;
            EXPECT_GE(contrastRatio(chosen.text, chosen.fill), kSmallTextContrast) << "its text in " << appearance;
            const auto other = SegmentButton::colors(false, palette, below);
            // The unchosen segment's text is composited over what is below it before it is
            // measured.
            EXPECT_GE(contrastRatio(composited(other.text, below), below), kSmallTextContrast) << appearance;
            for (const bool on : {true, false}) {
                const auto track = SwitchToggle::trackColor(on, palette);
                EXPECT_GE(contrastRatio(track, below), kLargeTextContrast) << "switch " << on << " in " << appearance;
                // The white knob must stand out from the track whether the switch is on or off.
                EXPECT_GE(contrastRatio(QColor(Qt::white), track), kLargeTextContrast) << "knob " << on << " in "
                                                                                         << appearance;
            }
        }
    }
}

TEST(SwitchToggleTest, TogglesByClickAndKeyAndShowsItsState) {
    SwitchToggle toggle("Show background processes");
    toggle.resize(toggle.sizeHint());
    // The size hint leaves at least enough room for the track and the gap beside it.
    EXPECT_GE(toggle.sizeHint().width(), SwitchToggle::kTrackWidth + SwitchToggle::kGap);
    EXPECT_TRUE(toggle.rect().contains(toggle.trackRect()));
    EXPECT_FALSE(toggle.isChecked());
    toggle.click();
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by keyboard";
    toggle.setEnabled(false);
    toggle.click();
    EXPECT_TRUE(toggle.isChecked()) << "a disabled switch does not move";
}

}  // namespace
}  // namespace zentrel::ui
