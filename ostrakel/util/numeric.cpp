// Guarded number conversions and number texts that never touch the C locale.
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ostrakel {

double roundHalfAway(double value) {
    return std::round(value);
}

std::optional<std::int64_t> roundedInt64(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double r = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(r);
}

std::optional<std::int64_t> decimalHalfUp(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 17) {
        return std::nullopt;
    }
    if (value == 0) {
        return 0;
    }
    // The shortest form is the decimal the user and the file meant; rounding it digit by digit
    // avoids the binary error that value × 10^n carries (0.145 × 100 = 14.4999…).
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                         std::chars_format::scientific);
    if (ec != std::errc{}) {
        return std::nullopt;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    // digits[0] sits at 10^(exponent + decimals) once scaled.
    const int wholeDigits = exponent + decimals + 1;
    if (wholeDigits > 18) {
        return std::nullopt;
    }
    std::int64_t whole = 0;
    for (int i = 0; i < wholeDigits; ++i) {
        whole =
            whole * 10 +
            (i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0);
    }
    // The fraction left over after the whole part: compared with one half.
    const std::size_t from = wholeDigits > 0 ? static_cast<std::size_t>(wholeDigits) : 0;
    std::string fraction(wholeDigits < 0 ? static_cast<std::size_t>(-wholeDigits) : 0, '0');
    if (from < digits.size()) {
        fraction += digits.substr(from);
    }
    const bool half = !fraction.empty() && fraction[0] == '5' &&
                      fraction.find_first_not_of('0', 1) == std::string::npos;
    const bool above = !fraction.empty() && (fraction[0] > '5' || (fraction[0] == '5' && !half));
    if (value > 0) {
        return whole + ((above || half) ? 1 : 0);
    }
    return -(whole + (above ? 1 : 0));
}

std::int64_t clampedInt64(double value, std::int64_t lo, std::int64_t hi, std::int64_t nanValue) {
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

int clampedInt(double value, int lo, int hi, int nanValue) {
    return static_cast<int>(clampedInt64(value, lo, hi, nanValue));
}

std::optional<std::int64_t> truncatedInt64(double value) {
    // 2^63 itself is the first double that no longer fits.
    constexpr double limit = 9223372036854775808.0;
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole >= limit || whole < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

std::string fixedText(double value, int digits) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    return fmt::format("{:.{}f}", value, std::clamp(digits, 0, 17));
}

std::string shortestText(double value) {
    return fmt::format("{}", value);
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') {
            return std::nullopt;
        }
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace ostrakel
