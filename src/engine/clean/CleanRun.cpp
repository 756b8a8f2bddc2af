#include "engine/clean/CleanRun.hpp"

#include "engine/CleanerEngine.hpp"
#include "engine/clean/GroupGuard.hpp"
#include "engine/clean/StoredDuplicateGroups.hpp"
#include "engine/clean/SweepRecording.hpp"
#include "model/CookieDomains.hpp"
#include "model/SweepActionTitle.hpp"
#include "platform/concurrency/Cancellation.hpp"
#include "platform/files/AtomicFile.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "platform/text/Warnings.hpp"
#include "scanners/privacy/PrivacyScanner.hpp"
#include "scanners/privacy/PrivacySweepError.hpp"
#include "scanners/privacy/RunningBrowser.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

namespace zentrel::engine {
namespace {

using model::CleaningProgressEvent;
using model::CleanItem;
using model::SweepAction;
using model::SweepActionKind;
using Kind = model::DeletionMethod::Kind;
using Use = PlaceGuard::Use;

// The folders of a desktop Trash: what was trashed, where it came from, and
// what is being erased.
constexpr const char* kTrashFolders[] = {"files", "info", "expunged"};

// A failure of one item, with the text the user is shown.
class CleanFailure final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An item of which everything went but the mount points inside it, which
// stay with what they show: it is kept, and what went (`freed`) counts.
struct KeptMountPoints {
    std::int64_t freed = 0;
};

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string removalMessage(const std::string& path, std::error_code error) {
    return platform::localizedFormat("\u201C%1$@\u201D could not be removed: %2$@.",
                                     {fileName(path), platform::fileErrorText(error)});
}

// The user-facing text of anything a deletion throws.
std::string describe(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        const auto& path = fileError->path1();
        return platform::localizedFormat("\u201C%1$@\u201D could not be backed up: %2$@.",
                                         {path.filename().string(), platform::fileErrorText(fileError->code())});
    }
    return error.what();
}

SweepAction newAction(SweepActionKind kind, std::string label, std::optional<std::string> detail,
                      std::string backupPath, std::string originalPath) {
    return SweepAction{platform::Uuid::random(), kind, std::move(label), std::move(detail), std::move(backupPath),
                       std::move(originalPath),  false};
}

class CleanRun final : public std::enable_shared_from_this<CleanRun> {
public:
    CleanRun(CleanerEngine& engine, CleanServices& services, std::vector<CleanItem> items,
             CleaningProgressHandler progress, std::function<void(DeleteResult)> done)
        : engine_(engine),
          services_(services),
          placeGuard_(services.fileSystem, services.table),
          items_(std::move(items)),
          progress_(std::move(progress)),
          done_(std::move(done)),
          sweep_(services.journal, result_.freed) {}

    // On the engine's executor.
    void start() {
        groupGuard_.emplace(services_.fileSystem, engine_.cachedDuplicateGroups);
        groupGuard_->planRemovals(items_);
        // Removals of later runs (an uninstall) keep the last copies this clean may leave.
        if (!engine_.cachedDuplicateGroups.empty())
            if (auto error =
                    keepDuplicateGroups(storedDuplicateGroupsPath(services_.table), engine_.cachedDuplicateGroups))
                platform::warn("Could not keep the duplicate groups: " + *error);
        for (const auto& item : items_) {
            if (item.category == model::CategoryType::privacy) {
                sweep_.begin(services_.clock.now());
                break;
            }
        }
        if (auto* ledger = engine_.cleanLedger()) {
            std::vector<model::CategoryType> categories;
            for (const auto& item : items_)
                if (std::ranges::find(categories, item.category) == categories.end())
                    categories.push_back(item.category);
            result_.cleanID = ledger->begin(services_.clock.now(), std::move(categories));
        }
        next();
    }

private:
    [[nodiscard]] int total() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] const CleanItem& item() const { return items_[index_]; }

