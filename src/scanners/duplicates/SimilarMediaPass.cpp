/*
 * Turns media candidates into duplicate groups. First it collects each file's reading from the
 * fingerprint queue: ready ones at once, the rest concurrently on the workers. It then winds down
 * the decoder feeders and helpers. Files without a fingerprint can only join exact-copy groups by
 * whole-file digest. Fingerprinted files are clustered greedily with `isSimilarMedia`.
 * `wholeDigests_` serves as one cache of whole-file digests by path: it is filled from the queue,
 * in batches by `digestFilesOfSharedSizes`, and one file at a time by `wholeDigest`.
 */
#include "scanners/duplicates/SimilarMediaPass.hpp"

#include "platform/concurrency/ConcurrentLoop.hpp"
#include "scanners/media/client/DecoderHelperPool.hpp"
#include "scanners/media/client/MediaExtensions.hpp"

#include <algorithm>
#include <bit>
#include <map>
#include <set>

namespace zentrel::scanners {

namespace {

// Always in (0, 1] for positive values; for example, widths 3000 and 4000 give 0.75.
double ratio(double a, double b) { return std::min(a, b) / std::max(a, b); }

// The coding a file's extension names, its other spellings as one.
std::string codingOf(const std::string& path) {
    const auto extension = lowercasedPathExtension(path);
    if (extension == "jpeg") return "jpg";
    if (extension == "tif") return "tiff";
    if (extension == "heif") return "heic";
    // Lets a .mov and an .mp4 look-alike count as one coding in the size-ratio rule of
    // `isSimilarMedia`.
    if (extension == "mov" || extension == "m4v") return "mp4";
    return extension;
}

}  // namespace

// The feeder pool is sized to the helper pool's `requestsAtOnce`. Without workers there is no
// feeder pool, so the queue gets no pool and every take decodes on the thread that asks.
SimilarMediaPass::SimilarMediaPass(DuplicateScanner::ScanOptions options, platform::Executor* workers,
                                   MediaFingerprintStore* store)
    : options_(std::move(options)),
      workers_(workers),
      decoderFeeders_(workers ? std::make_unique<platform::TaskPool>(
                                    static_cast<unsigned>(DecoderHelperPool::shared().requestsAtOnce()))
                              : nullptr),
      fingerprints_(decoderFeeders_.get(), store) {}

SimilarMediaPass::~SimilarMediaPass() {
    // Cancelling first keeps queued decodes from starting. Idle helpers are ended only when
    // `findSimilarMedia` has begun ending them.
    if (decoderFeeders_) decoderFeeders_->cancel();
    if (helpersEnding_) DecoderHelperPool::shared().endIdleHelpers();
}

std::vector<model::DuplicateGroup> SimilarMediaPass::findSimilarMedia(const std::vector<ScanCandidate>& media) {
    std::vector<MediaReading> readings(media.size());
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < media.size(); ++i) {
        // Taking ready readings first lets the concurrent loop below cover only the files still
        // being decoded or never started.
        if (fingerprints_.isReady(media[i].path)) {
            readings[i] = fingerprints_.takeReading(media[i].path);
        } else {
            waiting.push_back(i);
        }
    }
    platform::forEachConcurrently(workers_, waiting.size(), [&](std::size_t j) {
        readings[waiting[j]] = fingerprints_.takeReading(media[waiting[j]].path);
    });
    // Digests read to find copies serve the matching too.
    wholeDigests_.merge(fingerprints_.wholeDigests());
    // Clearing comes after the digests are merged, because it forgets the files they belong to.
    // The merge keeps any digest already cached under the same path.
    fingerprints_.clear();
    // The feeding threads and the helpers end beside what follows; a later call decodes on the threads
    // that ask.
    if (decoderFeeders_) decoderFeeders_->endWhenEmpty();
    DecoderHelperPool::shared().beginEndingIdleHelpers();
    helpersEnding_ = true;
    std::vector<HashedCandidate> hashed, unread;
    // The counts are reset on each call, so they describe only the latest pass.
    mediaSkipped_ = {};
    for (std::size_t i = 0; i < media.size(); ++i) {
        const auto& candidate = media[i];
        const auto& fingerprint = readings[i].fingerprint;
        // A file with no fingerprint stays as an `exactBytes` candidate, and its skip reason is
        // counted.
        if (!fingerprint) {
            unread.push_back({.path = candidate.path,
                              .sizeBytes = candidate.sizeBytes,
                              .modifiedAt = candidate.modifiedAt,
                              .kind = model::DuplicateKind::exactBytes,
                              .hasOtherLinks = candidate.hasOtherLinks,
                              .scanned = scannedAtWalk(candidate)});
            mediaSkipped_.add(readings[i].skipped);
            continue;
        }
        hashed.push_back({candidate.path, candidate.sizeBytes, candidate.modifiedAt,
                          static_cast<int>(fingerprint->pixelWidth), static_cast<int>(fingerprint->pixelHeight),
                          fingerprint->perceptualHash, fingerprint->perceptualHashSecondary,
                          fingerprint->structuralDigest, fingerprint->kind, candidate.hasOtherLinks,
                          scannedAtWalk(candidate)});
    }

