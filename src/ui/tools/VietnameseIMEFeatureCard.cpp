/*
 * Builds a feature card whose every control is drawn from the typing presenter's state. The
 * constructor makes the on/off switch and a content widget of sections; advanced options and their
 * nested extra options are built later through expand-row factories, so the members those
 * factories set are checked before use. refresh pulls one state from the presenter and writes it
 * into every control; it runs on each presenter change, on appearance changes and when an expand
 * row opens or closes. Controls send user actions straight to the presenter and are updated
 * quietly or through user-only signals, so redrawing never sends an action back. The outer card is
 * remade only when its enabled and attention flags change, and rule and exclusion rows only when
 * their lists change.
 */
#include "ui/tools/VietnameseIMEFeatureCard.hpp"

#include "platform/text/Localization.hpp"
#include "ui/design/Appearance.hpp"
#include "ui/design/DesignLabels.hpp"
#include "ui/design/ElidedLabel.hpp"
#include "ui/design/NamedComboBox.hpp"
#include "ui/design/PrimaryButton.hpp"
#include "ui/design/SegmentButton.hpp"
#include "ui/design/SwitchToggle.hpp"
#include "ui/design/SymbolImage.hpp"
#include "ui/tools/IMERulesSheet.hpp"
#include "ui/tools/IMEShortcutSheet.hpp"
#include "ui/tools/TintedPanel.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>

namespace zentrel::ui {
namespace {

using typing::VietIMEIntegrationMode;

// A string_view need not end in a null character, so the length is passed explicitly instead of
// relying on fromStdString.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<int>(value.size())); }
QString text(const std::string& value) { return QString::fromStdString(value); }

// Returns a copy of the token's font with only the weight changed; the token itself is untouched.
QFont weighted(const FontToken& token, QFont::Weight weight) {
    auto font = token.font();
    font.setWeight(weight);
    return font;
}

// The key is passed through localizedText here, so callers pass the untranslated key.
QLabel* mediumLabel(std::string_view key, QWidget* parent) {
    auto* label = tokenLabel(localizedText(key), DesignTokens::bodyFont(), DesignTokens::textPrimary(), parent);
    label->setFont(weighted(DesignTokens::bodyFont(), QFont::Medium));
    return label;
}

QLabel* detailLabel(const QString& shown, const ColorToken& color, QWidget* parent) {
    auto* label = tokenLabel(shown, DesignTokens::detailFont(), color, parent);
    label->setWordWrap(true);
    return label;
}

// The button is not an auto default, so Return in the sheet does not press it, and the action is
// connected with parent as the receiver, so it stops when parent is destroyed.
QPushButton* smallButton(std::string_view key, QWidget* parent, std::function<void()> action) {
    auto* button = new QPushButton(localizedText(key), parent);
    button->setAutoDefault(false);
    // The parent is the context object: the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}

// Margins default to none, unlike a fresh QVBoxLayout, which takes the style's margins.
QVBoxLayout* stackIn(QWidget* widget, int spacing, QMargins margins = {}) {
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(margins);
    stack->setSpacing(spacing);
    return stack;
}

// A symbol and a detail text, as the install and selection rows show them.
QWidget* statusRow(QLabel*& symbol, QLabel*& label, QWidget* parent) {
    // symbol and label are out-parameters: the caller's members receive the two labels so that
    // showStatus can fill them on each refresh.
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    symbol = new QLabel(row);
    line->addWidget(symbol);
    label = detailLabel({}, DesignTokens::textSecondary(), row);
    line->addWidget(label, 1);
    return row;
}

// Shows the manager's value without running the control's action.
void setQuietly(QCheckBox* box, bool checked) {
    // Otherwise setChecked would emit toggled and the control's handler would send the shown value
    // back to the presenter as if the user had chosen it.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void showStatus(QLabel* symbol, QLabel* label, const StatusRow& status) {
    // An accent status uses the accent colour; any other uses the tertiary text colour.
    const auto color = status.accent ? ColorToken(DesignTokens::accent()) : ColorToken(DesignTokens::textTertiary());
    // The symbol is a square one detail-font line high, rendered for the label's pixel ratio so it
    // stays sharp on dense screens.
    const auto size = QFontMetrics(DesignTokens::detailFont().font()).height();
    symbol->setFixedSize(size, size);
    symbol->setPixmap(tintedSymbol(text(status.symbol), size, color.resolve(appPalette()),
                                   symbol->devicePixelRatioF()));
    label->setText(text(status.text));
}

}  // namespace

VietnameseIMEFeatureCard::VietnameseIMEFeatureCard(TypingCardServices services, QWidget* parent)
    : QWidget(parent), services_(services), presenter_(services) {
    // column_ starts empty; rebuildCard adds the first card to it on the first refresh.
    column_ = stackIn(this, 0);

    switch_ = new SwitchToggle({}, this);
    switch_->setAccessibleName(localizedText("Bộ gõ tiếng Việt"));
    // Toggled, not clicked: assistive technology toggles without a click.
    QObject::connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
        // setEnabled may refuse, and then no change arrives; refresh restores the switch to what
        // the presenter reports.
        presenter_.setEnabled(on);
        // A refused switch announces nothing: show what the manager holds.
        refresh();
    });

