// The schedule a diver reads: display steps, marked rows, table, hold minutes and depth labels.
#include "ostrakel/deco/schedule_display.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::ScheduleDisplay {

namespace {

bool moves(const PlanStep& step) {
    return std::abs(step.startDepth - step.endDepth) > 1e-9;
}

bool hasTime(const PlanStep& step) {
    return step.durationMin >= 1e-9;
}

bool isHold(StepKind kind) {
    switch (kind) {
    case StepKind::stop:
    case StepKind::safetyStop:
    case StepKind::airBreak:
        return true;
    case StepKind::descent:
    case StepKind::level:
    case StepKind::ascent:
    case StepKind::gasSwitch:
    case StepKind::check:
        return false;
    }
    return false;
}

bool sameGas(const PlanStep& a, const PlanStep& b) {
    return a.cylinderIndex == b.cylinderIndex && a.isLoop == b.isLoop && a.gasName == b.gasName;
}

/// Pieces of one exact row that join into one display row.
bool continuesRun(const PlanStep& last, const PlanStep& piece) {
    if (moves(last) != moves(piece) || !sameGas(last, piece)) {
        return false;
    }
    return moves(piece) || std::abs(last.endDepth - piece.endDepth) < 1e-9;
}

/// One display row of the run `pieces[first..last]` cut out of exact row `e`.
PlanStep runRow(const PlanStep& e, const std::vector<const PlanStep*>& pieces, std::size_t first,
                std::size_t last) {
    const PlanStep& head = *pieces[first];
    const PlanStep& tail = *pieces[last];
    PlanStep row = e;
    row.cylinderIndex = head.cylinderIndex;
    row.gasName = head.gasName;
    row.isLoop = head.isLoop;
    const bool ownGas = head.cylinderIndex == e.cylinderIndex && head.isLoop == e.isLoop;
    auto value = [&](double piece, double exact) {
        if (piece != 0) {
            return piece;
        }
        return ownGas ? exact : 0.0;
    };
    row.ppO2 = value(head.ppO2, e.ppO2);
    row.endM = value(head.endM, e.endM);
    row.ceilingM = value(head.ceilingM, e.ceilingM);
    double minutes = 0;
    for (std::size_t k = first; k <= last; ++k) {
        minutes += pieces[k]->durationMin;
    }
    row.durationMin = minutes;
    row.runtimeMin = tail.runtimeMin;
    if (moves(head)) {
        row.kind = tail.endDepth < head.startDepth ? StepKind::ascent : StepKind::descent;
        row.startDepth = head.startDepth;
        row.endDepth = tail.endDepth;
        row.paddingMin = 0;
        row.manualSetpoint = std::nullopt;
        row.manualSetpointFrom = std::nullopt;
    } else {
        const bool hold = isHold(e.kind);
        row.kind = hold ? e.kind : StepKind::stop;
        row.startDepth = head.endDepth;
        row.endDepth = head.endDepth;
        row.paddingMin = hold ? e.paddingMin : 0.0;
    }
    return row;
}

/// Pass one: exact rows, with ascents that hold and holds that move cut along their segments.
/// `cut` receives the positions of holds cut out of ascents.
std::vector<PlanStep> regroup(const std::vector<PlanStep>& exact,
                              const std::vector<PlanStep>& segments,
                              std::unordered_set<std::size_t>& cut) {
    std::vector<PlanStep> out;
    out.reserve(exact.size() + 8);
    std::vector<const PlanStep*> pending;
    std::size_t pendingHead = 0;
    auto flush = [&](double start) {
        while (pendingHead < pending.size() && pending[pendingHead]->runtimeMin <= start + 1e-6) {
            out.push_back(*pending[pendingHead++]);
        }
    };

    std::vector<const PlanStep*> pieces;
    std::size_t cursor = 0;
    double lastEnd = 0;
    for (const PlanStep& e : exact) {
        if (!hasTime(e)) {
            pending.push_back(&e);
            continue;
        }
        pieces.clear();
        while (cursor < segments.size() && segments[cursor].runtimeMin <= e.runtimeMin + 1e-6) {
            const PlanStep& segment = segments[cursor];
            if (hasTime(segment) && segment.runtimeMin > lastEnd + 1e-9) {
                pieces.push_back(&segment);
            }
            ++cursor;
        }
        bool split = false;
        if (e.kind == StepKind::ascent) {
            split = std::any_of(pieces.begin(), pieces.end(),
                                [](const PlanStep* piece) { return !moves(*piece); });
        } else if (isHold(e.kind)) {
            split = std::any_of(pieces.begin(), pieces.end(),
                                [](const PlanStep* piece) { return moves(*piece); });
        }
        if (!split) {
            flush(e.runtimeMin - e.durationMin);
            out.push_back(e);
        } else {
            std::size_t first = 0;
            for (std::size_t k = 1; k <= pieces.size(); ++k) {
                if (k < pieces.size() && continuesRun(*pieces[k - 1], *pieces[k])) {
                    continue;
                }
                PlanStep row = runRow(e, pieces, first, k - 1);
                flush(row.runtimeMin - row.durationMin);
                if (e.kind == StepKind::ascent && !moves(*pieces[first])) {
                    cut.insert(out.size());
                }
                out.push_back(std::move(row));
                first = k;
            }
        }
        lastEnd = e.runtimeMin;
    }
    while (pendingHead < pending.size()) {
        out.push_back(*pending[pendingHead++]);
    }
    return out;
}

/// Pass two: rows of one gas that belong together become one again.
std::vector<PlanStep> merge(std::vector<PlanStep>& rows,
                            const std::unordered_set<std::size_t>& cut) {
    std::vector<PlanStep> kept;
    kept.reserve(rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        PlanStep& r = rows[j];
        if (!kept.empty()) {
            PlanStep& p = kept.back();
            if (hasTime(p) && hasTime(r) && sameGas(p, r)) {
                if (cut.contains(j) && !moves(p) && std::abs(p.endDepth - r.endDepth) < 1e-9) {
                    p.durationMin += r.durationMin;
                    p.runtimeMin = r.runtimeMin;
                    continue;
                }
                if (p.kind == StepKind::safetyStop && r.kind == StepKind::stop && !moves(p) &&
                    !moves(r) && std::abs(p.endDepth - r.endDepth) < 1e-9) {
                    const double minutes = p.durationMin + r.durationMin;
                    p = std::move(r);
                    p.durationMin = minutes;
                    p.startDepth = p.endDepth;
                    continue;
                }
                if (p.kind == StepKind::ascent && r.kind == StepKind::ascent && moves(p) &&
                    moves(r) && std::abs(p.endDepth - r.startDepth) < 1e-9 &&
                    p.vizuLeg == r.vizuLeg && p.inVizu == r.inVizu) {
                    p.endDepth = r.endDepth;
                    p.runtimeMin = r.runtimeMin;
                    p.ppO2 = r.ppO2;
                    p.endM = r.endM;
                    p.ceilingM = r.ceilingM;
                    p.durationMin += r.durationMin;
                    continue;
                }
            }
        }
        kept.push_back(std::move(r));
    }
    return kept;
}

/// A climb too short to change the depth as the diver reads it.
bool unreadClimb(const PlanStep& r) {
    return r.kind == StepKind::ascent && moves(r) && hasTime(r) &&
           Units::number(r.startDepth, UnitQuantity::depth) ==
               Units::number(r.endDepth, UnitQuantity::depth);
}

bool sameStretch(const PlanStep& a, const PlanStep& b) {
    return sameGas(a, b) && a.inVizu == b.inVizu && a.vizuLeg == b.vizuLeg;
}

/// Pass three: a climb too short to change the depth as the diver reads it (a level a few
/// centimetres off the stop grid, a stop or switch on the grid line just above) joins the row it
/// leaves, so that no row climbs from a depth to the same depth. When that row is breathed on
/// another setpoint or belongs to the cave, the climb joins the hold it reaches, as the planner
/// folds travel into a stop: a row of a fraction of a second would force tenths on every time
/// of the table. False when nothing joined.
bool foldUnreadClimbs(std::vector<PlanStep>& rows) {
    bool folded = false;
    for (std::size_t j = 0; j < rows.size();) {
        const PlanStep& r = rows[j];
        if (!unreadClimb(r)) {
            ++j;
            continue;
        }
        if (j > 0) {
            PlanStep& p = rows[j - 1];
            const bool joins = p.kind == StepKind::ascent
                                   ? moves(p)
                                   : !moves(p) && (isHold(p.kind) || p.kind == StepKind::level);
            if (joins && hasTime(p) && sameStretch(p, r) &&
                std::abs(p.endDepth - r.startDepth) < 1e-9) {
                if (p.kind == StepKind::ascent) {
                    p.endDepth = r.endDepth;
                    p.ppO2 = r.ppO2;
                    p.endM = r.endM;
                    p.ceilingM = r.ceilingM;
                }
                p.durationMin += r.durationMin;
                p.runtimeMin = r.runtimeMin;
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(j));
                folded = true;
                continue;
            }
        }
        if (j + 1 < rows.size()) {
            PlanStep& n = rows[j + 1];
            if (isHold(n.kind) && !moves(n) && hasTime(n) && sameStretch(n, r) &&
                std::abs(n.endDepth - r.endDepth) < 1e-9) {
                n.durationMin += r.durationMin;
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(j));
                folded = true;
                continue;
            }
        }
        ++j;
    }
    return folded;
}

