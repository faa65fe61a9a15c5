// How the number fields convert, round, bound and refuse what the diver types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

enum class UnitQuantity;
enum class UnitSystem;
struct VizuKeyedTable;

namespace NumberFieldRules {

/// What a decimal field is given by the screen that places it. With `quantity`, `step`,
/// `lower` and `upper` are in metric storage units and the field shows the current system.
struct Format {
    double step = 1;
    double lower = 0;
    double upper = 0;
    std::string unit{}; ///< shown when `quantity` is absent; may be empty
    int digits = 0;
    std::optional<UnitQuantity> quantity{};
    /// Decimals and stepper increment in imperial units, for a small figure that the quantity's
    /// usual ones would round away (a rebreather loop of a fraction of a cubic foot).
    std::optional<int> imperialDigits{};
    std::optional<double> imperialStep{};
};

struct Range {
    double lower;
    double upper;
};

double toDisplay(double stored, const Format& format, UnitSystem system);
double toStored(double shown, const Format& format, UnitSystem system);
/// The range in display units: in imperial units whole display units inside the metric range.
Range displayRange(const Format& format, UnitSystem system);
/// The stepper increment in display units.
double displayStep(const Format& format, UnitSystem system);
/// Decimals shown, written in messages and typed.
int decimals(const Format& format, UnitSystem system);
/// The unit's label in `system` when there is a quantity, else `unit`.
std::string unitLabel(const Format& format, UnitSystem system);
/// A display number with `decimals` and a full stop in every locale; whole numbers round halves
/// away from zero. Numbers beyond a 64-bit integer are written in full, never cast.
std::string numberText(double shown, const Format& format, UnitSystem system);
/// `numberText` with the interface language's decimal sign, as the field itself shows it.
std::string shownText(double shown, const Format& format, UnitSystem system);
/// `shownText` grouped (`Units::grouped`) and, when there is one, a blank and the unit label.
std::string valueText(double shown, const Format& format, UnitSystem system);
/// A bound of the range: `shownText` without trailing zeros after the decimal sign, grouped.
std::string boundText(double shown, const Format& format, UnitSystem system);
/// The allowed range with its unit ("FIELD_RANGE" of `texts`), trimmed of blanks and tabs.
std::string rangeText(const Format& format, UnitSystem system, const VizuKeyedTable& texts);

enum class Outcome { ignored, accepted, refused };

struct Commit {
    Outcome outcome;
    double stored = 0;   ///< the number to write when accepted
    std::string message; ///< the refusal when refused
};

/// A number typed in display units against the field's current stored number: a non-finite
/// number is ignored; one beyond the display range by more than 1e-9 is refused with
/// "FIELD_REJECTED"; anything else is accepted, converted back unchecked. The refusal quotes
/// `typedText` as the diver typed it, or `typed` in the field's form when it is empty.
Commit commit(double typed, double currentStored, const Format& format, UnitSystem system,
              const VizuKeyedTable& texts, std::string_view typedText = {});
/// The stored number pulled into the metric range (Return in the field).
double clampToRange(double stored, const Format& format);

/// A whole number typed into an integer field, clamped into [lower, upper]; nothing for a
/// non-finite number. Fractions round halves away from zero.
std::optional<int> wholeNumber(double typed, int lower, int upper);
/// A fraction or percentage shown as a whole number, halves away from zero; 0 when not finite,
/// the int limits beyond them.
int roundedWhole(double value);

/// A cylinder's size field: litres of water in metric units, cubic feet of gas at `fillBar` in
/// imperial units (when `fillBar` is above 0). `unitLitres` is the litre label.
struct CylinderSize {
    bool cubicFeet = false;
    Format format{};
};
CylinderSize cylinderSize(double lowerLitres, double upperLitres, double fillBar, UnitSystem system,
                          std::string unitLitres);
/// The number the field shows for `litres`.
double cylinderShown(const CylinderSize& size, double litres, double fillBar);
/// The litres a typed number stands for, clamped into the litre range.
double cylinderLitres(const CylinderSize& size, double typed, double fillBar, double lowerLitres,
                      double upperLitres);

/// A cylinder's size as a text: whole cubic feet of free gas in imperial units, else litres of
/// water and the litre label, whole when within 0.05 L of a whole number ("12 L"), else with
/// one decimal ("11.1 L"); "—" when the figure is not a finite number.
std::string cylinderSizeText(double litres, double bar);
/// A limit of a cylinder's size as its field states it, inward so that typed back it passes:
/// whole cubic feet of gas at `fillBar` (at least 1) in imperial units, else litres of water to
/// the tenth. A fill that is not above 1 bar is taken as 1 bar; "—" for a size that is not finite.
std::string cylinderSizeAtLeast(double litres, double fillBar);
std::string cylinderSizeAtMost(double litres, double fillBar);

} // namespace NumberFieldRules

} // namespace ostrakel
