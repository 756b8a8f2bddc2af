/*
 * Checks the wording of a privacy target's figure and tick-box name. A tracker-only store names
 * its cookie count, a busy store falls back to its size, a group totals both, and the figure is
 * said once when the label already holds it.
 */
#include "ui/presenters/PrivacyTargetText.hpp"

#include "doubles/ScopedDesktopTexts.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

TEST(PrivacyTargetTextTest, TheTickBoxCarriesTheRowsFigure) {
    const testing::ScopedDesktopTexts english;
    const model::PrivacyTarget cookies{.id = "c", .label = "Chrome cookies", .path = "/h/Cookies",
                                       .domains = {"x.com", "y.com"}, .sizeBytes = 40'960, .isTrackerOnly = true,
                                       .cookieCount = 3};
    // 40,960 bytes would read "41 KB", but a tracker-only store with 3 cookies shows the count
    // instead.
    EXPECT_EQ(privacyTargetFigure(cookies), "3 tracker cookies") << "cookies, not hosts; the store keeps its size";
    const model::PrivacyGroup chrome{.id = "g", .browser = model::BrowserKind::chrome, .title = "Chrome \u2014 Work"};
    EXPECT_EQ(privacyTargetCheckBoxName(chrome, cookies), "Chrome \u2014 Work, Chrome cookies, 3 tracker cookies");
    auto store = cookies;
    store.label = "3 tracker cookies";
    EXPECT_EQ(privacyTargetCheckBoxName(chrome, store), "Chrome \u2014 Work, 3 tracker cookies") << "the figure once";

    auto busy = cookies;
    busy.isBusy = true;
    EXPECT_EQ(privacyTargetFigure(busy), "41 KB") << "a locked store's trackers are not known";
    // The two sizes sum to 81,920 bytes, "82 KB", while only the store that is not busy adds its 3
    // cookies.
    EXPECT_EQ(privacyGroupFigure(model::PrivacyGroup{.targets = {cookies, busy}}), "82 KB and 3 tracker cookies");

    const model::PrivacyTarget recents{.id = "r", .label = "Recent files", .path = "/h/recent.xbel", .sizeBytes = 4096};
    // The "Files" group title does not appear in this name, unlike the browser group's title
    // above.
    EXPECT_EQ(privacyTargetCheckBoxName(model::PrivacyGroup{.title = "Files"}, recents), "Recent files, 4 KB");
}

}  // namespace
}  // namespace zentrel::ui
