// Moving the run state through depth and time, ceilings, ascent feasibility and profile samples.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/model/oxygen.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace ostrakel {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

InspiredGas mix(const InspiredGas& a, const InspiredGas& b, double fraction) {
    return InspiredGas{a.pN2 + (b.pN2 - a.pN2) * fraction, a.pHe + (b.pHe - a.pHe) * fraction,
                       a.pO2 + (b.pO2 - a.pO2) * fraction};
}

/// The `n` equal sub-steps of a move breathing from `start` to `end`, each handed to
/// `load(previous, next, fraction)`; the last ends on `end` itself, not on a mix that rounds
/// near it. Every walk that loads a move goes through here, so a walk that loads only part of
/// a state stays bit for bit on `travel`'s tensions. False once cancelled, before any further
/// sub-step.
template <class Load>
bool walkSubSteps(const Trevanorner& planner, const InspiredGas& start, const InspiredGas& end,
                  std::int64_t n, Load&& load) {
    InspiredGas previous = start;
    for (std::int64_t i = 1; i <= n; ++i) {
        if (planner.cancelled()) {
            return false;
        }
        const double fraction = static_cast<double>(i) / static_cast<double>(n);
        const InspiredGas next = i == n ? end : mix(start, end, fraction);
        load(previous, next, fraction);
        previous = next;
    }
    return true;
}

/// Strictly inside the move from `a` to `b`, by more than 1e-9 m beyond both ends.
bool strictlyInside(double x, double a, double b) {
    return x - std::min(a, b) > 1e-9 && std::max(a, b) - x > 1e-9;
}

/// The candidate nearer to `from`; NaN stands for none.
double nearer(double from, double current, double candidate) {
    if (std::isnan(candidate)) {
        return current;
    }
    if (std::isnan(current) || std::abs(candidate - from) < std::abs(current - from)) {
        return candidate;
    }
    return current;
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameBits(const TissueState::Compartments& a, const TissueState::Compartments& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](double x, double y) { return sameBits(x, y); });
}

/// Bit for bit the same lists (a NaN equals itself), without a look at each element's bits.
bool sameLists(const TissueState::Compartments& a, const TissueState::Compartments& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

/// The two pressures a loading reads of an inspired gas, bit for bit.
bool sameLoading(const InspiredGas& a, const InspiredGas& b) {
    return sameBits(a.pN2, b.pN2) && sameBits(a.pHe, b.pHe);
}

bool gradientsUnset(const TissueState& state) {
    return std::all_of(state.allowedGradN2.begin(), state.allowedGradN2.end(),
                       [](double g) { return g == 0; });
}

} // namespace

const LoadingFactors& Trevanorner::loadingFactors(double minutes) const {
    // The lengths a run repeats (a stop minute, the sub-steps of a move between stops) are the
    // same from one plan to the next: kept per thread, a plan worked out again after an edit
    // does not take their thirty-two exponentials again. The factors depend on the minutes
    // alone.
    thread_local std::array<LoadingFactors, 16> kept{};
    thread_local std::size_t next = 0;
    for (const LoadingFactors& factors : kept) {
        if (factors.minutes == minutes) {
            return factors;
        }
    }
    LoadingFactors& slot = kept[next];
    next = (next + 1) % kept.size();
    slot = LoadingFactors(minutes);
    return slot;
}

std::int64_t Trevanorner::subSteps(double minutes) {
    return clampedInt64(std::ceil(subStepsPerMinute * minutes), 1, maxSubSteps, 1);
}

std::optional<double> Trevanorner::fixedSetpoint(double from, double to, bool deco) const {
    if (!loop(deco)) {
        return std::nullopt;
    }
    const bool fixed = forceOC ? settings.setpointByDepth
                               : settings.setpointByDepth || (deco && !manualSetpoints_.empty());
    if (!fixed) {
        return std::nullopt;
    }
    return setpoint((from + to) / 2, deco);
}

double Trevanorner::loopCut(double from, double to, bool deco, std::int64_t cyl) const {
    double cut = std::numeric_limits<double>::quiet_NaN();
    // Where the setpoint itself changes.
    if (settings.setpointByDepth) {
        const double switchAt = deco ? settings.ascentSwitchDepth : settings.descentSwitchDepth;
        if (strictlyInside(switchAt, from, to)) {
            cut = nearer(from, cut, switchAt);
        }
    }
    if (deco && !forceOC) {
        for (const ManualSetpoint& entry : manualSetpoints_) {
            if (strictlyInside(entry.depthM, from, to)) {
                cut = nearer(from, cut, entry.depthM);
                break;
            }
        }
    }
    // Within one setpoint the loop's oxygen follows a different law above the depth where the
    // setpoint equals the dry ambient pressure (pure oxygen) and below the depth where the
    // diluent alone reaches the setpoint (diluent oxygen). Cutting there keeps each piece's
    // inspired pressures linear in depth.
    const double end = std::isnan(cut) ? to : cut;
    const double sp = setpoint((from + end) / 2, deco);
    const double oxygenDepth = depthAt(sp + wv);
    if (strictlyInside(oxygenDepth, from, end)) {
        cut = nearer(from, cut, oxygenDepth);
    }
    const double fO2 = gas(cyl).fO2;
    if (fO2 > 0) {
        const double diluentDepth = depthAt(sp / fO2 + wv);
        if (strictlyInside(diluentDepth, from, end)) {
            cut = nearer(from, cut, diluentDepth);
        }
    }
    return cut;
}

