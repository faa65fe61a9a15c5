// One planner run over a compiled cave line.
#include "ostrakel/deco/vizu_run_plan.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel::Vizu {

// Runs the planner on a private copy of the input whose levels are replaced by the compiled ones,
// so the caller's input stays unchanged. The options become planner arguments, and the steps,
// litres and times are read back only once the second cancellation check has passed.
RunPtr run(const PlanInput& input, const VizuRoute::Compiled& compiled, const RunOptions& options) {
    const CancellationToken& token = CancellationToken::current();
    token.throwIfCancelled();
    PlanInput copy = input;
    copy.levels = compiled.levels;
    std::optional<std::vector<std::vector<bool>>> rows;
    // Reads the copy, so the compiled levels must already be in place; without a cave plan, rows
    // stays empty.
    if (copy.vizu) {
        rows = VizuRoute::availability(copy, *copy.vizu, options.lost).rows();
    }
    std::optional<OcStress> stress;
    if (options.stress) {
        stress = OcStress{options.stress->first, options.stress->second};
    }
    std::optional<VizuSacFactor> factor;
    if (options.factor) {
        factor = VizuSacFactor{options.factor->fromLevel, options.factor->factor,
                               options.factor->cylinders};
    }
    // A factor, forced OC or one lost entry turns this off even when requested; stress and swim do
    // not.
    const bool ndl = options.ndl && !options.factor && !options.forceOC && options.lost.empty();
    const Trevanorner planner(copy, options.forceOC, false, false, options.ocFrom, stress,
                              options.swim, factor, std::move(rows), ndl,
                              !options.factor.has_value());
    PlanResult result = planner.plan();
    // A cancelled planner stops part way: its numbers mean nothing.
    token.throwIfCancelled();
    std::vector<PlanStep> steps = planner.physicalSteps();
    std::vector<double> litres;
    litres.reserve(steps.size());
    // Keeps litres parallel to steps: litres[2] belongs to steps[2].
    for (const auto& step : steps) {
        litres.push_back(planner.litresOf(step));
    }
    // The moves take effect inside the Run constructor, after both planner calls here have
    // returned.
    return std::make_shared<const Run>(std::move(copy), compiled, std::move(result),
                                       std::move(steps), std::move(litres), planner.levelEndTimes(),
                                       planner.failureTime());
}

} // namespace ostrakel::Vizu
