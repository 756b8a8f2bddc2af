#pragma once
// Fingerprints pictures and videos on a pool as the walk hands them in, so
// decoding overlaps the walk and the exact pass; a job whose scan was
// cancelled before it started does nothing. Whoever needs a fingerprint
// first computes it: one still waiting in the pool is computed on the thread
// that asks, one already being computed is waited for. A file
// of the same size and kind (picture or video) as one added before is first
// compared with it by its whole-file digest: an exact copy takes that file's
// fingerprint instead of being decoded again.
//
//   MediaFingerprintQueue queue(&pool);
//   for (const auto& file : found) queue.add(file.path, file.sizeBytes);
//   auto fingerprint = queue.take(found.front().path);

#include "platform/concurrency/Executor.hpp"
#include "scanners/duplicates/DigestReader.hpp"
#include "scanners/duplicates/MediaFingerprintStore.hpp"
#include "scanners/media/client/MediaFileDecoding.hpp"
#include "scanners/media/shared/PictureHash.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentrel::scanners {

// A picture's or video's fingerprint, decoded by a decoder helper and chosen
// by the file's extension, or why there is none. With a store, a file
// unchanged since it was stored is not decoded again, whether it had a
// fingerprint or was skipped, and one decoded now is stored when it did not
// change meanwhile; one no decoder helper could read is not stored.
[[nodiscard]] MediaReading readMediaFile(const std::string& path, MediaFingerprintStore* store = nullptr);
// The same with `compute` standing for the decoding when the store does not know the file.
[[nodiscard]] MediaReading readMediaFile(const std::string& path, MediaFingerprintStore* store,
                                         const std::function<MediaReading()>& compute);
// The fingerprint alone: none for other files and for files that cannot be decoded.
[[nodiscard]] std::optional<MediaFingerprint> mediaFileFingerprint(const std::string& path,
                                                                   MediaFingerprintStore* store = nullptr);
// The same, with `compute` standing for the decoding when the store does not know the file.
[[nodiscard]] std::optional<MediaFingerprint> mediaFileFingerprint(
    const std::string& path, MediaFingerprintStore* store,
    const std::function<std::optional<MediaFingerprint>()>& compute);

class MediaFingerprintQueue {
public:
    // Without a pool nothing starts early: take() computes.
    explicit MediaFingerprintQueue(platform::Executor* pool, MediaFingerprintStore* store = nullptr)
        : pool_(pool), store_(store) {}

    // Whole-file digests are read through `reader`, kept from earlier scans where it has a store.
    // Before the first add().
    void setDigestReader(DigestReader reader) { reader_ = std::make_shared<const DigestReader>(std::move(reader)); }

    // Starts fingerprinting the file on the pool. From one thread, never
    // while take() runs.
    void add(const std::string& path, std::int64_t sizeBytes);
    // The file's fingerprint, computed now when nobody has started it. Safe
    // from several threads at once.
    [[nodiscard]] std::optional<MediaFingerprint> take(const std::string& path) const { return takeReading(path).fingerprint; }
    // The same with why a file has none.
    [[nodiscard]] MediaReading takeReading(const std::string& path) const;
    // The reading of `path` is done: taking it waits for nothing.
    [[nodiscard]] bool isReady(const std::string& path) const;
    // The whole-file digests computed to find copies, by path; none where a
    // file could not be read. Once every file was taken.
    [[nodiscard]] std::unordered_map<std::string, std::optional<std::string>> wholeDigests() const;
    // Forgets every file; jobs still queued on the pool find nothing to do.
    void clear() {
        slots_.clear();
        bySize_.clear();
    }

private:
    struct Slot;

    platform::Executor* pool_;
    MediaFingerprintStore* store_;
    // Shared with the jobs still queued on the pool.
    std::shared_ptr<const DigestReader> reader_ = std::make_shared<const DigestReader>();
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
    // The files added so far by size, pictures apart from videos, in the order they came.
    std::map<std::pair<std::int64_t, bool>, std::vector<std::shared_ptr<Slot>>> bySize_;
};

}  // namespace zentrel::scanners
