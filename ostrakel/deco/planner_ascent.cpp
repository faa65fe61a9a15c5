// The ascent of a planner run: first stop, stops on the grid, gas switches, air breaks, safety
// stop, whole-minute surfacing, and the VPM-B passes until the schedule settles.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/planner_internal.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrakel {

namespace {

using Sim = Trevanorner::Sim;
using Recorder = Trevanorner::Recorder;
using Piece = Trevanorner::Recorder::Piece;

/// Minutes to the next whole minute of run time (0 when already on one, within 1e-6).
double toWholeMinute(double t) {
    return std::ceil(t - 1e-6) - t;
}

/// Two VPM-B passes whose decompression times differ by less than this have settled.
constexpr double settledMinutes = 1.0 / 6.0;
constexpr int maxVpmPasses = 30;
constexpr double maxStopMinutes = 999;
/// Steps of one pass at most. Stays are bounded by the stop-time cap and moves by the stop
/// grid; this only guards against a grid that cannot be walked.
constexpr std::int64_t maxPassSteps = std::int64_t{1} << 22;

/// When a pass works out the ceilings its rows and samples show. No decision of the ascent
/// reads them, and of the VPM-B passes only the last is kept, so there they wait until the pass
/// is known to be kept; an ascent asked only whether it stops shows none.
enum class ShownCeilings { now, whenKept, never };

/// The ceilings and samples of a pass under `ShownCeilings::whenKept`, held over passes so
/// their buffers are allocated once per ascent.
struct PendingShows {
    /// What a shown VPM-B ceiling reads of a state that changes within a pass.
    struct Snapshot {
        TissueState::Compartments pN2;
        TissueState::Compartments pHe;
        double firstCeilingPressure;
        double depth;
    };
    struct Sample {
        double time;
        double depth;
        double ceiling; ///< a placeholder of `ceilings`
    };
    std::vector<Snapshot> ceilings;
    std::vector<Sample> samples;

    // A placeholder is a NaN whose payload numbers the snapshot. Planned values never hold
    // such a NaN: inputs with NaN tensions are refused before planning.
    static constexpr std::uint64_t tagBits = 0x7FFC'0000'0000'0000ULL;
    static constexpr std::uint64_t tagMask = 0xFFFF'F000'0000'0000ULL;

    double placeholder(std::size_t index) const {
        return std::bit_cast<double>(tagBits | static_cast<std::uint64_t>(index));
    }
    std::optional<std::size_t> snapshotOf(double value) const {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if ((bits & tagMask) != tagBits) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(bits & ~tagMask);
    }
};

/// One pass of the ascent from the bottom state to the surface.
class AscentPass {
    const Trevanorner& p_;
    const PlanSettings& s_;

public:
    AscentPass(const Trevanorner& planner, const Sim& start, Recorder recorder, double maxDepth,
               bool safety, double firstStopEstimate, std::vector<PlanWarning>& warnings,
               ShownCeilings shown, PendingShows& pending)
        : p_(planner), s_(planner.settings), sim_(start), rec_(std::move(recorder)),
          maxDepth_(maxDepth), safety_(safety),
          lastStopSafety_(safety && maxDepth >= Trevanorner::safetyStopFromDepthM),
          warnings_(warnings), isVpm_(planner.model.isVPM()),
          onLoop_(planner.settings.mode == BreathingMode::ccr && !planner.forceOC),
          feetGrid_(std::abs(planner.settings.stopIncrement - Units::tenFeet) < 1e-9),
          shown_(shown), pending_(pending) {
        anchor_ = p_.vizuState->anchor > 0 ? p_.vizuState->anchor : firstStopEstimate;
        pending_.ceilings.clear();
        pending_.samples.clear();
        if (shown_ == ShownCeilings::now && rec_.profileOn) {
            // A sample for every stop minute and move: room for about an hour of them at once
            // rather than growing sample by sample (each copy moves two tension lists).
            rec_.reserveProfile(Trevanorner::ascentSampleRoom);
        }
    }

    /// Runs the pass; `decoZoneStart` is the VPM-B deco-zone start cached over passes (−1:
    /// not yet known).
    void run(double& decoZoneStart);
    /// Puts the ceilings and samples that waited into the recorder: the pass is kept.
    void showPending();

