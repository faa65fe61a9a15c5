// A rebreather cave plan's proposed bailout graded by the line check it will be judged by.
#include "ostrakel/deco/bailout_line_grade.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::BailoutAdvisor {

namespace {

using Code = GasSetImpossible::Code;

/// Water volume of the plan's own cylinders of `gas` that the advice counts as carried.
double carriedVolume(const PlanInput& input, const Gas& gas) {
    // Uses the same test as the advice's stage gases: disabled cylinders and bottom or diluent
    // cylinders of the same mix add nothing.
    double volume = 0;
    for (const auto& c : input.cylinders) {
        if (c.enabled && (c.role == GasRole::bailout || c.role == GasRole::deco) &&
            sameMix(c.gas, gas)) {
            volume += c.volumeL;
        }
    }
    return volume;
}

// Ends the grading with the check's own need and holding as figures; a row without a gas name
// shows a dash.
GasSetImpossible stillShort(const PlanInput& input, const Vizu::ScenarioRow& row) {
    return GasSetImpossible::of(
        Code::cylinderLimit, input,
        WarningArg::nested(BailoutAdviceText::lineCheckShort,
                           {WarningArg::measure(row.needL, UnitQuantity::gasVolume),
                            WarningArg::of(TextArg(row.gas.value_or("—"))),
                            WarningArg::measure(row.haveL, UnitQuantity::gasVolume)}));
}

} // namespace

// Each pass writes the advice into the plan, runs the line check and, if its worst row is short,
// adds cylinders of that gas and checks again, since another gas may then be the worst. It ends
// because every repeated pass adds at least one cylinder and `maxCylinders` bounds the count.
// `advice` is changed in place and keeps the added cylinders even when a failure is returned.
std::optional<GasSetImpossible> gradeOnLine(BailoutAdvice& advice, const PlanInput& input,
                                            const GradeBasis& basis) {
    const double usablePressure = basis.set.fillBar - basis.reserveBar;
    for (;;) {
        const auto row = Vizu::worstBailoutRow(applyAll(advice, input));
        if (!row) {
            return GasSetImpossible::of(Code::vizu, input);
        }
        if (row->ok) {
            return std::nullopt;
        }
        if (row->error) {
            return row->errorArg ? GasSetImpossible::of(Code::planFailed, input, *row->errorArg)
                                 : GasSetImpossible::of(Code::planFailed, input, row->error);
        }
        // The row carries its gas as text, so the item is found by name rather than with
        // `sameMix`.
        const auto item =
            std::find_if(advice.items.begin(), advice.items.end(),
                         [&](const BailoutAdvice::Item& it) { return it.gas.name() == row->gas; });
        const double shortL = row->needL - row->haveL;
        // Written as negated comparisons so that a NaN also stops here. Past this point the
        // shortfall and the usable pressure are positive, which the division below needs.
        if (!row->gas || item == advice.items.end() || !(shortL > 0) || !(usablePressure > 0)) {
            return stillShort(input, *row);
        }
        // More of the size already proposed for the gas, else of the largest the set offers.
        auto last = advice.missing.end();
        // Keeps the last match, so new cylinders go in directly behind those already proposed for
        // the gas.
        for (auto it = advice.missing.begin(); it != advice.missing.end(); ++it) {
            if (it->role == GasRole::bailout && sameMix(it->gas, item->gas)) {
                last = it;
            }
        }
        const double size = last != advice.missing.end() ? last->volumeL : basis.set.largestL();
        // For 2000 L short with 11 L cylinders and 150 bar usable, 2000 / 1650 rounds up to 2. If
        // the limit leaves room for one, one is added, and a row still short on the next pass
        // finds no room and ends the grading.
        const std::int64_t wanted = clampedInt64(std::ceil(shortL / (size * usablePressure) - 1e-9),
                                                 1, std::numeric_limits<std::int32_t>::max(), 1);
        const std::int64_t added = std::min(wanted, basis.maxCylinders - advice.count);
        if (added <= 0) {
            return stillShort(input, *row);
        }
        const auto fresh = [&] {
            // A gas the advice only carried takes the carried cylinder's switch.
            const auto carried = std::find_if(
                input.cylinders.begin(), input.cylinders.end(), [&](const Cylinder& c) {
                    return c.enabled && c.role == GasRole::bailout && sameMix(c.gas, item->gas);
                });
            // An item with no switch depth is rated at the plan's maximum depth.
            const double useDepth = item->switchDepthM > 0 ? item->switchDepthM : advice.maxDepthM;
            return proposal(GasRole::bailout, item->gas, size, basis.set.fillBar,
                            item->switchDepthM, useDepth, input.settings, input.env, std::nullopt,
                            carried != input.cylinders.end() ? carried->switchPpO2 : std::nullopt,
                            std::nullopt);
        };
        // Has to be a copy taken before the insert, which may reallocate `missing` and leave
        // `last` dangling. `item` points into `advice.items` and stays valid.
        const BailoutAdvice::Proposal more = last != advice.missing.end() ? *last : fresh();
        const auto at = last != advice.missing.end() ? last + 1 : advice.missing.end();
        advice.missing.insert(at, static_cast<std::size_t>(added), more);
        // An insert in the middle shifts the later proposals, so all are numbered anew.
        for (std::size_t i = 0; i < advice.missing.size(); ++i) {
            advice.missing[i].index = static_cast<std::int64_t>(i);
        }
        advice.count += added;
        item->cylindersToAdd += added;
        item->cylinderL = size;
        // The need is only ever raised, and the planned litres follow from it by taking the margin
        // out: 3000 L at a margin of 1.5 gives 2000 L.
        item->litresRequired = std::max(item->litresRequired, row->needL);
        item->litresPlanned = item->litresRequired / basis.margin;
        // Pressure is spread over proposed and carried cylinders together: 3300 L over two new 11
        // L cylinders and none carried is 150 bar. The floor of 0.1 below prevents a division by
        // zero.
        const double water =
            static_cast<double>(item->cylindersToAdd) * size + carriedVolume(input, item->gas);
        item->barRequired = item->litresRequired / std::max(water, 0.1);
    }
}

} // namespace ostrakel::BailoutAdvisor
