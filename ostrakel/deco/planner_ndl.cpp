// The no-decompression limit at a depth on a gas, without building a schedule.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/plan_validation.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

std::optional<std::int64_t> Trevanorner::ndl(double depth, const Gas& gas,
                                             const PlanSettings& settings,
                                             const DiveEnvironment& env,
                                             const std::optional<PreviousDive>& previous) {
    // The dive lives only inside this computation and nothing looks its identifiers up, so
    // nil ones serve (and no random source can fail here).
    PlanInput input(
        Uuid(), "Dive", env, {Cylinder(Uuid(), gas, GasRole::bottom, 11.1, 200.0, true)},
        {DiveLevel(Uuid(), depth, 0, 0)}, settings, previous, Date::fromSecondsSince1970(0));
    if (validationError(input)) {
        return std::nullopt;
    }
    const Trevanorner planner(std::move(input), false, false, false, -1, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, true, false);
    if (planner.cancelled()) {
        return std::nullopt;
    }

    Sim sim;
    sim.state = TissueState(planner.surfacePressure(), planner.wv, planner.vpm);
    if (const auto& before = planner.input.previous) {
        sim.state = before->tissues;
        // As in the run: the bubble model's gradients and ceilings belong to one ascent.
        sim.state.allowedGradN2 = {};
        sim.state.allowedGradHe = {};
        sim.state.firstCeilingPressure = 0;
        sim.state.maxBottomCeilingPressure = 0;
        const double dry = std::max(0.0, planner.surfacePressure() - planner.wv);
        sim.state.loadConstant(InspiredGas{0.79 * dry, 0, 0.21 * dry}, before->surfaceIntervalMin);
    }
    planner.travel(sim, depth, planner.settings.descentRate, false, true);
    // A plan leaves its level on the run's whole minute, so k minutes after the descent it
    // ascends at the whole minute after arrival plus k: the minutes are counted from there, or
    // a limit reached on a fraction of a minute at depth would be one the plan overstays.
    const double wait = std::ceil(sim.t - 1e-6) - sim.t;
    if (wait > 0) {
        planner.stay(sim, wait, false);
    }
    if (planner.cancelled() || !sim.state.isValid()) {
        return std::nullopt;
    }
    const std::int64_t remaining = planner.ndlRemaining(sim, depth);
    // −1 means "already past the limit on arrival" only when the run was neither cancelled
    // nor fed a state it could not read; those are failures.
    if (planner.cancelled() || !sim.state.isValid()) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(remaining, 0);
}

} // namespace ostrakel
