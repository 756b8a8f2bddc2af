/*
 * Builds the localized sentences that explain what a duplicates scan left uncompared.
 * duplicateScanNotice puts together the walk-limit sentence, the shared-size sentences and the
 * decoder sentences, in that order, and skips any part with nothing to report. The other functions
 * each build one of these parts and can also be shown alone. Each sentence ends with its own
 * period, so joining only adds one space between parts.
 */
#include "viewmodels/DuplicateWalkNotice.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "scanners/media/client/DecodeAllowance.hpp"

namespace zentrel::viewmodels {

std::string duplicateWalkNotice(const scanners::CandidateLimitStop& stop) {
    auto notice = platform::localizedFormat(
        "Stopped early: the limit of %lld files to compare was reached at %@; files from there on were not compared.",
        {platform::formatCount(stop.limit), stop.stoppedAt});
    // Folders never reached are listed in the order given, joined by ", ": {"A", "B"} adds "Not
    // reached: A, B." after the stop sentence.
    if (!stop.rootsNotReached.empty()) {
        std::string roots;
        for (const auto& root : stop.rootsNotReached) {
            if (!roots.empty()) roots += ", ";
            roots += root;
        }
        notice += ' ';
        notice += platform::localizedFormat("Not reached: %@.", {roots});
    }
    return notice;
}

std::string cappedSizesNotice(const std::vector<scanners::CappedSizeGroup>& sizes) {
    // Only the first three groups get their own sentence; any further groups are summed into one.
    // With five groups: three sentences, then one saying 2 other sizes, with files and compared
    // summed from groups four and five.
    constexpr std::size_t kNamed = 3;
    std::string notice;
    // Groups are named in the order they arrive; no sorting happens here.
    for (std::size_t i = 0; i < sizes.size() && i < kNamed; ++i) {
        if (!notice.empty()) notice += ' ';
        notice += platform::localizedFormat(N_COUNTED("%lld files of %@ share a size; %lld were compared."),
                                            {platform::formatCount(sizes[i].files),
                                             platform::formatByteCount(sizes[i].sizeBytes),
                                             platform::formatCount(sizes[i].compared)});
    }
    if (sizes.size() > kNamed) {
        std::size_t files = 0;
        std::size_t compared = 0;
        for (std::size_t i = kNamed; i < sizes.size(); ++i) {
            files += sizes[i].files;
            compared += sizes[i].compared;
        }
        notice += ' ';
        notice += platform::localizedFormat(
            N_COUNTED("%lld more files share %lld other sizes the same way; %lld of them were compared."),
            {platform::formatCount(files), platform::formatCount(sizes.size() - kNamed), platform::formatCount(compared)});
    }
    return notice;
}

std::optional<std::string> duplicateScanNotice(const std::optional<scanners::CandidateLimitStop>& stop,
                                               const std::vector<scanners::CappedSizeGroup>& sizes,
                                               const scanners::MediaSkipCounts& media) {
    // Gives no notice only when there is no stop, no capped sizes and the media counts report
    // nothing left undecoded.
    if (!stop && sizes.empty() && media.withoutDecoding() == 0) return std::nullopt;
    // Each later part adds a leading space only when text is already there, so the result never
    // starts with a space.
    std::string notice = stop ? duplicateWalkNotice(*stop) : "";
    if (!sizes.empty()) notice += (notice.empty() ? "" : " ") + cappedSizesNotice(sizes);
    // Exact copies among them are still found by their bytes.
    if (media.withoutHelper > 0)
        notice += (notice.empty() ? "" : " ") +
                  platform::localized("Pictures and videos were not compared by how they look: the decoder helper could not start.");
    // The session memory limit is read when the notice is built. A limit below
    // kDecoderLeastMemoryBytes is named with its size; otherwise the sentence points to the
    // processor-time or open-file limits instead.
    if (media.limitsTooLow > 0) {
        const auto limit = scanners::sessionMemoryLimit();
        notice += (notice.empty() ? "" : " ") +
                  (limit < scanners::kDecoderLeastMemoryBytes
                       ? platform::localizedFormat("Pictures and videos were not compared by how they look: the session's "
                                                   "memory limit of %@ is below what decoding needs.",
                                                   {platform::formatByteCount(static_cast<std::int64_t>(limit))})
                       : platform::localized("Pictures and videos were not compared by how they look: the session's limits "
                                             "on processor time or open files are below what decoding needs."));
    }
    return notice;
}

std::string smallFilesNotice(std::int64_t minFileBytes) {
    return platform::localizedFormat("Files under %@ are not compared.", {platform::formatByteCount(minFileBytes)});
}

std::string mediaSkippedNotice(const scanners::MediaSkipCounts& skipped) {
    std::string reasons;
    // Zero counts are left out, so the reason list holds only the causes that occurred, joined by
    // ", ".
    const auto add = [&](std::size_t count, const char* text) {
        if (count == 0) return;
        if (!reasons.empty()) reasons += ", ";
        reasons += platform::localizedFormat(text, {platform::formatCount(count)});
    };
    add(skipped.tooLarge, N_COUNTED("%lld too large"));
    add(skipped.tooSlow, N_COUNTED("%lld too slow"));
    add(skipped.damaged, N_COUNTED("%lld damaged"));
    std::string notice;
    // Appends one sentence, adding a space before it when the notice already has text.
    const auto sentence = [&](std::string text) { notice += (notice.empty() ? "" : " ") + text; };
    // The lead count comes from total(), while the list after it names only the too-large,
    // too-slow and damaged counts.
    if (skipped.total() > 0)
        sentence(platform::localizedFormat(N_COUNTED("%lld files skipped: %@"), {platform::formatCount(skipped.total()), reasons}));
    // Each further reason is its own sentence, added only when its count is above 0 and always in
    // this fixed order; all zeros give an empty string.
    if (skipped.notDecodable > 0)
        sentence(platform::localizedFormat(N_COUNTED("%lld files could not be read as pictures or videos."),
                                           {platform::formatCount(skipped.notDecodable)}));
    if (skipped.outOfTime > 0)
        sentence(platform::localizedFormat(N_COUNTED("%lld files were not compared: the scan's time for videos ran out."),
                                           {platform::formatCount(skipped.outOfTime)}));
    if (skipped.picturesOutOfTime > 0)
        sentence(platform::localizedFormat(N_COUNTED("%lld pictures were not compared: the scan's time for pictures ran out."),
                                           {platform::formatCount(skipped.picturesOutOfTime)}));
    if (skipped.interrupted > 0)
        sentence(platform::localizedFormat(
            N_COUNTED("%lld files were not compared: their decoding was ended from outside; the next scan tries them again."),
            {platform::formatCount(skipped.interrupted)}));
    return notice;
}

}  // namespace zentrel::viewmodels
