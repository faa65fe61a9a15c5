// The inert-gas load of the sixteen tissue compartments and the bubble model's state.
#include "ostrakel/physics/tissue_state.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/physics/wide_kernels.hpp"
#include "ostrakel/physics/work_counters.hpp"
#include "ostrakel/physics/zhl16c.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#if defined(OSTRAKEL_WIDE_KERNELS)
#include <immintrin.h>
#endif

namespace ostrakel {

// Carries the nitrogen and helium tensions of the compartments through segments of constant or
// linearly changing inspired pressure, and checks, stores, reads and hashes the whole state.
// LoadingFactors holds a segment's exponentials, and termsOf works out what depends on its rates,
// either afresh or for the memo; the loadings then update the tensions in place, so segments must
// be applied in time order. The loadings of the state's own lists advance clockMin, those given
// separate lists do not. Loops index the ZHL16C tables by compartment, hence this check that both
// counts agree.
static_assert(TissueState::compartmentCount == ZHL16C::count);

namespace {

constexpr std::string_view tissueStateRecord = "TissueState";
// Shared by the constructor and loadingFractions, so a newly built state without helium has a
// loading of 1 at the same surface pressure and water vapour.
constexpr double airN2 = 0.79;

} // namespace

// Starts every compartment in balance with air at the surface: 1.0 bar and 0.0627 bar of water
// vapour give (1.0 − 0.0627) · 0.79 ≈ 0.7405 bar of nitrogen.
TissueState::TissueState(double surfacePressure, double waterVapour, const VPMBParams& vpm) {
    const double n2 = (surfacePressure - waterVapour) * airN2;
    pN2.fill(n2);
    onsetTension.fill(n2);
    regenRadiusN2.fill(vpm.critRadiusN2);
    regenRadiusHe.fill(vpm.critRadiusHe);
}

// Each factor is e^(−k·minutes), the part of the gap between tissue and inspired gas that is still
// open afterwards; after one half-time it is 0.5. The minutes are not checked here, because the
// loadings refuse unsuitable ones themselves.
LoadingFactors::LoadingFactors(double minutes_) : minutes(minutes_) {
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        n2[i] = std::exp(-ZHL16C::kN2Table[i] * minutes);
        he[i] = std::exp(-ZHL16C::kHeTable[i] * minutes);
    }
}

void TissueState::loadConstant(const InspiredGas& gas, double minutes) {
    // Written as a negation so that NaN is refused along with zero and negative times; state and
    // clock then stay as they were.
    if (!(minutes > 0)) {
        return;
    }
    loadConstant(gas, LoadingFactors(minutes));
}

namespace {

#if defined(OSTRAKEL_WIDE_KERNELS)
// The AVX forms of the two loadings below, four compartments at a time: the same operations on
// each element in the same order.

/// p + (inspired − p)·(1 − f) over one list.
[[gnu::target("avx")]] void constantWide(TissueState::Compartments& tensions, double inspired,
                                         const TissueState::Compartments& factors) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d gas = _mm256_set1_pd(inspired);
    // Steps of four need a compartment count divisible by four; otherwise the last load and store
    // would run past the end of the list.
    for (std::size_t i = 0; i < TissueState::compartmentCount; i += 4) {
        // Unaligned loads and stores, so the lists need no 32-byte alignment.
        const __m256d p = _mm256_loadu_pd(&tensions[i]);
        const __m256d uptake = _mm256_sub_pd(one, _mm256_loadu_pd(&factors[i]));
        // Multiply and add stay separate steps; a fused operation would round once instead of
        // twice and could differ from the scalar loop in the last bit.
        _mm256_storeu_pd(&tensions[i],
                         _mm256_add_pd(p, _mm256_mul_pd(_mm256_sub_pd(gas, p), uptake)));
    }
}

/// The memo's terms of one gas: r·(t − 1/k) and r/k.
[[gnu::target("avx")]] void termsWide(double rate, double minutes, const ZHL16C::Table& inverseK,
                                      const ZHL16C::Table& k, TissueState::Compartments& ramp,
                                      TissueState::Compartments& offset) {
    const __m256d r = _mm256_set1_pd(rate);
    const __m256d t = _mm256_set1_pd(minutes);
    for (std::size_t i = 0; i < TissueState::compartmentCount; i += 4) {
        _mm256_storeu_pd(&ramp[i],
                         _mm256_mul_pd(r, _mm256_sub_pd(t, _mm256_loadu_pd(&inverseK[i]))));
        // Divides by k rather than multiplying by the stored 1/k, which would round twice and no
        // longer match schreinerOffset.
        _mm256_storeu_pd(&offset[i], _mm256_div_pd(r, _mm256_loadu_pd(&k[i])));
    }
}

