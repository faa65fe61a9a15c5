// Cave-leg levels of a run: swum at their own rate, with decompression stops inside the cave.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/planner_internal.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

/// Records an in-cave stop row. Like `Recorder::add`, except that a stop row never merges into
/// one that is not inside the cave as well.
void addInCave(Trevanorner::Recorder& rec, const Trevanorner::Recorder::Piece& piece) {
    if (!rec.steps.empty() && rec.steps.back().inVizu != rec.inVizu) {
        rec.appendSegment(piece);
        rec.appendRow(piece);
        return;
    }
    rec.add(piece);
}

} // namespace

std::optional<std::string> Trevanorner::vizuLeg(Sim& sim, const DiveLevel& level, Recorder& rec,
                                                std::vector<PlanWarning>& warnings,
                                                double firstStopDepth,
                                                std::optional<double> riseEnd,
                                                bool riseGoesOn) const {
    const double from = sim.depth;
    // Above the surface there is nowhere to rise to: every rise must end on a depth it can reach.
    const double target = std::max(level.depthM, 0.0);
    const double rate = level.travelRateMpm.value_or(0);
    // Only a positive, finite rate swims the leg; anything else leaves the diver where he is.
    if (!(rate > 0) || !std::isfinite(rate) || !std::isfinite(target) || !std::isfinite(from)) {
        return std::nullopt;
    }
    const bool onLoop = loop(false);
    VizuState& cave = *vizuState;
    // Every row and sample shows the ceiling the rises are judged by: the line anchored at the
    // first stop once there is one, else gfLow alone while the rise is judged so.
    const auto anchor = [&] { return cave.anchor > 0 ? cave.anchor : firstStopDepth; };
    const auto shown = [&](const TissueState& state, double depth) {
        return displayCeiling(state, depth, anchor(), cave.anchor <= 0 && cave.gfLowOnly);
    };

    if (target > from + 1e-9) {
        const double start = sim.t;
        sampleTravel(sim, target, rate, anchor(), rec);
        travel(sim, target, rate, false, true);
        if (cancelled()) {
            return I18n::text(PlannerText::cancelled);
        }
        const double ceiling = shown(sim.state, target);
        Recorder::Piece piece =
            rowPiece(sim, StepKind::descent, from, target, sim.t - start, target, false, ceiling);
        // The row names the gas breathed half way down: setpoint and loop mix vary with depth.
        piece.gas = gasLabel(sim.cyl, false, (from + target) / 2);
        rec.appendSegment(piece);
        rec.appendRow(piece);
        rec.point(sim.t, target, ceiling, &sim.state);
        return std::nullopt;
    }
    if (!(target < from - 1e-9)) {
        return std::nullopt;
    }

    bool legStart = true;
    while (sim.depth > target + 1e-9) {
        if (cancelled()) {
            return I18n::text(PlannerText::cancelled);
        }
        const double depth = sim.depth;
        const double speed =
            onLoop && cave.anchor > 0 ? std::min(rate, settings.ccrStopsRate()) : rate;
        const double grid =
            detail::gridPointAbove(depth, settings.lastStopDepth, settings.stopIncrement);
        const double next = std::max(grid, target);
        // A leg ending between two stop depths on a rise that goes on is left at the stop depth
        // the whole rise would stop at, as if the line had no point there.
        const double judged = riseEnd && *riseEnd < target ? std::max(grid, *riseEnd) : next;

        // Until a stop anchors the gradient-factor line, a dive that could not surface directly
        // judges its rises at gfLow alone. A slow rise can take on a stop on its way, so this is
        // asked again at each stop depth; a point on the rise asks nothing of its own.
        const bool askSurfacing = !isVpm_ && cave.anchor <= 0 && !(legStart && riseGoesOn);
        legStart = false;
        const std::optional<bool> rises =
            askSurfacing ? riseOnTheWay(sim, judged, speed, !(next > target + 1e-9))
                         : std::optional<bool>(vizuCanRise(sim, judged, speed));
        if (!rises) {
            return I18n::text(PlannerText::cancelled);
        }

        if (*rises) {
            const double start = sim.t;
            sampleTravel(sim, next, speed, anchor(), rec);
            travel(sim, next, speed, false, true);
            if (cancelled()) {
                return I18n::text(PlannerText::cancelled);
            }
            const double ceiling = shown(sim.state, next);
            const Recorder::Piece piece =
                rowPiece(sim, StepKind::ascent, depth, next, sim.t - start, depth, false, ceiling);
            rec.add(piece);
            rec.point(sim.t, next, ceiling, &sim.state);
            continue;
        }
        if (cancelled()) {
            return I18n::text(PlannerText::cancelled);
        }

        // The diver stops here, inside the cave.
        if (cave.anchor <= 0) {
            cave.anchor = depth;
            cave.gfLowOnly = false;
            if (!isVpm_) {
                anchorArrival(rec, sim.state, sim.t, depth);
            }
        }
        rec.inVizu = true;
        if (const auto better = betterGas(depth, sim.cyl)) {
            checkSwitch(sim.cyl, *better, depth, warnings);
            sim.cyl = *better;
            Recorder::Piece change;
            change.kind = StepKind::gasSwitch;
            change.from = depth;
            change.to = depth;
            change.runtime = sim.t;
            change.cyl = sim.cyl;
            change.gas = gasName(sim.cyl);
            change.ppO2 = pressureAt(depth) * gas(sim.cyl).fO2;
            change.endM = endM(depth, sim.cyl, true);
            change.ceiling = shown(sim.state, depth);
            rec.appendSegment(change);
            rec.appendRow(change);
            const double switchMinutes = std::max(settings.gasSwitchMinutes, 1.0);
            stay(sim, switchMinutes, true);
            cave.stopMinutes += switchMinutes;
            addInCave(rec, rowPiece(sim, StepKind::stop, depth, depth, switchMinutes, depth, true,
                                    shown(sim.state, depth)));
        }
        // The first step ends on a whole minute of run time, later ones last a minute.
        const double first = detail::firstStopStep(sim.t);
        const double minutes = first > 0 ? first : 1.0;
        stay(sim, minutes, true);
        cave.stopMinutes += minutes;
        if (!(cave.stopMinutes <= 999)) {
            rec.inVizu = false;
            return I18n::text(PlannerText::stopTimeTooLong);
        }
        const Recorder::Piece step = rowPiece(sim, StepKind::stop, depth, depth, minutes, depth,
                                              true, shown(sim.state, depth));
        addInCave(rec, step);
        rec.point(sim.t, depth, step.ceiling, &sim.state);
        rec.inVizu = false;
    }
    return std::nullopt;
}

