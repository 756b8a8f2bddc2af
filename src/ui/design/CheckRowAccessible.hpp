#pragma once
// One row of a list of this program's own drawing, as assistive technology
// sees it: a check box where the row can be ticked (a plain list item
// otherwise), named and described by the model, ticked by its toggle action
// as the space bar ticks it. CheckListAccessible makes one per row.

#include <QAccessibleInterface>
#include <QListView>
#include <QPointer>

namespace zentrel::ui {

class CheckRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CheckRowAccessible(QListView& list, int row);

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& name) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }

    [[nodiscard]] int row() const { return row_; }

private:
    [[nodiscard]] QModelIndex index() const;
    [[nodiscard]] bool checkable() const;

    QPointer<QListView> list_;
    int row_;
};

}  // namespace zentrel::ui