/// start + ramp − (start − p − offset)·decay over one list.
[[gnu::target("avx")]] void schreinerWide(TissueState::Compartments& tensions, double start,
                                          const TissueState::Compartments& ramp,
                                          const TissueState::Compartments& offset,
                                          const TissueState::Compartments& decay) {
    const __m256d from = _mm256_set1_pd(start);
    for (std::size_t i = 0; i < TissueState::compartmentCount; i += 4) {
        const __m256d p = _mm256_loadu_pd(&tensions[i]);
        // Subtracts the tension first and the offset second, the order in which schreiner
        // evaluates start − tension − offsetTerm.
        const __m256d gap = _mm256_sub_pd(_mm256_sub_pd(from, p), _mm256_loadu_pd(&offset[i]));
        _mm256_storeu_pd(&tensions[i],
                         _mm256_sub_pd(_mm256_add_pd(from, _mm256_loadu_pd(&ramp[i])),
                                       _mm256_mul_pd(gap, _mm256_loadu_pd(&decay[i]))));
    }
}
#endif

} // namespace

void TissueState::loadConstant(const InspiredGas& gas, const LoadingFactors& factors) {
    const double minutes = factors.minutes;
    if (!(minutes > 0)) {
        return;
    }
    ++WorkCounters::counts.tissueUpdates;
    // Advanced ahead of the branch because the wide path returns early.
    clockMin += minutes;
#if defined(OSTRAKEL_WIDE_KERNELS)
    // The wide functions are compiled for AVX whatever the rest of the build targets, so they may
    // be reached only behind this test.
    if (WideKernels::on()) {
        constantWide(pN2, gas.pN2, factors.n2);
        constantWide(pHe, gas.pHe, factors.he);
        return;
    }
#endif
    // Locals, so the compiler need not reload them after every store (it may then use vector
    // instructions, which round each element exactly as the scalar ones do).
    const double inspiredN2 = gas.pN2;
    const double inspiredHe = gas.pHe;
    for (std::size_t i = 0; i < compartmentCount; ++i) {
        // The gap closes by the part 1 − factor: a tension of 0.74 under 3.0 inspired with a
        // factor of 0.5 becomes 0.74 + 2.26 · 0.5 = 1.87.
        pN2[i] += (inspiredN2 - pN2[i]) * (1.0 - factors.n2[i]);
    }
    for (std::size_t i = 0; i < compartmentCount; ++i) {
        pHe[i] += (inspiredHe - pHe[i]) * (1.0 - factors.he[i]);
    }
}

