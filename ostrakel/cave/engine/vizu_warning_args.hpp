// The cave engine's names and labels kept as warning arguments, so that a kept warning names
// its points, stages and rules in the language and units it is shown in.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct GasUsage;
struct PlanInput;
struct VizuPlan;
struct VizuStage;

namespace Vizu {

struct ScenarioRow;

/// A text that stays as it is in every language.
WarningArg plainArg(std::string text);
/// A row's text by its kept form, else as it stands (a text made elsewhere).
WarningArg keptOr(const std::optional<WarningArg>& kept, const std::string& text);
/// The point's name as `VizuPlan::pointName` gives it: the diver's own name as typed, the
/// entry, target and exit words and a distance kept by what they are.
WarningArg pointNameArg(const VizuPlan& cave, std::int64_t index);
/// `VizuPlan::pointAt` kept: the name and the distance, or the distance alone.
WarningArg pointAtArg(const VizuPlan& cave, std::int64_t index);
/// `stageLabel` kept: the stage word, an entry stage's gas or its "S" label.
WarningArg stageLabelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t index);
/// `VizuFormatter::cylinderLabel` kept.
WarningArg cylinderLabelArg(const PlanInput& input, const VizuPlan& cave, std::int64_t index);
/// `scenarioName` kept.
WarningArg scenarioNameArg(const VizuPlan& cave, const ScenarioRow& row);
/// The same for the scenario at `point`, on the way in or out.
WarningArg scenarioNameArg(const VizuPlan& cave, std::int64_t point, bool inbound);
/// `VizuFormat::ruleName` and `VizuFormat::stageRuleName` kept.
WarningArg ruleNameArg(const VizuPlan& cave);
WarningArg stageRuleNameArg(StageRule rule);
/// The danger that stage `label` is breathed below its `share` (`floor` the pressure to drop it
/// with) by `usedBar` of `cylinder` before its drop at `point`. A use beyond the fill is said
/// as the gas the back gas gives for it, `carriedBar` of back gas over the dive, as the gas-left
/// rows count it: no cylinder gives more than its fill. Without a back gas to carry it
/// (`carriedBar` absent) that use is said as the gas missing.
/// A count of cylinders for that gas keeps `reserveBar` in each, as the stage's banner does.
PlanWarning overBreathedStage(const WarningArg& label, const WarningArg& point, double usedBar,
                              const Cylinder& cylinder, double reserveBar, const WarningArg& share,
                              const WarningArg& floor, std::optional<double> carriedBar);
/// The danger that stage `label` does not last for two divers from `place`, its cylinder ending
/// `leftBar` (below 0) as `fill` counts it; a `decoGas` is named as one, not as a stage. The gas
/// missing is said as the gas-left rows and the pair line say it, in pressure alone, with how
/// many cylinders at the fill it takes beyond one.
PlanWarning stageShortForTwo(const WarningArg& place, const WarningArg& label, double leftBar,
                             const GasWords::Fill& fill, bool decoGas = false);
/// The danger that the donor of out-of-gas case `row` ends below the floor of `cave`: the gas
/// it lacks where it runs dry before the exit, else what it exits with. Nothing at the floor.
std::optional<PlanWarning> donorBelowFloor(const PlanInput& input, const VizuPlan& cave,
                                           const ScenarioRow& row);
/// Whether what a stage two divers share from point `pickup` lacks beyond its fill is told as
/// the donor's back gas by the out-of-gas cases `outOfGas` of `cave`: always with those cases on
/// an out-and-back line, on a through-trip only where a judged row stands at `pickup`. Where it
/// is not, the stage's own shortfall is told.
bool stageShortToldAsDonors(const VizuPlan& cave,
                            const std::optional<std::vector<ScenarioRow>>& outOfGas,
                            std::int64_t pickup);
/// The reserve warning of `usage`'s cylinder in `prepared`, judged by the reserve and named by
/// the rule its gas-left row names (`GasRemaining::reserveBar`); nothing when the cylinder keeps
/// that reserve or the index is not one of the plan's cylinders.
std::optional<PlanWarning> cylinderReserveWarning(const PlanInput& prepared, const GasUsage& usage);
/// Those warnings of `usages`, in order, with the cylinders the gas left counts as one supply
/// (identical carried ones sharing one use) said once, counting the cylinders their whole need
/// takes.
std::vector<PlanWarning> cylinderReserveWarnings(const PlanInput& prepared,
                                                 const std::vector<GasUsage>& usages);

} // namespace Vizu

} // namespace ostrakel
