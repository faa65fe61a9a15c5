// The failure result shared by the planning entry points.
#include "ostrakel/deco/planning.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::Planning {

PlanResult failure(const PlanInput& input, const std::string& message) {
    const DecoModel& model = input.settings.model;
    const VPMBParams vpm = model.vpm() ? VPMBParams(model.vpm()->conservatism) : VPMBParams();
    return PlanResult(model.label(), {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0,
                      {PlanWarning(WarningSeverity::danger, message)}, {},
                      TissueState(Units::atmBar, model.waterVapour(), vpm), {}, {}, message, {},
                      {});
}

} // namespace ostrakel::Planning
