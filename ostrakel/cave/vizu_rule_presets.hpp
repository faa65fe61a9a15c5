// The limits each training agency's standard sets for a cave level, and the plan's findings
// against them.
#pragma once

#include "ostrakel/cave/vizu_rules.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct PlanInput;
struct PlanResult;
struct VizuPlan;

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
/// Among the level's presets for the plan's breathing mode and free practice, the one with the
/// smallest effective share; the earlier one on ties.
VizuRulePreset defaultPreset(VizuRuleLevel level, const PlanInput& input, const VizuPlan& cave);

/// One finished text for each limit of the plan's level that the plan exceeds, in a fixed
/// order; empty without a level. `plan` enables the decompression check.
std::vector<std::string> levelIssues(const PlanInput& input, const PlanResult* plan);

} // namespace VizuRules

} // namespace ostrakel
