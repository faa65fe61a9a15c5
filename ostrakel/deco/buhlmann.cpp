// Bühlmann ZH-L16C tolerated pressures, ceilings and gradient factors of a tissue state.
#include "ostrakel/deco/buhlmann.hpp"

#include "ostrakel/deco/work_counters.hpp"
#include "ostrakel/deco/zhl16c.hpp"

#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrakel::Buhlmann {

namespace {

struct Coefficients {
    double a;
    double b;
};

/// a and b of compartment i holding both gases, weighted by their tensions; `total` > 0.
Coefficients mixed(double n2, double he, std::size_t i, double total) {
    return {(ZHL16C::n2A[i] * n2 + ZHL16C::heA[i] * he) / total,
            (ZHL16C::n2B[i] * n2 + ZHL16C::heB[i] * he) / total};
}

double tolerated(double n2, double he, std::size_t i, double gf) {
    const double total = n2 + he;
    if (!(total > 0)) {
        // A NaN tension must not hide behind "no inert gas".
        return std::isnan(total) ? total : 0.0;
    }
    const auto [a, b] = mixed(n2, he, i, total);
    return (total - a * gf) / (gf / b + 1.0 - gf);
}

} // namespace

double toleratedPressure(const TissueState& state, std::size_t tissue, double gf) {
    return toleratedPressure(state.pN2, state.pHe, tissue, gf);
}

double toleratedPressure(const TissueState::Compartments& pN2, const TissueState::Compartments& pHe,
                         std::size_t tissue, double gf) {
    if (tissue >= TissueState::compartmentCount) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return tolerated(pN2[tissue], pHe[tissue], tissue, gf);
}

double toleratedPressure(double n2, double he, std::size_t tissue, double gf) {
    if (tissue >= TissueState::compartmentCount) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return tolerated(n2, he, tissue, gf);
}

namespace {

/// `largest`, compartment by compartment in order.
TissueCeiling largestInOrder(const TissueState::Compartments& totals,
                             const std::array<double, TissueState::compartmentCount>& formula) {
    TissueCeiling ceiling;
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        const double total = totals[i];
        double pressure = formula[i];
        if (!(total > 0)) {
            pressure = std::isnan(total) ? total : 0.0;
        }
        if (std::isnan(pressure)) {
            return {std::numeric_limits<double>::infinity(), i};
        }
        if (pressure > ceiling.pressure) {
            ceiling = {pressure, i};
        }
    }
    return ceiling;
}

/// The largest of the sixteen values `formula` gives, compartments without inert gas settled
/// here: the first compartment with a NaN tension or value makes it +infinity, else the first
/// compartment holding the largest value above 0 leads.
TissueCeiling largest(const TissueState::Compartments& totals,
                      const std::array<double, TissueState::compartmentCount>& formula) {
#if defined(__SSE2__)
    // Every compartment holding gas and no value a NaN is the case of every ceiling a plan
    // takes: then the largest value, found two compartments at a time, is the same double the
    // scan in order finds, and its first compartment leads.
    const __m128d zero = _mm_setzero_pd();
    __m128d top = zero;
    int holding = 3;
    int unreadable = 0;
    for (std::size_t i = 0; i < TissueState::compartmentCount; i += 2) {
        const __m128d total = _mm_loadu_pd(&totals[i]);
        const __m128d value = _mm_loadu_pd(&formula[i]);
        holding &= _mm_movemask_pd(_mm_cmpgt_pd(total, zero));
        unreadable |= _mm_movemask_pd(_mm_cmpunord_pd(value, value));
        top = _mm_max_pd(value, top); // value > top ? value : top, lane by lane
    }
    if (holding == 3 && unreadable == 0) {
        const double low = _mm_cvtsd_f64(top);
        const double high = _mm_cvtsd_f64(_mm_unpackhi_pd(top, top));
        const double largestValue = high > low ? high : low;
        if (!(largestValue > 0)) {
            return {};
        }
        std::size_t leading = 0;
        while (formula[leading] != largestValue) {
            ++leading;
        }
        return {largestValue, leading};
    }
#endif
    return largestInOrder(totals, formula);
}

} // namespace

TissueCeiling ceilingPressure(const TissueState& state, double gf) {
    return ceilingPressure(state.pN2, state.pHe, gf);
}

TissueCeiling ceilingPressure(const TissueState::Compartments& pN2,
                              const TissueState::Compartments& pHe, double gf) {
    ++WorkCounters::counts.ceilings;
    // The formula for all sixteen compartments first, in a loop without branches that the
    // compiler can run two compartments at a time (each element rounded exactly as in
    // `tolerated`); compartments without inert gas are settled in the scan for the largest.
    std::array<double, TissueState::compartmentCount> totals;
    std::array<double, TissueState::compartmentCount> formula;
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        const double n2 = pN2[i];
        const double he = pHe[i];
        const double total = n2 + he;
        const double a = (ZHL16C::n2A[i] * n2 + ZHL16C::heA[i] * he) / total;
        const double b = (ZHL16C::n2B[i] * n2 + ZHL16C::heB[i] * he) / total;
        totals[i] = total;
        formula[i] = (total - a * gf) / (gf / b + 1.0 - gf);
    }
    return largest(totals, formula);
}

StateCeilings::StateCeilings(const TissueState& state) {
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        const double n2 = state.pN2[i];
        const double he = state.pHe[i];
        const double total = n2 + he;
        total_[i] = total;
        a_[i] = (ZHL16C::n2A[i] * n2 + ZHL16C::heA[i] * he) / total;
        b_[i] = (ZHL16C::n2B[i] * n2 + ZHL16C::heB[i] * he) / total;
    }
}

TissueCeiling StateCeilings::at(double gf) const {
    ++WorkCounters::counts.ceilings;
    std::array<double, TissueState::compartmentCount> formula;
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        formula[i] = (total_[i] - a_[i] * gf) / (gf / b_[i] + 1.0 - gf);
    }
    return largest(total_, formula);
}

bool StateCeilings::exceeds(std::size_t tissue, double gf, double pressure) const {
    if (tissue >= TissueState::compartmentCount || !(total_[tissue] > 0)) {
        return false;
    }
    // The very expression `at` evaluates, so the answer holds for the value it would find.
    const double value = (total_[tissue] - a_[tissue] * gf) / (gf / b_[tissue] + 1.0 - gf);
    return value > pressure;
}

double gf(double atDepthM, double firstStopDepthM, double gfLow, double gfHigh) {
    if (!(firstStopDepthM > 0)) {
        return gfHigh;
    }
    double fraction = atDepthM / firstStopDepthM;
    if (!(fraction > 0)) {
        fraction = 0;
    } else if (fraction > 1) {
        fraction = 1;
    }
    return gfHigh + (gfLow - gfHigh) * fraction;
}

std::array<double, TissueState::compartmentCount> gfNow(const TissueState& state, double ambient) {
    std::array<double, TissueState::compartmentCount> result{};
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        const double total = state.pN2[i] + state.pHe[i];
        if (!(total > 0)) {
            continue;
        }
        const auto [a, b] = mixed(state.pN2[i], state.pHe[i], i, total);
        const double mValue = ambient / b + a;
        result[i] = (total - ambient) / (mValue - ambient) * 100.0;
    }
    return result;
}

} // namespace ostrakel::Buhlmann
