// The number format of every drawing output: hundredths, no needless point, no locale.
#include "ostrakel/drawing/vizu_draw_number.hpp"

#include "ostrakel/drawing/vizu_draw_items.hpp"
#include "ostrakel/util/numeric.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace ostrakel::VizuDraw {

std::string num(double x) {
    const double r = r2(x);
    if (std::isfinite(r) && r == std::floor(r) && std::fabs(r) < 1e15) {
        const auto whole = truncatedInt64(r);
        if (whole) {
            // -0.0 is whole and truncates to 0: no sign for zero.
            return std::to_string(*whole);
        }
    }
    return numberText(r);
}

std::string numberText(double x) {
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x > 0 ? "Infinity" : "-Infinity";
    }
    std::array<char, 64> buf{};
    const double a = std::fabs(x);
    if (a >= 0.001 && a < 1e7) {
        const auto res =
            std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
        std::string out(buf.data(), res.ptr);
        if (out.find('.') == std::string::npos) {
            out += ".0";
        }
        return out;
    }
    // The scientific form carries the same shortest digits: d.ddde±xx.
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific);
    const std::string sci(buf.data(), res.ptr);
    const auto e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    std::string exponent = sci.substr(e + 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string rest = digits.substr(1);
    while (!rest.empty() && rest.back() == '0') {
        rest.pop_back();
    }
    if (rest.empty()) {
        rest = "0";
    }
    bool negativeExp = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) {
        negativeExp = exponent[i] == '-';
        ++i;
    }
    while (i + 1 < exponent.size() && exponent[i] == '0') {
        ++i;
    }
    std::string out = x < 0 ? "-" : "";
    out += digits.substr(0, 1);
    out += '.';
    out += rest;
    out += 'E';
    if (negativeExp) {
        out += '-';
    }
    out += exponent.substr(i);
    return out;
}

} // namespace ostrakel::VizuDraw
