// The window's words on this desktop, in English and Vietnamese: named as the
// programs and folders are, and promising no more than the behaviour.

#include "ui/presenters/OnboardingPresenter.hpp"
#include "ui/presenters/SettingsModel.hpp"

#include "doubles/ScopedDesktopTexts.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using platform::localized;

TEST(WindowWords, NamePlacesAsTheyAreAndPromiseOnlyWhatIsDone) {
    struct Case {
        const char* language;
        const char* scanningTab;               // the section, not a scan in progress
        std::vector<const char*> cleansNamed;  // what a clean may take besides caches
        const char* never;
    };
    for (const auto& c : std::vector<Case>{
             {"en", "Scanning", {"Trash", "downloads", "duplicates", "apps"}, "never"},
             {"vi", "Quét", {"thùng rác", "tải về", "trùng lặp", "ứng dụng"}, "không bao giờ"},
         }) {
        testing::ScopedDesktopTexts texts(c.language);
        EXPECT_NE(localized("Mail Downloads").find("Evolution"), std::string::npos) << c.language;
        EXPECT_NE(localized("Mail DataVaults").find("Thunderbird"), std::string::npos) << c.language;
        EXPECT_EQ(localized(settingsSections()[1].title), c.scanningTab);

        const auto cleans = localized(welcomeRows({model::CategoryType::trash})[1].detail);
        for (const char* part : c.cleansNamed) EXPECT_NE(cleans.find(part), std::string::npos) << cleans;
        const auto safety = localized(onboardingSteps()[1].title);
        EXPECT_EQ(safety.find(c.never), std::string::npos) << safety;
        if (std::string(c.language) != "vi") continue;
        for (const auto& row : safetyRows({model::CategoryType::devTools})) {
            EXPECT_EQ(localized(row.detail).find("build"), std::string::npos) << row.detail;
        }
    }
}

}  // namespace
}  // namespace zentrel::ui
