// The breathing-rate rule of a plan's settings as text.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <string>
#include <vector>

namespace ostrakel {

struct PlanSettings;

/// Catalogue texts of the breathing-rate rule and its neighbours on the rule panel.
namespace GasRuleText {
/// {0} bottom ppO2 maximum, {1} decompression switch ppO2, each `I18n::decimal(…, 1)`.
inline constexpr TextId ppO2Limits{2656};
/// {0} bottom and {1} decompression planning rate, each with its gas-rate label.
inline constexpr TextId bailoutByRule{2657};
/// Input check: a factor not finite or outside 0.5 … 4.
inline constexpr TextId validFactor{2658};
/// Input check: a calculated rate not finite or outside 1 … 200 L/min, as older results keep it.
inline constexpr TextId validCalc{2659};
/// The same with {0}, {1}: the bounds in the units of the moment.
inline constexpr TextId validCalcRange{22452};
/// {0} base rate, {1} factor, {2} resulting rate.
inline constexpr TextId lineBottom{2660};
inline constexpr TextId lineDeco{2661};
/// {0} stored calculated rate, {1} base rate.
inline constexpr TextId lineBottomSet{2662};
inline constexpr TextId lineDecoSet{2663};
/// Third line for settings stored before the rule.
inline constexpr TextId legacy{2664};
inline constexpr TextId applyRule{2665};
inline constexpr TextId factorBottom{2666};
inline constexpr TextId factorDeco{2667};
inline constexpr TextId ruleNote{2668};
} // namespace GasRuleText

/// Texts in the interface language and unit system current at the call.
namespace GasRule {

/// A breathing rate (L/min at the surface) with its unit label: metric to a whole number when
/// within 0.05 of one, else one decimal; imperial in the gas-rate unit with two decimals.
std::string rmv(double rateLpm);
/// A factor without superfluous zeros: 2, 1.5, 1.25, 1.33 (4/3), 2 (1.999).
std::string factor(double value);
/// The number of the base rate `baseLpm` (no unit) shown beside `factor` and their product
/// `rmv(baseLpm * factor)`: with the decimals of `rmv`, or as many more (up to three) as make
/// the shown base times the shown factor round to the shown product. 20 L/min × 1.5 in cubic
/// feet reads 0.706 × 1.5 = 1.06, where 0.71 × 1.5 would make 1.07. "—" when not finite.
std::string baseNumber(double baseLpm, double factor);
/// `baseNumber` with its unit label.
std::string baseRmv(double baseLpm, double factor);
/// The rate used for one phase (bottom when `bottom`, else decompression): a stored calculated
/// rate alone, else base × factor, followed by " (RMV base × factor)" when the factor is not 1.
std::string calcText(const PlanSettings& settings, bool bottom);
/// The bottom line, the decompression line and, for settings stored before the rule, a third.
std::vector<std::string> lines(const PlanSettings& settings);

} // namespace GasRule

} // namespace ostrakel
