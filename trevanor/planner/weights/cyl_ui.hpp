// Reading typed numbers and rewriting cylinder texts from kilograms and bar to pounds and psi.
#pragma once

#include "ostrakel/text/units.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace trevanor::CylUI {

inline constexpr double lbPerKg = ostrakel::Units::poundsPerKilogram;
inline constexpr double psiPerBar = 14.503773773020923;

/// Blanks trimmed, "," read as "." and "−" as "-", then the whole text as a decimal number;
/// nothing for an empty text, a text that is not wholly a number, or a result that is not
/// finite.
std::optional<double> parse(std::string_view text);

/// The text with its kilogram and bar values (English and Russian unit words) rewritten to
/// pounds and psi, and a kilogram word standing on its own to the pound word; units followed by
/// "/" or a letter stay. Callers test the unit system first.
std::string u(std::string_view text);

/// `u` when the unit system is imperial, else the text unchanged.
std::string shown(std::string_view text);

/// Empty for an absent or non-finite value, else the value to three decimals in the interface
/// language's number form.
std::string displayForm(std::optional<double> value);

/// Kilograms as the diver reads them: pounds to one decimal under imperial units.
double weightShown(double kg);

} // namespace trevanor::CylUI
