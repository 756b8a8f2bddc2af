#include "app/shell/MainWindow.hpp"

#include "platform/text/Localization.hpp"
#include "ui/design/PageLanding.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace zentrel::app {

MainWindow::MainWindow(BranchFactory branches, MainWindowActions actions)
    : branches_(std::move(branches)), actions_(std::move(actions)) {
    setWindowTitle(N_("Zentrel"));
    auto* holder = new QWidget(this);
    screens_ = new QVBoxLayout(holder);
    screens_->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(holder);
    buildMenus();
}

void MainWindow::buildMenus() {
    for (const auto& menu : ui::applicationMenus(false)) {
        auto* qmenu = menuBar()->addMenu(QString::fromStdString(menu.title));
        menus_.push_back(qmenu);
        for (const auto& entry : menu.entries) {
            if (entry.separatorBefore) qmenu->addSeparator();
            const auto command = entry.command;
            auto* action = qmenu->addAction(QString::fromStdString(entry.title), this, [this, command] { run(command); });
            if (!entry.shortcut.empty()) {
                action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut), QKeySequence::PortableText));
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            commandActions_.emplace_back(command, action);
            if (command == ui::MenuCommand::toggleTyping) typingToggle_ = action;
            if (command == ui::MenuCommand::exportReport) exportReport_ = action;
        }
        connect(qmenu, &QMenu::aboutToShow, this, [this] {
            exportReport_->setEnabled(actions_.canExportReport && actions_.canExportReport());
        });
    }
}

void MainWindow::updateMenus(bool typingEnabled) {
    const auto menus = ui::applicationMenus(typingEnabled);
    std::size_t next = 0;
    for (std::size_t i = 0; i < menus.size() && i < menus_.size(); ++i) {
        menus_[i]->setTitle(QString::fromStdString(menus[i].title));
        for (const auto& entry : menus[i].entries)
            commandActions_.at(next++).second->setText(QString::fromStdString(entry.title));
    }
}

void MainWindow::run(ui::MenuCommand command) {
    using C = ui::MenuCommand;
    const auto call = [](const std::function<void()>& action) {
        if (action) action();
    };
    switch (command) {
    case C::exportReport:
        if (actions_.canExportReport && actions_.canExportReport()) call(actions_.exportReport);
        return;
    case C::sweepLog: call(actions_.showSweepLog); return;
    case C::quit: call(actions_.quit); return;
    case C::toggleTyping: call(actions_.toggleTyping); return;
    case C::preferences: call(actions_.showPreferences); return;
    case C::checkForUpdates: call(actions_.checkForUpdates); return;
    case C::about: call(actions_.about); return;
    }
}

void MainWindow::showBranch(ui::MainWindowBranch branch, const Landing& land) {
    if (hasBranch_ && branch == branch_) return;
    hasBranch_ = true;
    branch_ = branch;
    // The new screen takes the focus before the old one goes, so that no focus
    // event names a control being destroyed (a cleared focus is reported on the
    // control that loses it) and the focus passes through none of its controls.
    auto* old = screen_;
    screen_ = branches_(branch);
    screens_->addWidget(screen_);
    screen_->show();  // a layout shows what it is given only later
    if (old != nullptr && ui::holdsFocus(*old) && !(land && land(*screen_))) screen_->setFocus(Qt::OtherFocusReason);
    if (old != nullptr) {
        screens_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // The window fits the screen it opens on, also at a large scale.
    const auto available = screen()->availableGeometry();
    const auto frame = ui::frameOf(branch);
    if (frame.fixed) {
        // Never beyond the work area, as at twice the scale on a small screen.
        const int bar = menuBar()->sizeHint().height();
        const auto [decorationWidth, decorationHeight] = decoration();
        const auto fitted = ui::fittedFrame(frame, available.width(), available.height() - bar, decorationWidth,
                                            decorationHeight);
        setFixedSize(fitted.width, fitted.height + bar);
    } else {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fitMinimumToWorkArea();
        const auto [decorationWidth, decorationHeight] = decoration();
        // The size of the last run, once; else at least 1100x720.
        const auto size = std::exchange(rememberedSize_, std::nullopt)
                              .value_or(QSize(std::max(width(), 1100), std::max(height(), 720)));
        const auto least = minimumSize();
        const auto wanted = ui::fittedFrame(
            {std::max(size.width(), least.width()), std::max(size.height(), least.height()), false},
            available.width(), available.height(), decorationWidth, decorationHeight);
        resize(wanted.width, wanted.height);
    }
}

std::pair<int, int> MainWindow::decoration() const {
    const int width = frameGeometry().width() - geometry().width();
    const int height = frameGeometry().height() - geometry().height();
    // Known once the window manager has framed the window; a title bar is allowed for until then.
    if (height <= 0 && !isVisible()) return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)};
    return {std::max(width, 0), std::max(height, 0)};
}

void MainWindow::fitMinimumToWorkArea() {
    const auto frame = ui::frameOf(branch_);
    if (frame.fixed) return;
    const auto available = screen()->availableGeometry();
    const auto [decorationWidth, decorationHeight] = decoration();
    const auto least =
        ui::fittedFrame(frame, available.width(), available.height(), decorationWidth, decorationHeight);
    setMinimumSize(least.width, least.height);
}

void MainWindow::present() {
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

namespace {

ui::ScreenRect rectOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

void MainWindow::restoreFrame(std::optional<ui::ScreenRect> remembered) {
    const auto frame = frameGeometry();
    const auto inner = geometry();
    // The window manager's decoration around the window's own area (none until it is framed).
    const int left = inner.x() - frame.x();
    const int top = inner.y() - frame.y();
    const int extraWidth = frame.width() - inner.width();
    const int extraHeight = frame.height() - inner.height();
    const bool fixed = ui::frameOf(branch_).fixed;
    auto wanted = rectOf(inner);
    if (remembered) {
        wanted.x = remembered->x;
        wanted.y = remembered->y;
        if (!fixed) {
            wanted.width = remembered->width;
            wanted.height = remembered->height;
        } else {
            // For the branch that is not of a fixed size, when it comes.
            rememberedSize_ = QSize(remembered->width, remembered->height);
        }
    }
    std::vector<ui::ScreenRect> workAreas;
    if (auto* primary = QGuiApplication::primaryScreen()) workAreas.push_back(rectOf(primary->availableGeometry()));
    for (auto* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) workAreas.push_back(rectOf(screen->availableGeometry()));
    fitMinimumToWorkArea();
    // The decoration goes inside the work area too.
    const auto fitted = ui::restoredWindowFrame(
        {wanted.x - left, wanted.y - top, wanted.width + extraWidth, wanted.height + extraHeight}, workAreas);
    // Placed by its own area, which the window manager keeps where it is put whatever its decoration.
    setGeometry(fitted.x + left, fitted.y + top, fixed ? width() : fitted.width - extraWidth,
                fixed ? height() : fitted.height - extraHeight);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && actions_.rememberFrame) actions_.rememberFrame(rectOf(geometry()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (actions_.canReopen && actions_.canReopen()) {
        hide();
        event->ignore();
        return;
    }
    event->accept();
    actions_.quit();
}

}  // namespace zentrel::app
