// File names with control characters and stray bytes in what zentrel-cli
// prints: quoted as a shell reads them on a terminal, escaped in a pipe and
// in JSON, never written as they are.

#include "CliRunner.hpp"

#include "doubles/TempDir.hpp"
#include "platform/text/LosslessText.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace zentrel::testing {
namespace {

// One fixture name with its two expected spellings: onTerminal is only the name's part, which the
// tests wrap in the quoted Downloads path, and inPipe is the escaped form printed when output is
// not a terminal.
struct TrickyName {
    std::string name;         // on disk
    std::string onTerminal;   // the name's part of the quoted path
    std::string inPipe;       // as escaped
};

// The kinds of byte covered are an escape sequence, a newline, a tab, DEL, two bytes that are not
// UTF-8, and a two-byte UTF-8 character in the C1 range. On a terminal such a run leaves the
// single quotes as $'...' with octal escapes, so new\nline.bin shows as new'$'\n''line.bin inside
// the outer quotes; in a pipe it gets backslash escapes, hex where there is no short form. The
// last literal is split so its hex escape stops before "2J".
const std::vector<TrickyName> kNames = {
    {"esc\x1b[2J.bin", "esc'$'\\033''[2J.bin", "esc\\x1b[2J.bin"},
    {"new\nline.bin", "new'$'\\n''line.bin", "new\\nline.bin"},
    {"tab\there.bin", "tab'$'\\t''here.bin", "tab\\there.bin"},
    {"del\x7f.bin", "del'$'\\177''.bin", "del\\x7f.bin"},
    {"bad\xff\xfe.bin", "bad'$'\\377\\376''.bin", "bad\\xff\\xfe.bin"},
    {"c1\xc2\x9b" "2J.bin", "c1'$'\\302\\233''2J.bin", "c1\\xc2\\x9b2J.bin"},
};

// A home whose Downloads hold one copy of a file under each tricky name.
class TerminalNamesTest : public ::testing::Test {
protected:
    // Every file gets the same 120000 bytes, so plain.bin and the six tricky names form one
    // duplicate group; the empty sys folder serves as the system root.
    TerminalNamesTest() {
        const std::string content(120000, 'd');
        dir.write("home/Downloads/plain.bin", content);
        for (const auto& tricky : kNames) dir.write("home/Downloads/" + tricky.name, content);
        dir.makeDirectory("sys");
    }
    // The trailing slash lets tests build expected paths by appending a name directly.
    [[nodiscard]] std::string downloads() const { return (dir / "home/Downloads/").string(); }
    // Points the CLI at the fixture home and system root instead of the real ones.
    [[nodiscard]] std::vector<std::string> withHome(std::vector<std::string> args) const {
        args.insert(args.end(), {"--home", (dir / "home").string(), "--system-root", (dir / "sys").string()});
        return args;
    }
    // Looks for escape, DEL, tab and 0xff; callers strip column tabs first, and a failure prints
    // the byte as an unsigned number.
    static void expectNoControlBytes(const std::string& text) {
        for (char c : {'\x1b', '\x7f', '\t', '\xff'})
            EXPECT_EQ(text.find(c), std::string::npos) << static_cast<int>(static_cast<unsigned char>(c)) << "\n" << text;
    }
    TempDir dir;
};

TEST_F(TerminalNamesTest, DupesQuotesNamesOnATerminalAndEscapesThemInAPipe) {
    // With standard output as a terminal, each tricky name must appear as a whole quoted path on
    // its own line, while the plain name is printed bare.
    const auto shown = runCli({"dupes", downloads()}, {.terminal = CliRun::Terminal::output});
    ASSERT_EQ(shown.status, 0) << shown.err;
    for (const auto& tricky : kNames)
        EXPECT_NE(shown.out.find("'" + downloads() + tricky.onTerminal + "'\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(downloads() + "plain.bin\n"), std::string::npos) << "a plain name is not quoted";

    // Without a terminal the same paths come out unquoted, in their escaped spellings.
    const auto piped = runCli({"dupes", downloads()});
    ASSERT_EQ(piped.status, 0) << piped.err;
    for (const auto& tricky : kNames)
        EXPECT_NE(piped.out.find(downloads() + tricky.inPipe + "\n"), std::string::npos) << piped.out;
    for (const auto* out : {&shown.out, &piped.out}) {
        std::string names = *out;
        // Columns are separated by tabs, so these are removed before checking; a tab inside a name
        // would already read as the two characters \t.
        for (std::size_t at = names.find('\t'); at != std::string::npos; at = names.find('\t')) names.erase(at, 1);
        expectNoControlBytes(names);  // the tabs between columns aside
    }
}

TEST_F(TerminalNamesTest, TheReportQuotesNamesOnATerminal) {
    const auto report = runCli(withHome({"report", "--layout", "linux"}), {.terminal = CliRun::Terminal::output});
    ASSERT_EQ(report.status, 0) << report.err;
    // The copy kept is not listed.
    std::size_t quoted = 0;
    // Counts the tricky names listed as a quoted Path line.
    for (const auto& tricky : kNames)
        quoted += report.out.find("Path: '" + downloads() + tricky.onTerminal + "'\n") != std::string::npos ? 1 : 0;
    // Seven copies exist and one is kept, and which one is not fixed, so at least five of the six
    // tricky names must be listed.
    EXPECT_GE(quoted, kNames.size() - 1) << report.out;
    expectNoControlBytes(report.out);
}

TEST_F(TerminalNamesTest, ScanQuotesTheCopyItKeepsInBothLanguages) {
    // Both the English and Vietnamese "keeping" labels are checked, each with and without a
    // terminal: four runs in all.
    for (const auto& [language, keeping] : {std::pair{"LANGUAGE=en LANG=C.UTF-8", "Keeping: "},
                                            std::pair{"LANGUAGE=vi LANG=vi_VN.UTF-8", "Giữ lại: "}}) {
        for (const auto terminal : {CliRun::Terminal::output, CliRun::Terminal::none}) {
            const auto scan = runCli(withHome({"scan", "--layout", "linux", "--category", "duplicates"}),
                                     {.languageEnvironment = language, .terminal = terminal});
            ASSERT_EQ(scan.status, 0) << scan.err;
            EXPECT_NE(scan.out.find(keeping), std::string::npos) << scan.out;
            std::string shown = scan.out;
            std::erase(shown, '\t');  // the columns' tabs aside
            expectNoControlBytes(shown);
            // Had the newline in new\nline.bin been printed raw, "line.bin" would start a line of
            // its own.
            EXPECT_EQ(shown.find('\n' + std::string("line.bin")), std::string::npos) << "a name keeps to one line";
        }
    }
}

TEST_F(TerminalNamesTest, JsonEscapesControlCharactersAndKeepsTheExactBytes) {
    const auto scan = runCli(withHome({"scan", "--layout", "linux", "--category", "duplicates", "--json"}),
                             {.terminal = CliRun::Terminal::output});
    ASSERT_EQ(scan.status, 0) << scan.err;
    expectNoControlBytes(scan.out);
    EXPECT_EQ(scan.out.find("\xc2\x9b"), std::string::npos);
    EXPECT_NE(scan.out.find("\\u001b"), std::string::npos) << scan.out;
    std::vector<std::string> paths;
    // The output parses as a JSON array of items, each with a "path" string.
    for (const auto& item : nlohmann::json::parse(scan.out)) paths.push_back(item.at("path").get<std::string>());
    for (const auto& tricky : kNames) {
        if (tricky.name.find('\xff') != std::string::npos) continue;  // not UTF-8: its exact bytes go in "pathBytes"
        // Every UTF-8 name, control characters included, must come back byte for byte once the
        // JSON is decoded.
        EXPECT_NE(std::find(paths.begin(), paths.end(), downloads() + tricky.name), paths.end()) << tricky.inPipe;
    }
}

TEST_F(TerminalNamesTest, JsonNamesThatAreNotUtf8RoundTripApartFromTheirEscapedSpelling) {
    // A file whose name literally holds the backslash-x text beside the real non-UTF-8 name shows
    // the two stay apart.
    const std::string spelled = "bad\\xff\\xfe.bin";  // a real name that reads as the escape
    dir.write("home/Downloads/" + spelled, std::string(120000, 'd'));
    const auto scan = runCli(withHome({"scan", "--layout", "linux", "--category", "duplicates", "--json"}));
    ASSERT_EQ(scan.status, 0) << scan.err;
    std::vector<std::string> exact;
    for (const auto& item : nlohmann::json::parse(scan.out)) {
        // losslessText recovers each item's path, or "" when there is none; an item must carry
        // "pathBytes" exactly when that path is not valid UTF-8.
        exact.push_back(platform::losslessText(item, "path").value_or(""));
        EXPECT_EQ(item.contains("pathBytes"), !platform::isValidUtf8(exact.back())) << item.dump();
    }
    // Each of the two names must be recovered exactly once, so neither is taken for the other.
    for (const auto& name : {std::string("bad\xff\xfe.bin"), spelled})
        EXPECT_EQ(std::count(exact.begin(), exact.end(), downloads() + name), 1) << name;
}

}  // namespace
}  // namespace zentrel::testing
