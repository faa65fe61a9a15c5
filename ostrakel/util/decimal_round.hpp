// Half-up rounding of a number as the decimal it was written as, not as its binary double.
#pragma once

#include <cstdint>
#include <optional>

namespace ostrakel {

/// `value` × 10^`decimals` rounded half up (toward +∞ on a tie) on the value's shortest decimal
/// form, so 2.25 at one decimal gives 23 and 0.145 at two gives 15, whatever the nearest binary
/// double is. Nothing for a non-finite value, a result that does not fit, or `decimals` outside
/// 0 to 17.
std::optional<std::int64_t> decimalHalfUp(double value, int decimals);

} // namespace ostrakel
