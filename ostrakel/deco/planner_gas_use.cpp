// Gas drawn from each cylinder over a finished run, the rebreather's oxygen and diluent, reserves.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/caveroute/one_supply.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

/// Descent, level and check rows are bottom time; every other kind is decompression.
bool decoKind(StepKind kind) {
    switch (kind) {
    case StepKind::descent:
    case StepKind::level:
    case StepKind::check:
        return false;
    case StepKind::ascent:
    case StepKind::stop:
    case StepKind::gasSwitch:
    case StepKind::safetyStop:
    case StepKind::airBreak:
        return true;
    }
    // Reached only when the value matches none of the enumerators above; such a step then counts
    // as decompression.
    return true;
}

/// Swimming in a cave leg breathes like the bottom, even where the leg rises.
bool bottomLike(const PlanStep& step) {
    if (!decoKind(step.kind)) {
        return true;
    }
    // The leg must be set and inVizu false; an ascent failing either test is decompression and
    // breathes sacD in stepSac.
    return step.kind == StepKind::ascent && step.vizuLeg.has_value() && !step.inVizu;
}

/// Time-weighted mean ambient pressure of part [t0, t1] of a step, times its minutes.
struct StepProfile {
    double start;
    double minutes;
    double fromDepth;
    double toDepth;

    // Depth is interpolated linearly and clamped to the step's own ends, so a time slightly
    // outside the step cannot extrapolate. The division needs minutes above zero, which ocLitres
    // checks before it builds a profile.
    double depthAt(double time) const {
        const double f = std::clamp((time - start) / minutes, 0.0, 1.0);
        return fromDepth + (toDepth - fromDepth) * f;
    }
};

} // namespace

// The decompression test comes first, so the two open-circuit overrides below reach only
// bottom-like steps. Among those, ocSwimRmv wins over settings.bailoutSAC, and sacB is the
// fallback when neither is set or the step is on the loop.
double Trevanorner::stepSac(const PlanStep& step) const {
    if (!bottomLike(step)) {
        return sacD;
    }
    if (forceOC && !step.isLoop) {
        if (ocSwimRmv) {
            return *ocSwimRmv;
        }
        if (settings.bailoutSAC) {
            return *settings.bailoutSAC;
        }
    }
    return sacB;
}

double Trevanorner::ocLitres(const PlanStep& step, double sac, double pAvg) const {
    const double d = step.durationMin;
    // runtimeMin is the run time at the end of the step, so its start is found by subtracting the
    // duration.
    const double end = step.runtimeMin;
    const double start = end - d;

    double k = 1;
    if (sacFactor && vizuState->factorStart >= 0 &&
        sacFactor->cylinders.contains(step.cylinderIndex)) {
        // The factor is decided once for the whole step by its start. With factorStart at 12, a
        // step from 12 to 15 is multiplied, while one from 11 to 15 keeps 1 throughout. The 1e-6
        // absorbs rounding in summed minutes.
        k = vizuState->factorStart - 1e-6 <= start ? sacFactor->factor : 1.0;
    }

    const double a = vizuState->stressStart;
    if (ocStress && a >= 0 && d > 0) {
        // The stress window is cut to the step. For a step from 10 to 20 and a window of 3 minutes
        // starting at 15, lo is 15 and hi is 18, leaving 5 minutes before, 3 during and 2 after. A
        // window that misses the step gives lo at or above hi and falls through to the plain
        // formula.
        const double lo = std::max(a, start);
        const double hi = std::min(end, a + ocStress->minutes);
        if (lo + 1e-12 < hi) {
            const StepProfile profile{start, d, step.startDepth, step.endDepth};
            // Minutes times the mean of the pressures at both ends, so the result still has to be
            // multiplied by a breathing rate.
            auto part = [&](double t0, double t1) {
                return (t1 - t0) *
                       (pressureAt(profile.depthAt(t0)) + pressureAt(profile.depthAt(t1))) / 2;
            };
            const double before = lo > start + 1e-12 ? part(start, lo) : 0.0;
            const double during = part(lo, hi);
            const double after = end > hi + 1e-12 ? part(hi, end) : 0.0;
            // Inside the window the stress rate replaces sac instead of adding to it, while k
            // scales all three parts.
            return k * (sac * (before + after) + ocStress->rmv * during);
        }
    }
    return sac * pAvg * d * k;
}

