// Bühlmann ZH-L16C tolerated pressures, ceilings and gradient factors of a tissue state.
#include "ostrakel/deco/buhlmann.hpp"

#include "ostrakel/physics/wide_kernels.hpp"
#include "ostrakel/physics/work_counters.hpp"
#include "ostrakel/physics/zhl16c.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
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

#if defined(__SSE2__)
/// The four coefficient tables in single precision, for the screening estimate below.
struct FloatTables {
    alignas(32) std::array<float, TissueState::compartmentCount> n2A;
    alignas(32) std::array<float, TissueState::compartmentCount> heA;
    alignas(32) std::array<float, TissueState::compartmentCount> n2B;
    alignas(32) std::array<float, TissueState::compartmentCount> heB;
};

constexpr FloatTables floatTables() {
    FloatTables t{};
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        t.n2A[i] = static_cast<float>(ZHL16C::n2A[i]);
        t.heA[i] = static_cast<float>(ZHL16C::heA[i]);
        t.n2B[i] = static_cast<float>(ZHL16C::n2B[i]);
        t.heB[i] = static_cast<float>(ZHL16C::heB[i]);
    }
    return t;
}

constexpr FloatTables floats = floatTables();

// The bound's margin m = 0.004 as the factors 1 + m and 1 − m, and the range of totals, in bar,
// its error is proven for.
constexpr float widening = 1.004F;
constexpr float narrowing = 0.996F;
constexpr float leastTotal = 1e-3F;
constexpr float mostTotal = 2e4F;

/// What `screenedLargest` settled.
struct Screened {
    bool below = false; ///< every compartment proven to tolerate less than the floor asked
    std::optional<TissueCeiling> ceiling;
};

// The upper bounds of `screenedLargest`, each compartment's
// ((1 + m)·P − (1 − m)·a·gf) / (1 − gf + gf/b) with a, b and the divisions in single precision
// (reciprocal estimates), m = 0.004: the estimate plus m times its scale. False when a tension
// is negative (or −0) or not a number, or a total lies outside [1e-3, 2e4] bar.
bool boundsFourWide(const TissueState::Compartments& pN2, const TissueState::Compartments& pHe,
                    double gf, std::array<float, TissueState::compartmentCount>& bounds) {
    constexpr std::size_t groups = TissueState::compartmentCount / 4;
    const __m128 gfs = _mm_set1_ps(static_cast<float>(gf));
    const __m128 oneMinusGf = _mm_set1_ps(static_cast<float>(1.0 - gf));
    const __m128 widened = _mm_set1_ps(widening);
    const __m128 narrowed = _mm_set1_ps(narrowing);
    const __m128 least = _mm_set1_ps(leastTotal);
    const __m128 most = _mm_set1_ps(mostTotal);
    __m128 inRange = _mm_castsi128_ps(_mm_set1_epi32(-1));
    __m128 signs = _mm_setzero_ps();
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t i = 4 * g;
        const __m128 n2 = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(&pN2[i])),
                                        _mm_cvtpd_ps(_mm_loadu_pd(&pN2[i + 2])));
        const __m128 he = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(&pHe[i])),
                                        _mm_cvtpd_ps(_mm_loadu_pd(&pHe[i + 2])));
        const __m128 total = _mm_add_ps(n2, he);
        // A NaN total fails both comparisons; a negative tension (or −0) shows in the signs.
        inRange =
            _mm_and_ps(inRange, _mm_and_ps(_mm_cmpge_ps(total, least), _mm_cmple_ps(total, most)));
        signs = _mm_or_ps(signs, _mm_or_ps(n2, he));
        const __m128 weightedA = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&floats.n2A[i]), n2),
                                            _mm_mul_ps(_mm_load_ps(&floats.heA[i]), he));
        const __m128 weightedB = _mm_add_ps(_mm_mul_ps(_mm_load_ps(&floats.n2B[i]), n2),
                                            _mm_mul_ps(_mm_load_ps(&floats.heB[i]), he));
        const __m128 aGf = _mm_mul_ps(gfs, _mm_mul_ps(weightedA, _mm_rcp_ps(total)));
        const __m128 gfOverB = _mm_mul_ps(_mm_mul_ps(gfs, total), _mm_rcp_ps(weightedB));
        const __m128 inverseDen = _mm_rcp_ps(_mm_add_ps(oneMinusGf, gfOverB));
        _mm_store_ps(&bounds[i],
                     _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(widened, total), _mm_mul_ps(narrowed, aGf)),
                                inverseDen));
    }
    return _mm_movemask_ps(inRange) == 0xF && _mm_movemask_ps(signs) == 0;
}

