/*
 * Caches, per file key, what is known of a file's content: a head signature and two hex digests,
 * packed into fixed-size records of a FileRecordStore. encoded writes a flag byte, the head and
 * both digests as raw bytes, with zeros for what is unknown. decoded accepts only records that
 * encoded could have written, and the format validates stored records with that same check.
 * remember merges newly learnt parts into the stored record rather than replacing it.
 */
#include "scanners/duplicates/ContentDigestStore.hpp"

#include "scanners/duplicates/RecordBytes.hpp"

#include <algorithm>

namespace zentrel::scanners {

namespace {

// A record: flags telling which of the three is known, the head signature and
// the two raw digests; what is not known is all zero.
enum Known : std::uint8_t { kHead = 1, kDigest = 2, kWhole = 4 };
// One flag byte, the eight-byte head, then both raw digests.
constexpr std::size_t kRecordBytes = 1 + 8 + 2 * kRawDigestBytes;

bool allZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

std::optional<ContentDigests> decoded(std::string_view record) {
    ByteReader reader(record);
    const auto flags = reader.get<std::uint8_t>();
    const auto head = reader.get<std::uint64_t>();
    const auto digest = reader.raw(kRawDigestBytes);
    const auto whole = reader.raw(kRawDigestBytes);
    // Unknown flag bits, no flags at all, or nonzero bytes under an unset flag make the record
    // invalid.
    if ((flags & ~(kHead | kDigest | kWhole)) != 0 || flags == 0 || (!(flags & kHead) && head != 0) ||
        (!(flags & kDigest) && !allZero(digest)) || (!(flags & kWhole) && !allZero(whole)))
        return std::nullopt;
    ContentDigests known;
    if (flags & kHead) known.head = head;
    if (flags & kDigest) known.digest = hexOfRaw(digest);
    if (flags & kWhole) known.whole = hexOfRaw(whole);
    return known;
}

bool isValidRecord(std::string_view record) { return decoded(record).has_value(); }

std::string encoded(const ContentDigests& known) {
    ByteWriter writer;
    // Presence, not value, sets each flag, so a head of 0 is still stored as known.
    writer.put(static_cast<std::uint8_t>((known.head ? kHead : 0) | (known.digest ? kDigest : 0) |
                                         (known.whole ? kWhole : 0)));
    writer.put(known.head.value_or(0));
    for (const auto& digest : {known.digest, known.whole}) {
        const auto raw = digest ? rawDigest(*digest) : std::string(kRawDigestBytes, '\0');
        writer.put(std::string_view(raw));
    }
    return std::move(writer.bytes);
}

}  // namespace

// Version raised whenever heads or digests are computed differently: older stores are then discarded.
const FileRecordStore::Format ContentDigestStore::kFormat{
    std::string_view{"ZNTRCDG\0", 8}, 1, kRecordBytes, "content digest cache", isValidRecord};

ContentDigestStore::ContentDigestStore(const platform::Clock& clock) : FileRecordStore(kFormat, clock) {}

std::optional<ContentDigestStore> ContentDigestStore::parse(std::string_view bytes, const platform::Clock& clock) {
    auto records = FileRecordStore::parse(kFormat, bytes, clock);
    if (!records) return std::nullopt;
    return ContentDigestStore(std::move(*records));
}

ContentDigestStore ContentDigestStore::load(const std::filesystem::path& path, const platform::Clock& clock) {
    return ContentDigestStore(FileRecordStore::load(kFormat, path, kMaximumBytes, clock));
}

std::optional<ContentDigests> ContentDigestStore::find(const FileKey& key) const {
    const auto record = FileRecordStore::find(key);
    if (!record) return std::nullopt;
    // A record that does not decode reads as absent.
    return decoded(*record);
}

void ContentDigestStore::remember(const FileKey& key, const ContentDigests& learnt, platform::Date readStartedAt) {
    // Only what the store can hold back exactly.
    if ((learnt.digest && !isHexDigest(*learnt.digest)) || (learnt.whole && !isHexDigest(*learnt.whole))) return;
    // Parts not learnt now keep their stored values: a record holding only a head, given a digest,
    // then holds both.
    auto known = find(key).value_or(ContentDigests{});
    if (learnt.head) known.head = learnt.head;
    if (learnt.digest) known.digest = learnt.digest;
    if (learnt.whole) known.whole = learnt.whole;
    // With nothing known there is nothing to store, which also keeps out a flag byte of 0 that
    // decoded would reject.
    if (known == ContentDigests{}) return;
    FileRecordStore::remember(key, encoded(known), readStartedAt);
}

// Both overloads name the same store, "content-digests".
std::filesystem::path contentDigestStorePath(const std::filesystem::path& cacheFolder) {
    return fileRecordStorePath(cacheFolder, "content-digests");
}

std::filesystem::path contentDigestStorePath(const platform::HostTable& table) {
    return fileRecordStorePath(table, "content-digests");
}

}  // namespace zentrel::scanners
