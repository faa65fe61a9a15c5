// The grouping of the digits of every figure a diver reads.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::Units {

/// `plain` (an optional "-", digits, then nothing or a decimal mark and more) with a narrow
/// no-break space (U+202F) between groups of three digits of its whole part once that part has
/// four digits or more, the same in every language; any other text comes back unchanged.
/// Files, exports and peers read the plain form, never this one.
std::string grouped(std::string_view plain);

} // namespace ostrakel::Units
