#pragma once
// How much a clean takes, as the screens write it: bytes on disk, and the
// tracker cookies it removes, which free no space of their own (their store
// keeps its size), counted instead of weighed.

#include "model/CleanItem.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::viewmodels {

// The tracker cookies cleaning the item removes; 0 for any other item.
[[nodiscard]] std::int64_t trackerCookieCount(const model::CleanItem& item);

// What cleaning some items takes, summed: their bytes, the tracker cookies
// they remove, and whether the bytes are the most they free, as they are
// when any item's size is ("up to").
struct CleanFigure {
    std::int64_t bytes = 0;
    std::int64_t trackerCookies = 0;
    bool bytesAreAtMost = false;

    void add(const model::CleanItem& item);
    void add(const CleanFigure& other);
    [[nodiscard]] static CleanFigure of(const std::vector<model::CleanItem>& items);
    bool operator==(const CleanFigure&) const = default;
};

// A summed size: "4.2 MB", or "up to 4.2 MB" where it is the most removing
// what it sums frees.
[[nodiscard]] std::string sizeText(std::int64_t bytes, bool atMost);
// "20 KB", "12 tracker cookies" without bytes, or "20 KB and 12 tracker cookies".
[[nodiscard]] std::string cleanFigureText(std::int64_t bytes, std::int64_t trackerCookies);
// The same for a sum, its bytes "up to 20 KB" where they are the most it frees.
[[nodiscard]] std::string cleanFigureText(const CleanFigure& figure);
// The figure of one item.
[[nodiscard]] std::string cleanFigureText(const model::CleanItem& item);
// What a clean button does: "Clean 20 KB", "Remove 12 tracker cookies" without
// bytes, or "Clean 20 KB + 12 tracker cookies".
[[nodiscard]] std::string cleanActionText(const CleanFigure& figure);
// The Smart Cleanup button: "Smart Cleanup — free up 20 KB", "… — remove 12
// tracker cookies" without bytes, or "… — free up 20 KB + 12 tracker cookies".
[[nodiscard]] std::string smartCleanupActionText(const CleanFigure& figure);
// What a clean did: "20 KB freed", "12 tracker cookies removed" without
// bytes, or "20 KB freed and 12 tracker cookies removed".
[[nodiscard]] std::string cleanResultText(std::int64_t bytes, std::int64_t trackerCookies);
// An item's size: "4.2 MB", or "up to 4.2 MB" where it is the most removing
// it frees.
[[nodiscard]] std::string itemSizeText(const model::CleanItem& item);
// What a clean put into the sweep's backups, said beside what it freed;
// none when it put nothing there.
[[nodiscard]] std::optional<std::string> keptForUndoText(std::int64_t bytes);
// The tracker cookies cleaning all of `items` removes.
[[nodiscard]] std::int64_t trackerCookieCount(const std::vector<model::CleanItem>& items);

}  // namespace zentrel::viewmodels
