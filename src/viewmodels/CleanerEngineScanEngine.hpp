/*
 * Adapts a CleanerEngine to the ScanEngine interface the scan view model talks to. The ledger
 * calls and the category and duplicate queries forward straight to the referenced engine, while
 * scanning and cleaning report through the callbacks passed to them. The class is not final, so a
 * command can subclass it and override the clean path.
 */
#pragma once
// The scan view model's engine: the real `CleanerEngine`. A command may
// derive from it to watch its clean runs.

#include "engine/CleanerEngine.hpp"
#include "viewmodels/ScanEngine.hpp"

namespace zentrel::viewmodels {

class CleanerEngineScanEngine : public ScanEngine {
public:
    // Only a reference is kept, so the CleanerEngine must outlive this object.
    explicit CleanerEngineScanEngine(engine::CleanerEngine& engine) : engine_(engine) {}

    void scanCategories(bool includeUserContent, bool includeExtended, ScanProgress progress,
                        std::function<void(Items)> done) override;
    void scanCategory(model::CategoryType category, std::function<void(Items)> done) override;
    void cleanItems(Items items, engine::CleaningProgressHandler progress,
                    std::function<void(engine::DeleteResult)> done) override;
    void readLedger(std::function<void(std::optional<engine::LedgerEntry>)> done) override {
        engine_.readLedger(std::move(done));
    }
    // An empty startedAt is passed through unchanged; its meaning is up to the engine.
    void forgetLedger(std::optional<platform::Date> startedAt = std::nullopt) override {
        engine_.forgetLedger(startedAt);
    }
    [[nodiscard]] std::vector<model::CategoryType> categories() const override { return engine_.categories(); }
    // The duplicate-scan queries are read from the engine at each call and never stored here.
    [[nodiscard]] std::optional<scanners::CandidateLimitStop> duplicateWalkStop() const override {
        return engine_.duplicateWalkStop();
    }
    [[nodiscard]] scanners::MediaSkipCounts duplicateMediaSkipped() const override { return engine_.duplicateMediaSkipped(); }
    [[nodiscard]] std::vector<scanners::CappedSizeGroup> duplicateCappedSizes() const override {
        return engine_.duplicateCappedSizes();
    }

private:
    engine::CleanerEngine& engine_;
};

}  // namespace zentrel::viewmodels