    content_ = new QWidget(this);
    auto* sections = stackIn(content_, 16, {0, 4, 0, 0});
    notice_ = accessibilityNotice(content_);
    sections->addWidget(notice_);
    sections->addWidget(integrationSection(content_));
    sections->addWidget(methodSection(content_));
    methodDescription_ = detailLabel({}, DesignTokens::textSecondary(), content_);
    sections->addWidget(methodDescription_);
    // The factory runs inside the expand row, so the advanced controls may not exist when refresh
    // first runs.
    advanced_ = new FeatureExpandRow(localizedText("Tuỳ chọn nâng cao"), "slider.horizontal.3", false, false,
                                     [this](QWidget* parent) { return advancedContent(parent); }, content_);
    // Newly built advanced content starts blank; refreshing on each expand or collapse fills it
    // with the current state.
    advanced_->setExpandedChanged([this](bool) { refresh(); });
    sections->addWidget(advanced_);

    shortcutRow_ = new PanelButton(localizedText("Bảng phím tắt"),
                                   PanelButton::Background{DesignTokens::neutralTint(), 0.55}, 44, content_);
    shortcutRow_->face()->setContentsMargins(12, 12, 12, 12);
    shortcutRow_->addToFace(symbolLabel("keyboard", DesignTokens::rowIconFont(), DesignTokens::accent(), shortcutRow_));
    shortcutRow_->addToFace(mediumLabel("Bảng phím tắt", shortcutRow_), 1);
    shortcutRow_->addToFace(
        symbolLabel("arrow.up.right.square", DesignTokens::detailFont(), DesignTokens::textTertiary(), shortcutRow_));
    QObject::connect(shortcutRow_, &QPushButton::clicked, this, [this] { showShortcutSheet(); });
    sections->addWidget(shortcutRow_);

    // Every presenter change redraws the whole card through refresh.
    observer_ = presenter_.observe([this] { refresh(); });
    // Drawn now, and again with the symbols' colours when the appearance changes.
    followAppearance(this, [this] { refresh(); });
}

// ---- Sections ----

QWidget* VietnameseIMEFeatureCard::accessibilityNotice(QWidget* parent) {
    // Shown only when the presenter's state asks for it; refresh toggles its visibility.
    auto* notice = new TintedPanel(DesignTokens::reviewTint(), 1.0, 8, parent);
    auto* stack = stackIn(notice, 8, {8, 8, 8, 8});
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(symbolLabel("exclamationmark.circle.fill", DesignTokens::bodyFont(), DesignTokens::review(), notice));
    auto* heading = mediumLabel(N_("Cần quyền Accessibility"), notice);
    heading->setWordWrap(true);
    head->addWidget(heading, 1);
    stack->addLayout(head);
    // The buttons under the heading: a card of 360 points has no room beside it.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The recheck only asks the presenter; the notice disappears when the next state says the
    // permission is no longer needed.
    buttons->addWidget(smallButton(N_("Kiểm tra lại"), notice, [this] { presenter_.recheckAccessibility(); }));
    auto* grant = new PrimaryButton(localizedText("Cấp quyền…"), std::nullopt, PrimaryButton::Variant::accent, false,
                                    [this] { presenter_.grantAccessibility(); }, notice);
    grant->setFont(DesignTokens::buttonLabelFont().font());
    buttons->addWidget(grant);
    buttons->addStretch();
    stack->addLayout(buttons);
    stack->addWidget(detailLabel(
        localizedText("Bật Zentrel trong System Settings → Privacy & Security → Accessibility. Nếu đã bật mà app chưa "
                      "nhận, hãy khởi động lại Zentrel để macOS áp dụng quyền."),
        DesignTokens::textSecondary(), notice));
    auto* restart = smallButton(N_("Khởi động lại Zentrel"), notice, [this] { presenter_.relaunch(); });
    restart->setIcon(symbolIcon("arrow.clockwise"));
    restart->setAccessibleDescription(localizedText("Khởi động lại app để macOS áp dụng quyền Accessibility."));
    stack->addWidget(restart, 0, Qt::AlignLeft);
    return notice;
}