/// Pass four: a leg swum at one depth as the diver reads it (a cave line a few centimetres off
/// the level it was typed at) is a level, whichever way it drifted: "Descent 20→20" over an
/// hour reads as a dive down. A short climb in open water keeps its kind: it joins its row or
/// is the diver's own move to a switch.
void levelUnreadMoves(std::vector<PlanStep>& rows) {
    for (PlanStep& r : rows) {
        if (r.inVizu && (r.kind == StepKind::descent || r.kind == StepKind::ascent) &&
            Units::number(r.startDepth, UnitQuantity::depth) ==
                Units::number(r.endDepth, UnitQuantity::depth)) {
            r.kind = StepKind::level;
        }
    }
}

void numbered(std::vector<PlanStep>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = static_cast<std::int64_t>(i);
    }
}

} // namespace

bool splits(const PlanResult& result) {
    return !result.exactSteps.empty() && !result.segments.empty() &&
           result.exactSteps.size() == result.steps.size();
}

std::vector<PlanStep> heldSteps(const PlanResult& result) {
    if (!splits(result)) {
        return result.steps;
    }
    std::unordered_set<std::size_t> cut;
    std::vector<PlanStep> regrouped = regroup(result.exactSteps, result.segments, cut);
    std::vector<PlanStep> out = merge(regrouped, cut);
    numbered(out);
    return out;
}

