#pragma once
// What the exact pass of the duplicate finder learnt of each file it read,
// kept between scans so that a file that has not changed is not read again:
// a FileRecordStore whose records are the file's head signature and content
// digests. Safe from several threads at once.
//
//   auto store = ContentDigestStore::load(path);
//   if (auto known = store.find(key); known && known->digest) use(*known->digest);
//   store.remember(key, {.digest = digest}, readStartedAt);
//   store.save(path);

#include "scanners/duplicates/FileRecordStore.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::scanners {

// What is known of one file; each as FileHashing computes it.
struct ContentDigests {
    std::optional<std::uint64_t> head;
    // `contentDigest`: by size band.
    std::optional<std::string> digest;
    // `sha256OfFile`: the whole file, for a file whose `digest` is sampled.
    std::optional<std::string> whole;

    bool operator==(const ContentDigests&) const = default;
};

class ContentDigestStore : private FileRecordStore {
public:
    static const Format kFormat;
    // The largest store written; the entries seen longest ago go first.
    static constexpr std::size_t kMaximumBytes = 32 * 1024 * 1024;

    explicit ContentDigestStore(const platform::Clock& clock = platform::SystemClock::shared());
    ContentDigestStore(ContentDigestStore&& other) noexcept = default;

    // The store in `path`; empty when there is none, damaged or foreign.
    [[nodiscard]] static ContentDigestStore load(const std::filesystem::path& path,
                                                 const platform::Clock& clock = platform::SystemClock::shared());
    [[nodiscard]] static std::optional<ContentDigestStore> parse(
        std::string_view bytes, const platform::Clock& clock = platform::SystemClock::shared());

    using FileRecordStore::now;
    using FileRecordStore::setChangeTimeCheck;
    using FileRecordStore::size;
    using FileRecordStore::trustsKeysOn;

    [[nodiscard]] std::optional<ContentDigests> find(const FileKey& key) const;
    // Adds what a read that began at `readStartedAt` learnt to what is known
    // of the file; see FileRecordStore::remember for files changed just before.
    // One file is learnt about on one thread at a time.
    void remember(const FileKey& key, const ContentDigests& learnt, platform::Date readStartedAt);

    [[nodiscard]] std::string serialized(std::size_t maximumBytes = kMaximumBytes) const {
        return FileRecordStore::serialized(maximumBytes);
    }
    [[nodiscard]] std::optional<std::string> save(const std::filesystem::path& path) const {
        return FileRecordStore::save(path, kMaximumBytes);
    }

private:
    explicit ContentDigestStore(FileRecordStore records) : FileRecordStore(std::move(records)) {}
};

// Where the store lives: "zentrel/content-digests" in the user's cache folder.
[[nodiscard]] std::filesystem::path contentDigestStorePath(const std::filesystem::path& cacheFolder);
[[nodiscard]] std::filesystem::path contentDigestStorePath(const platform::HostTable& table);

}  // namespace zentrel::scanners
