// The VPM-B bubble model: crushing, regeneration, gradients and Boyle-compensated ceilings.
#include "ostrakel/deco/vpmb.hpp"

#include "ostrakel/physics/work_counters.hpp"
#include "ostrakel/physics/zhl16c.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace ostrakel::VPMB {

namespace {

constexpr std::size_t count = TissueState::compartmentCount;
constexpr double sqrt3 = 1.7320508075688772;
constexpr double cbrt18 = 2.6207413942088964;        // 2^(1/3)·3^(2/3)
constexpr double cbrtTwoThirds = 0.8735804647362989; // (2/3)^(1/3)
constexpr double third = 0.3333333333333333;
constexpr int maxCeilingPasses = 50;
constexpr double ceilingSettled = 0.01;
constexpr double airN2 = 0.79;

/// Crushing pressure of an impermeable nucleus at ambient `pressure`: the gas inside keeps its
/// amount from the onset of impermeability, so its radius r solves r³ − b·r² − q = 0.
double impermeableCrushing(double pressure, double onset, double radius, double skin,
                           double gradientOfImperm) {
    const double onsetRadius = 1.0 / (1.0 / radius + gradientOfImperm / skin);
    const double amount = onsetRadius * onsetRadius * onsetRadius * onset;
    const double r = pressure - gradientOfImperm + skin / onsetRadius;
    const double b = skin / r;
    const double q = amount / r;
    const double discriminant = q * (27.0 * q + 4.0 * b * b * b);
    if (discriminant < 0) {
        return pressure - onset;
    }
    const double f = std::pow(b * b * b + 1.5 * (sqrt3 * std::sqrt(discriminant) + 9.0 * q), third);
    const double root = (b + b * b / f + f) / 3.0;
    if (root > 0) {
        return pressure - amount / (root * root * root);
    }
    return pressure - onset;
}

/// The positive root of x³ − k·x − k·e = 0: the gradient at estimate `e` that keeps the bubble
/// volume it has at the first ceiling (k from the gradient there).
double boyleGradient(double k, double e) {
    if (k == 0) {
        return 0.0; // x³ = 0; the closed forms below would divide 0 by 0
    }
    const double delta = 27.0 * k * k * e * e - 4.0 * k * k * k;
    if (delta < 0) {
        return 2.0 * std::sqrt(k / 3.0) * std::cos(std::acos(1.5 * e * std::sqrt(3.0 / k)) / 3.0);
    }
    const double c = std::pow(9.0 * k * e + std::sqrt(3.0 * delta), third);
    return c / cbrt18 + cbrtTwoThirds * k / c;
}

double crushedRadius(double radius, double crushing, double skin) {
    return 1.0 / (1.0 / radius + crushing / skin);
}

/// A gas's allowed gradient relaxed over phase volume time `u`.
double relaxedGradient(double initial, double crushing, double u, const VPMBParams& p) {
    const double f = p.critVolumeLambda * p.gamma / (u * p.gammaC);
    const double b = initial + f;
    const double q =
        4.0 * crushing * p.gamma * p.gamma * p.critVolumeLambda / (p.gammaC * p.gammaC * u);
    const double square = b * b - q;
    return (b + std::sqrt(square > 0 ? square : 0.0)) / 2.0;
}

/// `std::fmax` written out so it inlines: the larger value, or the one that is a number when
/// the other is not; of two equal values the second, as the library's own gives.
double largerOf(double x, double y) {
    return (x > y || std::isnan(y)) ? x : y;
}

/// Every value finite and not negative, in one pass without early exits.
bool plainValues(const TissueState::Compartments& values) {
    bool plain = true;
    for (const double v : values) {
        plain &= std::isfinite(v) & (v >= 0);
    }
    return plain;
}

} // namespace

