// A rebreather cave plan's bailout gas as its line check counts it.
#include "ostrakel/deco/vizu_bailout_need.hpp"

#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/warning_args.hpp"

#include <algorithm>
#include <cstddef>

namespace ostrakel::Vizu {

namespace {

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
    if (result.error || !(worst.margin > 1 + 1e-9)) {
        return result;
    }
    for (GasUsage& usage : result.gasUsage) {
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= worst.cylinders.size()) {
            continue;
        }
        const Cylinder& cylinder = worst.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
        if (!bailoutGas(cylinder)) {
            continue;
        }
        auto at = result.warnings.end();
        if (!usage.sufficient) {
            at = std::find(result.warnings.begin(), result.warnings.end(),
                           reserveWarning(cylinder, usage, worst.reserveBar));
            if (at != result.warnings.end()) {
                at = result.warnings.erase(at);
            }
        }
        usage.litres *= worst.margin;
        usage.barUsed *= worst.margin;
        usage.barRemaining = cylinder.startPressureBar - usage.barUsed;
        usage.sufficient = usage.barRemaining >= worst.reserveBar;
        if (!usage.sufficient) {
            result.warnings.insert(at, reserveWarning(cylinder, usage, worst.reserveBar));
        }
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
