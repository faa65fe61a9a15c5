// The diver's gas calculators: narcotic and air-equivalent depths, density, MOD, best mix,
// minimum gas, turn pressure, breathing rate, partial-pressure blending and topping up.
#pragma once

#include "ostrakel/gas/blend_result.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <array>
#include <optional>
#include <string>
#include <variant>

namespace ostrakel {

class DiveEnvironment;
struct PlanInput;

/// Depths in metres, pressures in bar absolute unless said otherwise, gas amounts in litres at
/// surface pressure, breathing rates in litres per minute at the surface. Every function is a
/// pure computation; bad numbers give whatever the arithmetic gives (never a crash), except
/// where a function says otherwise.
namespace GasTools {

/// Equivalent narcotic depth. With oxygen narcotic only helium counts as not narcotic; without,
/// the nitrogen is compared with air's.
double end(const Gas& gas, double depthM, const DiveEnvironment& env, bool o2Narcotic);
/// g/L at the depth.
double density(const Gas& gas, double depthM, const DiveEnvironment& env);
/// Maximum operating depth for the oxygen limit `ppO2`; 0 for a gas without oxygen.
double mod(const Gas& gas, double ppO2, const DiveEnvironment& env);
/// `mod` cut down (never rounded up, 1e-9 tolerance) to `decimals` decimals. When the cut does
/// not fit a double (thousands of decimals) the depth is returned uncut.
double modShown(const Gas& gas, double ppO2, const DiveEnvironment& env, int decimals);
/// The MOD as a diver of `system` reads it: converted from the metres first and only then cut
/// down to `decimals` of the unit shown, so the figure is never beyond the limit and every
/// screen showing it at that precision writes the same number. Cut as `modShown`.
double modIn(const Gas& gas, double ppO2, const DiveEnvironment& env, UnitSystem system,
             int decimals);
/// A depth limit as every output shows it: cut down to whole units of `system` (the current
/// one when absent), given back in metres, so any depth formatter writes that figure again.
/// A limit that is not a finite number above 0 gives 0.
double limitShownM(double limitM, std::optional<UnitSystem> system = {});
/// The bottom MOD every screen, slate and print shows: at the diver's own limit `ppO2`, which
/// the bottom check holds strictly, cut as `limitShownM`.
double modShownM(const Gas& gas, double ppO2, const DiveEnvironment& env,
                 std::optional<UnitSystem> system = {});
/// `modShownM` written with its unit: "21 m", "71 ft".
std::string modText(const Gas& gas, double ppO2, const DiveEnvironment& env,
                    std::optional<UnitSystem> system = {});
/// The deco MOD every output shows for a gas switched at `switchPpO2`: the depth where the
/// planner's switch check stops taking it (the limit and `PlanSettings::switchPpO2AllowanceBar`),
/// cut as `limitShownM`, so no switch the plan makes lies below it: O2 at 1.6 reads 6 m, 20 ft.
double switchModShownM(const Gas& gas, double switchPpO2, const DiveEnvironment& env,
                       std::optional<UnitSystem> system = {});
/// `switchModShownM` written with its unit: "22 m", "72 ft".
std::string switchModText(const Gas& gas, double switchPpO2, const DiveEnvironment& env,
                          std::optional<UnitSystem> system = {});
double ppO2(const Gas& gas, double depthM, const DiveEnvironment& env);
/// Equivalent air depth.
double ead(const Gas& gas, double depthM, const DiveEnvironment& env);

/// The richest oxygen fraction under `ppO2` at the depth (whole percent, rounded down) and,
/// when `endTargetM` is shallower than the depth, the helium (whole percent, rounded up) that
/// brings the narcotic depth to the target; helium is cut so the fractions never exceed 1.
Gas bestMix(double depthM, double ppO2, std::optional<double> endTargetM,
            const DiveEnvironment& env, bool o2Narcotic);

/// Gas for `divers` divers solving a problem at `depthM` for `problemMinutes` and ascending to
/// the first gas switch at `toDepthM`, breathing `sacAscent` (else `sacPerDiver`) on the way.
/// No ascent (`toDepthM` at or below the depth) adds nothing, whatever the rate; an ascent at a
/// rate that is not positive gives not a number.
double minimumGas(double depthM, double toDepthM, double sacPerDiver, int divers,
                  double problemMinutes, double ascentRate, const DiveEnvironment& env,
                  std::optional<double> sacAscent = std::nullopt);

/// The two-diver minimum gas of a plan: one minute at the bottom and the ascent to the first
/// gas switch.
struct PlanMinimumGas {
    double bottomM;
    double switchM; ///< first switch to an enabled deco gas on the stop grid; 0 without one
    double litres;
    /// Rates reckoned per diver, L/min: the minute at the bottom at the plan's bottom rate, the
    /// ascent at the bottom base rate under the deco factor.
    double bottomLpm = 0;
    double ascentLpm = 0;

