#include "scanners/duplicates/DuplicateScanner.hpp"

#include "platform/concurrency/AheadOfTurn.hpp"
#include "platform/concurrency/ConcurrentLoop.hpp"
#include "platform/files/FileNames.hpp"
#include "scanners/duplicates/DuplicateKeeperHeuristic.hpp"
#include "scanners/duplicates/FileHashing.hpp"
#include "scanners/media/client/MediaExtensions.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <thread>
#include <unordered_map>

namespace zentrel::scanners {

namespace {

// Folders the walk never enters, by their whole name.
const std::set<std::string, std::less<>> kSkippedFolders = {"node_modules", ".git", "Pods", ".photoslibrary",
                                                            "Photo Booth Library"};
// Disk images, installers, applications and archives are never candidates.
const std::set<std::string, std::less<>> kSkippedExtensions = {"dmg", "pkg", "app", "zip", "tar",
                                                               "gz",  "xz",  "7z",  "rar"};

std::optional<FileKey> walkedKey(const platform::FileAttributes& attributes) {
    if (attributes.changedNanoseconds == 0) return std::nullopt;
    return FileKey{attributes.identity.device, attributes.identity.inode, attributes.size,
                   attributes.modifiedNanoseconds, attributes.changedNanoseconds};
}

// Runs `read` on `width` threads of the workers (0: one per core) for each index of `values` still without
// one: what the store knew was taken on this thread, so a repeat scan wakes no worker.
template <class T>
void forEachUnknown(platform::Executor* workers, unsigned width, const std::vector<std::optional<T>>& values,
                    const std::function<void(std::size_t)>& read) {
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!values[i]) unknown.push_back(i);
    platform::forEachConcurrently(workers, unknown.size(), [&](std::size_t j) { read(unknown[j]); }, width);
}

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<model::ScannedContent> scannedAtWalk(const ScanCandidate& candidate, std::optional<std::string> sha256) {
    if (!candidate.key) return std::nullopt;
    const auto& key = *candidate.key;
    return model::ScannedContent{{key.device, key.inode}, key.sizeBytes, key.modifiedNanoseconds,
                                 key.changedNanoseconds, std::move(sha256)};
}

DuplicateScanner::DuplicateScanner(ScanOptions options, const platform::FileSystem& fileSystem, std::string home,
                                   SimilarMediaFinder* similarMedia, platform::Executor* workers)
    : options_(std::move(options)),
      fileSystem_(fileSystem),
      home_(std::move(home)),
      similarMedia_(similarMedia),
      workers_(workers) {}

DuplicateScanResult DuplicateScanner::scan() {
    DuplicateScanResult result;
    auto candidates = collectCandidates(&result.candidateLimit, similarMedia_);
    // The pictures and videos move out; the others stay where they are, in walk order.
    std::vector<ScanCandidate> media;
    media.reserve(static_cast<std::size_t>(
        std::count_if(candidates.begin(), candidates.end(), [](const auto& candidate) { return candidate.isMedia; })));
    for (auto& candidate : candidates)
        if (candidate.isMedia) media.push_back(std::move(candidate));
    std::erase_if(candidates, [](const auto& candidate) { return candidate.isMedia; });
    auto others = std::move(candidates);
    // The decoder helpers fingerprint the pictures meanwhile: the hashing takes half the cores beside them.
    const unsigned width = similarMedia_ && !media.empty() ? std::max(2u, std::thread::hardware_concurrency() / 2) : 0;

    auto groups = findExactDuplicates(others, &result.cappedSizes, width);
    if (similarMedia_) {
        auto similar = similarMedia_->findSimilarMedia(media);
        result.mediaSkipped = similarMedia_->mediaSkipped();
        groups.insert(groups.end(), std::make_move_iterator(similar.begin()), std::make_move_iterator(similar.end()));
    }
    forgetChangedSinceWalk(groups);
    sortByReclaimableBytes(groups);
    result.groups = std::move(groups);
    return result;
}

void DuplicateScanner::forgetChangedSinceWalk(std::vector<model::DuplicateGroup>& groups) const {
    for (auto& group : groups) {
        for (auto& member : group.members) {
            if (!member.scanned) continue;
            const auto now = fileSystem_.attributes(member.path);
            const auto& scanned = *member.scanned;
            if (!now || !now->isRegularFile() || walkedKey(*now) != FileKey{scanned.identity.device, scanned.identity.inode,
                                                                             scanned.sizeBytes, scanned.modifiedNanoseconds,
                                                                             scanned.changedNanoseconds})
                member.scanned.reset();
        }
    }
}

std::vector<std::string> DuplicateScanner::roots() const {
    if (options_.scanRoots && !options_.scanRoots->empty()) return *options_.scanRoots;
    return {home_ + "/Pictures", home_ + "/Documents", home_ + "/Downloads", home_ + "/Desktop"};
}

// The listings of the walk's parts: the roots', and those of the first folders of each root, walked apart
// on the workers. What the folders' listings hold ahead of their turn is bounded; past that a folder is
// listed again in its turn.
struct DuplicateScanner::ListingsAhead {
    static constexpr std::size_t kFoldersApartPerRoot = 64;