    // Handles items until one has to wait for the main thread, or the run ends.
    void next() {
        for (; index_ < items_.size(); ++index_) {
            // A quit stops the run between items; the ledger keeps what went.
            if (platform::cancellationRequested()) {
                interrupted_ = true;
                break;
            }
            report(CleaningProgressEvent::Kind::started);
            if (sweep_.refusal() && item().category == model::CategoryType::privacy) {
                fail(*sweep_.refusal(), "Could not delete ");
                continue;
            }
            if (item().deletionMethod.kind() == Kind::clearClipboard && sweep_.isStarted()) {
                clearClipboard();
                return;
            }
            // A duplicate's last copy, or one changed since the scan, is kept.
            if (auto reason = groupGuard_->reasonToKeep(item())) {
                keep(*reason);
                continue;
            }
            try {
                succeed(deleteItem(item()));
            } catch (const KeptMountPoints& kept) {
                result_.freed += kept.freed;
                noteItemDone();
                keep(platform::localized("a mount point inside it stays, with what it shows"), false);
            } catch (const PartialDirectoryClearError& error) {
                result_.freed += error.freedBytes;
                noteItemDone();
                fail(error.what(), "Partial clear for ");
            } catch (const std::exception& error) {
                fail(describe(error), "Could not delete ");
            }
        }
        finish();
    }

    void report(CleaningProgressEvent::Kind kind, std::string error = {}) {
        if (!progress_) return;
        CleaningProgressEvent event{kind, item(), static_cast<int>(index_), total(), std::move(error)};
        engine_.mainQueue().post([progress = progress_, event = std::move(event)] { progress(event); });
    }

    void succeed(std::int64_t bytes) {
        result_.freed += bytes;
        noteItemDone();
        report(CleaningProgressEvent::Kind::succeeded);
    }

    void fail(const std::string& message, std::string_view logLead) {
        const auto key = item().path.empty() ? item().id.string() : item().path;
        result_.failedKeys.push_back(key);
        result_.failureMessages[key] = message;
        platform::warn(std::string(logLead) + key + ": " + message);
        report(CleaningProgressEvent::Kind::failed, message);
    }

    // The item stays where it is (`whole`, else only part of it); it is
    // neither freed nor failed.
    void keep(const std::string& reason, bool whole = true) {
        result_.kept[item().path.empty() ? item().id.string() : item().path] = reason;
        if (whole) groupGuard_->keep(item().path);
        report(CleaningProgressEvent::Kind::kept, reason);
    }

    // What the run has freed in the ledger: at once after an item, and with
    // `pending` more of the item under way every few megabytes or a quarter
    // second within one, so that a run cut short inside a folder still tells
    // what went.
    void noteItemDone() {
        if (auto* ledger = engine_.cleanLedger()) ledger->noteItemDone(result_.freed, services_.clock.now());
    }
    void notePartway(std::int64_t pending) {
        if (auto* ledger = engine_.cleanLedger()) ledger->noteFreed(result_.freed + pending, services_.clock.now());
    }

    void finish() {
        // Cancelled during its last item, the run may have left part of it.
        interrupted_ = interrupted_ || platform::cancellationRequested();
        if (auto* ledger = engine_.cleanLedger(); ledger && !interrupted_) ledger->finish(result_.freed);
        if (interrupted_) return;  // nobody waits for it
        result_.sweepRecord = sweep_.finish();
        // Posted after the last event, so the caller sees the events first.
        engine_.mainQueue().post([done = std::move(done_), result = std::move(result_)]() mutable {
            if (done) done(std::move(result));
        });
    }

    // The clipboard is read and cleared on the main thread, its backup is
    // written here; each step waits for the one before.
    void clearClipboard() {
        auto self = shared_from_this();
        engine_.mainQueue().post([self] {
            auto text = self->services_.clipboard.text().value_or("");
            self->engine_.executor().submit([self, text = std::move(text)] {
                std::string backup;
                try {
                    backup = self->services_.journal.backupClipboard(text, self->sweep_.id());
                } catch (const std::exception& error) {
                    self->fail(describe(error), "Could not delete ");
                    self->advance();
                    return;
                }
                try {
                    self->sweep_.record(newAction(SweepActionKind::clipboardCleared,
                                                  std::string(model::kClipboardClearedLabel), std::nullopt, backup,
                                                  "pasteboard"));
                } catch (const std::exception& error) {
                    self->fail(error.what(), "Could not delete ");
                    self->advance();
                    return;
                }
                self->engine_.mainQueue().post([self] {
                    self->services_.clipboard.clear();
                    // Its text was never on the disk: clearing it frees nothing there.
                    self->engine_.executor().submit([self] {
                        self->succeed(0);
                        self->advance();
                    });
                });
            });
        });
    }