    Sim sim_;
    Recorder rec_;
    std::optional<PlanWarning> error_;
    double stopMinutes_ = 0;
    double firstStop_ = 0;
    double optionalMinutes_ = 0;
    double decoClockStart_ = 0;
    /// The safety stop changed a move or stay of this pass (see `AscentOutcome`).
    bool safetyActed_ = false;

private:
    void prepareVpmCeiling();
    bool bailoutAtStart();
    void manualSetpointRow(double ceiling);
    bool canAscendTo(double to, double rate) const {
        return p_.canAscend(sim_, to, rate, anchor_, gfLowOnly_);
    }
    /// The ceiling shown at `depth` for the current state (a placeholder while it waits).
    double shownCeiling(double depth, bool gfLowOnly);
    double ceilingHere() { return shownCeiling(sim_.depth, gfLowOnly_); }
    /// A profile sample of the current state showing `ceiling`.
    void point(double ceiling);
    Piece piece(StepKind kind, double from, double to, double minutes, double ceiling) const;
    void switchGas();
    /// On the feet grid a gas-switch hold the diver leaves without stopping at its depth grows to
    /// the next whole minute: there a climb between stops at a rate set in m/min is no whole
    /// share of a minute, and a hold ending off the minute would cut the next stop to seconds
    /// and put every run time after it off the minute.
    /// False when the grown hold no longer lets the diver climb to `next`: he stays instead.
    bool endSwitchHold(double next, double rate);
    void moveOn(double to, double rate, bool safetyDue);
    /// The safety stop at the current depth, ending on a whole minute of run time.
    void holdSafetyStop();
    bool stayStep(double next, double rate, bool padding, bool safetyLength);

    double maxDepth_;
    bool safety_;
    bool lastStopSafety_;
    std::vector<PlanWarning>& warnings_;
    bool isVpm_;
    bool onLoop_;
    bool feetGrid_;
    ShownCeilings shown_;
    PendingShows& pending_;

    double anchor_ = 0;
    bool gfLowOnly_ = false;
    /// The state and run time of the last arrival while the first stop is sought.
    TissueState arrival_;
    double arrivalT_ = 0;
    double vpmFirstStop_ = 0;
    std::int64_t stopCount_ = 0;
    double previousStop_ = -1;
    double minutesAtStop_ = 0;
    double travelSinceStop_ = 0;
    double paddingStart_ = -1;
    double oxygenMinutes_ = 0;
    double breakMinutes_ = 0;
    std::optional<std::int64_t> breakCyl_;
    bool safetyDone_ = false;
    std::size_t foldMark_ = 0;
    std::vector<double> shownSetpointDepths_;
    /// Where `betterGas` last found nothing better than the gas breathed (NaN: not yet).
    double noBetterGasDepth_ = std::numeric_limits<double>::quiet_NaN();
    std::int64_t noBetterGasCyl_ = -1;
    /// The next stop `nextStop` last gave, from where and on what gas (NaN: not yet).
    double nextStopFrom_ = std::numeric_limits<double>::quiet_NaN();
    std::int64_t nextStopCyl_ = -1;
    double nextStop_ = 0;
    /// Depth of the gas-switch hold just made (NaN: none, or a stop followed it).
    double switchHoldDepth_ = std::numeric_limits<double>::quiet_NaN();
};

double AscentPass::shownCeiling(double depth, bool gfLowOnly) {
    switch (shown_) {
    case ShownCeilings::now:
        return p_.displayCeiling(sim_.state, depth, anchor_, gfLowOnly);
    case ShownCeilings::whenKept:
        if (std::all_of(sim_.state.allowedGradN2.begin(), sim_.state.allowedGradN2.end(),
                        [](double g) { return g == 0; })) {
            // Such a state is read through regeneration, which a snapshot does not keep.
            return p_.displayCeiling(sim_.state, depth, anchor_, gfLowOnly);
        }
        pending_.ceilings.push_back(
            {sim_.state.pN2, sim_.state.pHe, sim_.state.firstCeilingPressure, depth});
        return pending_.placeholder(pending_.ceilings.size() - 1);
    case ShownCeilings::never:
        return 0;
    }
    return 0;
}

void AscentPass::point(double ceiling) {
    if (!rec_.profileOn) {
        return;
    }
    if (shown_ == ShownCeilings::whenKept) {
        // Every sample follows the ceiling it shows, taken of the same state.
        pending_.samples.push_back({sim_.t, sim_.depth, ceiling});
        return;
    }
    rec_.point(sim_.t, sim_.depth, ceiling, &sim_.state);
}

void AscentPass::showPending() {
    if (shown_ != ShownCeilings::whenKept) {
        return;
    }
    std::vector<double> ceilings;
    ceilings.reserve(pending_.ceilings.size());
    TissueState probe = sim_.state; // gradients and the rest are the pass's own
    for (const PendingShows::Snapshot& snapshot : pending_.ceilings) {
        probe.pN2 = snapshot.pN2;
        probe.pHe = snapshot.pHe;
        probe.firstCeilingPressure = snapshot.firstCeilingPressure;
        ceilings.push_back(p_.displayCeiling(probe, snapshot.depth, anchor_, gfLowOnly_));
    }
    const auto settle = [&](double& value) {
        if (const auto index = pending_.snapshotOf(value)) {
            value = ceilings[*index];
        }
    };
    for (PlanStep& step : rec_.steps) {
        settle(step.ceilingM);
    }
    for (PlanStep& step : rec_.physical) {
        settle(step.ceilingM);
    }
    rec_.reserveProfile(pending_.samples.size());
    for (const PendingShows::Sample& sample : pending_.samples) {
        const std::size_t index = *pending_.snapshotOf(sample.ceiling);
        probe.pN2 = pending_.ceilings[index].pN2;
        probe.pHe = pending_.ceilings[index].pHe;
        rec_.point(sample.time, sample.depth, ceilings[index], &probe);
    }
    pending_.ceilings.clear();
    pending_.samples.clear();
}

Piece AscentPass::piece(StepKind kind, double from, double to, double minutes,
                        double ceiling) const {
    return p_.rowPiece(sim_, kind, from, to, minutes, from, true, ceiling);
}

void AscentPass::manualSetpointRow(double ceiling) {
    const std::vector<ManualSetpoint>& list = p_.manualSetpoints();
    const double depth = sim_.depth;
    const ManualSetpoint* entry = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->depthM >= depth - 1e-9) {
            entry = &*it;
            break;
        }
    }
    if (!entry) {
        return;
    }
    const auto shown = [&](double d) {
        return std::find(shownSetpointDepths_.begin(), shownSetpointDepths_.end(), d) !=
               shownSetpointDepths_.end();
    };
    if (shown(entry->depthM)) {
        return;
    }
    for (const ManualSetpoint& other : list) {
        if (other.depthM >= depth - 1e-9 && !shown(other.depthM)) {
            shownSetpointDepths_.push_back(other.depthM);
        }
    }
    const double old = p_.setpoint(std::max(depth, entry->depthM) + 0.001, true);
    if (std::abs(old - entry->setpoint) < 1e-9) {
        return;
    }
    Piece row = piece(StepKind::gasSwitch, depth, depth, 0, ceiling);
    row.ppO2 = p_.loop(true) ? p_.loopPpO2(depth, sim_.cyl, p_.setpoint(depth, true))
                             : p_.pressureAt(depth) * p_.gas(sim_.cyl).fO2;
    row.loop = true;
    rec_.appendSegment(row);
    row.manualSetpoint = entry->setpoint;
    row.manualSetpointFrom = old;
    rec_.appendRow(row);
}

