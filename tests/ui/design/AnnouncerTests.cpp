#include "ui/design/Announcer.hpp"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

// The focused button's words and accessible name (empty: its words name it), and whether the figure is announced.
const std::tuple<const char*, const char*, bool> kFocusCases[] = {
    {"Scan results", "Zentrel can free up 15.8 MB", false},
    {"Zentrel can free up 15.8 MB", "", false},
    {"Zentrel can free up 15.7 MB", "", true},
};

TEST(AnnouncerTest, AnnouncesWhatTheFocusedControlDoesNotSayAlready) {
    const QString found("Zentrel can free up 15.8 MB");
    const auto notifies = [&](QWidget* child) {
        return QAccessible::queryAccessibleInterface(child)->role() == QAccessible::Notification &&
               child->accessibleName() == found;
    };
    for (const auto& [text, name, announced] : kFocusCases) {
        QWidget window;
        auto* button = new QPushButton(text, &window);
        button->setAccessibleName(name);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus();
        announceUnlessFocused(*button, found);
        EXPECT_EQ(std::ranges::any_of(window.findChildren<QWidget*>(), notifies), announced) << text;
    }
}

}  // namespace
}  // namespace zentrel::ui
