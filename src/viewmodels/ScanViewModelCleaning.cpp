// The scan view model's cleans, undo, selection, queries and report.

#include "viewmodels/CleanFigureText.hpp"
#include "viewmodels/DuplicateWalkNotice.hpp"
#include "viewmodels/ScanViewModel.hpp"

#include "model/SweepActionTitle.hpp"
#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "platform/text/Warnings.hpp"
#include "viewmodels/CountedItems.hpp"
#include "viewmodels/ResultGrouping.hpp"
#include "viewmodels/UnsavedCleanNotice.hpp"

#include <algorithm>
#include <map>

namespace zentrel::viewmodels {

using model::CategoryType;
using model::CleanItem;
namespace state = model::scan_state;

namespace {

// "Restored 2 tracker cookies of Firefox: x.com", or "Restored .bash_history".
std::string restoredNotice(const model::SweepAction& action, std::int64_t cookies) {
    const auto title = model::sweepActionTitle(action);
    // A count below one, zero included, gives the short form that names only the row, with no
    // number.
    if (cookies < 1) return platform::localizedFormat("Restored %@", {title});
    // TRANSLATORS: what an undo in the sweep log put back; %@ is the row ("Firefox: doubleclick.net").
    return platform::localizedFormat(N_COUNTED("Restored %lld tracker cookies of %@"),
                                     {platform::formatCount(cookies), title});
}

}  // namespace

void ScanViewModel::startClean(std::optional<CategoryType> category, bool automatic) {
    // One clean at a time: a second request while one runs is ignored.
    if (cleaning_) return;
    // items() and selectedItems() both return only selected items, so a category clean takes that
    // category's selected items and a clean without one takes every selected item.
    auto cleaned = category ? items(*category) : selectedItems();
    // With nothing selected nothing changes, and cleaning_ stays false so a later request can
    // still start.
    if (cleaned.empty()) return;

    // The view is set up before the engine is called: every item gets a pending row, progress
    // starts at zero, and failures left from an earlier clean are cleared.
    cleaningTotalCount.set(static_cast<int>(cleaned.size()));
    std::vector<model::CleaningActivityEntry> rows;
    for (const auto& item : cleaned) rows.push_back(model::CleaningActivityEntry::pendingRow(item));
    cleaningActivity.set(std::move(rows));
    scanState.set(state::Cleaning{0.0});
    cleanFailures.set({});
    cleaning_ = true;

    // Both callbacks hold only a weak reference, so events that arrive after the view model is
    // gone are dropped instead of touching it.
    std::weak_ptr<ScanViewModel*> weak = self_;
    services_.engine.cleanItems(
        cleaned,
        [weak](const model::CleaningProgressEvent& event) {
            if (auto self = weak.lock()) (*self)->applyCleaningProgress(event);
        },
        [weak, cleaned, category, automatic](engine::DeleteResult r) {
            // The completion gets its own copy of the cleaned list together with the category and
            // the automatic flag, because finishClean needs all of them once the engine is done.
            if (auto self = weak.lock()) (*self)->finishClean(cleaned, category, automatic, r);
        });
}

void ScanViewModel::applyCleaningProgress(const model::CleaningProgressEvent& event) {
    using Kind = model::CleaningProgressEvent::Kind;
    using Status = model::CleaningActivityEntry::Status;
    // The event's total replaces the count set by startClean, so the heading follows what the
    // engine reports.
    cleaningTotalCount.set(event.total);
    const double total = event.total;
    Status status;
    if (event.kind == Kind::started) {
        // A started item counts the items before it, while a finished one counts itself too. With
        // a total of 4 and index 1, started gives 0.25 and succeeded gives 0.5. A total below one
        // gives 0 or 1 instead of dividing by zero.
        scanState.set(state::Cleaning{event.total < 1 ? 0.0 : event.index / total});
        status = Status::inProgress();
    } else {
        scanState.set(state::Cleaning{event.total < 1 ? 1.0 : (event.index + 1) / total});
        // Succeeded maps to deleted and kept carries the engine's error text. Any other kind
        // counts as failed.
        status = event.kind == Kind::succeeded ? Status::deleted()
                 : event.kind == Kind::kept    ? Status::kept(event.error)
                                               : Status::failed(event.error);
    }
    cleaningActivity.modify([&](std::vector<model::CleaningActivityEntry>& rows) {
        // Rows are matched by item id. An item the engine reports that has no row yet gets a
        // pending row appended, which then takes the new status.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == event.item.id; });
        if (row == rows.end()) {
            rows.push_back(model::CleaningActivityEntry::pendingRow(event.item));
            row = rows.end() - 1;
        }
        row->status = status;
    });
}

void ScanViewModel::finishClean(const std::vector<CleanItem>& cleaned, std::optional<CategoryType> category,
                                bool automatic, const engine::DeleteResult& r) {
    // Cleared first, so a clean can be started again even from within the state changes below.
    cleaning_ = false;
    // Keys are compared through deletionKey, so one key stands for every item that shares it.
    const std::set<std::string> failed(r.failedKeys.begin(), r.failedKeys.end());
    std::set<std::string> cleanedKeys;
    // What the run kept stays in the results, neither cleaned nor failed.
    for (const auto& item : cleaned)
        if (!r.kept.contains(deletionKey(item))) cleanedKeys.insert(deletionKey(item));

    result.modify([&](model::ScanResult& current) {
        // Only items that were both cleaned and not failed leave the result. Failed items stay so
        // they can be shown and tried again.
        std::erase_if(current.items, [&](const CleanItem& item) {
            const auto key = deletionKey(item);
            return cleanedKeys.contains(key) && !failed.contains(key);
        });
        // Kept, it is no longer chosen nor planned: another clean would keep it again.
        for (auto& item : current.items) {
            // Only items that the run kept are changed here. Each one loses its selection and
            // records the reason it was kept.
            const auto kept = r.kept.find(deletionKey(item));
            if (kept == r.kept.end()) continue;
            item.isSelected = false;
            item.keptReason = kept->second;
        }
        dropLoneDuplicates(current.items);
    });
    // Only keys of this run change: the failed ones are added and the others removed. Kept keys
    // are not in cleanedKeys, so their earlier state stays.
    failedDeletionKeys.modify([&](std::set<std::string>& keys) {
        for (const auto& key : cleanedKeys) {
            if (failed.contains(key)) {
                keys.insert(key);
            } else {
                keys.erase(key);
            }
        }
    });
    // One entry per failed item, in the order they were cleaned, with the engine's message when it
    // gave one.
    std::vector<model::CleanFailureInfo> failures;
    for (const auto& item : cleaned) {
        const auto key = deletionKey(item);
        if (!failed.contains(key)) continue;
        const auto message = r.failureMessages.find(key);
        failures.push_back(model::CleanFailureInfo::forItem(
            item, message == r.failureMessages.end() ? std::nullopt : std::optional(message->second)));
    }
    // What an undo of this clean's sweep takes back from its result.
    std::vector<CleanItem> removed;
    // The same items that were erased from the result. removedCookies_ keeps them so that
    // followUndo can take their cookies and files back.
    for (const auto& item : cleaned)
        if (cleanedKeys.contains(deletionKey(item)) && !failed.contains(deletionKey(item))) removed.push_back(item);
    removedCookies_ = RemovedTrackerCookies(removed);
    // Recorded before the state moves on and the failures are told: the page
    // it opens shows the history, and the failures' alert what was freed.
    // The ledger goes in the same step; a history that cannot be saved leaves
    // it for the next start.
    std::int64_t removedCookies = 0;
    // Every item whose key did not fail adds its tracker cookies to the total saved in the
    // history.
    for (const auto& item : cleaned)
        if (!failed.contains(deletionKey(item))) removedCookies += trackerCookieCount(item);
    // recordCleaning returns a failure text or nothing. Only a saved history lets go of the ledger
    // and links the newest history entry to the sweep record.
    const auto historyFailure = services_.prefs.recordCleaning(r.freed, removedCookies, r.cleanID);
    if (!historyFailure) services_.engine.forgetLedger();
    if (!historyFailure && r.sweepRecord) services_.prefs.linkLatestCleaningToSweep(r.sweepRecord->id);
    cleanFailures.set(std::move(failures));
    keptForUndo.set(r.keptForUndo);

    std::optional<std::string> recordError;
    // A sweep record becomes the last one, and the log opens, only once appending it succeeded. On
    // failure lastSweepRecord keeps its old value.
    if (r.sweepRecord) {
        recordError = services_.prefs.appendSweepRecord(*r.sweepRecord);
        if (!recordError) {
            lastSweepRecord.set(r.sweepRecord);
            refreshSweepLog();
            showSweepLog.set(true);
        }
    }
    purgeSweepBackups();
    // The backups stay; the sweep's own record is taken over at a later start.
    const auto sweepNotice = recordError ? std::optional(platform::localizedFormat(
                                               "The privacy changes were made but could not be recorded, so they cannot be undone now: %@",
                                               {*recordError}))
                                         : std::nullopt;
    // The end state is chosen in order. A failed history write gives an error, with any sweep
    // notice added on a new line. Next comes a failed sweep record, then a full success, which
    // gives Cleaned. Anything else gives Done.
    if (historyFailure) {
        // Cookies are only claimed in the unsaved notice when nothing failed. Otherwise it gives
        // zero.
        const auto cookies = failed.empty() ? RemovedTrackerCookies(cleaned).count() : 0;
        auto notice = unsavedCleanNotice(r.freed, cookies, *historyFailure);
        if (sweepNotice) notice += "\n" + *sweepNotice;
        scanState.set(state::Error{std::move(notice)});
    } else if (sweepNotice) {
        scanState.set(state::Error{*sweepNotice});
    } else if (failed.empty()) {
        // The cookie figure shown comes from the removed items, not from removedCookies, which
        // also counts kept items.
        scanState.set(state::Cleaned{r.freed, category, removedCookies_.count()});
    } else {
        scanState.set(state::Done{});
    }
    services_.widgets.reloadTimelines("DiskRingWidget");
    if (services_.prefs.defaults().boolean("notificationsEnabled")) services_.notifications.notifyCleanComplete(r.freed);
    persistScanStats();
    // An automatic clean whose records were both saved ends at Done and overrides Cleaned. This
    // step comes after the widget reload, the notification and the stats.
    if (automatic && !recordError && !historyFailure) scanState.set(state::Done{});
}

void ScanViewModel::putLedgerInHistory(const engine::LedgerEntry& clean) {
    // The record that carries the ledger's identity is this clean: the history
    // held it when it ended, or it was folded in before, and is not told twice.
    // A ledger of an older version, without one, is known by a record dated
    // from its start.
    const auto history = services_.prefs.cleaningHistory();
    // An entry that has a clean id is matched by that id. A ledger without one matches any history
    // entry dated at or after its start.
    const bool inHistory = std::any_of(history.begin(), history.end(), [&](const model::CleaningRecord& record) {
        return clean.id.isNil() ? record.date >= clean.startedAt : record.cleanID == clean.id;
    });
    if (!inHistory) {
        // A nil id is stored as no id rather than as the nil value.
        const auto id = clean.id.isNil() ? std::nullopt : std::optional(clean.id);
        // Recorded with the ledger's freed bytes and start date, marked unfinished when the clean
        // did not finish, and with no cookies.
        if (const auto failure =
                services_.prefs.recordCleaning(clean.freedBytes, clean.startedAt, !clean.finished, 0, id)) {
            // The ledger stays until a start can save it.
            platform::warn("Could not save the last clean in the history: " + settingsWriteFailureText(*failure));
            // Returning before forgetLedger keeps the ledger, so the next start tries the save
            // again.
            return;
        }
    }
    services_.engine.forgetLedger(clean.startedAt);
    // A clean that was already in the history had its figures taken into account when it ended, so
    // only the ledger is dropped.
    if (inHistory) return;
    auto figures = services_.prefs.lastScanCategoryFigures();
    auto plan = services_.prefs.lastSmartCleanupPlan();
    // Only categories that are not loaded now lose their stored figures and plan rows. A loaded
    // category's figures come from its live result.
    for (const auto category : clean.categories) {
        if (isLoaded(category)) continue;
        figures.erase(category);
        if (plan) {
            std::erase_if(plan->categories, [category](const auto& row) {
                return model::categoryFromRaw(row.categoryRaw) == category;
            });
        }
    }
    // Totals are rebuilt from what is left, and a missing item count adds nothing. For example,
    // 300 bytes with 3 items plus 200 bytes with no count gives 500 bytes and 3 items.
    std::int64_t found = 0;
    std::int64_t itemCount = 0;
    for (const auto& [category, figure] : figures) {
        found += figure.bytes;
        itemCount += figure.itemCount.value_or(0);
    }
    auto& defaults = services_.prefs.defaults();
    defaults.setReal("lastScanFoundBytes", static_cast<double>(found));
    defaults.setInteger("lastScanItemCount", itemCount);
    services_.prefs.setLastScanCategoryFigures(figures);
    // The plan's totals are summed again from its remaining rows. A plan left with no items is
    // stored as none, while its byte total is still written, possibly as zero.
    if (plan) {
        plan->itemCount = 0;
        plan->totalBytes = 0;
        for (const auto& row : plan->categories) {
            plan->itemCount += row.itemCount;
            plan->totalBytes += row.totalBytes;
        }
        defaults.setReal("lastSafeCleanableBytes", plan->totalBytes);
        services_.prefs.setLastSmartCleanupPlan(plan->itemCount > 0 ? plan : std::nullopt);
    }
    // The cleaned categories that are not loaded are marked to be scanned again and are no longer
    // counted as scanned.
    auto scanAgain = services_.prefs.categoriesToScanAgain();
    for (const auto category : clean.categories)
        if (!isLoaded(category)) scanAgain.insert(category);
    services_.prefs.setCategoriesToScanAgain(scanAgain);
    services_.shared.syncScanSummary(services_.prefs);
    restoreLastScanSummary();
    scannedCategories.modify([&](std::set<CategoryType>& scanned) {
        for (const auto category : clean.categories)
            if (!isLoaded(category)) scanned.erase(category);
    });
}

void ScanViewModel::undoSweep(const model::SweepAction& action, const model::SweepRecord& record,
                              std::function<void()> done) {
    std::weak_ptr<ScanViewModel*> weak = self_;
    // The record and action are copied into the callback. done runs on every path, even when the
    // view model is gone.
    services_.restorer.restore(record, action, [weak, record, action, done = std::move(done)](
                                                   std::optional<std::string> error, std::vector<platform::Uuid> undone,
                                                   bool alreadyBack) {
        const auto& recordID = record.id;
        const auto& actionID = action.id;
        if (auto self = weak.lock()) {
            auto& model = **self;
            if (error) {
                // Told in the sweep log, where the undo was asked for, not on the window behind it.
                model.sweepUndoRefusal.set(SweepUndoRefusal{actionID, *error});
                model.sweepUndoNotice.set(*error);
                model.refreshSweepLog();
            } else {
                if (alreadyBack) {
                    // An action that was already back is shown as refused with the
                    // already-restored text and the third flag set. On success any earlier refusal
                    // is cleared.
                    model.sweepUndoRefusal.set(SweepUndoRefusal{actionID, platform::localized("Already restored"), true});
                } else if (model.sweepUndoRefusal()) {
                    model.sweepUndoRefusal.set(std::nullopt);
                }
                std::optional<std::string> unrecorded;
                // Each undone action is marked one by one. If several writes fail, only the last
                // failure text is kept for the notice.
                for (const auto& each : undone) {
                    if (auto failure = model.services_.prefs.markSweepActionRestored(recordID, each))
                        unrecorded = std::move(failure);
                }
                // Its backups stay while the log on the disk still offers the undo;
                // the sweep's own record tells the next start that it was restored.
                if (unrecorded) model.unrecordedUndos_.insert(recordID);
                // The last record is reloaded from the stored log so its restored flags match what
                // was just marked.
                if (model.lastSweepRecord() && model.lastSweepRecord()->id == recordID) {
                    for (const auto& stored : model.services_.prefs.sweepLog()) {
                        if (stored.id == recordID) {
                            model.lastSweepRecord.set(stored);
                            break;
                        }
                    }
                }
                model.purgeSweepBackups();
                // Run before the notice is built, because the notice needs the cookie count that
                // followUndo returns.
                const auto cookies = model.followUndo(record, undone);
                auto notice = alreadyBack ? platform::localized("Already restored") : restoredNotice(action, cookies);
                if (unrecorded) {
                    // TRANSLATORS: %1$@ is what the undo did ("Restored .bash_history"), %2$@ why the log was not saved.
                    notice = platform::localizedFormat("%1$@, but the sweep log could not record it: %2$@",
                                                       {notice, *unrecorded});
                    // Only a notice about an unrecorded undo also goes to the log's note.
                    model.sweepLogNote.set(notice);
                }
                model.sweepUndoNotice.set(notice);
                model.refreshSweepLog();
            }
        }
        if (done) done();
    });
}

void ScanViewModel::openSweepLog() {
    refreshSweepLog();
    showSweepLog.set(true);
}

void ScanViewModel::refreshSweepLog() {
    // Expired records are dropped against the current clock before anything is listed. The backup
    // check then runs on the rest, in the background.
    auto records = services_.prefs.sweepLog();
    const auto now = services_.clock.now();
    std::erase_if(records, [&](const model::SweepRecord& record) { return record.isExpired(now); });
    // Listed at once; those whose backups turn out gone leave the list once that is known.
    sweepLogRecords.set(records);
    std::weak_ptr<ScanViewModel*> weak = self_;
    services_.restorer.sweepsWithBackupsGone(std::move(records), [weak](std::set<platform::Uuid> gone) {
        if (auto self = weak.lock()) (**self).listSweepLog(gone);
    });
}

void ScanViewModel::listSweepLog(const std::set<platform::Uuid>& backupsGone) {
    // An empty set changes nothing and sets no note. Otherwise the records go both from the stored
    // log and from the list on show.
    if (backupsGone.empty()) return;
    services_.prefs.dropSweepRecords(backupsGone);
    sweepLogNote.set(platform::localizedFormat(N_COUNTED("%lld sweep(s) can no longer be undone: their backups are gone."),
                                               {platform::formatCount(static_cast<std::int64_t>(backupsGone.size()))}));
    sweepLogRecords.modify([&](std::vector<model::SweepRecord>& records) {
        std::erase_if(records, [&](const model::SweepRecord& record) { return backupsGone.contains(record.id); });
    });
}

std::int64_t ScanViewModel::followUndo(const model::SweepRecord& record, const std::vector<platform::Uuid>& undone) {
    std::int64_t cookies = 0;
    std::int64_t bytes = 0;
    std::vector<platform::Uuid> itemsBack;
    // The result on show is that of the last clean: only its own sweep takes back from it.
    const bool lastClean = lastSweepRecord() && lastSweepRecord()->id == record.id;
    for (const auto& each : record.actions) {
        // Only actions of this record that the undo reported as done are taken back from the
        // removed items.
        if (!lastClean || std::find(undone.begin(), undone.end(), each.id) == undone.end()) continue;
        cookies += removedCookies_.takeBack(each);
        if (const auto back = removedCookies_.takeBackFile(each)) {
            bytes += back->bytes;
            itemsBack.push_back(back->item);
        }
    }
    if (lastClean) {
        const auto emptied = removedCookies_.takeBackEmptiedStores();
        itemsBack.insert(itemsBack.end(), emptied.begin(), emptied.end());
    }

    const auto stored = services_.prefs.sweepLog();
    const auto self = std::find_if(stored.begin(), stored.end(), [&](const auto& each) { return each.id == record.id; });
    // The sweep counts as fully undone only when its stored record exists and every action in it
    // is restored.
    const bool sweepUndone = self != stored.end() && std::all_of(self->actions.begin(), self->actions.end(),
                                                                 [](const model::SweepAction& each) { return each.isRestored; });
    services_.prefs.takeBackFromCleaning(record.id, cookies, bytes, sweepUndone);

    // The result's heading and lines say what is still removed.
    if (!itemsBack.empty()) {
        cleaningActivity.modify([&](std::vector<model::CleaningActivityEntry>& rows) {
            std::erase_if(rows, [&](const auto& row) {
                return std::find(itemsBack.begin(), itemsBack.end(), row.id) != itemsBack.end();
            });
        });
    }
    // Only a Cleaned state that lost something is lowered, and each figure stops at zero. For
    // example, 5 cookies minus 2 leaves 3. With no bytes freed and all 5 cookies back, the state
    // falls to Done.
    if (const auto* cleaned = std::get_if<state::Cleaned>(&scanState()); cleaned != nullptr && (cookies > 0 || bytes > 0)) {
        auto lowered = *cleaned;
        lowered.trackerCookies = std::max<std::int64_t>(0, lowered.trackerCookies - cookies);
        lowered.freedBytes = std::max<std::int64_t>(0, lowered.freedBytes - bytes);
        // All of it undone: no result is left to show.
        if (lowered.trackerCookies > 0 || lowered.freedBytes > 0) {
            scanState.set(lowered);
        } else {
            scanState.set(state::Done{});
        }
    }
    // What came back is listed again on its page, ready to be cleaned; a
    // clean's result stays on show meanwhile. A full scan lists it anyway.
    if (isScanRunning() && !lazyScanningCategory()) return cookies;
    const auto shown = scanState();
    scanCategory(CategoryType::privacy, true);
    if (std::holds_alternative<state::Cleaned>(shown) && lazyScanningCategory() == CategoryType::privacy) scanState.set(shown);
    return cookies;
}

void ScanViewModel::showFirstFailure() {
    // The first failure of the last clean wins. Otherwise it is the first item in the result whose
    // key is still marked failed, and with neither the selection stays as it is.
    if (!cleanFailures().empty()) {
        sidebarSelection.set(model::SidebarSelection::category(cleanFailures().front().category));
        return;
    }
    for (const auto& item : result().items) {
        if (failedDeletionKeys().contains(deletionKey(item))) {
            sidebarSelection.set(model::SidebarSelection::category(item.category));
            return;
        }
    }
}

template <class Select>
void ScanViewModel::reselect(Select select) {
    result.modify([&](model::ScanResult& r) {
        // Every item is evaluated again, and a read-only item is never selected whatever the
        // predicate says.
        for (auto& item : r.items) item.isSelected = !item.isReadOnly && select(item);
    });
}

void ScanViewModel::selectRecommended() {
    reselect([](const CleanItem& item) { return item.isSafeRecommendation(); });
}

void ScanViewModel::selectSmartCleanupItems() {
    reselect([](const CleanItem& item) { return item.isPlanned(); });
}

void ScanViewModel::selectAllSafe() {
    // Safe items are added, and whatever was already selected stays selected.
    reselect([](const CleanItem& item) { return item.safetyLevel == model::SafetyLevel::safe || item.isSelected; });
}

void ScanViewModel::toggleItem(const platform::Uuid& id) {
    // Only the item with the given id flips. Every other item keeps its current state.
    reselect([&id](const CleanItem& item) { return item.id == id ? !item.isSelected : item.isSelected; });
}

void ScanViewModel::selectAll(CategoryType category) {
    // A duplicate group's kept copy has no box: selecting all leaves it.
    reselect([category](const CleanItem& item) {
        return (item.category == category && !item.isDuplicateKeeper) || item.isSelected;
    });
}

void ScanViewModel::deselectAll(CategoryType category) {
    // Only the given category is cleared. Items of other categories keep their state.
    reselect([category](const CleanItem& item) { return item.category != category && item.isSelected; });
}

void ScanViewModel::selectOnly(const std::set<platform::Uuid>& ids, std::optional<CategoryType> scope) {
    reselect([&](const CleanItem& item) {
        // Items outside the scope keep their state. Inside it, or across every item when there is
        // no scope, only the given ids end up selected.
        if (scope && item.category != *scope) return item.isSelected;
        return ids.contains(item.id);
    });
}

std::vector<CleanItem> ScanViewModel::selectedItems() const {
    std::vector<CleanItem> selected;
    for (const auto& item : result().items)
        if (item.isSelected) selected.push_back(item);
    return selected;
}

std::vector<CleanItem> ScanViewModel::items(CategoryType category) const {
    std::vector<CleanItem> selected;
    for (const auto& item : result().items)
        if (item.isSelected && item.category == category) selected.push_back(item);
    return selected;
}

std::vector<CleanItem> ScanViewModel::currentCategoryItems() const {
    // With a category in the sidebar only that category's selected items count. Otherwise every
    // selected item does.
    if (const auto category = sidebarSelection().category()) return items(*category);
    return selectedItems();
}

std::string ScanViewModel::currentCategorySizeText() const {
    std::int64_t total = 0;
    for (const auto& item : currentCategoryItems()) total += item.sizeBytes;
    return platform::formatByteCount(total, platform::ByteCountStyle::file);
}

std::vector<CleanItem> ScanViewModel::displayedItems() const {
    // The simple view shows only safe recommendations. The advanced view shows everything, within
    // the sidebar's category when one is chosen.
    const bool advanced = services_.prefs.viewMode() == model::ViewMode::advanced;
    const auto category = sidebarSelection().category();
    std::vector<CleanItem> shown;
    for (const auto& item : result().items) {
        if (!advanced && !item.isSafeRecommendation()) continue;
        if (category && item.category != *category) continue;
        shown.push_back(item);
    }
    return shown;
}

std::vector<model::DuplicateGroup> ScanViewModel::duplicateGroups() const {
    return viewmodels::duplicateGroups(result().items);
}

std::vector<model::PrivacyGroup> ScanViewModel::privacyGroups() const {
    return viewmodels::privacyGroups(result().items);
}

std::string ScanViewModel::exportReport(const ShownName& shownName) const {
    // Categories not loaded since the restart are reported by their stored figures.
    std::map<CategoryType, LastScanFigures> lastScan;
    const engine::ScanDateFormatter scanDates(services_.language, services_.timeZone);
    for (const auto& [category, stored] : services_.prefs.lastScanCategoryFigures()) {
        // Loaded categories, hidden ones and those with no stored bytes are left out. A stored
        // figure without a date is reported without one.
        if (isLoaded(category) || !showsCategory(category) || stored.bytes < 1) continue;
        const auto date = scanDateOf(stored);
        lastScan[category] = {stored.bytes, stored.itemCount,
                              date ? std::optional(scanDates.format(*date)) : std::nullopt};
    }
    return scanReport(result().items, reportDates_.format(services_.clock.now()), services_.prefs.viewMode(),
                      duplicateScanNotice(duplicateWalkStop(), duplicateCappedSizes()), lastScan, shownName);
}

}  // namespace zentrel::viewmodels
