/*
 * Turns the Boost view model's data into plain display content: gauge tiles, the memory breakdown,
 * process rows, the action area and the quit confirmation. Most functions only read the view model
 * and return value types. changeSortMode, changeShowBackground and confirmQuit are the ones that
 * act on it, and the first two refresh only when the setter reports a change. Memory figures go
 * through memoryText in memory byte style. A quit confirmation carries its own target list, which
 * confirmQuit hands on unchanged.
 */
#include "ui/presenters/BoostPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

#include <algorithm>
#include <cmath>

namespace zentrel::ui {
namespace {

using services::BoostProcess;
using viewmodels::BoostViewModel;

std::string memoryText(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::memory); }

// Every tile derives its whole percent from the fraction. For example, 0.456 becomes llround(45.6)
// = 46, and the spoken label reads like "Memory used: 46 percent. 6 GB / 16 GB".
GaugeTile gauge(const char* label, double fraction, std::string caption, std::optional<PillContent> pill) {
    GaugeTile tile;
    tile.label = platform::localized(label);
    tile.fraction = fraction;
    tile.percent = std::llround(fraction * 100);
    tile.caption = std::move(caption);
    tile.accessibilityLabel =
        platform::localizedFormat("%@: %lld percent. %@", {tile.label, platform::formatCount(tile.percent), tile.caption});
    tile.pill = std::move(pill);
    return tile;
}

}  // namespace

PillContent pressurePill(services::MemoryPressure pressure) {
    switch (pressure) {
    case services::MemoryPressure::normal: return {platform::localized("Normal"), PillTone::safe};
    case services::MemoryPressure::warning: return {platform::localized("Warning"), PillTone::review};
    case services::MemoryPressure::critical: return {platform::localized("Critical"), PillTone::danger};
    }
    // Reached only for a pressure value outside the three cases; the result has empty text and a
    // neutral tone.
    return {};
}

GaugeTile memoryGauge(const services::MemorySnapshot& memory) {
    // A total below one byte gives 0 instead of dividing by zero, and the clamp keeps the fraction
    // within 0 to 1 if used ever exceeds total. For example, 6 GB used of 16 GB gives 0.375.
    const double fraction =
        memory.total < 1 ? 0.0
                         : std::clamp(static_cast<double>(memory.used) / static_cast<double>(memory.total), 0.0, 1.0);
    return gauge(N_("Memory used"), fraction, memoryText(memory.used) + " / " + memoryText(memory.total),
                 pressurePill(memory.pressure()));
}

GaugeTile cpuGauge(double systemCPU) {
    // The argument is read as a fraction of all cores; for example, 0.734 shows as "73% across all
    // cores".
    const double fraction = std::clamp(systemCPU, 0.0, 1.0);
    const auto percent = platform::formatPercent(std::llround(fraction * 100));
    return gauge(N_("CPU load"), fraction, platform::localizedFormat("%@ across all cores", {percent}), std::nullopt);
}

std::vector<BreakdownColumn> memoryBreakdown(const services::MemorySnapshot& memory) {
    return {
        {platform::localized("App"), memoryText(memory.app), FigureColor::accent},
        {platform::localized("Wired"), memoryText(memory.wired), FigureColor::review},
        {platform::localized("Compressed"), memoryText(memory.compressed), FigureColor::ai},
        {platform::localized("Cached"), memoryText(memory.cached), FigureColor::health},
    };
}

std::optional<std::string> activeApplicationNote(const viewmodels::BoostViewModel& vm) {
    // The note appears only when the view model cannot know the front application.
    if (vm.knowsActiveApplication()) return std::nullopt;
    return platform::localized(
        "This desktop does not tell which app is in front (Wayland), so no app is marked Active.");
}

// The checks run in priority order. This program is labelled "This app" even if it is active, and
// an active app is labelled Active before its session is checked.
PillContent processKind(const BoostProcess& process) {
    if (process.isCurrentApp) return {platform::localized("This app"), PillTone::neutral};
    if (process.isApp && process.isActive) return {platform::localized("Active"), PillTone::review};
    // Listed, never offered: nothing shows it runs in this desktop session.
    if (process.isApp && !process.isOfThisSession) return {platform::localized("Other session"), PillTone::neutral};
    // An open application is an app; only a process without one runs in the
    // background, and only those leave when background processes are hidden.
    if (process.isApp) return {platform::localized("App"), PillTone::safe};
    return {platform::localized("Background"), PillTone::neutral};
}