void updateCrushingPressure(TissueState& state, double ambient, const VPMBParams& p) {
    // On every ascent and stop all compartments stay permeable: each records its onset tension
    // and the plain gradient, in one pass without branches that the compiler can run in lanes.
    TissueState::Compartments tensions;
    bool permeable = true;
    for (std::size_t i = 0; i < count; ++i) {
        tensions[i] = state.pN2[i] + state.pHe[i] + p.otherGases;
        permeable &= ambient - tensions[i] <= p.gradientOfImperm;
    }
    if (permeable) {
        for (std::size_t i = 0; i < count; ++i) {
            const double gradient = ambient - tensions[i];
            state.onsetTension[i] = tensions[i];
            state.maxCrushN2[i] = largerOf(state.maxCrushN2[i], gradient);
            state.maxCrushHe[i] = largerOf(state.maxCrushHe[i], gradient);
        }
        if (ambient > state.maxAmbient) {
            state.maxAmbient = ambient;
        }
        return;
    }
    const double skin = 2.0 * (p.gammaC - p.gamma);
    const double radiusN2 = p.scaledRadiusN2();
    const double radiusHe = p.scaledRadiusHe();
    for (std::size_t i = 0; i < count; ++i) {
        const double tension = state.pN2[i] + state.pHe[i] + p.otherGases;
        const double gradient = ambient - tension;
        double crushN2 = gradient;
        double crushHe = gradient;
        if (gradient <= p.gradientOfImperm) {
            state.onsetTension[i] = tension;
        } else {
            if (ambient <= state.maxAmbient) {
                return;
            }
            const double onset = state.onsetTension[i];
            crushN2 = impermeableCrushing(ambient, onset, radiusN2, skin, p.gradientOfImperm);
            crushHe = impermeableCrushing(ambient, onset, radiusHe, skin, p.gradientOfImperm);
        }
        // The stored value is kept against a NaN result.
        state.maxCrushN2[i] = largerOf(state.maxCrushN2[i], crushN2);
        state.maxCrushHe[i] = largerOf(state.maxCrushHe[i], crushHe);
    }
    if (ambient > state.maxAmbient) {
        state.maxAmbient = ambient;
    }
}

void nuclearRegeneration(TissueState& state, const VPMBParams& p) {
    const double skin = 2.0 * (p.gammaC - p.gamma);
    const double radiusN2 = p.scaledRadiusN2();
    const double radiusHe = p.scaledRadiusHe();
    const double regenerated = 1.0 - std::exp(-state.clockMin / p.regenerationTime);
    for (std::size_t i = 0; i < count; ++i) {
        const double crushedN2 = crushedRadius(radiusN2, state.maxCrushN2[i], skin);
        const double crushedHe = crushedRadius(radiusHe, state.maxCrushHe[i], skin);
        state.regenRadiusN2[i] = crushedN2 + (radiusN2 - crushedN2) * regenerated;
        state.regenRadiusHe[i] = crushedHe + (radiusHe - crushedHe) * regenerated;
    }
}

void startGradient(TissueState& state, const VPMBParams& p) {
    const double factor = 2.0 * p.gamma * (p.gammaC - p.gamma) / p.gammaC;
    for (std::size_t i = 0; i < count; ++i) {
        state.initialGradN2[i] = factor / state.regenRadiusN2[i];
        state.initialGradHe[i] = factor / state.regenRadiusHe[i];
    }
    state.allowedGradN2 = state.initialGradN2;
    state.allowedGradHe = state.initialGradHe;
}

namespace {

/// The Boyle factors of one set of allowed gradients at the first ceiling.
void boyleFactors(const TissueState& state, TissueState::Compartments& kN2,
                  TissueState::Compartments& kHe) {
    const double firstCeiling = state.firstCeilingPressure;
    for (std::size_t i = 0; i < count; ++i) {
        const double gN2 = state.allowedGradN2[i];
        const double gHe = state.allowedGradHe[i];
        kN2[i] = gN2 * gN2 * gN2 / (gN2 + firstCeiling);
        kHe[i] = gHe * gHe * gHe / (gHe + firstCeiling);
    }
}

/// What one pass of the ceiling iteration found: the largest tolerated pressure (from 0) and
/// the compartment that leads, or, when `finite` is false, the first compartment whose
/// tolerated pressure is not finite.
struct PassResult {
    bool finite;
    double result;
    std::size_t leading;
};

/// One pass over the sixteen compartments in order; `gradients(i)` gives the pair of gradients
/// of compartment i in force.
template <typename Gradients>
PassResult fullPass(const TissueState& state, const VPMBParams& p, std::size_t leading,
                    Gradients&& gradients) {
    double result = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [gN2, gHe] = gradients(i);
        const double total = state.pN2[i] + state.pHe[i];
        const double weighted = total > 0 ? (state.pN2[i] * gN2 + state.pHe[i] * gHe) / total : gN2;
        const double tolerated = total + p.otherGases - weighted;
        if (!std::isfinite(tolerated)) {
            return {false, 0, i};
        }
        if (tolerated >= result) {
            result = tolerated;
            leading = i;
        }
    }
    return {true, result, leading};
}

