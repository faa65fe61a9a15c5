// Small text and number rules shared by the atlas route operations.
#pragma once

#include "ostrakel/caveplan/vizu_point.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// Route distances and depths are the same within 1e-6 relative, 1e-6 absolute near zero.
inline bool sameRouteNumber(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

/// The text without white space and line breaks (Unicode White_Space) at both ends.
std::string_view trimmedBlanks(std::string_view text);
/// Named apart from the cave texts' isBlank, which trims only blanks and tabs: one name with two
/// meanings let the library resolve calls to the wrong one.
inline bool isRouteTextBlank(std::string_view text) {
    return trimmedBlanks(text).empty();
}

/// Whether the text has more than `limit` user-perceived characters.
bool longerThan(std::string_view text, std::size_t limit);

/// A leg is ridden on a scooter when `dpv` says so, and by default unless it ends at a
/// restriction.
inline bool scooterUse(const VizuPoint& p) {
    return p.dpv.value_or(p.kind != VizuPointKind::restriction);
}

/// The `dpv` of a point that takes over the leg up to `p`, keeping `p`'s scooter use even when
/// its own kind differs.
inline std::optional<bool> carriedDpv(const VizuPoint& p) {
    return scooterUse(p) ? p.dpv : std::optional<bool>(false);
}

} // namespace ostrakel::detail
