// The texts of a cave result: labels, pressure phrasings, tables, summary lines and the slate.
#pragma once

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/gas/gas_words.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

/// Pure functions in the current unit system and interface language. A pressure figure is
/// whole bar (or psi) rounded up after taking off 1e-9; a pressure below -0.5 bar is written as
/// a shortfall. Inputs without a cave plan give no rows and no lines, and so does a result
/// computed for another input (`VizuResult::isFor`): the slate then holds only its banner.
namespace VizuFormatter {

/// "—" for a negative index; a stage's label; the back-gas word for the back cylinder of an
/// open-circuit plan; else the gas name.
std::string cylinderLabel(const PlanInput& input, const VizuPlan& plan, std::int64_t index);
/// The cylinder the first level of cave leg `leg` names (a travel level unless leg 0); -1.
std::int64_t levelCylinder(const Vizu::VizuResult& result, std::int64_t leg);
/// The start pressure of a cylinder, 0 outside the list.
double fill(const PlanInput& input, std::int64_t index);
/// The larger fill of a sidemount pair, else the back cylinder's fill, with its set.
GasWords::Fill backFill(const PlanInput& input, const VizuPlan& plan);
/// `backFill` keeping the back gas's own reserve in every cylinder counted: what every shortfall
/// of the back gas is counted against, whatever floor its sentence names, so that one shortfall
/// has one count and a smaller one never takes more cylinders.
GasWords::Fill backShortFill(const PlanInput& input, const VizuPlan& plan);
/// The fill of cylinder `index` keeping that cylinder's own reserve in every cylinder counted:
/// what every shortfall of it is counted against, as its gas-left line and the result's banner
/// count it, so that one shortfall has one count on every output.
GasWords::Fill shortFill(const PlanInput& input, std::int64_t index);
/// The fill of the cylinder a scenario row is about (its short cylinder, else its stage's),
/// with its set, keeping that cylinder's reserve as `shortFill` does.
GasWords::Fill scenarioFill(const PlanInput& input, const VizuPlan& plan,
                            const Vizu::ScenarioRow& row);
/// The water volume of that cylinder, 0 when the row names none.
double scenarioVolume(const PlanInput& input, const VizuPlan& plan, const Vizu::ScenarioRow& row);
std::string donorText(double bar, const GasWords::Fill& fill);
/// What is left in cylinder `index` (never above its fill's figure), or the shortfall sentence
/// below -0.5 bar.
std::string barL(double bar, const PlanInput& input, std::int64_t index);
/// What cylinder `index` holds at the turn: the quantity its turn pressure names, so read with
/// the turn pressure's rounding (`VizuFormat::turnPressure`); `barL` below -0.5 bar.
std::string turnBarL(double bar, const PlanInput& input, std::int64_t index);
/// The planned pressure sentence, or the plan's shortfall below -0.5 bar.
std::string planL(double bar, const PlanInput& input, std::int64_t index);
/// A whole percentage with U+2212 when negative and " %".
std::string signedPercent(double fraction);
/// The route's error as shown: the empty-route text itself, any other wrapped.
std::string routeErrorText(const std::string& error);

/// The point table: seven titles; one row of seven cells per point.
std::vector<std::string> header();
/// The units of the point table's bare figures, one per column ("" where a cell names its own).
std::vector<std::string> pointUnits();
/// The seven titles, each with its column's unit where it has one, for a table with no unit row.
std::vector<std::string> headerWithUnits();
/// One row per point of the line as planned, to its target.
std::vector<std::vector<std::string>> pointCells(const PlanInput& input,
                                                 const Vizu::VizuResult& result);
std::string gasCell(const PlanInput& input, const VizuPlan& plan, const Vizu::VizuResult& result,
                    const Vizu::PointRow& row);
std::string pressureCell(const PlanInput& input, const VizuPlan& plan,
                         const Vizu::VizuResult& result, const Vizu::PointRow& row);
/// The stage table: one row of seven cells per stage, then the back-gas row. `turned`, when
/// given, names the cylinders breathed at the turn, as the turn line reads them; `turnMin`, the
/// run time of a turn nearer than the gas turn's record (a team, scooter or current limit, or
/// the time at the target), which the back-gas row then turns at. Without them a turn its time
/// at the target sets gives both (`VizuResult::heldTurn`).
/// `units`: each figure with its unit, for a line that has no unit row under a header.
std::vector<std::vector<std::string>>
stageCells(const PlanInput& input, const Vizu::VizuResult& result,
           const std::vector<Vizu::CylinderTurn>* turned = nullptr,
           std::optional<double> turnMin = std::nullopt, bool units = false);
/// The units of the stage table's bare figures, one per column ("" where a cell names its own):
/// the fill, the pressures and the pick-up's run time.
std::vector<std::string> stageUnits();
/// The scenario table: five cells per out-of-gas or bailout row.
std::vector<std::vector<std::string>> scenarioCells(const PlanInput& input,
                                                    const std::vector<Vizu::ScenarioRow>& rows);

/// One-line summaries; each stands alone on a result card.
std::string title(const PlanInput& input, const Vizu::VizuResult& result);
/// Each cylinder's label and turn pressure with its unit, joined by " / ".
std::string turnPressures(const PlanInput& input, const std::vector<Vizu::CylinderTurn>& cylinders);
/// The turn pressures of `cylinders` when given (a turn nearer than the gas limits), else those
/// of the turn its time at the target sets (`VizuResult::heldTurn`), else those of the turn
/// record; then the drop pressure of each stage dropped at or before the turn.
std::optional<std::string> turnLine(const PlanInput& input, const Vizu::VizuResult& result,
                                    const std::vector<Vizu::CylinderTurn>* cylinders = nullptr);
std::optional<std::string> maxPenetrationLine(const Vizu::VizuResult& result);
std::optional<std::string> outOfGasLine(const PlanInput& input, const Vizu::VizuResult& result);
/// `written`: the written target of a plan told beside the dive turned short of it, named after
/// the donor's figure.
std::string oogText(const PlanInput& input, const VizuPlan& plan, const Vizu::ScenarioRow& row,
                    bool ok, const std::optional<std::string>& written = std::nullopt);
std::vector<std::string> bailoutLines(const PlanInput& input, const Vizu::VizuResult& result);
/// In, out, after the exit and the whole dive; a held plan's
/// `VizuTimePresentation::heldTimesLine` after them.
std::string timesLine(const Vizu::VizuResult& result);
/// The bottom time `timesLine` names beside the route's in and out: the route's minutes and
/// seconds where the levels last as long as the route to the second, else the whole minutes the
/// plan's name gives. Nothing on a through-trip, without levels or for times that do not add up.
std::optional<std::string> routeBottomTime(const Vizu::VizuResult& result);
std::optional<std::string> sidemountLine(const PlanInput& input, const Vizu::VizuResult& result);
std::vector<std::string> pairLines(const PlanInput& input, const Vizu::VizuResult& result);
std::vector<std::string> lostLines(const PlanInput& input, const Vizu::VizuResult& result);
std::vector<std::string> matchingLines(const PlanInput& input, const Vizu::VizuResult& result);
std::vector<std::string> entryPickupLines(const PlanInput& input);

/// The sections of the slate that other areas write.
struct SlateParts {
    /// The schedule lines of a plan result (steps chosen by the slate, warnings of the cave
    /// result) of the cave result given; absent: the slate leaves the schedule out.
    std::function<std::vector<std::string>(const PlanResult&, const PlanInput&,
                                           const Vizu::VizuResult&)>
        schedule{};
    /// The turn line; absent: `turnLine` of the result.
    std::function<std::optional<std::string>(const PlanInput&, const Vizu::VizuResult&)> turnLine{};
    /// The cylinders breathed at the turn, for the stage table; absent: the turn record's.
    std::function<std::vector<Vizu::CylinderTurn>(const Vizu::VizuResult&)> turnCylinders{};
    /// The run time of a turn nearer than the gas turn's record, for the stage table; absent:
    /// the turn record's.
    std::function<std::optional<double>(const Vizu::VizuResult&)> turnMin{};
    /// Where and when a limit nearer than the gas limits turns the dive, in place of the
    /// maximum penetration the gas alone allows; absent, or nothing: the maximum penetration.
    std::function<std::optional<std::string>(const Vizu::VizuResult&)> limitLine{};
    /// Lines under the turn: a limit other than the gas rules that turns the dive earlier, and
    /// what the team's own turn pressures are.
    std::function<std::vector<std::string>(const PlanInput&, const Vizu::VizuResult&)> turnNotes{};
    /// The through-trip line of a traverse or circuit result.
    std::function<std::optional<std::string>(const Vizu::VizuResult&)> throughLine{};
    /// Scooter, scrubber, team and current notes.
    std::function<std::vector<std::string>(const PlanInput&, const Vizu::VizuResult&)> extraLines{};
    /// The emergency checklists.
    std::function<std::vector<std::string>()> emergencyLines{};
};

/// The schedule steps the slate shows: those inside the cave, those after the diver is back
/// at the entry (after the time in the cave on a through-trip) other than descents and
/// levels, and a gas switch at that moment.
std::vector<PlanStep> slateSteps(const PlanInput& input, const Vizu::VizuResult& result);

/// The slate's turn block: the turn pressures with each stage's drop pressure, where and when
/// the dive turns, and the notes under them. Nothing for a failed result or one of another plan.
std::vector<std::string> turnLines(const PlanInput& input, const Vizu::VizuResult& result,
                                   const SlateParts& parts = {});

/// The whole dive as plain text lines joined by line feeds.
std::string slate(const PlanInput& input, const Vizu::VizuResult& result, bool banner,
                  const SlateParts& parts = {});

/// A stage's size with its unit: litres in metric, the cubic feet of gas at its fill in imperial.
std::string stageSize(const StageSize& size);
/// The text of one proposed stage, with the note of the plan's stage it replaces.
std::string proposalText(const PlanInput& input, const VizuStageAdvisor::Proposal& proposal);
/// "instead of S1 (11.1 L)": the plan's stage a proposal takes over, by the label and the set
/// every output gives it; nothing when the proposal adds a stage or names no cylinder of `input`.
std::optional<std::string> replacedNote(const PlanInput& input,
                                        const VizuStageAdvisor::Proposal& proposal);
/// One line per step of the rebreather advice.
std::vector<std::string> gainLines(const VizuStageAdvisor::StageAdvice& advice);
/// The reach with the diver's fixed stage sizes and the number of stages needed.
std::vector<std::string> fixedLines(const PlanInput& input,
                                    const VizuStageAdvisor::StageAdvice& advice,
                                    const std::vector<StageSize>& sizes);

} // namespace VizuFormatter

} // namespace ostrakel