/// How far the second pass must lie beyond the pressure asked about before it answers for
/// the whole iteration; far more than the rounding of the passes.
constexpr double decisionMargin = 1e-6;

/// The ceiling iteration; `pass(boyle, estimate, leading)` runs one pass. With a `decideAt`
/// pressure it may stop after the second pass with that pass's result, when the result the
/// iteration would end with is known to lie on the same side of `decideAt`.
///
/// Why that is known: a pass's result is a non-increasing function of the estimate (the
/// compensated gradients grow with it and reach the plain ones at the first ceiling), so the
/// estimates alternate around the fixed point. When the first pass lies at or below the
/// ambient pressure it started from, and the second below `decideAt`, every later estimate
/// lies at or below the second; when the first lies at or above and the second above, every
/// later one lies at or above it. Whatever pass the iteration ends in, its result is such an
/// estimate.
///
/// `early(above, from, next, leader)` may settle the same question one pass sooner: after a first
/// compensated pass from `from` to a result `next` on the side of it that `above` says, it gives
/// a bound on the second pass's result without working that pass out (a lower bound when
/// `above`, else an upper one), or nothing. A bound beyond `decideAt` answers as the second
/// pass itself would, and the first result, which lies beyond the second, is given.
template <typename Pass, typename Early>
TissueCeiling iterateCeiling(const TissueState& state, double ambient, Pass&& pass,
                             std::optional<double> decideAt, Early&& early) {
    const double firstCeiling = state.firstCeilingPressure;
    double estimate = ambient;
    double firstResult = 0;
    std::size_t leading = 0;
    for (int n = 1;; ++n) {
        const bool boyle = firstCeiling > 0 && estimate < firstCeiling;
        const PassResult found = pass(boyle, estimate, leading);
        if (!found.finite) {
            return {std::numeric_limits<double>::infinity(), found.leading};
        }
        leading = found.leading;
        if (std::abs(found.result - estimate) > ceilingSettled && n < maxCeilingPasses) {
            // An uncompensated pass reads no estimate: when the next one would not compensate
            // either, it would repeat this result and leader exactly, and the iteration end.
            if (!boyle && !(firstCeiling > 0 && found.result < firstCeiling)) {
                return {found.result, leading};
            }
            if (decideAt && n == 1) {
                firstResult = found.result;
                const bool nextBoyle = found.result < firstCeiling;
                if (boyle && nextBoyle) {
                    const bool above = found.result >= ambient;
                    const std::optional<double> bound =
                        early(above, estimate, found.result, found.leading);
                    if (bound && (above ? *bound > *decideAt + decisionMargin
                                        : *bound < *decideAt - decisionMargin)) {
                        return {found.result, leading};
                    }
                }
            } else if (decideAt && n == 2) {
                const bool below =
                    firstResult <= ambient && found.result < *decideAt - decisionMargin;
                const bool above =
                    firstResult >= ambient && found.result > *decideAt + decisionMargin;
                if (below || above) {
                    return {found.result, leading};
                }
            }
            estimate = found.result;
            continue;
        }
        return {found.result, leading};
    }
}

} // namespace

TissueCeiling ceilingPressure(const TissueState& state, double ambient, const VPMBParams& p) {
    ++WorkCounters::counts.ceilings;
    // Left unset: most calls never compensate, and every element is written before it is read.
    TissueState::Compartments kN2;
    TissueState::Compartments kHe;
    TissueState::Compartments gN2;
    TissueState::Compartments gHe;
    bool factorsReady = false;
    return iterateCeiling(
        state, ambient,
        [&](bool boyle, double estimate, std::size_t leading) {
            if (!boyle) {
                return fullPass(state, p, leading, [&](std::size_t i) {
                    return std::pair{state.allowedGradN2[i], state.allowedGradHe[i]};
                });
            }
            if (!factorsReady) {
                boyleFactors(state, kN2, kHe);
                factorsReady = true;
            }
            for (std::size_t i = 0; i < count; ++i) {
                gN2[i] = boyleGradient(kN2[i], estimate);
                gHe[i] = boyleGradient(kHe[i], estimate);
            }
            return fullPass(state, p, leading, [&](std::size_t i) {
                return std::pair{gN2[i], gHe[i]};
            });
        },
        std::nullopt, [](bool, double, double, std::size_t) { return std::optional<double>(); });
}