#if defined(OSTRAKEL_WIDE_KERNELS)
/// Eight tensions in single precision.
[[gnu::target("avx")]] inline __m256 eight(const double* from) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_loadu_pd(from))),
                                _mm256_cvtpd_ps(_mm256_loadu_pd(from + 4)), 1);
}

/// `boundsFourWide`, eight compartments at a time: the same operations in the same order, so
/// the same bounds, for half the instructions.
[[gnu::target("avx")]] bool
boundsEightWide(const TissueState::Compartments& pN2, const TissueState::Compartments& pHe,
                double gf, std::array<float, TissueState::compartmentCount>& bounds) {
    constexpr std::size_t groups = TissueState::compartmentCount / 8;
    const __m256 gfs = _mm256_set1_ps(static_cast<float>(gf));
    const __m256 oneMinusGf = _mm256_set1_ps(static_cast<float>(1.0 - gf));
    const __m256 widened = _mm256_set1_ps(widening);
    const __m256 narrowed = _mm256_set1_ps(narrowing);
    const __m256 least = _mm256_set1_ps(leastTotal);
    const __m256 most = _mm256_set1_ps(mostTotal);
    __m256 inRange = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    __m256 signs = _mm256_setzero_ps();
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t i = 8 * g;
        const __m256 n2 = eight(&pN2[i]);
        const __m256 he = eight(&pHe[i]);
        const __m256 total = _mm256_add_ps(n2, he);
        inRange = _mm256_and_ps(inRange, _mm256_and_ps(_mm256_cmp_ps(total, least, _CMP_GE_OQ),
                                                       _mm256_cmp_ps(total, most, _CMP_LE_OQ)));
        signs = _mm256_or_ps(signs, _mm256_or_ps(n2, he));
        const __m256 weightedA = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(&floats.n2A[i]), n2),
                                               _mm256_mul_ps(_mm256_load_ps(&floats.heA[i]), he));
        const __m256 weightedB = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(&floats.n2B[i]), n2),
                                               _mm256_mul_ps(_mm256_load_ps(&floats.heB[i]), he));
        const __m256 aGf = _mm256_mul_ps(gfs, _mm256_mul_ps(weightedA, _mm256_rcp_ps(total)));
        const __m256 gfOverB = _mm256_mul_ps(_mm256_mul_ps(gfs, total), _mm256_rcp_ps(weightedB));
        const __m256 inverseDen = _mm256_rcp_ps(_mm256_add_ps(oneMinusGf, gfOverB));
        _mm256_store_ps(&bounds[i], _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(widened, total),
                                                                _mm256_mul_ps(narrowed, aGf)),
                                                  inverseDen));
    }
    return _mm256_movemask_ps(inRange) == 0xFF && _mm256_movemask_ps(signs) == 0;
}
#endif

/// The bounds at the widest width this process runs.
[[gnu::always_inline]] inline bool
screenBounds(const TissueState::Compartments& pN2, const TissueState::Compartments& pHe, double gf,
             std::array<float, TissueState::compartmentCount>& bounds) {
#if defined(OSTRAKEL_WIDE_KERNELS)
    if (WideKernels::on()) {
        return boundsEightWide(pN2, pHe, gf, bounds);
    }
#endif
    return boundsFourWide(pN2, pHe, gf, bounds);
}

