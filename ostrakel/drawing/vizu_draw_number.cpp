// The number format of every drawing output: hundredths, no needless point, no locale.
#include "ostrakel/drawing/vizu_draw_number.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/util/numeric.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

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
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    std::string_view rest = std::string_view(digits).substr(1);
    while (!rest.empty() && rest.back() == '0') {
        rest.remove_suffix(1);
    }
    std::string_view exponent = e == std::string_view::npos ? "0" : sci.substr(e + 1);
    const bool negativeExp = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
        exponent.remove_prefix(1);
    }
    while (exponent.size() > 1 && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    std::string out;
    if (x < 0) {
        out.push_back('-');
    }
    out.push_back(digits.empty() ? '0' : digits.front());
    out.push_back('.');
    out.append(rest.empty() ? std::string_view("0") : rest);
    out.push_back('E');
    if (negativeExp) {
        out.push_back('-');
    }
    out.append(exponent);
    return out;
}

} // namespace ostrakel::VizuDraw
