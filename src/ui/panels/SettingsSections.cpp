/*
 * Builds the settings sections, General, Scanning, Privacy and Performance, as columns of titled
 * cards. makeSettingsSection creates a SectionView and hands it to one build function, which adds
 * the switches, pickers and descriptions for that section. Each control starts with the model's
 * current value and writes user changes through a SettingsModel setter. It also observes the
 * model's published value and redraws from it, with the control's signals blocked, so a value
 * coming from the model is never sent back as a user change. The subscriptions live in the
 * SectionView, so they last exactly as long as the section's widgets.
 */
#include "platform/text/Localization.hpp"
#include "ui/design/NamedComboBox.hpp"
#include "ui/panels/SettingsSections.hpp"

#include "ui/design/DesignLabels.hpp"
#include "ui/design/GlassCard.hpp"
#include "ui/design/SwitchToggle.hpp"
#include "ui/main/PageParts.hpp"
#include "ui/panels/PanelStyle.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentrel::ui {
namespace {

// Every picker gets the same fixed width, so the pickers line up across cards.
constexpr int kPickerWidth = 220;

// What the model holds, shown without counting as the user's change.
void showChecked(QCheckBox* box, bool on) {
    // The blocker suppresses toggled, so the connected setter does not run for a value that came
    // from the model.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void showIndex(QComboBox* picker, int index) {
    // findData returns -1 for an unknown value, and setting -1 clears the selection without
    // emitting currentIndexChanged.
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(index);
}

// A section: its cards in a column, and the observations that keep its controls current.
class SectionView final : public QWidget {
public:
    SectionView(SettingsModel& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        // No outer margins; the spacing of 16 separates the cards.
        column_->setSpacing(16);
    }

    SettingsModel& settings() { return settings_; }

    // A card with its title; controls go into the returned stack.
    QVBoxLayout* addCard(const char* title) {
        QVBoxLayout* content = nullptr;
        // The box's content layout has a spacing of 12; controls added to it take the box, reached
        // as parentWidget(), as their parent.
        auto* box = stackWidget(nullptr, 12, content);
        content->addWidget(tokenLabel(localizedText(title), DesignTokens::titleFont(), DesignTokens::textPrimary(), box));
        // The box becomes the GlassCard's content, and the card goes into the section's column.
        column_->addWidget(new GlassCard(GlassCard::Variant::primary, 16, 14, false, box, this));
        return content;
    }

    void addDescription(QVBoxLayout* card, const char* text, const FontToken& font = DesignTokens::detailFont()) {
        card->addWidget(wrappingLabel(localizedText(text), font, DesignTokens::textSecondary(),
                                      card->parentWidget()));
    }

    template <class Setter>
    QCheckBox* addSwitch(QVBoxLayout* card, const char* label, platform::Published<bool>& value, Setter set) {
        auto* box = new SwitchToggle(localizedText(label), card->parentWidget());
        box->setFont(DesignTokens::bodyFont().font());
        // The initial state is shown with signals blocked, so building the section writes nothing
        // to the model.
        showChecked(box, value());
        // A click, the keyboard and assistive technology all toggle it.
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) { (settings_.*set)(on); });
        // A change made elsewhere in the model shows up here without calling the setter again.
        follow<bool>(value, [box](const bool& on) { showChecked(box, on); });
        card->addWidget(box);
        return box;
    }

    // A labelled picker in its own row; `row` is that row, for showing and hiding.
    QComboBox* addPicker(QVBoxLayout* card, const char* label, QWidget*& row) {
        // row is the whole form row, label and picker together, so a caller can hide both at once.
        row = new QWidget(card->parentWidget());
        auto* form = new QFormLayout(row);
        form->setContentsMargins(0, 0, 0, 0);
        // FieldsStayAtSizeHint stops the form from stretching the picker past its fixed width.
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        auto* picker = new QComboBox(row);
        picker->setFixedWidth(kPickerWidth);
        nameComboBox(*picker, localizedText(label));
        auto* title = tokenLabel(localizedText(label), DesignTokens::bodyFont(), DesignTokens::textPrimary(), row);
        // The buddy lets the label's mnemonic move focus to the picker.
        title->setBuddy(picker);
        form->addRow(title, picker);
        card->addWidget(row);
        return picker;
    }

    template <class T>
    void follow(platform::Published<T>& value, std::function<void(const T&)> apply) {
        // Each subscription is kept in observers_ and ends when the SectionView is destroyed.
        observers_.push_back(value.observe(std::move(apply)));
    }
    void keep(platform::Subscription subscription) { observers_.push_back(std::move(subscription)); }

