#pragma once
// A list of this program's own drawing whose rows a user ticks, as assistive
// technology sees it: its rows are check boxes, so a screen reader says
// "checked" or "not checked" when the focused row flips, as for a check box
// widget (a list item's new state goes unsaid). Call readRowsAsCheckBoxes
// from the list's constructor.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QListView>

#include <vector>

namespace zentrel::ui {

void readRowsAsCheckBoxes(QListView& list);
// Tells assistive technology that the list's rows were replaced, so that a
// reader counts them anew ("list with 2 items") rather than as first seen.
void tellRowsChanged(QListView& list);

class CheckListAccessible final : public QAccessibleWidget {
public:
    explicit CheckListAccessible(QListView& list);
    ~CheckListAccessible() override;
    CheckListAccessible(const CheckListAccessible&) = delete;
    CheckListAccessible& operator=(const CheckListAccessible&) = delete;

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;

private:
    [[nodiscard]] QListView& list() const;

    // Each row's interface, made when first asked for and kept while the list lives.
    mutable std::vector<QAccessible::Id> rows_;
};

}  // namespace zentrel::ui