void Trevanorner::travel(Sim& sim, double to, double rate, bool deco, bool track) const {
    travel(sim, to, rate, deco, track, Dose::counted);
}

void Trevanorner::travel(Sim& sim, double to, double rate, bool deco, bool track, Dose dose) const {
    if (loop(deco)) {
        // Each setpoint change gives at most three cuts (itself and the two bends of the loop's
        // oxygen); the bound only guards against a cut that does not move.
        const std::size_t cuts = 3 * (manualSetpoints_.size() + 2);
        for (std::size_t piece = 0; piece < cuts; ++piece) {
            const double cut = loopCut(sim.depth, to, deco, sim.cyl);
            if (std::isnan(cut)) {
                break;
            }
            travelPiece(sim, cut, rate, deco, track, dose);
            if (cancelled()) {
                return;
            }
        }
    }
    travelPiece(sim, to, rate, deco, track, dose);
}

void Trevanorner::travelPiece(Sim& sim, double to, double rate, bool deco, bool track,
                              Dose dose) const {
    const double from = sim.depth;
    if (to == from) {
        return;
    }
    const std::optional<double> fixed = fixedSetpoint(from, to, deco);
    const double minutes = std::abs(to - from) / rate;
    const std::int64_t n = subSteps(minutes);
    const double step = minutes / static_cast<double>(n);
    const InspiredGas start = inspired(from, sim.cyl, deco, fixed);
    const InspiredGas end = inspired(to, sim.cyl, deco, fixed);
    const bool crush = isVpm_ && track;
    const ClearedMove& cleared = clearedMove_;
    if (!crush && cleared.valid && cleared.n == n && sameBits(cleared.step, step) &&
        sameLoading(cleared.start, start) && sameLoading(cleared.end, end) &&
        sameLists(cleared.fromN2, sim.state.pN2) && sameLists(cleared.fromHe, sim.state.pHe)) {
        // The ascent test just loaded this very move from these very tensions.
        if (cancelled()) {
            return;
        }
        sim.state.pN2 = cleared.toN2;
        sim.state.pHe = cleared.toHe;
        for (std::int64_t i = 0; i < n; ++i) {
            sim.state.clockMin += step;
        }
    } else {
        const LoadingFactors& factors = loadingFactors(step);
        const bool walked = walkSubSteps(
            *this, start, end, n,
            [&](const InspiredGas& previous, const InspiredGas& next, double fraction) {
                sim.state.loadLinear(previous, next, factors, linearMemo_);
                if (crush) {
                    VPMB::updateCrushingPressure(sim.state,
                                                 pressureAt(from + (to - from) * fraction), vpm);
                }
            });
        if (!walked) {
            return;
        }
    }
    if (dose == Dose::counted) {
        const Oxygen::Exposure oxygen = Oxygen::exposure(ppO2(from, sim.cyl, deco, fixed),
                                                         ppO2(to, sim.cyl, deco, fixed), minutes);
        sim.cns += oxygen.cns;
        sim.otu += oxygen.otu;
    }
    sim.t += minutes;
    sim.depth = to;
}

void Trevanorner::stay(Sim& sim, double minutes, bool deco) const {
    stay(sim, minutes, deco, Dose::counted);
}

void Trevanorner::stay(Sim& sim, double minutes, bool deco, Dose dose) const {
    if (!(minutes > 0)) {
        return;
    }
    loadStay(sim, inspired(sim.depth, sim.cyl, deco, std::nullopt), loadingFactors(minutes),
             pressureAt(sim.depth), minutes);
    if (dose == Dose::counted) {
        const double pp = ppO2(sim.depth, sim.cyl, deco, std::nullopt);
        // Every minute of a stop breathes the same oxygen: its dose is worked out once.
        StayDose& memo = stayDose_;
        if (!(memo.valid && sameBits(memo.ppO2, pp) && sameBits(memo.minutes, minutes))) {
            const Oxygen::Exposure oxygen = Oxygen::exposure(pp, pp, minutes);
            memo = {true, pp, minutes, oxygen.cns, oxygen.otu};
        }
        sim.cns += memo.cns;
        sim.otu += memo.otu;
    }
}

void Trevanorner::loadStay(Sim& sim, const InspiredGas& breathed, const LoadingFactors& factors,
                           double ambient, double minutes) const {
    sim.state.loadConstant(breathed, factors);
    if (isVpm_) {
        VPMB::updateCrushingPressure(sim.state, ambient, vpm);
    }
    sim.t += minutes;
}

