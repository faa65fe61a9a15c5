// The rebreather's oxygen line and the hypoxic-depth phrase of the gas-set review.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

// Works out whether a rebreather's oxygen cylinder covers the planned dive, and what to propose
// when it does not. The line built here sets the planned use against the gas above the reserve
// and, only when that is short, picks a size. The resizing step writes that size back into a plan,
// and the refusal step tests the same line against the largest size at the same fill and
// tolerance. The file also words the hypoxic depth and hashes the line.
std::optional<OxygenLine> GasSetReview::oxygenLine(const PlanInput& input,
                                                   const std::optional<PlanResult>& result) {
    if (!input.isCCR() || input.levels.empty()) {
        return std::nullopt;
    }
    const PlanResult planned = result ? *result : Planning::plan(input.withMinimumSwitchTime());
    if (planned.error) {
        return std::nullopt;
    }
    const auto& s = input.settings;
    const double need = planned.ccrO2Litres;
    // The floor at zero covers a reserve above the fill. A 3 L cylinder at 200 bar with a 50 bar
    // reserve carries (200 - 50) * 3 = 450 L.
    const double carried = std::max(s.ccrO2CylinderBar - s.reserveBar, 0.0) * s.ccrO2CylinderL;
    OxygenLine line{s.ccrO2CylinderL, s.ccrO2CylinderBar, need, carried};
    if (!line.enough()) {
        const ProposalCylinders& set = ProposalCylinders::of();
        // Starting from the last size leaves a proposal even when the loop finds none that fits;
        // oxygenImpossible reports that case.
        line.proposedVolumeL = set.oxygenSizesL.back();
        for (const double size : set.oxygenSizesL) {
            // Sizes are tried at the proposal fill, not the plan's own. With a 200 bar fill, a 50
            // bar reserve and a need of 400 L, 2 L gives 300 L and fails, while 3 L gives 450 L
            // and is taken.
            if ((set.fillBar - s.reserveBar) * size >= need - 1e-9) {
                line.proposedVolumeL = size;
                break;
            }
        }
    }
    return line;
}

PlanInput GasSetReview::withOxygen(const PlanInput& input) {
    const auto line = oxygenLine(input, std::nullopt);
    if (!line || !line->proposedVolumeL) {
        return input;
    }
    PlanInput sized = input;
    sized.settings.ccrO2CylinderL = *line->proposedVolumeL;
    // The size was chosen for this fill, so both must change together; keeping a lower fill could
    // leave the cylinder short again.
    sized.settings.ccrO2CylinderBar = ProposalCylinders::of().fillBar;
    return sized;
}

std::optional<GasSetImpossible>
GasSetReview::oxygenImpossible(const std::optional<OxygenLine>& line, const PlanInput& input) {
    if (!line || line->enough()) {
        return std::nullopt;
    }
    const ProposalCylinders& set = ProposalCylinders::of();
    const double capacity = (set.fillBar - input.settings.reserveBar) * set.oxygenSizesL.back();
    if (line->needL - 1e-9 <= capacity) {
        return std::nullopt;
    }
    const Cylinder largest(Uuid::random(), Gas::oxygen, GasRole::deco, set.oxygenSizesL.back(),
                           set.fillBar, true);
    // The capacity rests on the fill, so the cylinder is named with it in either unit system;
    // kept as figures so that it reads again in the units it is shown in.
    const double fill = largest.sizePressureBar();
    const WarningArg cylinder =
        WarningArg::joined({WarningArg::format("cylinderSize", largest.volumeL, fill),
                            WarningArg::of(TextArg(std::string(" @ "))),
                            WarningArg::measure(fill, UnitQuantity::pressure)});
    const WarningArg detail =
        WarningArg::nested(GasAgencyText::o2LimitDetail,
                           {WarningArg::measure(line->needL, UnitQuantity::gasVolume), cylinder,
                            WarningArg::measure(capacity, UnitQuantity::gasVolume)});
    return GasSetImpossible::of(GasSetImpossible::Code::oxygenLimit, input, detail);
}

std::string GasSetReview::hypoxicDepthText(const Gas& gas, const DiveEnvironment& env) {
    // The floor on the oxygen fraction prevents a division by zero for a gas without oxygen. A
    // fraction of 0.10 gives 0.18 / 0.10 = 1.8 bar.
    double depth = env.depthAtPressure(0.18 / std::max(gas.fO2, 0.000001));
    // Feet are converted before rounding: 5.2 m is about 17.06 ft and shows as 18, whereas
    // rounding to 6 m first would give 20.
    if (Units::isImperial()) {
        depth *= Units::feetPerMetre;
    }
    const auto whole =
        clampedInt64(std::ceil(depth - 1e-9), std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), 0);
    return std::to_string(whole) + " " + Units::label(UnitQuantity::depth);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::OxygenLine>::operator()(const ostrakel::OxygenLine& line) const noexcept {
    std::size_t seed = ostrakel::hashDouble(line.volumeL);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(line.startPressureBar));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(line.needL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(line.carriedL));
    ostrakel::hashOptionalDouble(seed, line.proposedVolumeL);
    return seed;
}
