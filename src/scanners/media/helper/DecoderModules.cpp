/*
 * Opens a decoder module by file name from the folder set with useDecoderModulesFrom, if any, then
 * from the running program's module folders; the first that loads is returned, else null.
 */
#include "scanners/media/helper/DecoderModules.hpp"

#include "platform/places/ProgramFolders.hpp"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace zentrel::scanners {

namespace {

std::filesystem::path& chosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void useDecoderModulesFrom(std::filesystem::path folder) { chosenFolder() = std::move(folder); }

void* openDecoderModule(const char* fileName) {
    std::vector<std::filesystem::path> folders;
    if (!chosenFolder().empty()) folders.push_back(chosenFolder());
    for (auto& folder : platform::moduleFolders(platform::runningProgramFolder())) folders.push_back(std::move(folder));
    for (const auto& folder : folders)
        if (void* module = ::dlopen((folder / fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    return nullptr;
}

}  // namespace zentrel::scanners
