#include "typing/integration/IBusEngineSwitch.hpp"

#include "platform/text/Warnings.hpp"
#include "typing/integration/InputMethodSwitchRecord.hpp"

#include <utility>

namespace zentrel::typing {
namespace {

// IBus's status, and whether its lists hold the engine where the settings are read.
platform::InputMethodReading readStatusNow(const platform::InputMethodStatus& status,
                                           const IBusEngineSettings* settings) {
    auto reading = status.reading();
    reading.listed = settings != nullptr && settings->isListed();
    return reading;
}

// What a switch-on did on the worker.
struct SwitchedOn {
    bool used = false;
    bool selecting = false;
    bool awaitingPanel = false;
    bool selectOncePanelSettled = false;
    std::optional<std::string> error;
};

// The switch's record is read and written in these steps, on the worker, so
// that each turn sees what the turns before it did.
SwitchedOn switchOnNow(IBusEngineSettings& settings, const platform::InputMethodStatus& status,
                       platform::DefaultsStore& defaults) {
    if (!status.isRunning()) return {};
    const auto availability = settings.availability();
    if (const auto* unavailable = std::get_if<IBusEngineSettings::Unavailable>(&availability))
        return {.error = unavailable->description()};
    auto switched = settings.switchOn(InputMethodSwitchRecord::load(defaults));
    if (switched.record) {
        switched.record->settling = switched.selectOncePanelSettled;
        InputMethodSwitchRecord::save(defaults, switched.record);
    }
    return {.used = true,
            .selecting = switched.selecting,
            .awaitingPanel = switched.awaitingPanel,
            .selectOncePanelSettled = switched.selectOncePanelSettled};
}

IBusEngineSettings::SwitchOff switchOffNow(IBusEngineSettings& settings, platform::DefaultsStore& defaults,
                                           bool onlyAfterSwitchOn) {
    const auto record = InputMethodSwitchRecord::load(defaults);
    if (!record && onlyAfterSwitchOn) return {};
    const auto off = settings.switchOff(record);
    // Until the engine used before is back, a switch-on meanwhile still knows it.
    std::optional<InputMethodSwitchRecord> giving;
    if (off.giveBack)
        giving = InputMethodSwitchRecord{
            .added = {}, .previousEngine = record ? record->previousEngine : std::nullopt, .settling = true};
    InputMethodSwitchRecord::save(defaults, giving);
    return off;
}

// A selection settled: a switch-off's record ends, a switch-on's holds on.
void selectionSettledNow(platform::DefaultsStore& defaults, bool givesBack) {
    auto record = InputMethodSwitchRecord::load(defaults);
    if (record) record->settling = false;
    InputMethodSwitchRecord::save(defaults, givesBack ? std::nullopt : record);
}

}  // namespace

IBusEngineSwitch::IBusEngineSwitch(IBusEngineSwitchServices services, IBusEngineSwitchEvents events)
    : services_(services),
      events_(std::move(events)),
      ibus_(services_.worker, services_.main, services_.timers, kInputMethodAnswerLimit) {}

void IBusEngineSwitch::later(std::function<void(IBusEngineSwitch&)> action) {
    std::weak_ptr<IBusEngineSwitch*> weak = self_;
    services_.main.post([weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(**self);
    });
}

void IBusEngineSwitch::watchEngineChanges() {
    std::weak_ptr<IBusEngineSwitch*> weak = self_;
    auto& main = services_.main;
    const auto announced = [weak, &main] {
        main.post([weak] {
            if (auto self = weak.lock()) (*self)->engineAnnounced();
        });
    };
    const auto refresh = [weak, &main] {
        main.post([weak] {
            if (auto self = weak.lock()) (*self)->refreshStatus();
        });
    };
    engineChanges_ = services_.status.observeEngineChanges(announced, refresh);
}

void IBusEngineSwitch::removeOlderVersion() {
    if (auto* settings = services_.settings) ibus_.tell([settings] { settings->removeOlderVersion(); });
}

// ---- Status ----

void IBusEngineSwitch::readStatus(std::function<void(std::optional<platform::InputMethodReading>)> then) {
    const auto& status = services_.status;
    const auto* settings = services_.settings;
    ibus_.ask<platform::InputMethodReading>([&status, settings] { return readStatusNow(status, settings); },
                                            std::move(then));
}

void IBusEngineSwitch::refreshStatus() {
    readStatus([this](std::optional<platform::InputMethodReading> reading) { events_.statusRead(reading); });
}

void IBusEngineSwitch::refreshStatusWithFollowUps() {
    refreshStatus();
    statusFollowUps_.clear();
    for (const auto wait : kStatusFollowUps) {
        const bool last = wait == kStatusFollowUps.back();
        statusFollowUps_.push_back(services_.timers.scheduleOnce(wait, [this, last] {
            later([last](IBusEngineSwitch& s) {
                // IBus did not select it by then: the tap types where it can.
                if (last) s.selecting_ = false;
                s.refreshStatus();
            });
        }));
    }
}

bool IBusEngineSwitch::noteRunning(bool running) { return std::exchange(ibusRunning_, running) != running; }

void IBusEngineSwitch::statusApplied(const std::optional<platform::InputMethodReading>& reading, bool selected) {
    // Selected, or IBus not answering: the tap no longer waits for it.
    if (!reading || selected) selecting_ = selectAfterPanelPick_ = false;
    if (switchOnUnanswered_ && reading && reading->running) {
        switchOnUnanswered_ = false;
        if (reading->listed && !reading->selected)
            selectForTurn({.engine = std::string(IBusEngineSettings::kEngineName)});
    }
    // IBus's panel picked its engine at its start, from lists read before the switch-on wrote them.
    if (selectAfterPanelPick_ && reading && reading->otherEngine) {
        selectAfterPanelPick_ = false;
        selectOurs();
    }
}

void IBusEngineSwitch::engineAnnounced() {
    ++announcements_;
    refreshStatus();
    if (pendingSelection_ && !pendingSelection_->selected) selectPending();
}

// ---- Turns ----

void IBusEngineSwitch::switchOn(std::function<void()> then) {
    auto* settings = services_.settings;
    if (settings == nullptr) {
        if (then) then();
        return;
    }
    const auto turn = beginTurn();
    // The tap waits while IBus is asked to switch.
    selecting_ = true;
    events_.pathChanged();
    const auto& status = services_.status;
    auto& defaults = services_.defaults;
    ibus_.ask<SwitchedOn>(
        [settings, &status, &defaults] { return switchOnNow(*settings, status, defaults); },
        [this, then, turn](std::optional<SwitchedOn> on) {
            // A later turn decides what the tap waits for.
            if (turn == turn_) {
                selecting_ = on && (on->selecting || on->awaitingPanel || on->selectOncePanelSettled);
                selectAfterPanelPick_ = on && on->awaitingPanel;
                if (on && on->selectOncePanelSettled)
                    selectForTurn({.engine = std::string(IBusEngineSettings::kEngineName), .afterPanel = true});
                // An IBus that did not answer counts as not running until it does: the tap types.
                if (!on) ibusRunning_ = false;
                // Read again after the switch-on, whenever IBus gets to it.
                switchOnUnanswered_ = !on;
                if (!on) refreshStatus();
                if (on && on->error) platform::warn(*on->error);
                if (on && on->used) {
                    refreshStatusWithFollowUps();
                } else {
                    events_.pathChanged();
                }
            }
            if (then) then();
        });
}

void IBusEngineSwitch::switchOff(SwitchOffOptions options) {
    selecting_ = selectAfterPanelPick_ = false;
    auto* settings = services_.settings;
    if (settings == nullptr) return;
    const auto turn = beginTurn();
    auto& defaults = services_.defaults;
    ibus_.ask<IBusEngineSettings::SwitchOff>(
        [settings, &defaults, options] { return switchOffNow(*settings, defaults, options.onlyAfterSwitchOn); },
        [this, turn](std::optional<IBusEngineSettings::SwitchOff> off) {
            if (!off || turn != turn_) return;
            if (off->giveBack)
                selectForTurn({.engine = *off->giveBack, .givesBack = true, .afterPanel = off->listsChanged});
            if (off->giveBack || off->listsChanged) refreshStatusWithFollowUps();
        });
}

std::uint64_t IBusEngineSwitch::beginTurn() {
    pendingSelection_.reset();
    selectionTimer_.cancel();
    announcementsAtTurn_ = announcements_;
    switchOnUnanswered_ = false;
    return ++turn_;
}

void IBusEngineSwitch::selectForTurn(Selection selection) {
    pendingSelection_ =
        PendingSelection{.engine = std::move(selection.engine), .turn = turn_, .givesBack = selection.givesBack};
    // An announcement since the turn began: the panel has picked already.
    if (!selection.afterPanel || announcements_ > announcementsAtTurn_) {
        selectPending();
        return;
    }
    selectionTimer_ =
        services_.timers.scheduleOnce(kPanelSettle, [this] { later([](IBusEngineSwitch& s) { s.selectPending(); }); });
}

void IBusEngineSwitch::selectPending() {
    if (!pendingSelection_ || pendingSelection_->turn != turn_) return;
    selectionTimer_.cancel();
    auto* settings = services_.settings;
    const auto engine = pendingSelection_->engine;
    // Selected again only where IBus no longer uses it by the check.
    ibus_.tell([settings, engine] { (void)settings->selectEngine(engine); });
    if (std::exchange(pendingSelection_->selected, true)) {
        ibus_.tell([&defaults = services_.defaults, givesBack = pendingSelection_->givesBack] {
            selectionSettledNow(defaults, givesBack);
        });
        pendingSelection_.reset();
        refreshStatus();
        return;
    }
    selectionTimer_ = services_.timers.scheduleOnce(kSelectionCheck,
                                                    [this] { later([](IBusEngineSwitch& s) { s.selectPending(); }); });
}

// ---- The typing card's steps ----

void IBusEngineSwitch::setUp(std::function<void(std::optional<IBusEngineSettings::Availability>)> done) {
    auto* settings = services_.settings;
    if (settings == nullptr) return;
    ibus_.ask<IBusEngineSettings::Availability>(
        [settings] { return settings->availability(); },
        [this, done](std::optional<IBusEngineSettings::Availability> availability) {
            // IBus resolves the engine: typing goes to it as the switch does.
            if (availability && std::holds_alternative<IBusEngineSettings::Available>(*availability)) switchOn({});
            refreshStatus();
            if (done) done(std::move(availability));
        });
}

void IBusEngineSwitch::selectOurs() {
    if (auto* settings = services_.settings) ibus_.tell([settings] { (void)settings->selectInputSource(); });
}

void IBusEngineSwitch::openInputSourcesSettings() {
    if (auto* settings = services_.settings) ibus_.tell([settings] { settings->openInputSourcesSettings(); });
}

}  // namespace zentrel::typing