namespace {

/// 1/k per compartment: the same doubles the division gives at run time.
constexpr ZHL16C::Table reciprocals(const ZHL16C::Table& rates) {
    ZHL16C::Table result{};
    for (std::size_t i = 0; i < ZHL16C::count; ++i) {
        result[i] = 1.0 / rates[i];
    }
    return result;
}
constexpr ZHL16C::Table inverseKN2 = reciprocals(ZHL16C::kN2Table);
constexpr ZHL16C::Table inverseKHe = reciprocals(ZHL16C::kHeTable);

// The Schreiner equation for one gas of one compartment, in three parts so that the memo's
// terms and a fresh evaluation round alike: start + r·(t − 1/k) − (start − p − r/k)·e^(−k·t).
double schreinerRamp(double rate, double minutes, double inverseK) {
    return rate * (minutes - inverseK);
}
double schreinerOffset(double rate, double k) {
    return rate / k;
}
/// `decay` = e^(−k·minutes).
double schreiner(double tension, double start, double rampTerm, double offsetTerm, double decay) {
    // With tension and start at 1, a rate of 0.5 per minute, k = 0.1 and 10 minutes, the ramp is
    // 0, the offset 5 and the decay about 0.368, which gives 1 + 5 · 0.368 ≈ 2.84 while the
    // inspired pressure has reached 6. At zero minutes the ramp cancels the offset and the old
    // tension comes back.
    return start + rampTerm - (start - tension - offsetTerm) * decay;
}

// Compares bits instead of values: 0.0 and −0.0 count as different keys, since their terms differ
// in sign, and a NaN key matches itself, so it can be found again.
bool sameKeyBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

// Works out the exponentials for this one call. Callers with several segments of equal length can
// build LoadingFactors once and use the other overloads.
void TissueState::loadLinear(const InspiredGas& start, const InspiredGas& end, double minutes) {
    if (!(minutes > 0)) {
        return;
    }
    loadLinear(start, end, LoadingFactors(minutes));
}

void TissueState::loadLinear(const InspiredGas& start, const InspiredGas& end,
                             const LoadingFactors& factors) {
    const double minutes = factors.minutes;
    if (!(minutes > 0)) {
        return;
    }
    // The overload for separate lists does not touch the clock, so it is advanced here, once per
    // segment.
    loadLinear(pN2, pHe, start, end, factors);
    clockMin += minutes;
}

void TissueState::loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                             const InspiredGas& end, const LoadingFactors& factors) {
    const double minutes = factors.minutes;
    // The rates below divide by minutes, so this guard is needed here whichever way the call comes
    // in.
    if (!(minutes > 0)) {
        return;
    }
    // Fresh terms and the memo's are worked out and applied alike, so the two round alike.
    LinearLoadMemo::Terms terms;
    // Equal start and end pressures give a rate of 0; ramp and offset then vanish and the formula
    // becomes start − (start − p) · decay, the constant loading.
    LinearLoadMemo::termsOf(terms, (end.pN2 - start.pN2) / minutes, (end.pHe - start.pHe) / minutes,
                            minutes);
    loadLinear(n2, he, start, terms, factors);
}

// Gives the same tensions as the overload without a memo; the memo only saves working out the
// terms again for a repeated pair of rates and time.
void TissueState::loadLinear(const InspiredGas& start, const InspiredGas& end,
                             const LoadingFactors& factors, LinearLoadMemo& memo) {
    const double minutes = factors.minutes;
    if (!(minutes > 0)) {
        return;
    }
    loadLinear(pN2, pHe, start, end, factors, memo);
    clockMin += minutes;
}

void TissueState::loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                             const InspiredGas& end, const LoadingFactors& factors,
                             LinearLoadMemo& memo) {
    const double minutes = factors.minutes;
    if (!(minutes > 0)) {
        return;
    }
    // The reference into the memo is used up within this call, before another lookup could
    // overwrite its slot.
    loadLinear(
        n2, he, start,
        memo.terms((end.pN2 - start.pN2) / minutes, (end.pHe - start.pHe) / minutes, minutes),
        factors);
}

// The common end of the list loadings. The terms and the factors must have been built for the same
// minutes; this is not checked, and a mismatch would give wrong tensions without any sign of it.
void TissueState::loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                             const LinearLoadMemo::Terms& terms, const LoadingFactors& factors) {
    if (!(factors.minutes > 0)) {
        return;
    }
    // Counts one update for both gases together, and none for a segment refused above.
    ++WorkCounters::counts.tissueUpdates;
#if defined(OSTRAKEL_WIDE_KERNELS)
    if (WideKernels::on()) {
        schreinerWide(n2, start.pN2, terms.rampN2, terms.offsetN2, factors.n2);
        schreinerWide(he, start.pHe, terms.rampHe, terms.offsetHe, factors.he);
        return;
    }
#endif
    // Locals, so the compiler need not reload them after every store.
    const double startN2 = start.pN2;
    const double startHe = start.pHe;
    for (std::size_t i = 0; i < compartmentCount; ++i) {
        n2[i] = schreiner(n2[i], startN2, terms.rampN2[i], terms.offsetN2[i], factors.n2[i]);
    }
    for (std::size_t i = 0; i < compartmentCount; ++i) {
        he[i] = schreiner(he[i], startHe, terms.rampHe[i], terms.offsetHe[i], factors.he[i]);
    }
}

