// The short label of a stage cylinder in every cave text.
#include "ostrakel/cave/engine/vizu_stage_label.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>

namespace ostrakel::Vizu {

std::string stageLabel(const PlanInput& input, const VizuPlan& cave, std::int64_t index) {
    if (index < 0) {
        return I18n::text(VizuText::stage);
    }
    const auto count = static_cast<std::int64_t>(cave.stages.size());
    if (index >= count) {
        return fmt::format("S{}", index + 1);
    }
    const VizuStage& stage = cave.stages[static_cast<std::size_t>(index)];
    if (VizuRoute::dropIndex(cave, stage) == 0) {
        for (const auto& cylinder : input.cylinders) {
            if (VizuRoute::sameId(cylinder.id, stage.cylinderId)) {
                return GasWords::shown(cylinder.gas.name());
            }
        }
        return fmt::format("S{}", index + 1);
    }
    std::int64_t carried = 0;
    for (std::int64_t i = 0; i <= index; ++i) {
        if (VizuRoute::dropIndex(cave, cave.stages[static_cast<std::size_t>(i)]) != 0) {
            ++carried;
        }
    }
    return fmt::format("S{}", carried);
}

} // namespace ostrakel::Vizu