void AscentPass::prepareVpmCeiling() {
    TissueState& state = sim_.state;
    state.firstCeilingPressure = 0;
    const double ceiling =
        p_.depthAt(VPMB::ceilingPressure(state, p_.pressureAt(sim_.depth), p_.vpm).pressure);
    // Not "below the surface" but "not clear": a ceiling that is not a number is never clear.
    const double grid = !(ceiling <= 0) ? p_.roundUpToStop(ceiling) : 0.0;
    // A ceiling that cannot be read puts the first ceiling where the diver is: the ascent then
    // never clears and fails by its stop-time cap.
    const double pressure = std::isfinite(grid) ? p_.pressureAt(grid) : p_.pressureAt(sim_.depth);
    state.firstCeilingPressure = std::max(pressure, state.maxBottomCeilingPressure);
}

bool AscentPass::bailoutAtStart() {
    const double depth = sim_.depth;
    const std::optional<std::int64_t> bailout = p_.bailoutGas(depth);
    if (!bailout) {
        error_ = p_.missingBailoutGas(depth);
        stopMinutes_ = 0;
        firstStop_ = 0;
        return false;
    }
    if (p_.vizuState->stressStart < 0) {
        p_.vizuState->stressStart = sim_.t;
    }
    double delay = s_.bailoutDelayMinutes;
    if (*bailout != sim_.cyl) {
        p_.checkSwitch(sim_.cyl, *bailout, depth, warnings_);
        sim_.cyl = *bailout;
        Piece row = piece(StepKind::gasSwitch, depth, depth, 0, shownCeiling(depth, false));
        row.gas = p_.gasName(sim_.cyl);
        row.ppO2 = p_.pressureAt(depth) * p_.gas(sim_.cyl).fO2;
        row.loop = false;
        rec_.appendSegment(row);
        rec_.appendRow(row);
        delay = std::max({s_.bailoutDelayMinutes, s_.gasSwitchMinutes, 1.0});
    }
    if (delay > 0) {
        const double t0 = sim_.t;
        const double wait = std::ceil(t0 + delay - 1e-6) - t0;
        if (wait > 0) {
            p_.stay(sim_, wait, true);
            const double ceiling = ceilingHere();
            const Piece row = piece(StepKind::stop, depth, depth, wait, ceiling);
            rec_.appendSegment(row);
            // The wait joins a stop the diver is already making at this depth on this gas.
            PlanStep* last = rec_.steps.empty() ? nullptr : &rec_.steps.back();
            if (last && last->kind == StepKind::stop && std::abs(last->startDepth - depth) < 1e-9 &&
                std::abs(last->endDepth - depth) < 1e-9 && last->cylinderIndex == row.cyl &&
                last->gasName == row.gas && !last->isLoop && !row.loop &&
                last->inVizu == rec_.inVizu) {
                last->durationMin += wait;
                last->runtimeMin = sim_.t;
                last->ceilingM = ceiling;
            } else {
                rec_.appendRow(row);
            }
            point(ceiling);
            stopMinutes_ = wait;
        }
    }
    return true;
}

