// Unit systems, conversions and display formats of every metric quantity.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

enum class UnitSystem { metric, imperial };

inline constexpr std::array<UnitSystem, 2> allUnitSystems = {UnitSystem::metric,
                                                             UnitSystem::imperial};
std::string_view toString(UnitSystem system);
std::optional<UnitSystem> unitSystemFromString(std::string_view text);

enum class UnitQuantity { depth, pressure, gasVolume, gasRate, speed, pressureRate, temperature };

inline constexpr std::array<UnitQuantity, 7> allUnitQuantities = {
    UnitQuantity::depth,      UnitQuantity::pressure, UnitQuantity::gasVolume,
    UnitQuantity::gasRate,    UnitQuantity::speed,    UnitQuantity::pressureRate,
    UnitQuantity::temperature};

namespace Units {

inline constexpr double feetPerMetre = 3.280839895013123;
inline constexpr double psiPerBar = 14.503773773020923;
inline constexpr double cubicFeetPerLitre = 0.035314666721488586;
inline constexpr double litresPerCubicFoot = 28.316846592;
inline constexpr double atmBar = 1.01325;
inline constexpr double tenFeet = 3.048;
inline constexpr double poundsPerKilogram = 2.20462262;

/// The fill a cylinder takes when nobody gave one, in bar.
inline constexpr double defaultFillBar = 200;

/// The process-wide current unit system, `metric` at start.
UnitSystem system();
void set(UnitSystem system);
bool isImperial();

double display(double value, UnitQuantity quantity, std::optional<UnitSystem> system = {});
double metricFromDisplay(double value, UnitQuantity quantity,
                         std::optional<UnitSystem> system = {});
double cylinderCubicFeet(double litres, double bar);
/// A pressure below 1 bar is taken as 1 bar.
double cylinderLitres(double cubicFeet, double bar);

/// A factory default given in metric units as the figure a diver of the unit system would pick,
/// back in metric units: unchanged in metric. In imperial a full fill (195 to 210 bar) is the
/// 3000 psi an imperial cylinder takes and other pressures the nearest 50 psi; depths and speeds
/// on the 3 m grid take the 10 ft grid, others the nearest 5 ft. Other quantities, values that
/// would round to nothing and non-finite values come back unchanged.
double roundDefault(double metricValue, UnitQuantity quantity,
                    std::optional<UnitSystem> system = {});

int defaultDigits(UnitQuantity quantity, double displayedValue,
                  std::optional<UnitSystem> system = {});
/// A temperature in the unit shown, to the whole degree: a half goes to the colder figure, so a
/// lowest water temperature never reads warmer than it was, in either unit (14.5 °C is 14 °C
/// beside its 58.1 °F, 58 °F; -0.5 °C is -1 °C). Other values to the nearest degree.
double wholeDegrees(double shown);

/// The displayed number without unit; "—" for a non-finite value. A temperature shown in whole
/// degrees goes by `wholeDegrees`; every other figure with 0 decimals rounds halves away from zero.
std::string number(double metricValue, UnitQuantity quantity, std::optional<int> digits = {},
                   std::optional<UnitSystem> system = {});
/// `number`, a space and `label`.
std::string format(double metricValue, UnitQuantity quantity, std::optional<int> digits = {},
                   std::optional<UnitSystem> system = {});
/// `number` of a need or a shortfall: converted once and then taken up to the shown step, so
/// every output that names it reads the same figure. Below 0 reads 0; "—" for a non-finite value.
std::string numberUp(double metricValue, UnitQuantity quantity,
                     std::optional<UnitSystem> system = {});
/// A limit (a MOD, a deepest depth) converted once and cut down to a whole unit, given back in
/// metric units, so any formatter writes that figure again and it is never past the limit. A
/// value that is not a finite number above 0 gives 0.
double wholeDown(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system = {});
/// `numberUp`, a space and `label`.
std::string formatUp(double metricValue, UnitQuantity quantity,
                     std::optional<UnitSystem> system = {});
/// The pressure left in a cylinder filled to `fillBar`: `number`, rounded as any pressure, since
/// taken up it would show gas the cylinder does not hold; never above the fill's own figure. A
/// fill that is not finite or not above 0 caps nothing; a negative left is taken down to the
/// whole bar and a non-finite one reads "—".
std::string numberLeft(double leftBar, double fillBar, std::optional<UnitSystem> system = {});
/// `numberLeft`, a space and `label`.
std::string formatLeft(double leftBar, double fillBar, std::optional<UnitSystem> system = {});
std::string label(UnitQuantity quantity, std::optional<UnitSystem> system = {});
/// `label` in `language` rather than the interface language.
std::string labelIn(std::string_view language, UnitQuantity quantity,
                    std::optional<UnitSystem> system = {});
std::string imperialLabel(UnitQuantity quantity, std::string_view language);
std::string minuteLabel();
std::string minuteLabelIn(std::string_view language);
/// Exactly `digits` decimals with the interface language's decimal sign.
std::string fixed(double value, int digits);

/// Fills the placeholders of a catalogue text and rewrites its metric quantities for the
/// imperial system. Placeholders without an argument are left out.
std::string renderImperial(std::string_view language, int id, std::string_view raw, TextArgs args);

} // namespace Units

} // namespace ostrakel