    // Digests files of shared sizes ahead of clustering, concurrently, so the size check in
    // `isSimilarMedia` mostly finds them already cached.
    digestFilesOfSharedSizes(hashed);
    auto groups = exactCopiesAmong(unread);

    // A file joins the first cluster all of whose members it matches.
    std::vector<std::vector<HashedCandidate>> clusters;
    // Clustering depends on order: if A matches B and B matches C but A does not match C, then A
    // and B form one cluster and C starts its own.
    for (const auto& candidate : hashed) {
        auto cluster = std::find_if(clusters.begin(), clusters.end(), [&](const auto& members) {
            return std::all_of(members.begin(), members.end(),
                               [&](const auto& member) { return isSimilarMedia(candidate, member); });
        });
        if (cluster == clusters.end()) {
            clusters.push_back({candidate});
        } else {
            cluster->push_back(candidate);
        }
    }

    for (const auto& cluster : clusters) {
        // A path that appears twice is counted once, and a cluster needs two distinct paths to
        // become a group.
        std::vector<HashedCandidate> distinct;
        std::set<std::string> paths;
        for (const auto& member : cluster)
            if (paths.insert(member.path).second) distinct.push_back(member);
        if (distinct.size() < 2) continue;
        // A cluster whose members all hold the same bytes becomes an exact group; otherwise it
        // takes its first member's kind.
        const auto kind = allSameBytes(distinct) ? model::DuplicateKind::exactBytes : distinct.front().kind;
        withWholeDigests(distinct);
        if (auto group = DuplicateScanner::makeGroup(distinct, kind)) groups.push_back(std::move(*group));
    }
    return groups;
}

// Expects at least one member, since it reads `front()`.
bool SimilarMediaPass::allSameBytes(const std::vector<HashedCandidate>& members) const {
    const auto& first = members.front();
    // Files of other sizes differ: none is read to tell.
    if (!std::all_of(members.begin() + 1, members.end(),
                     [&](const auto& member) { return member.sizeBytes == first.sizeBytes; }))
        return false;
    // An unreadable first file has no digest, so the members do not count as the same bytes.
    const auto& digest = wholeDigest(first.path);
    return digest && std::all_of(members.begin() + 1, members.end(),
                                 [&](const auto& member) { return wholeDigest(member.path) == digest; });
}

// Groups files by size and digest together. Files without a digest and repeated paths are skipped,
// and groups of one are dropped.
std::vector<model::DuplicateGroup> SimilarMediaPass::exactCopiesAmong(const std::vector<HashedCandidate>& files) {
    digestFilesOfSharedSizes(files);
    std::map<std::pair<std::int64_t, std::string>, std::vector<HashedCandidate>> byContent;
    std::set<std::string> paths;
    for (const auto& file : files) {
        const auto found = wholeDigests_.find(file.path);
        if (found != wholeDigests_.end() && found->second && paths.insert(file.path).second)
            byContent[{file.sizeBytes, *found->second}].push_back(file);
    }
    std::vector<model::DuplicateGroup> groups;
    for (auto& [content, copies] : byContent) {
        if (copies.size() < 2) continue;
        withWholeDigests(copies);
        if (auto group = DuplicateScanner::makeGroup(copies, model::DuplicateKind::exactBytes)) groups.push_back(std::move(*group));
    }
    return groups;
}

