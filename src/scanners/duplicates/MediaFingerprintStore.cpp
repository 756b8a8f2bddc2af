/*
 * Encodes each file's fingerprint, or the fact that it has none, as one fixed-size record in a
 * FileRecordStore. `encoded` and `decoded` mirror each other field by field. `remember` refuses
 * any fingerprint that could not be read back unchanged. `find` and the format's record check both
 * go through `decoded`, so a record with stray flag bits, an unstored kind, sides out of range or
 * two zero hashes counts as damaged. A record without a fingerprint reuses its width field for the
 * skip code, which only `skipReasonOf` reads.
 */
#include "scanners/duplicates/MediaFingerprintStore.hpp"

#include "scanners/duplicates/RecordBytes.hpp"
#include "scanners/duplicates/Sha256.hpp"

#include <cstring>
#include <limits>

namespace zentrel::scanners {

namespace {

// A record: flags, the kind, the width and height, the two picture hashes and
// the raw structural digest; all zero but the flags for a file known to have
// no fingerprint, whose width keeps why it has none.
constexpr std::size_t kRecordBytes = 1 + 1 + 4 + 4 + 8 + 8 + kRawDigestBytes;
// The only flag bit a record may carry; any other set bit marks the record as damaged.
constexpr std::uint8_t kHasFingerprint = 1;
// Sides above this cannot come back as an `int`, so `decoded` rejects what `remember` would never
// have written.
constexpr auto kLargestSide = static_cast<std::uint32_t>(std::numeric_limits<int>::max());

// The reasons a record keeps beside no fingerprint; older records keep none, read as no reason.
bool isNamedSkipCode(std::uint32_t code) {
    // Any other code, including `none` and values outside these four, reads as no reason.
    return code == static_cast<std::uint32_t>(SkipReason::tooLarge) || code == static_cast<std::uint32_t>(SkipReason::tooSlow) ||
           code == static_cast<std::uint32_t>(SkipReason::crashed) ||
           code == static_cast<std::uint32_t>(SkipReason::notDecodable);
}

// Only perceptual pictures and videos get fingerprint records; records without one write
// `exactBytes` as their kind instead.
bool isStoredKind(model::DuplicateKind kind) {
    return kind == model::DuplicateKind::perceptualImage || kind == model::DuplicateKind::perceptualVideo;
}

// What a record holds: none for a damaged one, none inside for a file without a fingerprint.
std::optional<std::optional<MediaFingerprint>> decoded(std::string_view record) {
    // Reads every field at fixed offsets without bounds checks, so the record must hold all
    // kRecordBytes (1+1+4+4+8+8+32 = 58) bytes.
    ByteReader reader(record);
    const auto flags = reader.get<std::uint8_t>();
    const auto kind = static_cast<model::DuplicateKind>(reader.get<std::uint8_t>());
    const auto width = reader.get<std::uint32_t>();
    const auto height = reader.get<std::uint32_t>();
    const auto primary = reader.get<std::uint64_t>();
    const auto secondary = reader.get<std::uint64_t>();
    const auto structural = reader.raw(kRawDigestBytes);
    if ((flags & ~kHasFingerprint) != 0) return std::nullopt;
    // Known to have no fingerprint: the kind, sides and hashes are ignored, and the skip code in
    // the width field is left to `skipReasonOf`.
    if (!(flags & kHasFingerprint)) return std::optional<MediaFingerprint>{};
    if (!isStoredKind(kind) || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide ||
        (primary == 0 && secondary == 0))
        return std::nullopt;
    // The 32 raw digest bytes come back as 64 lower-case hex characters, the form `remember`
    // required.
    return MediaFingerprint{primary, secondary, hexOfRaw(structural), static_cast<std::int64_t>(width),
                            static_cast<std::int64_t>(height), kind};
}

// The format's record check: a known-without-fingerprint record passes as well, and only a damaged
// one fails.
bool isValidRecord(std::string_view record) { return decoded(record).has_value(); }

// Without a fingerprint, the width carries the skip code, the height and hashes are zero, and the
// digest is 32 zero bytes.
std::string encoded(const std::optional<MediaFingerprint>& fingerprint, SkipReason skipped) {
    ByteWriter writer;
    writer.put(fingerprint ? kHasFingerprint : std::uint8_t{0});
    writer.put(static_cast<std::uint8_t>(fingerprint ? fingerprint->kind : model::DuplicateKind::exactBytes));
    writer.put(static_cast<std::uint32_t>(fingerprint ? fingerprint->pixelWidth : static_cast<std::int64_t>(skipped)));
    writer.put(static_cast<std::uint32_t>(fingerprint ? fingerprint->pixelHeight : 0));
    writer.put(fingerprint ? fingerprint->perceptualHash : 0);
    writer.put(fingerprint ? fingerprint->perceptualHashSecondary : 0);
    // `remember` has already checked the digest with `isHexDigest`, so `rawDigest` yields exactly
    // kRawDigestBytes here.
    const auto structural = fingerprint ? rawDigest(fingerprint->structuralDigest) : std::string(kRawDigestBytes, '\0');
    writer.put(std::string_view(structural));
    return std::move(writer.bytes);
}

}  // namespace

// Version raised whenever fingerprints are computed differently: older stores are then discarded.
const FileRecordStore::Format MediaFingerprintStore::kFormat{
    std::string_view{"ZNTRMFP\0", 8}, 3, kRecordBytes, "picture fingerprint cache", isValidRecord};

MediaFingerprintStore::MediaFingerprintStore(const platform::Clock& clock) : FileRecordStore(kFormat, clock) {}

// None when FileRecordStore rejects the bytes as a whole.
std::optional<MediaFingerprintStore> MediaFingerprintStore::parse(std::string_view bytes, const platform::Clock& clock) {
    auto records = FileRecordStore::parse(kFormat, bytes, clock);
    if (!records) return std::nullopt;
    return MediaFingerprintStore(std::move(*records));
}

MediaFingerprintStore MediaFingerprintStore::load(const std::filesystem::path& path, const platform::Clock& clock) {
    return MediaFingerprintStore(FileRecordStore::load(kFormat, path, kMaximumBytes, clock));
}

// The outer none covers both an unknown key and a damaged record.
std::optional<std::optional<MediaFingerprint>> MediaFingerprintStore::find(const MediaFileKey& key) const {
    const auto record = FileRecordStore::find(key);
    if (!record) return std::nullopt;
    return decoded(*record);
}

void MediaFingerprintStore::remember(const MediaFileKey& key, const std::optional<MediaFingerprint>& fingerprint,
                                     platform::Date readStartedAt, SkipReason skipped) {
    // Only what the store can hold back exactly.
    if (fingerprint && (!isStoredKind(fingerprint->kind) || !isHexDigest(fingerprint->structuralDigest) ||
                        fingerprint->pixelWidth < 1 || fingerprint->pixelHeight < 1 ||
                        fingerprint->pixelWidth > std::numeric_limits<int>::max() ||
                        fingerprint->pixelHeight > std::numeric_limits<int>::max()))
        return;
    // A reason is kept only beside no fingerprint and only when it is one of the four named codes;
    // for example, `interrupted` is stored as `none`.
    if (fingerprint || !isNamedSkipCode(static_cast<std::uint32_t>(skipped))) skipped = SkipReason::none;
    FileRecordStore::remember(key, encoded(fingerprint, skipped), readStartedAt);
}

SkipReason MediaFingerprintStore::skipReasonOf(const MediaFileKey& key) const {
    const auto record = FileRecordStore::find(key);
    if (!record) return SkipReason::none;
    ByteReader reader(*record);
    // Reads only the flag byte and then the width field, skipping the kind byte between them.
    if (reader.get<std::uint8_t>() & kHasFingerprint) return SkipReason::none;
    (void)reader.get<std::uint8_t>();
    const auto code = reader.get<std::uint32_t>();
    return isNamedSkipCode(code) ? static_cast<SkipReason>(code) : SkipReason::none;
}

std::filesystem::path mediaFingerprintStorePath(const std::filesystem::path& cacheFolder) {
    return fileRecordStorePath(cacheFolder, "media-fingerprints");
}

std::filesystem::path mediaFingerprintStorePath(const platform::HostTable& table) {
    return fileRecordStorePath(table, "media-fingerprints");
}

bool removeMediaFingerprintStore(const std::filesystem::path& path) { return removeFileRecordStore(path); }

}  // namespace zentrel::scanners
