/*
 * Keeps fixed-size records keyed by FileKey in an ordered map behind one mutex, and turns that map
 * into and out of a checksummed byte form. load vets the file on disk and hands its bytes to
 * parse, which accepts them only when checksum, magic, version, count and key order all hold. find
 * and remember use the map during a scan and mark entries seen. save has serialized date those
 * entries today, drop old ones and trim to a byte limit, then writes only when the checksum
 * changed.
 */
#include "scanners/duplicates/FileRecordStore.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/files/MountTypes.hpp"
#include "platform/text/Warnings.hpp"
#include "scanners/duplicates/RecordBytes.hpp"
#include "scanners/duplicates/Sha256.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zentrel::scanners {

namespace {

// The stored form, little-endian: the magic, the version, a zero, the entry
// count, the entries in key order and the SHA-256 of all before. An entry is
// the key, the day it was last seen and the record.
constexpr std::size_t kMagicBytes = 8;
// Magic, version, the zero field and the 8-byte count: 24 bytes.
constexpr std::size_t kHeaderBytes = kMagicBytes + 4 + 4 + 8;
constexpr std::size_t kKeyBytes = 5 * 8;
constexpr std::size_t kChecksumBytes = 32;

// Five 8-byte key fields, the 4-byte day and the record: with 8-byte records, 52 bytes an entry.
std::size_t entryBytes(const FileRecordStore::Format& format) { return kKeyBytes + 4 + format.recordBytes; }

std::int32_t dayOf(platform::Date date) {
    // Floors rather than truncates, so a moment one second before 1970 falls on day -1, not day 0.
    return static_cast<std::int32_t>(std::floor(date.timeIntervalSince1970() / 86400.0));
}

}  // namespace

// Only the direct parent folder and the path itself are looked at; a part that does not exist or
// cannot be read counts as no link.
std::optional<std::filesystem::path> linkOnTheWay(const std::filesystem::path& path) {
    std::error_code error;
    for (const auto& part : {path.parent_path(), path})
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(part, error))) return part;
    return std::nullopt;
}

FileRecordStore::FileRecordStore(const Format& format, const platform::Clock& clock)
    : format_(format), clock_(&clock), changeTimeCheck_(platform::deviceKeepsOwnChangeTimes) {}

FileRecordStore::FileRecordStore(FileRecordStore&& other) noexcept
    : format_(other.format_), clock_(other.clock_), changeTimeCheck_(std::move(other.changeTimeCheck_)) {
    const std::lock_guard lock(other.mutex_);
    trustedDevices_ = std::move(other.trustedDevices_);
    entries_ = std::move(other.entries_);
    fileChecksum_ = std::move(other.fileChecksum_);
}

std::optional<FileRecordStore> FileRecordStore::parse(const Format& format, std::string_view bytes,
                                                      const platform::Clock& clock) {
    // Fewer bytes than the 24-byte header and 32-byte checksum, 56 in all, cannot be a store.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) return std::nullopt;
    const auto body = bytes.substr(0, bytes.size() - kChecksumBytes);
    const auto digest = Sha256::of(body);
    if (std::memcmp(digest.data(), bytes.data() + body.size(), kChecksumBytes) != 0) return std::nullopt;

    ByteReader reader(body);
    if (reader.raw(kMagicBytes) != format.magic || reader.get<std::uint32_t>() != format.version) return std::nullopt;
    reader.get<std::uint32_t>();
    const auto count = reader.get<std::uint64_t>();
    const auto perEntry = entryBytes(format);
    // The division bounds count first so that count * perEntry cannot overflow; then the body must
    // hold exactly that many entries, e.g. 24 + 2 * 52 = 128 bytes for two 52-byte entries.
    if (count > (body.size() - kHeaderBytes) / perEntry || body.size() != kHeaderBytes + count * perEntry)
        return std::nullopt;

    FileRecordStore store(format, clock);
    std::optional<FileKey> previous;
    for (std::uint64_t i = 0; i < count; ++i) {
        FileKey key{reader.get<std::uint64_t>(), reader.get<std::uint64_t>(), reader.get<std::int64_t>(),
                    reader.get<std::int64_t>(), reader.get<std::int64_t>()};
        // Keys in strictly rising order: no entry twice.
        if (previous && !(*previous < key)) return std::nullopt;
        previous = key;
        const auto lastSeenDay = reader.get<std::int32_t>();
        const auto record = reader.raw(format.recordBytes);
        // A negative size or a record its format rejects refuses the whole file.
        if (key.sizeBytes < 0 || !format.isValidRecord(record)) return std::nullopt;
        store.entries_.emplace_hint(store.entries_.end(), key, Entry{std::string(record), lastSeenDay});
    }
    return store;
}