double Trevanorner::roundUpToStop(double depth) const {
    // A depth that is not a number stays one: an unreadable ceiling is never the surface.
    if (std::isnan(depth)) {
        return depth;
    }
    if (depth <= 0) {
        return 0;
    }
    return std::max(settings.lastStopDepth,
                    std::ceil(depth / settings.stopIncrement) * settings.stopIncrement);
}

double Trevanorner::buhlmannCeilingDepth(const TissueState& state, double gf) const {
    const ClearedMove& cleared = clearedMove_;
    if (cleared.valid && sameBits(cleared.gf, gf) && sameLists(cleared.toN2, state.pN2) &&
        sameLists(cleared.toHe, state.pHe)) {
        return cleared.ceilingDepth;
    }
    const std::optional<TissueCeiling> ceiling = ceilingDeeperThan(state.pN2, state.pHe, gf, 0);
    return ceiling ? depthAt(ceiling->pressure) : 0.0;
}

std::optional<TissueCeiling> Trevanorner::ceilingDeeperThan(const TissueState::Compartments& pN2,
                                                            const TissueState::Compartments& pHe,
                                                            double gf, double depth) const {
    // A ceiling proven below the pressure at `depth` by a millionth of it shows no deeper: the
    // roundings of `depthAt` are a billion times smaller. Any other surface or water gets the
    // ceiling itself.
    const bool provable = depthsProvable_ && depth >= 0;
    return Buhlmann::ceilingPressureAbove(
        pN2, pHe, gf, provable ? pressureAt(depth) : std::numeric_limits<double>::quiet_NaN());
}

double Trevanorner::vpmCeilingDepth(const TissueState& state, double atDepth,
                                    bool clearFirstCeiling, std::optional<double> decideAt) const {
    const double ambient = pressureAt(atDepth);
    if (gradientsUnset(state)) {
        TissueState prepared = state;
        VPMB::nuclearRegeneration(prepared, vpm);
        VPMB::startGradient(prepared, vpm);
        prepared.firstCeilingPressure = 0;
        return depthAt(VPMB::ceilingPressure(prepared, ambient, vpm).pressure);
    }
    if (clearFirstCeiling && state.firstCeilingPressure != 0) {
        TissueState plain = state;
        plain.firstCeilingPressure = 0;
        return depthAt(VPMB::ceilingPressure(plain, ambient, vpm).pressure);
    }
    const std::optional<double> decidePressure =
        decideAt ? std::optional<double>(pressureAt(*decideAt)) : std::nullopt;
    return depthAt(VPMB::ceilingPressure(state, ambient, vpm, boyleMemo_, decidePressure).pressure);
}

double Trevanorner::vpmDisplayCeiling(const TissueState& state, double atDepth) const {
    double ceiling = vpmCeilingDepth(state, atDepth, false);
    if (gfsPass->on && gfs) {
        const double buhlmann = buhlmannCeilingDepth(state, *gfs);
        if (!(buhlmann <= ceiling)) {
            ceiling = buhlmann;
        }
    }
    return ceiling;
}

bool Trevanorner::vpmClearAt(const TissueState& state, double depth, bool withGfs) const {
    // Only the side of `limit` counts, so a bound on the ceiling's side answers alike, also
    // once deepened below.
    const double limit = depth + 1e-6;
    double ceiling = vpmCeilingDepth(state, depth, false, limit);
    if (withGfs && gfsPass->on && gfs) {
        const double buhlmann = buhlmannCeilingDepth(state, *gfs);
        if (!(buhlmann <= ceiling)) {
            ceiling = buhlmann;
        }
    }
    // Not "deeper than" but "not clear": a ceiling that is not a number never clears.
    return ceiling <= limit;
}

double Trevanorner::displayCeiling(const TissueState& state, double atDepth, double firstStopDepth,
                                   bool gfLowOnly) const {
    if (isVpm_) {
        return vpmDisplayCeiling(state, atDepth);
    }
    if (gfLowOnly) {
        return buhlmannCeilingDepth(state, gfLow_);
    }
    if (firstStopDepth > 0) {
        return buhlmannCeilingDepth(state, Buhlmann::gf(atDepth, firstStopDepth, gfLow_, gfHigh_));
    }
    // Before the first stop is known, a dive that already needs a stop shows its gfLow ceiling:
    // the gfLow ceiling when the gfHigh one lies below the surface, else the gfHigh one.
    // Profile samples ask this of every state before the first stop.
    if (!(gfLow_ < gfHigh_ && barPerMetre_ > 0 && std::isfinite(barPerMetre_) &&
          std::isfinite(surfaceBar_))) {
        const double high = buhlmannCeilingDepth(state, gfHigh_);
        return gfLow_ < gfHigh_ && high > 0 ? buhlmannCeilingDepth(state, gfLow_) : high;
    }
    // A ceiling pressure is never NaN, so its depth is never NaN nor above the surface: a gfLow
    // ceiling at the surface is what either choice shows.
    const std::optional<TissueCeiling> low = ceilingDeeperThan(state.pN2, state.pHe, gfLow_, 0);
    const double lowDepth = low ? depthAt(low->pressure) : 0.0;
    if (!(lowDepth > 0)) {
        return lowDepth;
    }
    // The gfHigh ceiling lies below the surface as soon as one compartment's tolerated pressure
    // does: the compartment leading at gfLow mostly settles it without the other fifteen.
    const std::size_t lead = low->leadingTissue;
    if (lead < TissueState::compartmentCount && state.pN2[lead] + state.pHe[lead] > 0 &&
        Buhlmann::toleratedPressure(state, lead, gfHigh_) > surfaceBar_) {
        return lowDepth;
    }
    const double high = buhlmannCeilingDepth(state, gfHigh_);
    return high > 0 ? lowDepth : high;
}