void AscentPass::switchGas() {
    const double depth = sim_.depth;
    // Waiting at a stop asks again every minute; within a pass the answer (and the gas it
    // notes as passed over) depends only on the depth and the gas breathed.
    const bool asked =
        std::bit_cast<std::uint64_t>(depth) == std::bit_cast<std::uint64_t>(noBetterGasDepth_) &&
        sim_.cyl == noBetterGasCyl_;
    if (asked) {
        return;
    }
    const std::optional<std::int64_t> better = p_.betterGas(depth, sim_.cyl);
    if (!better) {
        noBetterGasDepth_ = depth;
        noBetterGasCyl_ = sim_.cyl;
        return;
    }
    p_.checkSwitch(sim_.cyl, *better, depth, warnings_);
    sim_.cyl = *better;
    const double ceiling = ceilingHere();
    Piece row = piece(StepKind::gasSwitch, depth, depth, 0, ceiling);
    row.loop = false;
    rec_.add(row);
    const double minutes = std::max(1.0, s_.gasSwitchMinutes);
    p_.stay(sim_, minutes, true);
    Piece stop = piece(StepKind::stop, depth, depth, minutes, ceiling);
    stop.loop = false;
    rec_.add(stop);
    point(ceilingHere());
    stopMinutes_ += minutes;
    if (s_.airBreaks && p_.gas(sim_.cyl).fO2 >= 0.99) {
        oxygenMinutes_ += minutes;
    }
    switchHoldDepth_ = depth;
}

bool AscentPass::endSwitchHold(double next, double rate) {
    const double depth = sim_.depth;
    if (!feetGrid_ ||
        std::bit_cast<std::uint64_t>(depth) != std::bit_cast<std::uint64_t>(switchHoldDepth_)) {
        return true;
    }
    switchHoldDepth_ = std::numeric_limits<double>::quiet_NaN();
    const double extra = toWholeMinute(sim_.t);
    if (!(extra > 1e-6)) {
        return true;
    }
    p_.stay(sim_, extra, true);
    const double ceiling = ceilingHere();
    Piece stop = piece(StepKind::stop, depth, depth, extra, ceiling);
    stop.loop = false;
    rec_.add(stop);
    point(ceiling);
    stopMinutes_ += extra;
    if (s_.airBreaks && p_.gas(sim_.cyl).fO2 >= 0.99) {
        oxygenMinutes_ += extra;
    }
    // Slow tissues may still take up gas while the fast ones clear.
    return canAscendTo(next, rate);
}

