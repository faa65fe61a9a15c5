// Half-up rounding of a number as the decimal it was written as, not as its binary double.
#include "ostrakel/util/decimal_round.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace ostrakel {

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

} // namespace ostrakel