QWidget* VietnameseIMEFeatureCard::integrationSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* outer = stackIn(section, 8);
    outer->addWidget(dividerLine(0.35, section));
    outer->addSpacing(8);
    outer->addWidget(mediumLabel(N_("Chế độ gõ"), section));
    modePicker_ = new QComboBox(section);
    nameComboBox(*modePicker_, localizedText("Đường truyền chữ gõ"));
    // Items follow kAllIntegrationModes, and refresh selects by the mode's enum value, so that
    // list's order must match the enum's.
    for (const auto value : typing::kAllIntegrationModes) modePicker_->addItem(localizedText(typing::label(value)));
    modePicker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated fires only on a user choice, not on the setCurrentIndex in refresh, so redrawing
    // never chooses a mode.
    QObject::connect(modePicker_, &QComboBox::activated, this, [this](int index) {
        presenter_.chooseIntegrationMode(typing::kAllIntegrationModes.at(static_cast<std::size_t>(index)));
    });
    outer->addWidget(modePicker_);
    modeDetail_ = detailLabel({}, DesignTokens::textSecondary(), section);
    outer->addWidget(modeDetail_);
    // Which path types: a line of its own, apart from the mode's description.
    typingPath_ = detailLabel({}, DesignTokens::textSecondary(), section);
    outer->addWidget(typingPath_);
    // Its visibility comes from the state's offersInputMethod flag.
    useInputMethod_ = smallButton(N_("Type through the input method"), section,
                                  [this] { presenter_.typeThroughInputMethod(); });
    outer->addWidget(useInputMethod_, 0, Qt::AlignLeft);
    refusal_ = detailLabel({}, DesignTokens::review(), section);
    outer->addWidget(refusal_);
    // install_ is the returned section; refreshInstallSection shows or hides it as a whole.
    install_ = installSection(section);
    outer->addWidget(install_);
    return section;
}

QWidget* VietnameseIMEFeatureCard::installSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* stack = stackIn(section, 8, {0, 4, 0, 0});
    // Fills installSymbol_ and installText_; the selection row is kept as well, since it is hidden
    // on its own.
    stack->addWidget(statusRow(installSymbol_, installText_, section));
    selectionRow_ = statusRow(selectionSymbol_, selectionText_, section);
    stack->addWidget(selectionRow_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    installButton_ = smallButton(N_("Cài IME…"), section, [this] { presenter_.install(); });
    buttons->addWidget(installButton_);
    buttons->addWidget(smallButton(N_("Cài đặt Bàn phím…"), section, [this] { presenter_.openInputSourcesSettings(); }));
    selectButton_ = new PrimaryButton(localizedText("Chọn IME"), std::nullopt, PrimaryButton::Variant::accent, false,
                                      [this] { presenter_.selectInputMethod(); }, section);
    selectButton_->setFont(DesignTokens::buttonLabelFont().font());
    buttons->addWidget(selectButton_);
    buttons->addStretch();
    stack->addLayout(buttons);
    installError_ = detailLabel({}, DesignTokens::review(), section);
    stack->addWidget(installError_);
    installNote_ = detailLabel({}, DesignTokens::textSecondary(), section);
    stack->addWidget(installNote_);
    return section;
}

