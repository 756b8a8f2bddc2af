#include "ui/design/NamedComboBox.hpp"

#include "platform/text/Localization.hpp"

#include <QAbstractItemView>
#include <QAccessibleWidget>


namespace zentrel::ui {
namespace {

// A reader takes a combo box's value from the selected item of its list,
// which Qt's bridge here cannot offer, or else from its text: the box holds
// its choice as a text, selected as a whole, and a new choice replaces it, so
// that the reader says the choice on arriving and the new one as it changes.
class NamedComboBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedComboBoxAccessible(QComboBox& box) : QAccessibleWidget(&box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Its name carries the choice too ("View Mode, Advanced"), for readers
    // that name a combo box by its name rather than by its label.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return box().currentText();
        const auto shown = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || box().currentText().isEmpty()) return shown;
        return QString::fromStdString(platform::localizedFormat(
            "%@, %@", {shown.toStdString(), box().currentText().toStdString()}));
    }

    QAccessible::State state() const override {
        auto shown = QAccessibleWidget::state();
        shown.expandable = true;
        shown.expanded = box().view()->isVisible();
        shown.collapsed = !shown.expanded;
        return shown;
    }

    // The list of choices, as the desktop's readers expect under a combo box.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box().view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box().view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        if (!box().isEnabled()) return {};
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) box().showPopup();
        else QAccessibleWidget::doAction(action);
    }

    // The choice as a read-only text, selected as a whole.
    QString text(int startOffset, int endOffset) const override { return choice().mid(startOffset, endOffset - startOffset); }
    int characterCount() const override { return static_cast<int>(choice().size()); }
    int selectionCount() const override { return choice().isEmpty() ? 0 : 1; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = selectionIndex == 0 ? characterCount() : 0;
    }
    int cursorPosition() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QComboBox& box() const { return *static_cast<QComboBox*>(widget()); }
    QString choice() const { return box().currentText(); }
};

}  // namespace

void nameComboBox(QComboBox& box, const QString& name) {
    box.setAccessibleName(name);
    QAccessible::registerAccessibleInterface(new NamedComboBoxAccessible(box));
    // Qt tells a new choice by a value change, which a reader hears of a
    // combo box only as a new name, and leaves that unsaid: the text changes too.
    // Only the new text is told: a reader says a removed selection as "selection deleted".
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box, [&box] {
        QAccessibleTextInsertEvent changed(&box, 0, box.currentText());
        QAccessible::updateAccessibility(&changed);
    });
}

}  // namespace zentrel::ui
