// Whether a cave plan's back gas is a twinset, read from its cylinder as much as from its rules.
#include "ostrakel/cave/engine/vizu_twinset.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::VizuTwinsets {

std::optional<VizuTwinset> of(const PlanInput& input, const VizuPlan& cave) {
    if (cave.twinset) {
        return cave.twinset;
    }
    if (input.isCCR() || input.settings.ocConfiguration == EquipmentConfiguration::sidemount ||
        VizuRoute::sidemountPair(input, cave)) {
        return std::nullopt;
    }
    const std::int64_t back = VizuRoute::bottomCylinder(input, cave);
    if (back < 0 || back >= static_cast<std::int64_t>(input.cylinders.size())) {
        return std::nullopt;
    }
    // A set named "2 × 88 cu ft" is a twinset whose manifold nobody named.
    const auto count = GasProposal::setParts(input.cylinders[static_cast<std::size_t>(back)]).first;
    return count >= 2 ? std::optional(VizuTwinset::unspecified) : std::nullopt;
}

} // namespace ostrakel::VizuTwinsets