std::vector<ProcessRowContent> processRows(const BoostViewModel& vm) {
    const auto& processes = vm.processes();
    const auto& icons = vm.processIcons();
    std::vector<ProcessRowContent> rows;
    rows.reserve(processes.size());
    for (const auto& process : processes) {
        ProcessRowContent row;
        row.pid = process.pid;
        row.name = process.name;
        row.kind = processKind(process);
        // One scale with the CPU load gauge: the share of all processors.
        const auto cpu = platform::formatPercent(std::llround(process.cpuPercent / vm.processorCount()));
        row.detail = platform::localizedFormat("%@ RAM · %@ CPU", {memoryText(process.residentBytes), cpu});
        row.memory = memoryText(process.residentBytes);
        row.accessibilityLabel = platform::localizedFormat("%@, %@", {row.name, row.memory});
        // Only an application of this session other than this program can be picked. Every other
        // row is dimmed to 0.6 and cannot be selected.
        row.selectable = process.isApp && process.isOfThisSession && !process.isCurrentApp;
        row.selected = vm.selectedPIDs().contains(process.pid);
        row.opacity = row.selectable ? 1.0 : 0.6;
        // An icon is set only when the view model holds one for this pid; otherwise the widget
        // falls back to fallbackSymbol.
        if (auto icon = icons.find(process.pid); icon != icons.end()) row.icon = icon->second;
        row.fallbackSymbol = process.isApp ? "app.fill" : "gearshape.fill";
        rows.push_back(std::move(row));
    }
    // The divider goes under every row but the one of the list's last pid.
    if (!processes.empty()) {
        for (auto& row : rows) row.dividerBelow = row.pid != processes.back().pid;
    }
    return rows;
}

ProcessListState processListState(const BoostViewModel& vm) {
    // A non-empty list shows rows whether or not a sample has been reported.
    if (!vm.processes().empty()) return ProcessListState::rows;
    // A machine may run no application at all: the wait ends with the first sample.
    return vm.hasSampled() ? ProcessListState::nothingRunning : ProcessListState::waiting;
}

bool showsClearButton(const BoostViewModel& vm) { return vm.selectedCount() >= 1; }

void changeSortMode(BoostViewModel& vm, BoostViewModel::SortMode mode) {
    if (vm.sortMode.set(mode)) vm.refresh();
}

void changeShowBackground(BoostViewModel& vm, bool show) {
    if (vm.showBackground.set(show)) vm.refresh();
}

BoostActionArea actionArea(const BoostViewModel& vm) {
    using Phase = BoostViewModel::BoostState::Phase;
    const auto& state = vm.boostState();
    BoostActionArea area;
    switch (state.phase) {
    case Phase::idle: {
        area.form = BoostActionArea::Form::idle;
        const int count = vm.selectedCount();
        // With nothing selected the title is a hint and the button is disabled. With 2 apps
        // selected holding 1.5 GB, it reads like "Free up memory — quit 2 apps (~1.5 GB)".
        area.primaryTitle = count < 1 ? platform::localized("Select apps below to free memory")
                                      : platform::localizedFormat(N_COUNTED("Free up memory — quit %lld app(s) (~%@)"),
                                                                  {platform::formatCount(count), memoryText(vm.selectedBytes())});
        area.primaryEnabled = count != 0;
        break;
    }
    // While boosting, the area carries only its form; every text stays empty.
    case Phase::boosting: area.form = BoostActionArea::Form::boosting; break;
    case Phase::done:
        area.form = BoostActionArea::Form::done;
        // A measured gain wins. Otherwise the headline tells apart no app quitting from apps
        // quitting without a measured gain. For example, freedBytes 0 with count 2 gives "Apps
        // quit — RAM returned to the system".
        if (state.freedBytes >= 1)
            area.headline = platform::localizedFormat("Freed %@ of RAM", {memoryText(state.freedBytes)});
        else if (state.count < 1)
            area.headline = platform::localized("No app quit");
        else
            area.headline = platform::localized("Apps quit — RAM returned to the system");
        area.detail = platform::localizedFormat(N_COUNTED("Quit %lld app(s)"), {platform::formatCount(state.count)});
        // Apps that refused are appended after a middle dot, as in "Quit 3 apps · 1 app did not
        // quit".
        if (state.notQuit > 0) {
            area.detail += " \u00b7 " + platform::localizedFormat(N_COUNTED("%lld app(s) did not quit"),
                                                                  {platform::formatCount(state.notQuit)});
        }
        break;
    }
    return area;
}

QuitConfirmation quitConfirmation(const BoostViewModel& vm) {
    QuitConfirmation confirmation;
    // The targets are copied from the selection now, and names follows the same order as targets.
    confirmation.targets = vm.selectedApps();
    confirmation.title = platform::localizedFormat(N_COUNTED("Quit %lld app(s)?"), {platform::formatCount(vm.selectedCount())});
    confirmation.message = platform::localized(BoostTexts::quitMessage);
    for (const auto& target : confirmation.targets) confirmation.names.push_back(target.name);
    confirmation.confirmLabel = platform::localized("Quit & free memory");
    confirmation.cancelLabel = platform::localized("Cancel");
    return confirmation;
}

// Quits the targets stored in the confirmation, not whatever is selected at the time of
// confirming.
void confirmQuit(BoostViewModel& vm, const QuitConfirmation& confirmation) { vm.boostSelected(confirmation.targets); }

}  // namespace zentrel::ui