bool Trevanorner::canAscend(const Sim& sim, double to, double rate, double firstStopDepth,
                            bool gfLowOnly) const {
    const bool toSurface = !isVpm_ && std::bit_cast<std::uint64_t>(to) == 0;
    if (toSurface) {
        const SurfacingMemo& memo = surfacingMemo_;
        if (memo.valid && sameBits(memo.rate, rate) &&
            sameBits(memo.firstStopDepth, firstStopDepth) && memo.gfLowOnly == gfLowOnly &&
            memo.from == sim) {
            // Once cancelled the answer is no, as the walk itself would give.
            return memo.clear && !cancelled();
        }
    }
    const bool clear = ascentClear(sim, to, rate, firstStopDepth, gfLowOnly);
    // A cancelled answer is no answer about the dive.
    if (toSurface && !cancelled()) {
        surfacingMemo_ = {true, sim, rate, firstStopDepth, gfLowOnly, clear};
    }
    return clear;
}

bool Trevanorner::ascentClear(const Sim& sim, double to, double rate, double firstStopDepth,
                              bool gfLowOnly) const {
    if (isVpm_ && !vpmClearAt(sim.state, to, false)) {
        return false;
    }
    const double from = sim.depth;
    const std::int64_t n = subSteps((from - to) / rate);
    const double gf = gfLowOnly ? gfLow_ : Buhlmann::gf(to, firstStopDepth, gfLow_, gfHigh_);
    const auto depthOf = [&](std::int64_t i) {
        return i == n ? to : from + (to - from) * static_cast<double>(i) / static_cast<double>(n);
    };
    if (isVpm_) {
        Sim copy = sim;
        for (std::int64_t i = 1; i <= n; ++i) {
            const double depth = depthOf(i);
            travel(copy, depth, rate, true, false, Dose::skipped);
            if (cancelled() || !vpmClearAt(copy.state, depth, true)) {
                return false;
            }
        }
        return true;
    }
    // Not "deeper than" but "not clear": a ceiling that is not a number never clears. The
    // compartment that broke the last test mostly breaks this one too: its own tolerated
    // pressure, which the ceiling never lies below, settles the sub-step without the other
    // fifteen when it already lies too deep. The end of a move that loads as its travel does
    // (`keepEnd`) gets its ceiling itself, not only the proof that it lies above the end: once
    // the move is found clear, the diver's move shows that very ceiling (`clearedMove_`).
    bool keepEnd = false;
    double endCeiling = 0;
    const auto broken = [&](const TissueState::Compartments& pN2,
                            const TissueState::Compartments& pHe, std::int64_t i) {
        const double limit = depthOf(i) + 1e-6;
        const std::size_t leading = failingStep_.tissue;
        if (leading < TissueState::compartmentCount &&
            !(depthAt(Buhlmann::toleratedPressure(pN2, pHe, leading, gf)) <= limit)) {
            failingStep_ = {i, from, to, leading};
            return true;
        }
        const bool whole = keepEnd && i == n;
        const std::optional<TissueCeiling> ceiling =
            ceilingDeeperThan(pN2, pHe, gf, whole ? 0.0 : limit);
        if (whole) {
            endCeiling = ceiling ? depthAt(ceiling->pressure) : 0.0;
        }
        if (ceiling && !(depthAt(ceiling->pressure) <= limit)) {
            failingStep_ = {i, from, to, ceiling->leadingTissue};
            return true;
        }
        return false;
    };

    // The answer is whether every sub-step keeps under its ceiling, in whatever order they are
    // read: the walk reads first from the sub-step where the ceiling most likely breaks, and
    // the ones before it only when none from there on breaks. Waiting at a stop, that is where
    // the same move broke a minute before; on a long move, where it rises above the ceiling
    // the diver starts under.
    constexpr std::int64_t keptSteps = 32;
    std::int64_t start = 1;
    // On a long move that starts under a ceiling deeper than its end, the compartment leading
    // that ceiling; 16: none.
    std::size_t startLeader = TissueState::compartmentCount;
    const bool repeated = sameBits(failingStep_.from, from) && sameBits(failingStep_.to, to);
    if (repeated) {
        start = std::min(failingStep_.step, n);
    } else if (n >= 8) {
        const std::optional<TissueCeiling> deeper =
            ceilingDeeperThan(sim.state.pN2, sim.state.pHe, gf, to);
        const double ceiling = deeper ? depthAt(deeper->pressure) : to;
        if (std::isfinite(ceiling) && ceiling > to) {
            startLeader = deeper->leadingTissue;
            while (start < n && start <= keptSteps && !(depthOf(start) < ceiling)) {
                ++start;
            }
        }
    }
    // The sub-steps before the start are kept to be read last; a start further on than they
    // hold moves back.
    start = std::min(start, keptSteps + 1);

    // Off the loop no move is cut and only the tensions are read, loaded as `travel` would, each
    // sub-step starting from the gas the last one ended on.
    const bool open = !loop(true);
    // Sub-step `next` from `depth` breathing `breathed`, both then moved on to its end.
    const auto stepTo = [&](double& depth, InspiredGas& breathed, double next,
                            TestMove::Step& step) {
        if (next == depth) {
            step.pieces = 0;
            return;
        }
        const double minutes = std::abs(next - depth) / rate;
        step.pieces = subSteps(minutes);
        step.pieceMinutes = minutes / static_cast<double>(step.pieces);
        step.start = breathed;
        step.end = inspired(next, sim.cyl, true, std::nullopt);
        depth = next;
        breathed = step.end;
    };
    const TestMove* move = nullptr;
    if (open && n <= TestMove::most) {
        TestMove& memo = testMove_;
        if (!(memo.valid && sameBits(memo.from, from) && sameBits(memo.to, to) &&
              sameBits(memo.rate, rate) && memo.cyl == sim.cyl && memo.n == n)) {
            double depth = from;
            InspiredGas breathed = inspired(depth, sim.cyl, true, std::nullopt);
            for (std::int64_t i = 1; i <= n; ++i) {
                const auto index = static_cast<std::size_t>(i - 1);
                TestMove::Step& step = memo.steps[index];
                stepTo(depth, breathed, depthOf(i), step);
                if (step.pieces > 0) {
                    memo.factors[index] = loadingFactors(step.pieceMinutes);
                }
                // A sub-step of one piece loads with one pair of rates every time it is walked.
                step.termsKept = step.pieces == 1;
                if (step.termsKept) {
                    const double minutes = memo.factors[index].minutes;
                    LinearLoadMemo::termsOf(memo.terms[index],
                                            (step.end.pN2 - step.start.pN2) / minutes,
                                            (step.end.pHe - step.start.pHe) / minutes, minutes);
                }
            }
            const double minutes = std::abs(to - from) / rate;
            const double travelStep = minutes / static_cast<double>(n);
            // What the walk breathes where it starts and where it ends, as the travel does.
            const InspiredGas first = memo.steps[0].start;
            const InspiredGas last = memo.steps[static_cast<std::size_t>(n - 1)].end;
            memo.likeTravel = travelStep > 0 && subSteps(minutes) == n;
            InspiredGas previous = first;
            for (std::int64_t i = 1; i <= n && memo.likeTravel; ++i) {
                const TestMove::Step& step = memo.steps[static_cast<std::size_t>(i - 1)];
                const InspiredGas next =
                    i == n ? last
                           : mix(first, last, static_cast<double>(i) / static_cast<double>(n));
                memo.likeTravel = step.pieces == 1 && sameBits(step.pieceMinutes, travelStep) &&
                                  sameLoading(step.start, previous) && sameLoading(step.end, next);
                previous = next;
            }
            memo.valid = true;
            memo.from = from;
            memo.to = to;
            memo.rate = rate;
            memo.cyl = sim.cyl;
            memo.n = n;
        }
        move = &memo;
        keepEnd = memo.likeTravel;
    }
    // Sub-step i of the walk: its pieces loaded through `load(previous, target, factors, terms)`
    // (`terms`: the kept terms of a sub-step of one piece, else null), then `reached(i)`, false
    // to stop there.
    const auto walkStep = [&](const TestMove::Step& step, const LoadingFactors& factors,
                              const LinearLoadMemo::Terms* terms, std::int64_t i, auto&& load,
                              auto&& reached) {
        if (terms) {
            if (cancelled()) {
                return false;
            }
            load(step.start, step.end, factors, terms);
        } else if (step.pieces > 0) {
            const bool walked =
                walkSubSteps(*this, step.start, step.end, step.pieces,
                             [&](const InspiredGas& previous, const InspiredGas& target, double) {
                                 load(previous, target, factors, nullptr);
                             });
            if (!walked) {
                return false;
            }
        }
        return !cancelled() && reached(i);
    };
    // The walk of the kept move, sub-steps 1 to `last`.
    const auto walkMove = [&](std::int64_t last, auto&& load, auto&& reached) {
        for (std::int64_t i = 1; i <= last; ++i) {
            const auto index = static_cast<std::size_t>(i - 1);
            const TestMove::Step& step = move->steps[index];
            if (!walkStep(step, move->factors[index],
                          step.termsKept ? &move->terms[index] : nullptr, i, load, reached)) {
                return false;
            }
        }
        return true;
    };
    if (move && failingStep_.tissue < TissueState::compartmentCount) {
        // Each compartment loads on its own, so the one that last broke a test, mostly the
        // one that breaks this one, is walked alone first to where it most likely breaks:
        // where it does, so does the whole walk, with the very doubles it would read, for a
        // sixteenth of the loading. Here on the short moves whose sub-steps are kept; a long
        // move has its own probe below.
        const std::size_t leading = failingStep_.tissue;
        const std::int64_t probe = repeated ? start : n;
        double n2 = sim.state.pN2[leading];
        double he = sim.state.pHe[leading];
        const bool walked = walkMove(
            probe,
            [&](const InspiredGas& previous, const InspiredGas& target,
                const LoadingFactors& factors, const LinearLoadMemo::Terms* terms) {
                if (terms) {
                    TissueState::loadLinearCompartment(leading, n2, he, previous, *terms, factors);
                } else {
                    TissueState::loadLinearCompartment(leading, n2, he, previous, target, factors);
                }
            },
            [](std::int64_t) { return true; });
        if (!walked) {
            return false;
        }
        const double tolerated = Buhlmann::toleratedPressure(n2, he, leading, gf);
        if (!(depthAt(tolerated) <= depthOf(probe) + 1e-6)) {
            failingStep_ = {probe, from, to, leading};
            return false;
        }
    }

    if (!move && open && startLeader < TissueState::compartmentCount) {
        // The same for a long move, walked afresh: the compartment leading the ceiling the
        // diver starts under mostly breaks it a little above that ceiling, and its chain
        // alone costs a fraction of the whole walk to there.
        const std::size_t leading = startLeader;
        double n2 = sim.state.pN2[leading];
        double he = sim.state.pHe[leading];
        double depth = from;
        InspiredGas breathed = inspired(depth, sim.cyl, true, std::nullopt);
        for (std::int64_t i = 1; i <= n; ++i) {
            TestMove::Step step;
            stepTo(depth, breathed, depthOf(i), step);
            if (step.pieces > 0) {
                const LoadingFactors& factors = loadingFactors(step.pieceMinutes);
                const bool walked = walkSubSteps(
                    *this, step.start, step.end, step.pieces,
                    [&](const InspiredGas& previous, const InspiredGas& target, double) {
                        TissueState::loadLinearCompartment(leading, n2, he, previous, target,
                                                           factors);
                    });
                if (!walked) {
                    return false;
                }
            }
            if (i >= start &&
                !(depthAt(Buhlmann::toleratedPressure(n2, he, leading, gf)) <= depthOf(i) + 1e-6)) {
                failingStep_ = {i, from, to, leading};
                return false;
            }
        }
    }

    std::array<TissueState::Compartments, keptSteps> keptN2;
    std::array<TissueState::Compartments, keptSteps> keptHe;
    const auto check = [&](const TissueState::Compartments& pN2,
                           const TissueState::Compartments& pHe, std::int64_t i) {
        if (i >= start) {
            return !broken(pN2, pHe, i);
        }
        keptN2[static_cast<std::size_t>(i - 1)] = pN2;
        keptHe[static_cast<std::size_t>(i - 1)] = pHe;
        return true;
    };
    if (open) {
        TissueState::Compartments pN2 = sim.state.pN2;
        TissueState::Compartments pHe = sim.state.pHe;
        const auto load = [&](const InspiredGas& previous, const InspiredGas& target,
                              const LoadingFactors& factors, const LinearLoadMemo::Terms* terms) {
            if (terms) {
                TissueState::loadLinear(pN2, pHe, previous, *terms, factors);
            } else {
                TissueState::loadLinear(pN2, pHe, previous, target, factors, linearMemo_);
            }
        };
        const auto reached = [&](std::int64_t i) { return check(pN2, pHe, i); };
        if (move) {
            if (!walkMove(n, load, reached)) {
                return false;
            }
            if (keepEnd) {
                // Kept only once the sub-steps read last are clear too.
                ClearedMove& cleared = clearedMove_;
                cleared.valid = false;
                cleared.fromN2 = sim.state.pN2;
                cleared.fromHe = sim.state.pHe;
                cleared.start = move->steps[0].start;
                cleared.end = move->steps[static_cast<std::size_t>(n - 1)].end;
                cleared.n = n;
                cleared.step = move->steps[0].pieceMinutes;
                cleared.toN2 = pN2;
                cleared.toHe = pHe;
                cleared.gf = gf;
                cleared.ceilingDepth = endCeiling;
            }
        } else {
            // A long move, walked afresh: only the sub-steps that move have factors.
            static const LoadingFactors none;
            double depth = from;
            InspiredGas breathed = inspired(depth, sim.cyl, true, std::nullopt);
            for (std::int64_t i = 1; i <= n; ++i) {
                TestMove::Step step;
                stepTo(depth, breathed, depthOf(i), step);
                const LoadingFactors& factors =
                    step.pieces > 0 ? loadingFactors(step.pieceMinutes) : none;
                if (!walkStep(step, factors, nullptr, i, load, reached)) {
                    return false;
                }
            }
        }
    } else {
        Sim copy = sim;
        for (std::int64_t i = 1; i <= n; ++i) {
            travel(copy, depthOf(i), rate, true, false, Dose::skipped);
            if (cancelled()) {
                return false;
            }
            if (!check(copy.state.pN2, copy.state.pHe, i)) {
                return false;
            }
        }
    }
    for (std::int64_t i = 1; i < start; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        if (broken(keptN2[index], keptHe[index], i)) {
            return false;
        }
    }
    if (keepEnd && open) {
        clearedMove_.valid = true;
    }
    return true;
}

