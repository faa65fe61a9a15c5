// The short label of a stage cylinder in every cave text.
#include "ostrakel/cave/engine/vizu_stage_label.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"

namespace ostrakel::Vizu {

std::string stageLabel(const PlanInput& input, const VizuPlan& cave, std::int64_t index) {
    return stageLabelArg(input, cave, index).shownText();
}

} // namespace ostrakel::Vizu
