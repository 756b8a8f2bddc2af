#pragma once
// The lists from which the desktop picks its input engine: IBus's preload
// engines and engine order (org.freedesktop.ibus.general, as ibus-setup and
// IBus's panel keep them) and, where GNOME Shell is the panel, GNOME's input
// sources. Each list remembers whether the user set it or it holds its
// default, so that writing back what was read leaves the settings as they
// were. Reads and writes may wait on the settings service: a worker's calls.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentrel::platform {

template <typename Entry>
struct StoredList {
    std::vector<Entry> entries;
    bool userSet = false;  // false: the key holds its default
    bool operator==(const StoredList&) const = default;
};

// GNOME's input source: its kind ("xkb", "ibus") and name.
using DesktopInputSource = std::pair<std::string, std::string>;

struct InputSourceLists {
    StoredList<std::string> preloadEngines;
    StoredList<std::string> enginesOrder;
    // None where GNOME Shell does not pick the engine.
    std::optional<StoredList<DesktopInputSource>> desktopSources;
    bool operator==(const InputSourceLists&) const = default;
};

class InputSourceSettings {
public:
    virtual ~InputSourceSettings() = default;
    // None where IBus's settings are not installed.
    [[nodiscard]] virtual std::optional<InputSourceLists> read() const = 0;
    // Writes every list (a list not set by the user goes back to its
    // default) and waits until the settings service has them.
    virtual bool write(const InputSourceLists& lists) = 0;
};

// Through GSettings; GNOME's input sources where XDG_CURRENT_DESKTOP names GNOME.
class GSettingsInputSources final : public InputSourceSettings {
public:
    [[nodiscard]] std::optional<InputSourceLists> read() const override;
    bool write(const InputSourceLists& lists) override;
};

}  // namespace zentrel::platform