private:
    SettingsModel& settings_;
    QVBoxLayout* column_ = nullptr;
    std::vector<platform::Subscription> observers_;
};

void buildGeneral(SectionView& view) {
    auto& settings = view.settings();
    auto* display = view.addCard(N_("Display"));
    QWidget* row = nullptr;
    auto* mode = view.addPicker(display, N_("View Mode"), row);
    // Item data holds the enum as an int, which findData and itemData map back and forth.
    mode->addItem(localizedText("Recommended"), static_cast<int>(model::ViewMode::recommended));
    mode->addItem(localizedText("Advanced"), static_cast<int>(model::ViewMode::advanced));
    const auto showMode = [mode](const model::ViewMode& value) {
        showIndex(mode, mode->findData(static_cast<int>(value)));
    };
    showMode(settings.viewMode());
    QObject::connect(mode, &QComboBox::currentIndexChanged, &view, [&settings, mode](int index) {
        // A combo box emits -1 when its selection is cleared; the guard keeps that from reaching
        // the model as a bogus mode.
        if (index < 0) return;
        settings.setViewMode(static_cast<model::ViewMode>(mode->itemData(index).toInt()));
    });
    view.follow<model::ViewMode>(settings.viewMode, showMode);
    view.addDescription(display,
                        N_("Recommended shows simplified, easy-to-understand results. Advanced shows all technical details."));

    auto* startup = view.addCard(N_("Startup"));
    auto* login = new SwitchToggle(localizedText("Launch Zentrel at login"), startup->parentWidget());
    login->setFont(DesignTokens::bodyFont().font());
    // The switch starts from loginItemOn, the state read back, rather than from the value last
    // requested.
    showChecked(login, settings.loginItemOn());
    // Only the user acts; what the service reads back is shown and never acted on.
    QObject::connect(login, &QCheckBox::toggled, &view, [&settings](bool on) { settings.setLaunchAtLogin(on); });
    view.keep(settings.loginItemOn.observe([login](const bool& on) { showChecked(login, on); }));
    startup->addWidget(login);
    auto* problem = wrappingLabel({}, DesignTokens::detailFont(), DesignTokens::review(), startup->parentWidget());
    // With no problem text the label is hidden, taking no space in the card.
    const auto showProblem = [problem](const std::optional<std::string>& text) {
        problem->setText(text ? QString::fromStdString(*text) : QString());
        problem->setVisible(text.has_value());
    };
    showProblem(settings.loginItemProblem());
    view.follow<std::optional<std::string>>(settings.loginItemProblem, showProblem);
    startup->addWidget(problem);
    view.addDescription(startup, N_("Zentrel will appear in the menu bar when you log in."));

    auto* updates = view.addCard(N_("Updates"));
    view.addSwitch(updates, N_("Check for updates automatically"), settings.automaticUpdateChecks,
                   &SettingsModel::setAutomaticUpdateChecks);
    view.addDescription(updates, N_("Once at start and then daily, Zentrel asks its update feed for a newer release. "
                                    "This is all it sends over the network. When off, only \"Check for Updates\u2026\" "
                                    "looks."));
}

