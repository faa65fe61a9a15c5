// Guarded number conversions and number texts that never touch the C locale.
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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
    // Exact like fmt's fixed format, at less than half its cost: a plan writes a few. The room
    // holds the largest double's 309 digits, a sign, the point and 17 decimals, so it never
    // runs out.
    std::array<char, 336> text;
    const int decimals = std::clamp(digits, 0, 17);
    // A whole number below 2^53 is its integer digits and zeros, which the integer form writes
    // at a fraction of the cost; the sign of zero is written as the fixed form writes it.
    if (value == std::trunc(value) && std::abs(value) < 9007199254740992.0) {
        char* end = text.data();
        if (value == 0 && std::signbit(value)) {
            *end++ = '-';
        }
        end = std::to_chars(end, text.data() + text.size(), static_cast<std::int64_t>(value)).ptr;
        if (decimals > 0) {
            *end++ = '.';
            end = std::fill_n(end, decimals, '0');
        }
        return {text.data(), end};
    }
    char* end = std::to_chars(text.data(), text.data() + text.size(), value,
                              std::chars_format::fixed, decimals)
                    .ptr;
    return {text.data(), end};
}

std::string writtenFixedText(double value, int digits) {
    if (!std::isfinite(value)) {
        return fixedText(value, digits);
    }
    const int decimals = std::clamp(digits, 0, 17);
    // The shortest fixed text that reads back as the value: its decimals are the figure a
    // person would have written, so a tie there is a tie, whatever binary value stands for it.
    std::array<char, 336> shortest;
    const char* end = std::to_chars(shortest.data(), shortest.data() + shortest.size(), value,
                                    std::chars_format::fixed)
                          .ptr;
    const std::string_view text(shortest.data(), static_cast<std::size_t>(end - shortest.data()));
    const bool negative = text.starts_with('-');
    const std::string_view unsignedText = text.substr(negative ? 1 : 0);
    const auto point = unsignedText.find('.');
    std::string whole(unsignedText.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view()
                                                         : unsignedText.substr(point + 1));
    const bool up = fraction.size() > static_cast<std::size_t>(decimals) &&
                    fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string out = whole + fraction;
    if (up) {
        std::size_t at = out.size();
        while (at > 0 && out[at - 1] == '9') {
            out[--at] = '0';
        }
        if (at == 0) {
            out.insert(out.begin(), '1');
        } else {
            ++out[at - 1];
        }
    }
    const std::size_t wholeDigits = out.size() - fraction.size();
    if (decimals > 0) {
        out.insert(wholeDigits, 1, '.');
    }
    return negative ? "-" + out : out;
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
