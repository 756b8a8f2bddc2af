/*
 * Saves and loads duplicate groups as one versioned JSON object whose groups hold an id, a kind
 * and members. Each member holds a keeper flag, a path and, optionally, what the scan recorded of
 * it. Writing builds that object and hands its text to an atomic write; reading parses it with a
 * size bound, checks the version and rebuilds the groups. Any exception while reading sets the
 * file aside. keepDuplicateGroups loads the earlier file before writing, so a damaged earlier file
 * is renamed and contributes no groups. The same key constants serve writing and reading, so
 * changing one changes the format both ways.
 */
#include "engine/clean/StoredDuplicateGroups.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/text/BoundedJson.hpp"
#include "platform/text/LosslessText.hpp"
#include "platform/text/Warnings.hpp"
#include "scanners/duplicates/FileRecordStore.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentrel::engine {
namespace {

namespace fs = std::filesystem;

// A file of any other version makes groupsFrom throw, so loadDuplicateGroups treats it as damaged
// and sets it aside.
constexpr int kVersion = 1;
// Far more than the groups of the largest scan take.
constexpr std::uint64_t kLargestFile = 64 * 1024 * 1024;
// The file's keys, the same to write and to read.
constexpr const char* kVersionKey = "version";
constexpr const char* kGroupsKey = "groups";
constexpr const char* kIdKey = "id";
constexpr const char* kKindKey = "kind";
constexpr const char* kMembersKey = "members";
constexpr const char* kPathKey = "path";
constexpr const char* kKeeperKey = "keeper";
constexpr const char* kScannedKey = "scanned";
constexpr const char* kDeviceKey = "device";
constexpr const char* kInodeKey = "inode";
constexpr const char* kSizeKey = "size";
constexpr const char* kModifiedKey = "modified";
constexpr const char* kChangedKey = "changed";
constexpr const char* kSha256Key = "sha256";

nlohmann::json scannedJson(const model::ScannedContent& scanned) {
    nlohmann::json json = {{kDeviceKey, scanned.identity.device},
                           {kInodeKey, scanned.identity.inode},
                           {kSizeKey, scanned.sizeBytes},
                           {kModifiedKey, scanned.modifiedNanoseconds},
                           {kChangedKey, scanned.changedNanoseconds}};
    // The digest is written only when the scan had one; scannedFrom leaves it empty unless the key
    // is present.
    if (scanned.sha256) json[kSha256Key] = *scanned.sha256;
    return json;
}

model::ScannedContent scannedFrom(const nlohmann::json& json) {
    // All five fields are required: a missing key or a wrong type throws, and loadDuplicateGroups
    // catches that as a damaged file.
    model::ScannedContent scanned{{json.at(kDeviceKey).get<std::uint64_t>(), json.at(kInodeKey).get<std::uint64_t>()},
                                  json.at(kSizeKey).get<std::int64_t>(),
                                  json.at(kModifiedKey).get<std::int64_t>(),
                                  json.at(kChangedKey).get<std::int64_t>(),
                                  std::nullopt};
    if (json.contains(kSha256Key)) scanned.sha256 = json.at(kSha256Key).get<std::string>();
    return scanned;
}

std::vector<model::DuplicateGroup> groupsFrom(const nlohmann::json& json) {
    if (json.at(kVersionKey).get<int>() != kVersion) throw std::invalid_argument("another version");
    std::vector<model::DuplicateGroup> groups;
    for (const auto& stored : json.at(kGroupsKey)) {
        model::DuplicateGroup group{
            stored.at(kIdKey).get<std::string>(), stored.at(kKindKey).get<model::DuplicateKind>(), {}};
        for (const auto& member : stored.at(kMembersKey)) {
            auto path = platform::losslessText(member, kPathKey);
            if (!path) throw std::invalid_argument("a member without a path");
            // The file stores no member id, so a loaded member's id is always its path.
            model::DuplicateMember kept{.id = *path, .path = *path, .isKeeper = member.at(kKeeperKey).get<bool>()};
            if (member.contains(kScannedKey)) kept.scanned = scannedFrom(member.at(kScannedKey));
            group.members.push_back(std::move(kept));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

fs::path storedDuplicateGroupsPath(const platform::HostTable& table) {
    constexpr const char* kName = "duplicate-groups.json";
    // On macOS, or when the table has no data home, the file goes under the home folder's
    // Library/Application Support; elsewhere it goes in a program folder under the data home.
    if (table.platform == platform::HostPlatform::macos || table.dataHome.empty())
        return fs::path(table.home) / "Library/Application Support/Zentrel" / kName;
    return fs::path(table.dataHome) / "zentrel" / kName;
}

std::optional<std::string> storeDuplicateGroups(const fs::path& path,
                                                const std::vector<model::DuplicateGroup>& groups) {
    // When a link lies on the way to the file, nothing is written, and that link's path is
    // returned as the error text.
    if (const auto link = scanners::linkOnTheWay(path)) return link->string() + " is a link";
    auto stored = nlohmann::json::array();
    for (const auto& group : groups) {
        auto members = nlohmann::json::array();
        for (const auto& member : group.members) {
            nlohmann::json json = {{kKeeperKey, member.isKeeper}};
            platform::putLosslessText(json, kPathKey, member.path);
            if (member.scanned) json[kScannedKey] = scannedJson(*member.scanned);
            members.push_back(std::move(json));
        }
        stored.push_back({{kIdKey, group.id}, {kKindKey, group.kind}, {kMembersKey, std::move(members)}});
    }
    return platform::writeFileAtomically(
        path, nlohmann::json{{kVersionKey, kVersion}, {kGroupsKey, std::move(stored)}}.dump());
}

std::optional<std::string> keepDuplicateGroups(const fs::path& path, const std::vector<model::DuplicateGroup>& groups) {
    // The new groups come first and win: an earlier group whose id reappears is replaced whole.
    // For earlier groups A and B and new A', the file keeps A' and B only if B still has a member
    // that is a regular file, links not followed.
    auto kept = groups;
    for (auto& before : loadDuplicateGroups(path)) {
        const auto present = [](const auto& member) {
            std::error_code error;
            return fs::is_regular_file(fs::symlink_status(member.path, error));
        };
        if (std::ranges::none_of(groups, [&](const auto& group) { return group.id == before.id; }) &&
            std::ranges::any_of(before.members, present))
            kept.push_back(std::move(before));
    }
    return storeDuplicateGroups(path, kept);
}

std::vector<model::DuplicateGroup> loadDuplicateGroups(const fs::path& path) {
    std::error_code error;
    // A missing file, or a link on the way to it, gives no groups and no warning. An entry that
    // exists but is not read as a plain file falls into the damaged path below.
    if (scanners::linkOnTheWay(path) || !fs::exists(fs::symlink_status(path, error))) return {};
    try {
        const auto text = platform::readRegularFile(path, kLargestFile);
        if (!text) throw std::invalid_argument("not a plain file");
        return groupsFrom(platform::parseBoundedJson(*text));
    } catch (const std::exception&) {
        auto aside = path;
        aside += ".damaged";
        fs::rename(path, aside, error);
        platform::warn("Set aside the damaged list of duplicate groups at " + path.string() + " as " + aside.string());
        return {};
    }
}

}  // namespace zentrel::engine
