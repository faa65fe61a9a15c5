// The desktop wording of replacing a plan's line by an atlas route.
#include "ostrakel/docs/platform_wording_plans.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/platform_wording.hpp"

namespace ostrakel::PlatformWording {

std::string replaceBody(const PlanInput& input, std::string_view place) {
    const std::string now = input.vizu && VizuEdit::isEmptyRoute(*input.vizu)
                                ? text("NOW_EMPTY")
                                : VizuAtlasChoice::replacingText(VizuAtlasChoice::replacing(input));
    return text("REPLACE_BODY", input.name, place, now);
}

} // namespace ostrakel::PlatformWording