FileRecordStore FileRecordStore::load(const Format& format, const std::filesystem::path& path,
                                      std::size_t maximumBytes, const platform::Clock& clock) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // A missing file, or one whose status cannot be read, gives an empty store without a warning.
    if (error || status.type() == std::filesystem::file_type::not_found) return FileRecordStore(format, clock);
    // Never more than a store ever written, and never through a link.
    if (status.type() != std::filesystem::file_type::regular ||
        std::filesystem::file_size(path, error) > maximumBytes + kHeaderBytes + kChecksumBytes || error) {
        // Anything but a plain file, or one past the limit plus header and checksum, is left in
        // place unread.
        platform::warn("Ignored the " + std::string(format.name) + " at " + path.string() + ": it is not a cache file");
        return FileRecordStore(format, clock);
    }
    const auto bytes = platform::readWholeFile(path);
    if (!bytes) return FileRecordStore(format, clock);
    if (auto store = parse(format, *bytes, clock)) {
        // The loaded checksum lets save skip the write when nothing changed.
        store->fileChecksum_ = bytes->substr(bytes->size() - kChecksumBytes);
        return std::move(*store);
    }
    // A store another version of the program wrote is rebuilt without a word.
    ByteReader reader(*bytes);
    // Warns when the bytes are too short for a header, the magic differs, or the version matches
    // yet parsing failed; the size test comes first so the reader stays within the bytes.
    if (bytes->size() < kHeaderBytes || reader.raw(kMagicBytes) != format.magic || reader.get<std::uint32_t>() == format.version)
        platform::warn("Discarded the damaged " + std::string(format.name) + " at " + path.string());
    return FileRecordStore(format, clock);
}

bool FileRecordStore::trustsKeysOn(std::uint64_t device) const {
    const std::lock_guard lock(mutex_);
    const auto found = trustedDevices_.find(device);
    if (found != trustedDevices_.end()) return found->second;
    // Each answer, false included, is cached per device, so the check runs once; with no check
    // set, keys are not trusted.
    return trustedDevices_[device] = changeTimeCheck_ && changeTimeCheck_(device);
}

std::optional<std::string> FileRecordStore::find(const FileKey& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    // Marking the entry lets the next save date it today.
    found->second.seen = true;
    return found->second.record;
}

void FileRecordStore::remember(const FileKey& key, std::string record, platform::Date readStartedAt) {
    // One second before the read began, in nanoseconds: a read started at 1000.5 s gives 999.5e9,
    // so a file changed at 999.8 s is not kept; neither is a record of another size.
    const auto settledBefore = (readStartedAt.timeIntervalSince1970() - 1.0) * 1e9;
    if (static_cast<double>(key.changedNanoseconds) > settledBefore || record.size() != format_.recordBytes) return;
    const std::lock_guard lock(mutex_);
    // Inserts a new entry or replaces the old record; being seen, it is dated today at the next
    // save.
    auto& entry = entries_[key];
    entry.record = std::move(record);
    entry.seen = true;
}

