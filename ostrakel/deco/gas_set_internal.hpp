// Gas figures shared by the bailout advisor and the gas-set view.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <cstdint>
#include <string>

namespace ostrakel {

class DiveEnvironment;
struct VizuKeyedTable;
struct PlanInput;
struct PlanSettings;

namespace detail {

/// The deepest level depth; 0 without levels.
double deepestLevelDepth(const PlanInput& input);
/// Equivalent narcotic depth at `depthM` in the plan's water: oxygen narcotic per the settings,
/// else nitrogen against air's 0.79.
double narcoticDepth(const Gas& gas, double depthM, const PlanSettings& settings,
                     const DiveEnvironment& env);
/// A metric depth, pressure, gas volume or gas rate as a number and unit in the current system.
std::string depthText(double metres);
std::string pressureText(double bar);
std::string volumeText(double litres);
std::string rateText(double litresPerMinute);
/// The open-water text table "ow-fix-text", read once.
const VizuKeyedTable& owFixText();
/// Both fractions differ by less than 0.005.
bool sameGasMix(const Gas& a, const Gas& b);
/// x·k rounded half up. Plans come from files and the server, so a value that is not finite
/// or beyond the 64-bit range is clamped (NaN gives 0), never converted.
std::int64_t scaledHalfUp(double x, double k);

} // namespace detail

} // namespace ostrakel
