// Gas choice by fixed rules: bottom gas or diluent, standard deco gases, switch depths.
#pragma once

#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/gas_selection_mode.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanInput;
struct PlanSettings;

/// Density mode derives gases from density, narcotic depth and oxygen limits; agency mode
/// follows training-agency conventions. An open-circuit bottom gas holds at most 32 % oxygen, a
/// diluent at most 21 %. Depths in metres, pressures in bar absolute, densities in g/L.
namespace GasSelection {

/// Target of every density-mode choice (compared as ≤ 5.200000001).
inline constexpr double densityRecommended = 5.2;
/// Hard limit of the callers' density checks.
inline constexpr double densityLimit = 6.2;

/// Density of a gas at an absolute pressure.
double density(const Gas& gas, double pressureBar);
/// Agency bottom ppO2: 1.2 deeper than 90 m, 1.3 deeper than 60 m or longer than 40 minutes,
/// else 1.4; never above the plan's bottom limit.
double agencyPpO2(double maxDepth, double bottomMinutes, const PlanSettings& settings);
/// Density of a closed-circuit loop on `gas` held at setpoint `sp` at the depth.
double loopDensity(const Gas& gas, double sp, double depth, const DiveEnvironment& env);
/// The open-circuit bottom gas (no setpoint) or the diluent for the setpoint; nothing when no
/// mix fits.
std::optional<Gas> bottomMix(GasSelectionMode mode, double maxDepth, double bottomMinutes,
                             const PlanSettings& settings, const DiveEnvironment& env,
                             std::optional<double> diluentSetpoint);
/// Standard deco gases for a dive, deepest first: a deep trimix beyond 60 m when the planner
/// would switch to it only on the way up, never at the bottom; nitrox 50 beyond 30 m, oxygen
/// beyond 45 m; in imperial units beyond 200, 100 and 150 ft.
std::vector<DecoGasEntry> decoSet(GasSelectionMode mode, double maxDepth,
                                  const PlanSettings& settings, const DiveEnvironment& env);
/// Switch depth of a gas at a ppO2 on the stop grid; density mode also caps it by the density
/// target and the narcotic limit.
double switchDepth(const Gas& gas, double ppO2, GasSelectionMode mode, const PlanSettings& settings,
                   const DiveEnvironment& env);
/// `set` made safe against counter-diffusion after `from`: lean helium-free nitrox after a
/// helium gas dropped, dangerous switches bridged by trimix where one fits.
std::vector<DecoGasEntry> icdSafe(const Gas& from, const std::vector<DecoGasEntry>& set,
                                  GasSelectionMode mode, double maxDepth,
                                  const PlanSettings& settings, const DiveEnvironment& env);
/// The gas is what agency mode would choose for the plan and role (false without levels or
/// outside agency mode).
bool isAgencyMix(const PlanInput& input, GasRole role, const Gas& gas);
/// The gas is what the rules of the plan's mode would choose for the plan and role.
bool isRuleGas(const PlanInput& input, GasRole role, const Gas& gas);
/// Rounded to one decimal, halves away from zero.
double shownDensity(double density);
/// `shownDensity` with one decimal and the interface language's decimal sign.
std::string densityText(double density);

} // namespace GasSelection

} // namespace ostrakel