double Trevanorner::litresOf(const PlanStep& step) const {
    const double d = step.durationMin;
    const double pStart = pressureAt(step.startDepth);
    const double pEnd = pressureAt(step.endDepth);
    if (step.isLoop) {
        double litres = settings.ccrDiluentLpm * d;
        // Limited to descents because the pressure difference is negative on the way up and would
        // subtract gas. A 6 L loop taken from 1 to 4 bar adds 18 L.
        if (step.kind == StepKind::descent) {
            // The loop is topped up with diluent as it is squeezed on the way down.
            litres += settings.loopVolumeL * (pEnd - pStart);
        }
        return litres;
    }
    const double pAvg = (pStart + pEnd) / 2;
    const auto cylinders = static_cast<std::int64_t>(input.cylinders.size());
    // The index is range-checked before scrLoop sees it. A step with an unknown cylinder, or one
    // scrLoop rejects, is counted as open circuit at the end.
    if (step.cylinderIndex >= 0 && step.cylinderIndex < cylinders && settings.scr) {
        const bool deco = decoKind(step.kind);
        if (scrLoop(step.cylinderIndex, deco)) {
            const ScrSettings& scr = *settings.scr;
            switch (scr.type) {
            case ScrType::active:
                return d * scr.flowLpm;
            case ScrType::passive:
                // The breathed volume grows with pressure but vo2Lpm does not. At 4 bar, with a
                // ratio of 0.1, a rate of 20 and vo2Lpm of 1, this gives 8 + 1 = 9 litres a
                // minute.
                return d * (pAvg * scr.ratio * (deco ? sacD : sacB) + scr.vo2Lpm);
            }
        }
    }
    return ocLitres(step, stepSac(step), pAvg);
}

void Trevanorner::poolIdenticalCylinders(std::vector<double>& litres) const {
    // A cave line places its back gas, stages and caches on purpose; the deco and bailout
    // cylinders the diver carries are one supply of their gas, as the line check counts them.
    std::vector<bool> placed = OneSupply::placed(input);
    for (const auto& cache : externalCaches) {
        if (cache.first >= 0 && static_cast<std::size_t>(cache.first) < placed.size()) {
            placed[static_cast<std::size_t>(cache.first)] = true;
        }
    }
    OneSupply::share(input, placed, litres);
}

Trevanorner::GasUse Trevanorner::gasUsage(const std::vector<PlanStep>& steps,
                                          std::vector<PlanWarning>& warnings) const {
    const std::vector<Cylinder>& cylinders = input.cylinders;
    const auto count = static_cast<std::int64_t>(cylinders.size());
    std::vector<double> litres(cylinders.size(), 0.0);
    GasUse use;

    for (const PlanStep& step : steps) {
        if (cancelled()) {
            break; // the run discards the result of a cancelled calculation
        }
        // A loop step without a known cylinder still adds to the diluent and oxygen totals; an
        // open-circuit step without one is left out altogether.
        const bool known = step.cylinderIndex >= 0 && step.cylinderIndex < count;
        if (step.isLoop) {
            const double diluent = litresOf(step);
            use.diluent += diluent;
            if (known) {
                litres[static_cast<std::size_t>(step.cylinderIndex)] += diluent;
            }
            use.o2 += step.durationMin * settings.ccrO2Lpm;
        } else if (known) {
            litres[static_cast<std::size_t>(step.cylinderIndex)] += litresOf(step);
        }
    }

    // Must follow the summing and precede the pressures below, since used and remaining are worked
    // out from the pooled litres.
    poolIdenticalCylinders(litres);

    const double reserve = settings.reserveBar;
    auto severity = [](double remaining) {
        return remaining < 0 ? WarningSeverity::danger : WarningSeverity::warning;
    };

    if (use.o2 > 0) {
        // The floor of 0.1 L keeps a zero or negative size from dividing by zero or turning the
        // sign. With a 3 L cylinder, 600 L used is 200 bar.
        const double volume = std::max(0.1, settings.ccrO2CylinderL);
        const double used = use.o2 / volume;
        const double remaining = settings.ccrO2CylinderBar - used;
        // Ending exactly on the reserve is enough. With a reserve of 50, a remaining 30 bar gives
        // a warning and -5 gives danger.
        const bool sufficient = remaining >= reserve;
        if (!sufficient) {
            warnings.emplace_back(
                severity(remaining), PlannerText::rebreatherOxygenShort,
                warningArgs(GasWords::useArg(used, GasWords::Fill{settings.ccrO2CylinderBar}),
                            WarningArg::measure(settings.ccrO2CylinderBar, UnitQuantity::pressure),
                            WarningArg::format("cylinderSize", settings.ccrO2CylinderL,
                                               settings.ccrO2CylinderBar)));
        }
        use.usage.emplace_back(GasUsage::rebreatherOxygen, I18n::text(PlannerText::oxygenCylinder),
                               use.o2, used, remaining, sufficient);
    }

    const bool ccr = settings.mode == BreathingMode::ccr;
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        const double l = litres[i];
        // Written as a negation so that a litre count that is not a number is skipped along with
        // zero, giving neither a usage row nor a warning.
        if (!(l > 0)) {
            continue;
        }
        const Cylinder& cylinder = cylinders[i];
        const double used = l / std::max(0.1, cylinder.volumeL);
        const double remaining = cylinder.startPressureBar - used;
        std::string name = cylinder.gas.name();
        if (ccr && (cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent)) {
            name = I18n::text(PlannerText::diluentLabel, name);
        }
        const bool sufficient = remaining >= reserve;
        if (!sufficient) {
            warnings.push_back(GasWords::reserveWarning(severity(remaining),
                                                        GasWords::usageGas(cylinder, ccr), used,
                                                        fillOf(cylinder), reserve));
        }
        use.usage.emplace_back(static_cast<std::int64_t>(i), std::move(name), l, used, remaining,
                               sufficient);
    }
    return use;
}

} // namespace ostrakel