void buildScanning(SectionView& view) {
    auto& settings = view.settings();
    auto* autoScan = view.addCard(N_("Auto-Scan"));
    view.addSwitch(autoScan, N_("Enable automatic scanning"), settings.autoScanEnabled, &SettingsModel::setAutoScanEnabled);
    QWidget* frequencyRow = nullptr;
    auto* frequency = view.addPicker(autoScan, N_("Scan frequency"), frequencyRow);
    // The interval in days is stored as item data, so showInterval can find it again.
    for (const auto& choice : autoScanIntervals())
        frequency->addItem(localizedText(choice.title), static_cast<qlonglong>(choice.days));
    // A stored interval of another length selects no segment.
    const auto showInterval = [frequency](const std::int64_t& days) {
        showIndex(frequency, frequency->findData(static_cast<qlonglong>(days)));
    };
    showInterval(settings.autoScanIntervalDays());
    QObject::connect(frequency, &QComboBox::currentIndexChanged, &view, [&settings, frequency](int index) {
        // Same guard as the view mode picker: -1 means no selection and changes nothing.
        if (index < 0) return;
        settings.setAutoScanIntervalDays(frequency->itemData(index).toLongLong());
    });
    view.follow<std::int64_t>(settings.autoScanIntervalDays, showInterval);
    // The frequency row, label included, is shown only while automatic scanning is on and follows
    // the switch afterwards.
    frequencyRow->setVisible(settings.autoScanEnabled());
    view.follow<bool>(settings.autoScanEnabled, [frequencyRow](const bool& on) { frequencyRow->setVisible(on); });
    view.addDescription(autoScan, N_("Automatically scan your Mac on a schedule."));

    auto* notifications = view.addCard(N_("Notifications"));
    view.addSwitch(notifications, N_("Notify when scan finds junk"), settings.notificationsEnabled,
                   &SettingsModel::setNotificationsEnabled);

    auto* autoClean = view.addCard(N_("Auto-Clean"));
    view.addSwitch(autoClean, N_("Auto-clean safe items after scan"), settings.autoCleanEnabled,
                   &SettingsModel::setAutoCleanEnabled);
    auto* warning = new QWidget(autoClean->parentWidget());
    auto* warningLayout = new QHBoxLayout(warning);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->setSpacing(8);
    warningLayout->addWidget(
        symbolLabel("exclamationmark.triangle.fill", DesignTokens::detailFont(), DesignTokens::review(), warning));
    warningLayout->addWidget(tokenLabel(localizedText("Only Safe items will be cleaned automatically"),
                                        DesignTokens::detailFont(), DesignTokens::review(), warning),
                             1);
    autoClean->addWidget(warning);
    // The warning follows autoCleanEnabled, so it appears only while automatic cleaning is on.
    warning->setVisible(settings.autoCleanEnabled());
    view.follow<bool>(settings.autoCleanEnabled, [warning](const bool& on) { warning->setVisible(on); });
    view.addDescription(autoClean, N_("Items marked \"Review before deleting\" will never be removed automatically."));
}

void buildPrivacy(SectionView& view) {
    auto& settings = view.settings();
    auto* sweep = view.addCard(N_("Privacy Sweep"));
    view.addSwitch(sweep, N_("Include Terminal history"), settings.includeTerminal, &SettingsModel::setIncludeTerminal);
    view.addSwitch(sweep, N_("Analyze clipboard with on-device AI"), settings.includeClipboard,
                   &SettingsModel::setIncludeClipboard);
    view.addDescription(sweep, N_("Clipboard analysis runs entirely on your Mac. Nothing is sent to the cloud."));
    view.addDescription(sweep, N_("Duplicate scans keep fingerprints of your files, pictures and videos, never their "
                               "names, so the next scan is faster."));
    auto* clear = new QPushButton(localizedText("Clear"), sweep->parentWidget());
    clear->setAccessibleName(localizedText("Clear"));
    // Pressed once per opening: the fingerprints and digests are gone until the next duplicate scan.
    QObject::connect(clear, &QPushButton::clicked, &view, [&settings, clear] {
        settings.clearMediaFingerprints();
        // Nothing here re-enables the button; it comes back only when the section is built again.
        clear->setEnabled(false);
    });
    sweep->addWidget(clear, 0, Qt::AlignLeft);

    auto* undo = view.addCard(N_("Undo window"));
    view.addDescription(undo, N_("Every privacy sweep is logged. You can undo any action within 24 hours from the sweep log."),
                        DesignTokens::bodyFont());
}

void buildPerformance(SectionView& view) {
    auto& settings = view.settings();
    auto* digest = view.addCard(N_("Battery digest"));
    view.addSwitch(digest, N_("Show daily battery drain in menu bar"), settings.energyDigestEnabled,
                   &SettingsModel::setEnergyDigestEnabled);
    view.addDescription(digest, N_("Tracks which apps used the most energy today. Requires Apple Silicon for hardware "
                                "power readings."));

    auto* focus = view.addCard(N_("Focus mode"));
    view.addSwitch(focus, N_("Suggest calm-down during Focus"), settings.focusAutoCalmEnabled,
                   &SettingsModel::setFocusAutoCalmEnabled);
    view.addDescription(focus, N_("When a Focus session is active, Zentrel highlights heavy background apps for one-tap "
                               "calm down."));
}

}  // namespace

QWidget* makeSettingsSection(SettingsSection section, SettingsModel& settings, QWidget* parent) {
    auto* view = new SectionView(settings, parent);
    // The switch has no default, so any other section value returns an empty view.
    switch (section) {
    case SettingsSection::general: buildGeneral(*view); break;
    case SettingsSection::scanning: buildScanning(*view); break;
    case SettingsSection::privacy: buildPrivacy(*view); break;
    case SettingsSection::performance: buildPerformance(*view); break;
    }
    // The returned view is parented to parent, which owns it from then on.
    return view;
}

}  // namespace zentrel::ui
