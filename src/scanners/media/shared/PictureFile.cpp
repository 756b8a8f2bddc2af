/*
 * Opens a regular file as a buffered stdio stream with a buffer the object owns, and reads its
 * first bytes once with pread so that format checks need no further reads. Both open and adopt end
 * in fromOwnDescriptor, which takes ownership of the descriptor and closes it on every failure.
 */
#include "scanners/media/shared/PictureFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace zentrel::scanners {

namespace {

// Reads of this size cost no more time than whole-file reads, and keep the
// memory of the decodes in flight small.
constexpr std::size_t kLargestReadBuffer = 16 * 1024;

}  // namespace

std::optional<PictureFile> PictureFile::open(const std::string& path) {
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of blocking;
    // fromOwnDescriptor then rejects it because it is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    return fromOwnDescriptor(fd);
}

std::optional<PictureFile> PictureFile::adopt(int fd) {
    // The caller keeps and closes its own fd; only the close-on-exec duplicate is owned here, and
    // it is closed again if the seek to the start fails.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::lseek(own, 0, SEEK_SET) != 0) {
        if (own >= 0) ::close(own);
        return std::nullopt;
    }
    return fromOwnDescriptor(own);
}

std::optional<PictureFile> PictureFile::fromOwnDescriptor(int fd) {
    struct stat st {};
    // fdopen runs only when fstat shows a regular file.
    std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    // As large as the file, up to 16 KiB.
    const auto bufferBytes = std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size), BUFSIZ, kLargestReadBuffer);
    auto buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
    // The stream uses the buffer until fclose in the destructor, and buffer_ is freed only after
    // that.
    std::setvbuf(file, buffer.get(), _IOFBF, bufferBytes);
    PictureFile picture(file, std::move(buffer));
    // pread reads at offset 0 without moving the stream. A file shorter than 16 bytes gives a
    // shorter head, and a failed read gives an empty one.
    const auto headBytes = ::pread(fd, picture.head_.data(), picture.head_.size(), 0);
    picture.headLength_ = headBytes > 0 ? static_cast<std::size_t>(headBytes) : 0;
    picture.sizeBytes_ = static_cast<std::uint64_t>(st.st_size);
    return picture;
}

PictureFile::~PictureFile() {
    if (file_) std::fclose(file_);
}

PictureFile::PictureFile(PictureFile&& other) noexcept
    : file_(other.file_),
      buffer_(std::move(other.buffer_)),
      head_(other.head_),
      headLength_(other.headLength_),
      sizeBytes_(other.sizeBytes_) {
    // Only the new object closes the stream.
    other.file_ = nullptr;
}

bool PictureFile::startsWith(const unsigned char* signature, std::size_t length) const {
    return length <= headLength_ && std::equal(signature, signature + length, head_.begin());
}

bool PictureFile::readAt(std::uint64_t offset, std::span<unsigned char> into) {
    // Subtracting instead of adding avoids overflow. With sizeBytes_ 100 and offset 90, a 16-byte
    // read fails because 16 > 10.
    return offset <= sizeBytes_ && into.size() <= sizeBytes_ - offset &&
           ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(into.data(), 1, into.size(), file_) == into.size();
}

std::optional<std::vector<unsigned char>> PictureFile::readAll() {
    std::rewind(file_);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(sizeBytes_));
    // The length is the size at opening, so a file that has shrunk since then reads short and
    // gives none.
    if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace zentrel::scanners
