#pragma once
// The desktop's input-source lists in memory, with every write kept; none
// where IBus's settings are not installed.

#include "platform/input/InputSourceSettings.hpp"

namespace zentrel::testing {

class MemoryInputSourceSettings final : public platform::InputSourceSettings {
public:
    [[nodiscard]] std::optional<platform::InputSourceLists> read() const override { return lists; }
    bool write(const platform::InputSourceLists& written) override {
        if (!lists) return false;
        lists = written;
        writes.push_back(written);
        return true;
    }
    std::optional<platform::InputSourceLists> lists = platform::InputSourceLists{};
    std::vector<platform::InputSourceLists> writes;
};

}  // namespace zentrel::testing
