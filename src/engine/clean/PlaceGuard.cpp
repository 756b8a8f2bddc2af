/*
 * Decides whether a path may be touched by running ordered checks on it: it must be non-empty,
 * absolute, free of "." and ".." parts and doubled slashes, and not the root, the home folder, the
 * system root or a protected folder. After that it must lie strictly inside the home folder or a
 * system location. The constructor strips trailing slashes from every configured folder, so each
 * later comparison is plain string equality against the stripped path. Once the containing root is
 * found, linkOnTheWay asks the file system about each folder in between. The first refusal found
 * is returned as localized text.
 */
#include "engine/clean/PlaceGuard.hpp"

#include "platform/text/Localization.hpp"

#include <array>
#include <string_view>

namespace zentrel::engine {
namespace {

// "/a/b/" -> "/a/b"; "/" stays.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Every slash-separated part is compared, empty ones included, and the loop runs while start
// equals the size so the part after the last slash is checked too: "/a/../b" yields "", "a", ".."
// and returns true, while "/a/.b" does not.
bool hasDotComponent(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto component = path.substr(start, end - start);
        if (component == "." || component == "..") return true;
        start = end + 1;
    }
    return false;
}

// The part of `path` below `root`, without the leading "/"; none when
// `path` is not strictly inside `root`.
std::optional<std::string_view> below(std::string_view root, std::string_view path) {
    // An empty root contains nothing, so a table without that folder never admits a path through
    // it.
    if (root.empty()) return std::nullopt;
    if (root == "/") {
        if (path.size() < 2 || path.front() != '/') return std::nullopt;
        return path.substr(1);
    }
    // The slash right after the root keeps "/home/al" from containing "/home/alice", and the
    // length test keeps the root itself out: "/home/al" against root "/home/al" is refused.
    if (path.size() <= root.size() + 1 || path.substr(0, root.size()) != root || path[root.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(root.size() + 1);
}

}  // namespace

PlaceGuard::PlaceGuard(const platform::FileSystem& fileSystem, const platform::HostTable& table,
                       const std::vector<std::string>& furtherLocations)
    : fileSystem_(fileSystem),
      home_(withoutTrailingSlashes(table.home)),
      systemRoot_(withoutTrailingSlashes(table.systemRoot)) {
    for (const auto& folder : table.protectedFolders) protectedFolders_.push_back(withoutTrailingSlashes(folder));
    for (const auto& location : table.systemLocations) {
        if (!location.path.empty())
            systemLocations_.push_back({withoutTrailingSlashes(location.path), location.mayBeEmptied});
    }
    // Further locations are never emptied in place, only have entries below them removed.
    for (const auto& folder : furtherLocations) {
        if (!folder.empty()) systemLocations_.push_back({withoutTrailingSlashes(folder), false});
    }
}

std::optional<std::string> PlaceGuard::refusalOfPlace(const std::string& rawPath, Use use) const {
    using platform::localized;
    using platform::localizedFormat;
    // These checks run on the raw path, before trailing slashes are stripped, so "/a/b/" passes
    // but "/a/b//" is refused for its doubled slash.
    if (rawPath.empty()) return localized("The item has no file to delete.");
    if (rawPath.front() != '/') return localizedFormat("The path \"%@\" is not absolute.", {rawPath});
    if (hasDotComponent(rawPath)) return localizedFormat("The path \"%@\" contains \".\" or \"..\".", {rawPath});
    if (rawPath.find("//") != std::string::npos) return localizedFormat("The path \"%@\" is not plain.", {rawPath});
    const auto path = withoutTrailingSlashes(rawPath);
    if (path == "/") return localized("The root folder is never deleted.");
    if (path == home_) return localized("The home folder is never deleted.");
    if (!systemRoot_.empty() && path == systemRoot_) return localized("The system root is never deleted.");
    for (const auto& folder : protectedFolders_) {
        if (path == folder) {
            return localizedFormat("The folder \"%@\" is one of your main folders and is never deleted.", {path});
        }
    }

    // The home folder is tried first, then the system locations in table order; the first root
    // that contains the path decides, and later ones are not consulted.
    if (below(home_, path)) return linkOnTheWay(home_, path, use);
    for (const auto& location : systemLocations_) {
        if (below(location.path, path)) return linkOnTheWay(location.path, path, use);
        // A volume's Trash is emptied in place, never removed.
        if (location.mayBeEmptied && use == Use::changeInPlace && path == location.path) {
            // The parent is everything before the last slash, or "/" when that slash is the first:
            // "/a/b" gives "/a", "/x" gives "/". Nothing then lies between parent and path, so
            // only the link test on the path runs.
            const auto parent = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
            return linkOnTheWay(parent, path, use);
        }
    }
    return platform::localizedFormat("The path \"%@\" lies outside the home folder.", {path});
}

std::optional<std::string> PlaceGuard::linkOnTheWay(const std::string& root, const std::string& path, Use use) const {
    // Every folder between the root and the entry must be a real folder. One
    // that is missing means the entry is gone too, which is no danger.
    for (auto slash = path.find('/', root == "/" ? 1 : root.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const auto folder = path.substr(0, slash);
        const auto attributes = fileSystem_.attributes(folder);
        if (!attributes) return std::nullopt;
        if (attributes->type != platform::FileType::directory) {
            return platform::localizedFormat(
                "The folder \"%@\" on the way to the item is no longer a folder (it may have been replaced by a link).",
                {folder});
        }
    }
    // A removal takes a link as a link, so only an in-place change also refuses when the entry
    // itself is a symbolic link.
    if (use == Use::changeInPlace) {
        const auto attributes = fileSystem_.attributes(path);
        if (attributes && attributes->type == platform::FileType::symbolicLink) {
            return platform::localizedFormat("\"%@\" has been replaced by a link.", {path});
        }
    }
    return std::nullopt;
}

}  // namespace zentrel::engine