// Loads a single compartment whose two tensions the caller holds. An index out of range leaves
// them unchanged, and neither the clock nor the work counter moves.
void TissueState::loadLinearCompartment(std::size_t i, double& n2, double& he,
                                        const InspiredGas& start,
                                        const LinearLoadMemo::Terms& terms,
                                        const LoadingFactors& factors) {
    if (!(factors.minutes > 0) || i >= compartmentCount) {
        return;
    }
    n2 = schreiner(n2, start.pN2, terms.rampN2[i], terms.offsetN2[i], factors.n2[i]);
    he = schreiner(he, start.pHe, terms.rampHe[i], terms.offsetHe[i], factors.he[i]);
}

// Works out the terms of compartment i alone, which spares filling whole lists when one
// compartment is wanted.
void TissueState::loadLinearCompartment(std::size_t i, double& n2, double& he,
                                        const InspiredGas& start, const InspiredGas& end,
                                        const LoadingFactors& factors) {
    const double minutes = factors.minutes;
    if (!(minutes > 0) || i >= compartmentCount) {
        return;
    }
    // The very operations the whole lists' loading applies to element i.
    const double rateN2 = (end.pN2 - start.pN2) / minutes;
    const double rateHe = (end.pHe - start.pHe) / minutes;
    // The ramp takes the stored 1/k and the offset divides by k, just as termsOf does; exchanging
    // one for the other could change the last bit.
    n2 = schreiner(n2, start.pN2, schreinerRamp(rateN2, minutes, inverseKN2[i]),
                   schreinerOffset(rateN2, ZHL16C::kN2Table[i]), factors.n2[i]);
    he = schreiner(he, start.pHe, schreinerRamp(rateHe, minutes, inverseKHe[i]),
                   schreinerOffset(rateHe, ZHL16C::kHeTable[i]), factors.he[i]);
}

// Looks the key up among the filled entries and on a miss replaces the oldest one. The reference
// points into the memo and holds its values only until a later miss reuses the slot. A miss writes
// to the memo, so one memo must not serve two threads at once.
const LinearLoadMemo::Terms& LinearLoadMemo::terms(double rateN2, double rateHe, double minutes) {
    for (std::size_t j = 0; j < used_; ++j) {
        const Terms& entry = entries_[j];
        if (sameKeyBits(entry.rateN2, rateN2) && sameKeyBits(entry.rateHe, rateHe) &&
            sameKeyBits(entry.minutes, minutes)) {
            return entry;
        }
    }
    const std::size_t index = next_;
    // The slots form a ring. With three of them, misses would fill 0, 1 and 2, and the fourth
    // would overwrite slot 0.
    next_ = (index + 1) % entries_.size();
    // Grows while the ring first fills and then stays at the full size: after the wrap index + 1
    // is small again, and max keeps the later entries searchable.
    used_ = std::max(used_, index + 1);
    Terms& slot = entries_[index];
    termsOf(slot, rateN2, rateHe, minutes);
    return slot;
}

void LinearLoadMemo::termsOf(Terms& into, double rateN2, double rateHe, double minutes) {
    // The key is stored beside its terms, because the lookup in terms compares exactly these three
    // values.
    into.rateN2 = rateN2;
    into.rateHe = rateHe;
    into.minutes = minutes;
#if defined(OSTRAKEL_WIDE_KERNELS)
    if (WideKernels::on()) {
        termsWide(rateN2, minutes, inverseKN2, ZHL16C::kN2Table, into.rampN2, into.offsetN2);
        termsWide(rateHe, minutes, inverseKHe, ZHL16C::kHeTable, into.rampHe, into.offsetHe);
        return;
    }
#endif
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        into.rampN2[i] = schreinerRamp(rateN2, minutes, inverseKN2[i]);
        into.offsetN2[i] = schreinerOffset(rateN2, ZHL16C::kN2Table[i]);
        into.rampHe[i] = schreinerRamp(rateHe, minutes, inverseKHe[i]);
        into.offsetHe[i] = schreinerOffset(rateHe, ZHL16C::kHeTable[i]);
    }
}

// Total inert gas of each compartment relative to saturation with air at the surface: 1 is
// balance, and a sum of 1.48 against 0.74 gives 2. The surface pressure has to lie above the water
// vapour for the ratio to have this meaning.
TissueState::Compartments TissueState::loadingFractions(double surfacePressure,
                                                        double waterVapour) const {
    const double saturated = (surfacePressure - waterVapour) * airN2;
    Compartments fractions;
    for (std::size_t i = 0; i < compartmentCount; ++i) {
        fractions[i] = (pN2[i] + pHe[i]) / saturated;
    }
    return fractions;
}

