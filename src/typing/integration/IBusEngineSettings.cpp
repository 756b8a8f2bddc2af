#include "typing/integration/IBusEngineSettings.hpp"

#include "platform/desktop/XdgAutostartLoginItem.hpp"
#include "platform/files/FileDescriptor.hpp"
#include "platform/processes/DetachedProcess.hpp"
#include "platform/text/Localization.hpp"
#include "typing/integration/InputSourceChoice.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrel::typing {

std::string IBusEngineSettings::Unavailable::description() const {
    switch (kind) {
    case Kind::unknownToIBus:
        return N_(
            "IBus does not know the Zentrel input method: install the Zentrel package (or run scripts/setup run "
            "from the source folder), then restart IBus");
    }
    return detail;
}

IBusEngineSettings::Environment IBusEngineSettings::programEnvironment(platform::HostLayout layout,
                                                                       const platform::InputMethodStatus& status) {
    static platform::GSettingsInputSources sources;
    return {std::move(layout), status, platform::launchDetached, sources};
}

IBusEngineSettings::Availability IBusEngineSettings::availability() const {
    if (!env_.status.isInstalled()) return Unavailable{.kind = Unavailable::Kind::unknownToIBus, .detail = {}};
    return Available{};
}

IBusEngineSettings::SwitchOn IBusEngineSettings::switchOn(std::optional<InputMethodSwitchRecord> record) {
    removeOlderVersion();
    // Only a name IBus resolves goes into its settings: its panel warns about any other.
    if (!env_.status.isInstalled()) return {.record = std::move(record)};
    const std::string engine(kEngineName);
    const auto current = env_.status.currentEngine();
    const auto now = env_.sources.read();
    // Never taken from what an earlier switch-on (or a switch-off not yet
    // settled) did: the engine it added stays added, and the engine it found
    // in use stays the one to give back, whatever IBus's panel picked meanwhile.
    const auto adding = now ? InputSourceChoice::listsWithout(*now, engine) : InputSourceChoice::ListFlags{};
    const auto earlier = record ? record->previousEngine : std::nullopt;
    record = InputMethodSwitchRecord{.added = record ? record->added | adding : adding,
                                     .previousEngine = earlier             ? earlier
                                                       : current == engine ? std::nullopt
                                                                           : current};
    bool written = false;
    if (now) {
        const auto with = InputSourceChoice::withEngine(*now, engine);
        written = with != *now && env_.sources.write(with);
    }
    if (!current) return {.record = std::move(record), .awaitingPanel = true};
    if (*current == engine) return {.record = std::move(record)};
    // IBus's panel picks from lists just written, maybe after a selection made now: the caller selects once it has.
    if (written) return {.record = std::move(record), .selectOncePanelSettled = true};
    return {.record = std::move(record), .selecting = selectInputSource()};
}

bool IBusEngineSettings::selectInputSource() { return env_.status.selectEngine(std::string(kEngineName)); }

bool IBusEngineSettings::selectEngine(const std::string& engine) {
    return env_.status.currentEngine() == engine || env_.status.selectEngine(engine);
}

IBusEngineSettings::SwitchOff IBusEngineSettings::switchOff(const std::optional<InputMethodSwitchRecord>& record) {
    removeOlderVersion();
    const std::string engine(kEngineName);
    // Asked first: once the lists are written, IBus's panel may already have
    // picked another engine; so it may have while a switch has not settled.
    const bool inUse = env_.status.isSelected() || (record && record->settling);
    SwitchOff off;
    auto lists = env_.sources.read();
    // Each list loses the engine only where the switch-on added it to that list.
    if (lists && (!record || record->added.any())) {
        auto without = InputSourceChoice::withoutEngine(*lists, engine,
                                                        record ? record->added : InputSourceChoice::ListFlags::all());
        if (without != *lists) off.listsChanged = env_.sources.write(without);
        lists = std::move(without);
    }
    if (!inUse) return off;
    const auto previous = record ? record->previousEngine : std::nullopt;
    if (previous && lists && InputSourceChoice::holdsEngine(*lists, *previous)) {
        off.giveBack = previous;
    } else {
        off.giveBack = lists ? InputSourceChoice::firstEngine(*lists, engine) : previous.value_or("xkb:us::eng");
    }
    return off;
}

bool IBusEngineSettings::isListed() const {
    const auto lists = env_.sources.read();
    return lists && InputSourceChoice::holdsEngine(*lists, std::string(kEngineName));
}

void IBusEngineSettings::removeOlderVersion() const {
    platform::XdgAutostartLoginItem autostart(env_.layout.configHome, {}, std::string(kEngineName));
    if (autostart.isRegistered()) (void)autostart.unregisterApp();
    // Through the folder, following no link: only a plain file of that name goes.
    const platform::FileDescriptor folder(
        ::open(env_.layout.ownDataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen()) return;
    const std::string name(kProgramName);
    struct stat entry {};
    if (::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode))
        (void)::unlinkat(folder.get(), name.c_str(), 0);
}

void IBusEngineSettings::openInputSourcesSettings() { (void)env_.launch({"ibus-setup"}); }

}  // namespace zentrel::typing
