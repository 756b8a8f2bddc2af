#pragma once
// The claims of all claimants (see AppClaims), indexed once by path, prefixes
// included, and by name, so that each of an application's leftovers is
// answered against them: a path stays when another claimant claims it or
// something inside it; an XDG folder, or an autostart entry, also when
// another claimant's folders take its name, however its letters are cased.
// A claimant that could not be told keeps whatever it might reach: the paths
// its text names, the names in it, or, unread, everything.

#include "model/KeptBackItem.hpp"
#include "services/apps/AppClaims.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentrel::services {

enum class LeftoverMatch {
    path,  // by path alone: a program, its folder, a package's data
    name,  // by path and by name: a folder named after the application
};

class ClaimIndex final {
public:
    explicit ClaimIndex(std::vector<AppClaims> claims);

    [[nodiscard]] const std::vector<AppClaims>& claims() const { return claims_; }
    // The claimant whose file is at `path`.
    [[nodiscard]] std::optional<std::size_t> claimantAt(const std::string& path) const;
    // Why `path` stays with the claimants other than `mine` (indexes into
    // claims()); nullopt when no other claims it.
    [[nodiscard]] std::optional<model::KeptBackItem> keptBack(const std::string& path, LeftoverMatch match,
                                                              const std::vector<std::size_t>& mine) const;

private:
    using Paths = std::vector<std::pair<std::string, std::size_t>>;  // lower-case path, claimant; sorted
    // The first claimant but `mine` that claims `lowerPath` or something in it.
    [[nodiscard]] std::optional<std::size_t> claimantOf(const Paths& paths, const std::string& lowerPath,
                                                        const std::vector<std::size_t>& mine) const;

    std::vector<AppClaims> claims_;
    Paths known_;
    Paths reachable_;
    std::unordered_map<std::string, std::vector<std::size_t>> names_;  // lower-case
    std::unordered_map<std::string, std::size_t> byFile_;
    std::vector<std::pair<std::size_t, std::optional<std::string>>> unknowns_;  // lower-case text; none: anything
};

}  // namespace zentrel::services