namespace {

// Without early exits, so that the compiler checks several values at a time: every plan checks
// its start state. A value that is not a number fails both comparisons; an infinite one, the
// range.
bool listInRange(const TissueState::Compartments& values) {
    bool inRange = true;
    for (const double value : values) {
        // The lower bound is slightly below zero so that a tiny negative value, such as rounding
        // can leave, does not spoil the state: −1e-9 passes and −1e-7 fails.
        inRange &= (value >= -1e-8) & (value <= 1e6);
    }
    return inRange;
}

// Stricter than the range check, which lets 0 and tiny negative values through; a radius of 0 or
// NaN fails here.
bool radiiPositive(const TissueState::Compartments& radii) {
    bool positive = true;
    for (const double radius : radii) {
        positive &= radius > 0;
    }
    return positive;
}

// Unlike the lists there is no slack below zero, and the upper limit is ten times higher.
bool scalarInRange(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1e7;
}

} // namespace

// The shape flag comes first, so a state read from lists of the wrong length is refused without
// looking at its numbers. The radii go through both checks, for the upper limit and for being
// above zero.
bool TissueState::isValid() const {
    return wellShaped && listInRange(pN2) && listInRange(pHe) && listInRange(maxCrushN2) &&
           listInRange(maxCrushHe) && listInRange(onsetTension) && listInRange(regenRadiusN2) &&
           listInRange(regenRadiusHe) && listInRange(initialGradN2) && listInRange(initialGradHe) &&
           listInRange(allowedGradN2) && listInRange(allowedGradHe) &&
           radiiPositive(regenRadiusN2) && radiiPositive(regenRadiusHe) &&
           scalarInRange(maxAmbient) && scalarInRange(firstCeilingPressure) &&
           scalarInRange(maxBottomCeilingPressure) && scalarInRange(clockMin);
}

namespace {

std::string elementName(std::string_view member, std::size_t index) {
    return std::string(member) + "[" + std::to_string(index) + "]";
}

void putList(nlohmann::json& json, const char* member, const TissueState::Compartments& values) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (!std::isfinite(values[index])) {
            // JSON has no form for NaN or infinity, so writing fails and names the place, as in
            // "TissueState.pN2[3]: not a finite number". Indices count from zero.
            throw EncodingError(std::string(tissueStateRecord) + "." + elementName(member, index) +
                                ": not a finite number");
        }
        list.push_back(values[index]);
    }
    json[member] = std::move(list);
}

/// Reads one list into `out`; false when it did not hold exactly 16 numbers. Such a list is
/// read as 16 × `missingEntry`: which of its numbers belong to which compartment is unknown,
/// and it must stay unusable when the state is written back.
bool readList(const nlohmann::json& object, std::string_view member,
              TissueState::Compartments& out) {
    const auto& list = detail::arrayValue(detail::requireMember(object, tissueStateRecord, member),
                                          tissueStateRecord, member);
    std::size_t index = 0;
    // Runs through the whole list even past the sixteenth number, so index ends as the true length
    // and an unsuitable extra element is still reported.
    for (const auto& element : list) {
        if (!element.is_number()) {
            detail::failMember(tissueStateRecord, elementName(member, index), "not a number");
        }
        const double number = element.get<double>();
        if (!std::isfinite(number)) {
            detail::failMember(tissueStateRecord, elementName(member, index),
                               "not a finite number");
        }
        // Surplus numbers are counted but not stored, which keeps the write inside the array.
        if (index < out.size()) {
            out[index] = number;
        }
        ++index;
    }
    // 15 or 17 numbers, or an empty list, end here: a wrong length is only flagged to the caller,
    // while an unsuitable element is reported through failMember.
    if (index != out.size()) {
        out.fill(TissueState::missingEntry);
        return false;
    }
    return true;
}

} // namespace

