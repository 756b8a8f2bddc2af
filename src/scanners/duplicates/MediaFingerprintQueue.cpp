#include "scanners/duplicates/MediaFingerprintQueue.hpp"

#include "platform/concurrency/Cancellation.hpp"
#include "scanners/duplicates/MediaSkipCounts.hpp"
#include "scanners/media/client/MediaExtensions.hpp"

#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace zentrel::scanners {

namespace {

std::optional<MediaFileKey> keyOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return MediaFileKey::of(status);
}

}  // namespace

MediaReading readMediaFile(const std::string& path, MediaFingerprintStore* store) {
    if (!isMediaExtension(lowercasedPathExtension(path))) return {.skipped = SkipReason::notDecodable};
    return readMediaFile(path, store, [&] { return readMediaFingerprint(path); });
}

MediaReading readMediaFile(const std::string& path, MediaFingerprintStore* store,
                           const std::function<MediaReading()>& compute) {
    const auto before = store ? keyOf(path) : std::nullopt;
    if (!before || !store->trustsKeysOn(before->device)) return compute();
    if (auto known = store->find(*before)) return {.fingerprint = *known, .skipped = store->skipReasonOf(*before)};
    const auto started = store->now();
    auto reading = compute();
    // A file changed while it was read keeps no entry: its next key differs anyway. One not decoded for no
    // fault of its own (no helper, ended from outside, the scan's time up) is asked about again.
    if (isRemembered(reading.skipped) && keyOf(path) == before)
        store->remember(*before, reading.fingerprint, started, reading.skipped);
    return reading;
}

std::optional<MediaFingerprint> mediaFileFingerprint(const std::string& path, MediaFingerprintStore* store) {
    return readMediaFile(path, store).fingerprint;
}

std::optional<MediaFingerprint> mediaFileFingerprint(const std::string& path, MediaFingerprintStore* store,
                                                     const std::function<std::optional<MediaFingerprint>()>& compute) {
    return readMediaFile(path, store, [&] { return MediaReading{.fingerprint = compute()}; }).fingerprint;
}

struct MediaFingerprintQueue::Slot {
    enum State : int { waiting, running, done };

    Slot(std::string file, MediaFingerprintStore* fingerprintStore, std::shared_ptr<const DigestReader> digestReader,
         std::vector<std::shared_ptr<Slot>> sameSize)
        : path(std::move(file)),
          store(fingerprintStore),
          reader(std::move(digestReader)),
          earlierOfSameSize(std::move(sameSize)) {}

    // Computes the fingerprint unless another thread has started it.
    void runIfWaiting() {
        int expected = waiting;
        if (!state.compare_exchange_strong(expected, running)) return;
        try {
            reading = readMediaFile(path, store, [this] { return copiedOrDecoded(); });
        } catch (...) {
            // A file that breaks its decoder has no fingerprint; nobody may wait for ever.
        }
        state.store(done, std::memory_order_release);
        state.notify_all();
    }

    // Finished with what the store has for the file under its present key, on this thread; whether it had it.
    bool finishedFromStore() {
        const auto key = store ? keyOf(path) : std::nullopt;
        if (!key || !store->trustsKeysOn(key->device)) return false;
        auto known = store->find(*key);
        if (!known) return false;
        reading = {.fingerprint = std::move(*known), .skipped = store->skipReasonOf(*key)};
        state.store(done, std::memory_order_release);
        return true;
    }

    MediaReading result() {
        runIfWaiting();
        for (int seen = state.load(std::memory_order_acquire); seen != done;
             seen = state.load(std::memory_order_acquire)) {
            state.wait(seen);
        }
        return reading;
    }

    // The digest of the whole file, computed once by whoever asks first.
    const std::optional<std::string>& digest() {
        std::call_once(digestOnce, [this] {
            wholeDigest = reader->whole(path);
            digestComputed.store(true, std::memory_order_release);
        });
        return wholeDigest;
    }

    const std::string path;
    MediaFingerprintStore* const store;
    const std::shared_ptr<const DigestReader> reader;
    // Only earlier files: a file never waits for one added after it.
    const std::vector<std::shared_ptr<Slot>> earlierOfSameSize;
    std::atomic<int> state{waiting};
    MediaReading reading;
    std::once_flag digestOnce;
    std::optional<std::string> wholeDigest;
    std::atomic<bool> digestComputed{false};

private:
    // An exact copy of an earlier file has its fingerprint: the same bytes decode the same.
    MediaReading copiedOrDecoded() {
        if (!earlierOfSameSize.empty()) {
            if (const auto& mine = digest()) {
                for (const auto& earlier : earlierOfSameSize)
                    if (earlier->digest() == mine) return earlier->result();
            }
        }
        return readMediaFile(path);
    }
};

void MediaFingerprintQueue::add(const std::string& path, std::int64_t sizeBytes) {
    if (!pool_ || slots_.contains(path)) return;
    // The same bytes give the same fingerprint only through the same decoder.
    const bool picture = imageExtensions().contains(lowercasedPathExtension(path));
    auto& sameSize = bySize_[{sizeBytes, picture}];
    auto slot = std::make_shared<Slot>(path, store_, reader_, sameSize);
    sameSize.push_back(slot);
    slots_.emplace(path, slot);
    // What the store knows is taken here: a repeat scan wakes no worker for it.
    // A job still queued when the scan that added it is cancelled does nothing.
    if (!slot->finishedFromStore())
        pool_->submit([slot, scan = platform::currentCancellation()] {
            if (!scan.isCancelled()) slot->runIfWaiting();
        });
}

MediaReading MediaFingerprintQueue::takeReading(const std::string& path) const {
    const auto found = slots_.find(path);
    return found == slots_.end() ? readMediaFile(path, store_) : found->second->result();
}

bool MediaFingerprintQueue::isReady(const std::string& path) const {
    const auto found = slots_.find(path);
    return found != slots_.end() && found->second->state.load(std::memory_order_acquire) == Slot::done;
}

std::unordered_map<std::string, std::optional<std::string>> MediaFingerprintQueue::wholeDigests() const {
    std::unordered_map<std::string, std::optional<std::string>> digests;
    for (const auto& [path, slot] : slots_)
        if (slot->digestComputed.load(std::memory_order_acquire)) digests.emplace(path, slot->wholeDigest);
    return digests;
}

}  // namespace zentrel::scanners
