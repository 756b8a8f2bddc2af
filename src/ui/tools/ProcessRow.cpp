/*
 * Shows the boost page's processes as a checklist. ProcessListModel holds the row contents
 * produced by the presenter. ProcessRow draws each row: a check box or lock, an icon, the name
 * followed by a kind pill, a detail line, and memory on the right. ProcessListView shows every row
 * at full height and turns a press or the space bar into a toggle callback carrying the pid. Which
 * processes are chosen lives in the view model, not in Qt's selection; the model only reports
 * updates, and the view announces check-state changes to assistive technology. pillVariant maps
 * pill tones to StatusPill variants and is also used by the boost page's gauges.
 */
#include "ui/tools/ProcessRow.hpp"

#include "ui/design/CheckListAccessible.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/ListRowAnnouncement.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/tools/AppIconView.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace zentrel::ui {
namespace {

// Row layout constants, in device-independent pixels.
constexpr int kControlWidth = 16;
constexpr int kIconSide = 22;
constexpr int kSpacing = 12;
constexpr int kPillSpacing = 6;
constexpr int kVerticalPadding = 4;

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

StatusPill::Variant pillVariant(PillTone tone) {
    switch (tone) {
    case PillTone::safe: return StatusPill::Variant::safe;
    case PillTone::review: return StatusPill::Variant::review;
    case PillTone::danger: return StatusPill::Variant::danger;
    case PillTone::neutral: return StatusPill::Variant::neutral;
    }
    // This fallback handles tones outside the four enumerators.
    return StatusPill::Variant::neutral;
}

// When the pid sequence differs in length or order, the model resets and the view refits its
// height. Otherwise every row is refreshed once with no roles, and each row whose selection
// flipped gets a second notice carrying only CheckStateRole. Example: old pids [7, 9] both
// unchosen, new [7, 9] with 9 chosen; flipped is {1}, giving one whole-range update and one for
// row 1.
void ProcessListModel::setRows(std::vector<ProcessRowContent> rows) {
    const bool samePids = std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(),
                                     [](const auto& a, const auto& b) { return a.pid == b.pid; });
    if (!samePids) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    std::vector<int> flipped;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].selected != rows_[i].selected) flipped.push_back(static_cast<int>(i));
    }
    rows_ = std::move(rows);
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
    for (const int row : flipped) Q_EMIT dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

int ProcessListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ProcessListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& row = this->row(index.row());
    switch (role) {
    case Qt::DisplayRole: return text(row.name);
    case Qt::AccessibleTextRole: return text(row.accessibilityLabel);
    case Qt::AccessibleDescriptionRole: {
        auto description = text(row.kind.text) + ", " + text(row.detail);
        // The hint is appended only to rows that can be toggled. The result reads like "kind,
        // detail. hint".
        if (row.selectable) description += ". " + localizedText(BoostTexts::rowHint);
        return description;
    }
    case Qt::CheckStateRole:
        // Rows that cannot be chosen report no check state at all, rather than unchecked.
        if (!row.selectable) return {};
        return row.selected ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

Qt::ItemFlags ProcessListModel::flags(const QModelIndex& index) const {
    auto flags = QAbstractListModel::flags(index);
    // Picked by the view's press and space bar, not by the model.
    if (index.isValid() && index.row() < rowCount() && row(index.row()).selectable) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

ProcessRow::ProcessRow(QObject* parent) : QStyledItemDelegate(parent) {}

// Height is the taller of two text lines (body, a 2 px gap, detail) and the icon, plus 4 px above
// and below and 1 px for the divider. Example: body 17 and detail 14 give 33; max(33, 22) + 8 + 1
// = 42.
int ProcessRow::rowHeight() {
    const int lines = QFontMetrics(DesignTokens::bodyFont().font()).height() + 2 +
                      QFontMetrics(DesignTokens::detailFont().font()).height();
    return std::max(lines, kIconSide) + 2 * kVerticalPadding + 1;
}

QSize ProcessRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row has the same height, matching setUniformItemSizes in the view.
    return {option.rect.width(), rowHeight()};
}

QPixmap ProcessRow::pill(const PillContent& content, const QPalette& palette, qreal devicePixelRatio) const {
    // Drawn once per text, tone and palette, then copied onto the rows.
    const auto key = std::make_tuple(content.text, content.tone, palette.cacheKey(), devicePixelRatio);
    auto found = pills_.find(key);
    if (found != pills_.end()) return found->second;
    // A StatusPill is rendered offscreen at its size hint into a transparent pixmap scaled by the
    // pixel ratio.
    StatusPill widget(text(content.text), QString(), pillVariant(content.tone));
    widget.setPalette(palette);
    widget.resize(widget.sizeHint());
    QPixmap image(widget.size() * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return pills_.emplace(key, image).first->second;
}

void ProcessRow::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // This assumes the index comes from a ProcessListModel.
    const auto* model = static_cast<const ProcessListModel*>(index.model());
    const auto& row = model->row(index.row());
    const auto& palette = option.palette;
    const QRect bounds = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The row's opacity dims the whole row; only the divider is drawn back at full opacity.
    painter->setOpacity(row.opacity);
    // The vertical centre excludes the 1 px divider at the bottom.
    const int middle = bounds.top() + (bounds.height() - 1) / 2;
    int x = bounds.left();

    if (row.selectable) {
        QStyleOptionButton box;
        box.rect = QRect(x, middle - kControlWidth / 2, kControlWidth, kControlWidth);
        box.state = QStyle::State_Enabled | (row.selected ? QStyle::State_On : QStyle::State_Off);
        box.palette = palette;
        // The check box uses the view's style when there is one, and the painter is saved around
        // drawPrimitive so any state the style changes does not leak into the row.
        const auto* style = option.widget ? option.widget->style() : QApplication::style();
        painter->save();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
        painter->restore();
    } else {
        const auto& footnote = DesignTokens::footnoteFont();
        const int side = QFontMetrics(footnote.font()).height();
        const auto lock = tintedSymbol("lock.fill", side, DesignTokens::textTertiary().resolve(palette),
                                       painter->device()->devicePixelRatioF());
        if (!lock.isNull()) painter->drawPixmap(x + (kControlWidth - side) / 2, middle - side / 2, lock);
    }
    x += kControlWidth + kSpacing;

    const QRect iconRect(x, middle - kIconSide / 2, kIconSide, kIconSide);
    if (row.icon) {
        appIcon(row.icon).paint(painter, iconRect);
    } else {
        const auto symbol = tintedSymbol(text(row.fallbackSymbol), kIconSide, DesignTokens::textTertiary().resolve(palette),
                                         painter->device()->devicePixelRatioF());
        if (!symbol.isNull()) painter->drawPixmap(iconRect, symbol);
    }
    x += kIconSide + kSpacing;

    const QFont body = DesignTokens::bodyFont().font();
    const QFont detail = DesignTokens::detailFont().font();
    const QString memory = text(row.memory);
    const int memoryWidth = QFontMetrics(body).horizontalAdvance(memory);
    // Text stops kSpacing before the memory figure, which is measured first and right-aligned at
    // the row's right edge.
    const int right = bounds.right() - memoryWidth - kSpacing;
    painter->setFont(body);
    painter->setPen(row.selectable ? DesignTokens::textPrimary().resolve(palette)
                                   : DesignTokens::textTertiary().resolve(palette));
    painter->drawText(QRect(bounds.right() - memoryWidth, bounds.top(), memoryWidth, bounds.height() - 1),
                      Qt::AlignVCenter | Qt::AlignRight, memory);

    const int bodyHeight = QFontMetrics(body).height();
    const int detailHeight = QFontMetrics(detail).height();
    // The two text lines are centred together as one block around the middle.
    const int top = middle - (bodyHeight + 2 + detailHeight) / 2;
    const auto kindPill = pill(row.kind, palette, painter->device()->devicePixelRatioF());
    const QSize pillSize = kindPill.deviceIndependentSize().toSize();
    // The name is elided to leave room for the pill and clamped at 0. The pill is then placed
    // after the elided name's actual width, so it follows a short name directly instead of sitting
    // at the column end.
    const int nameWidth = std::max(0, right - x - kPillSpacing - pillSize.width());
    const QString name = QFontMetrics(body).elidedText(text(row.name), Qt::ElideRight, nameWidth);
    painter->setPen(DesignTokens::textPrimary().resolve(palette));
    painter->drawText(QRect(x, top, nameWidth, bodyHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
    const int pillX = x + QFontMetrics(body).horizontalAdvance(name) + kPillSpacing;
    painter->drawPixmap(QPoint(pillX, top + (bodyHeight - pillSize.height()) / 2), kindPill);

    painter->setFont(detail);
    painter->setPen(DesignTokens::textSecondary().resolve(palette));
    // The detail line has no pill, so it may use the full width up to the memory figure.
    const QString detailLine = QFontMetrics(detail).elidedText(text(row.detail), Qt::ElideRight, right - x);
    painter->drawText(QRect(x, top + bodyHeight + 2, right - x, detailHeight), Qt::AlignVCenter | Qt::AlignLeft,
                      detailLine);

    if (row.dividerBelow) {
        painter->setOpacity(1.0);
        painter->setPen(DesignTokens::hairline().resolve(palette));
        painter->drawLine(bounds.left(), bounds.bottom(), bounds.right(), bounds.bottom());
    }
    painter->restore();
}

ProcessListView::ProcessListView(ProcessListModel* model, std::function<void(std::int32_t)> toggle, QWidget* parent)
    : QListView(parent), model_(model), toggle_(std::move(toggle)) {
    // The list never selects, has no scroll bars and takes a fixed height from fitRows, so it is
    // exactly as tall as its rows. A click is handed to toggleRow.
    readRowsAsCheckBoxes(*this);
    setModel(model_);
    setItemDelegate(new ProcessRow(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { toggleRow(index); });
    // Only a reset can change the row count, because setRows resets whenever the pids differ. So
    // only a reset needs the height refitted and the rows re-announced.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        fitRows();
        tellRowsChanged(*this);
    });
    fitRows();
}

void ProcessListView::keyPressEvent(QKeyEvent* event) {
    // Space toggles the current row; every other key keeps the default list behaviour, such as
    // moving the current row.
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        toggleRow(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void ProcessListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    announceCurrentRowOnFocus(*this);
}

void ProcessListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QListView::dataChanged(topLeft, bottomRight, roles);
    // Announcements happen only for updates that name CheckStateRole, so the whole-range refresh
    // in setRows stays silent and only flipped rows are read out.
    if (!roles.contains(Qt::CheckStateRole)) return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) announceRowChecked(*this, row);
}

void ProcessListView::toggleRow(const QModelIndex& index) {
    if (!index.isValid()) return;
    const auto& row = model_->row(index.row());
    // Rows that cannot be chosen ignore presses. The model's check state changes only when the
    // view model publishes new rows through setRows.
    if (row.selectable && toggle_) toggle_(row.pid);
}

void ProcessListView::fitRows() { setFixedHeight(model_->rowCount() * ProcessRow::rowHeight()); }

}  // namespace zentrel::ui
