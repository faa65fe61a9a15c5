// The breathing-rate rule of a plan's settings as text.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <span>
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
/// The decimals the base rate `baseLpm` is shown with beside its products with `factors`: those
/// of `rmv`, or as many more (three at most) as make each shown base times its shown factor
/// round to the product `productNumber` shows. One base beside several factors (one rate for
/// the bottom and the decompression) takes one figure for all of them.
int baseDigits(double baseLpm, std::span<const double> factors);
/// The base rate `baseLpm` (no unit) shown with `baseDigits` for the one `factor`. 20 L/min
/// × 1.5 in cubic feet reads 0.706 × 1.5 = 1.06, where 0.71 × 1.5 would make 1.06 read as
/// 1.07. "—" when not finite.
std::string baseNumber(double baseLpm, double factor);
/// The same with `digits` decimals, as `baseDigits` gives them for several factors.
std::string baseNumber(double baseLpm, int digits);
/// `baseNumber` with its unit label.
std::string baseRmv(double baseLpm, double factor);
/// The product of `baseLpm` and `factor` (no unit) shown beside the base shown with `digits`
/// decimals: the decimals of `rmv`, or a third when the shown figures need it. Where even three
/// do not meet, the product of the shown figures, which differs from the planned rate by less
/// than the base figure's rounding. "—" when not finite.
std::string productNumber(double baseLpm, double factor, int digits);
/// `productNumber` for the base shown for the one `factor`, with its unit label.
std::string productRmv(double baseLpm, double factor);
/// `baseDigits` of one phase's base rate (bottom when `bottom`): with both phases' factors when
/// the two phases breathe the same base rate; those of `rmv` beside a stored calculated rate.
/// The decimals `lines` and `figures` write that base with.
int baseDigits(const PlanSettings& settings, bool bottom);
/// One phase's base rate and the rate planned from it, without units, as `lines` writes them;
/// the planned rate is a stored calculated rate when there is one.
struct Figures {
    std::string base;
    std::string planned;
};
Figures figures(const PlanSettings& settings, bool bottom);
/// The rate used for one phase (bottom when `bottom`, else decompression): a stored calculated
/// rate alone, else base × factor, followed by " (RMV base × factor)" when the factor is not 1.
std::string calcText(const PlanSettings& settings, bool bottom);
/// The bottom line, the decompression line and, for settings stored before the rule, a third.
std::vector<std::string> lines(const PlanSettings& settings);

} // namespace GasRule

} // namespace ostrakel
