// Reading the depths typed for cave points.
#include "ostrakel/cave/vizu_point_list.hpp"

#include "ostrakel/gas/gas_text_internal.hpp"
#include "ostrakel/model/units.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace ostrakel::VizuPointList {

std::optional<double> parseDepth(std::string_view text) {
    std::string number(detail::trimBlanks(text));
    for (char& c : number) {
        if (c == ',') {
            c = '.';
        }
    }
    std::string_view digits = number;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-') || digits.starts_with('+')) {
            return std::nullopt;
        }
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return Units::isImperial() ? value / Units::feetPerMetre : value;
}

} // namespace ostrakel::VizuPointList