QWidget* VietnameseIMEFeatureCard::methodSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* stack = stackIn(section, 8);
    stack->addWidget(mediumLabel(N_("Kiểu gõ"), section));
    methodPicker_ = new QWidget(section);
    auto* segments = new QHBoxLayout(methodPicker_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    methods_ = new QButtonGroup(methodPicker_);
    // Each segment's group id is its index in kAllInputMethods; refresh checks the button whose id
    // is the current method's enum value, so the two orders must agree.
    for (std::size_t i = 0; i < typing::kAllInputMethods.size(); ++i) {
        auto* segment = new SegmentButton(text(typing::rawValue(typing::kAllInputMethods[i])), methodPicker_);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        methods_->addButton(segment, static_cast<int>(i));
        segments->addWidget(segment);
    }
    // However a segment became the chosen one (a click, a key, an assistive
    // technology's toggle), the method follows it.
    QObject::connect(methods_, &QButtonGroup::idToggled, this, [this](int id, bool chosen) {
        const auto method = typing::kAllInputMethods.at(static_cast<std::size_t>(id));
        // The segment losing its check also reports, with chosen false, and is ignored; the check
        // against the state skips the setChecked made by refresh, so only a real change reaches
        // chooseInputMethod.
        if (chosen && method != presenter_.state().inputMethod) presenter_.chooseInputMethod(method);
    });
    stack->addWidget(methodPicker_);
    return section;
}

// option.field selects one flag of the state's options; refreshOptions reads the same flag through
// it to set the box.
QCheckBox* VietnameseIMEFeatureCard::optionSwitch(const OptionSwitch& option, QWidget* parent) {
    auto* box = new SwitchToggle(buttonText(localizedText(option.title)), parent);
    box->setFont(DesignTokens::bodyFont().font());
    setPlainToolTip(*box, localizedText(option.help));
    const auto field = option.field;
    // The field is captured by value, so each switch keeps writing its own flag.
    QObject::connect(box, &QCheckBox::toggled, this, [this, field](bool on) { presenter_.setOption(field, on); });
    // Recorded so refreshOptions can set every switch, wherever it was built.
    options_.emplace_back(box, field);
    return box;
}

QWidget* VietnameseIMEFeatureCard::advancedContent(QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* stack = stackIn(content, 12);
    auto* tone = new QVBoxLayout;
    tone->setSpacing(4);
    tone->addWidget(mediumLabel("Quy tắc dấu", content));
    // Two fixed items, indexed into kAllVietToneRules on a choice and selected by the rule's enum
    // value on refresh, so both orders must match these items.
    toneRule_ = new QComboBox(content);
    nameComboBox(*toneRule_, localizedText("Quy tắc dấu"));
    toneRule_->addItem(localizedText("Kiểu cũ (hóa)"));
    toneRule_->addItem(localizedText("Kiểu mới (hoá)"));
    toneRule_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // activated, not currentIndexChanged, so refresh setting the index sends nothing back.
    QObject::connect(toneRule_, &QComboBox::activated, this, [this](int index) {
        presenter_.chooseToneRule(typing::kAllVietToneRules.at(static_cast<std::size_t>(index)));
    });
    tone->addWidget(toneRule_);
    stack->addLayout(tone);
    // Each switch registers itself in options_ through optionSwitch.
    for (const auto& option : kAdvancedOptionSwitches) stack->addWidget(optionSwitch(option, content));
    stack->addWidget(ruleEngineSection(content));
    // The nested row redraws the card when it opens, for the same reason as the advanced row.
    auto* more = new FeatureExpandRow(localizedText("Tuỳ chỉnh thêm"), "ellipsis.circle", false, true,
                                      [this](QWidget* p) { return moreContent(p); }, content);
    more->setExpandedChanged([this](bool) { refresh(); });
    stack->addWidget(more);
    return content;
}