void BoyleMemo::serve(const TissueState& state) {
    // Bit patterns need not match: equal doubles give equal factors (a zero gradient of either
    // sign gives a zero gradient), and a NaN never matches, so it is solved afresh each time.
    if (state.firstCeilingPressure == firstCeiling_ && state.allowedGradN2 == gradN2_ &&
        state.allowedGradHe == gradHe_) {
        return;
    }
    firstCeiling_ = state.firstCeilingPressure;
    gradN2_ = state.allowedGradN2;
    gradHe_ = state.allowedGradHe;
    boyleFactors(state, kN2_, kHe_);
    // Finite factors of at least 0 give finite roots of at least 0 at any finite estimate of at
    // least 0, which is what lets a pass leave compartments out.
    const auto plain = [](const TissueState::Compartments& values) {
        return std::all_of(values.begin(), values.end(),
                           [](double v) { return std::isfinite(v) && v >= 0; });
    };
    plainFactors_ = std::isfinite(firstCeiling_) && plain(kN2_) && plain(kHe_);
    plainGradients_ = plain(gradN2_) && plain(gradHe_);
    for (std::size_t i = 0; i < count; ++i) {
        sqrtKN2_[i] = std::sqrt(kN2_[i]);
        sqrtKHe_[i] = std::sqrt(kHe_[i]);
    }
    for (Solved& entry : solved_) {
        entry.estimate = std::numeric_limits<double>::quiet_NaN();
    }
}

BoyleMemo::Solved& BoyleMemo::at(double estimate, bool opening) {
    for (Solved& entry : solved_) {
        if (entry.estimate == estimate) {
            return entry;
        }
    }
    std::size_t& next = opening ? nextOpening_ : nextLater_;
    Solved& entry = solved_[next];
    ++next;
    if (opening && next == openingSlots) {
        next = 0;
    } else if (!opening && next == solved_.size()) {
        next = openingSlots;
    }
    entry.estimate = estimate;
    entry.readyN2 = 0;
    entry.readyHe = 0;
    entry.n2 = sqrtKN2_;
    entry.he = sqrtKHe_;
    return entry;
}

double BoyleMemo::belowAt(double estimate, std::size_t i, std::uint32_t Solved::*ready,
                          TissueState::Compartments Solved::*roots,
                          const TissueState::Compartments& sqrtK) const {
    const auto bit = static_cast<std::uint32_t>(1U << i);
    const double floor = sqrtK[i];
    double bound = floor;
    for (const Solved& other : solved_) {
        if (!(other.*ready & bit)) {
            continue;
        }
        const double root = (other.*roots)[i];
        // A NaN estimate (an entry not in use) never compares.
        if (other.estimate <= estimate) {
            bound = std::max(bound, root * (1.0 - 1e-9));
        } else if (other.estimate > estimate) {
            // The root is concave in the estimate, so it lies above the chord from √k at 0.
            const double chord = floor + (root - floor) * (estimate / other.estimate);
            bound = std::max(bound, chord * (1.0 - 1e-9));
        }
    }
    return bound;
}

std::optional<double> BoyleMemo::above(const Solved& entry, std::size_t i, double estimate,
                                       std::uint32_t ready, const TissueState::Compartments& roots,
                                       const TissueState::Compartments& k) {
    if (!(ready & static_cast<std::uint32_t>(1U << i)) || !(estimate >= entry.estimate)) {
        return std::nullopt;
    }
    if (k[i] == 0) {
        return 0.0; // the root is 0 at every estimate
    }
    const double x = roots[i];
    const double slope = k[i] / (3.0 * x * x - k[i]);
    const double bound = (x + slope * (estimate - entry.estimate)) * (1.0 + 1e-9);
    if (!(slope >= 0) || !std::isfinite(bound)) {
        return std::nullopt;
    }
    return bound;
}

double BoyleMemo::n2(Solved& entry, std::size_t i) const {
    const auto bit = static_cast<std::uint32_t>(1U << i);
    if (!(entry.readyN2 & bit)) {
        entry.n2[i] = boyleGradient(kN2_[i], entry.estimate);
        entry.readyN2 |= bit;
    }
    return entry.n2[i];
}

double BoyleMemo::he(Solved& entry, std::size_t i) const {
    const auto bit = static_cast<std::uint32_t>(1U << i);
    if (!(entry.readyHe & bit)) {
        entry.he[i] = boyleGradient(kHe_[i], entry.estimate);
        entry.readyHe |= bit;
    }
    return entry.he[i];
}

