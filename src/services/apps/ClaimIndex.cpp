/*
 * Indexes every claimant once so that keptBack can answer each leftover quickly: exact and nested
 * paths through sorted lower-cased lists, XDG folder names through a map, and partly or wholly
 * unread claimants through a list in claimant order. A leftover stays with the lowest-indexed
 * claimant outside `mine` that claims it, and known claims are checked before unknown ones.
 */
#include "services/apps/ClaimIndex.hpp"

#include "platform/text/AsciiCase.hpp"
#include "services/apps/DesktopEntryWalk.hpp"

#include <algorithm>

namespace zentrel::services {

namespace {

// The name by which an application's folder or autostart entry is known.
std::string leftoverName(const std::string& path) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the name;
    // desktopEntryStem's stem is used when it gives one.
    const auto name = path.substr(path.rfind('/') + 1);
    const auto stem = desktopEntryStem(name);
    return platform::asciiLowercased(stem.empty() ? name : stem);
}

bool isMine(const std::vector<std::size_t>& mine, std::size_t claimant) {
    return std::find(mine.begin(), mine.end(), claimant) != mine.end();
}

}  // namespace

ClaimIndex::ClaimIndex(std::vector<AppClaims> claims) : claims_(std::move(claims)) {
    for (std::size_t i = 0; i < claims_.size(); ++i) {
        const auto& claim = claims_[i];
        // emplace keeps the first claimant of a duplicated entry file.
        byFile_.emplace(claim.entryPath, i);
        for (const auto& path : claim.paths) known_.emplace_back(platform::asciiLowercased(path), i);
        for (const auto& path : claim.reachable) reachable_.emplace_back(platform::asciiLowercased(path), i);
        for (const auto& name : claim.names) names_[platform::asciiLowercased(name)].push_back(i);
        // Pushed in claimant order, which keptBack's early break relies on.
        if (!claim.known)
            unknowns_.emplace_back(
                i, claim.reachableText ? std::optional(platform::asciiLowercased(*claim.reachableText)) : std::nullopt);
    }
    // Sorted by path, then claimant, so claimantOf can search them by range.
    std::sort(known_.begin(), known_.end());
    std::sort(reachable_.begin(), reachable_.end());
}

std::optional<std::size_t> ClaimIndex::claimantAt(const std::string& path) const {
    const auto found = byFile_.find(path);
    return found == byFile_.end() ? std::nullopt : std::optional(found->second);
}

// Exact matches come from equal_range on the path alone; claims below the path come from the run
// that starts at lowerPath + "/", so "/h/.config/foo" finds "/h/.config/foo/bar" but not
// "/h/.config/foobar". The lowest index outside `mine` wins.
std::optional<std::size_t> ClaimIndex::claimantOf(const Paths& paths, const std::string& lowerPath,
                                                  const std::vector<std::size_t>& mine) const {
    std::optional<std::size_t> first;
    const auto consider = [&](std::size_t claimant) {
        if (!isMine(mine, claimant) && (!first || claimant < *first)) first = claimant;
    };
    const auto [begin, end] = std::equal_range(paths.begin(), paths.end(), std::pair(lowerPath, std::size_t{0}),
                                               [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = begin; it != end; ++it) consider(it->second);
    const auto inside = lowerPath + "/";
    for (auto it = std::lower_bound(paths.begin(), paths.end(), std::pair(inside, std::size_t{0}));
         it != paths.end() && it->first.starts_with(inside); ++it)
        consider(it->second);
    return first;
}

std::optional<model::KeptBackItem> ClaimIndex::keptBack(const std::string& path, LeftoverMatch match,
                                                        const std::vector<std::size_t>& mine) const {
    const auto lowerPath = platform::asciiLowercased(path);
    const auto name = leftoverName(path);
    auto user = claimantOf(known_, lowerPath, mine);
    // Only a named leftover is also matched by its name against other claimants' XDG folder names.
    if (match == LeftoverMatch::name) {
        if (const auto found = names_.find(name); found != names_.end()) {
            for (const auto claimant : found->second) {
                if (!isMine(mine, claimant) && (!user || claimant < *user)) user = claimant;
            }
        }
    }
    if (user)
        return model::KeptBackItem{
            .path = path, .reason = model::KeptBackReason::usedByAnotherApp, .detail = claims_[*user].name};
    auto unknown = claimantOf(reachable_, lowerPath, mine);
    for (const auto& [claimant, text] : unknowns_) {
        // unknowns_ is in claimant order, so once an index reaches the current best, no lower one
        // is left.
        if (unknown && claimant >= *unknown) break;
        // An unread claimant (no text) takes anything; a read one takes the leftover when its text
        // contains the leftover's name, whichever match was asked for.
        if (!isMine(mine, claimant) && (!text || text->find(name) != std::string::npos)) unknown = claimant;
    }
    if (unknown)
        return model::KeptBackItem{
            .path = path, .reason = model::KeptBackReason::unknownClaimant, .detail = claims_[*unknown].name};
    return std::nullopt;
}

}  // namespace zentrel::services