std::size_t FileRecordStore::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::string FileRecordStore::serialized(std::size_t maximumBytes) const {
    const auto today = dayOf(clock_->now());
    const std::lock_guard lock(mutex_);
    std::vector<std::pair<const std::pair<const FileKey, Entry>*, std::int32_t>> kept;
    for (const auto& entry : entries_) {
        // An entry seen in this run counts as seen today; others keep their stored day.
        const auto lastSeen = entry.second.seen ? today : entry.second.lastSeenDay;
        // Kept only when seen within the last 89 days: one last seen 90 days ago is dropped.
        if (today - lastSeen < kForgetAfterDays) kept.emplace_back(&entry, lastSeen);
    }
    // With a limit of 1000 bytes and 52-byte entries, (1000 - 56) / 52 = 18 entries fit; a limit
    // below 56 keeps none.
    const auto maximumEntries = maximumBytes < kHeaderBytes + kChecksumBytes
                                    ? 0
                                    : (maximumBytes - kHeaderBytes - kChecksumBytes) / entryBytes(format_);
    if (kept.size() > maximumEntries) {
        // Those seen most recently stay; then back into key order.
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        kept.resize(maximumEntries);
        std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first->first < b.first->first; });
    }

    ByteWriter writer;
    writer.bytes.reserve(kHeaderBytes + kept.size() * entryBytes(format_) + kChecksumBytes);
    writer.put(format_.magic);
    writer.put(format_.version);
    writer.put(std::uint32_t{0});
    writer.put(static_cast<std::uint64_t>(kept.size()));
    for (const auto& [entry, lastSeen] : kept) {
        const auto& key = entry->first;
        writer.put(key.device);
        writer.put(key.inode);
        writer.put(key.sizeBytes);
        writer.put(key.modifiedNanoseconds);
        writer.put(key.changedNanoseconds);
        // Seen entries are written with today, so saving on a new day changes the bytes and the
        // checksum.
        writer.put(lastSeen);
        writer.put(std::string_view(entry->second.record));
    }
    const auto digest = Sha256::of(writer.bytes);
    writer.put(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    return std::move(writer.bytes);
}

std::optional<std::string> FileRecordStore::save(const std::filesystem::path& path, std::size_t maximumBytes) const {
    // Never written through a link: the cache stays in the cache folder.
    if (const auto link = linkOnTheWay(path)) return link->string() + " is a link";
    const auto bytes = serialized(maximumBytes);
    const auto checksum = bytes.substr(bytes.size() - kChecksumBytes);
    // No write when the bytes match the file as loaded or last saved, nor when there was no file
    // and nothing to store, so no empty file is made.
    if (checksum == fileChecksum_ || (fileChecksum_.empty() && size() == 0)) return std::nullopt;
    // A cache: a file lost or torn in a crash is found damaged and rebuilt.
    if (auto error = platform::writeFileAtomically(path, bytes, platform::FlushToDisk::no)) return error;
    fileChecksum_ = checksum;
    return std::nullopt;
}

std::filesystem::path fileRecordStorePath(const std::filesystem::path& cacheFolder, std::string_view name) {
    return cacheFolder / "zentrel" / name;
}

std::filesystem::path fileRecordStorePath(const platform::HostTable& table, std::string_view name) {
    if (table.platform == platform::HostPlatform::macos)
        return std::filesystem::path(table.home) / "Library/Caches/Zentrel" / name;
    return fileRecordStorePath(table.cacheHome, name);
}

bool removeFileRecordStore(const std::filesystem::path& path) {
    if (linkOnTheWay(path)) return false;
    std::error_code error;
    // A file already gone raises no error, so removal then reports true.
    std::filesystem::remove(path, error);
    return !error;
}

void warnUnsavedStore(const FileRecordStore::Format& format, const std::string& error) {
    platform::warn("Could not keep the " + std::string(format.name) + ": " + error);
}

}  // namespace zentrel::scanners