bool Trevanorner::canTravelBetweenLevels(const Sim& sim, double to) const {
    const double rate = settings.ascentRate;
    const double from = sim.depth;
    const std::int64_t n = subSteps((from - to) / rate);
    Sim copy = sim;
    for (std::int64_t i = 1; i <= n; ++i) {
        const double depth =
            i == n ? to : from + (to - from) * static_cast<double>(i) / static_cast<double>(n);
        travel(copy, depth, rate, false, true, Dose::skipped);
        if (cancelled()) {
            return false;
        }
        if (isVpm_) {
            // A clear ceiling is finite.
            if (!vpmClearAt(copy.state, depth, true)) {
                return false;
            }
            continue;
        }
        double ceiling = buhlmannCeilingDepth(copy.state, gfHigh_);
        if (gfLow_ < gfHigh_ && ceiling > 0) {
            ceiling = buhlmannCeilingDepth(copy.state, gfLow_);
        }
        if (!std::isfinite(ceiling) || !(ceiling <= depth + 1e-6)) {
            return false;
        }
    }
    return true;
}

double Trevanorner::decoZoneExcess(const TissueState& state, double atDepth) const {
    const double ambient = pressureAt(atDepth);
    double excess = -infinity;
    for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
        const double value = state.pN2[i] + state.pHe[i] + vpm.otherGases - ambient;
        if (std::isnan(value)) {
            return infinity;
        }
        excess = std::max(excess, value);
    }
    return excess;
}

