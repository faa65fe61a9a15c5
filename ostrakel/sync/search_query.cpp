// The query texts of the community cave and cave card searches.
#include "ostrakel/sync/search_query.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/http_url.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ostrakel::SearchQuery {

namespace {

constexpr std::size_t maxTextChars = 80;
constexpr double plainFrom = 0.0001;
constexpr double plainUpTo = 9007199254740992.0; // 2^53

std::optional<std::string> position(std::optional<double> latitude, std::optional<double> longitude,
                                    double km, double minKm) {
    if (!latitude || !longitude || std::isnan(km)) {
        return std::nullopt;
    }
    const auto lat = number(*latitude);
    const auto lon = number(*longitude);
    const auto radius = number(std::clamp(km, minKm, 200.0));
    if (!lat || !lon || !radius) {
        return std::nullopt;
    }
    return "lat=" + *lat + "&lon=" + *lon + "&km=" + *radius;
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<std::string> number(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // The shortest round-trip digits and their decimal exponent, from the scientific form.
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    const bool negative = mantissa.starts_with('-');
    if (negative) {
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.starts_with('+') ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string out = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= plainFrom && magnitude <= plainUpTo)) {
        if (exponent >= 0) {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0') + ".0";
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out.append(".").append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int shown = std::abs(exponent);
    if (shown < 10) {
        out += '0';
    }
    out += std::to_string(shown);
    return out;
}

std::string escaped(std::string_view text) {
    return HttpUrl::percentEncoded(text, "");
}

std::optional<std::string> caves(const std::optional<std::string>& siteId,
                                 std::optional<double> latitude, std::optional<double> longitude,
                                 double km) {
    if (siteId) {
        return "site=" + escaped(*siteId);
    }
    return position(latitude, longitude, km, 1.0);
}

std::optional<std::string> cards(const std::optional<std::string>& siteId,
                                 const std::optional<std::string>& text,
                                 std::optional<double> latitude, std::optional<double> longitude,
                                 double km) {
    if (siteId) {
        return "site=" + escaped(*siteId);
    }
    if (text) {
        return "q=" + escaped(firstGraphemes(trimmedBlanks(*text), maxTextChars));
    }
    return position(latitude, longitude, km, 0.1);
}

} // namespace ostrakel::SearchQuery
