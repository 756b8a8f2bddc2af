/*
 * Walks application folders depth first and turns each name ending in the desktop suffix into an
 * entry whose id is the chain of subfolder names joined by "-". Walk carries the state that one
 * call of desktopEntryFiles shares across all its folders. That state is the folders already
 * entered, by device and inode, the files already taken, by real path, and the ids already given,
 * which decide which entries are shadowed.
 */
#include "services/apps/DesktopEntryWalk.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace zentrel::services {

namespace {

class Walk {
public:
    Walk(const platform::FileSystem& fileSystem, bool recursive) : fileSystem_(fileSystem), recursive_(recursive) {}

    void folder(const std::string& path, const std::string& prefix) {
        const auto attributes = fileSystem_.resolvedAttributes(path);
        if (!attributes || !attributes->isDirectory()) return;
        // A second link to a folder already entered, or a link loop, stops here because its device
        // and inode pair is already in the set.
        if (!folders_.insert({attributes->identity.device, attributes->identity.inode}).second) return;
        auto entries = fileSystem_.contentsOfDirectory(path).value_or(std::vector<std::string>{});
        // What lies here itself comes before a link to it, whose name is the second one.
        std::stable_partition(entries.begin(), entries.end(), [&](const std::string& entry) {
            // Each entry's own attributes are read, not those of its target, so links sort after
            // the real files and folders of the same directory.
            const auto attributes = fileSystem_.attributes(path + "/" + entry);
            return attributes && attributes->type != platform::FileType::symbolicLink;
        });
        for (const auto& entry : entries) {
            if (entry == "." || entry == "..") continue;
            const auto child = path + "/" + entry;
            if (auto stem = desktopEntryStem(entry); !stem.empty()) {
                file(child, prefix + stem);
            } else if (recursive_) {
                folder(child, prefix + entry + "-");
            }
        }
    }

    std::vector<DesktopEntryFile> files;

private:
    void file(const std::string& path, std::string id) {
        // A link that leads nowhere is kept under its own path: it is no entry, and says so when read.
        const auto real = fileSystem_.realPath(path).value_or(path);
        // A file reached twice is listed once, under the path met first: directly and through a
        // link, or from two folders.
        if (!files_.insert(real).second) return;
        // The id is taken only by listed files; a later file with the same id is still listed,
        // marked shadowed.
        const bool shadowed = !ids_.insert(id).second;
        files.push_back({path, std::move(id), shadowed});
    }

    const platform::FileSystem& fileSystem_;
    const bool recursive_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> folders_;
    std::set<std::string> files_;
    std::set<std::string> ids_;
};

}  // namespace

std::string desktopEntryStem(std::string_view fileName) {
    if (fileName.size() <= kDesktopEntrySuffix.size() || !fileName.ends_with(kDesktopEntrySuffix)) return {};
    return std::string(fileName.substr(0, fileName.size() - kDesktopEntrySuffix.size()));
}

std::vector<DesktopEntryFile> desktopEntryFiles(const std::vector<std::string>& folders,
                                                const platform::FileSystem& fileSystem, bool recursive) {
    Walk walk(fileSystem, recursive);
    // Folders are walked in the order given, so the earlier folder's entry takes an id first.
    for (const auto& folder : folders) walk.folder(folder, "");
    return std::move(walk.files);
}

}  // namespace zentrel::services
