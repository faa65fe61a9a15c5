// The first-run interview's answers while it is under way.
#pragma once

#include "ostrakel/guided/onboarding_answers.hpp"

namespace trevanor {

/// The interview's answers so far. The window builds its panes anew on a change of units or
/// language, so the answers live with whoever outlasts the view, not in the view.
struct OnboardingDraft {
    int step = 0;
    /// Skip took the diver to the last page: leaving the onboarding from there is skipping it
    /// for good, while the last page itself still offers the modes.
    bool skipped = false;
    ostrakel::OnboardingAnswers answers;
    double sacBottom = 20;
    double sacDeco = 15;

    /// Any answer the diver gave. The breathing page's own default ("def", set on reaching it)
    /// and the page reached are none.
    bool answered() const {
        const OnboardingDraft fresh;
        auto given = answers;
        if (given.sac == "def") {
            given.sac.reset();
        }
        return !given.isEmpty() || sacBottom != fresh.sacBottom || sacDeco != fresh.sacDeco;
    }
};

} // namespace trevanor