void AscentPass::moveOn(double to, double rate, bool safetyDue) {
    const double from = sim_.depth;
    double wait = 0;
    if (to < 1e-9) {
        // Surface on a whole minute of run time: the remainder is spent before leaving.
        const double arrival = from / rate + sim_.t;
        wait = std::ceil(arrival - 1e-6) - arrival;
        if (wait > 1e-6) {
            p_.stay(sim_, wait, true);
            Piece hold = piece(StepKind::stop, from, from, wait, 0);
            hold.ppO2 = 0;
            hold.endM = 0;
            rec_.appendSegment(hold);
        } else {
            wait = 0;
        }
    }
    // The last ascent that crosses the low setpoint's depth names the switch where it is made,
    // and each part of the ascent the setpoint breathed on it.
    const bool crossesSwitch = to <= 1e-9 && onLoop_ && s_.setpointByDepth &&
                               s_.ascentSwitchDepth > 1e-9 && s_.ascentSwitchDepth < from - 1e-9;
    const double first = crossesSwitch ? s_.ascentSwitchDepth : to;
    Piece row = piece(StepKind::ascent, from, first, 0, 0);
    const double t0 = sim_.t;
    p_.travel(sim_, first, rate, true, true);
    row.minutes = sim_.t - t0;
    row.runtime = sim_.t;
    double ceiling = shownCeiling(first, gfLowOnly_);
    row.ceiling = ceiling;
    if (stopCount_ >= 1 && to > 1e-9) {
        row.ppO2 = 0;
        row.endM = 0;
        row.ceiling = 0;
        rec_.appendSegment(row);
        travelSinceStop_ += row.minutes;
    } else if (to <= 1e-9) {
        const Recorder::Folded folded = rec_.foldAscentRows(foldMark_);
        row.shownExtra = wait + folded.minutes;
        row.shownFrom = folded.start.value_or(from);
        rec_.add(row);
    } else {
        rec_.add(row);
    }
    if (crossesSwitch) {
        point(ceiling);
        Piece change = piece(StepKind::gasSwitch, sim_.depth, sim_.depth, 0, ceiling);
        change.loop = true;
        rec_.add(change);
        Piece rest = piece(StepKind::ascent, sim_.depth, to, 0, 0);
        const double t1 = sim_.t;
        p_.travel(sim_, to, rate, true, true);
        rest.minutes = sim_.t - t1;
        rest.runtime = sim_.t;
        ceiling = shownCeiling(to, gfLowOnly_);
        rest.ceiling = ceiling;
        rec_.add(rest);
    }
    point(ceiling);
    paddingStart_ = -1;
    if (stopCount_ == 0) {
        arrival_ = sim_.state;
        arrivalT_ = sim_.t;
    }

    if (onLoop_) {
        // A switch at the surface is never made: the dive has ended on the high setpoint.
        if (s_.setpointByDepth && s_.ascentSwitchDepth > 1e-9 &&
            std::abs(sim_.depth - s_.ascentSwitchDepth) < 1e-9) {
            Piece change = piece(StepKind::gasSwitch, sim_.depth, sim_.depth, 0, ceiling);
            change.loop = true;
            rec_.add(change);
        }
        const auto& list = p_.manualSetpoints();
        if (std::any_of(list.begin(), list.end(), [&](const ManualSetpoint& entry) {
                return std::abs(entry.depthM - sim_.depth) < 1e-9;
            })) {
            manualSetpointRow(ceiling);
        }
    }

    if (safetyDue) {
        holdSafetyStop();
    }
}

void AscentPass::holdSafetyStop() {
    const Recorder::Folded folded = rec_.foldAscentRows(foldMark_);
    p_.stay(sim_, s_.safetyStopMinutes, true);
    double extra = toWholeMinute(sim_.t);
    if (extra > 1e-6) {
        p_.stay(sim_, extra, true);
    } else {
        extra = 0;
    }
    const double minutes = s_.safetyStopMinutes + extra;
    Piece stop = piece(StepKind::safetyStop, sim_.depth, sim_.depth, minutes, ceilingHere());
    stop.shownExtra = folded.minutes;
    rec_.add(stop);
    point(stop.ceiling);
    optionalMinutes_ += minutes;
    safetyDone_ = true;
}

