/*
 * Checks that each kind of alert the app opens gives its body text to assistive technology exactly
 * once. Each entry in kAlerts opens one dialog over a shown parent. The test finds the QMessageBox
 * under that parent and lets events settle. It then counts how many of the names collected by
 * heardBody match kBody.
 */
#include "ui/design/PlainMessageBox.hpp"

#include "ui/main/MainContentDialogs.hpp"
#include "ui/tools/ToolDialogs.hpp"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace zentrel::ui {
namespace {

// What a screen reader reads as an alert's body: the shown labels in it that
// label nothing and are not its title, then its description.
QStringList heardBody(QAccessibleInterface& alert) {
    QStringList heard;
    for (int i = 0; i < alert.childCount(); ++i) {
        auto* child = alert.child(i);
        const auto name = child->text(QAccessible::Name);
        // A label with relations names some other control, so it is skipped. A label whose name
        // appears in the alert's own name repeats the title, so it is skipped too. An empty name
        // is contained in any title, so empty labels never count either.
        if (child->role() == QAccessible::StaticText && !child->state().invisible && child->relations().isEmpty() &&
            !alert.text(QAccessible::Name).contains(name))
            heard << name;
    }
    // The description is added last and is not filtered. If a box shows the body in a label and
    // also sets it as the description, the test counts 2 and fails.
    return heard << alert.text(QAccessible::Description);
}

const QString kTitle = "Application uninstalled";
// The count compares whole strings. A label that drops the blank line or the bold markup gives a
// different string and is not counted.
const QString kBody = "Freed 2 MB.\n\n<b>~/Downloads/notes</b> could not be removed.";

struct Alert {
    const char* name;
    std::function<void(QWidget&)> open;
};

const Alert kAlerts[] = {
    {"a tool's alert", [](QWidget& parent) { showAlert(&parent, kTitle, kBody, "OK", {}); }},
    {"a destructive question",
     [](QWidget& parent) { confirmDestructive(&parent, kTitle, kBody, "Delete", "Cancel", {}); }},
    {"a clean's failures",
     [](QWidget& parent) { MessageBoxDialogs().showCleanFailures(parent, kTitle, kBody, [](bool) {}); }},
    {"a warning", [](QWidget& parent) { MessageBoxDialogs().showWarning(parent, kTitle, kBody); }},
};

TEST(PlainMessageBoxTest, EveryAlertsBodyIsHeardOnceFromALabelInsideIt) {
    for (const auto& alert : kAlerts) {
        QWidget window;
        window.show();
        alert.open(window);
        auto* box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr) << alert.name;
        QApplication::processEvents();
        EXPECT_EQ(heardBody(*QAccessible::queryAccessibleInterface(box)).count(kBody), 1) << alert.name;
        delete box;
    }
}

}  // namespace
}  // namespace zentrel::ui