double Trevanorner::decoZoneStart(const Sim& sim, double rate) const {
    // The ascent and the no-stop question both ask it of the bottom's end state. Only the
    // tensions, the depth, the gas and the rate are read: the climb loads as decompression.
    DecoZoneMemo& memo = decoZoneMemo_;
    if (memo.valid && sameBits(memo.depth, sim.depth) && sameBits(memo.rate, rate) &&
        memo.cyl == sim.cyl && sameBits(memo.pN2, sim.state.pN2) &&
        sameBits(memo.pHe, sim.state.pHe) && !cancelled()) {
        return memo.zone;
    }
    const double zone = decoZoneWalk(sim, rate);
    // A cancelled walk may have stopped anywhere.
    if (!cancelled()) {
        memo = {true, sim.state.pN2, sim.state.pHe, sim.depth, sim.cyl, rate, zone};
    }
    return zone;
}

double Trevanorner::decoZoneWalk(const Sim& sim, double rate) const {
    // An unreadable excess counts as inside the zone: decompression starts no shallower.
    auto inZone = [&](const Sim& at) { return !(decoZoneExcess(at.state, at.depth) < 0); };
    if (inZone(sim)) {
        return sim.depth;
    }
    if (sim.depth <= 1e-9) {
        return 0;
    }
    // One-metre steps up; the bound only matters for a depth that is not finite.
    const std::int64_t steps = clampedInt64(std::ceil(sim.depth), 1, 100000, 1) + 1;
    Sim here = sim;
    for (std::int64_t k = 0; k < steps && here.depth > 1e-9; ++k) {
        if (cancelled()) {
            return sim.depth;
        }
        const Sim stepStart = here;
        const double target = std::max(0.0, here.depth - 1.0);
        travel(here, target, rate, true, false, Dose::skipped);
        if (!inZone(here)) {
            continue;
        }
        // The zone begins inside this step: narrow it down, each probe travelled afresh from
        // the step's start.
        double inside = target;           // excess ≥ 0
        double outside = stepStart.depth; // excess < 0
        for (int b = 0; b < 24; ++b) {
            const double mid = (inside + outside) / 2;
            Sim probe = stepStart;
            travel(probe, mid, rate, true, false, Dose::skipped);
            if (inZone(probe)) {
                inside = mid;
            } else {
                outside = mid;
            }
        }
        return inside;
    }
    // Only a depth too large to walk ends the loop below the surface.
    return here.depth > 1e-9 ? sim.depth : 0.0;
}

