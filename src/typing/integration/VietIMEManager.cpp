/*
 * Implements the manager: each setter stores its setting in the defaults, republishes the shared
 * snapshot for the input-method program and pushes the state into the event bridge under its lock;
 * some setters then also start or stop the key tap. Focused contexts are asked for asynchronously,
 * and only the newest question is answered; a timer answers with an empty context when none
 * arrives in time. Timer ticks and signal handlers reach the manager through `later`, which posts
 * to the main queue holding only a weak pointer to `self_`, so work that runs after the manager is
 * gone does nothing. IBus's status comes back through `engineSwitch_`'s callbacks into
 * applyIMKitStatus and applyTypingPath.
 */
#include "typing/integration/VietIMEManager.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/Warnings.hpp"
#include "typing/engine/VietIMESharedSettings.hpp"
#include "typing/integration/BuiltInInjectionRules.hpp"
#include "typing/integration/InjectionRuleCatalog.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace zentrel::typing {
namespace {

constexpr std::string_view kEnabledKey = "vietIMEEnabled";
constexpr std::string_view kMethodKey = "vietIMEMethod";
constexpr std::string_view kExcludedAppsKey = "vietIMEExcludedApps";
constexpr std::string_view kRuleEngineEnabledKey = "vietIMERuleEngineEnabled";
constexpr std::string_view kIntegrationModeKey = "vietIMEIntegrationMode";

// A list of texts stored as JSON data; empty when absent or unreadable.
std::vector<std::string> storedTexts(const platform::DefaultsStore& defaults, std::string_view key) {
    std::vector<std::string> texts;
    const auto parsed = model::storedJson(defaults, key);
    if (!parsed || !parsed->is_array()) return texts;
    // Elements that are not strings are skipped rather than failing the list; e.g. ["a", 3, "b"]
    // gives [a, b].
    for (const auto& entry : *parsed)
        if (entry.is_string()) texts.push_back(entry.get<std::string>());
    return texts;
}

}  // namespace

// engineSwitch_ is declared last, so services_ is already set when its initializer reads it; its
// callbacks capture this and call back into the manager.
VietIMEManager::VietIMEManager(VietIMEManagerServices services)
    : services_(services),
      ruleEngine_(BuiltInInjectionRules::all(), true),
      engineSwitch_({.settings = services_.engineSettings,
                     .status = services_.inputMethodStatus,
                     .defaults = services_.prefs.defaults(),
                     .timers = services_.timers,
                     .main = services_.main,
                     .worker = services_.inputMethodWorker},
                    {.statusRead = [this](const auto& reading) { applyIMKitStatus(reading); },
                     .pathChanged = [this] { applyTypingPath(); }}) {
    refreshIMKitStatus();
    customInjectionRules.set(services_.ruleStore.customRules());
    disabledBuiltInRuleIDs.set(services_.ruleStore.disabledBuiltInRuleIDs());
    applyInjectionRules();
    installObservers();
    applyStateToBridge();
    // The bridge's callbacks hold a weak pointer, so once self_ is gone they post nothing.
    std::weak_ptr<VietIMEManager*> weak = self_;
    services_.bridge.withLock([weak](IMEEventBridge::State& state) {
        // The bridge calls these from the tap while it holds its lock: they only post work.
        state.onToggleCurrentApp = [weak] {
            if (auto self = weak.lock()) (*self)->later([](VietIMEManager& m) { m.toggleExclusionForFrontmostApp(); });
        };
        state.onContextMayHaveChanged = [weak] {
            if (auto self = weak.lock()) (*self)->later([](VietIMEManager& m) { m.compareAndApplyContext(); });
        };
    });
    subscriptions_.push_back(
        services_.permissions.accessibility.observe([this](const bool& trusted) { accessibilityTrustChanged(trusted); }));
    // lastKnownAccessibilityTrust_ starts false, so an untrusted start returns at once, while a
    // trusted one turns typing back on where the stored setting says so.
    accessibilityTrustChanged(services_.permissions.accessibility());
    // An engine picked from outside (IBus's own menu, `ibus engine`) stops or starts the tap at once; one
    // picked before the watch listens (or while IBus restarts) is read once it does.
    engineSwitch_.watchEngineChanges();
}

