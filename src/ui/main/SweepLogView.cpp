/*
 * Shows the sweep log as a sheet, with one SweepActionRow per action of each published record, a
 * heading above each record when there are several, and a note, an empty text and a footer taken
 * from sweepLogContent. Four view model observers drive the sheet: three of them call rebuild, and
 * the fourth announces undo notices. rebuild updates the existing rows in place when their action
 * IDs still match the records in order. Otherwise it recreates every row and heading, keeping the
 * scroll position and the focused row's index. Each row uses sweepActionControl to decide whether
 * it has an Undo, adds a Restored pill or a refusal line in showState, and keeps its focus policy
 * and accessible descriptions in step with them.
 */
#include "ui/main/SweepLogView.hpp"

#include "model/SweepActionTitle.hpp"
#include "platform/text/Localization.hpp"
#include "ui/design/AccessibleRole.hpp"
#include "ui/design/Announcer.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/KeptFocus.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/ScrollAreaFocus.hpp"
#include "ui/design/StatusPill.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/presenters/SweepLogPresenter.hpp"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QScrollArea>

namespace zentrel::ui {
namespace {

QString text(const char* key) { return localizedText(key); }

QLabel* accentSymbol(const QString& name, const FontToken& font, QWidget* parent) {
    return symbolLabel(name, font, DesignTokens::accent(), parent);
}

}  // namespace

// The switch names every enumerator. The trailing return covers a value outside them, so the
// function always returns a symbol name.
QString SweepActionRow::symbolName(model::SweepActionKind kind) {
    switch (kind) {
    case model::SweepActionKind::cookieDomain: return "globe";
    case model::SweepActionKind::fileRemoved: return "doc.fill";
    case model::SweepActionKind::fileTruncated: return "text.alignleft";
    case model::SweepActionKind::recentsCleared: return "clock.arrow.circlepath";
    case model::SweepActionKind::clipboardCleared: return "doc.on.clipboard";
    }
    return "doc.fill";
}

// The row content is built on inside_ and then wrapped in a GlassCard. showState runs last to add
// the pill or refusal line and to set the focus policy and descriptions.
SweepActionRow::SweepActionRow(viewmodels::ScanViewModel& viewModel, model::SweepRecord record,
                               model::SweepAction action, platform::Date now, std::optional<std::string> refusal,
                               QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), record_(std::move(record)), action_(std::move(action)) {
    // inside_ has no parent here. The GlassCard built below receives it as its content.
    inside_ = new QWidget;
    line_ = new QHBoxLayout(inside_);
    line_->setContentsMargins(0, 0, 0, 0);
    line_->setSpacing(12);
    // The fixed width lines up the titles of all rows. The empty accessible name keeps the
    // decorative icon from adding a name of its own.
    auto* symbol = accentSymbol(symbolName(action_.kind), DesignTokens::rowIconFont(), inside_);
    symbol->setFixedWidth(20);
    symbol->setAccessibleName({});
    line_->addWidget(symbol, 0, Qt::AlignTop);

    texts_ = new QVBoxLayout;
    texts_->setSpacing(2);
    // The title is computed once and used for the row's accessible name and for the Undo's
    // accessible name.
    const auto title = QString::fromStdString(model::sweepActionTitle(action_));
    texts_->addWidget(tokenLabel(title, DesignTokens::bodyFont(), DesignTokens::textPrimary(), inside_));
    // detail_ exists only for actions that carry a detail. When it is null, showState gives the
    // Undo no detail to describe.
    if (action_.detail) {
        detail_ = tokenLabel(QString::fromStdString(*action_.detail), DesignTokens::detailFont(),
                             DesignTokens::textSecondary(), inside_);
        texts_->addWidget(detail_);
    }
    line_->addLayout(texts_);
    line_->addStretch();

    // An Undo is created only here, when the action is undoable at construction time. showState
    // can remove it later but never adds one back.
    if (sweepActionControl(action_, record_, now) == SweepActionControl::undo) {
        undo_ = new QPushButton(text(N_("Undo")), inside_);
        // Every row has one: the name says what this one undoes.
        // TRANSLATORS: the Undo button of one sweep row, named after what it undoes ("Undo Chrome: .doubleclick.net").
        undo_->setAccessibleName(localizedText("Undo %@", {title}));
        undo_->setFlat(true);
        undo_->setFont(DesignTokens::detailFont().font());
        QObject::connect(undo_, &QPushButton::clicked, this, [this] { undo(); });
        line_->addWidget(undo_, 0, Qt::AlignTop);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GlassCard(GlassCard::Variant::primary, 12, 14, false, inside_, this));
    setAccessibleName(title);
    setAccessibleRole(*this, QAccessible::ListItem);
    showState(now, refusal);
}

void SweepActionRow::update(model::SweepRecord record, model::SweepAction action, platform::Date now,
                            std::optional<std::string> refusal) {
    record_ = std::move(record);
    action_ = std::move(action);
    showState(now, refusal);
}

// The steps run in a fixed order: remove a lapsed Undo (moving focus off it first), add the
// Restored pill, add, update or drop the refusal line, and then set the focus policy and
// descriptions from whatever widgets remain.
void SweepActionRow::showState(platform::Date now, const std::optional<std::string>& refusal) {
    const bool undoable = sweepActionControl(action_, record_, now) == SweepActionControl::undo;
    if (!undoable && undo_ != nullptr) {
        // The row takes the focus first, so that it never passes to another control.
        const bool focused = window()->focusWidget() == undo_;
        // The row becomes a Tab stop before it takes the focus, because once the Undo is gone the
        // row is the entry's only stop.
        setFocusPolicy(Qt::TabFocus);
        if (focused) setFocus(Qt::OtherFocusReason);
        line_->removeWidget(undo_);
        undo_->hide();
        // deleteLater defers destruction. This path can run while the button's own clicked signal
        // is still being handled, through undo() and the view model republishing the records.
        undo_->deleteLater();
        undo_ = nullptr;
    }
    // The pill is added once, on the first state that says restored, and is never removed.
    if (action_.isRestored && restored_ == nullptr) {
        restored_ = new StatusPill(text(N_("Restored")), "arrow.uturn.backward", StatusPill::Variant::safe, inside_);
        line_->addWidget(restored_, 0, Qt::AlignTop);
    }
    // A refusal shows only while the action is not restored. A refusal message together with
    // isRestored set gives refused false, so any existing refusal label is removed.
    const bool refused = refusal && !action_.isRestored;
    if (refused && refusal_ == nullptr) {
        refusal_ = tokenLabel({}, DesignTokens::detailFont(), DesignTokens::danger(), inside_);
        refusal_->setWordWrap(true);
        texts_->addWidget(refusal_);
    }
    if (refused) {
        // The text is reset on each call, so a newer refusal message replaces the old one in the
        // same label.
        refusal_->setText(QString::fromStdString(*refusal));
    } else if (refusal_ != nullptr) {
        texts_->removeWidget(refusal_);
        refusal_->hide();
        refusal_->deleteLater();
        refusal_ = nullptr;
    }
    // One Tab stop an entry: its Undo, which names it, or else the row itself.
    setFocusPolicy(undo_ != nullptr ? Qt::ClickFocus : Qt::TabFocus);
    // An undo's result is said where its focus stays.
    const auto said = restored_ != nullptr ? text(N_("Restored")) : refusal_ != nullptr ? refusal_->text() : QString();
    if (accessibleDescription() != said) setAccessibleDescription(said);
    // What the row says beside its Undo is said with it.
    if (undo_ != nullptr) {
        // The refusal takes precedence over the detail as the Undo's description.
        const auto beside = refusal_ != nullptr ? refusal_->text() : detail_ != nullptr ? detail_->text() : QString();
        if (undo_->accessibleDescription() != beside) undo_->setAccessibleDescription(beside);
    }
}

// rebuild calls this to put the focus back on a recreated row at the same index.
void SweepActionRow::takeFocus() {
    if (undo_ != nullptr) undo_->setFocus(Qt::OtherFocusReason);
    else setFocus(Qt::OtherFocusReason);
}

void SweepActionRow::undo() {
    // The guard ignores actions that are already restored or that have no backup path to restore
    // from.
    if (action_.isRestored || !action_.backupPath) return;
    // The row changes only when the view model publishes the updated record.
    viewModel_.undoSweep(action_, record_);
}

// The lambda captures viewModel by reference, so the view model must outlive the button.
QPushButton* sweepLogOpener(viewmodels::ScanViewModel& viewModel, QWidget* parent) {
    auto* button = new QPushButton(text(N_("Sweep Log\u2026")), parent);
    button->setFlat(true);
    setFocusKey(*button, "sweep log");
    QObject::connect(button, &QPushButton::clicked, button, [&viewModel] { viewModel.openSweepLog(); });
    return button;
}

// The layout runs from top to bottom: header, note, scrolled list, and a footer with Done. The
// observers are attached last, and the first rebuild fills the sheet.
SweepLogView::SweepLogView(viewmodels::ScanViewModel& viewModel, const platform::Clock& clock, std::string language,
                           QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), clock_(clock), language_(std::move(language)) {
    setMinimumSize(480, 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(accentSymbol("list.bullet.clipboard.fill", DesignTokens::headerIconFont(), this));
    titleRow->addWidget(tokenLabel(text(N_("What just happened?")), DesignTokens::titleFont(), DesignTokens::textPrimary(), this));
    titleRow->addStretch();
    header->addLayout(titleRow);
    header->addWidget(tokenLabel(text(N_("Every action below can be undone for 24 hours.")), DesignTokens::bodyFont(),
                                 DesignTokens::textSecondary(), this));
    column->addLayout(header);
    // Why sweeps left the list, or that an undo could not be recorded.
    note_ = tokenLabel({}, DesignTokens::detailFont(), DesignTokens::danger(), this);
    note_->setWordWrap(true);
    note_->hide();
    column->addWidget(note_);

    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    keepOutOfTabOrder(*scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    // The list ends with a stretch. rebuild inserts rows and headings at count() - 1 to keep them
    // above it, and empty_ stays as the first item.
    rowsLayout_ = new QVBoxLayout(list);
    rowsLayout_->setSpacing(12);
    empty_ = tokenLabel({}, DesignTokens::bodyFont(), DesignTokens::textSecondary(), list);
    empty_->hide();
    rowsLayout_->addWidget(empty_);
    rowsLayout_->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* footerRow = new QHBoxLayout;
    footer_ = tokenLabel({}, DesignTokens::detailFont(), DesignTokens::textTertiary(), this);
    footerRow->addWidget(footer_);
    footerRow->addStretch();
    // Done clears showSweepLog only when it is set, so a click on an already cleared flag does not
    // set it again.
    done_ = new PrimaryButton(text("Done"), std::nullopt, PrimaryButton::Variant::accent, false, [this] {
        if (viewModel_.showSweepLog()) viewModel_.showSweepLog.set(false);
    }, this);
    done_->setDefault(true);
    footerRow->addWidget(done_);
    column->addLayout(footerRow);

    // Records, note and refusal all lead to the same rebuild, which decides by itself between an
    // in-place update and a full rebuild.
    recordObserver_ = viewModel_.sweepLogRecords.observe([this](const auto&) { rebuild(); });
    noteObserver_ = viewModel_.sweepLogNote.observe([this](const auto&) { rebuild(); });
    refusalObserver_ = viewModel_.sweepUndoRefusal.observe([this](const auto&) { rebuild(); });
    // Said once, while the focus stays on the row of the undo, after the pages the undo changed.
    noticeObserver_ = viewModel_.sweepUndoNotice.observe([this](const std::string& notice) {
        if (isVisible()) announceAfterUpdates(*this, QString::fromStdString(notice));
    });
    rebuild();
}

// The loop walks the actions in record order and compares each with the next row's action ID. For
// example, records A(a1, a2) and B(b1) match rows a1, a2, b1 with two headings; a single record
// matches only with zero headings.
bool SweepLogView::rowsMatch(const std::vector<model::SweepRecord>& records) const {
    std::size_t next = 0;
    for (const auto& record : records) {
        for (const auto& action : record.actions) {
            if (next >= rows_.size() || rows_[next]->actionID() != action.id) return false;
            ++next;
        }
    }
    return next == rows_.size() && headings_.size() == (records.size() > 1 ? records.size() : 0);
}

// The note, empty text and footer are refreshed on every call, before the rows are either updated
// in place or rebuilt.
void SweepLogView::rebuild() {
    const auto& records = viewModel_.sweepLogRecords();
    const auto now = clock_.now();
    const auto content = sweepLogContent(records, language_);
    const auto note = QString::fromStdString(viewModel_.sweepLogNote());
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    empty_->setText(QString::fromStdString(content.emptyText.value_or("")));
    empty_->setVisible(content.emptyText.has_value());
    footer_->setText(QString::fromStdString(content.footer));
    const auto& refusal = viewModel_.sweepUndoRefusal();
    // A refusal applies only to the one action whose ID it carries; every other row gets nullopt.
    const auto noteFor = [&](const model::SweepAction& action) {
        return refusal && refusal->actionID == action.id ? std::optional(refusal->message) : std::nullopt;
    };
    // An undo republishes the same records: their rows change in place.
    if (!rows_.empty() && rowsMatch(records)) {
        std::size_t next = 0;
        for (const auto& record : records)
            for (const auto& action : record.actions) rows_[next++]->update(record, action, now, noteFor(action));
        return;
    }
    // Other records: the list stays where it was scrolled and the focus on
    // the row at the place of the one that had it.
    const int scrolled = scroll_->verticalScrollBar()->value();
    std::optional<std::size_t> focused;
    const auto* focus = focusWidget();
    // A row counts as focused when it holds the focus itself or when one of its children does,
    // such as its Undo.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (focus != nullptr && (rows_[i] == focus || rows_[i]->isAncestorOf(focus))) focused = i;
    retireWidgets(rowsLayout_, rows_);
    retireWidgets(rowsLayout_, headings_);
    rows_.clear();
    headings_.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Several sweeps: each under a heading that says when it ran and until when it can be undone.
        if (records.size() > 1) {
            // This relies on sweepLogContent yielding a section for each record index whenever
            // there are several records.
            auto* heading = tokenLabel(QString::fromStdString(content.sections[i].heading), DesignTokens::detailFont(),
                                       DesignTokens::textSecondary(), nullptr);
            heading->setWordWrap(true);
            rowsLayout_->insertWidget(rowsLayout_->count() - 1, heading);
            headings_.push_back(heading);
        }
        for (const auto& action : records[i].actions) {
            auto* row = new SweepActionRow(viewModel_, records[i], action, now, noteFor(action));
            rowsLayout_->insertWidget(rowsLayout_->count() - 1, row);
            row->show();  // now, so that it can take the focus below
            rows_.push_back(row);
        }
    }
    // Measure the new rows now, so the scroll bar can take its old value back.
    QCoreApplication::sendPostedEvents(rowsLayout_->parentWidget(), QEvent::LayoutRequest);
    rowsLayout_->activate();
    QCoreApplication::sendPostedEvents(rowsLayout_->parentWidget(), QEvent::LayoutRequest);
    scroll_->verticalScrollBar()->setValue(scrolled);
    // If the list has shrunk, the index can fall past the end. For example, focus on row 5 with 3
    // new rows restores nothing.
    if (focused && *focused < rows_.size()) rows_[*focused]->takeFocus();
}

}  // namespace zentrel::ui
