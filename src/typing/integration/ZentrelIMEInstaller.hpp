#pragma once
// Turns typing to the input method as IBus's own tools do. The engine is a
// component IBus reads at its start (the package's, or the build's that
// `scripts/setup run` installs); a name IBus cannot resolve is never written
// into its settings, so that its panel never warns about it. Switching on
// adds the engine to IBus's lists (and to GNOME's input sources where GNOME
// Shell picks the engine) and selects it once; IBus's panel then keeps the
// choice through restarts and logins. Switching off writes the lists back
// as they were before. Each call may wait on IBus: the worker's calls.

#include "platform/input/InputMethodStatus.hpp"
#include "platform/input/InputSourceSettings.hpp"
#include "platform/places/HostLayout.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentrel::typing {

class ZentrelIMEInstaller final {
public:
    static constexpr std::string_view kProgramName = "zentrel-ime";
    static constexpr std::string_view kEngineName = "com.torvane.zentrel.ime";

    struct InstallError {
        enum class Kind { unknownToIBus };
        Kind kind;
        std::string detail;
        [[nodiscard]] std::string description() const;
        bool operator==(const InstallError&) const = default;
    };
    // IBus resolves the engine: nothing is copied, it is selected.
    struct ProvidedBySystem {
        bool operator==(const ProvidedBySystem&) const = default;
    };
    using InstallResult = std::variant<InstallError, ProvidedBySystem>;

    // Starts a program that is never waited for; false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& command)>;

    struct Environment {
        platform::HostLayout layout;
        const platform::InputMethodStatus& status;
        Launcher launch;
        platform::InputSourceSettings& sources;
    };

    explicit ZentrelIMEInstaller(Environment environment) : env_(std::move(environment)) {}
    // For the running program: programs started detached, GSettings.
    [[nodiscard]] static Environment programEnvironment(platform::HostLayout layout,
                                                        const platform::InputMethodStatus& status);

    // Where IBus resolves the engine, switches to it (`switchOn()` with no lists from before).
    [[nodiscard]] InstallResult install();
    [[nodiscard]] bool isInstalled() const { return env_.status.isInstalled(); }
    // The engine's name when IBus resolves it.
    [[nodiscard]] std::optional<std::string> findInputSource() const;
    [[nodiscard]] bool isSelected() const { return env_.status.isSelected(); }

    struct SwitchOn {
        // The lists to write back at switch-off: `before` when given, else as read now.
        std::optional<platform::InputSourceLists> before;
        bool selecting = false;  // IBus was asked to select the engine
        // IBus uses no engine yet: its panel is starting and picks one from
        // the lists; selecting now would be undone by that pick.
        bool awaitingPanel = false;
    };
    // Adds the engine to the lists and selects it, where IBus resolves it.
    // Removes what an older version installed for this user.
    [[nodiscard]] SwitchOn switchOn(std::optional<platform::InputSourceLists> before);
    // Makes the engine IBus's current one (the typing card's select call).
    // False when IBus's command could not be started.
    bool selectInputSource();
    // Writes the lists back (without them, takes the engine out of them),
    // selects the engine they start with while this one is current, and
    // removes what an older version installed for this user. False when
    // nothing was asked of IBus.
    bool switchOff(const std::optional<platform::InputSourceLists>& before);
    // IBus's preferences, where the engine can be added by hand.
    void openInputSourcesSettings();

private:
    // The per-user copy and its autostart entry that older versions made.
    void removeUserCopy() const;

    Environment env_;
};

}  // namespace zentrel::typing
