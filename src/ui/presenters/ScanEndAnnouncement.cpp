#include "ui/presenters/ScanEndAnnouncement.hpp"

#include "platform/text/Localization.hpp"
#include "ui/presenters/OverviewPresenter.hpp"

#include <variant>

namespace zentrel::ui {

std::optional<std::string> ScanEndAnnouncement::next(const viewmodels::ScanViewModel& vm) {
    namespace state = model::scan_state;
    const auto& scanState = vm.scanState();
    if (std::holds_alternative<state::Scanning>(scanState)) {
        // A category's scan ends with its category still named; a background one is no longer one at its end.
        following_ = !vm.isBackgroundScanning() && !vm.lazyScanningCategory();
        return std::nullopt;
    }
    // A finished scan is done while its task still runs; a stopped one has none left.
    const bool ended = following_ && std::holds_alternative<state::Done>(scanState) && vm.isScanRunning();
    following_ = false;
    if (!ended) return std::nullopt;
    const auto hero = heroCard(vm, std::nullopt);
    return hero.showsFoundBytes ? hero.statusText : platform::localized("Nothing to clean");
}

}  // namespace zentrel::ui
