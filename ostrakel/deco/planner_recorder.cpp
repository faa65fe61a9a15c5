// The schedule recorder of a planner run: physical segments, merged rows and profile samples.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace ostrakel {

namespace {

bool mergesAtOneDepth(StepKind kind) {
    switch (kind) {
    case StepKind::level:
    case StepKind::stop:
    case StepKind::airBreak:
        return true;
    case StepKind::descent:
    case StepKind::ascent:
    case StepKind::gasSwitch:
    case StepKind::safetyStop:
    case StepKind::check:
        return false;
    }
    return false;
}

} // namespace

Trevanorner::Recorder::Piece Trevanorner::rowPiece(const Sim& sim, StepKind kind, double from,
                                                   double to, double minutes, double at, bool deco,
                                                   double ceiling) const {
    Recorder::Piece piece;
    piece.kind = kind;
    piece.from = from;
    piece.to = to;
    piece.minutes = minutes;
    piece.runtime = sim.t;
    piece.cyl = sim.cyl;
    piece.gas = gasLabel(sim.cyl, deco, at, std::abs(from - to) < 1e-9);
    piece.ppO2 = ppO2(at, sim.cyl, deco, std::nullopt);
    piece.endM = endM(at, sim.cyl, deco);
    piece.ceiling = ceiling;
    piece.loop = loop(deco);
    return piece;
}

void Trevanorner::Recorder::appendSegment(const Piece& piece) {
    physical.emplace_back(static_cast<std::int64_t>(physical.size()), piece.kind, piece.from,
                          piece.to, piece.minutes, piece.runtime, piece.cyl, piece.gas, piece.ppO2,
                          piece.endM, piece.ceiling, piece.loop, 0.0, std::nullopt, std::nullopt,
                          vizuLeg, inVizu);
}

void Trevanorner::Recorder::appendRow(const Piece& piece) {
    steps.emplace_back(static_cast<std::int64_t>(steps.size()), piece.kind,
                       piece.shownFrom.value_or(piece.from), piece.to,
                       piece.minutes + piece.shownExtra, piece.runtime, piece.cyl, piece.gas,
                       piece.ppO2, piece.endM, piece.ceiling, piece.loop, piece.padding,
                       piece.manualSetpoint, piece.manualSetpointFrom, vizuLeg, inVizu);
}

void Trevanorner::Recorder::add(const Piece& piece) {
    appendSegment(piece);
    const double shownFrom = piece.shownFrom.value_or(piece.from);
    const double shownMinutes = piece.minutes + piece.shownExtra;
    if (!steps.empty()) {
        PlanStep& last = steps.back();
        const bool sameGas = last.cylinderIndex == piece.cyl && last.gasName == piece.gas &&
                             last.isLoop == piece.loop;
        // Rows held at one depth merge only at that depth: consecutive stops at 9 m and 6 m stay
        // two rows even though the travel between them is not a row of its own.
        if (sameGas && last.kind == piece.kind && mergesAtOneDepth(piece.kind) &&
            std::abs(last.startDepth - shownFrom) < 1e-9 &&
            std::abs(last.endDepth - piece.to) < 1e-9) {
            last.durationMin += shownMinutes;
            last.paddingMin += piece.padding;
            last.runtimeMin = piece.runtime;
            last.ceilingM = piece.ceiling;
            return;
        }
        if (sameGas && last.kind == StepKind::ascent && piece.kind == StepKind::ascent &&
            std::abs(last.endDepth - shownFrom) < 1e-9 && last.durationMin > 0 &&
            shownMinutes > 0) {
            const double lastSpeed = (last.startDepth - last.endDepth) / last.durationMin;
            const double speed = (shownFrom - piece.to) / shownMinutes;
            if (std::abs(lastSpeed - speed) < 1e-8) {
                last.endDepth = piece.to;
                last.durationMin += shownMinutes;
                last.runtimeMin = piece.runtime;
                last.ceilingM = piece.ceiling;
                return;
            }
        }
    }
    appendRow(piece);
}