bool AscentPass::stayStep(double next, double rate, bool padding, bool safetyLength) {
    const double depth = sim_.depth;
    const bool moved = std::abs(depth - previousStop_) > 1e-6;
    double step = 1;
    if (moved) {
        const double first = detail::firstStopStep(sim_.t);
        if (first > 0) {
            step = first;
        } else if (stopCount_ == 0) {
            step = 1;
        } else {
            step = travelSinceStop_ >= 0.999999 ? 0.0 : 1.0;
        }
        minutesAtStop_ = travelSinceStop_ + step;
    } else {
        minutesAtStop_ += 1;
    }
    stopMinutes_ += step + travelSinceStop_;
    if (stopMinutes_ > maxStopMinutes) {
        // Without the safety stop this minute might not have been spent here.
        safetyActed_ = safetyActed_ || safetyLength;
        error_ = Trevanorner::failure(PlannerText::stopTimeTooLong);
        return false;
    }
    if (safetyLength && canAscendTo(next, rate)) {
        optionalMinutes_ += step;
        safetyActed_ = true;
    }

    // Air breaks: on oxygen for the on-minutes, then a break on another gas for the off-minutes.
    const std::int64_t oxygenCyl = sim_.cyl;
    StepKind kind = StepKind::stop;
    if (s_.airBreaks && !p_.loop(true)) {
        if (!breakCyl_ && p_.gas(sim_.cyl).fO2 >= 0.99) {
            oxygenMinutes_ += step;
            if (oxygenMinutes_ > s_.airBreakOnMinutes + 1e-9) {
                if (const auto gas = p_.breakGas(depth, sim_.cyl)) {
                    breakCyl_ = gas;
                    breakMinutes_ = step;
                    sim_.cyl = *gas;
                    kind = StepKind::airBreak;
                }
            }
        } else if (breakCyl_) {
            sim_.cyl = *breakCyl_;
            kind = StepKind::airBreak;
            if (breakMinutes_ + step >= s_.airBreakOffMinutes - 1e-9) {
                oxygenMinutes_ = 0;
                breakMinutes_ = 0;
                breakCyl_.reset();
            } else {
                breakMinutes_ += step;
            }
        }
    }

    p_.stay(sim_, step, true);
    const double ceiling = ceilingHere();
    Piece row = piece(kind, depth, depth, step, ceiling);
    row.shownExtra = travelSinceStop_;
    row.padding = padding ? step : 0.0;
    rec_.add(row);
    point(ceiling);
    sim_.cyl = kind == StepKind::airBreak ? oxygenCyl : sim_.cyl;
    switchHoldDepth_ = std::numeric_limits<double>::quiet_NaN();
    previousStop_ = depth;
    travelSinceStop_ = 0;
    ++stopCount_;
    return true;
}