void VietIMEManager::later(std::function<void(VietIMEManager&)> action) {
    std::weak_ptr<VietIMEManager*> weak = self_;
    // The action gets the manager only while self_ still exists; after that, weak.lock fails and
    // the posted work does nothing.
    services_.main.post([weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(**self);
    });
}

// ---- Settings and their effects ----

void VietIMEManager::setIsEnabled(bool value) {
    isEnabled.set(value);
    // switchState follows at once, before the slower effects.
    showSwitch();
    services_.prefs.defaults().setBool(kEnabledKey, value);
    publishSharedSnapshot();
    applyStateToBridge();
    // startEventTap stops the tap where the mode does not use it; where the permission is missing
    // or the install fails, it switches typing back off, which re-enters this setter with false.
    if (value) {
        startEventTap();
    } else {
        stopEventTap();
    }
}

void VietIMEManager::setInputMethod(VietInputMethod value) {
    inputMethod.set(value);
    services_.prefs.defaults().setString(kMethodKey, std::string(rawValue(value)));
    publishSharedSnapshot();
    applyStateToBridge();
    // A word begun under one method does not go on under another.
    services_.bridge.resetComposition();
}

void VietIMEManager::setOptions(const VietIMEOptions& value) {
    options.set(value);
    services_.prefs.setVietIMEOptions(value);
    publishSharedSnapshot();
    applyStateToBridge();
}

void VietIMEManager::setExcludedApps(std::vector<std::string> value) {
    // Stored as JSON text, the form storedTexts reads back.
    services_.prefs.defaults().setData(kExcludedAppsKey, platform::bytesOf(nlohmann::json(value).dump()));
    excludedApps.set(std::move(value));
    publishSharedSnapshot();
    applyStateToBridge();
}

void VietIMEManager::setRuleEngineEnabled(bool value) {
    ruleEngineEnabled.set(value);
    services_.prefs.defaults().setBool(kRuleEngineEnabledKey, value);
    // The rule engine changes what a context resolves to, so the context is captured again instead
    // of the old resolution being kept.
    ruleEngine_.setEnabled(value);
    captureAndApplyContext();
}

void VietIMEManager::setIntegrationMode(VietIMEIntegrationMode value) {
    integrationMode.set(value);
    services_.prefs.defaults().setString(kIntegrationModeKey, std::string(rawValue(value)));
    publishSharedSnapshot();
    applyStateToBridge();
    // A new mode can move typing between the tap and the input method, so the tap is started or
    // stopped to suit it.
    if (isEnabled()) {
        startEventTap();
    } else {
        stopEventTap();
    }
}

void VietIMEManager::loadSettings() {
    auto& prefs = services_.prefs;
    // Each setter writes its value back and republishes; the enabled flag is not applied here but
    // in finishLoading, once IBus answers.
    setInputMethod(prefs.vietIMEMethod());
    setOptions(prefs.vietIMEOptions());
    setExcludedApps(storedTexts(prefs.defaults(), kExcludedAppsKey));
    setRuleEngineEnabled(prefs.vietIMERuleEngineEnabled());
    // What an older version left for this user goes at the first start after the upgrade.
    engineSwitch_.removeOlderVersion();
    // Until finishLoading ends, setEnabled records its last request in enabledWhileLoading_.
    loading_ = true;
    engineSwitch_.readStatus([this](std::optional<platform::InputMethodReading> reading) {
        applyIMKitStatus(reading);
        // No reading, meaning IBus did not answer, counts as IBus not running.
        finishLoading(reading && reading->running);
    });
}