QWidget* VietnameseIMEFeatureCard::ruleEngineSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* stack = stackIn(section, 8);
    stack->addWidget(dividerLine(0.35, section));
    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(8);
    ruleEngine_ = new SwitchToggle({}, section);
    ruleEngine_->setAccessibleName(localizedText("Rule engine theo app"));
    // Written back through setQuietly in refreshOptions, so only a user's toggle reaches the
    // presenter.
    QObject::connect(ruleEngine_, &QCheckBox::toggled, this, [this](bool on) { presenter_.setRuleEngineEnabled(on); });
    toggle->addWidget(ruleEngine_, 0, Qt::AlignTop);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    labels->addWidget(mediumLabel("Rule engine theo app", section));
    labels->addWidget(detailLabel(localizedText("Tự chọn cách inject cho Terminal, Chrome, Google Docs…"),
                                  DesignTokens::textSecondary(), section));
    toggle->addLayout(labels, 1);
    stack->addLayout(toggle);

    ruleDetails_ = new QWidget(section);
    auto* details = stackIn(ruleDetails_, 4, {0, 4, 0, 0});
    ruleLines_ = new QVBoxLayout;
    ruleLines_->setSpacing(4);
    details->addLayout(ruleLines_);
    auto* manage = new QPushButton(localizedText("Quản lý rule…"), ruleDetails_);
    manage->setFlat(true);
    manage->setAutoDefault(false);
    manage->setFont(DesignTokens::detailFont().font());
    // The icon and the text colour are set now and again whenever the appearance changes.
    followAppearance(manage, [manage] {
        manage->setIcon(QIcon(tintedSymbol("list.bullet.rectangle", QFontMetrics(manage->font()).height(),
                                           DesignTokens::accent().resolve(appPalette()), manage->devicePixelRatioF())));
        manage->setStyleSheet(QString("QPushButton { color: %1; text-align: left; padding: 4px 0; border: none; }")
                                  .arg(DesignTokens::accentText().resolve(appPalette()).name()));
    });
    QObject::connect(manage, &QPushButton::clicked, this, [this] { showRulesSheet(); });
    details->addWidget(manage, 0, Qt::AlignLeft);
    stack->addWidget(ruleDetails_);
    // The rule lines' layout is new and empty, so the remembered lines are cleared; otherwise an
    // unchanged list would skip the rebuild and leave the new section blank.
    shownRuleLines_.clear();
    ruleLineWidgets_.clear();
    return section;
}

QWidget* VietnameseIMEFeatureCard::moreContent(QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* stack = stackIn(content, 12);
    // The extra switches register in options_ as well, so refreshOptions reaches them too.
    for (const auto& option : kMoreOptionSwitches) stack->addWidget(optionSwitch(option, content));
    stack->addWidget(exclusionsSection(content));
    return content;
}

QWidget* VietnameseIMEFeatureCard::exclusionsSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* stack = stackIn(section, 8);
    stack->addWidget(dividerLine(0.35, section));
    auto* hint = new QHBoxLayout;
    hint->setSpacing(8);
    hint->addWidget(symbolLabel("keyboard", DesignTokens::detailFont(), DesignTokens::textSecondary(), section), 0,
                    Qt::AlignTop);
    hint->addWidget(detailLabel(localizedText("Nhấn ⌃⇧V khi đang ở một app để bật/tắt tiếng Việt riêng cho app đó. "
                                              "Lựa chọn được ghi nhớ."),
                                DesignTokens::textSecondary(), section),
                    1);
    stack->addLayout(hint);
    noExclusions_ = detailLabel({}, DesignTokens::textTertiary(), section);
    stack->addWidget(noExclusions_);
    exclusionSummary_ = detailLabel({}, DesignTokens::textSecondary(), section);
    stack->addWidget(exclusionSummary_);
    exclusionRows_ = new QVBoxLayout;
    exclusionRows_->setSpacing(4);
    stack->addLayout(exclusionRows_);
    // Cleared for the same reason as the rule lines: a fresh section has no rows yet.
    shownExclusions_.clear();
    exclusionRowWidgets_.clear();
    return section;
}

// ---- Redrawing ----

