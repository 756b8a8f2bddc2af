#include "ui/presenters/PrivacyTargetText.hpp"

#include "doubles/ScopedDesktopTexts.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"
#include "viewmodels/ResultGrouping.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

TEST(PrivacyTargetTextTest, TheTickBoxCarriesTheRowsFigure) {
    const testing::ScopedDesktopTexts english;
    const model::PrivacyTarget cookies{.id = "c", .label = "Chrome cookies", .path = "/h/Cookies",
                                       .domains = {"x.com", "y.com"}, .sizeBytes = 40'960, .isTrackerOnly = true,
                                       .cookieCount = 2};
    EXPECT_EQ(privacyTargetFigure(cookies), "2 tracker cookies") << "the store keeps its size";
    const model::PrivacyGroup chrome{.id = "g", .browser = model::BrowserKind::chrome, .title = "Chrome \u2014 Work"};
    EXPECT_EQ(privacyTargetCheckBoxName(chrome, cookies), "Chrome \u2014 Work, Chrome cookies, 2 tracker cookies");
    auto store = cookies;
    store.label = "2 tracker cookies";
    EXPECT_EQ(privacyTargetCheckBoxName(chrome, store), "Chrome \u2014 Work, 2 tracker cookies") << "the figure once";

    auto busy = cookies;
    busy.isBusy = true;
    EXPECT_EQ(privacyTargetFigure(busy), "41 KB") << "a locked store's trackers are not known";

    const model::PrivacyTarget recents{.id = "r", .label = "Recent files", .path = "/h/recent.xbel", .sizeBytes = 4096};
    EXPECT_EQ(privacyTargetCheckBoxName(model::PrivacyGroup{.title = "Files"}, recents), "Recent files, 4 KB");
}

// A store's row, its tick box and its card count cookies (rows), whatever
// the hosts they belong to, as the store's label does.
TEST(PrivacyTargetTextTest, EveryFigureOfAStoreCountsItsCookies) {
    const testing::ScopedDesktopTexts english;
    struct Case {
        std::vector<std::string> hosts;
        std::int64_t cookies;
    };
    const Case cases[] = {{{".a.com", "a.com", "b.com", "c.com", "d.com", "e.com"}, 7}, {{"x.com"}, 2}, {{"x.com", "y.com"}, 1}};
    for (const auto& c : cases) {
        model::CleanItem item;
        item.path = "/h/Cookies";
        item.category = model::CategoryType::privacy;
        item.subcategory = "priv:cookie:chrome";
        item.privacyGroupId = "cookie:chrome:Default";
        item.name = platform::localizedFormat(N_COUNTED("%lld tracker cookies"), {platform::formatCount(c.cookies)});
        item.privacyDomains = c.hosts;
        item.privacyCookieCount = c.cookies;
        const auto groups = viewmodels::privacyGroups({item});
        ASSERT_EQ(groups.size(), 1u);
        const auto& target = groups[0].targets.at(0);
        EXPECT_EQ(privacyTargetFigure(target), item.name);
        EXPECT_EQ(privacyGroupFigure(groups[0]), item.name);
        EXPECT_EQ(privacyTargetCheckBoxName(groups[0], target), item.name) << "the figure once";
    }
}

}  // namespace
}  // namespace zentrel::ui