double Trevanorner::vpmFirstStop(const Sim& sim, double rate, double maxStop) const {
    const double ceiling = vpmCeilingDepth(sim.state, sim.depth, true);
    if (ceiling <= 0) {
        return 0;
    }
    const double increment = settings.stopIncrement;
    // An unreadable ceiling, or a grid that cannot be walked, puts the first stop here.
    if (!std::isfinite(ceiling) || !(increment > 0) || !std::isfinite(maxStop)) {
        return maxStop;
    }
    double t = roundUpToStop(ceiling);
    const std::int64_t bound =
        clampedInt64(std::ceil((maxStop - t) / increment), 0, 1000000, 0) + 2;
    for (std::int64_t k = 0; k < bound && 0 < t && t < maxStop - 1e-6; ++k) {
        if (cancelled()) {
            return maxStop;
        }
        Sim copy = sim;
        travel(copy, t, rate, true, false, Dose::skipped);
        const double at = vpmCeilingDepth(copy.state, t, true);
        if (at <= t + 1e-6) {
            return t;
        }
        t += increment;
    }
    return t;
}

void Trevanorner::samplePoints(const Sim& sim, double minutes, double firstStopDepth,
                               Recorder& into) const {
    if (!into.profileOn) {
        return;
    }
    if (into.deferSamples) {
        into.deferred.push_back({into.profile.size(), sim, false, minutes, 0, 0, firstStopDepth,
                                 ocBottom->on, gfsPass->on});
        return;
    }
    takeStaySamples(sim, minutes, firstStopDepth, into);
}