    ListingsAhead(platform::Executor* workers, std::size_t limit)
        : folders(workers), roots(workers), bound(2 * limit) {}

    // Declared first, gone last: the roots' listings add to it.
    platform::AheadOfTurn<Listing> folders;
    platform::AheadOfTurn<Listing> roots;
    std::atomic<std::size_t> held{0};
    const std::size_t bound;
};

std::vector<ScanCandidate> DuplicateScanner::collectCandidates(std::optional<CandidateLimitStop>* stop,
                                                              SimilarMediaFinder* announceMediaTo) const {
    const auto walked = roots();
    // This thread lists the first root, the workers meanwhile the others and the first folders of each;
    // the candidates are then taken in walk order, as one walk would find them.
    ListingsAhead ahead(workers_, options_.maxCandidates);
    const platform::WalkOptions walkOptions{.skipHiddenEntries = true, .skipPackageContents = true};
    for (std::size_t i = 0; i < walked.size(); ++i) {
        ahead.roots.add([&, i](const std::atomic<bool>& giveUp) { return list(walked[i], walkOptions, giveUp, &ahead); },
                        i > 0);
    }
    std::vector<ScanCandidate> candidates;
    // One file reached twice (overlapping roots, a hard link) is one candidate,
    // so a keeper is never offered as its own duplicate.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    const auto limitReached = [&] { return candidates.size() >= options_.maxCandidates; };
    // Takes a candidate; whether the limit is now reached.
    const auto take = [&](Listing::Found& found) {
        if (!seen.insert(found.identity).second) return false;
        candidates.push_back(std::move(found.candidate));
        if (announceMediaTo && candidates.back().isMedia) announceMediaTo->mediaFound(candidates.back());
        return limitReached();
    };
    std::size_t root = 0;
    const auto stoppedAt = [&](const std::string& entry) {
        if (stop) {
            *stop = CandidateLimitStop{options_.maxCandidates, entry, {}};
            std::copy_if(walked.begin() + static_cast<std::ptrdiff_t>(root) + 1, walked.end(),
                         std::back_inserter((*stop)->rootsNotReached),
                         [&](const auto& later) { return fileSystem_.exists(later); });
        }
        return candidates;
    };
    const std::atomic<bool> neverGiveUp{false};
    for (; root < walked.size(); ++root) {
        auto listing = ahead.roots.take(root);
        if (limitReached() && listing.firstEntry) return stoppedAt(*listing.firstEntry);
        // Once the limit is reached, the walk stops at the next entry: within this part, or after it.
        for (auto& item : listing.items) {
            if (item.found && take(*item.found)) {
                if (item.nextEntry) return stoppedAt(*item.nextEntry);
                break;
            }
            if (!item.apart) continue;
            auto below = ahead.folders.take(item.apart->listing);
            if (below.cutShort) below = list(item.apart->path, item.apart->walkOptions, neverGiveUp, nullptr);
            for (auto& inside : below.items) {
                if (!take(*inside.found)) continue;
                if (inside.nextEntry) return stoppedAt(*inside.nextEntry);
                if (item.nextEntry) return stoppedAt(*item.nextEntry);
                break;
            }
            if (limitReached()) break;
        }
    }
    return candidates;
}

DuplicateScanner::Listing DuplicateScanner::list(const std::string& root, const platform::WalkOptions& walkOptions,
                                                 const std::atomic<bool>& giveUp, ListingsAhead* ahead) const {
    Listing listing;
    // A folder below a root comes with its identity, which its walk checks.
    const bool isRoot = !walkOptions.rootIdentity;
    if (isRoot && !fileSystem_.exists(root)) return listing;
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    std::size_t found = 0, foldersApart = 0;
    auto walk = fileSystem_.walk(root, walkOptions);
    while (walk && !giveUp.load(std::memory_order_relaxed)) {
        auto entry = walk->next();
        if (!entry) break;
        if (!listing.firstEntry) listing.firstEntry = entry->path;
        if (!listing.items.empty() && !listing.items.back().nextEntry) listing.items.back().nextEntry = entry->path;
        // The earlier parts' files met again here are at most as many as they gave, so the limit's worth of
        // this part's own files always reaches the limit.
        if (found >= options_.maxCandidates) break;
        const auto extension = lowercasedPathExtension(entry->path);
        if (extension == "photoslibrary") {
            walk->skipDescendants();
            continue;
        }
        if (entry->attributes.isDirectory()) {
            if (kSkippedFolders.contains(lastComponent(entry->path))) {
                walk->skipDescendants();
            } else if (isRoot && ahead && entry->depth == 1 && foldersApart < ListingsAhead::kFoldersApartPerRoot &&
                       !platform::isPackageName(entry->name)) {
                // Listed apart as this walk would go on below it: no link followed, the root not entered again.
                walk->skipDescendants();
                ++foldersApart;
                auto below = walkOptions;
                below.rootIdentity = entry->attributes.identity;
                below.above = {walk->identityOfRoot()};
                const auto index = ahead->folders.add([this, ahead, path = entry->path, below](const std::atomic<bool>& stopping) {
                    return list(path, below, stopping, ahead);
                });
                listing.items.push_back({std::nullopt, Listing::Apart{index, entry->path, below}, std::nullopt});
            }
            continue;
        }
        if (kSkippedExtensions.contains(extension)) continue;
        // Links and special files are never candidates: only what a clean may remove as a file.
        if (!entry->attributes.isRegularFile() || entry->attributes.size < options_.minFileBytes) continue;
        const auto& identity = entry->attributes.identity;
        if (!seen.emplace(identity.device, identity.inode).second) continue;
        if (!isRoot && ahead && ahead->held.fetch_add(1, std::memory_order_relaxed) >= ahead->bound) {
            listing.cutShort = true;
            break;
        }
        ++found;
        listing.items.push_back({Listing::Found{{entry->path, entry->attributes.size, entry->attributes.modificationDate,
                                                 isMediaExtension(extension), entry->attributes.linkCount > 1,
                                                 walkedKey(entry->attributes)},
                                                {identity.device, identity.inode}},
                                 std::nullopt, std::nullopt});
    }
    return listing;
}

std::map<std::int64_t, std::vector<ScanCandidate>> DuplicateScanner::bucketBySize(
    const std::vector<ScanCandidate>& candidates) {
    std::map<std::int64_t, std::vector<ScanCandidate>> buckets;
    for (const auto& candidate : candidates) buckets[candidate.sizeBytes].push_back(candidate);
    return buckets;
}

std::vector<model::DuplicateGroup> DuplicateScanner::findExactDuplicates(const std::vector<ScanCandidate>& candidates,
                                                                         std::vector<CappedSizeGroup>* capped,
                                                                         unsigned width) const {
    // The files to hash: the first of each size shared by at least two. The
    // rest of a larger set is never compared, and said so.
    std::map<std::int64_t, std::vector<const ScanCandidate*>> bySize;
    for (const auto& candidate : candidates) bySize[candidate.sizeBytes].push_back(&candidate);
    std::vector<const ScanCandidate*> hashed;
    for (const auto& [size, bucket] : bySize) {
        if (bucket.size() < 2) continue;
        const auto compared = std::min(bucket.size(), options_.maxPerSizeBucket);
        hashed.insert(hashed.end(), bucket.begin(), bucket.begin() + static_cast<std::ptrdiff_t>(compared));
        if (capped && compared < bucket.size()) capped->push_back({size, bucket.size(), compared});
    }
    hashed = withSharedHeads(hashed, width);
    const auto [digests, wholeDigests] = digestsOf(hashed, width);

    std::map<std::string, std::vector<HashedCandidate>> byDigest;
    for (std::size_t i = 0; i < hashed.size(); ++i) {
        if (!digests[i]) continue;  // vanished or unreadable since the walk
        const auto& candidate = *hashed[i];
        // A sampled digest is not the whole content's.
        auto sha256 = digests[i];
        if (isSampledDigestSize(candidate.sizeBytes)) {
            const auto whole = wholeDigests.find(candidate.path);
            sha256 = whole == wholeDigests.end() ? std::nullopt : whole->second;
        }
        byDigest["sha:" + *digests[i]].push_back({.path = candidate.path,
                                                  .sizeBytes = candidate.sizeBytes,
                                                  .modifiedAt = candidate.modifiedAt,
                                                  .kind = model::DuplicateKind::documentHash,
                                                  .hasOtherLinks = candidate.hasOtherLinks,
                                                  .scanned = scannedAtWalk(candidate, std::move(sha256))});
    }
    std::vector<model::DuplicateGroup> groups;
    for (const auto& [key, members] : byDigest) {
        if (members.size() < 2) continue;
        for (const auto& confirmed : confirmedByWholeContent(members, wholeDigests)) {
            if (auto group = makeGroup(confirmed, model::DuplicateKind::documentHash)) groups.push_back(std::move(*group));
        }
    }
    return groups;
}

std::vector<const ScanCandidate*> DuplicateScanner::withSharedHeads(const std::vector<const ScanCandidate*>& files,
                                                                   unsigned width) const {
    std::vector<std::optional<std::uint64_t>> heads(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) heads[i] = reader_.knownHead(files[i]->key);
    forEachUnknown(workers_, width, heads, [&](std::size_t i) { heads[i] = reader_.head(files[i]->path, files[i]->key); });
    std::map<std::pair<std::int64_t, std::uint64_t>, int> sharing;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (heads[i]) ++sharing[{files[i]->sizeBytes, *heads[i]}];
    std::vector<const ScanCandidate*> kept;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (heads[i] && sharing[{files[i]->sizeBytes, *heads[i]}] > 1) kept.push_back(files[i]);
    return kept;
}

DuplicateScanner::Digests DuplicateScanner::digestsOf(const std::vector<const ScanCandidate*>& files,
                                                     unsigned width) const {
    Digests digests{std::vector<std::optional<std::string>>(files.size()), {}};
    auto& ofFiles = digests.ofFiles;
    for (std::size_t i = 0; i < files.size(); ++i) ofFiles[i] = reader_.knownDigest(files[i]->key);
    const auto digest = [&](std::size_t i) {
        ofFiles[i] = reader_.digest(files[i]->path, files[i]->sizeBytes, files[i]->key);
    };
    // Middle-sized files are sampled first: the sets that share samples are then read whole beside the
    // other files' digests, so that the longest reads do not start after them.
    std::vector<std::size_t> sampled, others;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!ofFiles[i]) (isSampledDigestSize(files[i]->sizeBytes) ? sampled : others).push_back(i);
    platform::forEachConcurrently(workers_, sampled.size(), [&](std::size_t j) { digest(sampled[j]); }, width);
    std::map<std::string, std::vector<std::size_t>> bySample;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (ofFiles[i] && isSampledDigestSize(files[i]->sizeBytes)) bySample[*ofFiles[i]].push_back(i);
    std::vector<std::string> paths;
    for (const auto& [sample, members] : bySample)
        if (members.size() >= 2)
            for (const auto i : members) paths.push_back(files[i]->path);
    std::vector<std::optional<std::string>> whole(paths.size());
    std::vector<std::size_t> unknownWhole;
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (!(whole[k] = reader_.knownWhole(paths[k]))) unknownWhole.push_back(k);
    platform::forEachConcurrently(
        workers_, unknownWhole.size() + others.size(),
        [&](std::size_t j) {
            if (j < unknownWhole.size()) {
                whole[unknownWhole[j]] = reader_.whole(paths[unknownWhole[j]]);
            } else {
                digest(others[j - unknownWhole.size()]);
            }
        },
        width);
    for (std::size_t k = 0; k < paths.size(); ++k) digests.whole.emplace(std::move(paths[k]), std::move(whole[k]));
    return digests;
}