void VietIMEManager::finishLoading(bool ibusRunning) {
    auto& prefs = services_.prefs;
    if (prefs.hasChosenVietIMEIntegrationMode()) {
        // A chosen mode goes through the setter, which also starts or stops the tap.
        setIntegrationMode(prefs.vietIMEIntegrationMode());
    } else {
        // Not chosen yet: the input method where IBus runs, else the key
        // tap. Not stored, so that a later session decides afresh.
        integrationMode.set(ibusRunning ? VietIMEIntegrationMode::hybrid : VietIMEIntegrationMode::cgEvent);
        publishSharedSnapshot();
        applyStateToBridge();
    }
    customInjectionRules.set(services_.ruleStore.customRules());
    disabledBuiltInRuleIDs.set(services_.ruleStore.disabledBuiltInRuleIDs());
    ruleEngine_.setEnabled(ruleEngineEnabled());
    applyInjectionRules();
    publishSharedSnapshot();
    // Typing turns back on only where it needs no permission (the input-method mode) or where the
    // permission is granted; otherwise it stays off here.
    if (prefs.defaults().boolean(kEnabledKey) &&
        (integrationMode() == VietIMEIntegrationMode::imkit || services_.permissions.accessibility())) {
        setIsEnabled(true);
    }
    loading_ = false;
    // Switched on meanwhile, by the tap's default: loading found the input method's way.
    if (std::exchange(enabledWhileLoading_, false) && isEnabled() &&
        integrationMode() != VietIMEIntegrationMode::cgEvent)
        useInputMethod();
}

void VietIMEManager::publishSharedSnapshot() {
    const auto snapshot = VietIMESharedSettings::snapshot(isEnabled(), inputMethod(), options(), excludedApps(),
                                                          services_.prefs.vietIMEUseMarkedText());
    (void)VietIMESharedSettings::save(snapshot, services_.layout, services_.notifications);
}

void VietIMEManager::applyStateToBridge() {
    services_.bridge.withLock([this](IMEEventBridge::State& state) {
        // The bridge's flag says whether the tap should handle keys, not what the user set: it is
        // false where the mode sends typing through the input method.
        state.isEnabled = shouldRunEventTap();
        state.options = options();
        // A set for lookups; duplicates collapse.
        state.excludedApps = std::set<std::string>(excludedApps().begin(), excludedApps().end());
        state.frontmostProgram = frontmostProgram();
        state.resolvedInjection = resolvedInjection();
        state.engine.inputMethod = inputMethod();
        state.engine.options = options();
    });
}

bool VietIMEManager::usesEventTap() const {
    switch (integrationMode()) {
    // With the input method selected, the tap would convert its output again.
    case VietIMEIntegrationMode::cgEvent: return !imkitSelected();
    case VietIMEIntegrationMode::imkit: return false;
    // Where IBus resolves the engine and another one is in use, the user chose it: its keys stay plain.
    case VietIMEIntegrationMode::hybrid: return !imkitSelected() && !engineSwitch_.selecting() && !otherEngineChosen();
    }
    // Reached only for a mode value outside the enumerators.
    return true;
}

bool VietIMEManager::shouldRunEventTap() const { return isEnabled() && usesEventTap(); }

// ---- The tap ----

void VietIMEManager::startEventTap() {
    // Callers need not check first: where the tap should not run, this stops it.
    if (!shouldRunEventTap()) {
        stopEventTap();
        return;
    }
    // Switching typing off here also stops the tap, through setIsEnabled.
    if (!services_.permissions.refreshAccessibility()) {
        setIsEnabled(false);
        return;
    }
    if (services_.tap.isInstalled()) return;
    auto& bridge = services_.bridge;
    const bool installed = services_.tap.install([&bridge](const platform::TapEvent& event, bool tapIsPresent) {
        // The tap gets true only for a pass verdict.
        return bridge.handle(event, tapIsPresent) == IMEEventBridge::Verdict::pass;
    });
    if (!installed) {
        const auto reason = services_.tap.unavailableReason();
        // A fallback message when the tap gives no reason.
        eventTapUnavailableReason.set(reason.value_or(N_("The key tap could not be started")));
        platform::warn(*eventTapUnavailableReason());
        setIsEnabled(false);
        return;
    }
    eventTapUnavailableReason.set(std::nullopt);
    startContextPolling();
}

