/*
 * Builds the permission checklist card and its rows. Each PermissionRow is a clickable row holding
 * an icon well, a title with an optional "Optional" pill, a detail line and a status capsule;
 * showStatus rebuilds the well and capsule whenever setState sees the granted flag or offersEnable
 * change. PermissionChecklistView makes one row per model that the PermissionChecklist presenter
 * returns, a hint box with a restart button under each row except notifications, and a divider
 * where the model asks for one. When the checklist reports a change, refresh reapplies the new
 * models to rows and hints by position, so rows_, hints_ and the presenter's rows must stay in the
 * same order and count. While shown, the view holds a poll lease, which it drops on hide.
 */
#include "ui/panels/PermissionChecklistView.hpp"

#include "ui/design/Appearance.hpp"
#include "ui/design/CapsuleLabel.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/panels/PanelStyle.hpp"

#include <QPainter>
#include <QPainterPath>

namespace zentrel::ui {
namespace {

// Side length handed to iconWell for each row's icon well.
constexpr int kWell = 36;

// "Enable ›" on a capsule that deepens while the row is hovered.
class EnableCapsule final : public QWidget {
public:
    // Keeps a reference to its row and reads the hover state at paint time; the row is also its
    // parent, so the row outlives it.
    explicit EnableCapsule(const PermissionRow& row, QWidget* parent) : QWidget(parent), row_(row) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 5, 10, 5);
        layout->setSpacing(4);
        layout->addWidget(tokenLabel(localizedText("Enable"), DesignTokens::buttonLabelFont(), DesignTokens::accent(),
                                     this));
        layout->addWidget(symbolLabel("chevron.right", DesignTokens::tagFont(), DesignTokens::accent(), this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        auto fill = DesignTokens::accent().resolve(appPalette());
        // The row's enter and leave handlers call update() on the capsule, so this alpha changes
        // as soon as the pointer crosses the row.
        fill.setAlphaF(row_.isHovering() ? 0.16F : 0.10F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of half the height gives fully round ends whatever height the layout gives the
        // capsule.
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }

private:
    const PermissionRow& row_;
};

}  // namespace

PermissionRow::PermissionRow(const PermissionRowModel& row, QWidget* parent)
    : QAbstractButton(parent), row_(row), granted_(row.granted) {
    setText(QString::fromStdString(row.title));
    setAccessibleName(QString::fromStdString(row.title));
    setAccessibleDescription(QString::fromStdString(row.detail));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The row's labels keep their own colours rather than a button's text colour.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(8, 8, 8, 8);
    layout_->setSpacing(12);

    // stackWidget sets text to the column's vertical layout; the title row and the detail line are
    // added to it below.
    QVBoxLayout* text = nullptr;
    auto* column = stackWidget(this, 2, text);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(tokenLabel(QString::fromStdString(row.title), DesignTokens::headlineFont(),
                                   DesignTokens::textPrimary(), column));
    if (row.optional) {
        auto* optional = new CapsuleLabel(localizedText("Optional"), {},
                                          {DesignTokens::textTertiary(), DesignTokens::neutralTint(),
                                           DesignTokens::pillFont(), DesignTokens::pillFont(), 6, 1},
                                          column);
        optional->setAccessibleName({});  // the row's name says it
        titleRow->addWidget(optional);
    }
    // The stretch keeps the title and pill at the left instead of spreading them across the width.
    titleRow->addStretch();
    text->addLayout(titleRow);
    text->addWidget(wrappingLabel(QString::fromStdString(row.detail), DesignTokens::detailFont(),
                                  DesignTokens::textSecondary(), column));

    // Stretch factor 1 lets the text column take all spare width, pushing the status capsule to
    // the right edge.
    layout_->addWidget(column, 1);
    layout_->addSpacing(12);
    // The first call builds the well and the capsule; later calls come only from setState.
    showStatus();
}

void PermissionRow::setState(const PermissionRowModel& row) {
    // Only the granted flag and offersEnable are compared, so refreshes that change neither cost
    // nothing; a new title, detail or symbol in the incoming model is never applied.
    if (row.granted == granted_ && row.offersEnable == row_.offersEnable) return;
    granted_ = row.granted;
    row_.offersEnable = row.offersEnable;
    showStatus();
}

QString PermissionRow::statusText() const {
    // Mirrors the three branches in showStatus, so the spoken state matches the capsule that is
    // drawn.
    if (granted_) return localizedText("ON");
    return row_.offersEnable ? localizedText("Enable") : localizedText("OFF");
}

QSize PermissionRow::sizeHint() const { return layout_->sizeHint(); }

void PermissionRow::showStatus() {
    // A granted row, or one with nothing to offer, does nothing when clicked,
    // yet Tab still stops on it, so its state is heard with the others.
    setFocusPolicy(Qt::StrongFocus);
    // The hand cursor shows only where a click does something, which acts() decides.
    setCursor(acts() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // On a rebuild the old well and capsule leave the layout before the new ones go in; on the
    // first call well_ is still null and nothing is removed.
    if (well_ != nullptr) retireWidgets(layout_, std::vector<QWidget*>{well_, status_});
    well_ = iconWell(row_.symbol, DesignTokens::mediumIconFont(), tintColor(row_.tint), kWell,
                     granted_ ? 0.16 : 0.12, this);
    // Index 0 keeps the well ahead of the text column, even though it is rebuilt after the column
    // was added.
    layout_->insertWidget(0, well_, 0, Qt::AlignVCenter);
    if (granted_) {
        status_ = new CapsuleLabel(localizedText("ON"), "checkmark.circle.fill",
                                   {DesignTokens::health(), DesignTokens::healthTint(), DesignTokens::statusIconFont(),
                                    DesignTokens::statusIconFont(), 10, 5},
                                   this);
    } else if (row_.offersEnable) {
        // Passing the row lets the capsule read isHovering() on each paint.
        status_ = new EnableCapsule(*this, this);
    } else {
        status_ = new CapsuleLabel(localizedText("OFF"), {},
                                   {DesignTokens::textTertiary(), DesignTokens::neutralTint(), DesignTokens::pillFont(),
                                    DesignTokens::pillFont(), 10, 5},
                                   this);
    }
    // One element for assistive technology: the row names its state, the
    // capsule drawn for it names nothing.
    for (auto* part : status_->findChildren<QWidget*>()) part->setAccessibleName({});
    status_->setAccessibleName({});
    auto title = QString::fromStdString(row_.title);
    if (row_.optional) title = localizedText("%@, %@", {title, localizedText("Optional")});
    // For example, an optional row that is not granted but offers Enable is named "Title,
    // Optional, Enable".
    setAccessibleName(localizedText("%@, %@", {title, statusText()}));
    // Appended last, after the 12-pixel spacing, so the capsule always sits at the right end.
    layout_->addWidget(status_, 0, Qt::AlignVCenter);
    setAccessibleDescription(QString::fromStdString(row_.detail));
    update();
}

void PermissionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the two-pixel focus pen from being clipped at the widget's edges.
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The hover tint appears only on rows where a click acts; the focus ring below is drawn
    // whatever the state.
    if (hovering_ && acts()) {
        auto fill = DesignTokens::accent().resolve(appPalette());
        fill.setAlphaF(0.06F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(shape, 8, 8);
    }
    if (hasFocus()) {  // the keyboard's place, as other buttons show it
        painter.setPen(QPen(appPalette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, 8, 8);
    }
}

void PermissionRow::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    // The capsule paints its own hover alpha, so it must be repainted along with the row.
    if (status_ != nullptr) status_->update();
    update();
    QAbstractButton::enterEvent(event);
}

void PermissionRow::leaveEvent(QEvent* event) {
    hovering_ = false;
    if (status_ != nullptr) status_->update();
    update();
    QAbstractButton::leaveEvent(event);
}

PermissionChecklistView::PermissionChecklistView(services::PermissionsManager& permissions, TypingPermission& typing,
                                                 bool includeOptional, QWidget* parent)
    : QWidget(parent), permissions_(permissions), checklist_(permissions, typing, includeOptional) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // The models read here fix the number and order of rows; refresh later indexes rows_ and
    // hints_ by the same positions.
    for (const auto& model : checklist_.rows()) {
        auto* row = new PermissionRow(model, this);
        const auto permission = model.permission;
        // The permission is captured by value. Granted rows still emit clicked because they keep
        // focus and respond to the keyboard, so acts() is checked at click time.
        connect(row, &QAbstractButton::clicked, this, [this, row, permission] {
            if (row->acts()) checklist_.activate(permission);
        });
        layout->addWidget(row);
        rows_.push_back(row);

        Hint hint;
        // Notifications get no hint box, but an empty Hint is still pushed below so that hints_
        // stays aligned with rows_.
        if (model.permission != services::SystemPermission::notifications) {
            QVBoxLayout* box = nullptr;
            hint.box = stackWidget(this, 8, box);
            box->setContentsMargins(8, 0, 8, 4);
            hint.text = wrappingLabel({}, DesignTokens::detailFont(), DesignTokens::textSecondary(), hint.box);
            box->addWidget(hint.text);
            hint.restart = new QPushButton(hint.box);
            hint.restart->setFont(DesignTokens::detailFont().font());
            // The restart icon is set from the callback given to followAppearance rather than once
            // here.
            followAppearance(hint.restart, [button = hint.restart] {
                button->setIcon(textSymbol("arrow.clockwise", button));
            });
            // The restart button asks the permissions manager to relaunch.
            connect(hint.restart, &QPushButton::clicked, this, [this] { permissions_.relaunch(); });
            box->addWidget(hint.restart, 0, Qt::AlignLeft);
            layout->addWidget(hint.box);
        }
        hints_.push_back(hint);

        if (model.dividerAfter) {
            auto* divider = new QWidget(this);
            divider->setFixedHeight(1);
            // A plain QWidget paints a style-sheet background only with WA_StyledBackground set;
            // without it the divider would stay blank.
            divider->setAttribute(Qt::WA_StyledBackground);
            followAppearance(divider, [divider] {
                divider->setStyleSheet(QString("background-color: %1;")
                                           .arg(DesignTokens::hairline().resolve(appPalette()).name(QColor::HexArgb)));
            });
            layout->addWidget(divider);
        }
    }
    // The subscription is stored in changed_, so refresh runs only while this view holds it.
    changed_ = checklist_.changed.subscribe([this] { refresh(); });
    // The first refresh hides every hint box whose model has no hint.
    refresh();
}

void PermissionChecklistView::refresh() {
    // Assumes the presenter still returns as many rows as were built; rows_[i] and hints_[i] are
    // indexed without a bounds check.
    const auto models = checklist_.rows();
    for (std::size_t i = 0; i < models.size(); ++i) {
        rows_[i]->setState(models[i]);
        const auto& hint = hints_[i];
        if (hint.box == nullptr) continue;
        hint.box->setVisible(models[i].hint.has_value());
        if (!models[i].hint) continue;
        hint.text->setText(localizedText(models[i].hint->text));
        // A hint whose button is null shows the text alone, with the restart button hidden.
        hint.restart->setVisible(models[i].hint->button != nullptr);
        if (models[i].hint->button != nullptr) hint.restart->setText(buttonText(localizedText(models[i].hint->button)));
    }
}

std::vector<QLabel*> PermissionChecklistView::visibleHints() const {
    std::vector<QLabel*> shown;
    for (const auto& hint : hints_)
        if (hint.box != nullptr && !hint.box->isHidden()) shown.push_back(hint.text);
    return shown;
}

std::vector<QPushButton*> PermissionChecklistView::visibleRestartButtons() const {
    std::vector<QPushButton*> shown;
    for (const auto& hint : hints_)
        if (hint.box != nullptr && !hint.box->isHidden() && !hint.restart->isHidden()) shown.push_back(hint.restart);
    return shown;
}

void PermissionChecklistView::showEvent(QShowEvent* event) {
    // The guard avoids taking a second lease when show events repeat without a hide in between;
    // hideEvent releases it.
    if (!lease_) lease_.emplace(permissions_);
    QWidget::showEvent(event);
}

void PermissionChecklistView::hideEvent(QHideEvent* event) {
    lease_.reset();
    QWidget::hideEvent(event);
}

void PermissionChecklistView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto palette = appPalette();
    // The half-pixel inset puts the one-pixel border on whole pixels so it draws sharp.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(DesignTokens::surface().resolve(palette));
    painter.setPen(QPen(DesignTokens::cardBorder().resolve(palette), 1));
    painter.drawRoundedRect(shape, 14, 14);
}

}  // namespace zentrel::ui
