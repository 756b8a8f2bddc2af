/*
 * Builds the card for one group of duplicate files. It has a header with the count, the space to
 * free and a kind pill, then a DuplicateMemberRow per copy, with dividers where the content asks.
 * A row with showsCheckBox gets a box: its click asks the view model to toggle the item, and its
 * tick follows the view model through followSelection and showSelected. Rows without a box get a
 * blank of equal width. Each row has a flat preview button that opens the file through
 * QuickLookHelper. PictureThumbnails may later swap its type icon for a rounded thumbnail.
 * Callbacks that may arrive after a row is gone hold a QPointer and do nothing once the row is
 * deleted.
 */
#include "ui/main/DuplicateGroupView.hpp"

#include "ui/main/SelectionBox.hpp"

#include "platform/text/Localization.hpp"
#include "ui/design/Announcer.hpp"
#include "ui/design/Appearance.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/ElidedLabel.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/StatusPill.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/main/QuickLookHelper.hpp"

#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolTip>

namespace zentrel::ui {
namespace {

// A click asks for the copy's other fate and leaves the tick to the answer, which names the box before it
// ticks it: a screen reader says the new state with the new fate, never the old one.
class FateCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Left empty, a click still emits clicked but never flips the tick; only setChecked in
    // showSelected changes it.
    void nextCheckState() override {}
};

// neutral, and any value not listed, map to the neutral pill.
StatusPill::Variant pillVariant(PillVariant variant) {
    switch (variant) {
    case PillVariant::safe: return StatusPill::Variant::safe;
    case PillVariant::review: return StatusPill::Variant::review;
    case PillVariant::danger: return StatusPill::Variant::danger;
    case PillVariant::ai: return StatusPill::Variant::ai;
    case PillVariant::neutral: break;
    }
    return StatusPill::Variant::neutral;
}

StatusPill* pill(const Pill& content, QWidget* parent) {
    return new StatusPill(QString::fromStdString(content.text), QString::fromStdString(content.symbol),
                          pillVariant(content.variant), parent);
}

// The desktop's icon for the file's type, by name and then by content.
QIcon fileIcon(const QString& path) {
    // Static: the database is built on the first call and reused by every row after it.
    static const QMimeDatabase types;
    const auto type = types.mimeTypeForFile(path);
    auto icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    // If the theme has neither the type's icon nor its generic one, a plain text icon is used.
    if (icon.isNull()) icon = QIcon::fromTheme("text-x-generic");
    return icon;
}

QString selectionWord(bool selected) { return localizedText(selected ? "Selected" : N_("Not selected")); }

// The 44-point well holds both the 36-point type icon and the 40-point thumbnail.
constexpr int kWellSide = 44;
constexpr int kThumbnailSide = 40;

// The middle square of the picture with rounded corners, `side` points at the widget's density.
QPixmap roundedSquare(const QImage& picture, int side, qreal ratio) {
    // For example, side 40 at ratio 2 gives an 80-pixel square, which shows as 40 points once the
    // ratio is set below.
    const int pixels = qRound(side * ratio);
    // Expanding fills the square along the short side: a 200x100 picture scaled for 80 becomes
    // 160x80.
    const auto filled = picture.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap square(pixels, pixels);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    // The corner radius is 6 points, scaled to pixels like the side.
    corners.addRoundedRect(QRectF(0, 0, pixels, pixels), 6 * ratio, 6 * ratio);
    painter.setClipPath(corners);
    // Centring the overflow keeps the middle: the 160x80 example is drawn at x = (80 - 160) / 2 =
    // -40 and clipped to the square.
    painter.drawImage(QPoint((pixels - filled.width()) / 2, (pixels - filled.height()) / 2), filled);
    painter.end();
    square.setDevicePixelRatio(ratio);
    return square;
}

}  // namespace

