#pragma once
// The scan view model of a command, over the command's engine and the
// settings of the home folder it works on. Settings are written only under
// a home given with --home, where a clean keeps a ledger beside them as the
// window's does; otherwise the view model works on scratch copies of the
// user's settings and changes no sweep backup. A terminal shows
// no desktop notifications.

#include "app/cli/ScanSetup.hpp"
#include "model/SharedEcosystemState.hpp"
#include "model/UserPreferences.hpp"
#include "platform/settings/DefaultsStore.hpp"
#include "services/desktop/NotificationManager.hpp"
#include "viewmodels/CleanerEngineScanEngine.hpp"
#include "viewmodels/ScanViewModel.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zentrel::cli {

class ScanViewModelSetup {
public:
    ScanViewModelSetup(ScanSetup& scan, const platform::HostLayout& layout, bool writeSettings);

    viewmodels::ScanViewModel& viewModel() { return *viewModel_; }
    model::UserPreferences& prefs() { return *prefs_; }
    // Why the last change to the settings did not reach their file; none when it did.
    [[nodiscard]] std::optional<std::string> settingsWriteError() const { return standard_->lastWriteError(); }
    // Runs the main loop until no scan or clean is running.
    void waitUntilIdle();

    // Told each item of the view model's cleans, then each clean's result,
    // before the view model is.
    engine::CleaningProgressHandler cleanProgress;
    std::function<void(const engine::DeleteResult&)> cleanResult;

private:
    // The command's engine, with the clean runs told to the command too.
    class TappedEngine final : public viewmodels::CleanerEngineScanEngine {
    public:
        TappedEngine(engine::CleanerEngine& engine, ScanViewModelSetup& setup)
            : CleanerEngineScanEngine(engine), setup_(setup) {}
        void cleanItems(Items items, engine::CleaningProgressHandler progress,
                        std::function<void(engine::DeleteResult)> done) override;

    private:
        ScanViewModelSetup& setup_;
    };

    class SilentNotifications final : public platform::UserNotificationCenter {
    public:
        void add(const platform::UserNotification&) override {}
    };

    // Without a home given, nothing is undone and no backup is purged.
    class ReadOnlyRestorer final : public viewmodels::SweepRestorer {
    public:
        void restore(const model::SweepRecord&, const model::SweepAction&, Done done) override {
            done("Undo needs --home.", {}, false);
        }
        void purgeBackups(std::set<platform::Uuid>, std::set<platform::Uuid>) override {}
        void recordedSweeps(std::function<void(std::vector<model::SweepRecord>)> done) override { done({}); }
        void sweepsWithBackupsGone(std::vector<model::SweepRecord>,
                                   std::function<void(std::set<platform::Uuid>)> done) override {
            done({});
        }
    };

    ScanSetup& scan_;
    std::unique_ptr<platform::DefaultsStore> standard_;
    std::unique_ptr<platform::DefaultsStore> suite_;
    std::unique_ptr<model::SharedEcosystemState> shared_;
    std::unique_ptr<model::UserPreferences> prefs_;
    SilentNotifications silent_;
    std::unique_ptr<services::NotificationManager> notifications_;
    platform::NoWidgetCenter widgets_;
    TappedEngine engine_;
    std::unique_ptr<viewmodels::SweepRestorer> restorer_;
    std::unique_ptr<viewmodels::ScanViewModel> viewModel_;
};

}  // namespace zentrel::cli
