// The buddy out-of-gas scenarios at every point of the line, and the names of scenario rows.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;
struct VizuPoint;

namespace Vizu {

class Run;

/// The volume and fill of each side of a sidemount pair as the user entered them.
using Sides = std::optional<std::vector<std::pair<double, double>>>;

/// One planner run per scenario: the inbound rows for points 1 to n-1, then the outbound rows
/// for points n-2 down to 1. `tick` follows every row. A run that fails gives a failed row and
/// the next scenario still runs.
std::vector<ScenarioRow> outOfGas(const PlanInput& prepared, const VizuPlan& cave,
                                  std::int64_t bottom, const std::vector<std::int64_t>& stageCyl,
                                  const std::function<void()>& tick, const Sides& sides);
/// One scenario on `line` with the problem hold at `problemAt` (as `VizuRoute::compile` takes
/// it), reported as point `p` at `point`: the pair shares the donor's gas from the hold on.
ScenarioRow scenarioOn(const PlanInput& prepared, const VizuPlan& line, std::int64_t bottom,
                       const std::vector<std::int64_t>& stageCyl, const Sides& sides,
                       std::int64_t problemAt, const VizuPoint& point, std::int64_t p,
                       bool inbound);
/// The litres `run` draws from the stages in `stageCyl` beyond what they hold: what the back
/// gas gives once a stage is breathed empty.
double stageOverflowL(const Run& run, const PlanInput& prepared,
                      const std::vector<std::int64_t>& stageCyl);
/// What the row's short supply lacks below empty when no one else gives it: a deco gas or a
/// cylinder of the plan's own. None for a stage: what it lacks the donor's back gas gives, and
/// the donor's pressure already counts it, so it is no shortfall of its own.
std::optional<double> uncarriedShortBar(const ScenarioRow& row);
/// Failed rows first, then failing rows, then the lowest donor pressure; the earliest on ties.
std::optional<std::size_t> worstOcIndex(const std::vector<ScenarioRow>& rows);
std::string scenarioName(const VizuPlan& cave, const ScenarioRow& row);
/// The stage or cylinder a row falls short on; several cylinders of one gas named once with
/// their count.
std::string scenarioCylinder(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row);
WarningArg scenarioCylinderArg(const PlanInput& input, const VizuPlan& cave,
                               const ScenarioRow& row);
/// Whether the cylinder a row falls short on is a deco gas carried rather than a stage: the
/// stages card lists no such cylinder, so no text calls it a stage.
bool scenarioDecoGas(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row);
/// The shortfall sentence of a rebreather bailout row, in bar of its gas's cylinders.
std::string bailoutShortText(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row);
/// The same kept as its figures, so that it reads in the language and units it is shown in.
WarningArg bailoutShortArg(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row);

/// The pressures a bailout row's sentence names, each with the plan's reserve kept in it, exact
/// and never the gas carried above the fill: the need (its margin factor included) reads taken
/// up and, as words, above the reserve the sentence names beside it; the gas carried as a
/// pressure left in that fill (`needArg`, `haveArg`, and the figures
/// those show, `shownNeed`, `shownHave`, in the unit of the moment). The row's margin is of the
/// gas above that reserve. Nothing without a bailout cylinder.
struct BailoutFigures {
    double needBar = 0;
    double haveBar = 0;
    double reserveBar = 0;
    double fillBar = 0;
};
std::optional<BailoutFigures> bailoutFigures(const PlanInput& input, const ScenarioRow& row);
WarningArg needArg(const BailoutFigures& figures);
WarningArg haveArg(const BailoutFigures& figures);
double shownNeed(const BailoutFigures& figures);
double shownHave(const BailoutFigures& figures);

} // namespace Vizu

} // namespace ostrakel
