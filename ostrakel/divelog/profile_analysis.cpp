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
/// Slices per sample interval at most: 20 minutes at 10 s, coarser beyond, so a profile of
/// the most samples stays a bounded walk.
constexpr double maxSlices = 120;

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
    out.ceilingTrack.reserve(count);
    double anchor = 0;
    // The anchor is the first stop: fixed where a direct ascent first breaks gradient factor
    // high, then deepened by the gradient-factor-low ceiling, so the factor runs from low there
    // to high at the surface.
    const auto ceilingNow = [&](double depth) {
        if (anchor == 0) {
            const double atHigh = ceilingDepth(tissues, high, env);
            if (atHigh > 0) {
                anchor = std::max(atHigh, ceilingDepth(tissues, low, env));
            }
        }
        if (anchor == 0) {
            return 0.0;
        }
        anchor = std::max(anchor, std::ceil(ceilingDepth(tissues, low, env)));
        return std::max(ceilingDepth(tissues, Buhlmann::gf(depth, anchor, low, high), env), 0.0);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const double depth = static_cast<double>(profile.d[i]) / 100;
        double ceiling = 0;
        if (i > 0) {
            // In doubles: the difference of two stored times may not fit an integer.
            const double intervalMin =
                (static_cast<double>(profile.t[i]) - static_cast<double>(profile.t[i - 1])) / 60;
            if (intervalMin > 0) {
                // A file may hold only a few waypoints: the interval is walked in slices of
                // about 10 s so a ceiling that appears near its end counts only from then.
                const double before = static_cast<double>(profile.d[i - 1]) / 100;
                const int slices =
                    static_cast<int>(std::clamp(std::ceil(intervalMin * 6), 1.0, maxSlices));
                const double sliceMin = intervalMin / slices;
                double from = before;
                for (int k = 1; k <= slices; ++k) {
                    const double to = k == slices ? depth : before + (depth - before) * k / slices;
                    tissues.loadLinear(inspiredAt(from, mode, gas, setpoint, env),
                                       inspiredAt(to, mode, gas, setpoint, env), sliceMin);
                    from = to;
                    ceiling = ceilingNow(to);
                    if (k < slices) {
                        out.ceilingTrack.push_back(
                            Point{(static_cast<double>(profile.t[i - 1]) / 60) + sliceMin * k, to,
                                  ceiling});
                    }
                    if (ceiling > 0) {
                        out.minutesWithCeiling += sliceMin;
                    }
                    out.maxCeilingM = std::max(out.maxCeilingM, ceiling);
                }
            } else {
                ceiling = ceilingNow(depth);
            }
        } else {
            ceiling = ceilingNow(depth);
        }
        out.maxCeilingM = std::max(out.maxCeilingM, ceiling);
        out.points.push_back(Point{static_cast<double>(profile.t[i]) / 60, depth, ceiling});
        out.ceilingTrack.push_back(out.points.back());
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
