/*
 * Builds the calm-down question from services::topProcesses, sampled at the sampler clock's
 * current time and limited to kCalmDownLimit. It then quits the candidates the user confirmed.
 * calmDown acts on the candidate list stored in the question, not on a fresh sample. So what is
 * quit is exactly what the message named.
 */
#include "ui/presenters/CalmDownPresenter.hpp"

#include "platform/text/Localization.hpp"
#include "services/processes/TopProcesses.hpp"

namespace zentrel::ui {

CalmDownQuestion calmDownQuestion(const services::ProcessSampler& sampler) {
    CalmDownQuestion question;
    question.candidates = services::topProcesses(sampler, {}, sampler.clock().now(), kCalmDownLimit);
    // With no candidates, only the title and message are set; the confirm and cancel labels stay
    // empty.
    if (question.candidates.empty()) {
        question.title = platform::localized("No hot background apps");
        question.message =
            platform::localized("Nothing to calm down right now \u2014 no heavy background apps detected.");
        return question;
    }
    std::string names;
    // Names are joined with ", ", giving for example "Editor, Browser, Player" for three
    // candidates.
    for (const auto& candidate : question.candidates) {
        if (!names.empty()) names += ", ";
        names += candidate.name;
    }
    question.title = platform::localized("Calm down hot apps?");
    question.message = platform::localizedFormat(
        "Zentrel will quit up to three heavy background apps: %@. Save your work in these apps first.", {names});
    question.confirmLabel = platform::localized("Calm Down");
    question.cancelLabel = platform::localized("Cancel");
    return question;
}

int calmDown(services::ProcessSampler& sampler, const CalmDownQuestion& confirmed) {
    // Returns the number of entries quitProcesses returns for the confirmed candidates.
    return static_cast<int>(sampler.quitProcesses(confirmed.candidates).size());
}

}  // namespace zentrel::ui
