/*
 * Answers three reads of a file (head signature, size-band digest, whole digest) from the store
 * when it holds that field under the file's key; otherwise it runs the matching FileReads function
 * and records what was read. knownOrRead serves the reading methods, and known serves the lookups
 * that never run a read. The store pointer may be null, and then every call reads.
 */
#include "scanners/duplicates/DigestReader.hpp"

#include "scanners/duplicates/FileHashing.hpp"

namespace zentrel::scanners {

FileReads FileReads::ofFiles() { return {headSignature, contentDigest, sha256OfFile}; }

DigestReader::DigestReader(ContentDigestStore* store, FileReads reads) : store_(store), reads_(std::move(reads)) {}

template <class T, class Read>
std::optional<T> DigestReader::knownOrRead(const std::string& path, const std::optional<FileKey>& walked,
                                           std::optional<T> ContentDigests::*field,
                                           std::optional<std::int64_t> sizeBytes, const Read& read) const {
    // The walk's key is preferred; without it, the file is asked for its key now.
    const auto before = !store_ ? std::nullopt : walked ? walked : FileKey::ofRegularFile(path);
    if (!before || !store_->trustsKeysOn(before->device)) return read();
    if (const auto known = store_->find(*before); known && (*known).*field) return (*known).*field;
    // Taken before the read, so the entry is dated by when reading began, as remember expects.
    const auto started = store_->now();
    auto value = read();
    // A file changed while it was read, or since the walk, keeps no entry.
    if (value && (!sizeBytes || *sizeBytes == before->sizeBytes) && FileKey::ofRegularFile(path) == before) {
        // Only the field just read is set; remember adds it to what the store already knows of the
        // file.
        ContentDigests learnt;
        learnt.*field = value;
        store_->remember(*before, learnt, started);
    }
    return value;
}

template <class T>
std::optional<T> DigestReader::known(const std::optional<FileKey>& walked, std::optional<T> ContentDigests::*field) const {
    // An untrusted device gives none, so the caller falls back to reading.
    if (!store_ || !walked || !store_->trustsKeysOn(walked->device)) return std::nullopt;
    const auto found = store_->find(*walked);
    return found ? (*found).*field : std::nullopt;
}

std::optional<std::uint64_t> DigestReader::knownHead(const std::optional<FileKey>& walked) const {
    return known(walked, &ContentDigests::head);
}

std::optional<std::string> DigestReader::knownDigest(const std::optional<FileKey>& walked) const {
    return known(walked, &ContentDigests::digest);
}

std::optional<std::string> DigestReader::knownWhole(const std::string& path) const {
    // whole() has no walked key, so the file's present key is asked for.
    return store_ ? known(FileKey::ofRegularFile(path), &ContentDigests::whole) : std::nullopt;
}

std::optional<std::string> DigestReader::knownWhole(const std::optional<FileKey>& walked) const {
    return known(walked, &ContentDigests::whole);
}

std::optional<std::uint64_t> DigestReader::head(const std::string& path, const std::optional<FileKey>& walked) const {
    return knownOrRead(path, walked, &ContentDigests::head, std::nullopt, [&] { return reads_.head(path); });
}

std::optional<std::string> DigestReader::digest(const std::string& path, std::int64_t sizeBytes,
                                                const std::optional<FileKey>& walked) const {
    // The walk's size picks the band, so a key with another size keeps no entry.
    return knownOrRead(path, walked, &ContentDigests::digest, sizeBytes, [&] { return reads_.digest(path, sizeBytes); });
}

std::optional<std::string> DigestReader::whole(const std::string& path) const {
    return knownOrRead(path, std::nullopt, &ContentDigests::whole, std::nullopt, [&] { return reads_.whole(path); });
}

}  // namespace zentrel::scanners