namespace {

/// What the bounds of a compensated pass read of one state, the same in every pass of one
/// ceiling: a compartment's tensions plus the other gases, each gas's share of its weighted
/// gradient, and the part of the widening that does not depend on the bound.
struct PassBounds {
    TissueState::Compartments tension;
    TissueState::Compartments shareN2;
    TissueState::Compartments shareHe;
    TissueState::Compartments margin;

    /// Reads `state`; until then the bounds hold nothing (most ceilings never compensate).
    void read(const TissueState& state, const VPMBParams& p) {
        for (std::size_t i = 0; i < count; ++i) {
            const double n2 = state.pN2[i];
            const double he = state.pHe[i];
            const double total = n2 + he;
            tension[i] = total + p.otherGases;
            // One division for both shares: the widening covers the rounding either way.
            const double inverse = total > 0 ? 1.0 / total : 0.0;
            shareN2[i] = total > 0 ? n2 * inverse : 1.0;
            shareHe[i] = he * inverse;
            margin[i] = 1e-12 * (n2 + he + p.otherGases + 1.0);
        }
    }

    /// A bound on compartment i's tolerated pressure from gradients no larger than the
    /// compensated ones (finite, at least 0): the same sum with smaller gradients is never
    /// smaller, and the widening, far more than the rounding of either sum or of the shares,
    /// covers the difference in the order of the operations.
    double upper(std::size_t i, double gN2, double gHe) const {
        const double bound = tension[i] - (shareN2[i] * gN2 + shareHe[i] * gHe);
        return bound + (1e-12 * std::abs(bound) + margin[i]);
    }
    /// As `upper`, the other way: a bound from below from gradients no smaller than the
    /// compensated ones.
    double lower(std::size_t i, double gN2, double gHe) const {
        const double bound = tension[i] - (shareN2[i] * gN2 + shareHe[i] * gHe);
        return bound - (1e-12 * std::abs(bound) + margin[i]);
    }
};

/// A value no larger than compartment i's compensated gradients at `estimate`, below the
/// estimate of `from`, from that entry alone: the chord from √k at 0 to the root held there (the
/// root is concave in the estimate), less the held roots' margin; else √k. Where it does not
/// decide, `BoyleMemo::n2BelowAt` looks through every entry.
std::pair<double, double> chordsBelow(const BoyleMemo& memo, const BoyleMemo::Solved& from,
                                      std::size_t i, double estimate) {
    const auto chord = [&](bool ready, double root, double floor) {
        if (!ready || !(estimate < from.estimate)) {
            return floor;
        }
        return std::max(floor,
                        (floor + (root - floor) * (estimate / from.estimate)) * (1.0 - 1e-9));
    };
    const auto bit = static_cast<std::uint32_t>(1U << i);
    return {chord((from.readyN2 & bit) != 0, from.n2[i], memo.n2Floor(i)),
            chord((from.readyHe & bit) != 0, from.he[i], memo.heFloor(i))};
}

/// Every compartment's tolerated pressure through gradients no larger than its compensated ones
/// at `estimate` (below the estimate of `from`): the largest, or nothing when one reaches `limit`.
std::optional<double> largestBelow(const TissueState& state, const BoyleMemo& memo,
                                   const BoyleMemo::Solved& from, const PassBounds& bounds,
                                   double estimate, double limit) {
    double largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool helium = state.pHe[i] != 0;
        // √k first, which mostly decides; then the chord to the root at `from`; then every
        // root held.
        double bound = bounds.upper(i, memo.n2Floor(i), helium ? memo.heFloor(i) : 0.0);
        if (!(bound < limit)) {
            const auto [chordN2, chordHe] = chordsBelow(memo, from, i, estimate);
            bound = bounds.upper(i, chordN2, helium ? chordHe : 0.0);
        }
        if (!(bound < limit)) {
            bound = bounds.upper(i, memo.n2BelowAt(estimate, i),
                                 helium ? memo.heBelowAt(estimate, i) : 0.0);
            if (!(bound < limit)) {
                return std::nullopt;
            }
        }
        largest = std::max(largest, bound);
    }
    return largest;
}

