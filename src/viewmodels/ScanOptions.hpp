#pragma once
// How a full scan runs and what follows it, named where the scan is started:
// `startScan({.quick = true})`, `startScan({.background = true})`,
// `startScan({.quick = true, .then = AfterScan::cleanRecommended})`.

namespace zentrel::viewmodels {

// What a full scan does once its items are in (unless a newer scan or a reset
// dropped them): select and clean, where anything ends up selected.
enum class AfterScan { nothing, cleanRecommended, cleanSmartCleanupItems };

struct ScanOptions {
    // Keeps the shown items until the scan ends, and leaves out the extended
    // categories and those scanned only when opened.
    bool background = false;
    // Adds the projects and large files.
    bool quick = false;
    AfterScan then = AfterScan::nothing;
};

}  // namespace zentrel::viewmodels
