#pragma once
// What the uninstaller may offer with an application X: X's own leftovers
// minus everything any other entry claims (see AppClaims). A path stays when
// another entry claims it or something inside it; an XDG folder, or an
// autostart entry, also when another entry's folders take its name, however
// its letters are cased. An entry that could not be told keeps whatever it
// might reach: what its text names, or, unread, everything. A wrong keep
// costs space; a wrong removal costs an application and its data.

#include "model/KeptBackItem.hpp"
#include "services/apps/AppClaims.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

enum class LeftoverMatch {
    path,  // by path alone: a program, its folder, a package's data
    name,  // by path and by name: a folder named after the application
};

// Why `path`, one of X's leftovers, stays with the other entries; nullopt
// when it is X's alone.
[[nodiscard]] std::optional<model::KeptBackItem> keptBackFrom(const std::string& path, LeftoverMatch match,
                                                              const std::vector<AppClaims>& others);

}  // namespace zentrel::services
