#pragma once
// The sheet that shows what the privacy sweeps of the stored log did, one row
// per action, each with an Undo while its backup lasts, or N_("Restored") once
// put back; several sweeps each under a heading. It rebuilds itself whenever
// the view model publishes the log's records.

#include "model/SweepRecord.hpp"
#include "platform/concurrency/Clock.hpp"
#include "platform/text/Localization.hpp"
#include "viewmodels/ScanViewModel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace zentrel::ui {

class StatusPill;

class SweepActionRow final : public QWidget {
public:
    // `refusal`: why its last undo was refused, shown under it.
    SweepActionRow(viewmodels::ScanViewModel& viewModel, model::SweepRecord record, model::SweepAction action,
                   platform::Date now, std::optional<std::string> refusal = std::nullopt, QWidget* parent = nullptr);

    // The symbol name of each kind of action.
    [[nodiscard]] static QString symbolName(model::SweepActionKind kind);
    [[nodiscard]] QPushButton* undoButton() const { return undo_; }
    [[nodiscard]] StatusPill* restoredPill() const { return restored_; }
    [[nodiscard]] QLabel* detailLabel() const { return detail_; }
    [[nodiscard]] QLabel* refusalLabel() const { return refusal_; }
    [[nodiscard]] const platform::Uuid& actionID() const { return action_.id; }
    // Focuses the Undo, or the row itself once there is none.
    void takeFocus();
    // Shows the action's new state on the same widgets, so that assistive
    // technology keeps the object it focused: a restored row takes the focus
    // its Undo had before the Undo goes.
    void update(model::SweepRecord record, model::SweepAction action, platform::Date now,
                std::optional<std::string> refusal);

private:
    void undo();
    void showState(platform::Date now, const std::optional<std::string>& refusal);

    viewmodels::ScanViewModel& viewModel_;
    model::SweepRecord record_;
    model::SweepAction action_;
    QWidget* inside_ = nullptr;
    QHBoxLayout* line_ = nullptr;
    QVBoxLayout* texts_ = nullptr;
    QPushButton* undo_ = nullptr;
    StatusPill* restored_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* refusal_ = nullptr;
};

class SweepLogView final : public QWidget {
public:
    SweepLogView(viewmodels::ScanViewModel& viewModel, const platform::Clock& clock, std::string language = "en",
                 QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<SweepActionRow*>& rows() const { return rows_; }
    [[nodiscard]] QLabel* footer() const { return footer_; }
    [[nodiscard]] QPushButton* doneButton() const { return done_; }
    [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }

    [[nodiscard]] QLabel* noteLabel() const { return note_; }
    [[nodiscard]] QLabel* emptyLabel() const { return empty_; }
    [[nodiscard]] const std::vector<QLabel*>& headings() const { return headings_; }

private:
    void rebuild();
    // Whether the rows stand for the records' actions, in their order.
    [[nodiscard]] bool rowsMatch(const std::vector<model::SweepRecord>& records) const;

    viewmodels::ScanViewModel& viewModel_;
    const platform::Clock& clock_;
    std::string language_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<SweepActionRow*> rows_;
    std::vector<QLabel*> headings_;
    QLabel* note_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* done_ = nullptr;
    platform::Subscription recordObserver_;
    platform::Subscription noteObserver_;
    platform::Subscription refusalObserver_;
    platform::Subscription noticeObserver_;
};

// "Sweep Log…", a flat button that opens the log: the privacy category's
// pages keep the sweeps of the last day undoable, also after a restart.
[[nodiscard]] QPushButton* sweepLogOpener(viewmodels::ScanViewModel& viewModel, QWidget* parent);

}  // namespace zentrel::ui