std::vector<PlanStep> steps(const PlanResult& result) {
    std::vector<PlanStep> out = heldSteps(result);
    if (foldUnreadClimbs(out)) {
        numbered(out);
    }
    levelUnreadMoves(out);
    return out;
}

bool mergesIntoNext(const std::vector<PlanStep>& steps, std::size_t index) {
    if (index + 1 >= steps.size()) {
        return false;
    }
    const PlanStep& s = steps[index];
    if (s.kind != StepKind::gasSwitch || s.isLoop || s.manualSetpoint) {
        return false;
    }
    const PlanStep& next = steps[index + 1];
    return (next.kind == StepKind::level || next.kind == StepKind::stop) &&
           std::abs(next.endDepth - s.endDepth) <= 1e-6 &&
           std::abs(next.startDepth - s.endDepth) <= 1e-6 && next.cylinderIndex == s.cylinderIndex;
}

std::vector<Row> rows(const std::vector<PlanStep>& steps, const PlanInput& input,
                      std::optional<double> firstStopM, bool split) {
    const PlanSettings& settings = input.settings;
    std::optional<std::int64_t> lowGf;
    if (const auto* gf = settings.model.buhlmann()) {
        lowGf = gf->low;
    }
    bool firstDone = firstStopM && *firstStopM <= 0;
    bool stopSeen = false;
    // The nearest earlier step that is no gas switch, kept as the walk goes.
    const PlanStep* previous = nullptr;

    std::vector<Row> out;
    out.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::optional<std::string> switchTo;
        if (mergesIntoNext(steps, i)) {
            switchTo = steps[i].gasName;
            ++i;
        }
        const PlanStep& s = steps[i];
        Row row(i, s);
        row.switchTo = std::move(switchTo);

        if (s.kind == StepKind::gasSwitch && s.isLoop && !s.manualSetpoint &&
            settings.setpointByDepth) {
            if (previous && previous->kind == StepKind::descent) {
                row.spFrom = settings.descentLowSetpoint;
                row.spTo = settings.bottomSetpoint;
                row.spDown = true;
            } else {
                row.spFrom = settings.decoSetpoint;
                row.spTo = settings.ascentLowSetpoint;
            }
        }

        if (s.kind == StepKind::stop) {
            if (!split && previous) {
                double rate = previous->endDepth <= settings.lastStopDepth + 1e-6
                                  ? settings.finalAscentRate
                                  : settings.ascentRate;
                if (s.isLoop && (s.inVizu || stopSeen)) {
                    rate = std::min(rate, settings.ccrStopsRate());
                }
                const double a = std::min((previous->endDepth - s.endDepth) / rate, s.durationMin);
                if (a > 1e-6) {
                    row.ascentMin = roundHalfAway(a * 10) / 10;
                }
            }
            if (!firstDone && !s.inVizu) {
                const bool first =
                    firstStopM ? std::abs(s.endDepth - *firstStopM) < 1e-6 : !stopSeen;
                if (first) {
                    row.firstStop = true;
                    row.gfLow = lowGf;
                    firstDone = true;
                }
            }
            if (!s.inVizu) {
                stopSeen = true;
            }
        }
        if (s.kind != StepKind::gasSwitch) {
            previous = &s;
        }
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<Row> rows(const PlanResult& result, const PlanInput& input) {
    return rows(steps(result), input, result.firstStopM, splits(result));
}

std::vector<Row> rows(const PlanResult& result, const PlanInput& input,
                      const std::vector<PlanStep>& list) {
    return rows(list, input, result.firstStopM, splits(result));
}

std::vector<Row> table(const PlanResult& result, const PlanInput* input) {
    std::vector<Row> all;
    if (input) {
        all = rows(result, *input);
    } else {
        std::vector<PlanStep> list = steps(result);
        all.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            all.emplace_back(i, std::move(list[i]));
        }
    }
    std::vector<Row> kept;
    kept.reserve(all.size());
    std::optional<Row> loopSwitch;
    for (Row& row : all) {
        if (row.step.kind == StepKind::gasSwitch || !hasTime(row.step)) {
            if (row.spFrom && row.spTo) {
                loopSwitch = row;
            }
            continue;
        }
        // The switch has no row here: the row it opens names it, so the table says where the
        // loop changes setpoint as the slate's switch row does.
        if (loopSwitch && !row.spFrom) {
            row.spFrom = loopSwitch->spFrom;
            row.spTo = loopSwitch->spTo;
            row.spDown = loopSwitch->spDown;
        }
        loopSwitch.reset();
        kept.push_back(std::move(row));
    }
    return kept;
}

