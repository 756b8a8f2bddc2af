// Every zentrel-cli example of the man pages and the README runs as written,
// on a scratch home that holds what the examples name, and deletes exactly
// what its text says.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace zentrel::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The commands of a man page's EXAMPLES, with roff's escapes undone.
std::vector<std::string> manExamples(const fs::path& page) {
    std::vector<std::string> examples;
    bool inExamples = false;
    for (const auto& line : lines(page)) {
        if (line.starts_with(".SH")) inExamples = line == ".SH EXAMPLES";
        if (!inExamples || !line.starts_with(".B zentrel\\-cli")) continue;
        std::string command;
        for (std::size_t i = 3; i < line.size(); ++i) {
            if (line.compare(i, 2, "\\-") == 0) {
                command += '-';
                ++i;
            } else if (line.compare(i, 4, "\\(dq") == 0) {
                command += '"';
                i += 3;
            } else {
                command += line[i];
            }
        }
        examples.push_back(command);
    }
    return examples;
}

// The README's commands: indented lines of a code block.
std::vector<std::string> readmeExamples(const fs::path& readme) {
    std::vector<std::string> examples;
    for (const auto& line : lines(readme))
        if (line.starts_with("    zentrel-cli ")) examples.push_back(line.substr(4));
    return examples;
}

// The files below the home, leaving out what the program keeps for itself.
std::set<std::string> userFiles(const fs::path& home) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        const auto relative = fs::relative(entry.path(), home).string();
        if (entry.is_regular_file() && !relative.starts_with(".config") && !relative.starts_with(".cache") &&
            !relative.starts_with(".local/share/zentrel") && !relative.ends_with("Zentrel-Report.txt"))
            files.insert(relative);
    }
    return files;
}

TEST(DocumentedExamplesTest, EveryExampleRunsOnAScratchHome) {
    const fs::path source = ZENTREL_SOURCE_DIR;
    auto examples = manExamples(source / "data/zentrel-cli.1.in");
    const auto fromReadme = readmeExamples(source / "README.md");
    ASSERT_GE(examples.size(), 5u);
    ASSERT_GE(fromReadme.size(), 3u);
    examples.insert(examples.end(), fromReadme.begin(), fromReadme.end());

    for (const auto& example : examples) {
        // A fresh home for each: one example may empty what the next uses.
        TempDir dir;
        const std::string copy(150000, 'c');
        dir.write("home/Pictures/one.jpg.bak", copy);
        dir.write("home/Downloads/two.jpg.bak", copy);
        dir.write("home/.local/share/Trash/files/old.zip", std::string(4000, 'z'));
        dir.write("home/.local/share/Trash/info/old.zip.trashinfo", "[Trash Info]\nPath=/old.zip\n");
        dir.makeDirectory("home/Documents");
        // A download a month and more old, listed for review.
        const auto download = dir.write("home/Downloads/recording.mkv", "v");
        fs::resize_file(download, 320'000'000);
        fs::last_write_time(download, fs::file_time_type::clock::now() - std::chrono::hours(24 * 45));
        const auto home = dir / "home";
        const auto before = userFiles(home);
        const std::string environment = "-u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME='" +
                                        home.string() + "' PATH='" +
                                        fs::path(ZENTREL_CLI_PATH).parent_path().string() + "':\"$PATH\"";
        const auto outcome = runProgram("/bin/sh", {"-c", "cd ~ && " + example}, {.environment = environment});
        EXPECT_EQ(outcome.status, 0) << example << "\n" << outcome.err;
        EXPECT_EQ(outcome.err.find("zentrel-cli"), std::string::npos) << example << "\n" << outcome.err;
        // Only the Trash example deletes, and only what is in the Trash.
        std::set<std::string> deleted, trash = {".local/share/Trash/files/old.zip", ".local/share/Trash/info/old.zip.trashinfo"};
        std::ranges::set_difference(before, userFiles(home), std::inserter(deleted, deleted.end()));
        EXPECT_EQ(deleted, example.find("category:trash") != std::string::npos ? trash : std::set<std::string>{}) << example;
        if (example.find("--save ~/Documents") != std::string::npos) {
            EXPECT_TRUE(fs::exists(home / "Documents/Zentrel-Report.txt")) << example;
        }
    }
}

}  // namespace
}  // namespace zentrel::testing
