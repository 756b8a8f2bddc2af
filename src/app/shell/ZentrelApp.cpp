/*
 * Builds and runs the application: the services, the main window with its branch screens, the tray
 * icon with its popover, and the handling of requests from later starts. The constructor makes the
 * services, the panels and the window with callbacks back into this object, and observes
 * permission and typing state. start then adds the tray and popover, shows the current branch at
 * its remembered frame and waits for the first exposed frame before running the launch task.
 * updateBranch picks the branch from onboarding and permission state, and teardown runs in reverse
 * order of making.
 */
#include "app/shell/ZentrelApp.hpp"

#include "app/shell/AppGlyph.hpp"
#include "app/shell/ContentView.hpp"
#include "app/shell/FullDiskAccessCheckingView.hpp"
#include "ui/design/AppCanvas.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/PageLanding.hpp"
#include "ui/main/SidebarView.hpp"
#include "ui/panels/AboutDialog.hpp"
#include "ui/panels/UpdateAvailableBanner.hpp"
#include "ui/presenters/ApplicationMenus.hpp"
#include "ui/presenters/MainWindowStartup.hpp"
#include "ui/tools/AppFeaturesView.hpp"
#include "ui/tools/BoostView.hpp"
#include "ui/tools/UninstallView.hpp"
#include "viewmodels/AppIntents.hpp"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <sqlite3.h>

namespace zentrel::app {
namespace {

using ui::MainWindowBranch;

// The main window's backdrop behind a branch's screen.
QWidget* onCanvas(QWidget* screen) { return new ui::AppCanvas(screen); }

}  // namespace

ZentrelApp::ZentrelApp(platform::HostLayout layout, platform::HostPlatform hostPlatform) {
    // updateDriver_ is handed over before the window exists; it gets its parent window once the
    // window is made below.
    services_ = std::make_unique<AppServices>(*this, std::move(layout), hostPlatform, updateDriver_);
    // Read once here; from then on finishOnboarding keeps this flag and the stored value in step.
    onboardingDone_ = services_->standardDefaults.boolean("hasCompletedOnboarding");
    panels_ = std::make_unique<PanelScreens>(*services_, [this] { finishOnboarding(); });
    QApplication::setWindowIcon(appIcon());

    window_ = std::make_unique<MainWindow>([this](MainWindowBranch branch) { return makeBranch(branch); },
                                           MainWindowActions{
                                               [this] { exportReport(); },
                                               [this] {
                                                   // Asked whenever the menu needs it, with the branch
                                                   // shown at that moment.
                                                   return ui::canExportReport(*services_->scanViewModel,
                                                                              window_->branch());
                                               },
                                               [this] { showAbout(); },
                                               [this] { updater().checkForUpdates(); },
                                               [this] { toggleTyping(); },
                                               [this] { showPreferences(); },
                                               [] { QApplication::quit(); },
                                               [this] { return tray_ && tray_->isShown(); },
                                               [this](ui::ScreenRect frame) {
                                                   // Stored under the main window key in the standard
                                                   // defaults, where start reads it back with
                                                   // rememberedFrame.
                                                   ui::rememberFrame(services_->standardDefaults,
                                                                     ui::kMainWindowFrameKey, frame);
                                               },
                                               [this] {
                                                   // The Sweep Log opens only while the content branch
                                                   // is shown; on any other branch the command does
                                                   // nothing.
                                                   if (window_->branch() == MainWindowBranch::content)
                                                       services_->scanViewModel->openSweepLog();
                                               },
                                           });
    updateDriver_.setParentWindow(window_.get());

    auto& permissions = *services_->permissions;
    // A change in either permission value re-evaluates the branch; the bool passed in is ignored,
    // because updateBranch reads both values itself.
    observers_.push_back(permissions.isCheckingFullDiskAccess.observe([this](bool) { updateBranch(); }));
    observers_.push_back(permissions.fullDiskAccess.observe([this](bool) { updateBranch(); }));
    const auto typingTitle = [this](bool enabled) { window_->updateMenus(enabled); };
    // The typing toggle's title follows the switch state for as long as the subscription is held
    // in observers_.
    observers_.push_back(services_->typing->switchState.subscribe(typingTitle));

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Passed on to the screens that were given applicationDidBecomeActive: the Full Disk
        // Access screen and the features page.
        if (state == Qt::ApplicationActive) services_->applicationDidBecomeActive.emit();
    });
}

