// The diver's measured mix of a cylinder: the mix to calculate with and departures from the plan.
#include "ostrakel/physics/mix_analysis.hpp"

#include <cmath>

namespace ostrakel::MixAnalysis {

namespace {

// Merges measured oxygen and helium percentages with the planned mix and judges the result.
// effective and deviates start from the same merged mix, in which an unusable measurement leaves
// the planned fraction, and both allow this slack for rounding when they test the sum.
constexpr double tolerance = 1e-9;

Gas measuredFractions(const Gas& planned, std::optional<double> o2Percent,
                      std::optional<double> hePercent) {
    return Gas(pct(o2Percent) ? *o2Percent / 100.0 : planned.fO2,
               pct(hePercent) ? *hePercent / 100.0 : planned.fHe);
}

} // namespace

bool pct(std::optional<double> measuredPercent) {
    return measuredPercent && std::isfinite(*measuredPercent) && *measuredPercent >= 0 &&
           *measuredPercent <= 100;
}

bool analyzed(std::optional<double> o2Percent, std::optional<double> hePercent) {
    return o2Percent.has_value() || hePercent.has_value();
}

std::optional<Gas> effective(const Gas& planned, std::optional<double> o2Percent,
                             std::optional<double> hePercent) {
    const Gas mix = measuredFractions(planned, o2Percent, hePercent);
    if (mix.fO2 + mix.fHe <= 1 + tolerance) {
        return mix;
    }
    return std::nullopt;
}

bool deviates(const Gas& planned, std::optional<double> o2Percent,
              std::optional<double> hePercent) {
    // Without a measurement nothing departs, even when the planned fractions themselves add up to
    // more than 1.
    if (!analyzed(o2Percent, hePercent)) {
        return false;
    }
    const Gas mix = measuredFractions(planned, o2Percent, hePercent);
    if (mix.fO2 + mix.fHe > 1 + tolerance) {
        return true;
    }
    // The slack lets a difference of exactly one point pass despite rounding: with 32 % planned, a
    // measured 33 agrees and 33.1 departs.
    const double limit = tolerancePp + tolerance;
    if (std::abs(mix.fO2 * 100 - planned.fO2 * 100) > limit) {
        return true;
    }
    return std::abs(mix.fHe * 100 - planned.fHe * 100) > limit;
}

} // namespace ostrakel::MixAnalysis
