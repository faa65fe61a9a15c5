// The VPM-B bubble model: crushing, regeneration, gradients and Boyle-compensated ceilings.
#pragma once

#include "ostrakel/deco/tissue_ceiling.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

/// Each step reads or updates the VPM-B fields of a tissue state. Pressures in bar absolute,
/// times in minutes, radii in micrometres. Radii are the parameters' critical radii scaled by
/// the factor of the clamped conservatism level.
namespace ostrakel::VPMB {

/// Records the crushing of the nuclei at `ambient` after a loading step. A compartment still
/// permeable records its onset tension and the plain gradient; an impermeable one takes the
/// crushing pressure from Boyle's law on the nucleus. An impermeable compartment at a pressure
/// not above `maxAmbient` ends the step there (it and later compartments unchanged, `maxAmbient`
/// unchanged). Crushing pressures only grow; a result that is not a number is ignored.
void updateCrushingPressure(TissueState& state, double ambient, const VPMBParams& p);

/// Sets the regenerated radii from the largest crushing pressures and `clockMin`.
void nuclearRegeneration(TissueState& state, const VPMBParams& p);

/// Sets the initial gradients from the regenerated radii and copies them to the allowed ones.
void startGradient(TissueState& state, const VPMBParams& p);

/// The tolerated ambient pressure (never below 0) for a diver at `ambient` and the compartment
/// that sets it (the later one on ties). Shallower than `firstCeilingPressure` (when above 0)
/// the allowed gradients are Boyle-compensated at the estimate, which is refined until it moves
/// by at most 0.01 bar, for at most 50 passes. A non-finite tolerated pressure in any pass gives
/// +infinity with that compartment leading: the diver must not ascend.
TissueCeiling ceilingPressure(const TissueState& state, double ambient, const VPMBParams& p);

/// Compensated gradients already solved, for `ceilingPressure` calls on states that share their
/// allowed gradients and first ceiling (one ascent pass): the estimate that opens each call is the
/// diver's ambient pressure, which repeats from minute to minute at a stop. Holds only what the
/// closed forms gave, so answers are the same with or without it. Not shared between threads.
class BoyleMemo {
public:
    /// Compensated gradients at one estimate, each solved when first asked for; until then
    /// √k of its compartment, which lies below it.
    struct Solved {
        double estimate = std::numeric_limits<double>::quiet_NaN();
        std::uint32_t readyN2 = 0; ///< one bit per compartment
        std::uint32_t readyHe = 0;
        TissueState::Compartments n2{};
        TissueState::Compartments he{};
    };

    /// Makes the memo serve `state`'s gradients and first ceiling, forgetting what it held for
    /// others.
    void serve(const TissueState& state);
    /// The entry of an estimate, claimed afresh when it is not held. An `opening` estimate (the
    /// diver's ambient pressure that opens a ceiling) repeats from minute to minute at a stop, so
    /// its entries are claimed apart from those of later passes, whose estimates rarely repeat
    /// and would otherwise push them out.
    Solved& at(double estimate, bool opening = false);
    double n2(Solved& entry, std::size_t compartment) const;
    double he(Solved& entry, std::size_t compartment) const;

    /// The compartment that led the last pruned pass (16 before any), which the next one reads
    /// first; only the order of the work depends on it.
    std::size_t lastLeader() const { return lastLeader_; }
    void led(std::size_t compartment) { lastLeader_ = compartment; }

