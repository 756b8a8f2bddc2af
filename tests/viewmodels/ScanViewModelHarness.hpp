/*
 * Holds test doubles that record each call in public fields, and the ScanViewModelHarness that
 * wires them, with preferences and notifications, into a ScanViewModel. The scripted engine keeps
 * every scan's and clean's callbacks in deques without calling them. A test then calls progress or
 * done on the stored entry, usually the back() of a deque. readLedger and every restorer call
 * answer at once from fields the test sets. make() builds a new view model over the same stores,
 * so a second call acts like a restart that reads back what was saved.
 */
#pragma once
// A scan view model over scripted engine and journal doubles, on a fake
// clock and an in-memory settings store. The test decides when the engine
// answers.

#include "model/SharedEcosystemState.hpp"
#include "model/UserPreferences.hpp"
#include "services/desktop/NotificationManager.hpp"
#include "viewmodels/IntentBridge.hpp"
#include "viewmodels/ScanViewModel.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/FaultyDefaultsStore.hpp"
#include "doubles/InMemoryDefaultsStore.hpp"

#include <deque>
#include <memory>

namespace zentrel::testing {

class ScriptedScanEngine final : public viewmodels::ScanEngine {
public:
    // Keeps the flags a full scan was asked with, so tests can check which scan kind ran.
    struct FullScan {
        bool includeUserContent;
        bool includeExtended;
        ScanProgress progress;
        std::function<void(Items)> done;
    };
    struct CategoryScan {
        model::CategoryType category;
        std::function<void(Items)> done;
    };
    struct Clean {
        Items items;
        engine::CleaningProgressHandler progress;
        std::function<void(engine::DeleteResult)> done;
    };

    // Only stores the request, so the scan stays running until a test calls done.
    void scanCategories(bool includeUserContent, bool includeExtended, ScanProgress progress,
                        std::function<void(Items)> done) override {
        fullScans.push_back({includeUserContent, includeExtended, std::move(progress), std::move(done)});
    }
    void scanCategory(model::CategoryType category, std::function<void(Items)> done) override {
        categoryScans.push_back({category, std::move(done)});
    }
    void cleanItems(Items items, engine::CleaningProgressHandler progress,
                    std::function<void(engine::DeleteResult)> done) override {
        cleans.push_back({std::move(items), std::move(progress), std::move(done)});
    }
    void readLedger(std::function<void(std::optional<engine::LedgerEntry>)> done) override {
        // std::exchange hands out the left ledger once. A later start reads none unless the test
        // sets it again.
        done(std::exchange(leftLedger, std::nullopt));
    }
    // Records each ledger the view model lets go, by its clean's start.
    void forgetLedger(std::optional<platform::Date> startedAt) override { forgotten.push_back(startedAt); }
    std::optional<scanners::CandidateLimitStop> duplicateWalkStop() const override { return walkStop; }
    scanners::MediaSkipCounts duplicateMediaSkipped() const override { return mediaSkipped; }
    std::vector<scanners::CappedSizeGroup> duplicateCappedSizes() const override { return cappedSizes; }
    std::vector<model::CategoryType> categories() const override {
        return shownCategories ? *shownCategories : ScanEngine::categories();
    }

