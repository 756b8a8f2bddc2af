/*
 * Turns the uninstaller view model's state into the page's content state, count and empty texts,
 * builds each application row, reads an application's icon name from its desktop entry, and
 * composes the message shown after a removal.
 */
#include "ui/presenters/UninstallPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "services/apps/DesktopEntry.hpp"
#include "services/apps/DesktopEntryWalk.hpp"

#include <fstream>
#include <iterator>

namespace zentrel::ui {
namespace {

// A desktop entry is a few kilobytes; anything larger is not read whole.
constexpr std::streamsize kLargestDesktopEntry = 1 << 20;

}  // namespace

// Checked in this order, so a reload shows loading even over a list already on screen, and a
// search that matches nothing shows the empty state while applications are known.
UninstallContent uninstallContent(const viewmodels::UninstallViewModel& vm) {
    if (vm.isLoadingApps()) return UninstallContent::loading;
    if (vm.filteredApps().empty()) return UninstallContent::empty;
    return UninstallContent::list;
}

std::string uninstallEmptyText(const std::string& query) {
    if (query.empty()) return platform::localized("Không tìm thấy ứng dụng nào.");
    return platform::localizedFormat("Không khớp \"%@\".", {query});
}

// Both counts come from the view model: with 40 applications and a search showing 3 the text is "3
// of 40"; when the filter shows all 40, only the single count.
std::string uninstallCountText(const viewmodels::UninstallViewModel& vm) {
    const auto all = vm.apps().size();
    const auto shown = vm.filteredApps().size();
    if (shown == all) return platform::localizedFormat(N_COUNTED("%lld ứng dụng"), {platform::formatCount(all)});
    // A search says how many of them it shows.
    return platform::localizedFormat(N_COUNTED("%1$lld of %2$lld applications"),
                                     {platform::formatCount(shown), platform::formatCount(all)});
}

bool loadsOnAppearance(const viewmodels::UninstallViewModel& vm) { return vm.apps().empty(); }

AppRowContent appRow(const model::InstalledApp& app) {
    return {app.name, app.appID.empty() ? app.path : app.appID, app.version};
}

std::optional<std::string> applicationIconSource(const std::string& appPath) {
    // The file name is the part after the last slash; with no slash rfind gives npos, which wraps
    // to 0, so the whole path is used.
    auto id = services::desktopEntryStem(appPath.substr(appPath.rfind('/') + 1));
    if (id.empty()) return std::nullopt;
    std::ifstream file(appPath, std::ios::binary);
    if (!file) return std::nullopt;
    // Reads at most 1 MiB, then shrinks the buffer to what was read: a 3 KB file leaves 3072
    // bytes, and a larger file is cut at 1,048,576.
    std::string text(kLargestDesktopEntry, '\0');
    file.read(text.data(), kLargestDesktopEntry);
    text.resize(static_cast<std::size_t>(file.gcount()));
    auto entry = services::DesktopEntry::parse(text, std::move(id));
    // A failed parse, a missing Icon key or an empty Icon value all give no source.
    if (!entry || !entry->icon || entry->icon->empty()) return std::nullopt;
    return entry->icon;
}

std::string uninstallResultMessage(std::optional<std::int64_t> freedBytes, int failureCount, int keptCount) {
    // An unknown amount reads as zero bytes freed; each count adds its sentence only when above
    // zero.
    const auto freed = platform::formatByteCount(freedBytes.value_or(0), platform::ByteCountStyle::file);
    auto message = platform::localized("Đã giải phóng ") + freed + ".";
    if (failureCount > 0)
        message += " " + platform::localizedFormat(N_COUNTED("%lld mục không xoá được (có thể cần quyền hoặc đang chạy)."),
                                                   {platform::formatCount(failureCount)});
    if (keptCount > 0)
        message += " " + platform::localizedFormat(N_COUNTED("%lld mục được giữ lại vì một ứng dụng khác đang dùng hoặc có thể dùng."),
                                                   {platform::formatCount(keptCount)});
    return message;
}

}  // namespace zentrel::ui