std::vector<DepthMinutes> holdMinutesByDepth(const PlanResult& result) {
    // A hold is what the stop rows show, the steps between their rounded run times: a sum of
    // the unrounded minutes read 0:39 where the table beside it read 0:40.
    const std::vector<PlanStep> shown = steps(result);
    const ScheduleTimes times = PlanFormatter::scheduleTimes(shown);
    double unitsPerMinute = 1;
    if (times.exact) {
        unitsPerMinute = 60 * std::pow(10.0, times.decimals);
    }
    // Keyed by whole millimetres, so 6.0004 m and 6.0 m share a stop.
    std::unordered_map<std::int64_t, double> byKey;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PlanStep& step = shown[i];
        if (!isHold(step.kind) || !hasTime(step)) {
            continue;
        }
        const std::optional<std::int64_t> key = roundedInt64(step.endDepth * 1000);
        if (!key) {
            continue; // no depth to file a non-finite hold under
        }
        byKey[*key] += i < times.durationUnits.size() && std::isfinite(step.durationMin)
                           ? static_cast<double>(times.durationUnits[i]) / unitsPerMinute
                           : step.durationMin;
    }
    std::vector<DepthMinutes> out;
    out.reserve(byKey.size());
    for (const auto& [key, minutes] : byKey) {
        out.push_back({static_cast<double>(key) / 1000, minutes});
    }
    std::sort(out.begin(), out.end(),
              [](const DepthMinutes& a, const DepthMinutes& b) { return a.depthM > b.depthM; });
    return out;
}

