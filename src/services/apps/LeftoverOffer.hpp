#pragma once
// What the uninstaller may offer with an application X: X's own leftovers
// minus everything any other claimant claims (see AppClaims), as the
// ClaimIndex answers it. A wrong keep costs space; a wrong removal costs an
// application and its data.

#include "model/KeptBackItem.hpp"
#include "services/apps/ClaimIndex.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

// The other claimants of one application: all but its own.
struct OtherClaimants {
    const ClaimIndex& index;
    std::vector<std::size_t> mine;
};

// Why `path`, one of X's leftovers, stays with the other claimants; nullopt
// when it is X's alone.
[[nodiscard]] std::optional<model::KeptBackItem> keptBackFrom(const std::string& path, LeftoverMatch match,
                                                              const OtherClaimants& others);

}  // namespace zentrel::services
