// A rebreather cave plan's bailout gas as its line check counts it.
#include "ostrakel/deco/vizu_bailout_need.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/warning_args.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ostrakel::Vizu {

namespace {

// Restates a worst bailout case so that its gas figures are the need the line check judges.
// `checkedNeed` first multiplies the use of bailout and deco cylinders by the margin and takes out
// the reserve warnings that described the smaller use, keeping the place of each. A second pass
// then words one warning per shared supply and puts it at the earliest place kept. The passes
// cannot be merged, because the second compares cylinders with each other on figures the first has
// finished. `needBasisNote` separately states the stress rate, its minutes and the margin.
bool bailoutGas(const Cylinder& cylinder) {
    return cylinder.role == GasRole::bailout || cylinder.role == GasRole::deco;
}

/// The planner's own reserve warning of a cylinder's use, as it words it.
PlanWarning reserveWarning(const Cylinder& cylinder, const GasUsage& usage, double reserveBar) {
    return GasWords::reserveWarning(
        usage.barRemaining < 0 ? WarningSeverity::danger : WarningSeverity::warning,
        GasWords::usageGas(cylinder, true), usage.barUsed, fillOf(cylinder), reserveBar);
}

} // namespace

PlanResult checkedNeed(const WorstBailout& worst) {
    PlanResult result = worst.result;
    // The negated comparison also sends a margin that is not a number back with the result
    // unchanged.
    if (result.error || !(worst.margin > 1 + 1e-9)) {
        return result;
    }
    const auto cylinderOf = [&](const GasUsage& usage) -> const Cylinder* {
        // Null stands for an index outside the cylinder list as well as for a cylinder of another
        // role. Both passes skip such a use, so it keeps the planner's figures and warnings.
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= worst.cylinders.size()) {
            return nullptr;
        }
        const Cylinder& cylinder = worst.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
        return bailoutGas(cylinder) ? &cylinder : nullptr;
    };
    // Where each shortage warning stood, so that the need's takes its place.
    std::vector<std::ptrdiff_t> places(result.gasUsage.size(), -1);
    for (std::size_t i = 0; i < result.gasUsage.size(); ++i) {
        GasUsage& usage = result.gasUsage[i];
        const Cylinder* cylinder = cylinderOf(usage);
        if (!cylinder) {
            continue;
        }
        if (!usage.sufficient) {
            // The warning is found by building it anew and comparing for equality, so this must
            // come before the use is scaled below.
            const auto at = std::find(result.warnings.begin(), result.warnings.end(),
                                      reserveWarning(*cylinder, usage, worst.reserveBar));
            if (at != result.warnings.end()) {
                places[i] = at - result.warnings.begin();
                // Erasing moves later warnings up, and places found afterwards count in the
                // shortened list: of two neighbours at 2 and 3, both are kept as place 2.
                result.warnings.erase(at);
            }
        }
        usage.litres *= worst.margin;
        usage.barUsed *= worst.margin;
        // With a margin of 1.5, 200 bar at the start and 110 bar used become 165 bar used and 35
        // bar left, which is short of a 50 bar reserve although the 90 bar left before was not.
        usage.barRemaining = cylinder->startPressureBar - usage.barUsed;
        usage.sufficient = usage.barRemaining >= worst.reserveBar;
    }
    // Identical cylinders sharing one use are one supply, short together: said once of them all.
    std::vector<bool> said(result.gasUsage.size(), false);
    for (std::size_t i = 0; i < result.gasUsage.size(); ++i) {
        const GasUsage& usage = result.gasUsage[i];
        const Cylinder* cylinder = cylinderOf(usage);
        if (!cylinder || said[i] || usage.sufficient) {
            continue;
        }
        std::int64_t sharing = 0;
        std::ptrdiff_t place = -1;
        for (std::size_t j = i; j < result.gasUsage.size(); ++j) {
            const Cylinder* other = cylinderOf(result.gasUsage[j]);
            // Litres are compared after scaling. Marking `said` here keeps the later cylinders of
            // the supply from starting a warning of their own.
            if (other && !said[j] && GasRemaining::oneSupply(*cylinder, *other) &&
                std::fabs(result.gasUsage[j].litres - usage.litres) < 1e-6) {
                said[j] = true;
                ++sharing;
                if (places[j] >= 0 && (place < 0 || places[j] < place)) {
                    place = places[j];
                }
            }
        }
        const PlanWarning warning = GasWords::sharedReserveWarning(
            usage.barRemaining < 0 ? WarningSeverity::danger : WarningSeverity::warning,
            GasWords::usageGas(*cylinder, true), usage.barUsed, fillOf(*cylinder), worst.reserveBar,
            sharing);
        // An equal warning may already stand in the list, for instance from another supply with
        // the same figures; it is not repeated.
        if (std::find(result.warnings.begin(), result.warnings.end(), warning) !=
            result.warnings.end()) {
            continue;
        }
        // A supply that became short only through the margin has no place, so its warning goes to
        // the end.
        const auto at = place >= 0 && place <= static_cast<std::ptrdiff_t>(result.warnings.size())
                            ? result.warnings.begin() + place
                            : result.warnings.end();
        result.warnings.insert(at, warning);
    }
    return result;
}

PlanWarning needBasisNote(const VizuBailout& bailout) {
    return PlanWarning(WarningSeverity::info, BailoutNeedText::basis,
                       warningArgs(WarningArg::measure(bailout.stressRmv, UnitQuantity::gasRate),
                                   WarningArg::minutes(bailout.stressMin),
                                   WarningArg::format("factor", bailout.margin)));
}

} // namespace ostrakel::Vizu
