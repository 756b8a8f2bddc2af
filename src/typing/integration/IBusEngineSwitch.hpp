#pragma once
// Typing turned to the input method and back in IBus, for the typing
// manager. Each switch-on or switch-off is a turn: its steps run on the
// input-method worker, in order with IBus's status readings and within
// `kInputMethodAnswerLimit`, and keep what the switch-on took on in
// `InputMethodSwitchRecord`. The engine a turn wants (ours, or the one used
// before) is selected once IBus's panel has settled on the lists the turn
// wrote, and checked once; a newer turn drops what an older one waited for.
// Main thread; the owner hears each status reading and each change of the
// typing path through `IBusEngineSwitchEvents`.
//
//   IBusEngineSwitch ibus({&settings, status, defaults, timers, main, worker},
//                         {.statusRead = apply, .pathChanged = retap});
//   ibus.switchOn([] { /* IBus answered, or did not in time */ });

#include "platform/concurrency/Clock.hpp"
#include "platform/concurrency/Executor.hpp"
#include "platform/concurrency/TimedAnswers.hpp"
#include "platform/input/InputMethodStatus.hpp"
#include "platform/settings/DefaultsStore.hpp"
#include "typing/integration/IBusEngineSettings.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::typing {

struct IBusEngineSwitchServices {
    // Adds, selects and takes out the engine; none: the user selects it, and nothing is switched.
    IBusEngineSettings* settings = nullptr;
    const platform::InputMethodStatus& status;
    // Where the switch's record is kept.
    platform::DefaultsStore& defaults;
    platform::TimerScheduler& timers;
    platform::MainQueue& main;
    // A serial executor, so that the calls to IBus stay in order.
    platform::Executor& worker;
};

struct IBusEngineSwitchEvents {
    // IBus's status as read on the worker; none when it did not answer.
    std::function<void(const std::optional<platform::InputMethodReading>&)> statusRead;
    // What the key tap waits for changed: the typing path may have.
    std::function<void()> pathChanged;
};

class IBusEngineSwitch final {
public:
    // After a switch-on IBus changes without being awaited: its status is
    // read again at once and after each of these waits.
    static constexpr std::array<platform::Duration, 2> kStatusFollowUps = {std::chrono::seconds(1),
                                                                           std::chrono::seconds(3)};
    // An IBus that has not answered by then counts as not answering: what
    // was known stays, and the key tap no longer waits for a selection.
    static constexpr auto kInputMethodAnswerLimit = std::chrono::seconds(3);
    // Switching on or off writes IBus's lists, from which its panel picks
    // an engine at once: the engine wanted (ours, or the one used before)
    // is selected after the panel's announcement, or after this wait where
    // none comes, and checked once after `kSelectionCheck`.
    static constexpr auto kPanelSettle = std::chrono::milliseconds(500);
    static constexpr auto kSelectionCheck = std::chrono::seconds(1);

    struct SwitchOffOptions {
        // Nothing where no switch-on through IBus is recorded.
        bool onlyAfterSwitchOn = false;
    };

    IBusEngineSwitch(IBusEngineSwitchServices services, IBusEngineSwitchEvents events);
    IBusEngineSwitch(const IBusEngineSwitch&) = delete;
    IBusEngineSwitch& operator=(const IBusEngineSwitch&) = delete;

    // Listens for engines IBus announces (picked from its menu, `ibus
    // engine`), and reads its status again once the watch listens.
    void watchEngineChanges();
    // The per-user copy an older version made goes, on the worker.
    void removeOlderVersion();
    // Reads IBus's status on the worker; `then` gets it, or none when IBus did not answer.
    void readStatus(std::function<void(std::optional<platform::InputMethodReading>)> then);
    // Reads IBus's status again; `statusRead` gets it.
    void refreshStatus();
    // The same, again after each of `kStatusFollowUps`.
    void refreshStatusWithFollowUps();
    // After the owner applied a reading: what waited for IBus goes on.
    // `selected`: the engine is IBus's current one, as last known.
    void statusApplied(const std::optional<platform::InputMethodReading>& reading, bool selected);
    // IBus ran at `running`'s reading; true when that changed.
    bool noteRunning(bool running);

    // Adds the engine to IBus's lists and selects it where IBus resolves
    // it; the key tap waits meanwhile. `then` runs after the answer, or
    // without one where there is nothing to switch.
    void switchOn(std::function<void()> then);
    // Takes the engine out of IBus's lists where switching on added it,
    // and while it is in use, gives back the engine used before once
    // IBus's panel settled.
    void switchOff(SwitchOffOptions options);
    // Whether IBus resolves the engine; where it does, it is switched on.
    // `done` gets the answer, or none when IBus did not answer in time.
    void setUp(std::function<void(std::optional<IBusEngineSettings::Availability>)> done);
    // Selects our engine, on the worker.
    void selectOurs();
    void openInputSourcesSettings();

    // IBus was asked to select the engine and has not been seen to: the key tap waits.
    [[nodiscard]] bool selecting() const { return selecting_; }
    // IBus ran at its last answer.
    [[nodiscard]] bool ibusRunning() const { return ibusRunning_; }

private:
    struct Selection {
        std::string engine;
        // The engine used before: the switch's record ends with it.
        bool givesBack = false;
        // Once IBus's panel has settled on the lists just written.
        bool afterPanel = false;
    };
    // A new turn to or from the input method: what an earlier one waited for is dropped.
    std::uint64_t beginTurn();
    // Selects the engine for this turn.
    void selectForTurn(Selection selection);
    // Selects the engine waiting, and later checks once that IBus kept it.
    void selectPending();
    // IBus announced another engine: a selection waiting for its panel goes.
    void engineAnnounced();
    // Runs `action` on the main thread later, while this switch exists.
    void later(std::function<void(IBusEngineSwitch&)> action);

    IBusEngineSwitchServices services_;
    IBusEngineSwitchEvents events_;
    std::vector<platform::Timer> statusFollowUps_;
    bool selecting_ = false;
    // The switch-on found IBus starting: the engine is selected once its panel has picked one.
    bool selectAfterPanelPick_ = false;
    bool ibusRunning_ = false;
    // Each turn to or from the input method; a give-back belongs to the last.
    std::uint64_t turn_ = 0;
    struct PendingSelection {
        std::string engine;
        std::uint64_t turn = 0;
        bool givesBack = false;
        bool selected = false;  // selected once, and waiting for the check
    };
    std::optional<PendingSelection> pendingSelection_;
    // IBus's announcements so far, and when the last turn began: one since
    // then may be its panel's pick, made before the turn's answer came back.
    std::uint64_t announcements_ = 0;
    std::uint64_t announcementsAtTurn_ = 0;
    // The last switch-on's answer did not come in time: where IBus lists the
    // engine but uses another at its next reading, the switch-on selects it then.
    bool switchOnUnanswered_ = false;
    platform::Timer selectionTimer_;
    std::shared_ptr<IBusEngineSwitch*> self_ = std::make_shared<IBusEngineSwitch*>(this);
    platform::TimedAnswers ibus_;
    // Last, so that it ends first: its thread posts to this switch.
    platform::Subscription engineChanges_;
};

}  // namespace zentrel::typing
