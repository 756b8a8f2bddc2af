#pragma once
// The program of an application the user installed into the home folder (a
// folder unpacked into ~/.local/opt, an AppImage in ~/Applications...), as
// its desktop entry names it, and what of it the uninstaller removes with
// the application. Paths come from the entry and are untrusted: only a plain
// absolute path inside the home, outside the desktop's shared places and the
// main folders, counts; and a program goes only when it is the
// application's own: an executable file no other entry runs, no dotfile or
// settings file, no link to anything outside the home, its folder only when
// no other entry keeps a program there and it lies in no user folder.

#include "model/KeptBackItem.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/places/HostTable.hpp"
#include "services/apps/AppClaims.hpp"
#include "services/apps/LeftoverOffer.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zentrel::services {

// The program file the entry runs from inside the home: the first program
// of its claims (its main command's, then TryExec, then its actions') that
// exists there. None when no such file exists.
[[nodiscard]] std::optional<std::string> userProgramOf(const AppClaims& claims, const platform::FileSystem& fileSystem,
                                                       const platform::HostTable& table);

struct ProgramOffer {
    std::optional<std::string> item;            // what goes with the application
    std::vector<model::KeptBackItem> keptBack;  // what its entry points at but stays, and why
};

// What goes with the application of `program` (userProgramOf's answer): the
// folder that holds it when that folder is the program's own (named after
// the application by one of `names`, claimed by no other claimant, no shared,
// main or user folder, nor inside a user folder), else the file alone; or
// nothing when the file is not the application's to lose.
[[nodiscard]] ProgramOffer offerUserProgram(const std::string& program, const std::vector<std::string>& names,
                                            const OtherClaimants& others, const platform::HostTable& table,
                                            const platform::FileSystem& fileSystem);

}  // namespace zentrel::services
