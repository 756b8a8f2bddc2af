/*
 * Tests the functions that turn duplicate groups and privacy groups into clean items, then the
 * registered duplicate and privacy scanners on a real TempDir home. duplicateItems gives one item
 * per member. The keeper frees nothing and stays unselected, and each copy's size is what deleting
 * it would free. privacyItems gives one item per group that has a place to clear, with a
 * DeletionMethod and subcategory chosen per group. The last test checks that each scan replaces
 * the engine's cached groups rather than adding to them.
 */
#include "engine/DuplicateAndPrivacyCategories.hpp"

#include "platform/files/PosixFileSystem.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

namespace zentrel::engine {
namespace {

// A 1000-byte member whose first two fields are both the path. The three empty braces leave the
// middle fields defaulted, and the last field sets the keeper flag.
model::DuplicateMember member(const std::string& path, bool keeper) {
    return {path, path, 1000, {}, {}, {}, keeper};
}

// The keeper sits between two copies. Both copies are selected, and each names the keeper by its
// file name, not its path. The keeper is marked, left unselected and given review safety.
TEST(DuplicateItemsTest, TheKeeperStaysAndTheCopiesAreSelected) {
    model::DuplicateGroup group{"g1", model::DuplicateKind::documentHash,
                                {member("/h/Documents/a.pdf", false), member("/h/Documents/best.pdf", true),
                                 member("/h/Downloads/a copy.pdf", false)}};
    auto items = duplicateItems({group});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].isSelected);
    EXPECT_EQ(items[0].warningMessage, "Keeping: best.pdf");
    EXPECT_EQ(items[0].subcategory, "dup:exact");
    EXPECT_EQ(items[0].safetyLevel, model::SafetyLevel::safe);
    EXPECT_FALSE(items[1].isSelected);
    EXPECT_TRUE(items[1].isDuplicateKeeper);
    EXPECT_EQ(items[1].safetyLevel, model::SafetyLevel::review);
    EXPECT_EQ(items[1].friendlyDescription, "Best copy \u2014 kept automatically");
    EXPECT_EQ(items[2].name, "a copy.pdf");
    EXPECT_EQ(items[2].duplicateGroupId, "g1");
    // Two members named a.pdf in different folders still get different ids.
    EXPECT_NE(items[0].id, items[2].id);

    // With no keeper in the group nothing is selected and no copy names a file to keep. A
    // perceptual-image group shows as "dup:photo".
    model::DuplicateGroup noKeeper{"g2", model::DuplicateKind::perceptualImage,
                                   {member("/a.jpg", false), member("/b.jpg", false)}};
    for (const auto& item : duplicateItems({noKeeper})) {
        EXPECT_FALSE(item.isSelected);
        EXPECT_FALSE(item.warningMessage);
        EXPECT_EQ(item.subcategory, "dup:photo");
    }
}

// sizeBytes follows allocated bytes, not the 1000-byte length: 300 for the sparse copy and 4096
// for the small picture. A copy with other links frees nothing yet stays selected, and copies in a
// similar-picture group are never preselected here.
TEST(DuplicateItemsTest, OnlyCopiesCountAndOnlyExactCopiesAreTickedInAdvance) {
    auto sparseCopy = member("/h/Downloads/disk copy.img", false);
    sparseCopy.allocatedBytes = 300;
    auto linked = member("/h/Downloads/linked.img", false);
    linked.hasOtherLinks = true;
    const model::DuplicateGroup exact{"g1", model::DuplicateKind::exactBytes,
                                      {member("/h/Documents/disk.img", true), sparseCopy, linked}};
    auto smallCopy = member("/h/Pictures/a small.jpg", false);
    smallCopy.allocatedBytes = 4096;
    const model::DuplicateGroup similar{"g2", model::DuplicateKind::perceptualImage,
                                        {member("/h/Pictures/a.jpg", true), smallCopy}};
    std::vector<std::pair<std::int64_t, bool>> figures;
    for (const auto& item : duplicateItems({exact, similar})) figures.emplace_back(item.sizeBytes, item.isSelected);
    const std::vector<std::pair<std::int64_t, bool>> expected = {
        {0, false}, {300, true}, {0, true},  // the keeper frees nothing, a sparse copy its blocks, a link nothing
        {0, false}, {4096, false}};          // a small file its whole block; a similar picture is the user's call
    EXPECT_EQ(figures, expected);
}