// Copies each cached digest into the member's scanned record, including none for a file that could
// not be read.
void SimilarMediaPass::withWholeDigests(std::vector<HashedCandidate>& members) const {
    for (auto& member : members) {
        const auto found = wholeDigests_.find(member.path);
        if (member.scanned && found != wholeDigests_.end()) member.scanned->sha256 = found->second;
    }
}

// Only sizes held by two or more files are worth reading: sizes 10, 10 and 20 queue just the two
// 10-byte files. Digests the reader already knows are used first, and the rest are read
// concurrently.
void SimilarMediaPass::digestFilesOfSharedSizes(const std::vector<HashedCandidate>& hashed) {
    std::unordered_map<std::int64_t, int> filesOfSize;
    for (const auto& candidate : hashed) ++filesOfSize[candidate.sizeBytes];
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const auto& candidate : hashed) {
        if (filesOfSize[candidate.sizeBytes] > 1 && !wholeDigests_.contains(candidate.path) &&
            seen.insert(candidate.path).second) {
            paths.push_back(candidate.path);
        }
    }
    std::vector<std::optional<std::string>> digests(paths.size());
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!(digests[i] = reader_.knownWhole(paths[i]))) unknown.push_back(i);
    platform::forEachConcurrently(workers_, unknown.size(),
                                  [&](std::size_t j) { digests[unknown[j]] = reader_.whole(paths[unknown[j]]); });
    // `emplace` never replaces a digest already cached under that path.
    for (std::size_t i = 0; i < paths.size(); ++i) wholeDigests_.emplace(std::move(paths[i]), std::move(digests[i]));
}

const std::optional<std::string>& SimilarMediaPass::wholeDigest(const std::string& path) const {
    auto found = wholeDigests_.find(path);
    // A miss reads the file now. References into an unordered_map survive later insertions, so
    // `isSimilarMedia` can keep `first` while `second` is inserted.
    if (found == wholeDigests_.end()) found = wholeDigests_.emplace(path, reader_.whole(path)).first;
    return found->second;
}

bool SimilarMediaPass::isSimilarMedia(const HashedCandidate& a, const HashedCandidate& b) const {
    // Files with the same bytes are similar whatever their fingerprints say.
    if (a.sizeBytes == b.sizeBytes) {
        const auto& first = wholeDigest(a.path);
        const auto& second = wholeDigest(b.path);
        if (first && second && *first == *second) return true;
    }
    // The pixel sizes are optional here, and a missing or non-positive side rules out a match by
    // look.
    if (!a.pixelWidth || !a.pixelHeight || !b.pixelWidth || !b.pixelHeight || *a.pixelWidth < 1 ||
        *a.pixelHeight < 1 || *b.pixelWidth < 1 || *b.pixelHeight < 1) {
        return false;
    }
    // With a limit of 0.9, widths of 1000 and 1200 (ratio 0.83) already fail.
    if (ratio(*a.pixelWidth, *b.pixelWidth) < options_.pHashMinDimensionRatio ||
        ratio(*a.pixelHeight, *b.pixelHeight) < options_.pHashMinDimensionRatio) {
        return false;
    }
    // Equal structural digests are enough, without comparing the perceptual hashes.
    if (a.structuralDigest == b.structuralDigest) return true;
    const int threshold = options_.pHashHammingThreshold;
    // The popcount of the XOR counts the bits that differ; both hashes must stay within the
    // threshold.
    if (std::popcount(a.perceptualHash ^ b.perceptualHash) > threshold ||
        std::popcount(a.perceptualHashSecondary ^ b.perceptualHashSecondary) > threshold) {
        return false;
    }
    // Two shots of one scene from one camera come out near one size, so look-alikes of one coding that close
    // in size stay apart; a copy in another coding is near the other's size only by chance.
    return ratio(static_cast<double>(a.sizeBytes), static_cast<double>(b.sizeBytes)) < kSizeRatioLimit ||
           codingOf(a.path) != codingOf(b.path);
}

}  // namespace zentrel::scanners
