#pragma once
// What removing a folder gives back, counted as `du -s` counts it: the
// allocated blocks of the folder itself and of every entry below it, hidden
// ones too, links never followed and other mounts never entered (a bind
// mount of the same device included, as a removal leaves it); a file
// with several hard links once, and only when all of them lie below; and on
// a file system that shares blocks, a file's shared extents not at all
// (ReclaimedSpace).
// Folders are read on the caller's thread and on the task pool's workers,
// each worker taking the next folder any of them found; once reads wait for
// the disk, on short-lived readers of the walk's own too.

#include "platform/concurrency/Executor.hpp"
#include "platform/files/ReclaimedSpace.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::platform {

// None when the path is not a folder that can be opened. `width` counts the
// caller; 0 means one per processor.
[[nodiscard]] std::optional<std::int64_t> diskUsageOfFolder(const std::string& folder, Executor* workers,
                                                            unsigned width = 0);
// The same, with `names` the names met of linked files across several
// folders measured together, and whether the figure is exact.
[[nodiscard]] std::optional<ReclaimedSpace> reclaimedByFolder(const std::string& folder, Executor* workers,
                                                              NamesMet& names, unsigned width = 0);

}  // namespace zentrel::platform
