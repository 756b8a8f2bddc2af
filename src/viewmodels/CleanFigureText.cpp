/*
 * Turns clean items into the sentences screens show. A CleanFigure sums bytes and tracker cookies,
 * and records whether any size is only an upper bound; the text functions then pick one of three
 * phrasings from which of bytes and cookies is at least 1. Items reach a figure through add, which
 * counts cookies only for items cleared by the tracker-cookie method. Sizes go through sizeText,
 * so an at-most figure reads "up to …" everywhere except cleanResultText and keptForUndoText,
 * which format plain bytes.
 */
#include "viewmodels/CleanFigureText.hpp"

#include "platform/text/ByteCountFormatter.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

namespace zentrel::viewmodels {

std::int64_t trackerCookieCount(const model::CleanItem& item) {
    // Any other deletion method counts 0 cookies. So does a tracker-cookie item whose privacy
    // store is busy, so sums over mixed lists add cookies only from items that can be cleared now.
    if (item.deletionMethod.kind() != model::DeletionMethod::Kind::clearTrackerCookies || item.privacyStoreBusy) return 0;
    return item.privacyCookieCount;
}

std::string sizeText(std::int64_t bytes, bool atMost) {
    const auto size = platform::formatByteCount(bytes, platform::ByteCountStyle::file);
    // TRANSLATORS: the most removing an item frees, where blocks it shares with other files could not be read.
    return atMost ? platform::localizedFormat("up to %@", {size}) : size;
}

void CleanFigure::add(const model::CleanItem& item) {
    // The item becomes a one-item figure, so both add overloads share the same summing rules.
    add(CleanFigure{item.sizeBytes, trackerCookieCount(item), item.sizeIsAtMost});
}

void CleanFigure::add(const CleanFigure& other) {
    bytes += other.bytes;
    trackerCookies += other.trackerCookies;
    // The sum is an upper bound once any part is: an exact 2 KB added to an at-most 3 KB gives 5
    // KB with bytesAreAtMost true.
    bytesAreAtMost = bytesAreAtMost || other.bytesAreAtMost;
}

CleanFigure CleanFigure::of(const std::vector<model::CleanItem>& items) {
    CleanFigure figure;
    for (const auto& item : items) figure.add(item);
    return figure;
}

std::string cleanFigureText(std::int64_t bytes, std::int64_t trackerCookies) {
    // Plain counts carry no bound, so this overload never writes "up to".
    return cleanFigureText(CleanFigure{bytes, trackerCookies, false});
}

std::string cleanFigureText(const CleanFigure& figure) {
    const auto size = sizeText(figure.bytes, figure.bytesAreAtMost);
    // Below 1 cookie the text is only the size, even when bytes are 0, so an empty figure still
    // reads as a formatted size.
    if (figure.trackerCookies < 1) return size;
    const auto cookies =
        platform::localizedFormat(N_COUNTED("%lld tracker cookies"), {platform::formatCount(figure.trackerCookies)});
    // With cookies but under 1 byte, only the cookie phrase is returned rather than pairing it
    // with a zero size.
    if (figure.bytes < 1) return cookies;
    // TRANSLATORS: what a clean frees when it also removes tracker cookies ("2 KB and 3 tracker cookies").
    return platform::localizedFormat("%@ and %@", {size, cookies});
}

std::string cleanFigureText(const model::CleanItem& item) {
    CleanFigure figure;
    figure.add(item);
    return cleanFigureText(figure);
}

std::string itemSizeText(const model::CleanItem& item) { return sizeText(item.sizeBytes, item.sizeIsAtMost); }

std::int64_t trackerCookieCount(const std::vector<model::CleanItem>& items) {
    std::int64_t cookies = 0;
    for (const auto& item : items) cookies += trackerCookieCount(item);
    return cookies;
}

std::string cleanActionText(const CleanFigure& figure) {
    const auto size = sizeText(figure.bytes, figure.bytesAreAtMost);
    // The same three cases as cleanFigureText: size only, cookies only when bytes are under 1, or
    // both in one phrase.
    if (figure.trackerCookies < 1) return platform::localizedFormat("Clean %@", {size});
    const auto count = platform::formatCount(figure.trackerCookies);
    if (figure.bytes < 1) return platform::localizedFormat(N_COUNTED("Remove %lld tracker cookies"), {count});
    return platform::localizedFormat(N_COUNTED("Clean %@ + %lld tracker cookies"), {size, count});
}

std::string smartCleanupActionText(const CleanFigure& figure) {
    const auto size = sizeText(figure.bytes, figure.bytesAreAtMost);
    // The Smart Cleanup button uses the same case order as cleanActionText, with "free up" in
    // place of "Clean".
    if (figure.trackerCookies < 1) return platform::localizedFormat("Smart Cleanup \u2014 free up %@", {size});
    const auto count = platform::formatCount(figure.trackerCookies);
    if (figure.bytes < 1) return platform::localizedFormat(N_COUNTED("Smart Cleanup \u2014 remove %lld tracker cookies"), {count});
    return platform::localizedFormat(N_COUNTED("Smart Cleanup \u2014 free up %@ + %lld tracker cookies"), {size, count});
}

// Takes plain counts rather than a figure, so the freed size never gets the "up to" form.
std::string cleanResultText(std::int64_t bytes, std::int64_t trackerCookies) {
    const auto size = platform::formatByteCount(bytes, platform::ByteCountStyle::file);
    // TRANSLATORS: the space a clean gave back ("24.3 MB freed").
    if (trackerCookies < 1) return platform::localizedFormat("%@ freed", {size});
    const auto count = platform::formatCount(trackerCookies);
    if (bytes < 1) return platform::localizedFormat(N_COUNTED("%lld tracker cookies removed"), {count});
    return platform::localizedFormat(N_COUNTED("%@ freed and %lld tracker cookies removed"), {size, count});
}

std::optional<std::string> keptForUndoText(std::int64_t bytes) {
    // Zero or negative bytes give no sentence, so callers can leave it out entirely rather than
    // show an empty amount.
    if (bytes < 1) return std::nullopt;
    return platform::localizedFormat("%@ more is kept in the privacy backups, so the changes can be undone; "
                                     "it is freed when the undo period ends",
                                     {platform::formatByteCount(bytes, platform::ByteCountStyle::file)});
}

}  // namespace zentrel::viewmodels
