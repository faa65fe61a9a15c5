// Guarded number conversions and number texts that never touch the C locale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Rounds halves away from zero (2.5 → 3, −2.5 → −3); non-finite values pass through.
double roundHalfAway(double value);

/// The integer value of `value` rounded halves away from zero, or nothing when the value is
/// not finite or does not fit.
std::optional<std::int64_t> roundedInt64(double value);

/// `value` truncated toward zero and clamped to [lo, hi]; NaN gives `nanValue`. Inline: the
/// planner converts step counts with it at every step.
inline std::int64_t clampedInt64(double value, std::int64_t lo, std::int64_t hi,
                                 std::int64_t nanValue) {
    if (std::isnan(value)) {
        return nanValue;
    }
    if (value <= static_cast<double>(lo)) {
        return lo;
    }
    if (value >= static_cast<double>(hi)) {
        return hi;
    }
    return std::clamp(static_cast<std::int64_t>(value), lo, hi);
}
int clampedInt(double value, int lo, int hi, int nanValue);

/// `value` truncated toward zero, or nothing when the value is not finite or does not fit.
std::optional<std::int64_t> truncatedInt64(double value);

/// Fixed-point text with exactly `digits` decimals (0 to 17), rounding the exact binary value
/// like printf's "%.Nf", always with a decimal point. Non-finite values give "nan", "inf", "-inf".
std::string fixedText(double value, int digits);

/// Fixed-point text with exactly `digits` decimals (0 to 17) as a person rounds the figure they
/// would write: the value's shortest decimal text, rounded half away from zero on its digits, so
/// 0.25 gives "0.3" and 1.005 "1.01" where `fixedText` gives "0.2" and "1.00". For display only;
/// files keep `fixedText`. Non-finite values give "nan", "inf", "-inf".
std::string writtenFixedText(double value, int digits);

/// The shortest text that reads back as the same double.
std::string shortestText(double value);

/// Reads a plain decimal number ("12", "-3.5", "1e3") in full; nothing on any other text.
std::optional<double> parseDouble(std::string_view text);

} // namespace ostrakel
