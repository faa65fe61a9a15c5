// Breathing figures of a logged dive from its cylinders and its sampled profile.
#include "ostrakel/divelog/gas_use.hpp"

#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ostrakel::GasUse {

namespace {

/// Litres used from the usable cylinders whose use is one of `uses`; nothing when none is.
std::optional<double> litresOf(const std::vector<const LoggedCylinder*>& usable,
                               std::initializer_list<CylinderUse> uses) {
    std::optional<double> total;
    for (const auto* cylinder : usable) {
        if (std::find(uses.begin(), uses.end(), cylinder->use) != uses.end()) {
            total = total.value_or(0.0) + *cylinder->usedL();
        }
    }
    return total;
}

std::optional<double> perMinute(const std::optional<double>& litres, double minutes) {
    return litres ? std::optional<double>(*litres / minutes) : std::nullopt;
}

/// The samples both series hold: an imported profile may carry series of different lengths.
struct Samples {
    const DiveProfile& profile;
    std::size_t count;
    const DiveEnvironment& env;
    double surfaceBar;
    /// Taken once: the environment works it out anew on every call, per sample.
    double barPerMetre;

    double seconds(std::size_t i) const { return static_cast<double>(profile.t[i]); }
    double depthM(std::size_t i) const { return static_cast<double>(profile.d[i]) / 100.0; }
    /// `env.pressureAtDepth`, term for term.
    double pressure(std::size_t i) const { return surfaceBar + depthM(i) * barPerMetre; }

