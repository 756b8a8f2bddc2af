/*
 * Keeps the parsed application entries of a list of folders and finds them by program name or by
 * file path. refresh compares each folder's modification time with the times of the last load and
 * rebuilds only when one differs, so it can be called often. entryForProgram and entryForFile read
 * the maps that reload fills and return pointers into entries_, which hold only until the next
 * reload.
 */
#include "services/apps/DesktopEntryIndex.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "services/apps/DesktopEntryWalk.hpp"

namespace zentrel::services {

namespace fs = std::filesystem;


DesktopEntryIndex::DesktopEntryIndex(std::vector<fs::path> folders, std::string language)
    : folders_(std::move(folders)), language_(std::move(language)) {}

std::vector<fs::file_time_type> DesktopEntryIndex::folderTimes() const {
    std::vector<fs::file_time_type> times;
    for (const auto& folder : folders_) {
        std::error_code error;
        times.push_back(fs::last_write_time(folder, error));
        // A missing or unreadable folder records the lowest time, so a folder that appears or
        // vanishes still changes the list and forces a reload.
        if (error) times.back() = fs::file_time_type::min();
    }
    return times;
}

void DesktopEntryIndex::refresh() {
    auto times = folderTimes();
    if (loaded_ && times == loadedTimes_) return;
    loadedTimes_ = std::move(times);
    loaded_ = true;
    reload();
}

void DesktopEntryIndex::reload() {
    entries_.clear();
    byProgram_.clear();
    byFile_.clear();
    const auto& fileSystem = platform::PosixFileSystem::shared();
    const std::vector<std::string> folders(folders_.begin(), folders_.end());
    for (auto& file : desktopEntryFiles(folders, fileSystem, true)) {
        if (file.shadowed) continue;
        const auto text = fileSystem.readFile(file.path);
        auto entry = text ? DesktopEntry::parse(*text, std::move(file.id), language_) : std::nullopt;
        if (!entry) continue;
        const std::size_t index = entries_.size();
        // try_emplace keeps the first entry found for a name, so an earlier folder wins over later
        // ones that share it.
        for (const auto& program : entry->programNames) byProgram_.try_emplace(program, index);
        byFile_.try_emplace(file.path, index);
        entries_.push_back(std::move(*entry));
    }
}

const DesktopEntry* DesktopEntryIndex::entryForProgram(std::string_view programName) const {
    auto found = byProgram_.find(programName);
    return found == byProgram_.end() ? nullptr : &entries_[found->second];
}

const DesktopEntry* DesktopEntryIndex::entryForFile(const fs::path& file) const {
    auto found = byFile_.find(file.string());
    return found == byFile_.end() ? nullptr : &entries_[found->second];
}

}  // namespace zentrel::services
