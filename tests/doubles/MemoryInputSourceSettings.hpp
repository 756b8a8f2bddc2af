#pragma once
// The desktop's input-source lists in memory; none: IBus's settings are not installed.

#include "platform/input/InputSourceSettings.hpp"

#include <functional>

namespace zentrel::testing {

struct MemoryInputSourceSettings final : platform::InputSourceSettings {
    [[nodiscard]] std::optional<platform::InputSourceLists> read() const override { return lists; }
    bool write(const platform::InputSourceLists& written) override {
        if (!lists) return false;
        lists = written;
        if (panel) panel(written);
        return true;
    }
    std::optional<platform::InputSourceLists> lists = platform::InputSourceLists{};
    // What IBus's panel does at once with lists just written, where one runs.
    std::function<void(const platform::InputSourceLists&)> panel;
};

}  // namespace zentrel::testing
