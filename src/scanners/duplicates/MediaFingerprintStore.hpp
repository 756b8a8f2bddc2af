#pragma once
// Picture and video fingerprints kept between duplicate scans, so a file that
// has not changed is not decoded again: a FileRecordStore whose records are
// fingerprints, or the word that a file has none. Safe from several threads
// at once.
//
//   auto store = MediaFingerprintStore::load(path);
//   if (auto known = store.find(key)) use(*known);   // a fingerprint, or none known to exist
//   store.remember(key, fingerprint, readStartedAt);
//   store.save(path);

#include "scanners/duplicates/FileRecordStore.hpp"
#include "scanners/media/messages/DecodeMessages.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::scanners {

using MediaFileKey = FileKey;

class MediaFingerprintStore : private FileRecordStore {
public:
    static const Format kFormat;
    using FileRecordStore::kForgetAfterDays;
    // The largest store written; the entries seen longest ago go first.
    static constexpr std::size_t kMaximumBytes = 32 * 1024 * 1024;

    // The clock dates the entries and tells when a read began.
    explicit MediaFingerprintStore(const platform::Clock& clock = platform::SystemClock::shared());
    MediaFingerprintStore(MediaFingerprintStore&& other) noexcept = default;

    // The store in `path`; empty when there is none. A damaged or foreign
    // file is never trusted: it is warned about and the store starts empty.
    [[nodiscard]] static MediaFingerprintStore load(const std::filesystem::path& path,
                                                    const platform::Clock& clock = platform::SystemClock::shared());
    // The entries of a stored form, or none when it is damaged or foreign.
    [[nodiscard]] static std::optional<MediaFingerprintStore> parse(
        std::string_view bytes, const platform::Clock& clock = platform::SystemClock::shared());

    using FileRecordStore::ChangeTimeCheck;
    using FileRecordStore::now;
    using FileRecordStore::setChangeTimeCheck;
    using FileRecordStore::size;
    using FileRecordStore::trustsKeysOn;

    // Known: the file's fingerprint, or nullopt inside when the file is known
    // to have none (it cannot be decoded or shows one plain colour).
    [[nodiscard]] std::optional<std::optional<MediaFingerprint>> find(const MediaFileKey& key) const;
    // Keeps what a read that began at `readStartedAt` found; see
    // FileRecordStore::remember for files changed just before. A file with no
    // fingerprint keeps why it has none.
    void remember(const MediaFileKey& key, const std::optional<MediaFingerprint>& fingerprint,
                  platform::Date readStartedAt, SkipReason skipped = SkipReason::none);
    // Why a known file has no fingerprint; none for a file not known or with one.
    [[nodiscard]] SkipReason skipReasonOf(const MediaFileKey& key) const;

    [[nodiscard]] std::string serialized(std::size_t maximumBytes = kMaximumBytes) const {
        return FileRecordStore::serialized(maximumBytes);
    }
    [[nodiscard]] std::optional<std::string> save(const std::filesystem::path& path) const {
        return FileRecordStore::save(path, kMaximumBytes);
    }

private:
    explicit MediaFingerprintStore(FileRecordStore records) : FileRecordStore(std::move(records)) {}
};

// Where the store lives: "zentrel/media-fingerprints" in the user's cache folder.
[[nodiscard]] std::filesystem::path mediaFingerprintStorePath(const std::filesystem::path& cacheFolder);
// The same in the cache folder of the table's layout: the XDG cache folder,
// or a Mac's Library/Caches.
[[nodiscard]] std::filesystem::path mediaFingerprintStorePath(const platform::HostTable& table);

// Removes the stored fingerprints; never through a link. False when a store stays.
bool removeMediaFingerprintStore(const std::filesystem::path& path);

// Loads the store at `path` before `scan(store)` and saves it after; a store
// that cannot be saved is warned about, and the scan's result stands.
template <class Scan>
auto withMediaFingerprintStore(const std::filesystem::path& path, Scan scan) {
    return withStoreAt<MediaFingerprintStore>(path, std::move(scan));
}

}  // namespace zentrel::scanners
