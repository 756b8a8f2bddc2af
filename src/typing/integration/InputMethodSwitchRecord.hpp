#pragma once
// What switching typing to the input method took on in IBus, kept in the
// app's settings until typing is switched off again and the engine used
// before is back: which of IBus's lists and GNOME's sources the engine was
// added to (and so is this app's to take out of) and which engine was in use before (the one given
// back). Nothing else of the user's lists is kept, so that switching off
// changes only what this app added. The lists an older version kept instead
// are read once in its place and then dropped. Read and written on the
// input-method worker, in order with the switches themselves.

#include "platform/settings/DefaultsStore.hpp"
#include "typing/integration/InputSourceChoice.hpp"

#include <optional>
#include <string>

namespace zentrel::typing {

struct InputMethodSwitchRecord {
    InputSourceChoice::ListFlags added = InputSourceChoice::ListFlags::all();
    std::optional<std::string> previousEngine;
    // A switch's selection is not settled yet: the engine in use is IBus's
    // panel's pick from the lists just written, not the user's.
    bool settling = false;
    bool operator==(const InputMethodSwitchRecord&) const = default;

    // The record of a switch-on not yet undone; none when typing was
    // switched off and the engine used before given back (or never on through IBus).
    [[nodiscard]] static std::optional<InputMethodSwitchRecord> load(platform::DefaultsStore& defaults);
    // The one writer of the record: stores `record`, or clears the stored one (an older version's too) when none.
    static void save(platform::DefaultsStore& defaults, const std::optional<InputMethodSwitchRecord>& record);
};

}  // namespace zentrel::typing
