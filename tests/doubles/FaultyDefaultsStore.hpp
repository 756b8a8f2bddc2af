#pragma once
// A defaults suite in memory whose writes can be made to fail as a full disk
// or a read-only settings folder makes the file store's fail: the values
// stay in memory, and the store tells the error, as the file store does; a
// restart reads back what was saved.

#include "platform/settings/MemoryDefaultsStore.hpp"

namespace zentrel::testing {

class FaultyDefaultsStore final : public platform::DefaultsStore {
public:
    // Every change from now on fails with `failure`; none makes them succeed again.
    void failWrites(std::error_code failure) { failure_ = failure; }
    // What a new start would read: the values of the last write that succeeded.
    void restart() { values_ = saved_; }

    [[nodiscard]] std::optional<platform::DefaultsValue> value(std::string_view key) const override {
        return values_.value(key);
    }
    void set(std::string_view key, platform::DefaultsValue value) override {
        values_.set(key, std::move(value));
        save();
    }
    void remove(std::string_view key) override {
        values_.remove(key);
        save();
    }
    [[nodiscard]] std::vector<std::string> keys() const override { return values_.keys(); }
    [[nodiscard]] std::optional<std::string> lastWriteError() const override {
        if (!lastFailure_) return std::nullopt;
        return "Could not write the settings: " + lastFailure_.message();
    }
    [[nodiscard]] std::error_code lastWriteFailure() const override { return lastFailure_; }

private:
    void save() {
        lastFailure_ = failure_;
        if (!failure_) saved_ = values_;
    }

    platform::MemoryDefaultsStore values_;
    platform::MemoryDefaultsStore saved_;
    std::error_code failure_;
    std::error_code lastFailure_;
};

}  // namespace zentrel::testing
