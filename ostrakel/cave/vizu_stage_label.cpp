// The short label of a stage cylinder of a cave plan, as every cave text shows it.
#include "ostrakel/cave/vizu_stage_label.hpp"

#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

namespace ostrakel::Vizu {

namespace {

constexpr TextId stageWord{1664};

} // namespace

std::string stageLabel(const PlanInput& input, const VizuPlan& plan, std::int64_t stage) {
    if (stage < 0) {
        return I18n::text(stageWord);
    }
    const auto count = static_cast<std::int64_t>(plan.stages.size());
    if (stage >= count) {
        return "S" + std::to_string(stage + 1);
    }
    const auto& s = plan.stages[static_cast<std::size_t>(stage)];
    if (VizuRoute::dropIndex(plan, s) == 0) {
        for (const auto& cylinder : input.cylinders) {
            if (VizuRoute::sameId(cylinder.id, s.cylinderId)) {
                return cylinder.gas.name();
            }
        }
        return "S" + std::to_string(stage + 1);
    }
    std::int64_t number = 0;
    for (std::int64_t i = 0; i <= stage; ++i) {
        if (VizuRoute::dropIndex(plan, plan.stages[static_cast<std::size_t>(i)]) != 0) {
            ++number;
        }
    }
    return "S" + std::to_string(number);
}

} // namespace ostrakel::Vizu
