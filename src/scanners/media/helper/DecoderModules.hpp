#pragma once
// The decoder modules, loaded by the decoder helper before it confines
// itself: from the "modules" folders beside the running program or in the
// install tree's helper folder (see ProgramFolders.hpp). A program that
// decodes in its own process for tests names the folder itself.
//
//   void* const module = openDecoderModule("libzentrel_heif.so");
//   auto decode = module ? reinterpret_cast<Decode>(::dlsym(module, "zentrelDecodeHeifPicture")) : nullptr;

#include <filesystem>

namespace zentrel::scanners {

// The module's handle, or null when none of the places holds a module that loads.
[[nodiscard]] void* openDecoderModule(const char* fileName);
// Modules are looked for in `folder` first; before any is opened.
void useDecoderModulesFrom(std::filesystem::path folder);

}  // namespace zentrel::scanners
