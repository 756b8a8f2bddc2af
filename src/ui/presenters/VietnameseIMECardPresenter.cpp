/*
 * Presents the Vietnamese typing card: state() reads the typing manager, the permissions manager
 * and the two install messages kept here into one TypingCardState snapshot, and observe()
 * subscribes to every one of those sources so the view can call state() again after any change.
 * The card's controls write through to the manager, options as a whole struct per change.
 * cardShown() starts the re-checks on activation and cardHidden() ends them. install() reports
 * through the two messages, and alive_ lets an answer that arrives after the presenter is
 * destroyed be dropped.
 */
#include "ui/presenters/VietnameseIMECardPresenter.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

namespace zentrel::ui {

using typing::VietIMEIntegrationMode;
using typing::VietIMEOptions;
using typing::VietInputMethod;

// Each entry pairs a title and help text with a pointer to a bool member of VietIMEOptions, the
// form setOption takes.
const std::array<OptionSwitch, 3> kAdvancedOptionSwitches = {{
    {N_("w đơn → ư"), N_("wngs→ứng, uw→ư"), &VietIMEOptions::standaloneW},
    {N_("Xoá dấu (z / 0)"), N_("toansz → toan"), &VietIMEOptions::clearToneKey},
    {N_("Bỏ qua từ tiếng Anh"), N_("window, computer…"), &VietIMEOptions::skipTransformForEnglish},
}};

const std::array<OptionSwitch, 5> kMoreOptionSwitches = {{
    {N_("Gõ lặp escape"), "guitarr→guitar", &VietIMEOptions::repeatKeyEscape},
    {N_("Telex giản lược"), N_("Tắt w/[ ] standalone"), &VietIMEOptions::simplifiedTelex},
    {N_("Quick Telex"), "cc→ch, nn→ng…", &VietIMEOptions::quickTelex},
    {N_("Gõ tắt phụ âm"), "f→ph, g→ng…", &VietIMEOptions::consonantShortcuts},
    {N_("Phục hồi gốc (Ctrl+⌥)"), N_("Trả về chuỗi phím gốc"), &VietIMEOptions::allowRawRestore},
}};

namespace {

// Where the key tap cannot type right in the program in front, and why.
enum class TapLimit { none, readsKeysThroughIBus, terminal };

// Applies only while the key tap is in use; a program that reads keys through IBus is reported
// before the terminal check, so a terminal that also does so gets the IBus text.
TapLimit tapLimitIn(const typing::VietIMEManager& m) {
    if (!m.usesEventTap()) return TapLimit::none;
    if (m.frontmostReadsKeysThroughInputMethod()) return TapLimit::readsKeysThroughIBus;
    if (m.resolvedInjection().profile == typing::InjectionProfile::terminal) return TapLimit::terminal;
    return TapLimit::none;
}

// Priority: the desktop's own selection step, then a tap limit, then the tap itself, then the
// selected input method, and last the not-yet-typing hint.
std::string_view typingPathText(bool usesTap, bool inputMethodSelected, bool onlyTheUserSelects, TapLimit limit,
                                bool inputMethodInstalled) {
    // Where the desktop keeps its own input sources, selecting is the user's step: say which.
    if (onlyTheUserSelects && !inputMethodSelected)
        return N_("GNOME selects input sources itself: add Zentrel Vietnamese under Settings → Keyboard → Input Sources, "
               "then choose it in the top bar");
    switch (limit) {
    case TapLimit::readsKeysThroughIBus:
        return N_("The key tap cannot type in this program: it reads its keys through IBus. Type through the input "
                  "method to write Vietnamese here");
    // The wording depends on whether the input method is installed: then it points to it,
    // otherwise to IBus with the Zentrel input method.
    case TapLimit::terminal:
        // Terminals garble the tap's corrections at ordinary typing speed, not only at bursts.
        return inputMethodInstalled
                   ? N_("Typing through the key tap: a terminal garbles Vietnamese typed at ordinary speed. The input "
                        "method types right here")
                   : N_("Typing through the key tap: a terminal garbles Vietnamese typed at ordinary speed. IBus with "
                        "the Zentrel input method types right in terminals");
    // No limit falls through to the general texts below.
    case TapLimit::none: break;
    }
    if (usesTap) return N_("Typing through the key tap");
    if (inputMethodSelected) return N_("Typing through the Zentrel input method in IBus");
    return N_("Not typing yet: select Zentrel in IBus");
}

// A value outside the three cases gets an empty text.
std::string_view methodDescription(VietInputMethod method) {
    switch (method) {
    case VietInputMethod::telex: return N_("Telex — aa→â, ow→ơ, uw/w→ư, z→xoá dấu, gõ lặp escape");
    case VietInputMethod::vni: return N_("VNI — a6→â, a8→ă, o7→ơ, u7→ư, 0→xoá dấu");
    case VietInputMethod::viqr: return N_("VIQR — a^→â, a(→ă, o+→ơ, u+→ư, '→sắc, `→huyền");
    }
    return {};
}

// Both nullopt and an empty string count as no text, so neither adds a context line.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

VietnameseIMECardPresenter::VietnameseIMECardPresenter(TypingCardServices services) : services_(services) {}

TypingCardState VietnameseIMECardPresenter::state() const {
    const auto& m = services_.manager;
    const bool usesTap = m.usesEventTap();
    const bool trusted = services_.permissions.accessibility();
    TypingCardState s;
    s.isEnabled = m.isEnabled();
    s.switchOn = m.switchState();
    // The permission notice appears only when the key tap is the typing path and accessibility is
    // not granted.
    s.needsAttention = usesTap && !trusted;
    s.showsAccessibilityNotice = s.needsAttention;
    // A refusal is read only while typing is off and the tap is the path, so it explains an off
    // switch and never shows beside working typing.
    if (!s.isEnabled && usesTap) s.refusal = m.eventTapUnavailableReason();

    s.integrationMode = m.integrationMode();
    // Where the tap cannot run, the mode is what turns typing on: it stays choosable.
    s.integrationModeEnabled = s.isEnabled || s.refusal.has_value();
    s.integrationModeDetail = platform::localized(typing::detail(s.integrationMode));
    if (s.isEnabled) {
        // The desktop's own selection step matters only in modes other than cgEvent, and only
        // where the desktop keeps input sources.
        const bool userSelects = s.integrationMode != VietIMEIntegrationMode::cgEvent && m.desktopKeepsInputSources();
        const auto limit = tapLimitIn(m);
        s.typingPath = platform::localized(
            typingPathText(m.usesEventTap(), m.imkitSelected(), userSelects, limit, m.imkitInstalled()));
        // The user picked another engine in IBus: say which, that it is obeyed, and how to come back.
        const bool otherChosen = s.integrationMode == VietIMEIntegrationMode::hybrid && m.otherEngineChosen();
        // Overrides the path text only in hybrid mode and when the other engine's name is known;
        // whether Zentrel is still listed chooses between the come-back and the add-again message.
        if (otherChosen && m.otherEngine())
            s.typingPath = m.inputMethodListed()
                               ? platform::localizedFormat("You switched to %@ in IBus: it types instead of Zentrel until "
                                                           "you choose Zentrel Vietnamese again",
                                                           {*m.otherEngine()})
                               : platform::localizedFormat(
                                     "You removed Zentrel Vietnamese from IBus and type with %@: add it again in IBus "
                                     "Preferences › Input Method, or press “Type through the input method”",
                                     {*m.otherEngine()});
        // Where the engine is no longer in IBus's lists, the button adds it again; none where IBus does not know it.
        s.offersInputMethod =
            (limit != TapLimit::none && m.imkitInstalled()) || (otherChosen && !m.inputMethodListed());
    }

    // The install rows show only while typing is on in a mode other than cgEvent.
    s.showsInstallSection = s.integrationMode != VietIMEIntegrationMode::cgEvent && s.isEnabled;
    const bool installed = m.imkitInstalled();
    s.installRow = installed ? StatusRow{"checkmark.circle.fill", true,
                                         platform::localized("IME đã cài trong ~/Library/Input Methods")}
                             : StatusRow{"circle.dashed", false, platform::localized("Chưa cài Zentrel IME")};
    // The selection row exists only once installed; otherwise it stays nullopt, and the select and
    // install buttons are set as opposites of each other.
    if (installed) {
        s.selectionRow = m.imkitSelected()
                             ? StatusRow{"keyboard.fill", true, platform::localized("Đang chọn trong menu input")}
                             : StatusRow{"keyboard", false, platform::localized("Chưa chọn Zentrel trong menu input")};
    }
    s.showsSelectButton = installed;
    s.showsInstallButton = !installed;
    s.installError = installError_();
    s.installNote = installNote_();

    s.inputMethod = m.inputMethod();
    // Like the typing path, the method description stays empty while typing is off.
    if (s.isEnabled) s.methodDescription = platform::localized(methodDescription(s.inputMethod));
    s.controlsEnabled = s.isEnabled;
    s.options = m.options();

    s.ruleEngineEnabled = m.ruleEngineEnabled();
    s.showsRuleDetails = s.ruleEngineEnabled && s.isEnabled;
    // Context lines come in a fixed order, window title, focused element, program; the first two
    // are skipped when absent or empty, the program only when absent.
    if (s.showsRuleDetails) {
        if (const auto& name = m.resolvedInjection().matchedRuleName)
            s.matchedRuleLine = platform::localizedFormat("Đang dùng: %@", {*name});
        if (hasText(m.frontmostWindowTitle())) s.contextLines.push_back(*m.frontmostWindowTitle());
        if (hasText(m.focusedElementLabel()))
            s.contextLines.push_back(platform::localizedFormat("Focus: %@", {*m.focusedElementLabel()}));
        if (m.frontmostProgram()) s.contextLines.push_back(*m.frontmostProgram());
    }

    s.excludedApps = m.excludedApps();
    // With 2 excluded apps the summary is the counted form with 2; with none, the fixed text.
    s.exclusionSummary = s.excludedApps.empty()
                             ? platform::localized("Chưa tắt ở app nào.")
                             : platform::localizedFormat(N_COUNTED("Đang tắt ở %lld app"), {platform::formatCount(s.excludedApps.size())});
    return s;
}

platform::Subscription VietnameseIMECardPresenter::observe(std::function<void()> changed) {
    // The vector is shared with the returned subscription's closure, which keeps it alive; running
    // that closure clears it, dropping all 21 inner subscriptions together.
    auto subscriptions = std::make_shared<std::vector<platform::Subscription>>();
    // Each source's new value is ignored: the view only learns that something changed and rebuilds
    // from state().
    const auto any = [changed](const auto&) { changed(); };
    auto& m = services_.manager;
    subscriptions->push_back(m.isEnabled.observe(any));
    subscriptions->push_back(m.switchState.observe(any));
    subscriptions->push_back(m.inputMethod.observe(any));
    subscriptions->push_back(m.options.observe(any));
    subscriptions->push_back(m.excludedApps.observe(any));
    subscriptions->push_back(m.ruleEngineEnabled.observe(any));
    subscriptions->push_back(m.integrationMode.observe(any));
    subscriptions->push_back(m.imkitInstalled.observe(any));
    subscriptions->push_back(m.imkitSelected.observe(any));
    subscriptions->push_back(m.frontmostProgram.observe(any));
    subscriptions->push_back(m.frontmostWindowTitle.observe(any));
    subscriptions->push_back(m.focusedElementLabel.observe(any));
    subscriptions->push_back(m.resolvedInjection.observe(any));
    subscriptions->push_back(m.frontmostReadsKeysThroughInputMethod.observe(any));
    subscriptions->push_back(m.eventTapUnavailableReason.observe(any));
    subscriptions->push_back(services_.permissions.accessibility.observe(any));
    subscriptions->push_back(installError_.observe(any));
    subscriptions->push_back(installNote_.observe(any));
    subscriptions->push_back(m.desktopKeepsInputSources.observe(any));
    subscriptions->push_back(m.otherEngine.observe(any));
    subscriptions->push_back(m.inputMethodListed.observe(any));
    return platform::Subscription([subscriptions] { subscriptions->clear(); });
}

void VietnameseIMECardPresenter::cardShown() {
    // Re-checks at once, then again each time the app becomes active, until cardHidden resets
    // activation_.
    recheck();
    activation_ = services_.applicationDidBecomeActive.subscribe([this] { recheck(); });
}

void VietnameseIMECardPresenter::cardHidden() { activation_.reset(); }

// ---- Settings ----

void VietnameseIMECardPresenter::setEnabled(bool enabled) { services_.manager.setEnabled(enabled); }

void VietnameseIMECardPresenter::chooseInputMethod(VietInputMethod method) {
    services_.manager.setInputMethod(method);
}

// Copies the whole options struct, sets one field through the member pointer and writes it back,
// so each switch is one setOptions call; for example &VietIMEOptions::quickTelex with true changes
// only that option.
void VietnameseIMECardPresenter::setOption(bool VietIMEOptions::*field, bool value) {
    auto options = services_.manager.options();
    options.*field = value;
    services_.manager.setOptions(options);
}

// The same read-modify-write as setOption, for the tone rule, which is not a bool.
void VietnameseIMECardPresenter::chooseToneRule(typing::VietToneRule rule) {
    auto options = services_.manager.options();
    options.toneRule = rule;
    services_.manager.setOptions(options);
}

void VietnameseIMECardPresenter::chooseIntegrationMode(VietIMEIntegrationMode mode) {
    auto& manager = services_.manager;
    // Away from the input method, IBus goes back to the engine used before;
    // towards it while typing is on, it selects ours.
    if (mode == VietIMEIntegrationMode::cgEvent) manager.leaveInputMethod();
    // Leaving runs before the mode changes, and using runs after it and only while typing is on,
    // so with typing off, choosing an input-method mode only records it.
    manager.setIntegrationMode(mode);
    if (mode != VietIMEIntegrationMode::cgEvent && manager.isEnabled()) manager.useInputMethod();
}

// Goes through chooseIntegrationMode so the same IBus steps run as for the mode picker.
void VietnameseIMECardPresenter::typeThroughInputMethod() { chooseIntegrationMode(VietIMEIntegrationMode::hybrid); }

void VietnameseIMECardPresenter::setRuleEngineEnabled(bool enabled) {
    services_.manager.setRuleEngineEnabled(enabled);
}

void VietnameseIMECardPresenter::reEnable(const std::string& program) { services_.manager.removeExcludedApp(program); }

// ---- Input method ----

void VietnameseIMECardPresenter::install() {
    // Both messages clear first, so an earlier failure or note disappears while the new attempt
    // runs.
    installError_.set(std::nullopt);
    installNote_.set(std::nullopt);
    services_.manager.setUpInputMethod(
        [this, alive = std::weak_ptr<const int>(alive_)](
            std::optional<typing::IBusEngineSettings::Availability> availability) {
            // alive holds only a weak reference to alive_; once the presenter is destroyed its
            // shared_ptr is gone, lock fails, and the answer returns before touching this.
            if (!alive.lock()) return;
            // No availability means IBus never answered.
            if (!availability) {
                installError_.set(platform::localized("IBus did not answer: try again in a moment"));
                return;
            }
            // Unavailable sets its own description as the error; Available means the package
            // already provides the engine and is reported as a note; an answer that is neither
            // leaves both messages cleared.
            if (const auto* unavailable = std::get_if<typing::IBusEngineSettings::Unavailable>(&*availability)) {
                installError_.set(platform::localized(unavailable->description()));
            } else if (std::holds_alternative<typing::IBusEngineSettings::Available>(*availability)) {
                installNote_.set(platform::localized(
                    "The installed Zentrel package already provides the input method: it is selected in IBus"));
            }
        });
}

void VietnameseIMECardPresenter::selectInputMethod() { services_.manager.selectInputMethod(); }

void VietnameseIMECardPresenter::openInputSourcesSettings() { services_.manager.openInputSourcesSettings(); }

// ---- Permission ----

void VietnameseIMECardPresenter::recheck() {
    // Accessibility is probed before the manager refreshes the input method's install and
    // selection status.
    recheckAccessibility();
    services_.manager.refreshIMKitStatus();
}

void VietnameseIMECardPresenter::recheckAccessibility() {
    auto& permissions = services_.permissions;
    // The generation is increased before it is passed, so this probe carries a number higher than
    // any earlier one.
    permissions.probeAndApply(false, true, platform::Duration::zero(), ++permissions.refreshGeneration);
}

void VietnameseIMECardPresenter::grantAccessibility() {
    // The request comes first; then the manager starts its aggressive permission poll.
    services_.permissions.request(services::SystemPermission::accessibility);
    services_.manager.startAggressivePermissionPoll();
}

void VietnameseIMECardPresenter::relaunch() { services_.permissions.relaunch(); }

}  // namespace zentrel::ui
