#pragma once
// The exact pass's reads of files: head signatures, content digests and whole
// digests (FileHashing), answered from a ContentDigestStore where it knows the
// file under its present key, and kept there when read. Without a store, or on
// a device whose keys are not trusted, every answer is read.
//
//   DigestReader reader(&store);
//   auto digest = reader.digest(path, sizeBytes);

#include "scanners/duplicates/ContentDigestStore.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zentrel::scanners {

// How a file is read; tests count the reads.
struct FileReads {
    std::function<std::optional<std::uint64_t>(const std::string& path)> head;
    std::function<std::optional<std::string>(const std::string& path, std::int64_t sizeBytes)> digest;
    std::function<std::optional<std::string>(const std::string& path)> whole;

    // The reads of FileHashing.
    [[nodiscard]] static FileReads ofFiles();
};

class DigestReader {
public:
    explicit DigestReader(ContentDigestStore* store = nullptr, FileReads reads = FileReads::ofFiles());

    // `walked`: the file's key as the walk found it; the file is asked for it otherwise.
    [[nodiscard]] std::optional<std::uint64_t> head(const std::string& path,
                                                    const std::optional<FileKey>& walked = std::nullopt) const;
    // `sizeBytes` as the walk found it, which picks the size band.
    [[nodiscard]] std::optional<std::string> digest(const std::string& path, std::int64_t sizeBytes,
                                                    const std::optional<FileKey>& walked = std::nullopt) const;
    [[nodiscard]] std::optional<std::string> whole(const std::string& path) const;

    // What the store knows of a file under the key the walk found, without
    // asking the file; none where head() or digest() would have to read it.
    [[nodiscard]] std::optional<std::uint64_t> knownHead(const std::optional<FileKey>& walked) const;
    [[nodiscard]] std::optional<std::string> knownDigest(const std::optional<FileKey>& walked) const;
    // The same for whole(), under the file's present key.
    [[nodiscard]] std::optional<std::string> knownWhole(const std::string& path) const;
    // The same for whole(), under the key the walk found.
    [[nodiscard]] std::optional<std::string> knownWhole(const std::optional<FileKey>& walked) const;

private:
    template <class T>
    std::optional<T> known(const std::optional<FileKey>& walked, std::optional<T> ContentDigests::*field) const;
    // The `field` known of the file, or read by `read` and kept when the file
    // still has the key it had before and, if given, the size the walk found.
    template <class T, class Read>
    std::optional<T> knownOrRead(const std::string& path, const std::optional<FileKey>& walked,
                                 std::optional<T> ContentDigests::*field, std::optional<std::int64_t> sizeBytes,
                                 const Read& read) const;

    ContentDigestStore* store_;
    FileReads reads_;
};

}  // namespace zentrel::scanners
