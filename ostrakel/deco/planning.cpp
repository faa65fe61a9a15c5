// The failure result shared by the planning entry points.
#include "ostrakel/deco/planning.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::Planning {

PlanResult failure(const PlanInput& input, const std::string& message) {
    return failure(input, PlanWarning(WarningSeverity::danger, message));
}

PlanResult failure(const PlanInput& input, PlanWarning reason) {
    const DecoModel& model = input.settings.model;
    const VPMBParams vpm = model.vpm() ? VPMBParams(model.vpm()->conservatism) : VPMBParams();
    reason.severity = WarningSeverity::danger;
    std::string message = reason.text;
    return PlanResult(model.label(), {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, {std::move(reason)}, {},
                      TissueState(Units::atmBar, model.waterVapour(), vpm), {}, {},
                      std::move(message), {}, {});
}

} // namespace ostrakel::Planning
