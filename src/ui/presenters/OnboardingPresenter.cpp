/*
 * Supplies the onboarding pages' fixed content and tracks which page is shown. The texts are
 * marked with N_ for translation, and some row lists change with the categories found or the
 * preferred languages. pageDots, pageDotsLabel and onboardingBar all read a zero-based step.
 * OnboardingPager moves its step only where onboardingBar shows the matching button, so a step
 * that starts within the pages stays there.
 */
#include "ui/presenters/OnboardingPresenter.hpp"

#include "platform/text/Localization.hpp"
#include "platform/text/NumberFormatter.hpp"

#include <algorithm>

namespace zentrel::ui {

const std::array<OnboardingStep, 4>& onboardingSteps() {
    // Built once on first call and shared afterwards; the last field is true only for the fourth
    // step, the one on permissions.
    static const std::array<OnboardingStep, 4> steps{{
        {"sparkles", TintToken::accent, N_("Your Mac, but faster"),
         N_("Zentrel finds files your Mac no longer needs \u2014 caches, logs, old build files \u2014 and removes them "
         "safely so you reclaim space and feel snappier."),
         false},
        {"checkmark.shield.fill", TintToken::health, N_("You choose what is deleted"),
         N_("Nothing is deleted until you have seen it selected and confirmed, unless you turn on Auto-Clean for safe "
            "items. Of duplicates, one copy is always kept."),
         false},
        {"square.grid.2x2.fill", TintToken::ai, N_("More than a cleaner"),
         N_("Zentrel includes utilities you can turn on anytime from the sidebar."), false},
        {"lock.open.fill", TintToken::ai, N_("A few permissions"),
         N_("Each permission unlocks a specific feature. Already granted items show ON \u2014 tap the rest to open the "
         "right Settings pane."),
         true},
    }};
    return steps;
}

namespace {

bool has(const std::vector<model::CategoryType>& categories, model::CategoryType category) {
    return std::ranges::find(categories, category) != categories.end();
}

}  // namespace

OnboardingNote networkNote() {
    return {"lock.shield.fill",
            N_("Nothing leaves your computer except the update check, which you can turn off in Settings")};
}

std::vector<OnboardingRow> welcomeRows(const std::vector<model::CategoryType>& categories) {
    using model::CategoryType;
    // Xcode or iOS backups among the categories choose the wording that names them; otherwise the
    // row speaks of developer caches.
    const bool macPlaces = has(categories, CategoryType::xcode) || has(categories, CategoryType::iosBackups);
    return {
        {"magnifyingglass", TintToken::accent, N_("Scans in seconds"),
         macPlaces ? N_("Caches, Xcode, duplicates, iOS backups, and more")
                   : N_("Caches, developer caches, duplicates, large files, and more")},
        {"trash.fill", TintToken::health, N_("Cleans what you choose"),
         N_("Apps rebuild their caches; the Trash, old downloads, duplicates and apps go only when you choose")},
        {"menubar.rectangle", TintToken::review, N_("Lives in your menu bar"),
         N_("Background scans and quick access without opening the window")},
    };
}

std::vector<OnboardingRow> safetyRows(const std::vector<model::CategoryType>& categories) {
    // Only the second row depends on Xcode being a category: it names Xcode and simulators, or
    // developer tools in general.
    const bool xcode = has(categories, model::CategoryType::xcode);
    return {
        {"checkmark.circle.fill", TintToken::health, N_("App & system caches"),
         N_("Temporary speed files \u2014 apps rebuild them automatically")},
        xcode ? OnboardingRow{"checkmark.circle.fill", TintToken::health, N_("Xcode & dev tools"),
                              N_("Old simulators, build caches, node_modules \u2014 rebuilt on next compile")}
              : OnboardingRow{"checkmark.circle.fill", TintToken::health, N_("Developer tools"),
                              N_("Package caches, build caches, node_modules \u2014 rebuilt on next compile")},
        {"checkmark.circle.fill", TintToken::health, N_("Logs & trash"), N_("Activity records and items already in the Trash")},
        {"exclamationmark.triangle.fill", TintToken::review, N_("Downloads & large files"),
         N_("Marked \"Review before deleting\" \u2014 you choose what goes")},
    };
}

std::vector<OnboardingRow> featureRows(const std::vector<std::string>& preferredLanguages) {
    std::vector<OnboardingRow> rows{
        {"power", TintToken::accent, N_("Startup & privacy"), N_("Review login items and clear privacy-sensitive leftovers")},
        {"gauge.with.dots.needle.67percent", TintToken::health, N_("Disk overview"),
         N_("See what's using space before you clean anything")},
    };
    const OnboardingRow typing{"character.textbox", TintToken::ai, N_("Vietnamese input method"),
                               N_("Telex, VNI, or VIQR in every app \u2014 enable when you need it")};
    // Every language gets the typing row; it leads for a Vietnamese preference
    // (a plain, case-sensitive prefix: "vi" and "vi-VN" match, "VI" does not).
    const bool leads = std::ranges::any_of(preferredLanguages, [](const std::string& id) { return id.starts_with("vi"); });
    // Inserting at begin() puts typing first; otherwise it comes third, after the two fixed rows.
    rows.insert(leads ? rows.begin() : rows.end(), typing);
    return rows;
}

std::vector<PageDot> pageDots(int step, int totalSteps) {
    std::vector<PageDot> dots;
    // Every dot up to the current step has its first flag set, and only the current one has its
    // second: step 1 of 4 gives (on, off), (on, on), (off, off), (off, off).
    for (int i = 0; i < totalSteps; ++i) dots.push_back({i <= step, i == step});
    return dots;
}

std::string pageDotsLabel(int step, int totalSteps) {
    // The step is zero-based, so step 0 of 4 reads as step 1 of 4.
    return platform::localizedFormat("Onboarding step %lld of %lld",
                                     {platform::formatCount(step + 1), platform::formatCount(totalSteps)});
}

// Back shows from the second page and Continue until the last: with 4 steps, step 0 has no Back
// and step 3 has no Continue.
OnboardingBar onboardingBar(int step, int totalSteps) { return {step >= 1, step < totalSteps - 1}; }

const char* finishTitle(bool requiredPermissionsGranted) {
    return requiredPermissionsGranted ? N_("Get Started") : "Continue";
}

void OnboardingPager::back() {
    // Checking the bar here keeps the step from going below 0.
    if (onboardingBar(step(), totalSteps_).showsBack) step.set(step() - 1);
}

void OnboardingPager::advance() {
    // Likewise, the step never passes totalSteps_ - 1.
    if (onboardingBar(step(), totalSteps_).showsContinue) step.set(step() + 1);
}

bool OnboardingPager::confirm() {
    // True tells the caller onboarding is finished; on any other page, the press just advances and
    // returns false.
    if (isLastStep()) return true;
    advance();
    return false;
}

}  // namespace zentrel::ui
