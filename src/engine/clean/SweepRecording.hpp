#pragma once
// The privacy sweep of one clean run, kept in the sweep journal: recorded
// before its first change and again with each action, so that a run cut
// short afterwards still knows every backup it made.

#include "model/SweepRecord.hpp"
#include "platform/text/Date.hpp"
#include "platform/text/Uuid.hpp"
#include "scanners/privacy/SweepJournal.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::engine {

class SweepRecording final {
public:
    // `freed` is the run's running total, saved with the record.
    SweepRecording(scanners::SweepJournal& journal, const std::int64_t& freed) : journal_(journal), freed_(freed) {}

    // Records the sweep in its folder before anything changes; a sweep that
    // cannot be recorded makes no privacy change at all (see refusal()).
    void begin(platform::Date date);
    [[nodiscard]] bool isRunning() const { return id_.has_value() && !refusal_; }
    [[nodiscard]] bool isStarted() const { return id_.has_value(); }
    [[nodiscard]] const platform::Uuid& id() const { return *id_; }
    // Why privacy items are left alone: their sweep could not be recorded.
    [[nodiscard]] const std::optional<std::string>& refusal() const { return refusal_; }

    // Adds an action before its change is made; when it cannot be recorded
    // the action is forgotten and std::runtime_error tells the user why.
    void record(model::SweepAction action);
    // Forgets the last action, whose change did not happen.
    void forgetLast();
    // Puts `actions` in place of the last one: what a change turned out to touch.
    void replaceLast(std::vector<model::SweepAction> actions);
    // Marks the record done; the record to keep when the sweep changed anything.
    // A sweep that changed nothing leaves no folder behind.
    [[nodiscard]] std::optional<model::SweepRecord> finish();

private:
    void save(bool inProgress);

    scanners::SweepJournal& journal_;
    const std::int64_t& freed_;
    std::optional<platform::Uuid> id_;
    std::optional<model::SweepRecord> record_;
    std::optional<std::string> refusal_;
    std::vector<model::SweepAction> actions_;
};

}  // namespace zentrel::engine
