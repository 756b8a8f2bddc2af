#pragma once
// Finds duplicate files in the user's own folders: a walk collects files of
// at least a minimum size, the exact pass groups non-media files of one size
// and one content digest, and the similar-media pass groups pictures and
// videos. Every group has one keeper; the groups that free the most come
// first. It deletes and writes nothing. Synchronous: the engine runs it on its
// serial executor.

#include "model/DuplicateGroup.hpp"
#include "platform/concurrency/Executor.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/text/Date.hpp"
#include "scanners/duplicates/DigestReader.hpp"
#include "scanners/duplicates/MediaSkipCounts.hpp"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentrel::scanners {

struct ScanCandidate {
    std::string path;
    std::int64_t sizeBytes = 0;
    std::optional<platform::Date> modifiedAt;
    bool isMedia = false;
    // Other names of the file lie outside the candidates: removing this one frees nothing.
    bool hasOtherLinks = false;
    // The file's key as the walk found it, when the file system tells its times.
    std::optional<FileKey> key;

    bool operator==(const ScanCandidate&) const = default;
};

// One file after a pass fingerprinted it.
struct HashedCandidate {
    std::string path;
    std::int64_t sizeBytes = 0;
    std::optional<platform::Date> modifiedAt;
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::uint64_t perceptualHash = 0;
    std::uint64_t perceptualHashSecondary = 0;
    std::string structuralDigest;
    model::DuplicateKind kind = model::DuplicateKind::documentHash;
    bool hasOtherLinks = false;
    // The file as the walk found it, with the digest read from it where the pass knows one: the state the
    // pass compared, which the scan checks again once every read is done.
    std::optional<model::ScannedContent> scanned;
};

// What the walk found of a candidate, with the whole content's digest where known; none without its key.
[[nodiscard]] std::optional<model::ScannedContent> scannedAtWalk(const ScanCandidate& candidate,
                                                                 std::optional<std::string> sha256 = std::nullopt);

// Where the walk stopped because it held as many candidates as allowed.
struct CandidateLimitStop {
    std::size_t limit = 0;
    // The first entry the walk did not take.
    std::string stoppedAt;
    // The roots after the one it stopped in, never walked.
    std::vector<std::string> rootsNotReached;

    bool operator==(const CandidateLimitStop&) const = default;
};

// A size shared by more files than the exact pass compares: only the first
// `compared` of them, in walk order, were hashed.
struct CappedSizeGroup {
    std::int64_t sizeBytes = 0;
    std::size_t files = 0;
    std::size_t compared = 0;

    bool operator==(const CappedSizeGroup&) const = default;
};

struct DuplicateScanResult {
    // Larger reclaimable bytes first.
    std::vector<model::DuplicateGroup> groups;
    // Present when the candidate limit ended the walk early: files past it were never compared.
    std::optional<CandidateLimitStop> candidateLimit;
    // The sizes whose files were not all compared, smallest first.
    std::vector<CappedSizeGroup> cappedSizes;
    // Pictures and videos skipped, by reason.
    MediaSkipCounts mediaSkipped;
};

// The pass that groups similar pictures and videos.
class SimilarMediaFinder {
public:
    virtual ~SimilarMediaFinder() = default;
    // The walk hands over each picture or video as it finds it, so work on
    // it may start before the walk ends.
    virtual void mediaFound(const ScanCandidate&) {}
    [[nodiscard]] virtual std::vector<model::DuplicateGroup> findSimilarMedia(
        const std::vector<ScanCandidate>& media) = 0;
    // The pictures and videos the last pass skipped, by reason.
    [[nodiscard]] virtual MediaSkipCounts mediaSkipped() const { return {}; }
};

class DuplicateScanner final {
public:
    struct ScanOptions {
        std::int64_t minFileBytes = 100'000;
        std::size_t maxCandidates = 5000;
        std::size_t maxPerSizeBucket = 12;
        int pHashHammingThreshold = 8;
        double pHashMinDimensionRatio = 0.82;
        // None or empty: Pictures, Documents, Downloads and Desktop of the home folder.
        std::optional<std::vector<std::string>> scanRoots;
    };

    // Without a similar-media finder, pictures and videos form no groups.
    // Files are hashed on the caller's thread and on `workers` (the task
    // pool), when given, one file per job; the roots after the first, and
    // the first folders of every root, are walked there too, while the
    // caller walks the first root.
    DuplicateScanner(ScanOptions options, const platform::FileSystem& fileSystem, std::string home,
                     SimilarMediaFinder* similarMedia = nullptr, platform::Executor* workers = nullptr);