void VietIMEManager::stopEventTap() {
    // Polling stops and the composition resets even where no tap was installed, so no half-typed
    // word outlives a stop.
    contextPollTimer_.cancel();
    if (services_.tap.isInstalled()) services_.tap.remove();
    services_.bridge.resetComposition();
}

// ---- Context and rules ----

void VietIMEManager::applyContext(const IMEContext& context) {
    // Kept even when unchanged, as the base against which compareAndApplyContext compares later
    // answers.
    lastCapturedContext_ = context;
    frontmostProgram.set(context.program);
    frontmostWindowTitle.set(context.windowTitle);
    // Prefers the description, then the identifier, then the role; e.g. no description but an
    // identifier gives the identifier.
    focusedElementLabel.set(context.focusedDescription   ? context.focusedDescription
                            : context.focusedIdentifier ? context.focusedIdentifier
                                                        : context.focusedRole);
    // Such a program gets its keys back from IBus after the tap saw them: a
    // fix would land among keys still on their way, so they are left alone.
    frontmostReadsKeysThroughInputMethod.set(context.readsKeysThroughInputMethod && engineSwitch_.ibusRunning());
    auto resolved = ruleEngine_.resolve(context);
    // The override comes after resolving, so such a program is disabled whatever its rule says.
    if (frontmostReadsKeysThroughInputMethod()) resolved.profile.policy = InputPolicy::disable;
    resolvedInjection.set(resolved);
    const auto& app = context.program;
    // Neither this app's own windows nor unnamed programs become the last other-app context.
    if (app && !app->empty() && *app != services_.ownApplicationID) lastOtherAppContext.set(context);
    applyStateToBridge();
}

void VietIMEManager::captureContext(std::function<void(VietIMEManager&, const IMEContext&)> then) {
    // Each capture takes a new number; a timeout or answer carrying an older number is dropped.
    const auto question = ++contextQuestion_;
    std::weak_ptr<VietIMEManager*> weak = self_;
    // The timeout answers with an empty context but does not advance the number, so a real answer
    // that arrives later for the same question still applies and replaces it.
    contextAnswerTimer_ = services_.timers.scheduleOnce(kContextAnswerLimit, [this, question, then] {
        later([question, then](VietIMEManager& m) {
            if (question == m.contextQuestion_) then(m, IMEContext{});
        });
    });
    services_.contextSource.capture([weak, question, then](const IMEContext& context) {
        auto self = weak.lock();
        if (!self || question != (*self)->contextQuestion_) return;
        (*self)->contextAnswerTimer_.cancel();
        then(**self, context);
    });
}

void VietIMEManager::captureAndApplyContext() {
    captureContext([](VietIMEManager& m, const IMEContext& context) { m.applyContext(context); });
}

void VietIMEManager::compareAndApplyContext() {
    captureContext([](VietIMEManager& m, const IMEContext& context) {
        // The rules run again only for a context that differs from the last one applied.
        if (context != m.lastCapturedContext_) m.applyContext(context);
    });
}

void VietIMEManager::startContextPolling() {
    // Runs only between a tap install and stopEventTap, which cancels it; each tick posts the
    // comparison to the main thread.
    contextPollTimer_ = services_.timers.scheduleRepeating(
        kContextPollInterval, [this] { later([](VietIMEManager& m) { m.compareAndApplyContext(); }); });
}

void VietIMEManager::installObservers() {
    subscriptions_.push_back(services_.applicationDidBecomeActive.subscribe([this] {
        later([](VietIMEManager& m) {
            // This app coming to the front also rereads IBus's status.
            m.refreshIMKitStatus();
            m.captureAndApplyContext();
        });
    }));
    subscriptions_.push_back(services_.applicationActivated.subscribe(
        [this] { later([](VietIMEManager& m) { m.captureAndApplyContext(); }); }));
    captureAndApplyContext();
}