ZentrelApp::~ZentrelApp() {
    // A quit from the tray or the menu leaves the window shown: its frame is kept as it hides.
    if (window_ && window_->isVisible()) window_->hide();
    // The observers go first, so no permission or typing change reaches the objects torn down
    // below. The popover and tray hold callbacks into the window, so they go before it, and the
    // services go last because everything else was built on them.
    observers_.clear();
    tray_.reset();
    popover_.reset();
    window_.reset();
    panels_.reset();
    services_.reset();
}

bool ZentrelApp::stopWork(std::chrono::milliseconds limit) {
    // The window is hidden first, as in the destructor, before the services are given `limit` to
    // stop.
    if (window_ && window_->isVisible()) window_->hide();
    if (popover_) popover_->hide();
    return services_->stopWork(limit);
}

void ZentrelApp::start() {
    auto& s = *services_;
    // Made here rather than in the constructor; its callbacks reach the window through window_,
    // which exists by now.
    popover_ = std::make_unique<ui::MenuBarView>(ui::MenuBarServices{
        *s.scanViewModel,
        s.processes,
        [&s] { return s.focus.isFocusActive(); },
        s.energyStore,
        s.power,
        platform::SystemClock::shared(),
        s.layout.home.string(),
        [this] { window_->present(); },
        [this] { return static_cast<QWidget*>(window_.get()); },
        [] { QApplication::quit(); },
    });
    tray_ = std::make_unique<MenuBarIcon>(*s.scanViewModel, s.processes, s.main,
                                          [this](QRect icon) { popover_->popUp(icon); });
    // With a tray icon shown, closing the last window leaves the application running, so the icon
    // can bring the window back.
    QApplication::setQuitOnLastWindowClosed(!tray_->isShown());
    updateBranch();
    // Shown before the frame is restored; the restore is repeated at the first exposure, once the
    // decoration is known.
    window_->show();
    window_->restoreFrame(ui::rememberedFrame(services_->standardDefaults, ui::kMainWindowFrameKey));
    // The launch task waits for the first frame on screen.
    if (auto* handle = window_->windowHandle()) handle->installEventFilter(this);
}

