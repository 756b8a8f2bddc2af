/*
 * Derives the uninstall sheet's rows, kept-back lines, footer, remove button and confirmation from
 * the uninstall view model, and clears the sheet's state when it closes. Paths are shown through
 * folderFromHome with the given home folder. Sizes use the file byte-count style. The confirmation
 * carries the raw paths alongside the display lines, so the caller gets both the files to act on
 * and the text to show.
 */
#include "ui/presenters/UninstallDetailPresenter.hpp"

#include "ui/presenters/DuplicatesPresenter.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

namespace zentrel::ui {

std::vector<UninstallItemRowContent> uninstallItemRows(const viewmodels::UninstallViewModel& vm,
                                                       const std::string& homeFolder) {
    std::vector<UninstallItemRowContent> rows;
    // There is one row per item, in the items' order.
    rows.reserve(vm.items().size());
    for (const auto& item : vm.items()) {
        const auto kind = platform::localized(model::displayName(item.kind));
        const auto size = platform::formatByteCount(item.sizeBytes, platform::ByteCountStyle::file);
        const auto path = folderFromHome(item.path, homeFolder);
        // The last field joins kind, path and size in that order through two nested "%@, %@"
        // formats.
        rows.push_back({item.id, kind, std::string(model::icon(item.kind)), path, size, item.isSelected,
                        platform::localizedFormat("%@, %@", {platform::localizedFormat("%@, %@", {kind, path}), size})});
    }
    return rows;
}

std::vector<std::string> keptBackLines(const viewmodels::UninstallViewModel& vm, const std::string& homeFolder) {
    std::vector<std::string> lines;
    for (const auto& kept : vm.keptBack())
        // TRANSLATORS: a path the uninstaller leaves, then why ("~/.local/opt/inkpad — also used by Inkpad Viewer").
        lines.push_back(platform::localizedFormat("%@ — %@", {folderFromHome(kept.path, homeFolder), model::keptBackReasonText(kept)}));
    return lines;
}

std::string uninstallFooter(const viewmodels::UninstallViewModel& vm) {
    // The nothing-left text appears only once loading and uninstalling are both over. An empty
    // list met while loading still shows the counts, such as 0 of 0 items.
    if (vm.items().empty() && !vm.isLoadingItems() && !vm.isUninstalling())
        return platform::localized("Nothing of this application's is left in your folders.");
    // TRANSLATORS: the files ticked of those found, then their size ("3/5 items · 12 MB").
    return platform::localizedFormat(N_COUNTED("%lld/%lld mục · %@"), {platform::formatCount(vm.selectedItems().size()),
                                                            platform::formatCount(vm.items().size()), vm.selectedSizeText()});
}

RemoveButtonContent removeButton(const viewmodels::UninstallViewModel& vm) {
    RemoveButtonContent button;
    button.showsProgress = vm.isUninstalling();
    const auto& app = vm.selectedApp();
    if (!button.showsProgress) {
        // An app with a package gets a label naming only user data, which matches packageNotice:
        // only the user's own files are listed.
        button.label = app && app->package ? platform::localizedFormat("Remove user data (%@)", {vm.selectedSizeText()})
                                           : platform::localizedFormat("Gỡ %@", {vm.selectedSizeText()});
    }
    // The button is enabled only with a selection and no uninstall under way. It stays shown
    // during an uninstall even if the item list empties, so the progress remains visible.
    button.enabled = !vm.selectedItems().empty() && !vm.isUninstalling();
    button.shown = button.showsProgress || !vm.items().empty();
    return button;
}

RemovalConfirmation removalConfirmation(const viewmodels::UninstallViewModel& vm, const std::string& homeFolder) {
    RemovalConfirmation confirmation;
    const auto selected = vm.selectedItems();
    confirmation.title = platform::localizedFormat(N_COUNTED("Xoá vĩnh viễn %lld mục (%@)?"),
                                                   {platform::formatCount(selected.size()), vm.selectedSizeText()});
    confirmation.message = platform::localized("Các tệp này sẽ bị xoá vĩnh viễn, không khôi phục được.");
    for (const auto& item : selected) {
        // The paths and the lines are filled in step, so index i of each refers to the same
        // selected item.
        confirmation.paths.push_back(item.path);
        confirmation.lines.push_back(platform::localizedFormat(
            "%@ (%@)", {folderFromHome(item.path, homeFolder), platform::formatByteCount(item.sizeBytes, platform::ByteCountStyle::file)}));
    }
    confirmation.confirmLabel = platform::localized("Xoá vĩnh viễn");
    confirmation.cancelLabel = platform::localized("Huỷ");
    return confirmation;
}

std::optional<std::string> packageNotice(const model::InstalledApp& app) {
    if (!app.package) return std::nullopt;
    return platform::localizedFormat(
        "Installed by %@ (%@). Only your own files for it are listed here; to remove the application, run: %@",
        {app.package->managerName(), app.package->package, app.package->removalCommand()});
}

void closeUninstallSheet(viewmodels::UninstallViewModel& vm) {
    // Clears the app, its items and its kept-back list together, so a reopened sheet starts
    // without the previous app's data.
    vm.selectedApp.set(std::nullopt);
    vm.items.set({});
    vm.keptBack.set({});
}

}  // namespace zentrel::ui
