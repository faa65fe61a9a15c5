// Planning a dive without one of its cylinders, and what losing a decompression gas costs.
#include "ostrakel/deco/lost_gas.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

constexpr const char* noGasName = "—";

bool validIndex(const PlanInput& input, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < input.cylinders.size();
}

std::string gasNameOf(const PlanInput& input, std::int64_t index) {
    return validIndex(input, index) ? input.cylinders[static_cast<std::size_t>(index)].gas.name()
                                    : std::string(noGasName);
}

/// Whole minutes rounded up (a thousandth of a minute tolerance) and the minute unit; "—" when
/// not a number.
std::string clock(double minutes) {
    if (!std::isfinite(minutes)) {
        return noGasName;
    }
    const std::int64_t whole = clampedInt64(std::ceil(std::max(minutes, 0.0) - 0.001), 0,
                                            std::numeric_limits<std::int64_t>::max(), 0);
    return std::to_string(whole) + " " + Units::minuteLabel();
}

std::string lostGasDepthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

} // namespace

namespace Planning {

PlanResult lostGas(const PlanInput& input, std::int64_t cylinderIndex) {
    if (!validIndex(input, cylinderIndex)) {
        return failure(input, I18n::text(LostGasText::noSuchCylinder));
    }
    PlanInput without = input;
    without.cylinders[static_cast<std::size_t>(cylinderIndex)].enabled = false;
    return plan(without);
}

} // namespace Planning

namespace LostGasSwitch {

std::vector<std::int64_t> candidates(const PlanInput& input) {
    std::vector<std::int64_t> indices;
    switch (input.settings.mode) {
    case BreathingMode::ccr:
        return indices;
    case BreathingMode::oc:
        break;
    }
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const Cylinder& cylinder = input.cylinders[i];
        if (cylinder.enabled && cylinder.role == GasRole::deco) {
            indices.push_back(static_cast<std::int64_t>(i));
        }
    }
    return indices;
}

double leaveAt(const std::vector<PlanStep>& steps, double depthM) {
    double t = 0;
    const double threshold = depthM - 0.01;
    for (const PlanStep& step : steps) {
        if (step.endDepth >= threshold) {
            t = std::max(t, step.runtimeMin);
        } else if (step.startDepth >= threshold && step.startDepth > step.endDepth) {
            // Ascending through the depth: the moment it passes it.
            double f = (step.startDepth - depthM) / (step.startDepth - step.endDepth);
            f = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
            t = std::max(t, step.runtimeMin - step.durationMin + f * step.durationMin);
        }
    }
    return t;
}

std::optional<Switch> switchOf(const PlanInput& input, const PlanResult& plan,
                               const PlanResult& lost, std::int64_t cylinderIndex) {
    const auto first =
        std::find_if(plan.steps.begin(), plan.steps.end(), [&](const PlanStep& step) {
            if (step.cylinderIndex != cylinderIndex || step.isLoop) {
                return false;
            }
            switch (step.kind) {
            case StepKind::descent:
            case StepKind::level:
                return false;
            case StepKind::ascent:
            case StepKind::stop:
            case StepKind::gasSwitch:
            case StepKind::safetyStop:
            case StepKind::airBreak:
            case StepKind::check:
                return true;
            }
            return false;
        });
    if (first == plan.steps.end()) {
        return std::nullopt;
    }
    const double depth = first->startDepth;
    const double planLeave = leaveAt(plan.steps, depth);
    const double lostLeave = leaveAt(lost.steps, depth);
    const double wait = std::max(lostLeave - planLeave, 0.0);
    const std::string where = lostGasDepthText(depth);
    std::string text = wait < 1e-6 ? VizuExtraText::text("LG_SWITCH_NONE", where, clock(planLeave))
                                   : VizuExtraText::text("LG_SWITCH", where, clock(wait),
                                                         clock(planLeave), clock(lostLeave));
    return Switch{
        cylinderIndex,  gasNameOf(input, cylinderIndex), depth, planLeave, lostLeave, wait,
        std::move(text)};
}

Result of(const PlanInput& input, const PlanResult& plan, std::int64_t cylinderIndex) {
    std::string gasName = gasNameOf(input, cylinderIndex);
    PlanResult lost = Planning::lostGas(input, cylinderIndex);
    std::optional<Switch> gasSwitch;
    std::optional<std::string> note;
    if (lost.error) {
        note = lost.error;
    } else if (plan.error) {
        note = plan.error;
    } else {
        gasSwitch = switchOf(input, plan, lost, cylinderIndex);
        if (!gasSwitch) {
            note = VizuExtraText::text("LG_NOT_USED", gasName);
        }
    }
    return Result{cylinderIndex,   std::move(gasName),   plan,
                  std::move(lost), std::move(gasSwitch), std::move(note)};
}

} // namespace LostGasSwitch

} // namespace ostrakel

std::size_t std::hash<ostrakel::LostGasSwitch::Switch>::operator()(
    const ostrakel::LostGasSwitch::Switch& value) const noexcept {
    using namespace ostrakel;
    std::size_t seed = std::hash<std::int64_t>{}(value.cylinderIndex);
    hashCombine(seed, std::hash<std::string>{}(value.gasName));
    hashCombine(seed, hashDouble(value.depthM));
    hashCombine(seed, hashDouble(value.planLeaveMin));
    hashCombine(seed, hashDouble(value.lostLeaveMin));
    hashCombine(seed, hashDouble(value.waitMin));
    hashCombine(seed, std::hash<std::string>{}(value.text));
    return seed;
}