double holdMinutes(const PlanResult& result) {
    double sum = 0;
    for (const DepthMinutes& entry : holdMinutesByDepth(result)) {
        sum += entry.minutes;
    }
    return sum;
}

std::optional<PlanStep> firstHold(const PlanResult& result) {
    for (PlanStep& step : steps(result)) {
        if ((step.kind == StepKind::stop || step.kind == StepKind::airBreak) && !step.inVizu &&
            hasTime(step) && step.endDepth > 1e-6) {
            return std::move(step);
        }
    }
    return std::nullopt;
}

std::optional<PlanStep> holdBeforeFirstStop(const PlanResult& result) {
    std::optional<PlanStep> hold = firstHold(result);
    if (!hold || !(result.firstStopM > 0) || !(hold->endDepth > result.firstStopM + 1e-6)) {
        return std::nullopt;
    }
    const bool atSwitch =
        std::any_of(result.steps.begin(), result.steps.end(), [&](const PlanStep& step) {
            return step.kind == StepKind::gasSwitch &&
                   std::abs(step.endDepth - hold->endDepth) <= 1e-6;
        });
    if (!atSwitch) {
        return std::nullopt;
    }
    return hold;
}

std::string depthLabel(const PlanStep& step) {
    std::string number = Units::number(step.endDepth, UnitQuantity::depth);
    switch (step.kind) {
    case StepKind::descent:
        return "↓" + number;
    case StepKind::ascent:
        return "↑" + number;
    case StepKind::level:
    case StepKind::stop:
    case StepKind::gasSwitch:
    case StepKind::safetyStop:
    case StepKind::airBreak:
    case StepKind::check:
        return number;
    }
    return number;
}

} // namespace ostrakel::ScheduleDisplay

std::size_t std::hash<ostrakel::ScheduleDisplay::Row>::operator()(
    const ostrakel::ScheduleDisplay::Row& row) const noexcept {
    using namespace ostrakel;
    std::size_t seed = std::hash<std::size_t>{}(row.index);
    hashCombine(seed, std::hash<PlanStep>{}(row.step));
    hashCombine(seed, std::hash<bool>{}(row.firstStop));
    hashOptional(seed, row.gfLow);
    hashOptionalDouble(seed, row.ascentMin);
    hashOptional(seed, row.switchTo);
    hashOptionalDouble(seed, row.spFrom);
    hashOptionalDouble(seed, row.spTo);
    hashCombine(seed, std::hash<bool>{}(row.spDown));
    return seed;
}