void AscentPass::run(double& decoZoneStart) {
    const double t0 = sim_.t;
    if (isVpm_) {
        prepareVpmCeiling();
    }
    if (p_.forceOC && !p_.ocBottom->on && !bailoutAtStart()) {
        return;
    }

    if (isVpm_) {
        if (decoZoneStart < 0) {
            decoZoneStart = std::min(p_.decoZoneStart(sim_, s_.ascentRate), sim_.depth);
        }
        Sim copy = sim_;
        p_.travel(copy, decoZoneStart, s_.ascentRate, true, false);
        vpmFirstStop_ = p_.vpmFirstStop(copy, s_.ascentRate, sim_.depth);
        if (vpmFirstStop_ > 0) {
            sim_.state.firstCeilingPressure =
                std::max(sim_.state.firstCeilingPressure, p_.pressureAt(vpmFirstStop_));
        }
        decoClockStart_ = sim_.t + (sim_.depth - decoZoneStart) / s_.ascentRate;
    } else {
        if (p_.vizuState->anchor <= 0) {
            gfLowOnly_ = p_.gfLowOnNoStopDives || !p_.canAscend(sim_, 0, s_.ascentRate, 0, false);
        } else {
            gfLowOnly_ = false;
        }
        decoClockStart_ = t0;
    }

    foldMark_ = rec_.steps.size();
    shownSetpointDepths_.clear();
    arrival_ = sim_.state;
    arrivalT_ = sim_.t;
    if (onLoop_) {
        manualSetpointRow(shownCeiling(sim_.depth, false));
    }

    for (std::int64_t guard = 0; sim_.depth > 1e-9; ++guard) {
        if (p_.cancelled()) {
            error_ = Trevanorner::failure(PlannerText::cancelled);
            return;
        }
        if (guard >= maxPassSteps) {
            error_ = Trevanorner::failure(PlannerText::stopTimeTooLong);
            return;
        }
        if (!breakCyl_) {
            switchGas();
        }
        const double depth = sim_.depth;
        // Every minute at a stop asks again; within a pass the answer depends only on the depth
        // and the gas breathed.
        if (!(std::bit_cast<std::uint64_t>(depth) == std::bit_cast<std::uint64_t>(nextStopFrom_) &&
              sim_.cyl == nextStopCyl_)) {
            nextStop_ = p_.nextStop(depth, sim_.cyl);
            nextStopFrom_ = depth;
            nextStopCyl_ = sim_.cyl;
        }
        double next = nextStop_;
        double rate = s_.ascentRate;
        if (depth <= s_.lastStopDepth + 1e-6 ||
            (next < 1e-9 && depth <= s_.safetyStopDepth + 1e-6)) {
            rate = s_.finalAscentRate;
        }
        bool safetyDue = false;
        bool safetyHere = false;
        // The safety stop is held on the way to a depth the diver may rise to: one that must
        // stop first stops on the grid, at the last stop he chose, never at the safety depth.
        // An ascent that starts between the safety depth and the last stop (a cave left there, a
        // last level there) holds it where it starts, as one that starts deeper does on arriving:
        // the band, not one exact depth, lets 15 ft and 5 m give one schedule. A last stop deeper
        // than the safety depth widens nothing, and narrows nothing either.
        const double safetyFrom = std::min(s_.safetyStopDepth, s_.lastStopDepth);
        if (safety_ && maxDepth_ >= Trevanorner::safetyStopFromDepthM && stopCount_ == 0 &&
            !safetyDone_ && next <= s_.safetyStopDepth + 1e-6 && depth >= safetyFrom - 1e-6 &&
            canAscendTo(next, rate)) {
            if (depth > s_.safetyStopDepth + 1e-6) {
                next = s_.safetyStopDepth;
                safetyDue = true;
            } else {
                safetyHere = true;
            }
            safetyActed_ = true;
        }
        if (onLoop_ && (stopCount_ > 0 || safetyDone_)) {
            rate = std::min(rate, s_.ccrStopsRate());
        }

        bool stay = false;
        bool padding = false;
        bool safetyLength = false;
        if (stopCount_ == 0) {
            if (isVpm_ && vpmFirstStop_ > 0 && next < vpmFirstStop_ - 1e-6) {
                stay = true;
            } else {
                stay = !canAscendTo(next, rate);
            }
            if (stay) {
                gfLowOnly_ = false;
                firstStop_ = depth;
                travelSinceStop_ = rec_.foldAscentRows(foldMark_).minutes;
                if (!isVpm_ && p_.vizuState->anchor <= 0) {
                    anchor_ = depth;
                    if (shown_ == ShownCeilings::now) {
                        p_.anchorArrival(rec_, arrival_, arrivalT_, depth);
                    }
                }
            }
        } else {
            const bool moved = std::abs(depth - previousStop_) > 1e-6;
            bool onGrid = false;
            if (moved && s_.stopIncrement > 0) {
                const double q = (depth - s_.lastStopDepth) / s_.stopIncrement;
                onGrid = depth >= s_.lastStopDepth - 1e-6 && std::abs(q - std::round(q)) < 1e-6;
            }
            if (moved && onGrid) {
                stay = true;
            } else if (!moved && lastStopSafety_ && depth <= s_.lastStopDepth + 1e-6 &&
                       minutesAtStop_ < s_.safetyStopMinutes - 1e-6) {
                stay = true;
                safetyLength = true;
            } else if (moved) {
                stay = !canAscendTo(next, rate);
            } else if (!canAscendTo(next, rate)) {
                stay = true;
            } else {
                const double extra = s_.paddingAt(depth);
                if (extra > 0) {
                    if (paddingStart_ < 0) {
                        paddingStart_ = minutesAtStop_;
                    }
                    if (minutesAtStop_ < paddingStart_ + extra - 1e-6) {
                        stay = true;
                        padding = true;
                    }
                }
            }
        }

        if (stay) {
            if (!stayStep(next, rate, padding, safetyLength)) {
                return;
            }
        } else if (endSwitchHold(next, rate)) {
            if (safetyHere) {
                holdSafetyStop();
            } else {
                moveOn(next, rate, safetyDue);
            }
        }
    }
}

} // namespace

std::optional<std::int64_t> Trevanorner::breakGas(double depth, std::int64_t o2) const {
    std::optional<std::int64_t> best;
    for (const std::int64_t cyl : decoCylinders()) {
        if (cyl == o2) {
            continue;
        }
        const double fO2 = gas(cyl).fO2;
        if (!(fO2 < 0.99) || !(depth - 1e-6 <= switchDepth(cyl)) || !passesGasTests(cyl, depth)) {
            continue;
        }
        if (!best || fO2 > gas(*best).fO2) {
            best = cyl;
        }
    }
    if (best) {
        return best;
    }
    // Without a decompression gas for the break, the bottom gas of the last level serves when
    // it can be breathed here.
    if (input.levels.empty()) {
        return std::nullopt;
    }
    const std::int64_t bottom = input.levels.back().cylinderIndex;
    if (bottom < 0 || bottom >= static_cast<std::int64_t>(input.cylinders.size())) {
        return std::nullopt;
    }
    if (gas(bottom).fO2 < 0.99 && usableGas(bottom, depth)) {
        return bottom;
    }
    return std::nullopt;
}

Trevanorner::AscentOutcome Trevanorner::runAscent(const Sim& from, double maxDepth,
                                                  Recorder recorder, bool safety) const {
    return ascend(from, maxDepth, std::move(recorder), safety, true);
}

