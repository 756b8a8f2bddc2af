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

constexpr int kVersion = 1;
// Far more than the groups of the largest scan take.
constexpr std::uint64_t kLargestFile = 64 * 1024 * 1024;

nlohmann::json scannedJson(const model::ScannedContent& scanned) {
    nlohmann::json json = {{"device", scanned.identity.device},
                           {"inode", scanned.identity.inode},
                           {"size", scanned.sizeBytes},
                           {"modified", scanned.modifiedNanoseconds},
                           {"changed", scanned.changedNanoseconds}};
    if (scanned.sha256) json["sha256"] = *scanned.sha256;
    return json;
}

model::ScannedContent scannedFrom(const nlohmann::json& json) {
    model::ScannedContent scanned{{json.at("device").get<std::uint64_t>(), json.at("inode").get<std::uint64_t>()},
                                  json.at("size").get<std::int64_t>(),
                                  json.at("modified").get<std::int64_t>(),
                                  json.at("changed").get<std::int64_t>(),
                                  std::nullopt};
    if (json.contains("sha256")) scanned.sha256 = json.at("sha256").get<std::string>();
    return scanned;
}

std::vector<model::DuplicateGroup> groupsFrom(const nlohmann::json& json) {
    if (json.at("version").get<int>() != kVersion) throw std::invalid_argument("another version");
    std::vector<model::DuplicateGroup> groups;
    for (const auto& stored : json.at("groups")) {
        model::DuplicateGroup group{
            stored.at("id").get<std::string>(), stored.at("kind").get<model::DuplicateKind>(), {}};
        for (const auto& member : stored.at("members")) {
            auto path = platform::losslessText(member, "path");
            if (!path) throw std::invalid_argument("a member without a path");
            model::DuplicateMember kept{.id = *path, .path = *path, .isKeeper = member.at("keeper").get<bool>()};
            if (member.contains("scanned")) kept.scanned = scannedFrom(member.at("scanned"));
            group.members.push_back(std::move(kept));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

fs::path storedDuplicateGroupsPath(const platform::HostTable& table) {
    constexpr const char* kName = "duplicate-groups.json";
    if (table.platform == platform::HostPlatform::macos || table.dataHome.empty())
        return fs::path(table.home) / "Library/Application Support/Zentrel" / kName;
    return fs::path(table.dataHome) / "zentrel" / kName;
}

std::optional<std::string> storeDuplicateGroups(const fs::path& path,
                                                const std::vector<model::DuplicateGroup>& groups) {
    if (const auto link = scanners::linkOnTheWay(path)) return link->string() + " is a link";
    auto stored = nlohmann::json::array();
    for (const auto& group : groups) {
        auto members = nlohmann::json::array();
        for (const auto& member : group.members) {
            nlohmann::json json = {{"keeper", member.isKeeper}};
            platform::putLosslessText(json, "path", member.path);
            if (member.scanned) json["scanned"] = scannedJson(*member.scanned);
            members.push_back(std::move(json));
        }
        stored.push_back({{"id", group.id}, {"kind", group.kind}, {"members", std::move(members)}});
    }
    return platform::writeFileAtomically(path,
                                         nlohmann::json{{"version", kVersion}, {"groups", std::move(stored)}}.dump());
}

std::optional<std::string> keepDuplicateGroups(const fs::path& path, const std::vector<model::DuplicateGroup>& groups) {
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
