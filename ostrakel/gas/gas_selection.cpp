// Gas choice by fixed rules: bottom gas or diluent, standard deco gases, switch depths.
#include "ostrakel/gas/gas_selection.hpp"

#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::GasSelection {

namespace {

constexpr double densityTarget = 5.200000001;

std::int64_t guarded(double value) {
    return clampedInt64(value, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}
std::int64_t wholeO2(double fraction) {
    return guarded(std::floor(fraction * 100 + 1e-9));
}
std::int64_t wholeHe(double fraction) {
    return guarded(std::ceil(fraction * 100 - 1e-9));
}
double percent(std::int64_t value) {
    return static_cast<double>(value) / 100.0;
}

double onGrid(double depth, const PlanSettings& settings) {
    const double increment = settings.stopIncrement;
    const double grid = increment > 0 ? std::floor(depth / increment + 1e-9) * increment : depth;
    return grid > 0 ? grid : 0.0;
}

bool sameMix(const Gas& a, const Gas& b) {
    return std::abs(a.fO2 - b.fO2) < 0.005 && std::abs(a.fHe - b.fHe) < 0.005;
}

double deepestLevel(const PlanInput& input) {
    double deepest = input.levels.front().depthM;
    for (const auto& level : input.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    return deepest;
}

/// The diluent path (a rebreather plan's bottom or diluent gas) and its setpoint.
bool diluentPath(const PlanInput& input, GasRole role) {
    return input.isCCR() && (role == GasRole::bottom || role == GasRole::diluent);
}

bool heliumFallsNitrogenRises(const Gas& from, const Gas& to) {
    return from.fHe - to.fHe > 1e-6 && to.fN2() - from.fN2() > 1e-6;
}

/// Helium falls and nitrogen rises by more than a fifth of the helium fall.
bool breaksFifths(const Gas& from, const Gas& to) {
    return heliumFallsNitrogenRises(from, to) &&
           to.fN2() - from.fN2() > (from.fHe - to.fHe) / 5 + 1e-9;
}

/// Trading helium for nitrogen on a helium-free gas deeper than 30 m.
bool dangerousSwitch(const Gas& from, const DecoGasEntry& to) {
    return heliumFallsNitrogenRises(from, to.gas) && to.gas.fHe < 0.005 &&
           to.switchDepthM > 30.000001;
}

/// Two switches closer than this are one switch to a diver: a bridge that close to the switch
/// before it or after it is not taken. 1.5 m, or 5 ft in imperial units.
double switchGap() {
    switch (Units::system()) {
    case UnitSystem::metric:
        break;
    case UnitSystem::imperial:
        return Units::metricFromDisplay(5, UnitQuantity::depth);
    }
    return 1.5;
}

std::optional<DecoGasEntry> bridge(const Gas& current, double currentDepth,
                                   const DecoGasEntry& target, GasSelectionMode mode,
                                   const PlanSettings& settings, const DiveEnvironment& env) {
    std::optional<DecoGasEntry> best;
    double bestScore = 0;
    const double gap = switchGap();
    for (const std::int64_t o2 : {std::int64_t{21}, std::int64_t{18}}) {
        for (std::int64_t he = 20; he <= 80; he += 5) {
            if (o2 + he > 95) {
                continue;
            }
            const Gas candidate(percent(o2), percent(he));
            if (!(candidate.fHe < current.fHe - 1e-6)) {
                continue;
            }
            const double sw = switchDepth(
                candidate, settings.decoSwitchPpO2 + PlanSettings::switchPpO2AllowanceBar, mode,
                settings, env);
            if (!(target.switchDepthM + gap + 1e-6 < sw && sw < currentDepth - gap - 1e-6)) {
                continue;
            }
            double score = 0;
            if (breaksFifths(current, candidate)) {
                score += 10;
            }
            if (heliumFallsNitrogenRises(candidate, target.gas)) {
                if (target.gas.fHe < 0.005 && target.switchDepthM > 30.000001) {
                    score += 100;
                } else if (breaksFifths(candidate, target.gas)) {
                    score += 10;
                }
            }
            score += -0.1 * static_cast<double>(o2) + 0.001 * static_cast<double>(he);
            if (!best || score < bestScore) {
                best = DecoGasEntry{
                    candidate, sw,
                    std::min(env.pressureAtDepth(sw) * candidate.fO2, settings.decoSwitchPpO2)};
                bestScore = score;
            }
        }
    }
    return best;
}

} // namespace

double density(const Gas& gas, double pressureBar) {
    return pressureBar * gas.densityAt1Bar();
}

double agencyPpO2(double maxDepth, double bottomMinutes, const PlanSettings& settings) {
    double ppO2 = 1.4;
    if (maxDepth > 90.000000001) {
        ppO2 = 1.2;
    } else if (maxDepth > 60.000000001 || bottomMinutes > 40.000000001) {
        ppO2 = 1.3;
    }
    return std::min(ppO2, settings.bottomPpO2Max);
}

double loopDensity(const Gas& gas, double sp, double depth, const DiveEnvironment& env) {
    const double pressure = env.pressureAtDepth(depth);
    const double oxygen = std::min(1.0, std::max(gas.fO2, sp / pressure));
    const double nitrogen = gas.fN2();
    const double inert = gas.fHe + nitrogen;
    double heliumPart = 0;
    double nitrogenPart = 0;
    if (inert > 0) {
        heliumPart = (1 - oxygen) * gas.fHe / inert;
        nitrogenPart = (1 - oxygen) * nitrogen / inert;
    }
    return pressure * (1.428 * oxygen + 1.251 * nitrogenPart + 0.1786 * heliumPart);
}

std::optional<Gas> bottomMix(GasSelectionMode mode, double maxDepth, double bottomMinutes,
                             const PlanSettings& settings, const DiveEnvironment& env,
                             std::optional<double> diluentSetpoint) {
    const double pressure = env.pressureAtDepth(maxDepth);
    const double endPressure = env.pressureAtDepth(settings.endLimit);
    const std::int64_t cap = diluentSetpoint ? 21 : 32;
    switch (mode) {
    case GasSelectionMode::agency: {
        double ppO2 = agencyPpO2(maxDepth, bottomMinutes, settings);
        if (diluentSetpoint) {
            ppO2 = std::min(ppO2, *diluentSetpoint);
        }
        std::int64_t o2 = wholeO2(ppO2 / pressure);
        if (o2 < 5) {
            return std::nullopt;
        }
        o2 = std::min(o2, cap);
        const double fO2 = percent(o2);
        const double heliumNeeded = settings.o2Narcotic ? 1 - endPressure / pressure
                                                        : 1 - fO2 - 0.79 * endPressure / pressure;
        const std::int64_t he = std::max<std::int64_t>(0, wholeHe(heliumNeeded));
        if (o2 + he > 100) {
            return std::nullopt;
        }
        return Gas(fO2, percent(he));
    }
    case GasSelectionMode::density: {
        double target = diluentSetpoint ? *diluentSetpoint : (maxDepth < 89.999999999 ? 1.2 : 1.1);
        target = std::min(target, settings.bottomPpO2Max);
        if (!diluentSetpoint) {
            target += 0.03;
        }
        std::int64_t o2 = wholeO2(target / pressure);
        if (o2 < 5) {
            return std::nullopt;
        }
        o2 = std::min(o2, cap);
        for (std::int64_t he = 0; o2 + he <= 100; he += 5) {
            const Gas mix(percent(o2), percent(he));
            // Density mode counts oxygen as narcotic whatever the settings say.
            const bool narcotic = (1 - mix.fHe) * pressure <= endPressure + 1e-9;
            if (!narcotic) {
                continue;
            }
            if (!diluentSetpoint) {
                if (density(mix, pressure) <= densityTarget) {
                    return mix;
                }
                continue;
            }
            if (loopDensity(mix, *diluentSetpoint, maxDepth, env) <= densityTarget &&
                mix.fHe + mix.fN2() > 1e-6) {
                const std::int64_t helium = o2 + he <= 85 ? he + 5 : he;
                return Gas(percent(o2), percent(helium));
            }
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

namespace {

/// A depth band's edge as the diver's units draw it: 30 m is 100 ft to an imperial diver, so a
/// 100 ft dive takes the gases a 30 m dive takes.
double bandEdge(double metres) {
    switch (Units::system()) {
    case UnitSystem::metric:
        break;
    case UnitSystem::imperial: {
        const double feet = std::round(Units::display(metres, UnitQuantity::depth) / 10) * 10;
        return Units::metricFromDisplay(feet, UnitQuantity::depth);
    }
    }
    return metres;
}

} // namespace

std::vector<DecoGasEntry> decoSet(GasSelectionMode mode, double maxDepth,
                                  const PlanSettings& settings, const DiveEnvironment& env) {
    std::vector<DecoGasEntry> set;
    const double limit = settings.decoSwitchPpO2;
    if (maxDepth > bandEdge(60) + 0.000000001) {
        Gas deep(0.18, 0.45);
        switch (mode) {
        case GasSelectionMode::agency:
            deep = Gas(0.21, 0.35);
            break;
        case GasSelectionMode::density:
            break;
        }
        const double sw =
            switchDepth(deep, limit + PlanSettings::switchPpO2AllowanceBar, mode, settings, env);
        const double swPpO2 = std::min(env.pressureAtDepth(sw) * deep.fO2, limit);
        // The planner takes a deco gas wherever its ppO2 is within the switch ppO2 and its
        // allowance. A deep trimix it could take at the bottom would be breathed there above the
        // bottom limit, for more oxygen load and no gain in decompression: only a dive that starts
        // its ascent deeper than that carries one.
        if (env.pressureAtDepth(maxDepth) * deep.fO2 >
            swPpO2 + PlanSettings::switchPpO2AllowanceBar + 1e-6) {
            set.push_back({deep, sw, swPpO2});
        }
    }
    if (maxDepth > bandEdge(30) + 0.000000001) {
        set.push_back(
            {Gas(0.5, 0),
             onGrid(env.depthAtPressure((limit + PlanSettings::switchPpO2AllowanceBar) * 2),
                    settings),
             std::nullopt});
    }
    if (maxDepth > bandEdge(45) + 0.000000001) {
        set.push_back(
            {Gas(1.0, 0),
             onGrid(env.depthAtPressure(limit + PlanSettings::switchPpO2AllowanceBar), settings),
             std::nullopt});
    }
    return set;
}

double switchDepth(const Gas& gas, double ppO2, GasSelectionMode mode, const PlanSettings& settings,
                   const DiveEnvironment& env) {
    double depth = gas.fO2 > 0 ? env.depthAtPressure(ppO2 / gas.fO2) : 0.0;
    switch (mode) {
    case GasSelectionMode::density: {
        const double densityDepth = env.depthAtPressure(densityRecommended / gas.densityAt1Bar());
        const double narcoticDepth = env.depthAtPressure(env.pressureAtDepth(settings.endLimit) /
                                                         std::max(1 - gas.fHe, 1e-6));
        depth = std::min({depth, densityDepth, narcoticDepth});
        break;
    }
    case GasSelectionMode::agency:
        break;
    }
    return onGrid(depth, settings);
}

std::vector<DecoGasEntry> icdSafe(const Gas& from, const std::vector<DecoGasEntry>& set,
                                  GasSelectionMode mode, double maxDepth,
                                  const PlanSettings& settings, const DiveEnvironment& env) {
    std::vector<DecoGasEntry> sorted = set;
    auto key = [](const DecoGasEntry& entry) {
        return std::isnan(entry.switchDepthM) ? -std::numeric_limits<double>::infinity()
                                              : entry.switchDepthM;
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const DecoGasEntry& a, const DecoGasEntry& b) { return key(a) > key(b); });

    std::vector<DecoGasEntry> out;
    Gas current = from;
    double currentDepth = maxDepth;
    std::size_t i = 0;
    while (i < sorted.size()) {
        const DecoGasEntry& next = sorted[i];
        if (current.fHe > 1e-6 && next.gas.fHe < 0.005 && next.gas.fO2 < 0.499999999) {
            ++i;
            continue;
        }
        std::size_t targetIndex = i;
        if (next.gas.fHe > 1e-6 &&
            IcdRule::check(current, next.gas, next.switchDepthM).level == IcdRule::Level::danger) {
            if (i + 1 >= sorted.size()) {
                break;
            }
            targetIndex = i + 1;
        }
        const DecoGasEntry& target = sorted[targetIndex];
        int inserted = 0;
        for (;;) {
            const bool search =
                dangerousSwitch(current, target) ? inserted < 3 : targetIndex != i && inserted == 0;
            if (!search) {
                break;
            }
            const auto winner = bridge(current, currentDepth, target, mode, settings, env);
            if (!winner) {
                break;
            }
            out.push_back(*winner);
            current = winner->gas;
            currentDepth = winner->switchDepthM;
            ++inserted;
        }
        if (targetIndex == i) {
            out.push_back(next);
            current = next.gas;
            currentDepth = next.switchDepthM;
            ++i;
        } else {
            i = targetIndex;
        }
    }
    return out;
}

bool isAgencyMix(const PlanInput& input, GasRole role, const Gas& gas) {
    const bool diluent = diluentPath(input, role);
    const std::optional<GasSelectionMode> mode =
        diluent ? input.settings.gasSetDiluentMode
                : input.settings.gasSetGasMode.value_or(GasSelectionMode::agency);
    if (mode != GasSelectionMode::agency || input.levels.empty()) {
        return false;
    }
    const double maxDepth = deepestLevel(input);
    const std::optional<double> sp =
        diluent ? std::optional<double>(input.settings.bottomSetpoint) : std::nullopt;
    for (const double minutes : {0.0, 60.0}) {
        const auto mix =
            bottomMix(GasSelectionMode::agency, maxDepth, minutes, input.settings, input.env, sp);
        if (mix && sameMix(*mix, gas)) {
            return true;
        }
    }
    if (!diluent && role != GasRole::bottom) {
        for (const auto& entry :
             decoSet(GasSelectionMode::agency, maxDepth, input.settings, input.env)) {
            if (sameMix(entry.gas, gas)) {
                return true;
            }
        }
    }
    return false;
}

bool isRuleGas(const PlanInput& input, GasRole role, const Gas& gas) {
    if (isAgencyMix(input, role, gas)) {
        return true;
    }
    const bool diluent = diluentPath(input, role);
    const std::optional<GasSelectionMode> mode =
        diluent ? input.settings.gasSetDiluentMode.value_or(GasSelectionMode::density)
                : input.settings.gasSetGasMode;
    if (mode != GasSelectionMode::density || input.levels.empty()) {
        return false;
    }
    const double maxDepth = deepestLevel(input);
    const std::optional<double> sp =
        diluent ? std::optional<double>(input.settings.bottomSetpoint) : std::nullopt;
    const auto mix =
        bottomMix(GasSelectionMode::density, maxDepth, 0, input.settings, input.env, sp);
    if (mix && sameMix(*mix, gas)) {
        return true;
    }
    if (diluent || role == GasRole::bottom) {
        return false;
    }
    for (const auto& entry :
         decoSet(GasSelectionMode::density, maxDepth, input.settings, input.env)) {
        if (sameMix(entry.gas, gas)) {
            return true;
        }
    }
    return false;
}

double shownDensity(double value) {
    return roundHalfAway(value * 10) / 10;
}

std::string densityText(double value) {
    return I18n::localizeDecimal(fixedText(shownDensity(value), 1));
}

} // namespace ostrakel::GasSelection