/// The ceiling `largest` finds over the exact formula, with the formula worked out only for the
/// compartments that may lead. Its four divisions per compartment cost more than the rest of a
/// ceiling, so the two compartments that led the last ceilings on this thread are worked out in
/// full, and every other compartment gets a cheap single-precision upper bound: only those whose
/// bound reaches the larger exact value are worked out too. The rest lie strictly below it, so
/// they can neither lead nor tie. The guesses steer only the work, never the answer. With a
/// floor in [1e-3, 2e4] bar, every bound below it proves the ceiling below it too, and nothing
/// is worked out in full: `below`. No ceiling when the state is outside the range the bound is
/// proven for (a tension negative or not a number, a total below 1e-3 bar or above 2e4 bar,
/// `gf` outside (0, 1]) or when neither guess tolerates more than 0 bar.
///
/// The bound: with tensions of at least 0 and gf in (0, 1], both terms of the denominator
/// (1 − gf and gf/b) and of P + a·gf are at least 0, so nothing cancels there. Each reciprocal
/// estimate errs by at most 1.5 × 2⁻¹² (3.7e-4) of its value and each single-precision step by
/// 6e-8, so (P − a·gf) / den comes out within 1.2e-3 × (P + a·gf) / den of the exact value; the
/// bound adds 0.004 × that scale, more than three times the error.
[[gnu::always_inline]] inline Screened screenedLargest(const TissueState::Compartments& pN2,
                                                       const TissueState::Compartments& pHe,
                                                       double gf, double floorBar) {
    if (!(gf > 0 && gf <= 1)) {
        return {};
    }
    // Consecutive ceilings of a plan mostly share their leading compartment, or take turns
    // between two (one state at two gradient factors): both last leaders are worked out.
    static thread_local std::array<std::size_t, 2> leaders{0, 1};
    const std::array<std::size_t, 2> guesses = leaders;
    const double firstGuess = tolerated(pN2[guesses[0]], pHe[guesses[0]], guesses[0], gf);
    const double secondGuess = tolerated(pN2[guesses[1]], pHe[guesses[1]], guesses[1], gf);
    alignas(32) std::array<float, TissueState::compartmentCount> bounds;
    if (!screenBounds(pN2, pHe, gf, bounds)) {
        return {};
    }
    constexpr std::size_t groups = TissueState::compartmentCount / 4;
    __m128 upper[groups];
    for (std::size_t g = 0; g < groups; ++g) {
        upper[g] = _mm_load_ps(&bounds[4 * g]);
    }
    if (floorBar >= 1e-3 && floorBar <= 2e4) {
        // Every exact value is at most its bound, and each bound lies below the floor (rounded to
        // single precision, then lowered by a millionth, it is below the floor asked): so does
        // the ceiling, whichever compartment would lead it.
        const __m128 below = _mm_set1_ps(static_cast<float>(floorBar) * (1.0F - 1e-6F));
        __m128 reaching = _mm_setzero_ps();
        for (const __m128 bound : upper) {
            reaching = _mm_or_ps(reaching, _mm_cmpge_ps(bound, below));
        }
        if (_mm_movemask_ps(reaching) == 0) {
            return {true, std::nullopt};
        }
    }
    TissueCeiling best{firstGuess, guesses[0]};
    if (secondGuess > firstGuess || (secondGuess == firstGuess && guesses[1] < guesses[0])) {
        best = {secondGuess, guesses[1]};
    }
    if (!(best.pressure > 0)) {
        return {};
    }
    // Just below the exact value in single precision, whichever way it rounded.
    const __m128 reach = _mm_set1_ps(static_cast<float>(best.pressure) * (1.0F - 1e-6F));
    for (std::size_t g = 0; g < groups; ++g) {
        auto open = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpge_ps(upper[g], reach)));
        while (open != 0) {
            const std::size_t i = 4 * g + static_cast<std::size_t>(__builtin_ctz(open));
            open &= open - 1;
            if (i == guesses[0] || i == guesses[1]) {
                continue;
            }
            const double value = tolerated(pN2[i], pHe[i], i, gf);
            if (value > best.pressure || (value == best.pressure && i < best.leadingTissue)) {
                best = {value, i};
            }
        }
    }
    if (best.leadingTissue != leaders[0]) {
        leaders = {best.leadingTissue, leaders[0]};
    }
    return {false, best};
}
#endif

/// The ceiling over all sixteen compartments worked out in full.
TissueCeiling fullLargest(const TissueState::Compartments& pN2,
                          const TissueState::Compartments& pHe, double gf) {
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

} // namespace

TissueCeiling ceilingPressure(const TissueState& state, double gf) {
    return ceilingPressure(state.pN2, state.pHe, gf);
}

TissueCeiling ceilingPressure(const TissueState::Compartments& pN2,
                              const TissueState::Compartments& pHe, double gf) {
    ++WorkCounters::counts.ceilings;
#if defined(__SSE2__)
    if (auto screened = screenedLargest(pN2, pHe, gf, 0).ceiling) {
        return *screened;
    }
#endif
    return fullLargest(pN2, pHe, gf);
}

std::optional<TissueCeiling> ceilingPressureAbove(const TissueState::Compartments& pN2,
                                                  const TissueState::Compartments& pHe, double gf,
                                                  double floorBar) {
    ++WorkCounters::counts.ceilings;
#if defined(__SSE2__)
    Screened screened = screenedLargest(pN2, pHe, gf, floorBar);
    if (screened.below) {
        return std::nullopt;
    }
    if (screened.ceiling) {
        return screened.ceiling;
    }
#endif
    return fullLargest(pN2, pHe, gf);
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
