// Warnings about the gas breathed at the bottom, and the no-stop time left there.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

using PlannerText::rounded;

} // namespace

void Trevanorner::bottomWarnings(double depth, std::int64_t cyl,
                                 std::vector<PlanWarning>& warnings) const {
    if (cyl < 0 || static_cast<std::size_t>(cyl) >= input.cylinders.size()) {
        return;
    }
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(cyl)];
    const Gas& breathed = gas(cyl);
    const WarningArg name = warningGas(breathed.name());
    const double ambient = pressureAt(depth);
    const bool onLoop = loop(false);
    const WarningArg shownDepth = PlannerText::depthArg(depth);

    // Oxygen: on the loop the setpoint in force, raised to the diluent's own oxygen where that
    // is richer and capped at the dry ambient pressure; off it the cylinder gas.
    const double pp = ppO2(depth, cyl, false, std::nullopt);
    if (pp > settings.bottomPpO2Max + 1e-6) {
        warnings.emplace_back(pp > 1.6 ? WarningSeverity::danger : WarningSeverity::warning,
                              PlannerText::bottomPpO2High,
                              warningArgs(name, shownDepth, I18n::decimal(pp, Digits(2)),
                                          I18n::decimal(settings.bottomPpO2Max, Digits(1))));
    }

    if (!onLoop && breathed.fO2 < 0.18) {
        // The shallowest whole metre at which the gas carries 0.18 bar of oxygen.
        const double breathable = std::ceil(depthAt(0.18 / breathed.fO2) - 1e-9);
        warnings.emplace_back(
            WarningSeverity::info, PlannerText::hypoxicBottomGas,
            warningArgs(name, I18n::decimal(surfacePressure() * breathed.fO2, Digits(2)),
                        PlannerText::depthArg(breathable)));
    }

    const double narcotic = endM(depth, cyl, false);
    if (narcotic > settings.endLimit + 1e-6 &&
        !GasSelection::isAgencyMix(input, cylinder.role, breathed)) {
        warnings.emplace_back(WarningSeverity::warning, PlannerText::bottomEndHigh,
                              warningArgs(name, shownDepth, PlannerText::depthArg(narcotic),
                                          PlannerText::depthArg(settings.endLimit)));
        // The row checks of the run then leave this narcotic depth unreported.
        bottomEnd->byGas[breathed.name()] = rounded(narcotic);
    }

    if (settings.mode == BreathingMode::ccr) {
        const bool hasBailout = std::any_of(
            input.cylinders.begin(), input.cylinders.end(), [](const Cylinder& candidate) {
                return candidate.enabled &&
                       (candidate.role == GasRole::deco || candidate.role == GasRole::bailout);
            });
        if (!hasBailout) {
            warnings.emplace_back(WarningSeverity::danger, PlannerText::noOpenCircuitBailout,
                                  std::vector<TextArg>{});
        }
        if (onLoop) {
            if (settings.bottomSetpoint > ambient - wv) {
                warnings.emplace_back(
                    WarningSeverity::warning, PlannerText::setpointUnreachable,
                    warningArgs(I18n::decimal(settings.bottomSetpoint, Digits(1)), shownDepth));
            }
            return;
        }
    }

    const double density = GasSelection::shownDensity(GasSelection::density(breathed, ambient));
    const std::string densityText = I18n::localizeDecimal(fixedText(density, 1));
    if (density > GasSelection::densityLimit) {
        if (!GasSelection::isAgencyMix(input, cylinder.role, breathed)) {
            warnings.emplace_back(WarningSeverity::danger, PlannerText::bottomDensityLimit,
                                  warningArgs(name, shownDepth, densityText));
        }
    } else if (density > GasSelection::densityRecommended) {
        warnings.emplace_back(WarningSeverity::info, PlannerText::bottomDensityHigh,
                              warningArgs(name, shownDepth, densityText));
    }
}

std::int64_t Trevanorner::ndlRemaining(const Sim& sim, double maxDepth,
                                       std::optional<bool> stopsDue) const {
    // A state the minutes cannot be counted from is a failure, not a dive without no-stop time
    // that happens to read 0.
    const bool usable =
        sim.cyl >= 0 && static_cast<std::size_t>(sim.cyl) < input.cylinders.size() &&
        std::isfinite(sim.depth) && sim.depth >= 0 && std::isfinite(sim.t) &&
        std::isfinite(settings.ascentRate) && settings.ascentRate > 0 && sim.state.isValid();
    if (!usable || cancelled()) {
        return ndlNone;
    }

    enum class Surfacing { direct, stops, failed };
    auto surfacing = [&](const Sim& at) {
        if (isVpm_) {
            // Decompression means a real stop: the minutes a gas switch on the way up costs
            // count as stop minutes, yet a diver who can surface directly never has to make
            // that switch. A dive whose safety stop alone spares it a stop has no no-stop time
            // left; yet the safety stop's minutes change the decompression time the gradients
            // are relaxed over, so the plan that holds it may stop where the ascent without it
            // does not. The time is no-stop only when both surface directly.
            const AscentOutcome outcome = ascend(at, maxDepth, Recorder{}, false, false);
            if (cancelled()) {
                return Surfacing::failed;
            }
            if (outcome.error || outcome.firstStop > 0) {
                return Surfacing::stops;
            }
            if (!safetyStopHeld(maxDepth)) {
                return Surfacing::direct;
            }
            const AscentOutcome planned = ascend(at, maxDepth, Recorder{}, true, false);
            if (cancelled()) {
                return Surfacing::failed;
            }
            return planned.error || planned.firstStop > 0 ? Surfacing::stops : Surfacing::direct;
        }
        if (canAscend(at, 0, settings.ascentRate, 0, false)) {
            return Surfacing::direct;
        }
        return cancelled() ? Surfacing::failed : Surfacing::stops;
    };

    if (isVpm_) {
        // Only the bubble model's answer is that ascent's. Without it the search asks the start
        // itself only when no later minute surfaces directly: one that does vouches for it.
        if (stopsDue && *stopsDue) {
            return ndlNone;
        }
        return vpmNdlSearch(sim, !stopsDue.has_value(), [&](const Sim& at) -> std::optional<bool> {
            switch (surfacing(at)) {
            case Surfacing::direct:
                return false;
            case Surfacing::stops:
                return true;
            case Surfacing::failed:
                break;
            }
            return std::nullopt;
        });
    }

    switch (surfacing(sim)) {
    case Surfacing::direct:
        break;
    case Surfacing::stops:
    case Surfacing::failed:
        return ndlNone;
    }

    Sim here = sim;
    for (std::int64_t count = 0; count < ndlCap; ++count) {
        if (cancelled()) {
            return ndlNone;
        }
        stay(here, 1, false);
        switch (surfacing(here)) {
        case Surfacing::direct:
            break;
        case Surfacing::stops:
            return count;
        case Surfacing::failed:
            return ndlNone;
        }
    }
    return ndlCap;
}

} // namespace ostrakel
