// A logged dive's sampled profile replayed through the Bühlmann tissue model with gradient
// factors: the ceiling at each sample, its deepest value and time, and the tissues at the end.
#include "ostrakel/divelog/profile_analysis.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/physics/inspired_gas.hpp"
#include "ostrakel/physics/vpmb_params.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

constexpr double waterVapourBar = 0.0627;

InspiredGas inspiredAt(double depthM, BreathingMode mode, const Gas& gas, double setpoint,
                       const DiveEnvironment& env) {
    const double ambient = env.pressureAtDepth(depthM);
    switch (mode) {
    case BreathingMode::ccr:
        return InspiredGas::closedCircuit(gas, setpoint, ambient, waterVapourBar);
    case BreathingMode::oc:
        return InspiredGas::openCircuit(gas, ambient, waterVapourBar);
    }
    return InspiredGas::openCircuit(gas, ambient, waterVapourBar);
}

double ceilingDepth(const TissueState& tissues, double gf, const DiveEnvironment& env) {
    return env.depthAtPressure(Buhlmann::ceilingPressure(tissues, gf).pressure);
}

} // namespace

ProfileAnalysis ProfileAnalysis::run(const DiveProfile& profile, BreathingMode mode, const Gas& gas,
                                     double setpoint, double gfLow, double gfHigh,
                                     const DiveEnvironment& env,
                                     const std::optional<PreviousDive>& previous) {
    const double surface = env.surfacePressureBar();
    const double low = gfLow / 100;
    const double high = gfHigh / 100;
    ProfileAnalysis out;
    TissueState tissues(surface, waterVapourBar, VPMBParams());
    if (previous) {
        tissues = previous->tissues;
        const double alveolar = std::max(surface - waterVapourBar, 0.0);
        tissues.loadConstant(InspiredGas{0.79 * alveolar, 0, 0.21 * alveolar},
                             previous->surfaceIntervalMin);
    }
    const std::size_t count = std::min(profile.t.size(), profile.d.size());
    out.points.reserve(count);
    double anchor = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double depth = static_cast<double>(profile.d[i]) / 100;
        double intervalMin = 0;
        if (i > 0) {
            // In doubles: the difference of two stored times may not fit an integer.
            intervalMin =
                (static_cast<double>(profile.t[i]) - static_cast<double>(profile.t[i - 1])) / 60;
            if (intervalMin > 0) {
                const double before = static_cast<double>(profile.d[i - 1]) / 100;
                tissues.loadLinear(inspiredAt(before, mode, gas, setpoint, env),
                                   inspiredAt(depth, mode, gas, setpoint, env), intervalMin);
            }
        }
        if (anchor == 0) {
            const double atHigh = ceilingDepth(tissues, high, env);
            if (atHigh > 0) {
                anchor = std::max(atHigh, ceilingDepth(tissues, low, env));
            }
        }
        double ceiling = 0;
        if (anchor > 0) {
            anchor = std::max(anchor, std::ceil(ceilingDepth(tissues, low, env)));
            const double gf = high + (low - high) * std::min(depth, anchor) / anchor;
            ceiling = std::max(ceilingDepth(tissues, gf, env), 0.0);
        }
        if (i > 0 && ceiling > 0) {
            out.minutesWithCeiling += intervalMin;
        }
        out.maxCeilingM = std::max(out.maxCeilingM, ceiling);
        out.points.push_back(Point{static_cast<double>(profile.t[i]) / 60, depth, ceiling});
    }
    const auto gfs = Buhlmann::gfNow(tissues, surface);
    const auto leading = std::max_element(gfs.begin(), gfs.end());
    out.leadingTissue = static_cast<int>(leading - gfs.begin());
    out.surfaceGF = std::max(*leading, 0.0);
    out.loadingAtEnd = tissues.loadingFractions(surface, waterVapourBar);
    out.tissuesAtEnd = tissues;
    return out;
}

} // namespace ostrakel
