#pragma once
// A path of any length as the *at calls reach it: a handle on a folder above
// it and the rest of the path below that folder, shorter than PATH_MAX. A
// path that fits stays whole, relative to the working folder. The folders on
// the way are opened as the kernel walks a whole path (a link on the way is
// followed as it would be), a piece shorter than PATH_MAX at a time, so a
// file deep below a folder is read, measured and removed like any other.
//
//   const auto at = PathAt::of(path);
//   if (!at || ::fstatat(at->folder(), at->rest(), &st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();

#include <optional>
#include <string>

namespace zentrel::platform {

class PathAt final {
public:
    // Nullopt, with errno set, when a folder on the way cannot be opened.
    [[nodiscard]] static std::optional<PathAt> of(const std::string& path);

    PathAt(PathAt&& other) noexcept;
    PathAt& operator=(PathAt&&) = delete;
    PathAt(const PathAt&) = delete;
    ~PathAt();

    // AT_FDCWD when the path fits whole.
    [[nodiscard]] int folder() const { return folder_; }
    [[nodiscard]] const char* rest() const { return rest_.c_str(); }

private:
    PathAt(int folder, std::string rest) : folder_(folder), rest_(std::move(rest)) {}

    int folder_;
    std::string rest_;
};

}  // namespace zentrel::platform
