// Random homes of duplicate groups, random selections and random changes
// between the scan and the clean: after the clean, every group whose content
// was still on disk keeps it in at least one of its member files.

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

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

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
    std::string bytes() {
        std::string made(static_cast<std::size_t>(pick(200, 3000)), '\0');
        for (auto& c : made) c = static_cast<char>(pick(0, 255));
        return made;
    }
    std::string write(const std::string& relative, const std::string& contents) {
        return dir.write("home/" + relative, contents).string();
    }

    DeleteResult clean(std::vector<model::CleanItem> items) {
        std::optional<DeleteResult> result;
        engine.cleanItems(std::move(items), {}, [&](DeleteResult done) { result = std::move(done); });
        while (!result && pool.runAll() + main.drain() > 0) {
        }
        return result.value_or(DeleteResult{});
    }
};

const char* const kFolders[] = {"Documents", "Desktop", "Pictures", "Downloads/old"};

TEST(DuplicateGroupGuardProperty, EveryGroupKeepsItsContentWhateverIsSelectedAndChanged) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Home h(seed);
        std::vector<model::DuplicateGroup> groups;
        std::map<std::string, std::string> scanned;  // each member's bytes at the scan
        for (int g = 0, count = h.pick(1, 4); g < count; ++g) {
            model::DuplicateGroup group{std::to_string(g), h.pick(0, 1) ? DuplicateKind::documentHash : DuplicateKind::perceptualImage, {}};
            const auto shared = h.bytes();
            for (int m = 0, members = h.pick(2, 5); m < members; ++m) {
                const auto relative = std::string(kFolders[h.pick(0, 3)]) + "/g" + std::to_string(g) + "m" + std::to_string(m);
                const auto bytes = group.kind == DuplicateKind::documentHash ? shared : h.bytes();
                const auto path = h.write(relative, bytes);
                scanned[path] = bytes;
                group.members.push_back({path, path, static_cast<std::int64_t>(bytes.size())});
            }
            group.members[static_cast<std::size_t>(h.pick(0, static_cast<int>(group.members.size()) - 1))].isKeeper = true;
            groups.push_back(std::move(group));
        }
        DuplicateGroupGuard::recordScannedContents(groups, h.fileSystem, scanners::DigestReader());
        // An exact group's digest, as the scan's store gives it.
        for (auto& group : groups)
            for (auto& member : group.members)
                if (group.kind == DuplicateKind::documentHash) member.scanned->sha256 = scanners::sha256OfFile(member.path);
        h.engine.cachedDuplicateGroups = groups;
        auto items = duplicateItems(groups);

        // Changes after the scan.
        for (const auto& group : groups) {
            for (const auto& member : group.members) {
                switch (h.pick(0, 7)) {
                case 0: fs::remove(member.path); break;
                case 1: h.write(fs::relative(member.path, h.home).string(), h.bytes()); break;  // replaced
                case 2:  // moved to the Trash
                    fs::create_directories(h.dir / "home/.Trash");
                    fs::rename(member.path, h.dir / "home/.Trash" / fs::path(member.path).filename());
                    break;
                case 3:  // a link to another copy
                    fs::remove(member.path);
                    fs::create_symlink(group.members.front().path, member.path);
                    break;
                case 4: fs::last_write_time(member.path, fs::file_time_type::clock::now()); break;  // touched
                default: break;
                }
            }
        }
        std::map<std::string, bool> heldBefore;  // by group: a member still held its bytes
        const auto holds = [&](const model::DuplicateGroup& group) {
            return std::any_of(group.members.begin(), group.members.end(), [&](const auto& member) {
                return fs::is_regular_file(fs::symlink_status(member.path)) && contentsOf(member.path) == scanned[member.path];
            });
        };
        for (const auto& group : groups) heldBefore[group.id] = holds(group);

        // A selection: the copies selected by default, every item, or items by path, keepers included,
        // sometimes with a folder holding members.
        std::vector<model::CleanItem> chosen;
        const int how = h.pick(0, 2);
        for (const auto& item : items)
            if ((how == 0 && item.isSelected) || how == 1 || (how == 2 && h.pick(0, 1))) chosen.push_back(item);
        if (h.pick(0, 2) == 0) {
            model::CleanItem folder;
            folder.id = platform::Uuid::random();
            folder.path = h.home + "/Downloads/old";
            folder.category = model::CategoryType::trash;
            chosen.push_back(folder);
        }
        const auto result = h.clean(chosen);
        EXPECT_TRUE(result.failedKeys.empty()) << "seed " << seed;
        for (const auto& group : groups) {
            if (heldBefore[group.id]) {
                EXPECT_TRUE(holds(group)) << "seed " << seed << ", group " << group.id;
            }
        }
    }
}

}  // namespace
}  // namespace zentrel::engine
