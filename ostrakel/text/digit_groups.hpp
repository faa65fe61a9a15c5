// The rounding and digit grouping of every figure a diver reads.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::Units {

/// `plain` (an optional "-", digits, then nothing or a decimal mark and more) with a narrow
/// no-break space (U+202F) between groups of three digits of its whole part once that part has
/// four digits or more, the same in every language; any other text comes back unchanged.
/// Files, exports and peers read the plain form, never this one.
std::string grouped(std::string_view plain);

/// A figure already in the diver's units, written as `number` writes every figure: exactly
/// `digits` decimals (0 to 17), rounded halves away from zero on the figure as written
/// (`writtenFixedText`), `grouped`, the
/// interface language's decimal sign; "—" when not finite.
std::string figure(double shown, int digits);

} // namespace ostrakel::Units
