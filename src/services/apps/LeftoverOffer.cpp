#include "services/apps/LeftoverOffer.hpp"

#include "platform/text/AsciiCase.hpp"

#include <algorithm>

namespace zentrel::services {

namespace {

// The name by which an application's folder or autostart entry is known.
std::string leftoverName(const std::string& path) {
    auto name = path.substr(path.rfind('/') + 1);
    if (name.size() > 8 && name.ends_with(".desktop")) name.resize(name.size() - 8);
    return platform::asciiLowercased(name);
}

bool claimsPathIn(const AppClaims& other, const std::string& lowerPath) {
    return std::any_of(other.paths.begin(), other.paths.end(), [&](const std::string& claim) {
        const auto lower = platform::asciiLowercased(claim);
        return lower == lowerPath || lower.starts_with(lowerPath + "/");
    });
}

bool takesName(const AppClaims& other, const std::string& lowerName) {
    return std::any_of(other.names.begin(), other.names.end(),
                       [&](const std::string& name) { return platform::asciiLowercased(name) == lowerName; });
}

}  // namespace

std::optional<model::KeptBackItem> keptBackFrom(const std::string& path, LeftoverMatch match,
                                                const std::vector<AppClaims>& others) {
    const auto lowerPath = platform::asciiLowercased(path);
    const auto name = leftoverName(path);
    for (const auto& other : others) {
        if (claimsPathIn(other, lowerPath) || (match == LeftoverMatch::name && takesName(other, name)))
            return model::KeptBackItem{.path = path, .reason = model::KeptBackReason::usedByAnotherApp, .detail = other.name};
    }
    for (const auto& other : others) {
        if (other.known) continue;
        if (!other.reachableText || platform::asciiLowercased(*other.reachableText).find(name) != std::string::npos)
            return model::KeptBackItem{.path = path, .reason = model::KeptBackReason::unknownClaimant, .detail = other.name};
    }
    return std::nullopt;
}

}  // namespace zentrel::services
