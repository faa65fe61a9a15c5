// Whether a gas suits the bottom or the loop, why not, and the cylinders and proposal rows the
// bailout advice is written in.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/deco/bailout_advisor_internal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
namespace ostrakel::detail {

// Each factor is a gas's density in g/L at 1 bar, so the sum over the fractions is the mix at 1
// bar and the absolute pressure scales it to depth. With fO2 0.21, fN2 0.79 and no helium at 4
// bar: 4 * (0.988 + 0.300) = 5.15 g/L.
double ocDensity(const Gas& gas, double depth, const DiveEnvironment& env) {
    return env.pressureAtDepth(depth) * (0.1786 * gas.fHe + 1.251 * gas.fN2() + 1.428 * gas.fO2);
}

} // namespace ostrakel::detail

namespace ostrakel::BailoutAdvisor {

namespace {

/// Limits are compared with this slack so a figure exactly at one passes.
constexpr double fitEps = 1e-9;

} // namespace

bool sameMix(const Gas& a, const Gas& b) {
    return detail::sameGasMix(a, b);
}

// The two upper limits get `fitEps`, while the density cap already carries its own slack and the
// oxygen minimum is compared exactly. `misfit` repeats these comparisons one by one, so a changed
// limit or tolerance has to change there too, or a rejected gas ends up without a reason.
bool bottomSuits(const Gas& gas, double maxDepth, const PlanSettings& settings,
                 const DiveEnvironment& env, bool density) {
    const double ppO2 = env.pressureAtDepth(maxDepth) * gas.fO2;
    return ppO2 <= settings.bottomPpO2Max + fitEps &&
           detail::narcoticDepth(gas, maxDepth, settings, env) <= settings.endLimit + fitEps &&
           (!density || detail::ocDensity(gas, maxDepth, env) <= detail::bailoutDensityCap) &&
           ppO2 >= detail::minBottomPpO2;
}

// Oxygen and END are judged as if the diluent were breathed directly, but density is that of the
// loop at the bottom setpoint. There is no oxygen minimum here, because a loop is held at its
// setpoint by added oxygen. The last condition turns away pure oxygen, which cannot dilute
// anything.
bool diluentSuits(const Gas& gas, double maxDepth, const PlanSettings& settings,
                  const DiveEnvironment& env, bool density) {
    const double ppO2 = env.pressureAtDepth(maxDepth) * gas.fO2;
    return ppO2 <= settings.bottomPpO2Max + fitEps &&
           detail::narcoticDepth(gas, maxDepth, settings, env) <= settings.endLimit + fitEps &&
           (!density || GasSelection::loopDensity(gas, settings.bottomSetpoint, maxDepth, env) <=
                            detail::bailoutDensityCap) &&
           gas.fHe + gas.fN2() > 1e-6;
}

// The checks run in a fixed order (high ppO2, END, density, low ppO2) and the first one broken
// returns, so a gas breaking several limits reports just one. An empty string means none of these
// four applied.
std::string misfit(const Gas& gas, double maxDepth, const PlanSettings& settings,
                   const DiveEnvironment& env, bool density, bool loop) {
    const double ppO2 = env.pressureAtDepth(maxDepth) * gas.fO2;
    const std::string depth = detail::depthText(maxDepth);
    const auto twoDecimals = [](double value) { return I18n::decimal(value, Digits(2)); };
    // Figures as the row's own line writes them; one more decimal only where that would read
    // the same as the limit it passes.
    if (ppO2 > settings.bottomPpO2Max + fitEps) {
        // Limit and figure are compared as text, after rounding. With a limit of 1.40 and a ppO2
        // of 1.403 both read "1.40", which would make the sentence contradict itself, so the
        // figure is written as 1.403 instead.
        const std::string limit = twoDecimals(settings.bottomPpO2Max);
        const std::string shown = twoDecimals(ppO2);
        return I18n::text(GasSetText::misfitPpO2High,
                          shown == limit ? I18n::decimal(ppO2, Digits(3)) : shown, depth, limit);
    }
    const double end = detail::narcoticDepth(gas, maxDepth, settings, env);
    if (end > settings.endLimit + fitEps) {
        const std::string limit = detail::depthText(settings.endLimit);
        // Same tie rule as for ppO2, but done on the finished depth texts, so it works in
        // whichever unit the diver reads.
        std::string shown = detail::depthText(end);
        if (shown == limit) {
            shown = Units::format(end, UnitQuantity::depth, 1);
        }
        return I18n::text(GasSetText::misfitEnd, shown, depth, limit);
    }
    if (density) {
        const double gl =
            loop ? GasSelection::loopDensity(gas, settings.bottomSetpoint, maxDepth, env)
                 : detail::ocDensity(gas, maxDepth, env);
        if (gl > detail::bailoutDensityCap) {
            // The text shows the plain 6.2, not the slightly raised cap used in the comparison. A
            // density of 6.23 rounds to 6.2, equals the limit and is therefore written with two
            // decimals.
            const std::string limit = I18n::decimal(6.2, Digits(1));
            std::string shown = I18n::decimal(roundHalfAway(gl * 10) / 10, Digits(1));
            if (shown == limit) {
                shown = twoDecimals(gl);
            }
            return I18n::text(GasSetText::misfitDensity, shown, depth, limit);
        }
    }
    // Comes last and for open circuit only, matching `diluentSuits`, which sets no oxygen minimum.
    if (!loop && ppO2 < detail::minBottomPpO2) {
        return I18n::text(GasSetText::misfitPpO2Low, twoDecimals(ppO2), depth,
                          twoDecimals(detail::minBottomPpO2));
    }
    return {};
}

// The count is fixed first from the largest size; the size is then reduced without raising the
// count. For 3000 L with a 200 bar fill, a 50 bar reserve and a largest cylinder of 12 L: 3000 /
// 1800 rounds up to 2, and a 10 L size, if the set has one, also holds 2 * 10 * 150 = 3000 L,
// giving two of 10 L.
CylinderCount cylindersFor(double litres, double reserveBar, const ProposalCylinders& set) {
    const double usablePressure = set.fillBar - reserveBar;
    // Subtracting `fitEps` before rounding up keeps a need that fills the cylinders exactly from
    // gaining one more through floating-point error. The lower bound makes a need of zero still
    // give one cylinder.
    const std::int64_t count =
        clampedInt64(std::ceil(litres / (set.largestL() * usablePressure) - fitEps), 1,
                     std::numeric_limits<std::int32_t>::max(), 1);
    const double n = static_cast<double>(count);
    // The first size that holds the gas wins, so the result is the smallest only while `sizesL` is
    // in ascending order.
    for (const double size : set.sizesL) {
        if (size * n * usablePressure >= litres - fitEps) {
            return CylinderCount{count, size};
        }
    }
    // Reached when even the largest size misses by a hair: the slack above is a fraction of a
    // cylinder, the one in the loop a fraction of a litre. It also covers a count cut off at its
    // upper bound.
    return CylinderCount{count, set.largestL()};
}

BailoutAdvice::Proposal proposal(GasRole role, const Gas& gas, double volume, double pressure,
                                 double switchDepth, double useDepth, const PlanSettings& settings,
                                 const DiveEnvironment& env, std::optional<Uuid> replaces,
                                 std::optional<double> switchPpO2, std::optional<double> loopSp) {
    // The values are passed by position, and several neighbours are doubles, so a swapped pair
    // would still compile. The oxygen, END and density figures belong to `useDepth`, not to
    // `switchDepth`. The index 0 is a placeholder; `gradeOnLine` renumbers the list after
    // inserting.
    return BailoutAdvice::Proposal{role,
                                   gas,
                                   volume,
                                   pressure,
                                   switchDepth,
                                   replaces,
                                   switchPpO2,
                                   useDepth,
                                   env.pressureAtDepth(useDepth) * gas.fO2,
                                   detail::narcoticDepth(gas, useDepth, settings, env),
                                   loopSp ? GasSelection::loopDensity(gas, *loopSp, useDepth, env)
                                          : detail::ocDensity(gas, useDepth, env),
                                   0,
                                   false};
}

std::string singleGasStopsNote(const PlanResult& result) {
    double total = 0;
    for (const auto& hold : ScheduleDisplay::holdMinutesByDepth(result)) {
        total += hold.minutes;
    }
    total = std::max(total, 0.0);
    // Rounding to whole seconds comes before the test for whole minutes, so a sum of 11.999
    // minutes becomes 720 s and reads as 12. A sum of 12.5 minutes is 750 s, leaves 30 and is
    // written as clock text.
    const std::int64_t seconds = PlanFormatter::javaRound(total * 60);
    if (seconds % 60 != 0) {
        return I18n::text(BailoutAdviceText::singleGasStops, PlanFormatter::clockText(seconds, 0));
    }
    return I18n::text(BailoutAdviceText::singleGasStops, seconds / 60);
}

} // namespace ostrakel::BailoutAdvisor
