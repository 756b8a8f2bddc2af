// The side of compare_with_peers that is ours: it runs one of our paths over
// the tree peer_tree_generator writes, so that the script can time it as a
// whole process, as it times the peers.
//
//   peer_comparison_probe exact HOME      the duplicate walk and the exact pass
//   peer_comparison_probe similar HOME    the duplicate walk and the similar-picture pass
//   peer_comparison_probe similar HOME STORE   the same, with the fingerprints kept in STORE
//
// It never reads a folder it is not given.

#include "platform/concurrency/TaskPool.hpp"
#include "platform/files/PosixFileSystem.hpp"
#include "scanners/duplicates/DuplicateScanner.hpp"
#include "scanners/duplicates/SimilarMediaPass.hpp"

#include <iostream>
#include <string>
#include <vector>

namespace {

using zentrel::scanners::DuplicateScanner;

int runPass(const std::string& home, bool media, zentrel::scanners::MediaFingerprintStore* store = nullptr) {
    zentrel::platform::TaskPool pool;
    DuplicateScanner::ScanOptions options;
    zentrel::scanners::SimilarMediaPass similar(options, &pool, store);
    DuplicateScanner scanner(options, zentrel::platform::PosixFileSystem::shared(), home, nullptr, &pool);
    std::vector<zentrel::scanners::ScanCandidate> chosen;
    for (const auto& candidate : scanner.collectCandidates())
        if (candidate.isMedia == media) chosen.push_back(candidate);
    const auto groups = media ? similar.findSimilarMedia(chosen) : scanner.findExactDuplicates(chosen);
    std::cout << chosen.size() << " files, " << groups.size() << " groups\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 || argc == 4 ? argv[1] : "";
    if (mode == "similar" && argc == 4)
        return zentrel::scanners::withMediaFingerprintStore(
            argv[3], [&](zentrel::scanners::MediaFingerprintStore& store) { return runPass(argv[2], true, &store); });
    if ((mode == "exact" || mode == "similar") && argc == 3) return runPass(argv[2], mode == "similar");
    std::cerr << "usage: peer_comparison_probe exact|similar HOME [STORE]\n";
    return 2;
}