Trevanorner::AscentOutcome Trevanorner::ascend(const Sim& from, double maxDepth, Recorder recorder,
                                               bool safety, bool showCeilings) const {
    // The recorder is taken over from a pass; only an ascent cancelled before its first pass
    // hands back the caller's.
    AscentOutcome outcome{from, {}, 0, 0, std::nullopt, {}};
    // The GFS flag belongs to this ascent alone: whatever way it ends, it is off afterwards.
    struct GfsReset {
        Flag& flag;
        ~GfsReset() { flag.on = false; }
    } gfsReset{*gfsPass};

    Sim bottom = from;
    double estimate = 0;
    if (isVpm_) {
        VPMB::nuclearRegeneration(bottom.state, vpm);
        VPMB::startGradient(bottom.state, vpm);
    } else {
        const double ceiling = buhlmannCeilingDepth(bottom.state, gfLow_);
        if (!(ceiling <= 0)) {
            // An unreadable ceiling anchors the line at the bottom: the ascent then never
            // clears and fails by its stop-time cap.
            estimate = std::isfinite(ceiling) ? roundUpToStop(ceiling) : bottom.depth;
        }
    }
    if (cancelled()) {
        outcome.recorder = std::move(recorder);
        outcome.error = Trevanorner::failure(PlannerText::cancelled);
        return outcome;
    }

    // The one Bühlmann pass records straight into the caller's recorder. Each bubble-model pass
    // starts from a copy, without the caller's profile samples, so that a pass does not copy
    // them; the last pass's samples are appended to them at the end.
    std::vector<ProfilePoint> earlier;
    std::vector<Recorder::Deferred> earlierDeferred;
    if (isVpm_) {
        earlier = std::move(recorder.profile);
        recorder.profile.clear();
        earlierDeferred = std::move(recorder.deferred);
        recorder.deferred.clear();
    }
    ShownCeilings shown = ShownCeilings::never;
    if (showCeilings) {
        shown = isVpm_ ? ShownCeilings::whenKept : ShownCeilings::now;
    }
    PendingShows pending;
    auto finish = [&](AscentPass& run) {
        run.showPending();
        outcome.sim = run.sim_;
        outcome.recorder = std::move(run.rec_);
        if (!earlier.empty()) {
            std::vector<ProfilePoint> samples = std::move(outcome.recorder.profile);
            earlier.reserve(earlier.size() + samples.size());
            earlier.insert(earlier.end(), std::make_move_iterator(samples.begin()),
                           std::make_move_iterator(samples.end()));
            outcome.recorder.profile = std::move(earlier);
        }
        if (!earlierDeferred.empty()) {
            // What the caller deferred comes before anything a pass deferred.
            std::vector<Recorder::Deferred>& own = outcome.recorder.deferred;
            earlierDeferred.insert(earlierDeferred.end(), own.begin(), own.end());
            own = std::move(earlierDeferred);
        }
        outcome.stopMinutes = run.stopMinutes_;
        outcome.firstStop = run.firstStop_;
        outcome.error = run.error_;
    };
    // Passes that start alike and decide alike end alike, so one pass the safety stop changed
    // settles it for the whole ascent.
    bool sameWithoutSafety = true;

    double previousDeco = -1;
    double decoZone = -1;
    for (int pass = 1;; ++pass) {
        // A Bühlmann ascent ends after its first pass, so nothing is left to start the next.
        AscentPass run(*this, bottom, isVpm_ ? Recorder(recorder) : std::move(recorder), maxDepth,
                       safety, estimate, outcome.warnings, shown, pending);
        run.run(decoZone);
        sameWithoutSafety = sameWithoutSafety && !run.safetyActed_;
        outcome.sameWithoutSafety = sameWithoutSafety;
        if (run.error_ || !isVpm_ || gfsPass->on) {
            finish(run);
            return outcome;
        }
        const double deco = run.sim_.t - run.decoClockStart_ - run.optionalMinutes_;
        if (previousDeco >= 0 && std::abs(deco - previousDeco) < settledMinutes) {
            if (!gfs) {
                finish(run);
                return outcome;
            }
            // One more pass with the same gradients, held to the Bühlmann ceiling as well.
            gfsPass->on = true;
            continue;
        }
        if (pass >= maxVpmPasses) {
            finish(run);
            outcome.error = Trevanorner::failure(PlannerText::vpmNotSettled);
            return outcome;
        }
        VPMB::nextGradient(bottom.state, deco, surfaceBar_, wv, vpm);
        previousDeco = deco;
        if (cancelled()) {
            finish(run);
            outcome.error = Trevanorner::failure(PlannerText::cancelled);
            return outcome;
        }
    }
}

} // namespace ostrakel