// The member names must match those in tissueStateFromJson, which asks for each of them.
// wellShaped is not written; lists that were misread carry missingEntry instead.
nlohmann::json toJson(const TissueState& state) {
    nlohmann::json json = nlohmann::json::object();
    putList(json, "pN2", state.pN2);
    putList(json, "pHe", state.pHe);
    putList(json, "maxCrushN2", state.maxCrushN2);
    putList(json, "maxCrushHe", state.maxCrushHe);
    putList(json, "onsetTension", state.onsetTension);
    detail::putNumber(json, "maxAmbient", state.maxAmbient, tissueStateRecord);
    putList(json, "regenRadiusN2", state.regenRadiusN2);
    putList(json, "regenRadiusHe", state.regenRadiusHe);
    putList(json, "initialGradN2", state.initialGradN2);
    putList(json, "initialGradHe", state.initialGradHe);
    putList(json, "allowedGradN2", state.allowedGradN2);
    putList(json, "allowedGradHe", state.allowedGradHe);
    detail::putNumber(json, "firstCeilingPressure", state.firstCeilingPressure, tissueStateRecord);
    detail::putNumber(json, "maxBottomCeilingPressure", state.maxBottomCeilingPressure,
                      tissueStateRecord);
    detail::putNumber(json, "clockMin", state.clockMin, tissueStateRecord);
    return json;
}

TissueState tissueStateFromJson(const nlohmann::json& json) {
    detail::requireObject(json, tissueStateRecord);
    TissueState state;
    bool shaped = true;
    const auto list = [&json, &shaped](std::string_view member, TissueState::Compartments& out) {
        // readList has to stand on the left: with shaped first, one misshapen list would stop the
        // later ones from being read, and they would keep their initial values.
        shaped = readList(json, member, out) && shaped;
    };
    const auto number = [&json](std::string_view member) {
        return detail::requireNumber(json, tissueStateRecord, member);
    };
    list("pN2", state.pN2);
    list("pHe", state.pHe);
    list("maxCrushN2", state.maxCrushN2);
    list("maxCrushHe", state.maxCrushHe);
    list("onsetTension", state.onsetTension);
    state.maxAmbient = number("maxAmbient");
    list("regenRadiusN2", state.regenRadiusN2);
    list("regenRadiusHe", state.regenRadiusHe);
    list("initialGradN2", state.initialGradN2);
    list("initialGradHe", state.initialGradHe);
    list("allowedGradN2", state.allowedGradN2);
    list("allowedGradHe", state.allowedGradHe);
    state.firstCeilingPressure = number("firstCeilingPressure");
    state.maxBottomCeilingPressure = number("maxBottomCeilingPressure");
    state.clockMin = number("clockMin");
    // Set from all the lists together, so a single one of the wrong length makes isValid refuse
    // the state.
    state.wellShaped = shaped;
    return state;
}

namespace {

void hashCompartments(std::size_t& seed, const TissueState::Compartments& values) {
    for (double value : values) {
        hashCombine(seed, hashDouble(value));
    }
}

// Takes in the lists, the scalars and the shape flag. A member hashed here must also count in
// equality, or equal states could land in different buckets.
std::size_t hashTissueState(const TissueState& state) noexcept {
    std::size_t seed = 0;
    hashCompartments(seed, state.pN2);
    hashCompartments(seed, state.pHe);
    hashCompartments(seed, state.maxCrushN2);
    hashCompartments(seed, state.maxCrushHe);
    hashCompartments(seed, state.onsetTension);
    hashCombine(seed, hashDouble(state.maxAmbient));
    hashCompartments(seed, state.regenRadiusN2);
    hashCompartments(seed, state.regenRadiusHe);
    hashCompartments(seed, state.initialGradN2);
    hashCompartments(seed, state.initialGradHe);
    hashCompartments(seed, state.allowedGradN2);
    hashCompartments(seed, state.allowedGradHe);
    hashCombine(seed, hashDouble(state.firstCeilingPressure));
    hashCombine(seed, hashDouble(state.maxBottomCeilingPressure));
    hashCombine(seed, hashDouble(state.clockMin));
    hashCombine(seed, state.wellShaped ? 1u : 0u);
    return seed;
}

} // namespace

} // namespace ostrakel

std::size_t
std::hash<ostrakel::TissueState>::operator()(const ostrakel::TissueState& state) const noexcept {
    return ostrakel::hashTissueState(state);
}