std::optional<bool> Trevanorner::riseOnTheWay(const Sim& sim, double depth, double rate,
                                              bool legEnds) const {
    VizuState& cave = *vizuState;
    // Where both gradient rules give the rise the same answer, the direct ascent decides
    // nothing, and the next step or stop asks afresh; only the answer a leg ends on is read on.
    // Asking the rise twice pays only where it is the shorter walk: a rise slower than the
    // ascent to the surface walks about as far.
    const bool shorter =
        rate > 0 && std::isfinite(rate) &&
        subSteps((sim.depth - depth) / rate) < subSteps(sim.depth / settings.ascentRate);
    if (!gfLowOnNoStopDives && !legEnds && shorter) {
        const bool atLow = canAscend(sim, depth, rate, cave.anchor, true);
        const bool atLine = canAscend(sim, depth, rate, cave.anchor, false);
        if (cancelled()) {
            return std::nullopt;
        }
        if (atLow == atLine) {
            return atLow;
        }
    }
    cave.gfLowOnly = gfLowOnNoStopDives || !canAscend(sim, 0, settings.ascentRate, 0, false);
    if (cancelled()) {
        return std::nullopt;
    }
    return vizuCanRise(sim, depth, rate);
}

bool Trevanorner::vizuCanRise(const Sim& sim, double depth, double rate) const {
    if (!(rate > 0) || !std::isfinite(rate)) {
        return false;
    }
    if (!isVpm_) {
        return canAscend(sim, depth, rate, vizuState->anchor, vizuState->gfLowOnly);
    }
    const double from = sim.depth;
    const std::int64_t n = subSteps((from - depth) / rate);
    Sim copy = sim;
    for (std::int64_t i = 1; i <= n; ++i) {
        const double at =
            i == n ? depth
                   : from + (depth - from) * static_cast<double>(i) / static_cast<double>(n);
        travel(copy, at, rate, false, false, Dose::skipped);
        if (cancelled()) {
            return false;
        }
        // Not "deeper than" but "not clear": a ceiling that cannot be read never clears.
        if (!vpmClearAt(copy.state, at, true)) {
            return false;
        }
    }
    return true;
}

} // namespace ostrakel
