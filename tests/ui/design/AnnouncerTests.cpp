/*
 * Checks announceUnlessFocused with a focused button: some widget other than the button takes the
 * found text as its accessible name only when the button's own text differs.
 */
#include "ui/design/Announcer.hpp"

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

// The two texts differ by one digit, so only an exact match counts as already said.
const std::pair<const char*, bool> kFocusCases[] = {
    {"Zentrel can free up 15.8 MB", false},
    {"Zentrel can free up 15.7 MB", true},
};

TEST(AnnouncerTest, AnnouncesWhatTheFocusedControlDoesNotSayAlready) {
    const QString found("Zentrel can free up 15.8 MB");
    for (const auto& [text, announced] : kFocusCases) {
        QWidget window;
        auto* button = new QPushButton(text, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus();
        announceUnlessFocused(*button, found);
        const auto says = [&](QWidget* other) { return other != button && other->accessibleName() == found; };
        EXPECT_EQ(std::ranges::any_of(window.findChildren<QWidget*>(), says), announced) << text;
    }
}

}  // namespace
}  // namespace zentrel::ui