std::vector<std::vector<HashedCandidate>> DuplicateScanner::confirmedByWholeContent(
    const std::vector<HashedCandidate>& members,
    const std::unordered_map<std::string, std::optional<std::string>>& wholeDigests) {
    // A digest over samples only narrows the field: files that differ in the
    // middle share it, so such files are compared by their whole contents.
    if (!isSampledDigestSize(members.front().sizeBytes)) return {members};
    std::map<std::string, std::vector<HashedCandidate>> byWholeDigest;
    for (const auto& member : members) {
        const auto found = wholeDigests.find(member.path);
        if (found != wholeDigests.end() && found->second) byWholeDigest[*found->second].push_back(member);
    }
    std::vector<std::vector<HashedCandidate>> confirmed;
    for (auto& [digest, same] : byWholeDigest)
        if (same.size() >= 2) confirmed.push_back(std::move(same));
    return confirmed;
}

std::optional<model::DuplicateGroup> DuplicateScanner::makeGroup(const std::vector<HashedCandidate>& members,
                                                                 model::DuplicateKind kind) {
    std::vector<DuplicateKeeperHeuristic::Candidate> candidates;
    for (const auto& member : members) {
        candidates.push_back({member.path, member.sizeBytes, member.modifiedAt,
                              member.pixelWidth ? std::optional<std::int64_t>(*member.pixelWidth) : std::nullopt,
                              member.pixelHeight ? std::optional<std::int64_t>(*member.pixelHeight) : std::nullopt});
    }
    const auto keeper = kind == model::DuplicateKind::perceptualImage
                            ? DuplicateKeeperHeuristic::pickKeeperOfSimilarPictures(candidates)
                            : DuplicateKeeperHeuristic::pickKeeper(candidates);
    if (!keeper) return std::nullopt;

    std::vector<std::string> paths;
    for (const auto& member : members) paths.push_back(member.path);
    std::sort(paths.begin(), paths.end());
    std::string joined;
    for (const auto& path : paths) joined += (joined.empty() ? "" : "|") + path;

    model::DuplicateGroup group;
    group.id = std::to_string(static_cast<std::int64_t>(std::hash<std::string>{}(joined)));
    group.kind = kind;
    for (const auto& member : members) {
        group.members.push_back({member.path, member.path, member.sizeBytes, member.modifiedAt, member.pixelWidth,
                                 member.pixelHeight, member.path == *keeper, member.hasOtherLinks, std::nullopt,
                                 member.scanned});
    }
    return group;
}

std::int64_t DuplicateScanner::reclaimableBytes(const model::DuplicateGroup& group) {
    std::int64_t total = 0;
    for (const auto& member : group.members)
        if (!member.isKeeper) total += member.reclaimableBytes();
    return total;
}

void DuplicateScanner::sortByReclaimableBytes(std::vector<model::DuplicateGroup>& groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return reclaimableBytes(a) > reclaimableBytes(b); });
}

}  // namespace zentrel::scanners