    void advance() {
        ++index_;
        next();
    }

    // A place the clean never touches fails the item.
    void failIfPlaceRefused(const std::string& path, Use use) const {
        if (auto refusal = placeGuard_.refusalOfPlace(path, use)) throw CleanFailure(*refusal);
    }

    // Whether the entry is gone: only the kernel's "no such file" says so.
    // Any other answer of the check (a folder on the way that cannot be
    // searched) fails the item with its reason.
    [[nodiscard]] bool isGone(const std::string& path) const {
        const auto error = services_.fileSystem.lookUp(path);
        if (error == std::errc::no_such_file_or_directory) return true;
        if (error) {
            throw CleanFailure(platform::localizedFormat("\u201C%1$@\u201D could not be read: %2$@.",
                                                         {fileName(path), platform::fileErrorText(error)}));
        }
        return false;
    }

    // What removing the entry at `path` gives back to the disk, read just
    // before it goes (FileSystem::reclaimedBy).
    [[nodiscard]] std::int64_t freedByRemoving(const std::string& path) const {
        return engine_.allocatedSizeOfPath(path);
    }

    // What went into the sweep's backups: it frees nothing now.
    std::int64_t keptForUndo(std::int64_t bytes) {
        result_.keptForUndo += bytes;
        return 0;
    }

    std::int64_t deleteItem(const CleanItem& item) {
        auto& fileSystem = services_.fileSystem;
        if (item.isReadOnly) {
            throw CleanFailure(item.warningMessage.value_or(platform::localized("This item cannot be removed here")));
        }
        switch (item.deletionMethod.kind()) {
        case Kind::remove: {
            failIfPlaceRefused(item.path, Use::removeEntry);
            if (isGone(item.path)) return 0;
            const auto bytes = freedByRemoving(item.path);
            const bool backedUp = item.category == model::CategoryType::privacy && sweep_.isStarted();
            if (backedUp) {
                // The disk gets nothing back now: the backup's copy holds what goes until the undo period ends.
                const auto backup = services_.journal.backupFile(item.path, sweep_.id());
                sweep_.record(newAction(SweepActionKind::recentsCleared, item.name, item.path, backup, item.path));
            }
            std::int64_t inside = 0;  // what has gone inside a folder so far
            const auto progress = [&](std::int64_t gone) {
                inside += gone;
                notePartway(std::min(inside, bytes));
            };
            if (auto error = fileSystem.removeItem(item.path, progress)) {
                const auto freed = freedBeforeFailing(item.path, bytes, error, inside);
                if (backedUp && freed < 1) sweep_.forgetLast();
                if (error == platform::RemovalOutcome::keptMountPoint) throw KeptMountPoints{freed};
                failPartway(item, freed, error);
            }
            return backedUp ? keptForUndo(bytes) : bytes;
        }
        case Kind::evictICloud: {
            failIfPlaceRefused(item.path, Use::changeInPlace);
            if (isGone(item.path)) return 0;
            const auto bytes = freedByRemoving(item.path);
            if (auto error = services_.icloud.evict(item.path)) throw CleanFailure(*error);
            return bytes;
        }
        case Kind::truncateFile: {
            failIfPlaceRefused(item.path, Use::changeInPlace);
            if (isGone(item.path) || !sweep_.isStarted()) return 0;
            const auto attributes = fileSystem.attributes(item.path);
            const auto bytes = attributes ? CleanerEngine::fileBytes(*attributes) : 0;
            const auto backup = services_.journal.backupFile(item.path, sweep_.id());
            sweep_.record(newAction(SweepActionKind::fileTruncated, item.name, item.path, backup, item.path));
            if (auto error = fileSystem.truncateFile(item.path)) {
                sweep_.forgetLast();
                throw CleanFailure(platform::localizedFormat("\u201C%1$@\u201D could not be emptied: %2$@.",
                                                             {fileName(item.path), platform::fileErrorText(error)}));
            }
            return keptForUndo(bytes);
        }
        case Kind::clearClipboard: return 0;  // only without a sweep; with one it waits for the main thread
        case Kind::emptyTrash:
            return clearDirectoryContents(
                item, true, platform::localized("Could not empty Trash. Some items may be locked or in use."));
        case Kind::clearDirectoryContents:
            return clearDirectoryContents(item, false,
                                          platform::localized("Could not clear directory contents. Some items may "
                                                              "be locked or require different permissions."));
        case Kind::clearTrackerCookies: return clearTrackerCookies(item);
        }
        return 0;
    }