    friend bool operator==(const PlanMinimumGas&, const PlanMinimumGas&) = default;
};

/// The deco gases switch at their switch ppO2 and its allowance (the cylinder's own or the plan's),
/// cut down onto the stop grid of the current unit system and never below the bottom.
PlanMinimumGas minimumGas(const PlanInput& plan);

/// Turn at a third (or with `thirds` false, half) of the gas above the reserve.
double turnPressure(double startBar, double reserveBar, bool thirds);
/// Surface breathing rate from a dive's pressure drop; 0 for a duration of 0 or less.
double sac(double barUsed, double cylinderL, double minutes, double avgDepthM,
           const DiveEnvironment& env);

/// Partial-pressure blending: drain the start gas as little as possible, then add helium,
/// oxygen and the top-up gas up to `targetBar`. Invalid gases, a start pressure that is not a
/// finite number ≥ 0 or a target pressure that is not a finite number > 0 give an impossible
/// blend, as does a target the gases cannot reach.
BlendResult blend(const Gas& start, double startBar, const Gas& target, double targetBar,
                  const Gas& topGas);

/// The mix after topping a partly filled cylinder up with another mix.
struct TopUpResult {
    double o2Percent;
    double hePercent;
    double addedBar;

    Gas gas() const { return Gas(o2Percent / 100.0, hePercent / 100.0); }

    friend bool operator==(const TopUpResult&, const TopUpResult&) = default;
};

enum class TopUpError { finalNotAbove, percentOutOfRange, sumOver100 };

inline constexpr std::array<TopUpError, 3> allTopUpErrors = {
    TopUpError::finalNotAbove, TopUpError::percentOutOfRange, TopUpError::sumOver100};

/// The catalogue text of the error's message.
TextId messageId(TopUpError error);

/// Percentages 0 to 100, pressures in bar. The first failing check decides: a value that is
/// not finite, a percentage outside 0 to 100 or a negative start pressure
/// (`percentOutOfRange`); a mix above 100 % (`sumOver100`); a final pressure not above the
/// start (`finalNotAbove`).
std::variant<TopUpResult, TopUpError> topUp(double startO2, double startHe, double startBar,
                                            double addO2, double addHe, double finalBar);

} // namespace GasTools

/// Catalogue texts of the top-up calculator.
namespace TopUpText {
inline constexpr TextId title{2640};
inline constexpr TextId startGas{2641};
inline constexpr TextId startPressure{2642};
inline constexpr TextId addGas{2643};
inline constexpr TextId finalPressure{2644};
inline constexpr TextId result{2645};     ///< {0}: oxygen %, {1}: helium %
inline constexpr TextId added{2646};      ///< {0}: the added pressure with its unit
inline constexpr TextId mod{2647};        ///< {0}: MOD at 1.4 bar, {1}: MOD at 1.6 bar
inline constexpr TextId atMod{2648};      ///< {0}: narcotic depth, {1}: density text
inline constexpr TextId caption{2649};    ///< how the result is worked out
inline constexpr TextId errFinal{2650};   ///< `TopUpError::finalNotAbove`
inline constexpr TextId errPercent{2651}; ///< `TopUpError::percentOutOfRange`
inline constexpr TextId errSum{2652};     ///< `TopUpError::sumOver100`

/// Text `result` with both percentages to one decimal in the interface language's notation.
std::string resultText(const GasTools::TopUpResult& result);
} // namespace TopUpText

} // namespace ostrakel