bool ZentrelApp::eventFilter(QObject* watched, QEvent* event) {
    // Only the first exposure counts; launchTaskRan_ is set and the filter removed right away, so
    // the launch task is scheduled once.
    if (event->type() == QEvent::Expose && !launchTaskRan_) {
        if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed()) {
            launchTaskRan_ = true;
            handle->removeEventFilter(this);
            // The window manager's decoration is known once the window is on screen.
            window_->restoreFrame(std::nullopt);
            // Once the frame is drawn.
            QTimer::singleShot(0, this, [this] { runLaunchTask(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ZentrelApp::runLaunchTask() {
    services_->launchTiming.recordFirstInteractiveFrame();
    services_->energySampler.start();
    services_->focus.startMonitoring();
    tellSettingsSetAside();
}

void ZentrelApp::tellSettingsSetAside() {
    // Both stores are checked in turn, but at most one alert appears: the first store that set a
    // damaged file aside returns after opening its alert.
    for (auto* store : {&services_->standardDefaults, &services_->appGroupDefaults}) {
        const auto aside = store->setAsideDamagedFile();
        if (!aside) continue;
        // An alert the user sees and a screen reader reads out; the window stays usable behind it.
        auto* box = new QMessageBox(QMessageBox::Warning, ui::localizedText("Settings Set Aside"),
                                    ui::localizedText("Zentrel's settings could not be read and were set aside as %@. "
                                                      "Zentrel starts with fresh settings.",
                                                      {QString::fromStdString(aside->string())}),
                                    QMessageBox::Ok, window_.get());
        // open() is modal to the window and returns at once, and the box deletes itself when
        // closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
}

void ZentrelApp::updateBranch() {
    const auto& permissions = *services_->permissions;
    // onboardingDone_ and both permission values are read fresh on every call, so a change in any
    // of the three can lead here.
    const auto branch =
        ui::mainWindowBranch(onboardingDone_, permissions.isCheckingFullDiskAccess(), permissions.fullDiskAccess());
    // Worked out before showBranch changes window_->branch(). `appears` is true only on a change
    // into content, so the content start-up is posted once for each arrival there.
    const bool appears = branch == MainWindowBranch::content && window_->branch() != branch;
    // A hidden window gets no later focus pass; only a visible change of branch posts the one
    // below.
    const bool replaced = window_->isVisible() && window_->branch() != branch;
    // A screen the user moved on to (onboarding finished) takes the focus at
    // its first control, with the focus event a screen reader speaks.
    window_->showBranch(branch, [this](QWidget& shown) { return landOn(shown); });
    // Posted to the main queue, so it runs after the new content screen has been built and shown.
    if (appears) services_->main.post([this] { runContentStartup(); });
    // Where no control took it (it was not in the old screen, or the new one
    // had none to take it yet), once the start-up above has built the page.
    if (replaced) {
        services_->main.post([this] {
            auto* shown = window_->branchWidget();
            // Focus is landed when nothing in the new screen holds it, or when only the screen
            // widget itself has it.
            if (shown != nullptr && (!ui::holdsFocus(*shown) || window_->focusWidget() == shown)) (void)landOn(*shown);
        });
    }
}

bool ZentrelApp::landOn(QWidget& shown) {
    // For content, focus goes into the detail page rather than the sidebar that comes first, but
    // only when detail_ lies inside the shown screen and has a page.
    const bool content = detail_ && shown.isAncestorOf(detail_) && detail_->page() != nullptr;
    return ui::focusFirstControl(content ? *detail_->page() : shown);
}

QWidget* ZentrelApp::makeBranch(MainWindowBranch branch) {
    switch (branch) {
    // Every branch but content is placed on the app canvas.
    case MainWindowBranch::onboarding: return onCanvas(panels_->makeOnboarding());
    case MainWindowBranch::checkingAccess: return onCanvas(new FullDiskAccessCheckingView);
    case MainWindowBranch::content: return makeContent();
    case MainWindowBranch::fullDiskAccess: return onCanvas(panels_->makeFullDiskAccessScreen());
    }
    // Reached only with a value outside the enum's cases.
    return nullptr;
}

QWidget* ZentrelApp::makeContent() {
    auto& viewModel = *services_->scanViewModel;
    auto* sidebar = new ui::SidebarView(viewModel, services_->typing->isEnabled);
    auto* detail = new ui::MainContentView(
        viewModel, platform::SystemClock::shared(),
        {services_->clipboard, services_->main, &services_->previewPanel, services_->layout.home.string(),
         ui::ThumbnailServices{services_->pool, services_->main, (services_->layout.cacheHome / "thumbnails").string()}},
        [this](const ui::DetailRoute& route, QWidget* parent) { return makeToolPage(route, parent); });
    // Kept for exportReport and landOn; it is replaced each time a content screen is built.
    detail_ = detail;
    auto* content = new ContentView(sidebar, detail);
    content->setBanner(new ui::UpdateAvailableBanner(banner_));
    // An updater that already exists is attached to the banner at once; otherwise updater()
    // attaches it when it is first made.
    if (auto* made = services_->existingUpdater()) banner_.attach(*made);
    return content;
}

services::UpdaterManager& ZentrelApp::updater() {
    auto& made = services_->updater();
    // Each call attaches the banner, so the banner follows the updater whichever path made it.
    banner_.attach(made);
    return made;
}

QWidget* ZentrelApp::makeToolPage(const ui::DetailRoute& route, QWidget* parent) {
    // Each page gets a view model of its own, made afresh when the page is.
    auto& s = *services_;
    switch (route.kind) {
    case ui::DetailRoute::Kind::boost:
        return new ui::BoostView(
            std::make_unique<viewmodels::BoostViewModel>(s.processes, platform::SystemClock::shared(), s.main), parent);
    case ui::DetailRoute::Kind::uninstall:
        return new ui::UninstallView(
            std::make_unique<viewmodels::UninstallViewModel>(s.uninstaller, s.uninstallerQueue, s.main),
            s.layout.home.string(), parent);
    case ui::DetailRoute::Kind::features:
        return new ui::AppFeaturesView(ui::kFeatureGridColumns,
                                       {*s.typing, *s.permissions, s.main, s.applicationDidBecomeActive},
                                       parent);
    case ui::DetailRoute::Kind::settings: return panels_->makeSettingsPage(parent);
    // Other routes have no tool page here and give nullptr.
    default: return nullptr;
    }
}

void ZentrelApp::finishOnboarding() {
    // Stored before the branch changes, so the next run starts past onboarding.
    services_->standardDefaults.setBool("hasCompletedOnboarding", true);
    onboardingDone_ = true;
    updateBranch();
}

void ZentrelApp::runContentStartup() {
    auto& s = *services_;
    ui::runMainWindowStartup({
        [] {},  // the notification manager is made with the view model
        [&s] {
            s.notificationAuthorization.requestAuthorization({true, true}, [](bool, const auto&) {});
        },
        [this] { (void)updater(); },
        [&s] { s.scanViewModel->restoreLastScanSummary(); },
        [&s] { return s.prefs.isAutoScanDue(); },
        [&s] { return !s.scanViewModel->result().items.empty(); },
        [&s] {
            s.scanViewModel->resetScan(false);
            // The automatic scan runs as a background scan, after the earlier scan state has been
            // reset.
            s.scanViewModel->startScan({.background = true});
        },
        [&s] { s.typing->loadSettings(); },
        [&s] { s.intents.registerViewModel(s.scanViewModel); },
    });
}

void ZentrelApp::toggleTyping() {
    auto& typing = *services_->typing;
    // Flips the current switch state; the menu title then follows through the constructor's
    // switchState subscription.
    typing.setEnabled(!typing.switchState());
}

void ZentrelApp::showPreferences() { panels_->showSettingsWindow(window_.get()); }

void ZentrelApp::exportReport() {
    // Export goes to the content's detail view; before any content is built, nothing happens.
    if (detail_) detail_->exportReport();
}

void ZentrelApp::showAbout() {
    // The versions shown are those of the libraries loaded at run time.
    const std::vector<ui::AboutLibrary> versions = {{"Qt", qVersion()}, {"SQLite", sqlite3_libversion()}};
    // The focus goes back where it was, not to the window's first control (the sidebar).
    const QPointer<QWidget> focused = window_->focusWidget();
    ui::AboutDialog dialog(ui::aboutContent(ZENTREL_DISPLAY_VERSION, versions), appIcon(), window_.get());
    // exec runs a nested event loop until the dialog closes.
    dialog.exec();
    if (focused) focused->setFocus(Qt::ActiveWindowFocusReason);
}

void ZentrelApp::handle(const InstanceRequest& request) {
    // Every request from a later start brings the window forward, with or without an intent.
    window_->present();
    if (request.intent) runIntent(request);
}

void ZentrelApp::runIntent(const InstanceRequest& request) {
    auto& bridge = services_->intents;
    // A title matching none of the three intents does nothing beyond presenting the window.
    if (*request.intent == viewmodels::SmartCleanupIntent::title) {
        viewmodels::SmartCleanupIntent{}.perform(bridge);
    } else if (*request.intent == viewmodels::FreeUpSpaceIntent::title) {
        viewmodels::FreeUpSpaceIntent{}.perform(bridge);
    } else if (*request.intent == viewmodels::ScanCategoryIntent::title) {
        // The category arrives as a case name and is looked up among all categories, not only
        // those of this layout.
        auto choice = request.category ? viewmodels::scanCategoryChoiceNamed(*request.category, model::kAllCategories)
                                       : std::nullopt;
        if (!choice) {
            // The category is the intent's parameter: ask for it, as the system would.
            // Only the categories this desktop shows are offered.
            QStringList titles;
            std::vector<viewmodels::ScanCategoryChoice> offered;
            for (const auto& info : viewmodels::scanCategoryChoices()) {
                // Categories this window does not show are left out of both lists in step, so an
                // index into `titles` picks the same entry in `offered`.
                if (!services_->scanViewModel->showsCategory(viewmodels::categoryType(info.choice))) continue;
                titles << ui::localizedText(info.displayTitle);
                offered.push_back(info.choice);
            }
            scanCategoryPrompt_.ask(window_.get(), ui::localizedText("Scan Category"), ui::localizedText("Nhóm"), titles,
                                    [&bridge, offered](qsizetype index) {
                                        viewmodels::ScanCategoryIntent{offered.at(static_cast<std::size_t>(index))}
                                            .perform(bridge);
                                    });
            return;
        }
        viewmodels::ScanCategoryIntent{*choice}.perform(bridge);
    }
}

}  // namespace zentrel::app