    std::int64_t clearDirectoryContents(const CleanItem& item, bool isTrash, const std::string& failureText) {
        failIfPlaceRefused(item.path, Use::changeInPlace);
        auto& fileSystem = services_.fileSystem;
        if (isGone(item.path)) return 0;
        // A desktop Trash keeps its folders: only what they hold goes.
        std::vector<std::string> folders;
        if (isTrash) {
            for (const auto* part : kTrashFolders) {
                const auto folder = item.path + "/" + part;
                if (auto attributes = fileSystem.attributes(folder); attributes && attributes->isDirectory()) {
                    folders.push_back(folder);
                }
            }
        }
        const bool keepsFolders = !folders.empty();
        if (!keepsFolders) folders.push_back(item.path);
        std::int64_t freed = 0;
        int failures = 0;
        int keptMounts = 0;
        for (const auto& folder : folders) {
            std::map<std::string, std::int64_t> sizes;
            std::int64_t begun = 0;    // the entries of this folder before the current one, failures aside
            std::int64_t current = 0;  // what the current entry takes
            std::int64_t inside = 0;   // what has gone of it so far
            const auto removal = fileSystem.removeContents(
                folder, {.skipHiddenEntries = isTrash && !keepsFolders},
                [&](const std::string& entry) {
                    // A Trash entry's record goes only once its file is gone.
                    if (keepsFolders && folder == item.path + "/info" && !trashedFileIsGone(item.path, entry)) {
                        return false;
                    }
                    begun += current;
                    notePartway(freed + begun);
                    current = sizes[entry] = freedByRemoving(entry);
                    inside = 0;
                    return true;
                },
                [&](std::int64_t gone) {
                    inside += gone;
                    notePartway(freed + begun + std::min(inside, current));
                });
            if (!removal.listed) {
                throw CleanFailure(platform::localizedFormat("\u201C%@\u201D could not be read.", {fileName(folder)}));
            }
            for (const auto& entry : removal.removed) freed += sizes[entry];
            for (const auto& entry : removal.keptMountPoints)
                freed += freedBeforeFailing(entry, sizes[entry], platform::RemovalOutcome::keptMountPoint, inside);
            keptMounts += static_cast<int>(removal.keptMountPoints.size());
            for (const auto& [entry, error] : removal.failures) {
                // Only the last entry begun can have stopped part-way on a quit.
                freed += freedBeforeFailing(entry, sizes[entry], error, inside);
                platform::warn("Could not delete item " + entry + ": " + removalMessage(entry, error));
            }
            failures += static_cast<int>(removal.failures.size());
        }
        if (failures == 0 && keptMounts > 0) throw KeptMountPoints{freed};
        if (failures == 0) return freed;
        if (freed < 1) throw CleanFailure(failureText);
        throw PartialDirectoryClearError(freed, failures, failureText);
    }

    // Whether the file that the Trash's record `info` (".../info/NAME.trashinfo")
    // tells of is gone from the Trash's "files" folder. Only the kernel's "no
    // such file" says so; another record stays as it is.
    [[nodiscard]] bool trashedFileIsGone(const std::string& trash, const std::string& info) const {
        constexpr std::string_view kSuffix = ".trashinfo";
        const auto name = fileName(info);
        if (!name.ends_with(kSuffix)) return true;
        const auto file = trash + "/files/" + name.substr(0, name.size() - kSuffix.size());
        return services_.fileSystem.lookUp(file) == std::errc::no_such_file_or_directory;
    }

    // What a removal that failed part-way still freed of a folder that held
    // `sizeBefore` bytes. A quit stops the removal and any walk with it: what
    // went is then what the removal told as it went (`told`).
    [[nodiscard]] std::int64_t freedBeforeFailing(const std::string& path, std::int64_t sizeBefore,
                                                  std::error_code error, std::int64_t told) const {
        if (error == std::errc::operation_canceled) return std::min(told, sizeBefore);
        return std::max<std::int64_t>(sizeBefore - engine_.allocatedSizeOfPath(path), 0);
    }