void Trevanorner::sampleTravel(const Sim& sim, double to, double rate, double firstStopDepth,
                               Recorder& into) const {
    if (!into.profileOn) {
        return;
    }
    if (into.deferSamples) {
        into.deferred.push_back({into.profile.size(), sim, true, 0, to, rate, firstStopDepth,
                                 ocBottom->on, gfsPass->on});
        return;
    }
    takeTravelSamples(sim, to, rate, firstStopDepth, into);
}

void Trevanorner::takeStaySamples(const Sim& sim, double minutes, double firstStopDepth,
                                  Recorder& into) const {
    const std::int64_t n = subSteps(minutes);
    if (n < 2) {
        return;
    }
    into.reserveProfile(static_cast<std::size_t>(n - 1));
    const double step = minutes / static_cast<double>(n);
    Sim copy = sim;
    // What `stay` works out afresh for each sample is the same for all of them: the depth and
    // gas do not change inside a stay.
    const InspiredGas breathed = inspired(copy.depth, copy.cyl, false, std::nullopt);
    const LoadingFactors factors = loadingFactors(step);
    const double ambient = pressureAt(copy.depth);
    for (std::int64_t i = 1; i < n; ++i) {
        if (cancelled()) {
            return;
        }
        if (step > 0) {
            loadStay(copy, breathed, factors, ambient, step);
        }
        into.point(copy.t, copy.depth,
                   displayCeiling(copy.state, copy.depth, firstStopDepth, false), &copy.state);
    }
}

void Trevanorner::takeTravelSamples(const Sim& sim, double to, double rate, double firstStopDepth,
                                    Recorder& into) const {
    const double from = sim.depth;
    // ceil(6 × minutes) without the floor of 1: a move shorter than ten seconds has no sample.
    const std::int64_t n =
        clampedInt64(std::ceil(std::abs(to - from) / rate * subStepsPerMinute), 0, maxSubSteps, 0);
    if (n < 2) {
        return;
    }
    into.reserveProfile(static_cast<std::size_t>(n - 1));
    Sim copy = sim;
    for (std::int64_t i = 1; i < n; ++i) {
        const double depth = from + (to - from) * static_cast<double>(i) / static_cast<double>(n);
        travel(copy, depth, rate, false, true, Dose::skipped);
        if (cancelled()) {
            return;
        }
        into.point(copy.t, copy.depth, displayCeiling(copy.state, depth, firstStopDepth, false),
                   &copy.state);
    }
}

ProfileSamples Trevanorner::deferredProfile(std::vector<ProfilePoint> recorded,
                                            std::vector<Recorder::Deferred> deferred) const {
    if (deferred.empty()) {
        return recorded;
    }
    auto sampler = std::shared_ptr<const Trevanorner>(new Trevanorner(*this, Detached{}));
    return ProfileSamples([sampler = std::move(sampler), recorded = std::move(recorded),
                           deferred = std::move(deferred)]() mutable {
        const Trevanorner& p = *sampler;
        Recorder into;
        into.profileOn = true;
        std::size_t more = 0;
        for (const Recorder::Deferred& job : deferred) {
            const double minutes =
                job.travel ? std::abs(job.to - job.start.depth) / job.rate : job.minutes;
            more += static_cast<std::size_t>(clampedInt64(std::ceil(subStepsPerMinute * minutes), 0,
                                                          static_cast<std::int64_t>(maxProfileRoom),
                                                          0));
        }
        into.profile.reserve(recorded.size() + more);
        std::size_t next = 0;
        for (const Recorder::Deferred& job : deferred) {
            const std::size_t at = std::min(job.at, recorded.size());
            for (; next < at; ++next) {
                into.profile.push_back(std::move(recorded[next]));
            }
            // The flags the run had when it would have sampled: the copy's own.
            p.ocBottom->on = job.ocBottomOn;
            p.gfsPass->on = job.gfsOn;
            if (job.travel) {
                p.takeTravelSamples(job.start, job.to, job.rate, job.firstStopDepth, into);
            } else {
                p.takeStaySamples(job.start, job.minutes, job.firstStopDepth, into);
            }
        }
        into.profile.insert(
            into.profile.end(),
            std::make_move_iterator(recorded.begin() + static_cast<std::ptrdiff_t>(next)),
            std::make_move_iterator(recorded.end()));
        return std::move(into.profile);
    });
}

} // namespace ostrakel
