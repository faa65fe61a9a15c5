// What a held plan's outputs call the figures that are the plan as written's, not the dive
// turned where the check turns it.
#include "ostrakel/cave/engine/vizu_written_plan.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/text/i18n.hpp"

namespace ostrakel::VizuWrittenPlan {

namespace {

/// {0} the target of the plan as written.
constexpr TextId gasLeftText{31520};

} // namespace

std::optional<std::string> target(const Vizu::VizuResult& result) {
    // Labelled exactly when the held dive's own times are told: a written figure then never
    // stands unnamed beside them, and no plan without them gets a label it does not need.
    if (!VizuTimePresentation::heldTimesLine(result)) {
        return std::nullopt;
    }
    return VizuFormat::metres(result.input.vizu->points.back().distanceM);
}

std::optional<std::string> gasLeftHeading(const Vizu::VizuResult& result) {
    const auto to = target(result);
    if (!to) {
        return std::nullopt;
    }
    return I18n::text(gasLeftText, *to);
}

} // namespace ostrakel::VizuWrittenPlan
