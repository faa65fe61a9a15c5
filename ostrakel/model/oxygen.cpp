// Oxygen toxicity: the CNS clock and the whole-body dose in OTU.
#include "ostrakel/model/oxygen.hpp"

#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::Oxygen {

double cnsRate(double ppO2Bar) {
    const double p = ppO2Bar;
    if (std::isnan(p) || p <= 0.5) {
        return 0;
    }
    if (p >= 2.0) {
        return 10;
    }
    std::size_t i = 1;
    while (cnsLimits[i].ppO2Bar < p) {
        ++i; // ends at row 15 at the latest, since p < 2.0
    }
    const auto [p1, t1] = cnsLimits[i];
    const auto [p0, t0] = cnsLimits[i - 1];
    if (std::isinf(t0)) {
        // Below 0.6 bar the rate, not the limit, rises linearly from zero.
        return (p - p0) * (100.0 / t1) / (p1 - p0);
    }
    const double limit = t0 + (p - p0) * (t1 - t0) / (p1 - p0);
    return 100.0 / limit;
}

double otuRate(double ppO2Bar) {
    if (ppO2Bar > 0.5) {
        return std::pow((ppO2Bar - 0.5) * 2.0, otuExponent);
    }
    return 0;
}

Exposure exposure(double ppO2FromBar, double ppO2ToBar, double minutes) {
    if (!(minutes > 0)) {
        return {};
    }
    const std::int64_t n =
        clampedInt64(std::ceil(minutes * slicesPerMinute), 1, maxSlices, maxSlices);
    const double slices = static_cast<double>(n);
    const double dt = minutes / slices;
    Exposure total;
    const auto add = [&](double cns, double otu) {
        // Only positive rates: a zero rate over an infinite slice must stay zero, not NaN.
        if (cns > 0) {
            total.cns += cns * dt;
        }
        if (otu > 0) {
            total.otu += otu * dt;
        }
    };
    if (ppO2FromBar == ppO2ToBar) {
        // Same sum as the general loop, without a rate lookup per slice.
        const double cns = cnsRate(ppO2FromBar);
        const double otu = otuRate(ppO2FromBar);
        for (std::int64_t i = 0; i < n; ++i) {
            add(cns, otu);
        }
        return total;
    }
    const double span = ppO2ToBar - ppO2FromBar;
    for (std::int64_t i = 0; i < n; ++i) {
        const double p = ppO2FromBar + ((static_cast<double>(i) + 0.5) / slices) * span;
        add(cnsRate(p), otuRate(p));
    }
    return total;
}

double cnsAfterSurfaceInterval(double cns, double minutes) {
    return cns * std::exp2(-minutes / cnsHalfTimeMin);
}

} // namespace ostrakel::Oxygen
