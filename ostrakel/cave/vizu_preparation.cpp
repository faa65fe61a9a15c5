// Getting a plan with a cave line ready for calculation, and its levels in step with the line.
#include "ostrakel/cave/vizu_preparation.hpp"

#include "ostrakel/atlas/vizu_atlas_route_apply.hpp"
#include "ostrakel/atlas/vizu_atlas_route_gate.hpp"
#include "ostrakel/cave/vizu_depths.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_route.hpp"
#include "ostrakel/cave/vizu_route_kinds.hpp"
#include "ostrakel/cave/vizu_text.hpp"
#include "ostrakel/cave/vizu_through.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>

namespace ostrakel::Vizu {

namespace {

Prepared failure(std::string error) {
    return Prepared{std::nullopt, std::move(error)};
}

bool everyStageHasCylinder(const std::vector<std::int64_t>& stageCylinders) {
    return std::all_of(stageCylinders.begin(), stageCylinders.end(),
                       [](std::int64_t c) { return c >= 0; });
}

} // namespace

Prepared prepared(const PlanInput& input) {
    if (!input.vizu) {
        return failure(I18n::text(VizuText::errPoints));
    }
    const VizuPlan& cave = *input.vizu;
    if (auto error = VizuAtlasRoutes::gateOf(input)) {
        return failure(std::move(*error));
    }
    if (auto error = cave.validationError()) {
        return failure(std::move(*error));
    }
    if (auto error = VizuRoute::externalCacheError(input)) {
        return failure(std::move(*error));
    }
    if (auto error = VizuThrough::error(input)) {
        return failure(std::move(*error));
    }
    if (!everyStageHasCylinder(VizuRoute::stageCylinders(input, cave))) {
        return failure(I18n::text(VizuText::errStage));
    }
    if (VizuRoute::bottomCylinder(input, cave) < 0) {
        return failure(I18n::text(VizuText::errGas));
    }

    PlanInput ready = input;
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        const Cylinder& a = input.cylinders[static_cast<std::size_t>(pair->first)];
        const Cylinder& b = input.cylinders[static_cast<std::size_t>(pair->second)];
        const double volume = a.volumeL + b.volumeL;
        Cylinder& merged = ready.cylinders[static_cast<std::size_t>(pair->first)];
        merged.volumeL = volume;
        // A volume used as a divisor counts as at least 0.1 L, so an empty pair never gives a
        // pressure that is not a number.
        merged.startPressureBar =
            (a.startPressureBar * a.volumeL + b.startPressureBar * b.volumeL) /
            std::max(volume, 0.1);
    }
    ready.levels = VizuRoute::compile(ready, cave).levels;
    return Prepared{std::move(ready), std::nullopt};
}

PlanInput compiledLevels(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    if (cave.validationError() || !everyStageHasCylinder(VizuRoute::stageCylinders(input, cave)) ||
        VizuRoute::bottomCylinder(input, cave) < 0) {
        return input;
    }
    PlanInput result = input;
    // The assumed depths shape the levels only; the plan keeps its points as the diver left them.
    result.levels = VizuRoute::compile(input, VizuDepths::appliedVizu(cave)).levels;
    return result;
}

PlanInput withCompiledLevels(const PlanInput& input) {
    if (auto sealed = VizuAtlasRoutes::sealed(input)) {
        return std::move(*sealed);
    }
    return compiledLevels(input);
}

std::vector<PlanWarning> retiredRuleWarnings(const PlanInput& input) {
    std::vector<PlanWarning> warnings;
    if (!input.vizu) {
        return warnings;
    }
    const VizuPlan& cave = *input.vizu;
    if (TurnRules::retired(cave.turnRule)) {
        warnings.emplace_back(WarningSeverity::warning,
                              VizuExtraText::text(TurnRules::retiredNoticeKey));
    }
    if (cave.softTurnShare()) {
        warnings.emplace_back(WarningSeverity::danger, softShareText(*cave.turnFraction));
    }
    return warnings;
}

std::string softShareText(double share) {
    if (const auto percent = roundedInt64(share * 100)) {
        return VizuExtraText::text(TurnRules::softNoticeKey, *percent);
    }
    return VizuExtraText::text(TurnRules::softNoticeKey, "—");
}

} // namespace ostrakel::Vizu
