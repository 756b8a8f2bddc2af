#pragma once
// Completes what a duplicate scan recorded of each member (the file as it was
// compared: its walk identity, size and times) with its digest, where the
// scan's digest reader knows it under that state without reading. A clean
// holds every member against this record (engine's GroupGuard).
//
//   auto found = scanner.scan();
//   recordScannedDigests(found.groups, DigestReader(&digests));

#include "model/DuplicateGroup.hpp"
#include "scanners/duplicates/DigestReader.hpp"

#include <vector>

namespace zentrel::scanners {

// An exact group's one digest is every member's.
void recordScannedDigests(std::vector<model::DuplicateGroup>& groups, const DigestReader& digests);

}  // namespace zentrel::scanners
