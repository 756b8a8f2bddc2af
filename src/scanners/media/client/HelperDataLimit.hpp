#pragma once
// A running helper's data limit, set from the scan on the helper's process
// (prlimit), which the helper's filter lets it read but never change: its
// base while it holds nothing, raised by the memory granted to the request
// in hand and lowered again when the request ends. A decode that allocates
// past what it stated fails its own allocation, whatever the helper says.
// A helper that keeps more than its base between requests is not trusted
// with the next.
//
//   HelperDataLimit limit(pid);
//   if (!limit.allow(granted)) refuse();
//   ... reply ...
//   limit.allow(0);
//   if (limit.keepsMoreThanItsBase()) restartHelper();

#include <sys/types.h>

#include <cstdint>

namespace zentrel::scanners {

class HelperDataLimit final {
public:
    explicit HelperDataLimit(pid_t pid = -1) : pid_(pid) {}

    // Sets the helper's limit to its base and `grantedBytes` more, within its hard limit; false when the
    // helper's limit could not be set.
    [[nodiscard]] bool allow(std::uint64_t grantedBytes) const;
    // Whether the helper's data now takes more than its base.
    [[nodiscard]] bool keepsMoreThanItsBase() const;

private:
    pid_t pid_;
};

}  // namespace zentrel::scanners
