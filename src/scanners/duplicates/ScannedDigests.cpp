#include "scanners/duplicates/ScannedDigests.hpp"

#include "scanners/duplicates/FileHashing.hpp"

namespace zentrel::scanners {
namespace {

bool isExact(model::DuplicateKind kind) {
    return kind == model::DuplicateKind::exactBytes || kind == model::DuplicateKind::documentHash;
}

}  // namespace

void recordScannedDigests(std::vector<model::DuplicateGroup>& groups, const DigestReader& digests) {
    for (auto& group : groups) {
        std::optional<std::string> shared;
        for (auto& member : group.members) {
            // What the scan compared, never the file as it is now: a member it could not tell stays unknown.
            if (!member.scanned) continue;
            auto& content = *member.scanned;
            if (!content.sha256) {
                const FileKey key{content.identity.device, content.identity.inode, content.sizeBytes,
                                  content.modifiedNanoseconds, content.changedNanoseconds};
                // A sampled digest is not the whole content's.
                content.sha256 =
                    isSampledDigestSize(content.sizeBytes) ? digests.knownWhole(key) : digests.knownDigest(key);
            }
            if (!shared) shared = content.sha256;
        }
        // Every member of an exact group holds the one content.
        if (!isExact(group.kind) || !shared) continue;
        for (auto& member : group.members)
            if (member.scanned) member.scanned->sha256 = shared;
    }
}

}  // namespace zentrel::scanners
