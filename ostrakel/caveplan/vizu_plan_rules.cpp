// Turn and stage drop pressures of the cave plan, and its point names.
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/units_up.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrakel {

namespace {

constexpr double third = 0.3333333333333333;

/// Whether a name holds anything besides tabs and Unicode space separators.
bool hasWords(std::string_view name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    // ICU's decoder indexes with 32-bit integers; a name never comes near that.
    const auto length = static_cast<int32_t>(
        std::min<std::size_t>(name.size(), std::numeric_limits<int32_t>::max()));
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c != '\t' && (c < 0 || u_charType(c) != U_SPACE_SEPARATOR)) {
            return true;
        }
    }
    return false;
}

double exactDropPressure(const VizuPlan& plan, double startBar, std::optional<StageRule> rule,
                         std::optional<double> fraction) {
    const double reserve = plan.turnReserveBar;
    switch (rule.value_or(plan.stageRule)) {
    case StageRule::thirds:
        // Without a fraction the usable gas is divided by 3, which may differ from a
        // multiplication by the rounded third in the last place.
        return fraction ? startBar - (startBar - reserve) * *fraction
                        : startBar - (startBar - reserve) / 3;
    case StageRule::half:
        return startBar * 0.5;
    case StageRule::halfPlus7:
        return startBar * 0.5 + 7;
    case StageRule::custom:
        return startBar - (startBar - reserve) * fraction.value_or(third);
    }
    return startBar - (startBar - reserve) / 3;
}

/// A reserve as the outputs read it: the exact share taken up once. Built from the drop as
/// shown it would take its rounding twice (200 bar by thirds: 68, beside the back gas's 67).
double reserveUp(double exactBar) {
    if (!std::isfinite(exactBar)) {
        return exactBar;
    }
    return Units::wholeUp(std::max(0.0, exactBar), UnitQuantity::pressure);
}

} // namespace

std::string VizuPlan::pointName(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
        return {};
    }
    const VizuPoint& point = points[static_cast<std::size_t>(index)];
    if (hasWords(point.name)) {
        return point.name;
    }
    if (index == 0) {
        return I18n::text(VizuText::entry);
    }
    if (index == lastIndex()) {
        return through() ? VizuRouteKinds::text("EXIT") : I18n::text(VizuText::target);
    }
    return VizuFormat::metres(point.distanceM);
}

std::string VizuPlan::pointAt(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
        return {};
    }
    std::string distance = VizuFormat::metres(points[static_cast<std::size_t>(index)].distanceM);
    std::string name = pointName(index);
    if (name == distance) {
        return distance;
    }
    return name + " \u00B7 " + distance;
}

std::optional<double> VizuPlan::turnShare() const {
    switch (turnRule) {
    case TurnRule::thirds:
        return third;
    case TurnRule::quarter:
        return 0.25;
    case TurnRule::sixth:
        return 0.16666666666666666;
    case TurnRule::halfPlus15:
        return std::nullopt;
    case TurnRule::custom:
        return turnFraction.value_or(third);
    case TurnRule::fifth:
        return 0.2;
    }
    return third;
}

bool VizuPlan::softTurnShare() const {
    return turnRule == TurnRule::custom && TurnRules::softShare(turnFraction);
}

double VizuPlan::turnPressure(double startBar) const {
    const auto share = turnShare();
    if (!share) {
        return startBar * 0.5 + 15;
    }
    return startBar - (startBar - turnReserveBar) * *share;
}

double VizuPlan::dropPressure(double startBar, std::optional<StageRule> rule,
                              std::optional<double> fraction) const {
    // The gauge is read to the shown step: a limit between two steps would read one figure as
    // the limit and the one below as the pressure on reaching it, so the stage is dropped at the
    // step above, on the safe side.
    return Units::wholeUp(exactDropPressure(*this, startBar, rule, fraction),
                          UnitQuantity::pressure);
}

double VizuPlan::backReservePressure(double startBar) const {
    return reserveUp(backReserve() * startBar);
}

double VizuPlan::stageReservePressure(double startBar, std::optional<StageRule> rule,
                                      std::optional<double> fraction) const {
    return reserveUp(2 * exactDropPressure(*this, startBar, rule, fraction) - startBar);
}

} // namespace ostrakel
