/*
 * Writes whole files through a temporary file renamed over the target, turns errno values into
 * error texts in the user's language, and reads files either whole through a stream or, for
 * regular files only, through a descriptor with a size limit. On every failure path
 * writeFileAtomically leaves errno holding the failing call's error, so that
 * writeFileAtomicallyOrThrow can attach it to the exception it throws. readRegularFile and
 * notARegularFile both go through openRegularFile, so they agree on what counts as a regular file.
 */
#include "platform/files/AtomicFile.hpp"

#include "platform/text/Localization.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zentrel::platform {

namespace {

// `key` names the path and then the error: N_("Could not write %1$@: %2$@").
std::string errnoText(std::string_view key, const std::filesystem::path& path) {
    // Reads errno at the moment it is called, so a caller that made other system calls since the
    // failure must restore errno first.
    return localizedFormat(key, {path.string(), fileErrorText(std::error_code(errno, std::generic_category()))});
}

// Loops because write may store fewer bytes than asked. EINTR retries the same remaining bytes;
// any other failure returns false with errno still set by write.
bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

void writeFileAtomicallyOrThrow(const std::filesystem::path& target, std::string_view contents) {
    // Cleared first so that a failure which leaves errno at zero is reported as EIO rather than as
    // some earlier, unrelated error.
    errno = 0;
    if (auto error = writeFileAtomically(target, contents)) {
        const int code = errno != 0 ? errno : EIO;
        throw std::filesystem::filesystem_error(*error, target, std::error_code(code, std::generic_category()));
    }
}

std::string fileErrorText(std::error_code error) {
    // EDQUOT has no std::errc name, so it is compared by number; a full quota and a full disk read
    // the same to the user.
    if (error == std::errc::no_space_on_device || error.value() == EDQUOT) return localized("the disk is full");
    if (error == std::errc::permission_denied) return localized("permission denied");
    if (error == std::errc::operation_not_permitted) return localized("the system does not permit it");
    if (error == std::errc::no_such_file_or_directory) return localized("it is no longer there");
    if (error == std::errc::read_only_file_system) return localized("the disk is read-only");
    if (error == std::errc::device_or_resource_busy) return localized("it is in use");
    if (error == std::errc::directory_not_empty) return localized("the folder is not empty");
    if (error == std::errc::io_error) return localized("the disk could not be read or written");
    // Any other error falls back to the category's own message text.
    return error.message();
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                               FlushToDisk flush) {
    std::error_code ec;
    auto folder = target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            // Set so that writeFileAtomicallyOrThrow reports this error rather than EIO.
            errno = ec.value();
            return localizedFormat("Could not create %1$@: %2$@", {folder.string(), fileErrorText(ec)});
        }
    }
    // The temporary lies next to the target, on the same file system, so that rename can replace
    // the target in one step. mkstemp fills in the six X's in place, which is why it gets the
    // string's writable data().
    std::string temporary = target.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errnoText(N_("Could not create a temporary file for %1$@: %2$@"), target);
    ::fchmod(fd, 0600);
    // With FlushToDisk::no the contents may still sit in cache when the rename happens; the
    // short-circuit also keeps writeAll's errno when the write itself failed.
    bool ok = writeAll(fd, contents) && (flush == FlushToDisk::no || ::fsync(fd) == 0);
    // close may change errno, so the write's error is saved first and restored before errnoText
    // reads it.
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return errnoText(N_("Could not write %1$@: %2$@"), target);
    }
    // On failure the temporary is removed and the target is left as it was.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return errnoText(N_("Could not replace %1$@: %2$@"), target);
    }
    if (flush == FlushToDisk::no) return std::nullopt;
    // Make the rename itself durable.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open or sync the folder is not reported, because the new file is already in
    // place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

namespace {

// A descriptor of the regular file at `path`, opened without following a
// link and without waiting on a FIFO; -1 otherwise.
int openRegularFile(const std::filesystem::path& path, struct stat& status) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer, O_NOFOLLOW makes a link in the
    // last component fail, and O_NOCTTY keeps a terminal from becoming the process's controlling
    // one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    // fstat on the descriptor checks the file that was actually opened, not a name that may point
    // elsewhere by now.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uint64_t limit) {
    struct stat status {};
    const int fd = openRegularFile(path, status);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> contents;
    // A file over the limit gives nullopt: with a limit of 1024 and a size of 2000, contents stays
    // empty, but the descriptor is still closed. A file that grew after fstat is read only up to
    // its earlier size.
    if (static_cast<std::uint64_t>(status.st_size) <= limit) {
        std::string read(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < read.size()) {
            const ssize_t got = ::read(fd, read.data() + done, read.size() - done);
            if (got < 0 && errno == EINTR) continue;
            // A result of 0 is end of file; any error other than EINTR also ends the loop and
            // keeps what was read so far.
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        // A file that shrank while it was read is given as far as it went.
        read.resize(done);
        contents = std::move(read);
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> notARegularFile(const std::filesystem::path& path) {
    struct stat status {};
    // lstat comes first, so a link is named as a link instead of being followed; the open
    // afterwards catches a file that cannot be opened or was swapped between the two calls.
    if (::lstat(path.c_str(), &status) != 0) return localized("it is gone");
    if (S_ISLNK(status.st_mode)) return localized("it is a link");
    if (!S_ISREG(status.st_mode)) return localized("it is not a regular file");
    const int fd = openRegularFile(path, status);
    if (fd < 0) return localized("it cannot be opened as a regular file");
    ::close(fd);
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    // Unlike readRegularFile, this follows links and has no size limit.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    // Only a read error on the input counts; reaching its end is the expected way out.
    if (in.bad()) return std::nullopt;
    return contents.str();
}

}  // namespace zentrel::platform