DuplicateMemberRow::DuplicateMemberRow(viewmodels::ScanViewModel& viewModel, platform::PreviewPanel* previewPanel,
                                       PictureThumbnails* thumbnails, const DuplicateMemberContent& member,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    const auto fileName = QString::fromStdString(member.fileName);
    if (member.showsCheckBox) {
        checkBox_ = new FateCheckBox(this);
        // The tick and names are set before the click is connected; the box has no focus yet, so
        // nothing is announced.
        showSelected(member);
        QObject::connect(checkBox_, &QCheckBox::clicked, this,
                         [&viewModel, id = *member.itemId] { viewModel.toggleItem(id); });
        // A click leaves the box to the view model; a screen reader's toggle flips it.
        followSelection(*checkBox_, viewModel, *member.itemId);
        row->addWidget(checkBox_);
    } else {
        // The keeper's column stays empty, so every row's icon lines up.
        // A spacer gets no spacing after it, unlike the check box.
        const QCheckBox probe;
        row->addSpacing(probe.sizeHint().width() + row->spacing());
    }

    const auto path = QString::fromStdString(member.path);
    preview_ = new QPushButton(this);
    preview_->setFlat(true);
    preview_->setFixedSize(kWellSide, kWellSide);
    preview_->setIcon(fileIcon(path));
    preview_->setIconSize(QSize(36, 36));
    // The well's colour is resolved from the app palette each time the lambda runs, not fixed at
    // build time.
    followAppearance(preview_, [button = preview_] {
        const auto well = DesignTokens::neutralTint().resolve(appPalette());
        button->setStyleSheet(QString("QPushButton { background-color: %1; border: none; border-radius: 8px; }")
                                  .arg(well.name(QColor::HexArgb)));
    });
    preview_->setAccessibleName(QString::fromStdString(member.previewName));
    preview_->setAccessibleDescription(localizedText("Opens a preview of this file."));
    setPlainToolTip(*preview_, localizedText("Opens a preview of this file."));
    // The path is copied into the lambda as a std::string, so it stays valid after `member` is
    // gone.
    QObject::connect(preview_, &QPushButton::clicked, this, [this, previewPanel, path = member.path] {
        // A false answer means no previewer was asked; the QPointer drops it if the row has been
        // deleted by then.
        QuickLookHelper::preview(path, previewPanel, [row = QPointer<DuplicateMemberRow>(this)](bool asked) {
            if (!asked && row) row->sayPreviewCannotShow();
        });
    });
    row->addWidget(preview_);
    // Thumbnails are asked only for pictures and only when a source exists; otherwise the type
    // icon stays.
    if (member.isPicture && thumbnails != nullptr) {
        thumbnails->request(member.path, [row = QPointer<DuplicateMemberRow>(this)](const QImage& picture) {
            if (row) row->showThumbnail(picture);
        });
    }

    QVBoxLayout* texts = nullptr;
    auto* textStack = stackWidget(this, 2, texts);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    auto* name = tokenLabel(fileName, DesignTokens::bodyFont(), DesignTokens::textPrimary(), textStack);
    name->setFont(mediumFont(DesignTokens::bodyFont()));
    nameLine->addWidget(name);
    // keepPill is optional; without it the name stands alone before the stretch.
    if (member.keepPill) nameLine->addWidget(pill(*member.keepPill, textStack));
    nameLine->addStretch();
    texts->addLayout(nameLine);
    // Middle eliding keeps both the start of the path and the file name at its end. The accessible
    // name still gives the whole path.
    auto* fullPath = elidedTokenLabel(path, DesignTokens::detailFont(), DesignTokens::textSecondary(), Qt::ElideMiddle,
                                      textStack);
    fullPath->setAccessibleName(path);
    texts->addWidget(fullPath);
    row->addWidget(textStack, 1);
    row->addSpacing(4);
    row->addWidget(tokenLabel(QString::fromStdString(member.sizeText), DesignTokens::bodyFont(),
                              DesignTokens::textSecondary(), this));
    setAccessibleName(QString::fromStdString(member.accessibleName));
}

void DuplicateMemberRow::sayPreviewCannotShow() {
    // Announced, as a changed description of the focus is not spoken; the button keeps saying it and shows it.
    const auto text = localizedText(N_("No file previewer is available on this desktop."));
    // The description and tool tip keep the message after the pop-up and the announcement are
    // gone.
    preview_->setAccessibleDescription(text);
    setPlainToolTip(*preview_, text);
    // The tool tip opens at the button's bottom-left corner, just below it.
    QToolTip::showText(preview_->mapToGlobal(QPoint(0, preview_->height())), text, preview_);
    announce(*preview_, text);
}

void DuplicateMemberRow::showThumbnail(const QImage& picture) {
    // The thumbnail is built at the button's own device pixel ratio, so it stays sharp on
    // high-density screens.
    preview_->setIcon(QIcon(roundedSquare(picture, kThumbnailSide, preview_->devicePixelRatioF())));
    preview_->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    // The icon grows from 36 to 40 points to match the thumbnail's side.
    showsThumbnail_ = true;
}

void DuplicateMemberRow::showSelected(const DuplicateMemberContent& member) {
    setAccessibleName(QString::fromStdString(member.accessibleName));
    if (checkBox_ == nullptr) return;
    // The blocker keeps the setChecked below from emitting signals to anything connected to the
    // box.
    const QSignalBlocker quiet(checkBox_);
    // The box itself flips before the view model says so: its description tells what was shown.
    const bool changed = checkBox_->accessibleDescription() != selectionWord(member.isSelected);
    checkBox_->setAccessibleName(QString::fromStdString(member.accessibleName));
    checkBox_->setAccessibleDescription(selectionWord(member.isSelected));
    checkBox_->setChecked(member.isSelected);
    // The new state is spoken, not the new name: the copy's fate is said as it changes.
    if (changed && checkBox_->hasFocus())
        announceAfterUpdates(*checkBox_, localizedText(member.isSelected ? "will be deleted" : "kept"));
}

DuplicateGroupView::DuplicateGroupView(viewmodels::ScanViewModel& viewModel, platform::PreviewPanel* previewPanel,
                                       PictureThumbnails* thumbnails, const DuplicateGroupContent& group,
                                       QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* content = nullptr;
    // body starts without a parent and is handed to the GlassCard at the end.
    auto* body = stackWidget(nullptr, 12, content);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    QVBoxLayout* titles = nullptr;
    auto* titleStack = stackWidget(body, 2, titles);
    titles->addWidget(tokenLabel(QString::fromStdString(group.countText), DesignTokens::headlineFont(),
                                 DesignTokens::textPrimary(), titleStack));
    titles->addWidget(tokenLabel(QString::fromStdString(group.freeText), DesignTokens::detailFont(),
                                 DesignTokens::textSecondary(), titleStack));
    header->addWidget(titleStack, 1);
    header->addWidget(pill(group.kindPill, body), 0, Qt::AlignVCenter);
    content->addLayout(header);
    for (const auto& member : group.members) {
        auto* row = new DuplicateMemberRow(viewModel, previewPanel, thumbnails, member, body);
        rows_.push_back(row);
        content->addWidget(row);
        if (member.dividerAfter) {
            content->addWidget(rowDivider(body));
            // dividers_ counts the dividers added, one for each member with dividerAfter.
            ++dividers_;
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The card fills the view with no margins, so the view's size is the card's.
    layout->addWidget(new GlassCard(GlassCard::Variant::primary, 16, 14, true, body, this));
}

}  // namespace zentrel::ui
