#pragma once
// The desktop's input-source lists in memory; none: IBus's settings are not installed.

#include "platform/input/InputSourceSettings.hpp"

namespace zentrel::testing {

struct MemoryInputSourceSettings final : platform::InputSourceSettings {
    [[nodiscard]] std::optional<platform::InputSourceLists> read() const override { return lists; }
    bool write(const platform::InputSourceLists& written) override { return lists && (lists = written, true); }
    std::optional<platform::InputSourceLists> lists = platform::InputSourceLists{};
};

}  // namespace zentrel::testing
