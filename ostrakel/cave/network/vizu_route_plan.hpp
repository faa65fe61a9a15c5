// A cave dive planned over a surveyed network from a placed entrance to a placed target.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/cave/network/vizu_route_plan_procedure.hpp"
#include "ostrakel/cave/network/vizu_route_plan_records.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuRoutePlans {

/// The outcome of one planning call; with `error` set there is no route, steps, cylinders, gas
/// table or warnings, and `input` is the caller's.
struct Result {
    PlanInput input;
    VizuProfile network; ///< planned on, with the proposed links once they were added
    std::optional<VizuRoutePlanner::Route> route{};
    std::vector<Step> steps{};
    std::vector<Question> questions{}; ///< numbered
    std::optional<Cylinders> cylinders{};
    std::vector<GasRow> gas{};
    std::optional<std::string> error{};
    std::optional<VizuStation> nearest{}; ///< the reachable station closest to an unreached target
    std::optional<double> turnM{};        ///< absent when the dive was not calculated
    std::vector<std::string> warnings{};  ///< each once
    std::optional<std::string> built{};
    std::optional<std::string> calcError{}; ///< the calculation or stage advice failed
    std::optional<VizuVerdict::Verdict> verdict{};

    bool operator==(const Result&) const = default;
};

/// Links loose line ends, finds the route with the fewest spools, lays it into the plan input
/// with primaries and stages, calculates it and words the procedure. The diver's answers come
/// in only through `options`; nothing is kept between calls. Refusals are results with
/// `error`; a failed calculation is `calcError` beside a route that stands.
Result plan(const PlanInput& input, const VizuProfile& network, std::string_view entranceId,
            std::string_view targetId, const Options& options,
            const std::vector<Question>& readQuestions);

/// The input's cylinders and cave rules made to fit the options before a route is laid in:
/// stage cylinders out, the fixed twinset or sidemount pair in place of the bottom cylinders
/// (their gas kept, else air). Unchanged without a cave plan.
PlanInput withPrimaries(const PlanInput& input, const Options& options);

/// The gas table's name of cylinder `index`: a stage's label and gas, else its size and gas.
std::string cylinderName(const PlanInput& input, std::size_t index);

} // namespace ostrakel::VizuRoutePlans
