#pragma once
// One fixed-size record per file, kept between duplicate scans in the user's
// cache folder and found again by the file's key: the part the stores of
// picture fingerprints and of content digests share. It holds no path and no
// name, so a store is no list of the user's files; a file whose key changed
// is simply not found. Keys are trusted only on file systems that keep change
// times of their own (not on squashfs or FAT, say, where a rebuilt file may
// carry its old times). The stored form opens with a magic and a version and
// ends with the SHA-256 of all before it: a damaged or foreign file is never
// trusted. Safe from several threads at once.
//
//   FileRecordStore store = FileRecordStore::load(format, path, maximumBytes);
//   if (auto record = store.find(key)) use(*record);
//   store.remember(key, record, readStartedAt);
//   store.save(path, maximumBytes);

#include "platform/concurrency/Clock.hpp"
#include "platform/places/HostTable.hpp"
#include "scanners/duplicates/FileKey.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::scanners {

class FileRecordStore {
public:
    // What one kind of store writes: its own magic (8 bytes) and version,
    // which is raised whenever its records are made differently, and the
    // size of a record.
    struct Format {
        std::string_view magic;
        std::uint32_t version = 0;
        std::size_t recordBytes = 0;
        // In warnings: "picture fingerprint cache".
        std::string_view name;
        // Whether a loaded record holds what a store of this kind writes.
        bool (*isValidRecord)(std::string_view record) = nullptr;
    };

    // Entries not seen for this long are dropped when the store is saved.
    static constexpr int kForgetAfterDays = 90;

    // The clock dates the entries and tells when a read began.
    FileRecordStore(const Format& format, const platform::Clock& clock);
    FileRecordStore(FileRecordStore&& other) noexcept;
    FileRecordStore& operator=(FileRecordStore&&) = delete;

    // The store in `path`; empty when there is none. A damaged or foreign
    // file, or one larger than `maximumBytes` allows, is never trusted: it is
    // warned about and the store starts empty.
    [[nodiscard]] static FileRecordStore load(const Format& format, const std::filesystem::path& path,
                                              std::size_t maximumBytes, const platform::Clock& clock);
    // The entries of a stored form, or none when it is damaged or foreign.
    [[nodiscard]] static std::optional<FileRecordStore> parse(const Format& format, std::string_view bytes,
                                                              const platform::Clock& clock);

    [[nodiscard]] platform::Date now() const { return clock_->now(); }

    // Tells whether a device's files keep change times of their own; the
    // mount's type decides unless a test says otherwise.
    using ChangeTimeCheck = std::function<bool(std::uint64_t device)>;
    void setChangeTimeCheck(ChangeTimeCheck check) { changeTimeCheck_ = std::move(check); }
    // Whether keys of files on the device may be trusted; asked once per device.
    [[nodiscard]] bool trustsKeysOn(std::uint64_t device) const;

    [[nodiscard]] std::optional<std::string> find(const FileKey& key) const;
    // Keeps what a read that began at `readStartedAt` found. A file changed
    // less than a second before that is not kept: the system stamps changes
    // with a coarse clock, so a second change within the same tick could
    // leave the key as it was.
    void remember(const FileKey& key, std::string record, platform::Date readStartedAt);

    // The stored form: entries not seen for kForgetAfterDays dropped, those
    // seen longest ago dropped first past `maximumBytes`.
    [[nodiscard]] std::string serialized(std::size_t maximumBytes) const;
    // Writes atomically, never through a link, and only what differs from
    // the file as loaded or last saved; an error text when the file could
    // not be written.
    [[nodiscard]] std::optional<std::string> save(const std::filesystem::path& path, std::size_t maximumBytes) const;

    [[nodiscard]] std::size_t size() const;

private:
    struct Entry {
        std::string record;
        std::int32_t lastSeenDay = 0;
        // Found or remembered in this run: seen today when saved.
        mutable bool seen = false;
    };

    Format format_;
    const platform::Clock* clock_;
    ChangeTimeCheck changeTimeCheck_;
    mutable std::map<std::uint64_t, bool> trustedDevices_;
    // The checksum that ends the file as loaded or last saved; empty for none.
    mutable std::string fileChecksum_;
    mutable std::mutex mutex_;
    std::map<FileKey, Entry> entries_;
};

// Where a store named `name` lives: in "zentrel" of the user's cache folder.
[[nodiscard]] std::filesystem::path fileRecordStorePath(const std::filesystem::path& cacheFolder, std::string_view name);
// The same in the cache folder of the table's layout: the XDG cache folder,
// or a Mac's Library/Caches.
[[nodiscard]] std::filesystem::path fileRecordStorePath(const platform::HostTable& table, std::string_view name);

// A stored file's folder or the file itself when it is a link, which nothing follows.
[[nodiscard]] std::optional<std::filesystem::path> linkOnTheWay(const std::filesystem::path& path);
// Removes a stored file; never through a link. False when it stays.
bool removeFileRecordStore(const std::filesystem::path& path);

// Warns that the store could not be written.
void warnUnsavedStore(const FileRecordStore::Format& format, const std::string& error);

// Loads the store at `path` before `scan(store)` and saves it after; a store
// that cannot be saved is warned about, and the scan's result stands.
template <class Store, class Scan>
auto withStoreAt(const std::filesystem::path& path, Scan scan) {
    auto store = Store::load(path);
    auto result = scan(store);
    if (auto error = store.save(path)) warnUnsavedStore(Store::kFormat, *error);
    return result;
}

}  // namespace zentrel::scanners