    std::deque<FullScan> fullScans;
    std::deque<CategoryScan> categoryScans;
    std::deque<Clean> cleans;
    std::optional<scanners::CandidateLimitStop> walkStop;
    scanners::MediaSkipCounts mediaSkipped;
    std::vector<scanners::CappedSizeGroup> cappedSizes;
    std::optional<std::vector<model::CategoryType>> shownCategories;  // all twelve when none
    std::optional<engine::LedgerEntry> leftLedger;                    // left by an earlier run
    std::vector<std::optional<platform::Date>> forgotten;  // ledgers let go, by their clean's start
};

class ScriptedRestorer final : public viewmodels::SweepRestorer {
public:
    // Answers at once. On success the undone ids are alsoUndone plus the action's own id; on
    // failure the list is empty. alreadyBack is passed through either way.
    void restore(const model::SweepRecord&, const model::SweepAction& action, Done done) override {
        restored.push_back(action);
        auto undone = alsoUndone;
        undone.push_back(action.id);
        done(failure, failure ? std::vector<platform::Uuid>{} : undone, alreadyBack);
    }
    // Only the first set, the sweeps whose backups must stay, is recorded.
    void purgeBackups(std::set<platform::Uuid> liveSweepIDs, std::set<platform::Uuid>) override {
        purges.push_back(std::move(liveSweepIDs));
    }
    void recordedSweeps(std::function<void(std::vector<model::SweepRecord>)> done) override { done(journalRecords); }
    void sweepsWithBackupsGone(std::vector<model::SweepRecord> records,
                               std::function<void(std::set<platform::Uuid>)> done) override {
        std::set<platform::Uuid> gone;
        for (const auto& record : records)
            if (backupsGone.contains(record.id)) gone.insert(record.id);
        done(std::move(gone));
    }
    std::vector<model::SweepRecord> journalRecords;  // what the journal keeps of sweeps cut short
    std::set<platform::Uuid> backupsGone;            // sweeps whose backup folders are gone
    std::vector<model::SweepAction> restored;
    std::vector<platform::Uuid> alsoUndone;  // actions a whole store put back undoes too
    std::vector<std::set<platform::Uuid>> purges;
    std::optional<std::string> failure;
    bool alreadyBack = false;  // the store held the action's rows again
};

class RecordingNotifications final : public platform::UserNotificationCenter {
public:
    void add(const platform::UserNotification& notification) override { shown.push_back(notification); }
    std::vector<platform::UserNotification> shown;
};

class RecordingWidgets final : public platform::WidgetCenter {
public:
    void reloadTimelines(std::string_view kind) override { reloads.emplace_back(kind); }
    std::vector<std::string> reloads;
};

struct ScanViewModelHarness {
    // A defaults store whose writes can be made to fail through its failure field, which the
    // history-saving tests use.
    FaultyDefaultsStore standard;
    InMemoryDefaultsStore suite;
    FakeClock clock;
    // Members are built in declaration order, and shared, prefs and notifications take the members
    // above them. Keep this order.
    model::SharedEcosystemState shared{&suite, standard};
    model::UserPreferences prefs{standard, clock, shared};
    RecordingNotifications notificationCenter;
    services::NotificationManager notifications{standard, notificationCenter, clock};
    RecordingWidgets widgets;
    ScriptedScanEngine engine;
    ScriptedRestorer restorer;

    // A full foreground scan of `viewModel` answered with `items`.
    void scanTo(viewmodels::ScanViewModel& viewModel, std::vector<model::CleanItem> items) {
        viewModel.startScan({.quick = true});
        engine.fullScans.back().done(std::move(items));
    }

    std::shared_ptr<viewmodels::ScanViewModel> make() {
        return std::make_shared<viewmodels::ScanViewModel>(
            viewmodels::ScanViewModelServices{engine, restorer, prefs, shared, notifications, widgets, clock});
    }
};

inline model::CleanItem scannedItem(std::string path, model::CategoryType category, std::int64_t size,
                                    bool safeRecommended = true) {
    model::CleanItem item;
    item.id = platform::Uuid::random();
    // rfind gives npos when there is no '/', and npos + 1 wraps to 0, so the whole path becomes
    // the name. An empty path gives an empty name.
    item.name = path.substr(path.rfind('/') + 1);
    item.path = std::move(path);
    item.category = category;
    item.sizeBytes = size;
    // A safe item starts recommended and selected. Otherwise it needs review and starts
    // unselected.
    item.isRecommended = safeRecommended;
    item.isSelected = safeRecommended;
    item.safetyLevel = safeRecommended ? model::SafetyLevel::safe : model::SafetyLevel::review;
    return item;
}

}  // namespace zentrel::testing
