#pragma once
// Removes everything inside an open folder, however deep, relative to folder
// descriptors that follow no link and never leaving the folder's mount: a
// mount point met below (another device, or a bind mount of the same one) is
// left with what it shows, and the folders above it stay. At most
// kMostOpenFolders descriptors are open at any depth: a folder's is closed
// while the removal is far below it, and opened again through its child's
// "..", which must be the same folder (else the removal stops). A cancelled
// job stops it before its next entry.

#include <cstdint>
#include <functional>
#include <system_error>
#include <type_traits>

namespace zentrel::platform {

inline constexpr int kMostOpenFolders = 32;

// What a removal answers when all went but the mount points it met, which
// stay with what they show: the item is kept, not failed.
enum class RemovalOutcome { keptMountPoint = 1 };

[[nodiscard]] const std::error_category& removalCategory();
[[nodiscard]] std::error_code make_error_code(RemovalOutcome outcome);

// Told what each file or folder removed gave back to the disk, as `du`
// counts it (a file with other names gives nothing), as the removal goes.
using RemovalProgress = std::function<void(std::int64_t freedBytes)>;

// The first error met; the removal goes on past entries that would not go.
// With no error but mount points met, RemovalOutcome::keptMountPoint.
// Cancelled, it stops with std::errc::operation_canceled.
[[nodiscard]] std::error_code removeInsideFolder(int folder, const RemovalProgress& progress = {});

}  // namespace zentrel::platform

template <>
struct std::is_error_code_enum<zentrel::platform::RemovalOutcome> : std::true_type {};
