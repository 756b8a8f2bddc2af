/*
 * Answers a leftover's keep-back question through the claim index, leaving the application's own
 * claimants out.
 */
#include "services/apps/LeftoverOffer.hpp"

namespace zentrel::services {

std::optional<model::KeptBackItem> keptBackFrom(const std::string& path, LeftoverMatch match, const OtherClaimants& others) {
    return others.index.keptBack(path, match, others.mine);
}

}  // namespace zentrel::services
