#include "ui/design/KeptFocus.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

// A row of buttons built again while one has the focus, as a toolbar is:
// the focus goes to its new twin, not on past the old row to the next widget.
TEST(KeptFocusTest, ARebuiltButtonTakesTheFocusBeforeTheOldOnesHide) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    const auto button = [&](const QString& key) {
        auto* made = new QPushButton(key, &window);
        setFocusKey(*made, key);
        row->addWidget(made);
        return made;
    };
    auto* oldScan = button("scan");
    auto* oldClean = button("clean");
    auto* after = new QPushButton("after", &window);
    row->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    oldScan->setFocus();
    QApplication::processEvents();

    const KeptFocus focus(window);
    auto* newScan = button("scan");
    ASSERT_TRUE(focus.restore({newScan, button("clean")}));
    oldScan->hide();
    oldClean->hide();
    EXPECT_EQ(QApplication::focusWidget(), newScan);
}

}  // namespace
}  // namespace zentrel::ui