    [[nodiscard]] const ScanOptions& options() const { return options_; }
    // How the exact pass reads files; by default every file is read.
    void setDigestReader(DigestReader reader) { reader_ = std::move(reader); }

    [[nodiscard]] DuplicateScanResult scan();
    // The candidates in walk order; `stop` learns where the candidate limit ended the walk.
    [[nodiscard]] std::vector<ScanCandidate> collectCandidates(std::optional<CandidateLimitStop>* stop = nullptr,
                                                               SimilarMediaFinder* announceMediaTo = nullptr) const;
    // Groups of kind documentHash, in no defined order; `capped` learns the
    // sizes of which more files were found than `maxPerSizeBucket`. The
    // files are read on `width` threads at once, 0 for one per core.
    [[nodiscard]] std::vector<model::DuplicateGroup> findExactDuplicates(
        const std::vector<ScanCandidate>& candidates, std::vector<CappedSizeGroup>* capped = nullptr,
        unsigned width = 0) const;

    [[nodiscard]] static std::map<std::int64_t, std::vector<ScanCandidate>> bucketBySize(
        const std::vector<ScanCandidate>& candidates);
    // None for an empty list.
    [[nodiscard]] static std::optional<model::DuplicateGroup> makeGroup(const std::vector<HashedCandidate>& members,
                                                                        model::DuplicateKind kind);
    // Larger reclaimable bytes first; equal ones keep their order.
    static void sortByReclaimableBytes(std::vector<model::DuplicateGroup>& groups);
    // The bytes that removing every member but the keeper frees.
    [[nodiscard]] static std::int64_t reclaimableBytes(const model::DuplicateGroup& group);

private:
    // What a part of the walk gives (a root, or all below one of its folders), listed before the
    // candidates of the parts before it are known.
    struct Listing {
        struct Found {
            ScanCandidate candidate;
            std::pair<std::uint64_t, std::uint64_t> identity;
        };
        // A folder of a root whose contents are listed apart.
        struct Apart {
            std::size_t listing = 0;
            std::string path;
            platform::WalkOptions walkOptions;
        };
        struct Item {
            std::optional<Found> found;
            std::optional<Apart> apart;
            // The walk's entry after this one and all below it, where the walk stops when the limit was
            // reached just before.
            std::optional<std::string> nextEntry;
        };
        std::optional<std::string> firstEntry;
        // In walk order, each file once, no more than the limit.
        std::vector<Item> items;
        // Cut short because too much was listed ahead: listed again in its turn.
        bool cutShort = false;
    };
    struct ListingsAhead;

    [[nodiscard]] std::vector<std::string> roots() const;
    // Forgets what the scan recorded of a member that changed since the walk: a change during or after its
    // read leaves its content unknown.
    void forgetChangedSinceWalk(std::vector<model::DuplicateGroup>& groups) const;
    // Walks a root, or below one of its folders, until the walk ends or `giveUp` is set. With `ahead`, the
    // first folders of a root are handed to it to be listed apart, and a folder's listing stops when more
    // than its bound is held ahead.
    [[nodiscard]] Listing list(const std::string& root, const platform::WalkOptions& walkOptions,
                               const std::atomic<bool>& giveUp, ListingsAhead* ahead) const;
    // The members split by whole-file digest where their digest was sampled;
    // only sets of at least two remain.
    [[nodiscard]] static std::vector<std::vector<HashedCandidate>> confirmedByWholeContent(
        const std::vector<HashedCandidate>& members,
        const std::unordered_map<std::string, std::optional<std::string>>& wholeDigests);
    // The files whose size and first 4 KiB another file shares: no other can have a partner.
    [[nodiscard]] std::vector<const ScanCandidate*> withSharedHeads(const std::vector<const ScanCandidate*>& files,
                                                                    unsigned width) const;
    // The digests of `files` by their size band, and the whole-file digests, by path, of those that share
    // a sampled digest with another.
    struct Digests {
        std::vector<std::optional<std::string>> ofFiles;
        std::unordered_map<std::string, std::optional<std::string>> whole;
    };
    [[nodiscard]] Digests digestsOf(const std::vector<const ScanCandidate*>& files, unsigned width) const;

    ScanOptions options_;
    const platform::FileSystem& fileSystem_;
    std::string home_;
    SimilarMediaFinder* similarMedia_;
    platform::Executor* workers_;
    DigestReader reader_;
};

}  // namespace zentrel::scanners
