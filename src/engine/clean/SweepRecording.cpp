#include "engine/clean/SweepRecording.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/Warnings.hpp"

#include <filesystem>
#include <stdexcept>

namespace zentrel::engine {
namespace {

constexpr double kSweepLifetimeSeconds = 86400.0;

// The user-facing text of a record that could not be written.
std::string describeRecordFailure(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        return platform::fileErrorText(fileError->code()) + ".";
    }
    return error.what();
}

std::string notRecordedText(const std::exception& error) {
    return platform::localizedFormat("The privacy sweep could not be recorded, so nothing was changed: %@",
                                     {describeRecordFailure(error)});
}

}  // namespace

void SweepRecording::begin(platform::Date date) {
    id_ = platform::Uuid::random();
    record_ = model::SweepRecord{*id_, date, date.addingTimeInterval(kSweepLifetimeSeconds), {}, 0};
    try {
        journal_.recordSweep(*record_, true);
    } catch (const std::exception& error) {
        refusal_ = notRecordedText(error);
    }
}

void SweepRecording::record(model::SweepAction action) {
    actions_.push_back(std::move(action));
    try {
        save(true);
    } catch (const std::exception& error) {
        actions_.pop_back();
        throw std::runtime_error(notRecordedText(error));
    }
}

void SweepRecording::forgetLast() {
    actions_.pop_back();
    try {
        save(true);
    } catch (const std::exception&) {
        // The record keeps an action whose backup is the item as it still is; undoing it is harmless.
    }
}

void SweepRecording::replaceLast(std::vector<model::SweepAction> actions) {
    actions_.pop_back();
    for (auto& action : actions) actions_.push_back(std::move(action));
    try {
        save(true);
    } catch (const std::exception& error) {
        // The one action recorded before still undoes all that the change touched.
        platform::warn("Could not update the sweep record: " + describeRecordFailure(error));
    }
}

std::optional<model::SweepRecord> SweepRecording::finish() {
    if (!isStarted()) return std::nullopt;
    // Nothing to undo: nothing of the sweep stays on the disk.
    if (refusal_ || actions_.empty()) {
        journal_.discardSweep(*id_);
        return std::nullopt;
    }
    try {
        save(false);
    } catch (const std::exception& error) {
        // Still marked as running in its folder; the next start takes it over.
        platform::warn("Could not finish the sweep record: " + describeRecordFailure(error));
    }
    return record_;
}

void SweepRecording::save(bool inProgress) {
    record_->actions = actions_;
    record_->freedBytes = freed_;
    journal_.recordSweep(*record_, inProgress);
}

}  // namespace zentrel::engine