/// A bound on the result of a compensated pass at `next` from the roots held at `from`, where the
/// pass before led with `leader` (see `iterateCeiling`): above `from`, the leader's tolerated
/// pressure through gradients no smaller than the roots at `next`, which the pass's largest
/// value is never below; below it, the largest of every compartment's bound through gradients
/// no larger, or nothing when one of them reaches `limit` and the bound could not decide.
std::optional<double> nextPassBound(const TissueState& state, const BoyleMemo& memo,
                                    const BoyleMemo::Solved& from, std::size_t leader,
                                    const PassBounds& bounds, bool above, double next,
                                    double limit) {
    if (above) {
        if (leader >= count) {
            return std::nullopt;
        }
        const std::optional<double> gN2 = memo.n2Above(from, leader, next);
        const std::optional<double> gHe =
            state.pHe[leader] != 0 ? memo.heAbove(from, leader, next) : std::optional(0.0);
        if (!gN2 || !gHe) {
            return std::nullopt;
        }
        return bounds.lower(leader, *gN2, *gHe);
    }
    return largestBelow(state, memo, from, bounds, next, limit);
}

/// A compensated pass that works out only the compartments that can lead: a tolerated pressure
/// is the total tension plus the other gases less a weighted gradient, and with gradients known
/// to be no larger (`BoyleMemo::n2Below`) it has an upper bound, so a compartment whose bound
/// lies below the largest tolerated pressure already found can neither lead nor tie. The
/// compartment that led the memo's last pass goes first, else the one with the largest bound; any
/// order gives the same answer. The leader is the last compartment with the
/// largest value, as in the full pass. Nothing when a value is not finite: the full pass then
/// says which compartment.
std::optional<PassResult> prunedPass(const TissueState& state, const VPMBParams& p,
                                     std::size_t leading, BoyleMemo& memo,
                                     BoyleMemo::Solved& solved, const PassBounds& bounds) {
    // Total tension plus the other gases less the gradients weighted by the tensions. Without
    // helium the callers pass 0 for its gradient (finite here, so the product is 0 either way).
    const auto toleratedWith = [&](std::size_t i, double gN2, double gHe) {
        const double n2 = state.pN2[i];
        const double he = state.pHe[i];
        const double total = n2 + he;
        const double weighted = total > 0 ? (n2 * gN2 + he * gHe) / total : gN2;
        return total + p.otherGases - weighted;
    };
    std::array<double, count> upper;
    std::size_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        upper[i] = bounds.upper(i, memo.n2Below(solved, i), memo.heBelow(solved, i));
        if (upper[i] > upper[first]) {
            first = i;
        }
    }
    std::array<double, count> tolerated;
    std::uint32_t done = 0;
    double best = -std::numeric_limits<double>::infinity();
    const auto evaluate = [&](std::size_t i) {
        const double he = state.pHe[i];
        const double value =
            toleratedWith(i, memo.n2(solved, i), he != 0 ? memo.he(solved, i) : 0.0);
        tolerated[i] = value;
        done |= static_cast<std::uint32_t>(1U << i);
        best = std::max(best, value);
        return std::isfinite(value);
    };
    // The compartment that led the last pass mostly leads this one too, and its value is the
    // highest bound to leave others out by; else the compartment with the largest bound.
    if (memo.lastLeader() < count) {
        first = memo.lastLeader();
    }
    if (!evaluate(first)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i == first || upper[i] < best) {
            continue;
        }
        // Roots held for other estimates of the same gradients bound it closer, from below
        // or through the chord from the root of k.
        const double heCloser = state.pHe[i] != 0 ? memo.heCloser(solved, i) : 0.0;
        if (bounds.upper(i, memo.n2Closer(solved, i), heCloser) < best) {
            continue;
        }
        if (!evaluate(i)) {
            return std::nullopt;
        }
    }
    if (!(best >= 0)) {
        return PassResult{true, 0, leading};
    }
    for (std::size_t i = count; i-- > 0;) {
        if ((done & (1U << i)) && tolerated[i] == best) {
            memo.led(i);
            return PassResult{true, best, i};
        }
    }
    return PassResult{true, best, leading}; // not reached: `best` is one of the values
}

