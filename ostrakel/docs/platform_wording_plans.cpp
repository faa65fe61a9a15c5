// The desktop wording of the cave board's hint, of a plan's gas texts and of a verdict's word.
#include "ostrakel/docs/platform_wording_plans.hpp"

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/platform_wording.hpp"

namespace ostrakel::PlatformWording {

// Chooses the wording for a cave plan's state and leaves the other cases to shared code. The
// hint's tests run in priority order and the first match returns: calibration, then a pending
// jump, then the click-to-add case. Gas texts go through one route-kind table, and the warning
// list reuses the single-text version.
std::string macHint(const VizuSteps::Situation& situation) {
    if (situation.calibrating) {
        return VizuSteps::hint(situation);
    }
    if (situation.jumpFrom) {
        return text("MAC_JUMP_PICK", *situation.jumpFrom);
    }
    if (!situation.noPlan && !situation.aim && !situation.selectedName && situation.points <= 2) {
        return text(situation.drawn ? "MAC_H_TAP_ADD" : "MAC_H_LINE_ADD");
    }
    return VizuSteps::hint(situation);
}

std::string gasWords(std::string_view text, const PlanInput& /*plan*/) {
    return display(text, VizuRouteKinds::table().text);
}

std::string verdictWord(const VizuVerdict::Verdict& verdict) {
    if (verdict.level == VizuVerdict::Level::red && verdict.gated) {
        return text("V_WORD_DANGER");
    }
    return VizuVerdict::word(verdict.level);
}

std::vector<PlanWarning> gasWords(std::vector<PlanWarning> warnings, const PlanInput& plan) {
    // The vector was taken by value, so each text is replaced in place without touching a list the
    // caller passed as a copy.
    for (auto& w : warnings) {
        w.text = gasWords(w.text, plan);
    }
    return warnings;
}

} // namespace ostrakel::PlatformWording
