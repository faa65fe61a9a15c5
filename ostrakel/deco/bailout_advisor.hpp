// Which open-circuit gases and cylinders a plan needs: bailout for a rebreather, bottom and
// deco gas for open circuit, sized by running the planner on probe plans.
#pragma once

#include "ostrakel/deco/bailout_advice.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/text_id.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanResult;
struct PlanSettings;

/// Catalogue texts of the advice beside the gas-set block (`GasSetText`).
namespace BailoutAdviceText {
inline constexpr TextId purposeDeco{79};     ///< a helium-free deco gas
inline constexpr TextId purposeBottom{276};  ///< breathed from the moment of bailout
inline constexpr TextId purposeTravel{277};  ///< a helium gas switched to on the way up
inline constexpr TextId singleGasStops{280}; ///< {0} stop time on the one bailout gas
inline constexpr TextId worstPoint{1695};    ///< second half of the cave scenario's name
/// {0} the line check's need, {1} its gas, {2} the gas the bailout set holds of it.
inline constexpr TextId lineCheckShort{30710};
} // namespace BailoutAdviceText

/// Pure functions on values; the plan passed in is never changed. A call runs the planner
/// several times and polls `CancellationToken::current()` between runs: a cancelled call ends
/// with reason `planFailed` carrying the cancellation text.
namespace BailoutAdvisor {

/// Gas margin on rebreather bailout gas planned at the ordinary breathing rates.
inline constexpr double margin = 1.5;
/// Most of the largest cylinders of the set an open-circuit bottom gas may take.
inline constexpr std::int64_t maxMainCylinders = 4;

/// The advice of `adviseResult` without fixed mixes.
std::optional<BailoutAdvice> advise(const PlanInput& input,
                                    const std::optional<GasCapabilities>& caps);
/// Absent capabilities limit nothing; absent mixes mean no agency programme.
AdviceResult adviseResult(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                          const std::optional<FixedMixes>& mixes);
/// `adviseResult` for a plan whose cylinders were set aside, with the diver's open-circuit main
/// set `kitMain`: the proposed main gas goes into that set when the worst case leaves its gas
/// above the reserve, else into the larger set the check asks for, with a note saying so. For a
/// rebreather plan `kitMain` is the diluent the loop keeps: the bailout is chosen safe to switch
/// to from it.
AdviceResult adviseResult(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                          const std::optional<FixedMixes>& mixes,
                          const std::optional<Cylinder>& kitMain);

/// Both fractions differ by less than 0.005.
bool sameMix(const Gas& a, const Gas& b);
/// Within the bottom ppO2 and END limits at the depth, at least 0.18 bar oxygen and, with
/// `density`, at most 6.2 g/L.
bool bottomSuits(const Gas& gas, double maxDepth, const PlanSettings& settings,
                 const DiveEnvironment& env, bool density);
/// The same limits for the diluent as breathed gas, the density of the loop at the bottom
/// setpoint, and some inert gas in it.
bool diluentSuits(const Gas& gas, double maxDepth, const PlanSettings& settings,
                  const DiveEnvironment& env, bool density);
/// Why `gas` fails `bottomSuits` (`diluentSuits` with `loop`): the first limit it breaks,
/// with the figure and the limit, in the current language and units; empty when it suits.
std::string misfit(const Gas& gas, double maxDepth, const PlanSettings& settings,
                   const DiveEnvironment& env, bool density, bool loop);

struct CylinderCount {
    std::int64_t count;
    double sizeL;

    friend bool operator==(const CylinderCount&, const CylinderCount&) = default;
};
/// As many of the set's largest cylinders as the gas needs at the set's fill less the reserve
/// (at least one), then the smallest size of the set that still holds it. Needs a reserve
/// below the fill and finite litres.
CylinderCount cylindersFor(double litres, double reserveBar,
                           const ProposalCylinders& set = ProposalCylinders::of());

/// A proposal with its ppO2, END and density at `useDepth` (the loop's density when `loopSp`
/// is given); index 0, no certification swap.
BailoutAdvice::Proposal proposal(GasRole role, const Gas& gas, double volume, double pressure,
                                 double switchDepth, double useDepth, const PlanSettings& settings,
                                 const DiveEnvironment& env, std::optional<Uuid> replaces,
                                 std::optional<double> switchPpO2, std::optional<double> loopSp);

/// The note on the stop time a single bailout gas leaves.
std::string singleGasStopsNote(const PlanResult& result);

/// A failure scenario and the plan input that makes the bailout planner plan it.
struct SizingScenario {
    BailoutSizing kind;
    PlanInput input;

    friend bool operator==(const SizingScenario&, const SizingScenario&) = default;
};

/// turn (unless switched off), end, and deepest when the deepest level is not the last; a
/// single end or retrace scenario when an exit mode decides; none without levels.
std::vector<SizingScenario> sizingScenarios(const PlanInput& input);
/// Where the loop fails in the scenario, metres; 0 when it cannot be told.
double scenarioDepth(const PlanInput& input, BailoutSizing kind);
/// The scenario's name in the current language.
std::string scenarioName(BailoutSizing kind);
/// The sentence on which scenario fixed the bailout gas, naming the others.
std::string sizingText(const BailoutAdvice::Scenario& worst,
                       const std::vector<BailoutAdvice::Scenario>& all);

/// The plan with the proposal written in: deco and bailout cylinders appended; a bottom or
/// diluent proposal put in place of the cylinder it replaces (a diluent also of the first
/// bottom or diluent cylinder), else appended with every level breathing from it.
PlanInput apply(const BailoutAdvice::Proposal& proposal, const PlanInput& input);
/// The plan with the advice's set of stage gases: enabled bailout and deco cylinders of a mix
/// no item sizes removed (when the advice has items), then every missing cylinder applied in
/// order.
PlanInput applyAll(const BailoutAdvice& advice, const PlanInput& input);

} // namespace BailoutAdvisor

} // namespace ostrakel
