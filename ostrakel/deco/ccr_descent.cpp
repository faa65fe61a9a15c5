// What the planner assumes about the loop's oxygen on a rebreather's descent, in words.
#include "ostrakel/deco/ccr_descent.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::CcrDescent {

namespace {

// Works out which setpoint a closed-circuit descent starts on and down to what depth the loop
// cannot reach it, then puts that into words. `of` derives the numbers from settings and
// environment; `words` and `shortText` only format the result. Setpoints print with one decimal,
// oxygen pressures with two, and clamp depths round up to whole display units.
std::string sp(double bar) {
    return WaterDensity::decimalText(bar, 1);
}

std::string pp(double bar) {
    return WaterDensity::decimalText(bar, 2);
}

} // namespace

std::optional<Assumption> of(const PlanSettings& settings, const DiveEnvironment& env) {
    if (settings.mode != BreathingMode::ccr) {
        return std::nullopt;
    }
    const double vapour = settings.model.waterVapour();
    const double oxygenAtSurface = env.surfacePressureBar() - vapour;
    const double setpoint =
        settings.setpointByDepth ? settings.descentLowSetpoint : settings.bottomSetpoint;
    // Filled by position, so the order must match the fields of `Assumption`. With 1.01 bar at the
    // surface and 0.06 bar vapour, oxygen reaches 0.95 bar: a setpoint of 0.7 gives no clamp,
    // while 1.3 clamps down to the depth where ambient is 1.36 bar.
    Assumption a{setpoint,
                 settings.setpointByDepth,
                 std::nullopt,
                 std::nullopt,
                 setpoint > oxygenAtSurface + 1e-9 ? env.depthAtPressure(vapour + setpoint) : 0.0,
                 std::min(oxygenAtSurface, setpoint),
                 std::nullopt,
                 oxygenAtSurface};
    if (settings.setpointByDepth) {
        a.switchDepthM = settings.descentSwitchDepth;
        a.thenSetpoint = settings.bottomSetpoint;
        const double available = env.pressureAtDepth(settings.descentSwitchDepth) - vapour;
        // The second clamp is set only when even pure oxygen at the switch depth falls short of
        // the bottom setpoint, so it lies deeper than the switch.
        if (settings.bottomSetpoint - 1e-9 > available) {
            a.thenClampDepthM = env.depthAtPressure(vapour + settings.bottomSetpoint);
        }
    }
    return a;
}

std::optional<Assumption> of(const PlanInput& input) {
    return of(input.settings, input.env);
}

std::int64_t depthUp(double depthM) {
    const double shown = Units::isImperial() ? depthM * Units::feetPerMetre : depthM;
    // Subtracting 1e-9 first keeps rounding noise from adding a unit: 6.0000000001 stays 6, while
    // 6.2 becomes 7.
    return clampedInt64(std::ceil(shown - 1e-9), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string depthUpText(double depthM) {
    return std::to_string(depthUp(depthM)) + " " + Units::label(UnitQuantity::depth);
}

std::vector<std::string> words(const Assumption& a) {
    std::vector<std::string> out;
    if (!a.byDepth) {
        out.push_back(I18n::text(CcrDescentText::wordsBottom, sp(a.setpoint)));
    }
    if (a.clamped()) {
        out.push_back(I18n::text(CcrDescentText::wordsClamp, sp(a.setpoint),
                                 depthUpText(a.clampDepthM), pp(a.surfacePpO2)));
    }
    if (a.thenClampDepthM) {
        // Uses `oxygenAtSurface` because `surfacePpO2` is capped at the first setpoint.
        out.push_back(I18n::text(CcrDescentText::wordsClamp,
                                 sp(a.thenSetpoint.value_or(a.setpoint)),
                                 depthUpText(*a.thenClampDepthM), pp(a.oxygenAtSurface)));
    }
    return out;
}

std::string shortText(const Assumption& a) {
    const auto clampLine = [&] {
        return I18n::text(CcrDescentText::shortClamp, sp(a.setpoint), depthUpText(a.clampDepthM));
    };
    if (!a.byDepth) {
        return a.clamped() ? clampLine() : I18n::text(CcrDescentText::shortBottom, sp(a.setpoint));
    }
    const std::string main =
        I18n::text(CcrDescentText::shortByDepth, sp(a.setpoint),
                   Units::number(a.switchDepthM.value_or(0), UnitQuantity::depth, 0) + " " +
                       Units::label(UnitQuantity::depth),
                   sp(a.thenSetpoint.value_or(a.setpoint)));
    // A clamp after the switch appears only in `words`.
    return a.clamped() ? clampLine() + " · " + main : main;
}

} // namespace ostrakel::CcrDescent