void VietIMEManager::applyInjectionRules() {
    ruleEngine_.updateRules(InjectionRuleCatalog::effectiveRules(customInjectionRules(), disabledBuiltInRuleIDs()));
    // New rules can resolve the present context differently, so it is captured again.
    captureAndApplyContext();
}

void VietIMEManager::persistInjectionRules() {
    // Both are written before applying, so the store matches what the engine uses.
    services_.ruleStore.setCustomRules(customInjectionRules());
    services_.ruleStore.setDisabledBuiltInRuleIDs(disabledBuiltInRuleIDs());
    applyInjectionRules();
}

void VietIMEManager::setBuiltInRule(const std::string& id, bool enabled) {
    // Enabling removes the ID from the disabled set and disabling adds it; a repeat changes
    // nothing.
    disabledBuiltInRuleIDs.modify([&](std::set<std::string>& ids) {
        if (enabled) {
            ids.erase(id);
        } else {
            ids.insert(id);
        }
    });
    persistInjectionRules();
}

std::vector<InjectionRule> VietIMEManager::toggleableBuiltInRules() {
    std::vector<InjectionRule> rules;
    for (const auto& rule : BuiltInInjectionRules::all()) {
        if (rule.id != BuiltInInjectionRules::secureInputID && rule.id != BuiltInInjectionRules::defaultID) {
            rules.push_back(rule);
        }
    }
    return rules;
}

// ---- Excluded applications ----

void VietIMEManager::toggleExclusionForFrontmostApp() {
    const auto& app = frontmostProgram();
    // Nothing is toggled when no program is in front or its name is empty.
    if (app && !app->empty()) toggleExclusion(*app);
}

void VietIMEManager::toggleExclusion(const std::string& app) {
    auto apps = excludedApps();
    // Present: every copy is removed; absent: appended at the end.
    if (std::find(apps.begin(), apps.end(), app) != apps.end()) {
        std::erase(apps, app);
    } else {
        apps.push_back(app);
    }
    setExcludedApps(std::move(apps));
}

void VietIMEManager::notificationReceived(std::string_view name) {
    auto program = VietIMESharedSettings::programToToggle(name);
    if (!program) return;
    // The toggle waits for the main thread and is skipped if typing is off by then.
    later([program = std::move(*program)](VietIMEManager& m) {
        if (m.isEnabled()) m.toggleExclusion(program);
    });
}

void VietIMEManager::removeExcludedApp(const std::string& program) {
    auto apps = excludedApps();
    // Erasing an absent program still rewrites and republishes the same list.
    std::erase(apps, program);
    setExcludedApps(std::move(apps));
}

// ---- Input method and permission ----

void VietIMEManager::refreshIMKitStatus() { engineSwitch_.refreshStatus(); }

void VietIMEManager::applyIMKitStatus(const std::optional<platform::InputMethodReading>& reading) {
    if (reading) {
        // Whether the program in front reads its keys through IBus depends on IBus running.
        if (engineSwitch_.noteRunning(reading->running)) applyContext(lastCapturedContext_);
        imkitInstalled.set(reading->installed);
        imkitSelected.set(reading->selected);
        desktopKeepsInputSources.set(reading->desktopKeepsInputSources);
        otherEngine.set(reading->otherEngine);
        inputMethodListed.set(reading->listed);
    }
    // Without a reading the properties keep their last values, and statusApplied gets the last
    // known selection.
    engineSwitch_.statusApplied(reading, imkitSelected());
    applyTypingPath();
}

void VietIMEManager::applyTypingPath() {
    // Nothing while typing is off: turning it off already stopped the tap, and turning it on runs
    // startEventTap itself.
    if (!isEnabled()) return;
    applyStateToBridge();
    startEventTap();
}

void VietIMEManager::refreshIMKitStatusWithFollowUps() { engineSwitch_.refreshStatusWithFollowUps(); }

void VietIMEManager::useInputMethod(std::function<void(VietIMEManager&)> then) {
    engineSwitch_.switchOn([this, then] {
        if (then) then(*this);
    });
}

void VietIMEManager::leaveInputMethod() { engineSwitch_.switchOff({}); }

