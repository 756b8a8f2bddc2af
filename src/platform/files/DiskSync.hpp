#pragma once
// Waits until the disk holds what was written, so that a power cut right
// after cannot leave a copy empty or short: a file's contents, a folder's
// entries (the names of what was made or renamed in it). Nothing is reached
// through a link. Both throw std::filesystem::filesystem_error with the
// system's own error.

#include <filesystem>

namespace zentrel::platform {

// A file, or a folder with everything in it, however deep.
void syncToDisk(const std::filesystem::path& path);
// The entries of one folder.
void syncFolderEntries(const std::filesystem::path& folder);

}  // namespace zentrel::platform
