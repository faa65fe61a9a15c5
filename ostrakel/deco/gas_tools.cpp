// The diver's gas calculators: narcotic and air-equivalent depths, density, MOD, best mix,
// minimum gas, turn pressure, breathing rate, partial-pressure blending and topping up.
#include "ostrakel/deco/gas_tools.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::GasTools {

namespace {

constexpr double nitrogenInAir = 0.79;
constexpr double tolerance = 1e-9;

/// Minutes from `fromM` up to `toM`: 0 without an ascent, whatever the rate (so a rate of 0
/// never meets a distance of 0); not a number for an ascent at a rate that is not positive.
double ascentMinutes(double fromM, double toM, double rate) {
    const double distance = std::max(0.0, fromM - toM);
    if (distance == 0) {
        return 0;
    }
    if (!(rate > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return distance / rate;
}

/// `value` cut down to `decimals`; uncut when the cut does not fit a double.
double cutDown(double value, int decimals) {
    const double f = std::pow(10.0, decimals);
    const double scaled = value * f;
    if (!std::isfinite(f) || f == 0 || !std::isfinite(scaled)) {
        return value;
    }
    return std::floor(scaled + tolerance) / f;
}

} // namespace

double end(const Gas& gas, double depthM, const DiveEnvironment& env, bool o2Narcotic) {
    const double k = o2Narcotic ? 1.0 - gas.fHe : gas.fN2() / nitrogenInAir;
    return env.depthAtPressure(env.pressureAtDepth(depthM) * k);
}

double density(const Gas& gas, double depthM, const DiveEnvironment& env) {
    return env.pressureAtDepth(depthM) * gas.densityAt1Bar();
}

double mod(const Gas& gas, double ppO2, const DiveEnvironment& env) {
    return gas.fO2 > 0 ? env.depthAtPressure(ppO2 / gas.fO2) : 0.0;
}

double modShown(const Gas& gas, double ppO2, const DiveEnvironment& env, int decimals) {
    return cutDown(mod(gas, ppO2, env), decimals);
}

double modIn(const Gas& gas, double ppO2, const DiveEnvironment& env, UnitSystem system,
             int decimals) {
    return cutDown(Units::display(mod(gas, ppO2, env), UnitQuantity::depth, system), decimals);
}

double limitShownM(double limitM, std::optional<UnitSystem> system) {
    return Units::wholeDown(limitM, UnitQuantity::depth, system);
}

double modShownM(const Gas& gas, double ppO2, const DiveEnvironment& env,
                 std::optional<UnitSystem> system) {
    return limitShownM(mod(gas, ppO2, env), system);
}

std::string modText(const Gas& gas, double ppO2, const DiveEnvironment& env,
                    std::optional<UnitSystem> system) {
    return Units::format(modShownM(gas, ppO2, env, system), UnitQuantity::depth, 0, system);
}

double switchModShownM(const Gas& gas, double switchPpO2, const DiveEnvironment& env,
                       std::optional<UnitSystem> system) {
    return modShownM(gas, switchPpO2 + PlanSettings::switchPpO2AllowanceBar, env, system);
}

std::string switchModText(const Gas& gas, double switchPpO2, const DiveEnvironment& env,
                          std::optional<UnitSystem> system) {
    return Units::format(switchModShownM(gas, switchPpO2, env, system), UnitQuantity::depth, 0,
                         system);
}

double ppO2(const Gas& gas, double depthM, const DiveEnvironment& env) {
    return env.pressureAtDepth(depthM) * gas.fO2;
}

double ead(const Gas& gas, double depthM, const DiveEnvironment& env) {
    return env.depthAtPressure(env.pressureAtDepth(depthM) * gas.fN2() / nitrogenInAir);
}

Gas bestMix(double depthM, double ppO2Limit, std::optional<double> endTargetM,
            const DiveEnvironment& env, bool o2Narcotic) {
    const double p = env.pressureAtDepth(depthM);
    const double fO2 = std::min(std::floor(ppO2Limit / p * 100.0) / 100.0, 1.0);
    double fHe = 0;
    if (endTargetM && *endTargetM < depthM) {
        const double r = env.pressureAtDepth(*endTargetM) / p;
        const double x = o2Narcotic ? 1.0 - r : 1.0 - fO2 - nitrogenInAir * r;
        fHe = std::ceil(x * 100.0) / 100.0;
        if (!(fHe >= 0)) {
            fHe = 0;
        }
    }
    if (fO2 + fHe > 1) {
        fHe = 1 - fO2;
    }
    return Gas(fO2, fHe);
}

double minimumGas(double depthM, double toDepthM, double sacPerDiver, int divers,
                  double problemMinutes, double ascentRate, const DiveEnvironment& env,
                  std::optional<double> sacAscent) {
    const double pBottom = env.pressureAtDepth(depthM);
    const double pSwitch = env.pressureAtDepth(toDepthM);
    const double minutes = ascentMinutes(depthM, toDepthM, ascentRate);
    const double ascent =
        minutes == 0 ? 0.0 : minutes * (pBottom + pSwitch) / 2 * sacAscent.value_or(sacPerDiver);
    return divers * (problemMinutes * sacPerDiver * pBottom + ascent);
}

PlanMinimumGas minimumGas(const PlanInput& plan) {
    const PlanSettings& settings = plan.settings;
    const DiveEnvironment& env = plan.env;

    std::optional<double> deepestLevel;
    for (const DiveLevel& level : plan.levels) {
        if (!std::isnan(level.depthM) && (!deepestLevel || level.depthM > *deepestLevel)) {
            deepestLevel = level.depthM;
        }
    }
    const double bottomM = deepestLevel.value_or(0.0);

    const double step = Units::planningSettings(settings).stopIncrement;
    std::optional<double> deepest;
    for (const Cylinder& cylinder : plan.cylinders) {
        if (!cylinder.enabled || cylinder.role != GasRole::deco) {
            continue;
        }
        const double fO2 = cylinder.gasForCalc().fO2;
        const double p = cylinder.effectiveSwitchPpO2(settings.decoSwitchPpO2);
        double m =
            fO2 > 0 ? env.depthAtPressure((p + PlanSettings::switchPpO2AllowanceBar) / fO2) : 0.0;
        // A grid that is not a positive number cannot be divided by: the depth stays uncut.
        if (step > 0 && std::isfinite(step)) {
            m = std::floor(m / step + tolerance) * step;
        }
        if (!std::isfinite(m)) {
            m = 0;
        }
        if (!deepest || m > *deepest) {
            deepest = m;
        }
    }
    const double switchM = deepest ? std::min(std::max(0.0, *deepest), bottomM) : 0.0;

    const double pBottom = env.pressureAtDepth(bottomM);
    const double pSwitch = env.pressureAtDepth(switchM);
    const double ascent = ascentMinutes(bottomM, switchM, settings.ascentRate);
    const double bottomLpm = settings.calcSacBottom();
    const double ascentLpm = settings.decoCalcOf(settings.sacBottom);
    const double ascentGas = ascent == 0 ? 0.0 : (pBottom + pSwitch) / 2 * ascentLpm * ascent;
    const double litres = 2 * (pBottom * bottomLpm + ascentGas);
    return PlanMinimumGas{bottomM, switchM, litres, bottomLpm, ascentLpm};
}

double turnPressure(double startBar, double reserveBar, bool thirds) {
    return thirds ? startBar - (startBar - reserveBar) / 3
                  : startBar - (startBar - reserveBar) * 0.5;
}

double sac(double barUsed, double cylinderL, double minutes, double avgDepthM,
           const DiveEnvironment& env) {
    if (!(minutes > 0)) {
        return 0;
    }
    return barUsed * cylinderL / minutes / env.pressureAtDepth(avgDepthM);
}

BlendResult blend(const Gas& start, double startBar, const Gas& target, double targetBar,
                  const Gas& topGas) {
    const BlendResult impossible{std::nullopt, 0, 0, 0, topGas, false};
    if (!start.isValid() || !target.isValid() || !topGas.isValid() || !std::isfinite(startBar) ||
        startBar < 0 || !std::isfinite(targetBar) || targetBar <= 0) {
        return impossible;
    }
    const double sN2 = 1 - start.fO2 - start.fHe;
    const double gN2 = 1 - topGas.fO2 - topGas.fHe;
    const double nitrogenBar = targetBar * target.fN2();

    // Every amount is a straight line c + k·d of the drain pressure d; each must stay ≥ 0,
    // which narrows the range [low, high] of d.
    double low = 0;
    double high = std::min(startBar, targetBar);
    double topC = 0;
    double topK = 0;
    if (gN2 > tolerance) {
        topC = nitrogenBar / gN2;
        topK = -std::max(sN2, 0.0) / gN2;
    } else if (sN2 >= 0 && sN2 > tolerance) {
        // A top-up gas without nitrogen is not used: the start gas brings all of it.
        low = nitrogenBar / sN2;
        high = std::min(high, nitrogenBar / sN2);
    } else if (nitrogenBar > tolerance) {
        return impossible;
    }

    const auto keepsNonNegative = [&](double c, double k) {
        if (std::abs(k) < 1e-12) {
            if (!(c >= -tolerance)) {
                return false;
            }
        } else {
            const double root = -c / k;
            if (k > 0) {
                low = std::max(low, root);
            } else {
                high = std::min(high, root);
            }
        }
        return low <= high + tolerance;
    };
    const double o2C = targetBar * target.fO2 - topGas.fO2 * topC;
    const double o2K = -topGas.fO2 * topK - start.fO2;
    const double heC = targetBar * target.fHe - topGas.fHe * topC;
    const double heK = -topGas.fHe * topK - start.fHe;
    if (!keepsNonNegative(topC, topK) || !keepsNonNegative(o2C, o2K) ||
        !keepsNonNegative(heC, heK)) {
        return impossible;
    }
    if (!(high >= -tolerance) || !(low <= high + tolerance)) {
        return impossible;
    }

    const double d = std::max(0.0, high);
    BlendResult result{std::nullopt, 0, 0, 0, topGas, true};
    if (startBar - tolerance > d) {
        result.drainTo = d;
    }
    result.addHe = std::max(0.0, heC + heK * d);
    result.addO2 = std::max(0.0, o2C + o2K * d);
    result.addTop = std::max(0.0, topC + topK * d);
    return result;
}

TextId messageId(TopUpError error) {
    switch (error) {
    case TopUpError::finalNotAbove:
        return TopUpText::errFinal;
    case TopUpError::percentOutOfRange:
        return TopUpText::errPercent;
    case TopUpError::sumOver100:
        return TopUpText::errSum;
    }
    return TopUpText::errPercent;
}

std::variant<TopUpResult, TopUpError> topUp(double startO2, double startHe, double startBar,
                                            double addO2, double addHe, double finalBar) {
    for (const double value : {startO2, startHe, startBar, addO2, addHe, finalBar}) {
        if (!std::isfinite(value)) {
            return TopUpError::percentOutOfRange;
        }
    }
    for (const double percent : {startO2, startHe, addO2, addHe}) {
        if (percent < 0 || percent > 100) {
            return TopUpError::percentOutOfRange;
        }
    }
    if (startBar < 0) {
        return TopUpError::percentOutOfRange;
    }
    if (startO2 + startHe > 100.000000001 || addO2 + addHe > 100.000000001) {
        return TopUpError::sumOver100;
    }
    if (!(finalBar > startBar)) {
        return TopUpError::finalNotAbove;
    }
    const double added = finalBar - startBar;
    return TopUpResult{(addO2 * added + startO2 * startBar) / finalBar,
                       (addHe * added + startHe * startBar) / finalBar, added};
}

} // namespace ostrakel::GasTools

namespace ostrakel::TopUpText {

std::string resultText(const GasTools::TopUpResult& r) {
    return I18n::text(result, WaterDensity::decimalText(r.o2Percent, 1),
                      WaterDensity::decimalText(r.hePercent, 1));
}

} // namespace ostrakel::TopUpText
