/*
 * Shows result items as group cards in a lazily filled column. rebuild resets a cursor and hands
 * buildNextRow to the LazyColumn, which calls it for one row at a time until it returns false.
 * display compares new content with the old by shape: a changed shape rebuilds, while an unchanged
 * one only updates the check marks of rows already built. Each subclass passes in the factory that
 * makes the rows.
 */
#include "ui/main/ResultsListView.hpp"

#include "ui/design/AccessibleRole.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/PageLanding.hpp"

#include <QHBoxLayout>

namespace zentrel::ui {
namespace {

// Same shape means the same header text, the same groups with the same titles in the same order,
// and the same item ids in each group. Selection and other item fields are ignored, so content
// that differs only in one item's isSelected is the same shape.
bool sameShape(const ResultsContent& a, const ResultsContent& b) {
    return a.headerText == b.headerText &&
           std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), [](const auto& x, const auto& y) {
               return x.title == y.title && std::equal(x.items.begin(), x.items.end(), y.items.begin(), y.items.end(),
                                                       [](const auto& m, const auto& n) { return m.id == n.id; });
           });
}

QPushButton* headerButton(const std::string& title, QWidget* parent, std::function<void()> action) {
    auto* button = new QPushButton(QString::fromStdString(title), parent);
    button->setFlat(true);
    // The parent is the connection's context, so the action is dropped along with the header row.
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}

}  // namespace

ResultsListView::ResultsListView(viewmodels::ScanViewModel& viewModel, RowFactory makeRow, ResultsContent content,
                                 QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), makeRow_(std::move(makeRow)), content_(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new LazyColumn(16, 12, this);
    layout->addWidget(list_);
    if (content_.headerText) {
        headerRow_ = new QWidget;
        auto* header = new QHBoxLayout(headerRow_);
        header->setContentsMargins(0, 2, 0, 2);
        header_ = tokenLabel(QString::fromStdString(*content_.headerText), DesignTokens::bodyFont(),
                             DesignTokens::textSecondary(), headerRow_);
        header->addWidget(header_);
        header->addStretch();
        selectAll_ = headerButton(content_.selectAllTitle, headerRow_, [this] { selectAllShown(viewModel_); });
        header->addWidget(selectAll_);
        deselectAll_ = headerButton(content_.deselectAllTitle, headerRow_, [this] { deselectAllShown(viewModel_); });
        header->addWidget(deselectAll_);
        // The header is built once here as a fixed part of the column; rebuild never touches it.
        list_->addFixed(headerRow_);
        // Arriving here (a tile pressed, a scan ended) a screen reader says the page and its count first.
        headerRow_->setAccessibleName(QString::fromStdString(content_.landingName));
        setAccessibleRole(*headerRow_, QAccessible::Grouping);
        markLanding(*headerRow_);
    }
    rebuild();
}

void ResultsListView::display(ResultsContent content) {
    if (!sameShape(content, content_)) {
        content_ = std::move(content);
        // The header text changes only if a header was built at construction and the new content
        // has text for it.
        if (header_ != nullptr && content_.headerText) {
            header_->setText(QString::fromStdString(*content_.headerText));
            headerRow_->setAccessibleName(QString::fromStdString(content_.landingName));
        }
        rebuild();
        return;
    }
    content_ = std::move(content);
    std::size_t row = 0;
    for (const auto& group : content_.groups) {
        for (const auto& item : group.items) {
            // Rows are built lazily, so there may be fewer rows than items, and the walk stops
            // there. Rows built later read their selection from content_, which already holds the
            // new values.
            if (row >= rows_.size()) return;
            rows_[row++]->showSelected(item.isSelected);
        }
    }
}

void ResultsListView::rebuild() {
    cards_.clear();
    rows_.clear();
    group_ = 0;
    item_ = 0;
    // The cursor starts at the first item of the first group; buildNextRow advances group_ and
    // item_.
    list_->start([this] { return buildNextRow(); });
}

bool ResultsListView::buildNextRow() {
    // Skips groups that are finished or empty, so an empty group gets no card. Example: for groups
    // of 2, 0 and 1 items, the first two calls make card A and its two rows. The third call skips
    // the empty group and starts card C with its row, and the fourth returns false.
    while (group_ < content_.groups.size() && item_ >= content_.groups[group_].items.size()) {
        ++group_;
        item_ = 0;
    }
    if (group_ >= content_.groups.size()) return false;
    const auto& group = content_.groups[group_];
    // A group's first item opens its card; later rows go into cards_.back().
    if (item_ == 0) {
        auto* card = new CleanItemsGroupCard(group.title ? std::optional(QString::fromStdString(*group.title)) : std::nullopt);
        cards_.push_back(card);
        list_->append(card);
    }
    auto* card = cards_.back();
    auto* row = makeRow_(group.items[item_++], card->rowParent());
    card->addRow(row);
    rows_.push_back(row);
    return true;
}

// The two subclasses differ only in the row each builds. Each factory holds its own copy of the
// services through its by-value capture.
RecommendedResultsView::RecommendedResultsView(ItemRowServices services, ResultsContent content, QWidget* parent)
    : ResultsListView(
          services.viewModel,
          [services](const model::CleanItem& item, QWidget* rowParent) -> ItemRowBase* {
              return new FriendlyItemRow(services, item, rowParent);
          },
          std::move(content), parent) {}

AdvancedResultsView::AdvancedResultsView(ItemRowServices services, ResultsContent content, QWidget* parent)
    : ResultsListView(
          services.viewModel,
          [services](const model::CleanItem& item, QWidget* rowParent) -> ItemRowBase* {
              return new ItemRow(services, item, rowParent);
          },
          std::move(content), parent) {}

}  // namespace zentrel::ui
