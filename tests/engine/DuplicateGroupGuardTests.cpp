// Random homes of duplicate groups, selections and changes between the scan and the clean:
// every group whose content was still on disk keeps it in at least one of its member files.

#include "engine/CleanerEngine.hpp"
#include "engine/DuplicateAndPrivacyCategories.hpp"
#include "engine/DuplicateGroupGuard.hpp"
#include "platform/desktop/MemoryClipboard.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/FileHashing.hpp"

#include "doubles/FakeClock.hpp"
#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;
using model::DuplicateKind;

struct Home {
    testing::TempDir dir;
    std::string home = (dir / "home").string();
    platform::PosixFileSystem fileSystem;
    platform::HostTable table = platform::HostTable::macos(platform::HostLayout::forHome(home, "/"));
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    testing::FakeClock clock;
    platform::MemoryClipboard clipboard;
    platform::NoICloudFileStatus icloud;
    scanners::SweepJournal journal{(dir / "journal").string(), [](const std::string&) { return std::nullopt; }};
    scanners::PrivacyCookieStore cookieStore{fileSystem, home};
    CleanServices services{fileSystem, journal, cookieStore, clipboard, icloud, clock, table};
    CleanerEngine engine{fileSystem, pool, main};
    std::mt19937 random;

    explicit Home(unsigned seed) : random(seed) { engine.setCleanServices(services); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::string bytes() { return std::string(static_cast<std::size_t>(pick(200, 3000)), static_cast<char>(pick(0, 255))); }
    std::string write(const std::string& path, const std::string& contents) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    DeleteResult clean(std::vector<model::CleanItem> items) {
        std::optional<DeleteResult> result;
        engine.cleanItems(std::move(items), {}, [&](DeleteResult done) { result = std::move(done); });
        while (!result && pool.runAll() + main.drain() > 0) continue;
        return result.value_or(DeleteResult{});
    }
    // Whether a member path still holds, as a plain file, what it held at the scan.
    bool holds(const model::DuplicateGroup& group, const std::map<std::string, std::string>& scanned) {
        return std::ranges::any_of(group.members, [&](const auto& member) {
            std::ostringstream now;
            now << std::ifstream(member.path, std::ios::binary).rdbuf();
            return fs::is_regular_file(fs::symlink_status(member.path)) && now.str() == scanned.at(member.path);
        });
    }
};

TEST(DuplicateGroupGuardProperty, EveryGroupKeepsItsContentWhateverIsSelectedAndChanged) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Home h(seed);
        std::vector<model::DuplicateGroup> groups;
        std::map<std::string, std::string> scanned;
        for (int g = 0, count = h.pick(1, 4); g < count; ++g) {
            model::DuplicateGroup group{std::to_string(g), h.pick(0, 1) ? DuplicateKind::documentHash : DuplicateKind::perceptualImage, {}};
            const auto shared = h.bytes();
            for (int m = 0, members = h.pick(2, 5); m < members; ++m) {
                const char* folders[] = {"Documents", "Desktop", "Pictures", "Downloads/old"};
                const auto path = h.home + "/" + folders[h.pick(0, 3)] + "/g" + std::to_string(g) + "m" + std::to_string(m);
                scanned[path] = group.kind == DuplicateKind::documentHash ? shared : h.bytes() + std::to_string(m);
                group.members.push_back({h.write(path, scanned[path]), path, static_cast<std::int64_t>(scanned[path].size())});
            }
            group.members[static_cast<std::size_t>(h.pick(0, static_cast<int>(group.members.size()) - 1))].isKeeper = true;
            groups.push_back(std::move(group));
        }
        DuplicateGroupGuard::recordScannedContents(groups, h.fileSystem, scanners::DigestReader());
        for (auto& group : groups)  // an exact group's digest, as the scan's store knows it
            for (auto& member : group.members)
                if (group.kind == DuplicateKind::documentHash) member.scanned->sha256 = scanners::sha256OfFile(member.path);
        h.engine.cachedDuplicateGroups = groups;

        // Removed, replaced, moved to the Trash, replaced by a link to a copy, touched, or left.
        for (const auto& group : groups) {
            for (const auto& member : group.members) {
                const int change = h.pick(0, 7);
                if (change == 1) h.write(member.path, h.bytes());
                if (change == 2) fs::create_directories(h.home + "/.Trash");
                if (change == 2) fs::rename(member.path, h.home + "/.Trash/" + fs::path(member.path).filename().string());
                if (change == 0 || change == 3) fs::remove(member.path);
                if (change == 3) fs::create_symlink(group.members.front().path, member.path);
                if (change == 4) fs::last_write_time(member.path, fs::file_time_type::clock::now());
            }
        }
        std::vector<bool> heldBefore;
        for (const auto& group : groups) heldBefore.push_back(h.holds(group, scanned));

        // The copies selected by default, every item, or items by path, keepers included; sometimes a folder of members.
        std::vector<model::CleanItem> chosen;
        const int how = h.pick(0, 2);
        for (const auto& item : duplicateItems(groups))
            if ((how == 0 && item.isSelected) || how == 1 || (how == 2 && h.pick(0, 1))) chosen.push_back(item);
        if (h.pick(0, 2) == 0) chosen.push_back({platform::Uuid::random(), "old", h.home + "/Downloads/old"});
        EXPECT_TRUE(h.clean(chosen).failedKeys.empty()) << "seed " << seed;
        for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_TRUE(!heldBefore[g] || h.holds(groups[g], scanned)) << "seed " << seed << ", group " << g;
    }
}

}  // namespace
}  // namespace zentrel::engine
