#pragma once
// Our engine in IBus's settings, edited as IBus's own tools edit them. The engine is a
// component IBus reads at its start (the package's, or the build's that
// `scripts/setup run` installs); a name IBus cannot resolve is never written
// into its settings, so that its panel never warns about it. Switching on
// adds the engine to IBus's lists (and to GNOME's input sources where GNOME
// Shell picks the engine) and selects it once; IBus's panel then keeps the
// choice through restarts and logins. Switching off takes out only what
// switching on added, whatever the user changed meanwhile. Each call may
// wait on IBus: the worker's calls.

#include "platform/input/InputMethodStatus.hpp"
#include "platform/input/InputSourceSettings.hpp"
#include "platform/places/HostLayout.hpp"
#include "typing/integration/InputMethodSwitchRecord.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentrel::typing {

class IBusEngineSettings final {
public:
    static constexpr std::string_view kProgramName = "zentrel-ime";
    static constexpr std::string_view kEngineName = "com.torvane.zentrel.ime";

    struct Unavailable {
        enum class Kind { unknownToIBus };
        Kind kind;
        std::string detail;
        [[nodiscard]] std::string description() const;
        bool operator==(const Unavailable&) const = default;
    };
    // IBus resolves the engine (the package's, or the build's): it can be selected.
    struct Available {
        bool operator==(const Available&) const = default;
    };
    using Availability = std::variant<Unavailable, Available>;

    // Starts a program that is never waited for; false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& command)>;

    struct Environment {
        platform::HostLayout layout;
        const platform::InputMethodStatus& status;
        Launcher launch;
        platform::InputSourceSettings& sources;
    };

    explicit IBusEngineSettings(Environment environment) : env_(std::move(environment)) {}
    // For the running program: programs started detached, GSettings.
    [[nodiscard]] static Environment programEnvironment(platform::HostLayout layout,
                                                        const platform::InputMethodStatus& status);

    // Whether IBus resolves the engine: then the caller switches to it.
    [[nodiscard]] Availability availability() const;
    [[nodiscard]] bool isInstalled() const { return env_.status.isInstalled(); }
    [[nodiscard]] bool isSelected() const { return env_.status.isSelected(); }

    struct SwitchOn {
        // What this switch-on and those before it took on.
        std::optional<InputMethodSwitchRecord> record;
        bool selecting = false;  // IBus was asked to select the engine
        // IBus uses no engine yet: its panel is starting and picks one from
        // the lists; selecting now would be undone by that pick.
        bool awaitingPanel = false;
        // The lists were written, and IBus's panel picks its engine from
        // them first: the caller selects this one once it has.
        bool selectOncePanelSettled = false;
    };
    // Adds the engine to the lists and selects it, where IBus resolves it.
    // `record`: what an earlier switch-on not yet undone took on; the engine
    // it added stays this app's, and while ours is in use, the engine it
    // found in use stays the one to give back.
    [[nodiscard]] SwitchOn switchOn(std::optional<InputMethodSwitchRecord> record);
    // Makes the engine IBus's current one (the typing card's select call).
    // False when IBus did not take it.
    bool selectInputSource();
    // Makes `engine` IBus's current one unless it already is; false when IBus did not take it.
    bool selectEngine(const std::string& engine);

    struct SwitchOff {
        // The engine to give back while this one is in use: the one used
        // before the switch-on where the lists still hold it, else their first.
        std::optional<std::string> giveBack;
        // The lists were written: IBus's panel picks an engine from them first.
        bool listsChanged = false;
        bool operator==(const SwitchOff&) const = default;
    };
    // Takes the engine out of the lists where the switch-on added it (no
    // record: an older version added it) and nothing else. Selects nothing:
    // the caller gives `giveBack` once the panel has settled.
    [[nodiscard]] SwitchOff switchOff(const std::optional<InputMethodSwitchRecord>& record);
    // The engine is among IBus's lists (or GNOME's sources).
    [[nodiscard]] bool isListed() const;
    // The per-user copy and its autostart entry that older versions made;
    // at each start and each switch.
    void removeOlderVersion() const;
    // IBus's preferences, where the engine can be added by hand.
    void openInputSourcesSettings();

private:
    Environment env_;
};

}  // namespace zentrel::typing