void Trevanorner::Recorder::point(double time, double depth, double ceiling,
                                  const TissueState* state) {
    if (!profileOn) {
        return;
    }
    // A ceiling that is not a number stays one: it must not read as clear.
    const double shown = ceiling < 0 ? 0.0 : ceiling;
    ProfilePoint& sample = profile.emplace_back(time, depth, shown);
    if (state) {
        // Filled in place: a sample is mostly its two lists, and each copy of them costs more
        // than the rest of the sample.
        sample.pN2.emplace(state->pN2);
        sample.pHe.emplace(state->pHe);
    }
}

void Trevanorner::anchorArrival(Recorder& rec, const TissueState& arrival, double time,
                                double depth) const {
    const double ceiling = displayCeiling(arrival, depth, depth, false);
    const auto atStop = [&](const PlanStep& s) {
        return std::abs(s.endDepth - depth) < 1e-9 && s.runtimeMin >= time - 1e-9;
    };
    for (std::vector<PlanStep>* list : {&rec.steps, &rec.physical}) {
        for (auto it = list->rbegin(); it != list->rend() && atStop(*it); ++it) {
            it->ceilingM = ceiling;
        }
    }
    TissueState probe = arrival;
    for (auto it = rec.profile.rbegin(); it != rec.profile.rend() && it->timeMin >= time - 1e-9;
         ++it) {
        if (std::abs(it->depthM - depth) >= 1e-9) {
            continue;
        }
        if (it->pN2 && it->pHe && it->pN2->size() == probe.pN2.size() &&
            it->pHe->size() == probe.pHe.size()) {
            std::copy(it->pN2->begin(), it->pN2->end(), probe.pN2.begin());
            std::copy(it->pHe->begin(), it->pHe->end(), probe.pHe.begin());
            it->ceilingM = std::max(displayCeiling(probe, depth, depth, false), 0.0);
        } else if (std::abs(it->timeMin - time) < 1e-9) {
            it->ceilingM = std::max(ceiling, 0.0);
        }
    }
    // Samples still to be taken inside a stay at the stop follow the same line.
    for (auto it = rec.deferred.rbegin(); it != rec.deferred.rend() && it->start.t >= time - 1e-9;
         ++it) {
        if (!it->travel && std::abs(it->start.depth - depth) < 1e-9) {
            it->firstStopDepth = depth;
        }
    }
}

Trevanorner::Recorder::Folded Trevanorner::Recorder::foldAscentRows(std::size_t index) {
    Folded folded;
    if (index < steps.size()) {
        auto kept = steps.begin() + static_cast<std::ptrdiff_t>(index);
        for (auto it = kept; it != steps.end(); ++it) {
            if (it->kind == StepKind::ascent) {
                folded.minutes += it->durationMin;
                if (!folded.start) {
                    folded.start = it->startDepth;
                }
            } else {
                if (kept != it) {
                    *kept = std::move(*it);
                }
                ++kept;
            }
        }
        steps.erase(kept, steps.end());
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].id = static_cast<std::int64_t>(i);
    }
    return folded;
}

std::size_t Trevanorner::profileRoom() const {
    // Growing by doubling would move every sample taken so far, each two tension lists, once
    // or twice over a run; an estimate taken up front moves none.
    double minutes = 0;
    for (const DiveLevel& level : input.levels) {
        minutes += level.durationMin;
    }
    constexpr double perLevel = 8;
    const double estimate = subStepsPerMinute * minutes +
                            perLevel * static_cast<double>(input.levels.size()) +
                            static_cast<double>(ascentSampleRoom);
    constexpr auto most = static_cast<std::int64_t>(maxProfileRoom);
    // Levels of unreadable length get the ascent's room alone.
    return static_cast<std::size_t>(
        clampedInt64(std::ceil(estimate), 0, most, static_cast<std::int64_t>(ascentSampleRoom)));
}

void Trevanorner::Recorder::reserveProfile(std::size_t more) {
    const std::size_t needed = profile.size() + more;
    if (needed > profile.capacity()) {
        // Grow geometrically: reserving exactly what each piece needs would copy the whole
        // profile on every piece.
        profile.reserve(std::max(needed, 2 * profile.capacity()));
    }
}

} // namespace ostrakel