/// A ceiling asked against `decideAt` that is settled before any pass is worked out, with the
/// ordering of `iterateCeiling`, for a first pass that compensates at `ambient`; else nothing.
/// The compartment that led the memo's last pass, which at a stop mostly leads from minute to
/// minute, gives a lower bound on the first pass's result e₁ (its own tolerated pressure, the
/// very value a pass works out), and the bounds of the sixteen an upper one.
///
/// Above: when the leader lies beyond `decideAt`, so does e₁ (the iteration may end there). The
/// leader's tolerated pressure through a gradient no smaller than its root at e₁'s upper bound
/// bounds the second pass's result from below; beyond `decideAt`, every later pass lies beyond it
/// too. Below: when e₁'s upper bound lies short of `decideAt` and of `ambient`, every compartment's
/// bound through gradients no larger than its roots at e₁'s lower bound bounds the second pass
/// from above; short of `decideAt`, every later pass is too. The bound is the answer.
std::optional<TissueCeiling> decidedAtOnce(const TissueState& state, double ambient,
                                           const VPMBParams& p, BoyleMemo& memo,
                                           const PassBounds& bounds, double decideAt) {
    const std::size_t leader = memo.lastLeader();
    if (leader >= count) {
        return std::nullopt;
    }
    BoyleMemo::Solved& opening = memo.at(ambient, true);
    const bool helium = state.pHe[leader] != 0;
    const double n2 = state.pN2[leader];
    const double he = state.pHe[leader];
    const double total = n2 + he;
    const double gN2 = memo.n2(opening, leader);
    const double gHe = helium ? memo.he(opening, leader) : 0.0;
    const double weighted = total > 0 ? (n2 * gN2 + he * gHe) / total : gN2;
    const double tolerated = total + p.otherGases - weighted;
    const double beyond = decideAt + decisionMargin;
    const double shortOf = decideAt - decisionMargin;
    double firstAtMost = std::max(tolerated, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        firstAtMost = std::max(firstAtMost,
                               bounds.upper(i, memo.n2Below(opening, i), memo.heBelow(opening, i)));
    }
    if (tolerated > beyond) {
        const std::optional<double> aboveN2 = memo.n2Above(opening, leader, firstAtMost);
        const std::optional<double> aboveHe =
            helium ? memo.heAbove(opening, leader, firstAtMost) : std::optional(0.0);
        if (!aboveN2 || !aboveHe) {
            return std::nullopt;
        }
        const double secondAtLeast = bounds.lower(leader, *aboveN2, *aboveHe);
        if (!(secondAtLeast > beyond)) {
            return std::nullopt;
        }
        return TissueCeiling{secondAtLeast, leader};
    }
    if (!(firstAtMost < shortOf) || !(firstAtMost <= ambient)) {
        return std::nullopt;
    }
    const std::optional<double> secondAtMost =
        largestBelow(state, memo, opening, bounds, std::max(tolerated, 0.0), shortOf);
    if (!secondAtMost) {
        return std::nullopt;
    }
    return TissueCeiling{*secondAtMost, leader};
}

} // namespace

TissueCeiling ceilingPressure(const TissueState& state, double ambient, const VPMBParams& p,
                              BoyleMemo& memo, std::optional<double> decideAt) {
    ++WorkCounters::counts.ceilings;
    // Tensions that are finite and not negative keep every weighted gradient at least 0.
    const bool plainTensions = plainValues(state.pN2) && plainValues(state.pHe);
    bool served = false;
    // The ordering a decision rests on needs tensions and gradients that are finite and not
    // negative, and so Boyle factors too. Without a first ceiling above 0 no pass compensates
    // and the first one answers, so the ordering is never read.
    bool orderly = false;
    // Read at the first compensated pass: most calls have none.
    PassBounds bounds;
    bool boundsRead = false;
    if (decideAt && plainTensions && state.firstCeilingPressure > 0) {
        memo.serve(state);
        served = true;
        orderly = memo.plainGradients() && memo.plainFactors();
        if (orderly && ambient < state.firstCeilingPressure && std::isfinite(ambient) &&
            ambient >= 0) {
            bounds.read(state, p);
            boundsRead = true;
            if (const auto decided = decidedAtOnce(state, ambient, p, memo, bounds, *decideAt)) {
                return *decided;
            }
        }
    }
    return iterateCeiling(
        state, ambient,
        [&](bool boyle, double estimate, std::size_t leading) {
            if (!boyle) {
                return fullPass(state, p, leading, [&](std::size_t i) {
                    return std::pair{state.allowedGradN2[i], state.allowedGradHe[i]};
                });
            }
            if (!served) {
                memo.serve(state);
                served = true;
            }
            BoyleMemo::Solved& solved = memo.at(estimate, estimate == ambient);
            if (plainTensions && memo.plainFactors() && std::isfinite(estimate) && estimate >= 0) {
                if (!boundsRead) {
                    bounds.read(state, p);
                    boundsRead = true;
                }
                if (const auto found = prunedPass(state, p, leading, memo, solved, bounds)) {
                    return *found;
                }
            }
            return fullPass(state, p, leading, [&](std::size_t i) {
                return std::pair{memo.n2(solved, i), memo.he(solved, i)};
            });
        },
        orderly ? decideAt : std::nullopt,
        [&](bool above, double from, double next, std::size_t leader) -> std::optional<double> {
            // Bounds are read only by a pruned pass, which also needs the estimates' ordering.
            if (!boundsRead || !std::isfinite(from) || !(from >= 0)) {
                return std::nullopt;
            }
            const double limit = *decideAt - decisionMargin;
            return nextPassBound(state, memo, memo.at(from, true), leader, bounds, above, next,
                                 limit);
        });
}