    // A folder whose removal stopped at entries that would not go: what went
    // (`freed`) counts, and the entries left are the ones that failed.
    [[noreturn]] void failPartway(const CleanItem& item, std::int64_t freed, std::error_code error) const {
        const auto message = removalMessage(item.path, error);
        if (freed < 1) throw CleanFailure(message);
        int left = 0;
        // A quit leaves no time to count what stays.
        if (auto walk = platform::cancellationRequested() ? nullptr : services_.fileSystem.walk(item.path, {})) {
            while (auto entry = walk->next()) left += entry->attributes.isDirectory() ? 0 : 1;
        }
        throw PartialDirectoryClearError(freed, std::max(left, 1), message);
    }

    std::int64_t clearTrackerCookies(const CleanItem& item) {
        const auto& cookies = *item.deletionMethod.trackerCookies();
        const auto use = cookies.browser != model::BrowserKind::safari ? scanners::storeUse(cookies.storePath)
                                                                       : scanners::StoreUse{};
        if (item.privacyStoreBusy || use.inUse)
            throw CleanFailure(scanners::storeInUseNotice(cookies.browser, use.otherHost));
        if (!sweep_.isStarted()) return 0;
        failIfPlaceRefused(cookies.storePath, Use::changeInPlace);
        const auto backup = services_.journal.backupFile(cookies.storePath, sweep_.id());
        const std::string browser(scanners::browserDisplayName(cookies.browser));
        // One action for the whole store until the removal has said what it found.
        std::string joined;
        for (const auto& domain : cookies.domains) joined += (joined.empty() ? "" : ", ") + domain;
        sweep_.record(newAction(SweepActionKind::cookieDomain, model::trackerCookiesLabel(browser), joined, backup,
                                cookies.storePath));
        std::int64_t removed = 0;
        try {
            if (cookies.browser == model::BrowserKind::safari) {
                const std::set<std::string> domains(cookies.domains.begin(), cookies.domains.end());
                removed = services_.cookieStore.removeTrackerCookiesFromBinaryCookies(cookies.storePath, domains);
            } else {
                removed = services_.cookieStore.removeTrackerCookiesFromSQLite(cookies.storePath, cookies.domains,
                                                                               cookies.browser);
            }
        } catch (...) {
            sweep_.forgetLast();
            throw;
        }
        services_.journal.noteSweptState(backup);
        if (cookies.domains.empty()) {
            sweep_.forgetLast();
        } else if (removed >= 1) {
            // ".x.com" and "x.com" are one domain and one action, which undoes both.
            std::vector<SweepAction> perDomain;
            for (auto domain : model::distinctCookieDomains(cookies.domains)) {
                if (domain.starts_with('.')) domain.erase(0, 1);
                perDomain.push_back(newAction(SweepActionKind::cookieDomain, browser + ": " + domain, domain, backup,
                                              cookies.storePath));
            }
            sweep_.replaceLast(std::move(perDomain));
        }
        // The store keeps its size until its browser compacts it: rows removed free nothing.
        return 0;
    }

    CleanerEngine& engine_;
    CleanServices& services_;
    // Refuses places outside the home and protected folders: the item fails.
    PlaceGuard placeGuard_;
    // Refuses a duplicate group's last copy: the item is kept. Made on the
    // engine, where the scan's groups live.
    std::optional<GroupGuard> groupGuard_;
    std::vector<CleanItem> items_;
    CleaningProgressHandler progress_;
    std::function<void(DeleteResult)> done_;

    std::size_t index_ = 0;
    DeleteResult result_;
    SweepRecording sweep_;
    bool interrupted_ = false;
};

}  // namespace

PartialDirectoryClearError::PartialDirectoryClearError(std::int64_t freedBytes, int failureCount,
                                                       std::string baseMessage)
    : std::runtime_error(platform::localizedFormat(N_COUNTED("%@ %lld item(s) could not be deleted."),
                                                   {baseMessage, platform::formatCount(failureCount)})),
      freedBytes(freedBytes),
      failureCount(failureCount),
      baseMessage(std::move(baseMessage)) {}

void startCleanRun(CleanerEngine& engine, CleanServices& services, std::vector<model::CleanItem> items,
                   CleaningProgressHandler progress, std::function<void(DeleteResult)> done) {
    auto run = std::make_shared<CleanRun>(engine, services, std::move(items), std::move(progress), std::move(done));
    engine.executor().submit([run] { run->start(); });
}

}  // namespace zentrel::engine