TEST(PrivacyItemsTest, EachKindGetsItsDeletionAndSubcategory) {
    // The entry's positional fields include the store path, the tracker hosts, a selected flag and
    // a final cookie count of 3, against only one host.
    model::PrivacyGroup cookies{"cookie:chrome:Default", model::PrivacyKind::trackerCookie, model::BrowserKind::chrome,
                                "Chrome \u2014 Default", "t.com", {{"s", "3 tracker cookies", "/c/Cookies", {"t.com"}, 10, true, false, 3}}, 1};
    model::PrivacyGroup orphan = cookies;
    // Same cookie group with no browser.
    orphan.browser.reset();
    // Two recents-list groups get different deletions: Terminal history is truncated and Finder
    // recents removed, so the kind alone does not pick the method.
    model::PrivacyGroup history{"recents:terminal_history", model::PrivacyKind::recentsList, std::nullopt, "Terminal History",
                                "d", {{"terminal:Zsh History", "Zsh History", "/h/.zsh_history", {}, 5, false}}, 0};
    model::PrivacyGroup finder{"recents:finder_recents", model::PrivacyKind::recentsList, std::nullopt, "Finder Recents",
                               "d", {{"f", "Finder Recents", "/h/x", {}, 5, false}}, 0};
    // The clipboard group's path is empty and its size is a character count.
    model::PrivacyGroup clipboard{"pasteboard:insight",
                                  model::PrivacyKind::clipboardInsight,
                                  std::nullopt,
                                  "Clipboard Insights",
                                  "Detected: Email address",
                                  {{"pasteboard:current", "Clipboard content", "", {}, 19, false}},
                                  0};

    auto items = privacyItems({cookies, orphan, history, finder, clipboard});
    // Five groups in, four items out.
    ASSERT_EQ(items.size(), 4u);  // the cookie group of no browser builds nothing
    EXPECT_EQ(items[0].subcategory, "priv:cookie:chrome");
    EXPECT_EQ(items[0].deletionMethod,
              model::DeletionMethod::clearTrackerCookies("/c/Cookies", {"t.com"}, model::BrowserKind::chrome));
    EXPECT_TRUE(items[0].isSelected);
    EXPECT_EQ(items[0].privacyCookieCount, 3) << "cookies, not hosts";
    // A truncated history is not preselected and carries an undo warning.
    EXPECT_EQ(items[1].deletionMethod, model::DeletionMethod::truncateFile());
    EXPECT_FALSE(items[1].isSelected);
    EXPECT_EQ(items[1].warningMessage, "Review before clearing \u2014 you can undo within 24 hours");
    EXPECT_EQ(items[2].deletionMethod, model::DeletionMethod::remove());
    EXPECT_EQ(items[3].deletionMethod, model::DeletionMethod::clearClipboard());
    EXPECT_EQ(items[3].subcategory, "priv:pasteboard");
    EXPECT_EQ(items[3].privacyGroupId, "pasteboard:insight");
    EXPECT_EQ(items[3].sizeBytes, 0) << "its 19 characters free nothing on the disk";
    // The group skipped above still has a subcategory, with "unknown" in place of the browser.
    EXPECT_EQ(privacySubcategory(orphan), "priv:cookie:unknown");
}

// The seventh entry field marks the store as busy. The group's description, telling the user to
// quit the browser, becomes the item's warning.
TEST(PrivacyItemsTest, ABusyStoreIsShownButNeverChosen) {
    model::PrivacyGroup busy{"cookie:firefox:a", model::PrivacyKind::trackerCookie, model::BrowserKind::firefox,
                             "Firefox \u2014 a", "Firefox is running: quit Firefox and scan again",
                             {{"s", "Cookie store in use", "/f/cookies.sqlite", {}, 0, true, true}}, 0};
    const auto items = privacyItems({busy});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].privacyStoreBusy);
    EXPECT_FALSE(items[0].isSelected);
    EXPECT_FALSE(items[0].isRecommended);
    EXPECT_EQ(items[0].warningMessage, "Firefox is running: quit Firefox and scan again");
}

// Two identical 150,000-byte files form one duplicate group. A placeholder privacy group is seeded
// first so the test can show the privacy scan clears it. With default privacy options, a history
// file on disk still yields no privacy item, and the clipboard reader is never called.
TEST(DuplicateAndPrivacyScannersTest, ScansReplaceTheCachedGroupsAndLeaveOptionalTracesOut) {
    testing::TempDir home;
    platform::PosixFileSystem fileSystem;
    testing::ManualExecutor pool;
    testing::ManualMainQueue main;
    CleanerEngine engine(fileSystem, pool, main);
    int clipboardReads = 0;
    // Registration takes the host table for this home, a factory for default privacy options and a
    // clipboard reader that counts its calls.
    registerDuplicateAndPrivacyScanners(engine, {platform::HostTable::macos(platform::HostLayout::forHome(home.path(), {})), [] { return scanners::PrivacyScanner::ScanOptions{}; },
                                                 [&] {
                                                     ++clipboardReads;
                                                     return scanners::ClipboardInsight{};
                                                 }});
    const std::string content(150000, 'd');
    home.write("Documents/a.bin", content);
    home.write("Downloads/a.bin", content);
    home.write(".zsh_history", "ls\n");
    engine.cachedPrivacyGroups.push_back({});

    auto duplicates = engine.runScanner(ScannerID::duplicates);
    EXPECT_EQ(duplicates.size(), 2u);
    ASSERT_EQ(engine.cachedDuplicateGroups.size(), 1u);
    // Each member records the file identity seen at scan time, which must match the file as it
    // stands now.
    for (const auto& member : engine.cachedDuplicateGroups[0].members)  // for the clean to hold each copy against
        EXPECT_EQ(member.scanned.value_or(model::ScannedContent{}).identity, fileSystem.attributes(member.path)->identity);
    auto privacy = engine.runScanner(ScannerID::privacy);
    EXPECT_TRUE(privacy.empty());
    EXPECT_TRUE(engine.cachedPrivacyGroups.empty());  // replaced, not kept from before
    EXPECT_EQ(clipboardReads, 0);
}

}  // namespace
}  // namespace zentrel::engine