namespace {

/// The surface share of a compartment's phase volume time: the excess tension's decay at the
/// surface.
double surfacePhaseTime(double pN, double pH, double surfaceN2, std::size_t i) {
    const double kN2 = ZHL16C::kN2Table[i];
    const double kHe = ZHL16C::kHeTable[i];
    if (pN > surfaceN2) {
        return (pH / kHe + (pN - surfaceN2) / kN2) / (pH + pN - surfaceN2);
    }
    if (surfaceN2 <= pH + pN) {
        const double t0 = std::log((surfaceN2 - pN) / pH) / (kN2 - kHe);
        return (pH / kHe * (1.0 - std::exp(-kHe * t0)) +
                (pN - surfaceN2) / kN2 * (1.0 - std::exp(-kN2 * t0))) /
               (pH + pN - surfaceN2);
    }
    return 0;
}

} // namespace

void nextGradient(TissueState& state, double decoTimeMin, double surfacePressure,
                  double waterVapour, const VPMBParams& p) {
    const double surfaceN2 = (surfacePressure - waterVapour) * airN2;
    for (std::size_t i = 0; i < count; ++i) {
        const double u = surfacePhaseTime(state.pN2[i], state.pHe[i], surfaceN2, i) + decoTimeMin;
        if (!(u > 0)) {
            continue;
        }
        state.allowedGradN2[i] = relaxedGradient(state.initialGradN2[i], state.maxCrushN2[i], u, p);
        state.allowedGradHe[i] = relaxedGradient(state.initialGradHe[i], state.maxCrushHe[i], u, p);
    }
}

bool nextGradientBound(TissueState& state, double shortestDecoMin, double surfacePressure,
                       double waterVapour, const VPMBParams& p) {
    // With x = 1/u the relaxed gradient is (b + √(b² − c·x))/2, b = g₀ + a·x, a > 0 and
    // c = 4·a·crushing·γ/γc. Its slope in x has the sign of √(b² − c·x) + b − 2·crushing·γ/γc,
    // which is never negative once crushing·γ/γc ≤ g₀: then the gradient only shrinks as u
    // grows, and the square never goes below (g₀ − a·x)².
    if (!(p.critVolumeLambda > 0 && p.gamma > 0 && p.gammaC > 0 &&
          std::isfinite(p.critVolumeLambda) && std::isfinite(p.gamma) && std::isfinite(p.gammaC))) {
        return false;
    }
    const double share = p.gamma / p.gammaC;
    const auto shrinks = [share](double initial, double crushing) {
        return std::isfinite(initial) && initial >= 0 && std::isfinite(crushing) &&
               crushing * share <= initial;
    };
    const double surfaceN2 = (surfacePressure - waterVapour) * airN2;
    for (std::size_t i = 0; i < count; ++i) {
        const double u =
            surfacePhaseTime(state.pN2[i], state.pHe[i], surfaceN2, i) + shortestDecoMin;
        if (!(u > 0) || !std::isfinite(u) ||
            !shrinks(state.initialGradN2[i], state.maxCrushN2[i]) ||
            !shrinks(state.initialGradHe[i], state.maxCrushHe[i])) {
            return false;
        }
        state.allowedGradN2[i] = relaxedGradient(state.initialGradN2[i], state.maxCrushN2[i], u, p);
        state.allowedGradHe[i] = relaxedGradient(state.initialGradHe[i], state.maxCrushHe[i], u, p);
    }
    return true;
}

} // namespace ostrakel::VPMB
