/*
 * Runs sweep-journal work on the executor and hands results back on the main queue. restore undoes
 * one action of a record on a worker thread, writing into a private in-memory clipboard; back on
 * the main thread it copies any restored text to the real clipboard and then calls done.
 * Exceptions from the journal become an error string and do not escape the worker. purgeBackups
 * gives no result back, while the two queries return theirs through callbacks.
 */
#include "viewmodels/SweepRestorer.hpp"

#include "platform/concurrency/Clock.hpp"
#include "platform/desktop/MemoryClipboard.hpp"

namespace zentrel::viewmodels {

JournalSweepRestorer::JournalSweepRestorer(scanners::SweepJournal& journal, platform::Clipboard& clipboard,
                                           platform::Executor& pool, platform::MainQueue& main)
    : journal_(journal), clipboard_(clipboard), executor_(pool), main_(main) {}

void JournalSweepRestorer::restore(const model::SweepRecord& record, const model::SweepAction& action, Done done) {
    struct Outcome {
        std::optional<std::string> error;
        std::vector<platform::Uuid> undone;
        bool alreadyBack = false;
        std::optional<std::string> clipboardText;
    };
    executor_.run(
        main_,
        [&journal = journal_, action, actions = record.actions] {
            // The journal restores into this local clipboard rather than clipboard_, which is
            // touched only in the main-thread continuation below.
            platform::MemoryClipboard held;  // takes the restored text over to the main thread
            Outcome outcome;
            try {
                auto restored = journal.restoreAction(action, held, actions);
                outcome.undone = std::move(restored.undone);
                outcome.alreadyBack = restored.alreadyBack;
                // Only a cleared-clipboard action yields text; if no contents were held this gives
                // "", so the main side still clears the clipboard.
                if (action.kind == model::SweepActionKind::clipboardCleared) {
                    outcome.clipboardText = held.contents.value_or("");
                }
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
            return outcome;
        },
        [&clipboard = clipboard_, done = std::move(done)](Outcome outcome) {
            // Saved text that was empty leaves the clipboard empty.
            if (outcome.clipboardText) {
                // The clipboard is cleared first, so any earlier contents are gone even when the
                // restored text is empty.
                clipboard.clear();
                if (!outcome.clipboardText->empty()) clipboard.setText(*outcome.clipboardText);
            }
            done(outcome.error, std::move(outcome.undone), outcome.alreadyBack);
        });
}

void JournalSweepRestorer::purgeBackups(std::set<platform::Uuid> liveSweepIDs, std::set<platform::Uuid> loggedSweepIDs) {
    // The result of the purge is thrown away. The time passed to it is read on the worker when the
    // task runs, not when it is queued.
    executor_.submit([&journal = journal_, live = std::move(liveSweepIDs), logged = std::move(loggedSweepIDs)] {
        (void)journal.purgeBackups(live, logged, platform::SystemClock::shared().now());
    });
}

void JournalSweepRestorer::recordedSweeps(std::function<void(std::vector<model::SweepRecord>)> done) {
    // The journal is read on the worker, and done receives the records on the main queue.
    executor_.run(main_, [&journal = journal_] { return journal.recordedSweeps(); }, std::move(done));
}

void JournalSweepRestorer::sweepsWithBackupsGone(std::vector<model::SweepRecord> records,
                                                 std::function<void(std::set<platform::Uuid>)> done) {
    executor_.run(
        main_, [&journal = journal_, records = std::move(records)] { return journal.sweepsWithBackupsGone(records); },
        std::move(done));
}

}  // namespace zentrel::viewmodels