    /// The factors served are finite and not negative, so every root is too.
    bool plainFactors() const { return plainFactors_; }
    /// The gradients served are finite and not negative.
    bool plainGradients() const { return plainGradients_; }
    /// A value no larger than the compensated gradient of a compartment at the entry's
    /// estimate (finite, at least 0) without solving for it: the root once solved, else √k,
    /// since the root x of x³ = k·(x + e) has x² ≥ k. Only meaningful while `plainFactors()`
    /// holds.
    double n2Below(const Solved& entry, std::size_t i) const { return entry.n2[i]; }
    double heBelow(const Solved& entry, std::size_t i) const { return entry.he[i]; }
    /// As `n2Below`, closer, from the roots held for other estimates, less a margin far wider
    /// than the closed forms' rounding: the root grows with the estimate, so one held for a
    /// smaller estimate lies below; and it is concave, so it lies above the chord from √k at 0
    /// to one held for a larger estimate. Looks through every entry, so it is for compartments
    /// the cheap bound keeps.
    double n2Closer(const Solved& entry, std::size_t i) const {
        const auto bit = static_cast<std::uint32_t>(1U << i);
        return (entry.readyN2 & bit) ? entry.n2[i] : n2BelowAt(entry.estimate, i);
    }
    double heCloser(const Solved& entry, std::size_t i) const {
        const auto bit = static_cast<std::uint32_t>(1U << i);
        return (entry.readyHe & bit) ? entry.he[i] : heBelowAt(entry.estimate, i);
    }
    /// √k of a compartment: no larger than its compensated gradient at any estimate.
    double n2Floor(std::size_t i) const { return sqrtKN2_[i]; }
    double heFloor(std::size_t i) const { return sqrtKHe_[i]; }
    /// As `n2Closer` at an estimate (finite, at least 0) that need not have an entry.
    double n2BelowAt(double estimate, std::size_t i) const {
        return belowAt(estimate, i, &Solved::readyN2, &Solved::n2, sqrtKN2_);
    }
    double heBelowAt(double estimate, std::size_t i) const {
        return belowAt(estimate, i, &Solved::readyHe, &Solved::he, sqrtKHe_);
    }
    /// A value no smaller than the compensated gradient of compartment i at `estimate`, which
    /// lies above the estimate of `entry`, from the root solved there: the root is concave in
    /// the estimate, so it lies below its tangent, whose slope is k / (3·x² − k); widened far
    /// beyond the closed forms' rounding. Nothing while that root is not solved or the tangent
    /// cannot be read. Only meaningful while `plainFactors()` holds.
    std::optional<double> n2Above(const Solved& entry, std::size_t i, double estimate) const {
        return above(entry, i, estimate, entry.readyN2, entry.n2, kN2_);
    }
    std::optional<double> heAbove(const Solved& entry, std::size_t i, double estimate) const {
        return above(entry, i, estimate, entry.readyHe, entry.he, kHe_);
    }

private:
    double belowAt(double estimate, std::size_t i, std::uint32_t Solved::*ready,
                   TissueState::Compartments Solved::*roots,
                   const TissueState::Compartments& sqrtK) const;
    static std::optional<double> above(const Solved& entry, std::size_t i, double estimate,
                                       std::uint32_t ready, const TissueState::Compartments& roots,
                                       const TissueState::Compartments& k);

    bool plainFactors_ = false;
    bool plainGradients_ = false;
    double firstCeiling_ = std::numeric_limits<double>::quiet_NaN();
    TissueState::Compartments gradN2_{};
    TissueState::Compartments gradHe_{};
    TissueState::Compartments kN2_{};
    TissueState::Compartments kHe_{};
    TissueState::Compartments sqrtKN2_{};
    TissueState::Compartments sqrtKHe_{};
    /// The first `openingSlots` entries take opening estimates, the others the rest.
    static constexpr std::size_t openingSlots = 4;
    std::array<Solved, 8> solved_;
    std::size_t nextOpening_ = 0;
    std::size_t nextLater_ = openingSlots;
    std::size_t lastLeader_ = TissueState::compartmentCount;
};

/// `ceilingPressure` with compensated gradients taken from, and added to, `memo`, solved only
/// for the compartments that can still lead. The same answers, bit for bit.
///
/// With `decideAt` (bar) the answer is only good for comparing with that pressure: the
/// iteration may stop early, or not start, with a pressure that lies on the same side of
/// `decideAt` as the ceiling would, at least 1e-6 bar from it, found from bounds on the passes
/// it leaves out. Without it the ceiling is always the full one.
TissueCeiling ceilingPressure(const TissueState& state, double ambient, const VPMBParams& p,
                              BoyleMemo& memo, std::optional<double> decideAt = std::nullopt);

/// One critical-volume relaxation of the allowed gradients from the initial ones, for a
/// schedule of `decoTimeMin` minutes of decompression. A compartment whose phase volume time is
/// not above 0 (or not a number) is left unchanged.
void nextGradient(TissueState& state, double decoTimeMin, double surfacePressure,
                  double waterVapour, const VPMBParams& p);

/// `nextGradient` for the shortest decompression `shortestDecoMin` a schedule can have, when the
/// gradients it gives bound from above those of every longer one: every compartment's phase
/// volume time is above 0 and each gas's relaxation only shrinks as that time grows. False
/// when that is not known (the allowed gradients are then left partly relaxed).
bool nextGradientBound(TissueState& state, double shortestDecoMin, double surfacePressure,
                       double waterVapour, const VPMBParams& p);

} // namespace ostrakel::VPMB
