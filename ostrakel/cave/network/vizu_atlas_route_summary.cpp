// The calculated summary of an atlas route plan: turn limits, times and the target verdict.
#include "ostrakel/cave/network/vizu_atlas_route_summary.hpp"

#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel::VizuAtlasRoutes {

// Condenses a calculated route plan into one verdict key and formats single values with their
// origin. Both verdict methods need computed(); with an empty limit list, limitsReach() is then
// true.
bool Summary::limitsReach() const {
    return computed() && std::all_of(limits.begin(), limits.end(),
                                     [](const Limit& l) { return l.reachesTarget; });
}

std::optional<std::string> Summary::verdictKey() const {
    if (!computed()) {
        return std::nullopt;
    }
    // The order of the checks is the precedence: one demo value outranks a limit that falls short,
    // and that outranks a pending check, so danger matters only once everything before it has
    // passed.
    if (valuesDemo > 0) {
        return "TARGET_DEMO";
    }
    if (std::any_of(limits.begin(), limits.end(),
                    [](const Limit& l) { return !l.reachesTarget; })) {
        return "TARGET_NO";
    }
    if (!checked) {
        return "TARGET_PENDING";
    }
    return danger ? "TARGET_WARN" : "TARGET_OK";
}

std::string valueText(std::optional<double> valueM, VizuValueOrigin origin) {
    // Without a value the origin is ignored, so the text carries neither unit nor bracket.
    if (!valueM) {
        return text("UNKNOWN_VALUE");
    }
    const char* key = "ORIGIN_UNKNOWN";
    switch (origin) {
    case VizuValueOrigin::source:
        key = "ORIGIN_SOURCE";
        break;
    case VizuValueOrigin::user:
        key = "ORIGIN_USER";
        break;
    case VizuValueOrigin::demo:
        key = "ORIGIN_DEMO";
        break;
    case VizuValueOrigin::unknown:
        key = "ORIGIN_UNKNOWN";
        break;
    }
    return Units::number(*valueM, UnitQuantity::depth, 0) + " " +
           Units::label(UnitQuantity::depth) + " (" + text(key) + ")";
}

} // namespace ostrakel::VizuAtlasRoutes
