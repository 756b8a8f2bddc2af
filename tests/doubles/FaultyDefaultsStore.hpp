#pragma once
// Settings in memory whose writes fail while `failure` is set, as a full disk
// or a read-only folder fails the file store's: the values stay in memory,
// the error is told, and a restart reads back only what was saved.

#include "platform/settings/MemoryDefaultsStore.hpp"

namespace zentrel::testing {

class FaultyDefaultsStore final : public platform::DefaultsStore {
public:
    std::error_code failure;
    void restart() { values_ = saved_; }
    std::optional<platform::DefaultsValue> value(std::string_view key) const override { return values_.value(key); }
    std::vector<std::string> keys() const override { return values_.keys(); }
    void set(std::string_view key, platform::DefaultsValue value) override {
        values_.set(key, std::move(value));
        saved_ = (last_ = failure) ? saved_ : values_;
    }
    void remove(std::string_view key) override {
        values_.remove(key);
        saved_ = (last_ = failure) ? saved_ : values_;
    }
    std::optional<std::string> lastWriteError() const override { return last_ ? last_.message() : std::optional<std::string>(); }
    std::error_code lastWriteFailure() const override { return last_; }

private:
    platform::MemoryDefaultsStore values_, saved_;
    std::error_code last_;
};

}  // namespace zentrel::testing
