/*
 * Works out from what IBus reports whether the engine can be used, and switches typing to it or
 * away from it. It does this by writing the input source lists and by starting detached IBus
 * commands through the environment's launcher. The status, the settings and the launching all come
 * from the injected Environment. Both switchOn and switchOff first remove the per-user copy and
 * its autostart entry, then read the current lists. The lists that switchOn returns as `before`
 * are the ones that switchOff later writes back.
 */
#include "typing/integration/ZentrelIMEInstaller.hpp"

#include "platform/desktop/XdgAutostartLoginItem.hpp"
#include "platform/files/FileDescriptor.hpp"
#include "platform/processes/DetachedProcess.hpp"
#include "platform/text/Localization.hpp"
#include "typing/integration/InputSourceChoice.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrel::typing {

// Only the unknownToIBus kind has a fixed text, wrapped in N_. Any kind the switch does not handle
// falls through to the detail string.
std::string ZentrelIMEInstaller::InstallError::description() const {
    switch (kind) {
    case Kind::unknownToIBus:
        return N_("IBus does not know the Zentrel input method: install the Zentrel package (or run scripts/setup run "
                  "from the source folder), then restart IBus");
    }
    return detail;
}

ZentrelIMEInstaller::Environment ZentrelIMEInstaller::programEnvironment(platform::HostLayout layout,
                                                                        const platform::InputMethodStatus& status) {
    // One function-local static settings object serves every environment this returns, because
    // Environment holds only a reference to it. It is built on the first call and lives until the
    // program exits.
    static platform::GSettingsInputSources sources;
    return {std::move(layout), status, platform::launchDetached, sources};
}

ZentrelIMEInstaller::InstallResult ZentrelIMEInstaller::install() {
    // Nothing is copied. When IBus does not resolve the engine, the result is unknownToIBus with
    // an empty detail; otherwise it is ProvidedBySystem.
    if (!env_.status.isInstalled()) return InstallError{InstallError::Kind::unknownToIBus, {}};
    return ProvidedBySystem{};
}

std::optional<std::string> ZentrelIMEInstaller::findInputSource() const {
    if (!env_.status.isInstalled()) return std::nullopt;
    return std::string(kEngineName);
}

ZentrelIMEInstaller::SwitchOn ZentrelIMEInstaller::switchOn(std::optional<platform::InputSourceLists> before) {
    // Older per-user installs are cleaned up first, even when the engine then turns out to be
    // unavailable.
    removeUserCopy();
    // Only a name IBus resolves goes into its settings: its panel warns about any other.
    if (!env_.status.isInstalled()) return {std::move(before), false};
    // The lists are read before the engine is added. So on a first switch-on, with no `before`,
    // the lists returned are the ones from before the change.
    const auto now = env_.sources.read();
    if (!before) before = now;
    // A failed read leaves the lists untouched. A failed write is ignored, and the engine is still
    // selected below.
    if (now) (void)env_.sources.write(InputSourceChoice::withEngine(*now, std::string(kEngineName)));
    const auto current = env_.status.currentEngine();
    // No current engine means the panel is still starting. awaitingPanel is set and nothing is
    // selected, because the panel will pick from the lists just written.
    if (!current) return {std::move(before), false, true};
    // The engine is already current, so no command is started and selecting stays false.
    if (*current == kEngineName) return {std::move(before), false};
    return {std::move(before), selectInputSource()};
}

bool ZentrelIMEInstaller::selectInputSource() {
    return env_.launch({"ibus", "engine", std::string(kEngineName)});
}

bool ZentrelIMEInstaller::switchOff(const std::optional<platform::InputSourceLists>& before) {
    removeUserCopy();
    const auto now = env_.sources.read();
    // The lists to restore are the saved `before` when given, otherwise the current lists with the
    // engine taken out. With neither, nothing is written.
    const auto lists = before ? before : now ? std::optional(InputSourceChoice::withoutEngine(*now, std::string(kEngineName)))
                                             : std::nullopt;
    // The write is skipped when the stored lists already match.
    if (lists && lists != now) (void)env_.sources.write(*lists);
    // IBus is asked to switch only while this engine is current. Otherwise only the lists change
    // and false is returned.
    if (!env_.status.isSelected()) return false;
    // Switches to the engine the restored lists start with. With no lists at all, it uses a fixed
    // fallback engine name.
    return env_.launch({"ibus", "engine", lists ? InputSourceChoice::firstEngine(*lists) : "xkb:us::eng"});
}

// The autostart entry under the config home is removed only if it is registered. Its result is
// ignored, as is the later unlink.
void ZentrelIMEInstaller::removeUserCopy() const {
    platform::XdgAutostartLoginItem autostart(env_.layout.configHome, {}, std::string(kEngineName));
    if (autostart.isRegistered()) (void)autostart.unregisterApp();
    // Through the folder, following no link: only a plain file of that name goes.
    const platform::FileDescriptor folder(
        ::open(env_.layout.ownDataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A missing folder, or one reached through a symbolic link (O_NOFOLLOW makes open fail), ends
    // the cleanup here.
    if (!folder.isOpen()) return;
    const std::string name(kProgramName);
    struct stat entry {};
    // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link or a directory under that name is
    // left in place.
    if (::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode))
        (void)::unlinkat(folder.get(), name.c_str(), 0);
}

// Whether the preferences program started is not reported.
void ZentrelIMEInstaller::openInputSourcesSettings() { (void)env_.launch({"ibus-setup"}); }

}  // namespace zentrel::typing
