// The question about a plan's water and altitude in the open-water flow.
#include "ostrakel/docs/ow_env.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include <cmath>

namespace ostrakel::OwEnv181 {

bool asks(const PlanInput& input, bool openWaterUi) {
    return openWaterUi && !input.vizu && input.env.stated() != true;
}

std::string sourceKey(const PlanInput& input, const PlanDefaults& defaults) {
    return WaterDensity::isValid(input.env.waterDensity()) && defaults.waterDensity
               ? "SRC_PROFILE_OW"
               : "SRC_DEFAULT_OW";
}

std::string askText(const PlanInput& input, const PlanDefaults& defaults) {
    const DiveEnvironment& env = input.env;
    return WaterDensityUnits::inUnits(
        VizuFix181Text::text("OW_ENV_ASK", WaterDensity::shortText(env.shownDensity()),
                             Units::format(env.altitudeM(), UnitQuantity::depth),
                             VizuFix181Text::text(sourceKey(input, defaults))));
}

PlanInput choose(const PlanInput& input, double density) {
    PlanInput copy = input;
    copy.env.setWaterDensity(density);
    copy.env.setStated(true);
    return copy;
}

PlanInput accept(const PlanInput& input) {
    PlanInput copy = input;
    copy.env.setStated(true);
    return copy;
}

std::optional<PlanInput> setAltitude(const PlanInput& input, double metres) {
    if (!std::isfinite(metres) || metres < -500 || metres > 6000) {
        return std::nullopt;
    }
    PlanInput copy = input;
    copy.env.setAltitudeM(metres);
    return copy;
}

} // namespace ostrakel::OwEnv181
