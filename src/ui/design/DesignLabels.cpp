/*
 * Small helpers shared by the window's views. They turn localisation keys, byte sizes and counts
 * into Qt strings, and they build labels for text, symbols and tinted icon wells. Colours and
 * symbol pixmaps are resolved inside closures handed to followAppearance, from appPalette() as it
 * is when each closure runs, rather than once here.
 */
#include "ui/design/DesignLabels.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "ui/design/Appearance.hpp"
#include "ui/design/SymbolImage.hpp"

#include <QFontMetrics>
#include <QTextDocument>

namespace zentrel::ui {

QString localizedText(std::string_view key) { return QString::fromStdString(platform::localized(key)); }

QString localizedText(std::string_view key, const QStringList& values) {
    std::vector<std::string> filled;
    for (const auto& value : values) filled.push_back(value.toStdString());
    return QString::fromStdString(platform::localizedFormat(key, filled));
}

QString fileSizeText(std::int64_t bytes) {
    return QString::fromStdString(platform::formatByteCount(bytes, platform::ByteCountStyle::file));
}

QString countText(long long count) { return QString::fromStdString(platform::formatCount(count)); }

QLabel* symbolLabel(const QString& symbolName, const FontToken& font, const ColorToken& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The symbol is a square as tall as one line of the given font, so it sits level with text set
    // in that font.
    const auto size = QFontMetrics(font.font()).height();
    label->setFixedSize(size, size);
    label->setAccessibleName({});
    followAppearance(label, [label, symbolName, size, color] {
        label->setPixmap(tintedSymbol(symbolName, size, color.resolve(appPalette()), label->devicePixelRatioF()));
    });
    return label;
}

QString buttonText(const QString& text) {
    // Qt reads a single & in button text as a mnemonic marker, so each one is doubled: "Save &
    // Close" becomes "Save && Close" and shows one ampersand.
    QString escaped = text;
    return escaped.replace('&', "&&");
}

// An empty text stays empty, so no tooltip shows. Any other text is escaped by Qt, so "<b>" shows
// as typed.
QString plainToolTip(const QString& text) { return text.isEmpty() ? text : Qt::convertFromPlainText(text); }

void setPlainToolTip(QWidget& widget, const QString& text) {
    constexpr const char* kToolTipWords = "zentrelToolTipWords";
    // The tooltip's last words are kept in a property so that a description copied from them can
    // be told apart from one set some other way, which is left alone. With description and
    // property both "Old", a text "New" replaces the description; with description "Custom",
    // nothing changes.
    const auto description = widget.accessibleDescription();
    // Set only when it changes: each setting is told to a screen reader,
    // which says the focused control's description again.
    if ((description.isEmpty() || description == widget.property(kToolTipWords).toString()) && description != text)
        widget.setAccessibleDescription(text);
    widget.setProperty(kToolTipWords, text);
    widget.setToolTip(plainToolTip(text));
}

void applyTextColor(QLabel* label, const ColorToken& color) {
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(appPalette()));
    label->setPalette(palette);
}

void followTextColor(QLabel* label, const ColorToken& color) {
    followAppearance(label, [label, color] { applyTextColor(label, color); });
}

QLabel* tokenLabel(const QString& text, const FontToken& font, const ColorToken& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Names, paths and messages are data: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font.font());
    followTextColor(label, color);
    return label;
}

// The symbol is sized by the font's line height, not by side; only the background fill takes the
// opacity, and the symbol keeps the full tint.
QLabel* iconWell(const QString& symbolName, const FontToken& font, const ColorToken& tint, int side, double opacity,
                 QWidget* parent) {
    auto* well = new QLabel(parent);
    well->setFixedSize(side, side);
    well->setAlignment(Qt::AlignCenter);
    const auto size = QFontMetrics(font.font()).height();
    followAppearance(well, [well, symbolName, size, tint, opacity] {
        const auto color = tint.resolve(appPalette());
        well->setPixmap(tintedSymbol(symbolName, size, color, well->devicePixelRatioF()));
        auto fill = color;
        fill.setAlphaF(static_cast<float>(opacity));
        well->setStyleSheet(QString("background-color: %1; border-radius: 8px;").arg(fill.name(QColor::HexArgb)));
    });
    return well;
}

}  // namespace zentrel::ui
