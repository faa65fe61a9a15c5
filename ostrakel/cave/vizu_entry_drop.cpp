// Stages left outside the cave at the entry (an external cache) and the checks on them.
#include "ostrakel/cave/vizu_entry_drop.hpp"

#include "ostrakel/cave/vizu_depths.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_route.hpp"
#include "ostrakel/cave/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ostrakel::VizuEntryDrop {

namespace {

std::string depthText(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

/// One decimal rounded half up, with a decimal comma in the languages that write one.
std::string pressureText(double bar) {
    const auto tenths = roundedInt64(std::floor(10 * bar + 0.5));
    if (!tenths) {
        return "—";
    }
    const std::int64_t whole = *tenths / 10;
    const std::int64_t digit = *tenths % 10;
    const std::string language = I18n::language();
    const bool comma = language == "ru" || language == "de" || language == "es";
    std::string text = fmt::format("{}{}", *tenths < 0 && whole == 0 ? "-" : "", whole);
    text += comma ? ',' : '.';
    text += static_cast<char>('0' + (digit < 0 ? -digit : digit));
    return text;
}

double switchPressure(const PlanInput& input, const Cylinder& cylinder) {
    return cylinder.effectiveSwitchPpO2(input.settings.decoSwitchPpO2);
}

} // namespace

std::optional<Cylinder> cylinder(const PlanInput& input, const VizuStage& stage) {
    for (const auto& c : input.cylinders) {
        if (VizuRoute::sameId(c.id, stage.cylinderId)) {
            return c;
        }
    }
    return std::nullopt;
}

bool isO2(const Gas& gas) {
    return gas.fO2 >= 0.995 && gas.fHe < 1e-9;
}

bool eligible(const PlanInput& input, const VizuStage& stage) {
    if (!input.vizu || input.settings.mode == BreathingMode::ccr) {
        return false;
    }
    const auto c = cylinder(input, stage);
    if (!c || c->role != GasRole::deco || !stage.dropPointId) {
        return false;
    }
    return input.vizu->pointIndex(*stage.dropPointId) == 0;
}

double maxDepth(const PlanInput& input, const Cylinder& cylinder) {
    const double fO2 = cylinder.gas.fO2;
    if (!(fO2 > 0)) {
        return 0;
    }
    const double pressure = (switchPressure(input, cylinder) + 0.03) / fO2;
    const double depth = std::floor(input.env.depthAtPressure(pressure) * 10 + 1e-6) / 10;
    return isO2(cylinder.gas) ? std::min(depth, o2MaxM) : depth;
}

std::optional<std::string> stageError(const PlanInput& input, const VizuStage& stage) {
    if (!input.vizu || !stage.externalCacheDepthM) {
        return std::nullopt;
    }
    const double d = *stage.externalCacheDepthM;
    if (input.vizu->kind() == VizuRouteKind::traverse) {
        return VizuExtraText::text("ED_TRAVERSE");
    }
    const auto c = cylinder(input, stage);
    if (!c || !eligible(input, stage)) {
        return VizuExtraText::text("ED_ONLY_DECO");
    }
    const double usable = maxDepth(input, *c);
    const std::string gasName = c->gas.name();
    const std::string pp = pressureText(switchPressure(input, *c));
    if (usable + 1e-9 < minM) {
        return VizuExtraText::text("ED_NO_RANGE", gasName, pp, depthText(usable), depthText(minM));
    }
    if (std::isfinite(d) && d >= 2.999999999 && d <= usable + 1e-9) {
        return std::nullopt;
    }
    return VizuExtraText::text("ED_RANGE", gasName, depthText(minM), depthText(usable), pp,
                               std::isfinite(d) ? depthText(d) : std::string("—"));
}

std::optional<std::string> error(const PlanInput& input) {
    if (!input.vizu) {
        return std::nullopt;
    }
    for (const auto& stage : input.vizu->stages) {
        if (auto message = stageError(input, stage)) {
            return message;
        }
    }
    return std::nullopt;
}

double exitDepth(const VizuPlan& cave) {
    if (cave.points.empty()) {
        return 0;
    }
    const VizuPlan filled = VizuDepths::appliedVizu(cave);
    return filled.kind() == VizuRouteKind::outAndBack ? filled.points.front().depthM
                                                      : filled.points.back().depthM;
}

} // namespace ostrakel::VizuEntryDrop
