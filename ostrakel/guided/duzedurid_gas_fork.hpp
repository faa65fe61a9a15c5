// The gas step's three branches: the calculated gas-set cards, the checks of hand-entered
// rows, rows made from a plan or the diver's equipment, completeness, and the depth test of a
// reused gas set.
#pragma once

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/physics/cylinder.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct EquipmentKit;
struct PlanInput;

struct CardCylinder {
    std::string gas;
    double volumeL;
    GasRole role;
    double startBar;

    friend bool operator==(const CardCylinder&, const CardCylinder&) = default;
};

struct CalcCard {
    CalcPick pick;
    std::vector<CardCylinder> cylinders;
    PlanSummary summary;
    /// What the lowest cylinder of the plan and of its bailout is counted against, with its
    /// set and reserve, so that the card's "short by" names the cylinders the shortage banner
    /// counts for the same plan.
    GasWords::Fill lowestFill{0};
    GasWords::Fill bailoutLowestFill{0};

    /// Why the cave planner's check fails the cave plan the card proposes (its verdict's
    /// headline, or the calculation's error); absent when it passes and for other modes.
    std::optional<std::string> checkFailure{};
    /// The bigger set holds no more bottom gas than the balanced one: no larger bottom set is
    /// offered, and only its deco gases grew.
    bool noLargerBottom = false;

    std::optional<double> minEndBar() const;
    /// A code beginning with "Reserve(", "BailoutReserve(", "PlanDanger(" or "Error(", or a
    /// failed cave check: what fails the plan the card proposes.
    bool reserveShort() const;
    /// A code saying a gas runs below its reserve: a reserve code, or a danger of the gas kind.
    bool gasShort() const;
    /// The card passes as the plan it proposes is judged: no reserve short and CNS at most the
    /// 100 % the card shows.
    bool passes() const;
    /// The warnings on the choice of gas (counter-diffusion at a switch, density, narcotic
    /// depth) its plan raises, in the language of the moment: said on the card, so that a set
    /// is never taken unaware of them.
    std::vector<std::string> gasWarnings() const;

    friend bool operator==(const CalcCard&, const CalcCard&) = default;
};

struct ManualCheck {
    std::optional<Gas> gas{}; ///< absent when the row is not usable
    double depth = 0;
    /// Where the plan switches to a deco gas: the row's depth on the stop grid, as the planner
    /// takes it (10 ft lines in imperial); the row's depth for a bottom gas or an unusable row.
    double switchM = 0;
    double ppO2 = 0;
    /// The depth the check accepts: the limit with the switch tolerance.
    double mod = 0;
    /// The MOD named, uncut (cut by `GasTools::limitShownM`): where the plan's own check for
    /// the row's limit fires, strictly at the bottom limit, with the switch allowance for a
    /// deco gas, so the figure never lies above the switch the plan makes.
    double modNamedM = 0;
    double limit = 0;
    bool ppO2High = false;
    bool modExceeded = false;
    std::optional<IcdRule::Result> icd{};
    std::optional<Gas> icdFrom{};
    bool decoAfterTrimix = false;

    bool valid() const { return gas.has_value(); }
    /// Counter-diffusion and a lean deco gas after trimix are not warnings.
    bool warn() const { return ppO2High || modExceeded; }

    friend bool operator==(const ManualCheck&, const ManualCheck&) = default;
};

/// Pure functions of values; none fails.
namespace DuzeduridGasFork {

/// min, optimal, reserve, each at most once, the duplicates of another set dropped (optimal
/// wins, then min); empty in the recreational mode. Runs up to three proposals and plans.
std::vector<CalcCard> calcCards(const ModeTree& tree, const DuzeduridContext& context);
/// The card to recommend: the optimal one when it passes, else the first that passes; none
/// when no card passes.
std::optional<CalcPick> recommendedPick(const std::vector<CalcCard>& cards);
/// The card taken while the diver has chosen none: the recommended one, else the one that fails
/// least (short of no gas before short of gas, then the most gas left, then the least CNS, then
/// the first); none without cards.
std::optional<CalcPick> preselectedPick(const std::vector<CalcCard>& cards);
/// The card's title in the current language; a reserve-sized set that fails its plan is not
/// called one with reserve, nor an optimal set that fails its plan optimal.
std::string cardTitle(const CalcCard& card);
/// A line under the card's figures: that a bigger set could not grow its bottom gas.
std::optional<std::string> cardNote(const CalcCard& card);
/// Why none of the cards can be taken as it is; nothing when one passes or there are none. A
/// failure is named from the card taken (`taken`, else the preselected one) before any other, so
/// its figures are those of the plan the step goes on with.
std::optional<std::string> noCardPassesText(const std::vector<CalcCard>& cards,
                                            std::optional<CalcPick> taken = std::nullopt);
std::vector<std::pair<std::int64_t, CardCylinder>>
grouped(const std::vector<CardCylinder>& cylinders);
std::vector<ManualCheck> checks(const ModeTree& tree, const std::vector<ManualGas>& rows,
                                const DuzeduridContext& context);
/// One row without the counter-diffusion pass: a bottom row (a rebreather's bottom bailout too)
/// at `bottomPpO2Max`, a deco row at `decoPpO2Max`.
ManualCheck check(const ManualGas& row, double depth, double bottomPpO2Max,
                  const DiveEnvironment& env, double decoPpO2Max);
/// The hand-entered cylinders warn while they are the step's way of choosing (no way chosen
/// shows them too); false for any other way.
bool hasManualWarning(const ModeTree& tree, const DuzeduridContext& context);
bool rowComplete(const ManualGas& row);
/// No rows, no bottom gas (stages do not count), or an incomplete row.
bool manualMissing(const std::vector<ManualGas>& rows);
/// A set stored as one cylinder larger than a row takes comes back as its count and the size
/// of one; adjacent alike cylinders share a row. A deco row switches where the plan did and
/// keeps the cylinder's analysed oxygen and helium.
std::vector<ManualGas> fromPlan(const PlanInput& input);
/// The cylinder's size as a row holds it: the volume itself when one cylinder of a row may have
/// it, else the set it reads as (count × size) when each of its cylinders may.
void sizeRow(ManualGas& row, const Cylinder& cylinder);
std::vector<Cylinder> gearCylinders(const ModeTree& tree, const std::vector<EquipmentKit>& gear);
std::vector<ManualGas> seedManual(const ModeTree& tree, const std::vector<EquipmentKit>& gear,
                                  const DiveEnvironment& env);
/// `answers` with the loop of the diver's first rebreather kit that has a diluent (its gas and
/// its cylinder's volume, the kit's oxygen cylinder's volume and fill) where the rebreather tree
/// has none answered; unchanged otherwise. A size or fill of zero is none.
TreeAnswers withGearRebreather(const ModeTree& tree, TreeAnswers answers,
                               const std::vector<EquipmentKit>& gear);
/// At decoPpO2 and its allowance, down to the 3 m grid; 0 without oxygen.
double defaultSwitch(const Gas& gas, const DiveEnvironment& env, double decoPpO2);
bool setMismatch(double setDepth, double depth);

} // namespace DuzeduridGasFork

} // namespace ostrakel
