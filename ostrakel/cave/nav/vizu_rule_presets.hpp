// The limits each training agency's standard sets for a cave level, and the plan's findings
// against them.
#pragma once

#include "ostrakel/caveplan/vizu_rules.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct PlanInput;
struct PlanResult;
struct VizuPlan;

namespace Vizu {
struct VizuResult;
}

namespace VizuRules {

/// The limits of one preset. Shares are fractions of the back gas used before turning; litres
/// are surface litres (volume × pressure).
struct Spec {
    VizuRulePreset preset = VizuRulePreset::practice;
    std::vector<VizuRuleLevel> levels{};
    double share = 1.0 / 3.0;
    std::optional<double> singleShare{}; ///< one back cylinder below 20 L, or none
    std::optional<double> capL{};
    std::optional<double> minStartL{};
    std::optional<double> maxPenetrationM{};
    std::optional<double> maxDepthM{};
    bool noStages = false;
    bool noDeco = false;
    bool noRestrictions = false;
    bool rockBottom = false;
    std::optional<double> bailoutMargin{};
    std::optional<double> bailoutSac{};
    std::optional<double> exitSpeed{};
    std::optional<double> minBailoutL{};
    std::optional<double> maxSetpoint{};
    bool ccr = false;
    int source = 0; ///< catalogue text of the standard
    bool verified = true;
    bool interpretation = false;
    bool turnLimit = false;
};

/// One row per preset, in the order of the enumeration.
const std::vector<Spec>& specs();
const Spec& spec(VizuRulePreset preset);
/// The rows offered for `level`, in table order; all rows without a level.
std::vector<Spec> presets(std::optional<VizuRuleLevel> level);
std::string levelName(VizuRuleLevel level);
std::string presetName(VizuRulePreset preset);
/// The standard's name, marked when unconfirmed or an interpretation.
std::string sourceLine(VizuRulePreset preset);

/// Enabled bottom cylinders (bailout cylinders on a rebreather) that are not stages.
std::vector<Cylinder> backGas(const PlanInput& input, const VizuPlan& cave);
double startLitres(const PlanInput& input, const VizuPlan& cave);
/// The preset's share for this plan, capped by its litre cap, within 0.1 to 0.5.
double effectiveShare(const Spec& spec, const PlanInput& input, const VizuPlan& cave);
/// The share of the plan's own turn rule; nothing for half + 15 without back gas.
std::optional<double> planTurnShare(const PlanInput& input, const VizuPlan& cave);
/// Twice the gas of an ascent from the plan's deepest point plus the bottom rate there, in bar
/// of the back gas, rounded up to 10 bar; 0 without back gas. Nothing when the ascent rate is
/// not a positive speed (the settings' validation reports it) or the result is not finite.
std::optional<double> rockBottomBar(const PlanInput& input, const VizuPlan& cave);
/// 0, 1 or 2: line changes before the target, counting navigation jumps that are no junctions
/// and manual jumps leaving a point before the target.
int navigationComplexity(const VizuPlan& cave);
/// The level of a certification name, compared exactly; a rebreather diver's every name but
/// "none" is the rebreather level.
std::optional<VizuRuleLevel> levelFromCert(std::string_view name, bool ccr);

/// Among the level's presets for the plan's breathing mode and free practice, the one with the
/// smallest effective share; the earlier one on ties.
VizuRulePreset defaultPreset(VizuRuleLevel level, const PlanInput& input, const VizuPlan& cave);

/// One finished text for each limit of the plan's level that the plan exceeds, in a fixed
/// order; empty without a level. `plan` enables the decompression check.
std::vector<std::string> levelIssues(const PlanInput& input, const PlanResult* plan);
/// `levelIssues` with the cave result's plan, or without one when the result failed.
std::vector<std::string> levelIssues(const PlanInput& input, const Vizu::VizuResult& result);

/// The plan's turn rule, turn reserve and stage rule set from the preset (a rebreather preset
/// also tightens speed, bailout and rebreather limits), the preset and level stored and the
/// plan recompiled. An input without a cave plan comes back unchanged. When a rock-bottom
/// reserve cannot be computed the plan keeps its reserve.
PlanInput apply(const PlanInput& input, VizuRulePreset preset, std::optional<VizuRuleLevel> level);
/// `apply` keeping the plan's level.
PlanInput apply(const PlanInput& input, VizuRulePreset preset);
/// No level clears preset and level; a level applies its default preset.
PlanInput setLevel(const PlanInput& input, std::optional<VizuRuleLevel> level);

} // namespace VizuRules

} // namespace ostrakel
