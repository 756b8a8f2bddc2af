#pragma once
// Groups pictures and videos that look alike although their bytes differ (a
// resaved or recompressed copy, or one resized to no less than 82 % of the
// other's sides). Files gather into clusters in which every pair matches. A
// group whose members all hold the same bytes is a group of exact copies,
// also of files that cannot be decoded.

#include "platform/concurrency/TaskPool.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/MediaFingerprintQueue.hpp"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace zentrel::scanners {

class SimilarMediaPass final : public SimilarMediaFinder {
public:
    // Only the limit of the hash distance and of the side ratio are read.
    // With `workers` (the task pool), files are handed to the decoder
    // helpers from the moment the walk finds them, by threads of the pass's
    // own, one per request the helpers take at once, so that the workers stay
    // free for the hashing; without, on the caller's thread. The clusters
    // keep the files' order. With a store, fingerprints kept from earlier
    // scans stand for files that did not change.
    explicit SimilarMediaPass(DuplicateScanner::ScanOptions options, platform::Executor* workers = nullptr,
                              MediaFingerprintStore* store = nullptr);
    // Drops the files not yet handed over and waits for those that are.
    ~SimilarMediaPass() override;
    SimilarMediaPass(const SimilarMediaPass&) = delete;
    SimilarMediaPass& operator=(const SimilarMediaPass&) = delete;

    // Whole-file digests are read through `reader`: with its store, a repeat scan reads no unchanged file.
    // Before the walk.
    void setDigestReader(const DigestReader& reader) {
        reader_ = reader;
        fingerprints_.setDigestReader(reader);
    }

    void mediaFound(const ScanCandidate& candidate) override { fingerprints_.add(candidate.path, candidate.sizeBytes); }
    [[nodiscard]] std::vector<model::DuplicateGroup> findSimilarMedia(const std::vector<ScanCandidate>& media) override;
    [[nodiscard]] MediaSkipCounts mediaSkipped() const override { return mediaSkipped_; }

    // Whether two fingerprinted files match, the first deciding rule winning.
    [[nodiscard]] bool isSimilarMedia(const HashedCandidate& a, const HashedCandidate& b) const;

    // Files of one coding that look alike but differ in size by less than this share are kept apart.
    static constexpr double kSizeRatioLimit = 0.98;

private:
    // Byte-identical files match whatever they show; a sampled digest would
    // take files that differ in the middle for identical, so the whole
    // content is compared, each file read once per pass.
    [[nodiscard]] const std::optional<std::string>& wholeDigest(const std::string& path) const;
    // Digests, side by side, the files whose size another file shares.
    void digestFilesOfSharedSizes(const std::vector<HashedCandidate>& hashed);
    // Notes in each member's scanned state the whole digest this pass read of it.
    void withWholeDigests(std::vector<HashedCandidate>& members) const;
    [[nodiscard]] bool allSameBytes(const std::vector<HashedCandidate>& members) const;
    // Groups of the files that hold the same bytes.
    [[nodiscard]] std::vector<model::DuplicateGroup> exactCopiesAmong(const std::vector<HashedCandidate>& files);

    DuplicateScanner::ScanOptions options_;
    platform::Executor* workers_;
    // Waiting on the helpers takes no processor, so these are apart from the workers.
    std::unique_ptr<platform::TaskPool> decoderFeeders_;
    MediaFingerprintQueue fingerprints_;
    DigestReader reader_;
    mutable std::unordered_map<std::string, std::optional<std::string>> wholeDigests_;
    MediaSkipCounts mediaSkipped_;
    // Told to end once every file was read; reaped when the pass ends.
    bool helpersEnding_ = false;
};

}  // namespace zentrel::scanners
