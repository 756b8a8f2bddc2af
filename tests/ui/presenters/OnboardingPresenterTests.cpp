/*
 * Tests the onboarding presenter's pure functions and its pager. They cover the localized network
 * note and safety subtitle in English and Vietnamese, the page dots and the Back/Continue bar for
 * each step, how the pager moves between steps and signals the finish, the finish button title,
 * and the order of the feature rows by preferred language. Each test builds its inputs directly
 * and compares the presenter's output with no view involved. The pager test records every value
 * its step observable emits.
 */
#include "ui/presenters/OnboardingPresenter.hpp"

#include "doubles/ScopedDesktopTexts.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

// For each language the note must contain every noteSays phrase and never the neverSaid word. The
// subtitle of the second onboarding step must contain every safetySays phrase and must not say
// "never touched".
TEST(OnboardingPresenter, ThePromisesSayWhatIsTrueInBothLanguages) {
    struct Case {
        const char* language;
        std::vector<const char*> noteSays;   // the update check, and where it is turned off
        std::vector<const char*> safetySays;  // seen, selected and confirmed; one copy kept
        const char* neverSaid;
    };
    for (const auto& c : std::vector<Case>{
             {"en", {"update check", "Settings"}, {"selected and confirmed", "one copy"}, "offline"},
             {"vi", {"kiểm tra cập nhật", "Cài đặt"}, {"được chọn", "xác nhận", "một bản"}, "ngoại tuyến"},
         }) {
        // The scoped texts switch the localized strings to c.language for this iteration only, so
        // localized() below reads that language's table.
        testing::ScopedDesktopTexts texts(c.language);
        const auto note = platform::localized(networkNote().text);
        // Index 1 is the second onboarding step, the one whose subtitle carries the safety
        // promise.
        const auto safety = platform::localized(onboardingSteps()[1].subtitle);
        for (const char* part : c.noteSays) EXPECT_NE(note.find(part), std::string::npos) << c.language << ": " << note;
        for (const char* part : c.safetySays)
            EXPECT_NE(safety.find(part), std::string::npos) << c.language << ": " << safety;
        EXPECT_EQ(note.find(c.neverSaid), std::string::npos) << note;
        EXPECT_EQ(safety.find("never touched"), std::string::npos) << safety;
    }
}

TEST(OnboardingPresenter, DotsAndBarFollowTheStep) {
    struct Case {
        int step;
        std::vector<PageDot> dots;
        OnboardingBar bar;
        std::string label;
    };
    // By the cases, the current step's dot is {true, true}, a passed step's {true, false} and a
    // step still ahead {false, false}.
    const PageDot wide{true, true}, done{true, false}, ahead{false, false};
    // With 4 steps, step 0 has Continue but no Back, step 2 has both, and step 3, the last, has
    // Back only. The label counts from 1, so step 2 reads "step 3 of 4".
    for (const auto& c : std::vector<Case>{
             {0, {wide, ahead, ahead, ahead}, {false, true}, "Onboarding step 1 of 4"},
             {2, {done, done, wide, ahead}, {true, true}, "Onboarding step 3 of 4"},
             {3, {done, done, done, wide}, {true, false}, "Onboarding step 4 of 4"},
         }) {
        EXPECT_EQ(pageDots(c.step, 4), c.dots) << c.step;
        EXPECT_EQ(onboardingBar(c.step, 4), c.bar) << c.step;
        EXPECT_EQ(pageDotsLabel(c.step, 4), c.label);
    }
}

TEST(OnboardingPresenter, ConfirmAdvancesUntilTheLastStepWhereItFinishes) {
    OnboardingPager pager;
    std::vector<int> shown;
    // The recorded list holds no leading 0, so attaching the observer does not emit the current
    // step.
    auto sub = pager.step.observe([&](const int& step) { shown.push_back(step); });
    // A confirm on step 0 moves to step 1 and returns false, because only a confirm on the last
    // step reports finishing.
    EXPECT_FALSE(pager.confirm());
    pager.back();
    pager.advance();
    EXPECT_FALSE(pager.confirm());
    EXPECT_FALSE(pager.confirm());
    // This fourth confirm lands on step 3, returns true and emits no new step.
    EXPECT_TRUE(pager.confirm()) << "the last step's Ctrl+Return finishes";
    // An advance on the last step is ignored, so the recorded sequence ends at 3 after going 1,
    // back to 0, then 1, 2, 3.
    pager.advance();  // no Continue on the last step
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 2, 3}));
    OnboardingPager first;
    // Back on step 0 is ignored and the step stays 0.
    first.back();  // no Back on the first step
    EXPECT_EQ(first.step(), 0);
}

TEST(OnboardingPresenter, FinishTitleFollowsTheRequiredPermissions) {
    EXPECT_STREQ(finishTitle(true), "Get Started");
    EXPECT_STREQ(finishTitle(false), "Continue");
}

TEST(OnboardingPresenter, TheTypingFeatureIsOfferedInEveryLanguageAndLeadsForAVietnamesePreference) {
    struct Case {
        std::vector<std::string> languages;
        bool leads;
    };
    // A Vietnamese tag anywhere in the list makes the input method lead, as with "vi-VN" second
    // after "en-US". Upper-case "VI" and an empty list do not. There are three rows in every case:
    // when Vietnamese leads, the input method comes first and "Startup & privacy" second;
    // otherwise the input method is last and "Disk overview" is second.
    for (const auto& c : std::vector<Case>{{{"en-US"}, false}, {{"en-US", "vi-VN"}, true}, {{"vi"}, true}, {{"VI"}, false}, {{}, false}}) {
        const auto rows = featureRows(c.languages);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_STREQ((c.leads ? rows.front() : rows.back()).title, "Vietnamese input method");
        EXPECT_STREQ(rows[1].title, c.leads ? "Startup & privacy" : "Disk overview");
    }
}

}  // namespace
}  // namespace zentrel::ui