    /// Surface-equivalent minutes from sample a to sample b (trapezoids); 0 for an empty range.
    double pressureTime(std::size_t a, std::size_t b) const {
        double sum = 0;
        for (std::size_t j = a; j < b; ++j) {
            sum += (seconds(j + 1) - seconds(j)) / 60.0 * (pressure(j) + pressure(j + 1)) * 0.5 /
                   surfaceBar;
        }
        return sum;
    }
};

struct Stage {
    const LoggedCylinder* cylinder;
    Gas gas;
    std::size_t startIndex;
};

/// The first sample from the deepest on at or above the gas's switch depth: its MOD at the
/// switch ppO2 (and its allowance) rounded down to a 3 m stop, with 5 cm to spare.
std::optional<std::size_t> switchSample(const Samples& samples, std::size_t deepest, const Gas& gas,
                                        double switchPpO2) {
    const double mod = gas.fO2 > 0
                           ? samples.env.depthAtPressure(
                                 (switchPpO2 + PlanSettings::switchPpO2AllowanceBar) / gas.fO2)
                           : 0.0;
    const double limit = std::max(std::floor(mod / 3.0) * 3.0, 0.0) + 0.05;
    for (std::size_t j = deepest; j < samples.count; ++j) {
        if (samples.depthM(j) <= limit) {
            return j;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<GasUseSummary> summary(const std::vector<LoggedCylinder>& cylinders,
                                     BreathingMode mode, double durationMin,
                                     std::optional<double> avgDepthM, double maxDepthM,
                                     const DiveEnvironment& env) {
    std::vector<const LoggedCylinder*> usable;
    for (const auto& cylinder : cylinders) {
        if (cylinder.usedBar()) {
            usable.push_back(&cylinder);
        }
    }
    if (usable.empty() || !std::isfinite(durationMin) || !(durationMin > 0)) {
        return std::nullopt;
    }
    GasUseSummary s;
    switch (mode) {
    case BreathingMode::ccr: {
        s.o2Litres = litresOf(usable, {CylinderUse::oxygen});
        s.o2Lpm = perMinute(s.o2Litres, durationMin);
        s.diluentLitres = litresOf(usable, {CylinderUse::diluent});
        s.diluentLpm = perMinute(s.diluentLitres, durationMin);
        const auto bailout =
            litresOf(usable, {CylinderUse::bailout, CylinderUse::bottom, CylinderUse::deco});
        if (bailout && *bailout > 0) {
            s.bailoutLitres = bailout;
        }
        return s;
    }
    case BreathingMode::oc:
        break;
    }
    for (const auto* cylinder : usable) {
        s.ocLitres += *cylinder->usedL();
    }
    double depth = 0;
    if (avgDepthM && std::isfinite(*avgDepthM) && *avgDepthM > 0) {
        depth = *avgDepthM;
    } else {
        depth = std::isnan(maxDepthM) ? 0.0 : std::max(maxDepthM, 0.0) * 0.5;
        s.depthEstimated = true;
    }
    s.rmvLpm = s.ocLitres / (durationMin * env.pressureAtDepth(depth) / env.surfacePressureBar());
    for (const auto& cylinder : cylinders) {
        if (cylinder.use == CylinderUse::bottom) {
            s.bottomSetVolumeL += cylinder.totalVolumeL();
        }
    }
    if (s.bottomSetVolumeL > 0) {
        s.sacBarPerMin = *s.rmvLpm / s.bottomSetVolumeL;
    }
    return s;
}

std::optional<GasUseSplit> split(const std::vector<LoggedCylinder>& cylinders,
                                 const DiveProfile& profile, double switchPpO2,
                                 const DiveEnvironment& env) {
    const Samples samples{profile, std::min(profile.t.size(), profile.d.size()), env,
                          env.surfacePressureBar(), env.barPerMetre()};
    if (samples.count < 2) {
        return std::nullopt;
    }
    std::vector<const LoggedCylinder*> bottoms;
    for (const auto& cylinder : cylinders) {
        if (cylinder.use == CylinderUse::bottom && cylinder.usedBar()) {
            bottoms.push_back(&cylinder);
        }
    }
    if (bottoms.empty()) {
        return std::nullopt;
    }
    std::size_t deepest = 0;
    for (std::size_t i = 1; i < samples.count; ++i) {
        if (profile.d[i] > profile.d[deepest]) {
            deepest = i;
        }
    }

    std::vector<Stage> stages;
    for (const auto& cylinder : cylinders) {
        if (cylinder.use != CylinderUse::deco || !cylinder.usedBar()) {
            continue;
        }
        const auto gas = Gas::parse(cylinder.gas);
        if (!gas) {
            continue;
        }
        if (const auto start = switchSample(samples, deepest, *gas, switchPpO2)) {
            stages.push_back(Stage{&cylinder, *gas, *start});
        }
    }
    std::stable_sort(stages.begin(), stages.end(),
                     [](const Stage& a, const Stage& b) { return a.startIndex < b.startIndex; });

    const std::size_t last = samples.count - 1;
    const std::size_t bottomEnd = stages.empty() ? last : stages.front().startIndex;
    GasUseSplit result;
    for (const auto* cylinder : bottoms) {
        result.bottomLitres += *cylinder->usedL();
        result.bottomSetVolumeL += cylinder->totalVolumeL();
    }
    if (bottomEnd > 0) {
        const double pt = samples.pressureTime(0, bottomEnd);
        if (pt > 0) {
            result.bottomRmvLpm = result.bottomLitres / pt;
            result.bottomSacBarPerMin = *result.bottomRmvLpm / result.bottomSetVolumeL;
        }
    }
    double decoLitres = 0;
    double decoPt = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::size_t start = stages[i].startIndex;
        const std::size_t end = i + 1 < stages.size() ? stages[i + 1].startIndex : last;
        const double litres = *stages[i].cylinder->usedL();
        const double pt = samples.pressureTime(start, end);
        GasUseSplit::Deco phase{stages[i].gas.name(), litres,
                                (samples.seconds(end) - samples.seconds(start)) / 60.0};
        if (pt > 0) {
            phase.rmvLpm = litres / pt;
        }
        result.deco.push_back(std::move(phase));
        decoLitres += litres;
        decoPt += pt;
    }
    if (decoPt > 0) {
        result.decoRmvLpm = decoLitres / decoPt;
    }
    return result;
}

} // namespace ostrakel::GasUse

std::size_t
std::hash<ostrakel::GasUseSummary>::operator()(const ostrakel::GasUseSummary& v) const noexcept {
    using ostrakel::hashOptionalDouble;
    std::size_t seed = ostrakel::hashDouble(v.ocLitres);
    hashOptionalDouble(seed, v.rmvLpm);
    hashOptionalDouble(seed, v.sacBarPerMin);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(v.bottomSetVolumeL));
    hashOptionalDouble(seed, v.o2Litres);
    hashOptionalDouble(seed, v.o2Lpm);
    hashOptionalDouble(seed, v.diluentLitres);
    hashOptionalDouble(seed, v.diluentLpm);
    hashOptionalDouble(seed, v.bailoutLitres);
    ostrakel::hashCombine(seed, v.depthEstimated ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::GasUseSplit::Deco>::operator()(
    const ostrakel::GasUseSplit::Deco& v) const noexcept {
    std::size_t seed = std::hash<std::string>{}(v.gas);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(v.litres));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(v.minutes));
    ostrakel::hashOptionalDouble(seed, v.rmvLpm);
    return seed;
}

std::size_t
std::hash<ostrakel::GasUseSplit>::operator()(const ostrakel::GasUseSplit& v) const noexcept {
    using ostrakel::hashOptionalDouble;
    std::size_t seed = ostrakel::hashDouble(v.bottomLitres);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(v.bottomSetVolumeL));
    hashOptionalDouble(seed, v.bottomRmvLpm);
    hashOptionalDouble(seed, v.bottomSacBarPerMin);
    ostrakel::hashCombine(seed, v.deco.size());
    for (const auto& d : v.deco) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::GasUseSplit::Deco>{}(d));
    }
    hashOptionalDouble(seed, v.decoRmvLpm);
    return seed;
}
