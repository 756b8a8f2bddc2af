/*
 * Compares cookie hosts by a key that drops one leading dot and lowers ASCII case. That key
 * removes repeated hosts and hosts that lie below another listed host. distinctCookieDomains feeds
 * both shownCookieDomains and the count.
 */
#include "model/CookieDomains.hpp"

#include "platform/text/AsciiCase.hpp"

#include <algorithm>
#include <iterator>
#include <set>

namespace zentrel::model {

std::string cookieDomainKey(std::string_view host) {
    if (host.starts_with('.')) host.remove_prefix(1);
    return platform::asciiLowercased(host);
}

std::vector<std::string> distinctCookieDomains(const std::vector<std::string>& hosts) {
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const auto& host : hosts) {
        if (seen.insert(cookieDomainKey(host)).second) distinct.push_back(host);
    }
    return distinct;
}

std::vector<std::string> shownCookieDomains(const std::vector<std::string>& hosts) {
    const auto distinct = distinctCookieDomains(hosts);
    std::vector<std::string> shown;
    std::ranges::copy_if(distinct, std::back_inserter(shown), [&](const std::string& host) {
        const auto key = cookieDomainKey(host);
        // Only one dot is dropped, so a key that still starts with '.' (from "..x.com") is always
        // shown. Any other host is dropped when a different listed domain contains it: beside
        // ".x.com", "ad.x.com" goes.
        return key.starts_with('.') || std::ranges::none_of(distinct, [&](const std::string& other) {
                   return cookieDomainKey(other) != key && cookieHostIsWithin(host, other);
               });
    });
    return shown;
}

std::size_t distinctCookieDomainCount(const std::vector<std::string>& hosts) {
    return distinctCookieDomains(hosts).size();
}

bool cookieHostIsWithin(std::string_view host, std::string_view domain) {
    const auto h = cookieDomainKey(host);
    const auto d = cookieDomainKey(domain);
    if (d.empty()) return false;
    // The dot check keeps "badx.com" out of "x.com". For h "ad.x.com" and d "x.com", the character
    // before the five-character tail is '.', so h is within d.
    return h == d || (h.size() > d.size() && h.ends_with(d) && h[h.size() - d.size() - 1] == '.');
}

}  // namespace zentrel::model
