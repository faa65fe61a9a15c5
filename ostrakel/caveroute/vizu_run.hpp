// The readings the cave engine takes from a planner run over a compiled cave line.
#pragma once

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_step.hpp"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ostrakel::Vizu {

/// Every reading of gas up to "the end of the dive" passes this time.
inline constexpr double endOfDive = std::numeric_limits<double>::max();

/// A breathing-rate factor on some cylinders from one level on (two divers on one supply).
struct SacFactor {
    std::int64_t fromLevel = 0;
    double factor = 1;
    std::set<std::int64_t> cylinders{};

    bool operator==(const SacFactor&) const = default;
};

/// The failure variants of a run. The plain dive leaves them all at their defaults.
struct RunOptions {
    bool forceOC = false;     ///< switch to open-circuit bailout at the start of `ocFrom`
    std::int64_t ocFrom = -1; ///< a level index, -1 for none
    std::optional<std::pair<double, double>> stress{}; ///< (L/min, minutes) after the switch
    std::optional<double> swim{};                      ///< L/min while bailed out
    std::optional<SacFactor> factor{};
    VizuRoute::StageSet lost{}; ///< stage indexes whose cylinders are missing on the way out
    bool ndl = false;
};

/// A finished planner run; immutable and shared by reference. Times in minutes of run time,
/// gas in surface litres. A failed plan is a run whose `result.error` is set: read no times or
/// gas from it.
class Run final {
public:
    Run(PlanInput input, VizuRoute::Compiled compiled, PlanResult result,
        std::vector<PlanStep> steps, std::vector<double> litres, std::vector<double> levelEnd,
        double failure);

    const PlanInput input; ///< the caller's input with the compiled levels, before unit conversion
    const VizuRoute::Compiled compiled;
    const PlanResult result;
    const std::vector<PlanStep> steps;  ///< the simulated steps in run-time order
    const std::vector<double> litres;   ///< litres drawn by each step, at the same index
    const std::vector<double> levelEnd; ///< run time at the end of each compiled level
    const double failure;               ///< run time of the switch to open circuit, -1 none

    /// Litres drawn up to `t` by the steps `condition` accepts; a step under way at `t` counts
    /// by its share of the pressure-time integral.
    template <class Condition> double until(double t, Condition&& condition) const {
        double sum = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const PlanStep& step = steps[i];
            if (!condition(step)) {
                continue;
            }
            sum += share(step, t) * litres[i];
        }
        return sum;
    }
    /// `until` of the steps on cylinder `cylinder`; a binary search over running sums, so a
    /// playback or a sampling of a long dive does not walk every step per reading.
    double cylinderUntil(double t, std::int64_t cylinder) const;
    /// Arrival at point `i` on the way in; 0 when its inbound leg is missing.
    double rtIn(std::int64_t i) const;
    /// Passing point `i` on the way out with `turn` the turn point; the start of the way out
    /// for the turn point, points beyond it and missing legs.
    double rtOut(std::int64_t i, std::int64_t turn) const;
    /// The start of the way out: the end of the level before `exitStart`, 0 without one.
    double turnTime() const;
    /// The end of a level, 0 for an index outside the list.
    double levelEndAt(std::int64_t level) const;
    /// Ambient pressure at a depth in the run's environment, bar.
    double pressureAt(double depthM) const { return input.env.pressureAtDepth(depthM); }

private:
    /// The share of a step's litres drawn by time `t` (0 to 1).
    double share(const PlanStep& step, double t) const;

    /// One cylinder's steps in run-time order with the litres drawn up to the end of each.
    struct CylinderSteps {
        std::vector<std::size_t> index;
        std::vector<double> end;
        std::vector<double> sum;
    };
    std::map<std::int64_t, CylinderSteps> byCylinder_;
    /// Steps whose start and end times never go back and whose litres are finite: only then
    /// do the running sums give what the walk over every step gives.
    bool ordered_ = false;
};

using RunPtr = std::shared_ptr<const Run>;

/// The run time at which `distanceM` along the line is reached on the way in.
double timeIn(const Run& run, const VizuPlan& cave, double distanceM);

/// Litres drawn from each cylinder of the run's input up to `t`, with cylinders of one gas the
/// diver carries as one supply sharing their use as the plan's gas use shares it.
std::vector<double> litresUntil(const Run& run, double t);

/// One pressure per cylinder of `input` (as the user entered it) at run time `t`: the two
/// sides of a sidemount pair each drop by the merged cylinder's drop from their own fill, and
/// cylinders of one supply by their share (`litresUntil`).
std::vector<double> barsAt(const PlanInput& input, const PlanInput& prepared,
                           std::optional<std::pair<std::int64_t, std::int64_t>> pair,
                           const Run& run, double t);

/// Moves the litres `bars` books on stages beyond empty onto the back gas: those stages read 0,
/// and the back cylinder (both sides of a sidemount pair) drops by the litres over the prepared
/// back volume. Returns the litres moved; nothing moves without a back cylinder. Indices outside
/// `bars` or the cylinder lists are passed over.
double carryStageOverflow(std::vector<double>& bars, const PlanInput& input,
                          const PlanInput& prepared, std::int64_t back,
                          const std::vector<std::int64_t>& stageCyl,
                          std::optional<std::pair<std::int64_t, std::int64_t>> pair);

/// A run's gas use with the litres its stages give beyond their fill carried by the back gas,
/// by `carryStageOverflow` at the end of the dive: such a stage gives its fill and keeps 0, the
/// back cylinder's use grows by the litres moved (an entry is added when it was not breathed),
/// and `sufficient` is judged afresh against the settings' reserve, as the planner judges it.
/// `input` is the plan as written, `prepared` the one the run planned; nothing changes without a
/// cave plan or a back cylinder.
void carryStageOverflow(std::vector<GasUsage>& usage, const PlanInput& input,
                        const PlanInput& prepared, const Run& run);

/// The pressure of back gas the back cylinder gives over the dive for what the stage on
/// cylinder `stage` lacks beyond its fill, as `carryStageOverflow` carries it; absent when that
/// stage stays within its fill or there is no back cylinder to carry it.
std::optional<double> stageCarriedBar(const PlanInput& input, const PlanInput& prepared,
                                      const Run& run, std::int64_t stage);

/// The same levels within 1e-6 (depth, duration, travel rate with absent as -1), the same
/// cylinder and cave leg; identifiers are not compared.
bool sameLevels(const std::vector<DiveLevel>& a, const std::vector<DiveLevel>& b);

} // namespace ostrakel::Vizu
