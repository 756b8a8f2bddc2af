/*
 * Builds the menu bar as plain data and decides when Export Report can be used. The titles are
 * localized when applicationMenus runs. Only the typing toggle's title depends on the argument, so
 * the bar shows the toggle as it stood on that call. canExportReport reads the scan view model's
 * state and result together with the window branch.
 */
#include "ui/presenters/ApplicationMenus.hpp"

#include "platform/text/Localization.hpp"

#include <variant>

namespace zentrel::ui {

std::vector<ApplicationMenu> applicationMenus(bool typingEnabled) {
    using C = MenuCommand;
    const auto text = [](const char* key) { return platform::localized(key); };
    // Each entry holds its command, localized title, shortcut (empty for none) and whether a
    // separator comes before it. Quit, Preferences and About are the entries that get a separator
    // above them.
    return {
        {text(N_("&File")),
         {{C::exportReport, text(N_("Export Report\u2026")), "", false},
          {C::sweepLog, text(N_("Sweep Log\u2026")), "", false},
          {C::quit, text("Quit"), "Ctrl+Q", true}}},
        {text(N_("&Settings")),
         {{C::toggleTyping, text(typingToggleTitle(typingEnabled)), "Ctrl+Shift+Z", false},
          {C::preferences, text(N_("Preferences\u2026")), "Ctrl+Shift+,", true}}},
        {text(N_("&Help")),
         {{C::checkForUpdates, text(N_("Check for Updates\u2026")), "", false},
          {C::about, text("About Zentrel"), "", true}}},
    };
}

bool canExportReport(const viewmodels::ScanViewModel& vm, MainWindowBranch branch) {
    const auto& state = vm.scanState();
    // Only the Done and Cleaned scan states count as finished; every other state keeps the export
    // off.
    const bool finished = std::holds_alternative<model::scan_state::Done>(state) ||
                          std::holds_alternative<model::scan_state::Cleaned>(state);
    return branch == MainWindowBranch::content && finished && !vm.result().items.empty();
}

}  // namespace zentrel::ui
