/*
 * Decides which screen the main window shows and how large that window is. mainWindowBranch checks
 * onboarding first, then a running access probe, and only then whether Full Disk Access was
 * granted; frameOf maps each screen to its frame and fittedFrame shrinks that frame to fit the
 * screen.
 */
#include "ui/presenters/MainWindowBranch.hpp"

#include "platform/text/Localization.hpp"

#include <algorithm>

namespace zentrel::ui {

MainWindowBranch mainWindowBranch(bool onboardingDone, bool isCheckingFullDiskAccess, bool fullDiskAccess) {
    if (!onboardingDone) return MainWindowBranch::onboarding;
    if (isCheckingFullDiskAccess) return MainWindowBranch::checkingAccess;
    return fullDiskAccess ? MainWindowBranch::content : MainWindowBranch::fullDiskAccess;
}

WindowFrame frameOf(MainWindowBranch branch) {
    switch (branch) {
    case MainWindowBranch::onboarding: return {680, 640, true};
    case MainWindowBranch::content: return {900, 600, false};
    case MainWindowBranch::checkingAccess:
    case MainWindowBranch::fullDiskAccess: break;
    }
    // Both access screens share this fixed 700x520 frame.
    return {700, 520, true};
}

WindowFrame fittedFrame(WindowFrame frame, int availableWidth, int availableHeight, int decorationWidth,
                        int decorationHeight) {
    // A side whose available size is zero or negative keeps its frame value; otherwise it is cut
    // to what the screen leaves after decoration, but never below 1 point.
    if (availableWidth > 0) frame.width = std::max(1, std::min(frame.width, availableWidth - decorationWidth));
    // With 500 points of height available and a 28-point title bar, a 600-point height becomes
    // 472; with 20 available it becomes 1.
    if (availableHeight > 0) frame.height = std::max(1, std::min(frame.height, availableHeight - decorationHeight));
    return frame;
}

const char* typingToggleTitle(bool typingEnabled) {
    return typingEnabled ? N_("Tắt bộ gõ tiếng Việt") : N_("Bật bộ gõ tiếng Việt");
}

}  // namespace zentrel::ui
