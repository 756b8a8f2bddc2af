#pragma once
// The desktop entries of a list of "applications" folders, found as the
// desktop finds them: a file ending in ".desktop", its id the path below its
// folder with "/" turned into "-" ("kde4/okular.desktop" gives
// "kde4-okular"); the first entry of an id wins and later ones are shadowed.
// The walk ends on any tree: each folder is entered once (by device and
// inode, however many links lead to it) and each file read once (by the
// path it really has), under the name it has itself rather than a link's.

#include "platform/files/FileSystem.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zentrel::services {

inline constexpr std::string_view kDesktopEntrySuffix = ".desktop";

struct DesktopEntryFile {
    std::string path;
    std::string id;  // without the suffix
    // Hidden by an earlier entry of the same id: the desktop shows it again
    // once that one is gone.
    bool shadowed = false;
};

// The entries of `folders`, each folder's own and, with `recursive`, those
// of its subfolders, in folder order.
[[nodiscard]] std::vector<DesktopEntryFile> desktopEntryFiles(const std::vector<std::string>& folders,
                                                              const platform::FileSystem& fileSystem, bool recursive);

// The name of an entry file without the suffix; empty when it has none.
[[nodiscard]] std::string desktopEntryStem(std::string_view fileName);

}  // namespace zentrel::services
