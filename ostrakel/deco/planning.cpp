// The failure results shared by the planning entry points.
#include "ostrakel/deco/planning.hpp"

#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel::Planning {

// Wraps plain text as a danger warning and hands it to the overload below, so both kinds of
// failure get the same empty result.
PlanResult failure(const PlanInput& input, const std::string& message) {
    return failure(input, PlanWarning(WarningSeverity::danger, message));
}

PlanResult failure(const PlanInput& input, PlanWarning reason) {
    const DecoModel& model = input.settings.model;
    // A model without VPM settings falls back to default parameters, because the tissue state
    // needs a set either way.
    const VPMBParams vpm = model.vpm() ? VPMBParams(model.vpm()->conservatism) : VPMBParams();
    reason.severity = WarningSeverity::danger;
    // Copied before `reason` is moved into the warning list; both are arguments of one call, so
    // reading the text there could find it already moved from.
    std::string message = reason.text;
    return PlanResult(model.label(), {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, {std::move(reason)}, {},
                      TissueState(Units::atmBar, model.waterVapour(), vpm), {}, {},
                      std::move(message), {}, {});
}

PlanResult withLastStopReason(const PlanInput& input, PlanResult result,
                              const std::function<PlanResult(const PlanInput&)>& replan) {
    const PlanSettings& settings = input.settings;
    // The failure is recognised by its text, so `error` must hold exactly what the planner's own
    // failure yields. With a 3 m grid, a last stop at 6 m goes on, while one at 3 m returns, since
    // replanning would repeat the same input.
    if (!result.error || *result.error != Trevanorner::failure(PlannerText::stopTimeTooLong).text ||
        !(settings.stopIncrement > 0) ||
        !(settings.lastStopDepth > settings.stopIncrement + 1e-6)) {
        return result;
    }
    PlanInput shallow = input;
    shallow.settings.lastStopDepth = settings.stopIncrement;
    const PlanResult shallower = replan(shallow);
    // If the shallower last stop fails too, the last stop is not what blocks the ascent and the
    // first failure stands.
    if (shallower.error) {
        return result;
    }
    // The gas breathed at the diver's own last stop depth, not at the shallower stops added.
    const double ownLast = settings.lastStopDepth;
    // Searching from the end finds the latest stop at or below the diver's last stop depth: with
    // stops at 9, 6 and 3 m and a last stop of 6 m, it is the one at 6 m.
    const auto lastStop = std::find_if(
        shallower.steps.rbegin(), shallower.steps.rend(), [ownLast](const PlanStep& step) {
            return step.kind == StepKind::stop && step.startDepth >= ownLast - 1e-6;
        });
    if (lastStop == shallower.steps.rend()) {
        return result;
    }
    return failure(input, PlanWarning(WarningSeverity::danger, PlanningText::lastStopNeverClears,
                                      warningArgs(PlannerText::depthArg(settings.lastStopDepth),
                                                  Trevanorner::warningGas(lastStop->gasName),
                                                  PlannerText::depthArg(settings.stopIncrement))));
}

} // namespace ostrakel::Planning