void VietnameseIMEFeatureCard::refresh() {
    // One state is read and used throughout, so every control reflects the same moment.
    const auto state = presenter_.state();
    // The card is settled first, so the switch and content being updated already sit in the
    // current card.
    rebuildCard(state);
    setQuietly(switch_, state.switchOn);
    notice_->setVisible(state.showsAccessibilityNotice);

    // Uses the enum value as the item index; the item order set in integrationSection must match
    // it.
    modePicker_->setCurrentIndex(static_cast<int>(state.integrationMode));
    modePicker_->setEnabled(state.integrationModeEnabled);
    modeDetail_->setText(text(state.integrationModeDetail));
    typingPath_->setVisible(state.typingPath.has_value());
    // Text is set even when hidden, so a later state that shows the line never shows stale text.
    typingPath_->setText(text(state.typingPath.value_or("")));
    useInputMethod_->setVisible(state.offersInputMethod);
    refusal_->setVisible(state.refusal.has_value());
    refusal_->setText(text(state.refusal.value_or("")));
    refreshInstallSection(state);

    // Checking the button emits idToggled; the handler in methodSection sees the state's own
    // method and sends nothing.
    methods_->button(static_cast<int>(state.inputMethod))->setChecked(true);
    methodPicker_->setEnabled(state.controlsEnabled);
    methodDescription_->setVisible(state.methodDescription.has_value());
    methodDescription_->setText(text(state.methodDescription.value_or("")));
    advanced_->setEnabled(state.controlsEnabled);
    shortcutRow_->setEnabled(state.controlsEnabled);
    refreshOptions(state);
}

void VietnameseIMEFeatureCard::rebuildCard(const TypingCardState& state) {
    // Only these two flags are fixed into the card at construction; other changes leave the card
    // in place.
    const std::pair header{state.isEnabled, state.needsAttention};
    // The first call always builds a card, since card_ is still null.
    if (card_ != nullptr && header == cardHeader_) return;
    cardHeader_ = header;
    // The card's badge and tint are fixed when it is made: a new card takes over the switch and the content.
    // Moved, they lose the focus (to the next widget of the window): the control used keeps it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Focus elsewhere in the window is not this card's business; only a focused control inside it
    // is restored.
    if (focused != nullptr && !isAncestorOf(focused)) focused = nullptr;
    auto* old = card_;
    // The new card takes in switch_ and content_, moving them out of the old one before it goes.
    card_ = new AppFeatureCard("character.textbox", DesignTokens::accent(), localizedText("Bộ gõ tiếng Việt"),
                               localizedText("Gõ Telex, VNI hoặc VIQR trong mọi ứng dụng."), state.isEnabled,
                               state.needsAttention, switch_, content_, this);
    // Qt hides a widget when its parent changes, so both are shown again.
    switch_->show();
    content_->show();
    column_->addWidget(card_);
    if (focused != nullptr) focused->setFocus(Qt::OtherFocusReason);
    // Retired only after the new card is in place, so the moved switch and content are no longer
    // inside it.
    if (old != nullptr) retireWidgets(column_, std::vector<QWidget*>{old});
}

void VietnameseIMEFeatureCard::refreshInstallSection(const TypingCardState& state) {
    install_->setVisible(state.showsInstallSection);
    showStatus(installSymbol_, installText_, state.installRow);
    selectionRow_->setVisible(state.selectionRow.has_value());
    // The selection row's status is drawn only when present, since the row is hidden otherwise.
    if (state.selectionRow) showStatus(selectionSymbol_, selectionText_, *state.selectionRow);
    selectButton_->setVisible(state.showsSelectButton);
    installButton_->setVisible(state.showsInstallButton);
    installError_->setVisible(state.installError.has_value());
    installError_->setText(text(state.installError.value_or("")));
    installNote_->setVisible(state.installNote.has_value());
    installNote_->setText(text(state.installNote.value_or("")));
}

