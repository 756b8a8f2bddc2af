#pragma once
// Removes everything inside an open folder, however deep, relative to folder
// descriptors that follow no link and never leaving one device. At most
// kMostOpenFolders descriptors are open at any depth: a folder's is closed
// while the removal is far below it, and opened again through its child's
// "..", which must be the same folder (else the removal stops). A cancelled
// job stops it before its next entry.

#include <cstdint>
#include <functional>
#include <system_error>

namespace zentrel::platform {

inline constexpr int kMostOpenFolders = 32;

// Told what each file or folder removed gave back to the disk, as `du`
// counts it (a file with other names gives nothing), as the removal goes.
using RemovalProgress = std::function<void(std::int64_t freedBytes)>;

// The first error met; the removal goes on past entries that would not go.
// Cancelled, it stops with std::errc::operation_canceled.
[[nodiscard]] std::error_code removeInsideFolder(int folder, std::uint64_t device,
                                                 const RemovalProgress& progress = {});

}  // namespace zentrel::platform