void VietIMEManager::setUpInputMethod(std::function<void(std::optional<IBusEngineSettings::Availability>)> done) {
    engineSwitch_.setUp(std::move(done));
}

void VietIMEManager::selectInputMethod() {
    // The user's own pick: added to IBus's lists as the switch adds it.
    useInputMethod();
}

void VietIMEManager::openInputSourcesSettings() { engineSwitch_.openInputSourcesSettings(); }

void VietIMEManager::accessibilityTrustChanged(bool trusted) {
    // Repeated reports of the same trust do nothing.
    if (trusted == lastKnownAccessibilityTrust_) return;
    lastKnownAccessibilityTrust_ = trusted;
    if (trusted) {
        if (services_.prefs.defaults().boolean(kEnabledKey)) setIsEnabled(true);
    } else if (isEnabled() && usesEventTap()) {
        setIsEnabled(false);
    }
}

void VietIMEManager::setEnabled(bool enabled) {
    // During loading only the last request is kept, for finishLoading.
    if (loading_) enabledWhileLoading_ = enabled;
    // Each press takes a new number and clears any waiting switch-on; e.g. on (request 1), then
    // off (request 2) before IBus answers: request 1's callback sees 2 and returns.
    const auto request = ++enableRequest_;
    enabling_ = 0;
    if (!enabled) {
        setIsEnabled(false);
        // The key tap's mode turns nothing to IBus: only what a switch-on there did is undone.
        engineSwitch_.switchOff({.onlyAfterSwitchOn = integrationMode() == VietIMEIntegrationMode::cgEvent});
        return;
    }
    // The tap's mode needs nothing from IBus, so enabling goes on at once.
    if (integrationMode() == VietIMEIntegrationMode::cgEvent) {
        continueEnabling();
        return;
    }
    enabling_ = request;
    // The switch shows on while IBus is asked.
    showSwitch();
    useInputMethod([request](VietIMEManager& m) {
        if (request != m.enableRequest_) return;
        m.enabling_ = 0;
        m.continueEnabling();
        m.showSwitch();
    });
}

void VietIMEManager::showSwitch() {
    const bool on = enabling_ != 0 || isEnabled();
    // Assigned only on a change, so it announces only real flips.
    if (on != switchState()) switchState.set(on);
}

void VietIMEManager::continueEnabling() {
    if (usesEventTap()) {
        // No permission can help where no tap can run: say so instead of asking.
        eventTapUnavailableReason.set(services_.tap.unavailableReason());
        if (eventTapUnavailableReason()) {
            platform::warn(*eventTapUnavailableReason());
            return;
        }
    }
    if (!usesEventTap() || services_.permissions.refreshAccessibility()) {
        // Only the tap needs the permission (hybrid with the input method selected does not).
        setIsEnabled(true);
    } else {
        // Typing is not switched on here; the poll below probes the permission until it is granted
        // or the limit is reached.
        services_.permissions.request(services::SystemPermission::accessibility);
        startAggressivePermissionPoll();
    }
}

void VietIMEManager::startAggressivePermissionPoll() {
    // Counts ticks: after 30 without the permission, or once it is granted, the timer stops.
    aggressivePollCount_ = 0;
    aggressivePermissionTimer_ = services_.timers.scheduleRepeating(kPermissionPollInterval, [this] {
        later([](VietIMEManager& m) {
            auto& permissions = m.services_.permissions;
            // Each probe takes a new generation and is posted; the check below reads the
            // permission as last applied, so it sees a probe's result a tick later at the
            // earliest.
            const auto generation = ++permissions.refreshGeneration;
            m.services_.main.post([&permissions, generation] {
                permissions.probeAndApply(false, true, platform::Duration::zero(), generation);
            });
            ++m.aggressivePollCount_;
            if (permissions.accessibility() || m.aggressivePollCount_ >= kPermissionPollLimit) {
                m.aggressivePermissionTimer_.cancel();
            }
        });
    });
}

}  // namespace zentrel::typing