void VietnameseIMEFeatureCard::refreshOptions(const TypingCardState& state) {
    // Entries whose switch has been destroyed are dropped first, so the loop below touches only
    // live switches.
    std::erase_if(options_, [](const auto& option) { return option.first.isNull(); });
    // Reads each switch's flag through its pointer to member, e.g. a switch made for one option
    // field reads that same field here.
    for (const auto& [box, field] : options_) setQuietly(box, state.options.*field);
    if (toneRule_) toneRule_->setCurrentIndex(static_cast<int>(state.options.toneRule));
    // The rule engine controls exist only once the advanced content has been built.
    if (ruleEngine_) {
        setQuietly(ruleEngine_, state.ruleEngineEnabled);
        ruleDetails_->setVisible(state.showsRuleDetails);
        std::vector<std::string> lines = state.contextLines;
        // The matched line is put in front, so a change in it alone also counts as a changed list.
        lines.insert(lines.begin(), state.matchedRuleLine.value_or(""));
        // Unchanged lines keep their widgets, so a refresh from an unrelated change does not
        // rebuild them.
        if (lines != shownRuleLines_) {
            retireWidgets(ruleLines_.data(), ruleLineWidgets_);
            ruleLineWidgets_.clear();
            if (state.matchedRuleLine) {
                auto* matched = new QWidget(ruleDetails_);
                auto* row = new QHBoxLayout(matched);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(8);
                row->addWidget(
                    symbolLabel("checkmark.seal.fill", DesignTokens::detailFont(), DesignTokens::accent(), matched));
                row->addWidget(detailLabel(text(*state.matchedRuleLine), DesignTokens::textSecondary(), matched), 1);
                ruleLineWidgets_.push_back(matched);
            }
            for (const auto& line : state.contextLines) {
                ruleLineWidgets_.push_back(elidedTokenLabel(text(line), DesignTokens::codeSmallFont(),
                                                            DesignTokens::textTertiary(), Qt::ElideMiddle,
                                                            ruleDetails_));
            }
            // Added after all are made, the matched line first, then the context lines in order.
            for (auto* widget : ruleLineWidgets_) ruleLines_->addWidget(widget);
            shownRuleLines_ = lines;
        }
    }
    if (exclusionSummary_) {
        // An empty list reads in the fainter colour.
        noExclusions_->setVisible(state.excludedApps.empty());
        noExclusions_->setText(text(state.exclusionSummary));
        exclusionSummary_->setVisible(!state.excludedApps.empty());
        exclusionSummary_->setText(text(state.exclusionSummary));
        // Rows are rebuilt only when the list of excluded apps changes.
        if (state.excludedApps != shownExclusions_) {
            retireWidgets(exclusionRows_.data(), exclusionRowWidgets_);
            exclusionRowWidgets_.clear();
            // The rows go under the section that holds the summary label, which also owns
            // exclusionRows_.
            auto* parent = exclusionSummary_->parentWidget();
            for (const auto& app : state.excludedApps) {
                auto* row = new QWidget(parent);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(elidedTokenLabel(text(app), DesignTokens::codeSmallFont(), DesignTokens::textTertiary(),
                                                 Qt::ElideMiddle, row),
                                1);
                auto* again = new QPushButton(row);
                again->setIcon(symbolIcon("arrow.uturn.backward"));
                again->setAccessibleName(localizedText("Bật lại"));
                setPlainToolTip(*again, localizedText("Bật lại tiếng Việt cho %@", {text(app)}));
                again->setAutoDefault(false);
                // The app is captured by value, so each button re-enables its own app even after
                // the list is replaced.
                QObject::connect(again, &QPushButton::clicked, this, [this, app] { presenter_.reEnable(app); });
                line->addWidget(again);
                exclusionRowWidgets_.push_back(row);
                exclusionRows_->addWidget(row);
            }
            shownExclusions_ = state.excludedApps;
        }
    }
}

// ---- Sheets and visibility ----

void VietnameseIMEFeatureCard::showShortcutSheet() {
    // At most one shortcut sheet: while one is still recorded, a second press does nothing.
    if (shortcutSheet_) return;
    auto* sheet = new IMEShortcutSheet(window());
    // Deleted once closed, which clears the way for the next one.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    shortcutSheet_ = sheet;
    sheet->open();
}

void VietnameseIMEFeatureCard::showRulesSheet() {
    if (rulesSheet_) return;
    // The rules sheet is handed the manager from services_, the same one the presenter works with.
    auto* sheet = new IMERulesSheet(services_.manager, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    rulesSheet_ = sheet;
    sheet->open();
}

void VietnameseIMEFeatureCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The presenter is told after Qt has handled the show, and likewise of the hide below, so it
    // knows whether the card is on screen.
    presenter_.cardShown();
}

void VietnameseIMEFeatureCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    presenter_.cardHidden();
}

QStringList VietnameseIMEFeatureCard::shownTexts() const {
    QStringList texts;
    for (const auto* label : findChildren<QLabel*>()) {
        // isVisibleTo(this) counts labels visible within the card even while the card itself is
        // hidden, and empty labels are skipped.
        if (label->isVisibleTo(this) && !label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

}  // namespace zentrel::ui
