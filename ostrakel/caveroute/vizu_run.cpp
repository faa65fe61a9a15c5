// The readings the cave engine takes from a planner run over a compiled cave line.
#include "ostrakel/caveroute/vizu_run.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/one_supply.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::Vizu {

// Answers questions about one planner run over a compiled line: when a point is passed, how much
// gas a cylinder has given by a time, and what pressure is left. The constructor indexes the steps
// by cylinder, `cylinderUntil` reads that index, `litresUntil` gathers its answers, and `barsAt`
// turns litres into bars. Those bars may be negative, and `carryStageOverflow` depends on it: what
// a stage lacks is moved to the back cylinder. Times go from a leg key through `compiled.legLevel`
// to `levelEnd`, so the two must number the levels alike.
Run::Run(PlanInput input_, VizuRoute::Compiled compiled_, PlanResult result_,
         std::vector<PlanStep> steps_, std::vector<double> litres_, std::vector<double> levelEnd_,
         double failure_)
    : input(std::move(input_)), compiled(std::move(compiled_)), result(std::move(result_)),
      steps(std::move(steps_)), litres(std::move(litres_)), levelEnd(std::move(levelEnd_)),
      failure(failure_) {
    // The index is usable only if litres and steps match one to one and the starts and ends are
    // finite and never go back. `cylinderUntil` needs that order for its binary search and its
    // early exit.
    ordered_ = litres.size() == steps.size();
    double lastStart = -std::numeric_limits<double>::infinity();
    double lastEnd = lastStart;
    for (std::size_t i = 0; ordered_ && i < steps.size(); ++i) {
        const double end = steps[i].runtimeMin;
        const double start = end - steps[i].durationMin;
        if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(litres[i]) ||
            start < lastStart || end < lastEnd) {
            ordered_ = false;
            break;
        }
        lastStart = start;
        lastEnd = end;
        CylinderSteps& c = byCylinder_[steps[i].cylinderIndex];
        // A running total: litres of 30, 20 and 50 are stored as 30, 50 and 100, so the sum up to
        // a step is a single read.
        c.sum.push_back((c.sum.empty() ? 0.0 : c.sum.back()) + litres[i]);
        c.index.push_back(i);
        c.end.push_back(end);
    }
    if (!ordered_) {
        // A half-built index would lack the later steps, so it is dropped and `cylinderUntil` goes
        // through `until` instead.
        byCylinder_.clear();
    }
}

double Run::share(const PlanStep& step, double t) const {
    const double end = step.runtimeMin;
    const double duration = step.durationMin;
    const double start = end - duration;
    // Tested before the duration, so that a step of no length counts whole once its time is
    // reached.
    if (t + 1e-9 >= end) {
        return 1;
    }
    if (!(duration > 0) || !(t - 1e-12 > start)) {
        return 0;
    }
    // Gas is drawn in proportion to the ambient pressure, so a step under way counts by its
    // share of the pressure-time integral, not of its minutes.
    const double h = std::clamp((t - start) / duration, 0.0, 1.0);
    const double depthAtT = step.startDepth + (step.endDepth - step.startDepth) * h;
    const double p0 = pressureAt(step.startDepth);
    // Mean pressure times minutes, which is exact where pressure is linear in depth. For 10
    // minutes from 1 to 3 bar the whole is 20; at minute 5 the pressure is 2 bar and the part is
    // 1.5 * 5 = 7.5, a share of 0.375 and not one half.
    const double whole = (p0 + pressureAt(step.endDepth)) / 2 * duration;
    const double part = (p0 + pressureAt(depthAtT)) / 2 * (t - start);
    return whole > 0 ? part / whole : 0;
}

double Run::cylinderUntil(double t, std::int64_t cylinder) const {
    if (!ordered_ || std::isnan(t)) {
        return until(t,
                     [cylinder](const PlanStep& step) { return step.cylinderIndex == cylinder; });
    }
    const auto found = byCylinder_.find(cylinder);
    if (found == byCylinder_.end()) {
        return 0;
    }
    const CylinderSteps& c = found->second;
    // Steps that ended by t count whole (the same test as `share`); the sum keeps their order.
    const auto whole = static_cast<std::size_t>(
        std::upper_bound(c.end.begin(), c.end.end(), t + 1e-9) - c.end.begin());
    // With ends at 5, 12 and 20 and `t` at 12, two steps count whole and `sum[1]` is taken; the
    // third, begun at 12, adds nothing.
    double sum = whole > 0 ? c.sum[whole - 1] : 0.0;
    for (std::size_t k = whole; k < c.index.size(); ++k) {
        const PlanStep& step = steps[c.index[k]];
        if (!(t - 1e-12 > step.runtimeMin - step.durationMin)) {
            break; // starts never go back, so no later step has begun either
        }
        sum += share(step, t) * litres[c.index[k]];
    }
    return sum;
}

double Run::levelEndAt(std::int64_t level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= levelEnd.size()) {
        return 0;
    }
    return levelEnd[static_cast<std::size_t>(level)];
}

double Run::rtIn(std::int64_t i) const {
    const auto level = compiled.legLevel.find(i);
    return level ? levelEndAt(*level) : 0;
}

double Run::turnTime() const {
    // Without a return `exitStart` equals the number of levels, so this is then the end of the
    // last level. With no levels it is 0.
    return compiled.exitStart >= 1 ? levelEndAt(compiled.exitStart - 1) : 0;
}

// The return leg that ends at point `i` starts at `i + 1`, so point 2 is looked up as key -3. At
// or beyond `turn`, or without such a leg, the answer is the turn time.
double Run::rtOut(std::int64_t i, std::int64_t turn) const {
    if (i < turn) {
        if (auto level = compiled.legLevel.find(-(i + 1))) {
            std::int64_t k = *level;
            if (i == 0) {
                // Levels after the last leg (spools recovered at the entry) still belong to
                // the way out.
                k = std::max(k, static_cast<std::int64_t>(compiled.levels.size()) - 1);
            }
            return levelEndAt(k);
        }
    }
    return turnTime();
}

double timeIn(const Run& run, const VizuPlan& cave, double distanceM) {
    const auto& points = cave.points;
    if (points.size() < 2) {
        return 0;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].distanceM + 1e-9 < distanceM) {
            continue;
        }
        const auto level = run.compiled.legLevel.find(static_cast<std::int64_t>(i));
        if (!level || static_cast<std::size_t>(*level) >= run.input.levels.size()) {
            return 0;
        }
        const double end = run.levelEndAt(*level);
        const double duration = run.input.levels[static_cast<std::size_t>(*level)].durationMin;
        const double d0 = points[i - 1].distanceM;
        const double d1 = points[i].distanceM;
        // A leg without length counts as finished, which also avoids dividing by zero.
        const double h = d1 - d0 <= 1e-9 ? 1.0 : std::clamp((distanceM - d0) / (d1 - d0), 0.0, 1.0);
        // Progress is taken as even over the level. On a leg from 100 to 200 m that lasts 5
        // minutes and ends at minute 20, 140 m gives `h` 0.4 and the time 15 + 2 = 17.
        return end - duration + duration * h;
    }
    return run.rtIn(static_cast<std::int64_t>(points.size()) - 1);
}

std::vector<double> litresUntil(const Run& run, double t) {
    std::vector<double> litres(run.input.cylinders.size(), 0.0);
    for (std::size_t i = 0; i < litres.size(); ++i) {
        litres[i] = run.cylinderUntil(t, static_cast<std::int64_t>(i));
    }
    OneSupply::share(run.input, OneSupply::placed(run.input), litres);
    return litres;
}

std::vector<double> barsAt(const PlanInput& input, const PlanInput& prepared,
                           std::optional<std::pair<std::int64_t, std::int64_t>> pair,
                           const Run& run, double t) {
    std::vector<double> bars;
    bars.reserve(input.cylinders.size());
    const std::vector<double> drawn = litresUntil(run, t);
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const bool member = pair && (index == pair->first || index == pair->second);
        // The second side of a pair reads the litres and prepared volume of the first, so both
        // fall by the same bars: 2400 L from a prepared 24 L takes 100 bar off the start pressure
        // of either side.
        const std::int64_t source = pair && index == pair->second ? pair->first : index;
        const double used = static_cast<std::size_t>(source) < drawn.size()
                                ? drawn[static_cast<std::size_t>(source)]
                                : run.cylinderUntil(t, source);
        const double volume = prepared.cylinders[static_cast<std::size_t>(source)].volumeL;
        // A volume used as a divisor counts as at least 0.1 L: an empty cylinder never divides
        // by zero.
        if (member) {
            bars.push_back(input.cylinders[i].startPressureBar - used / std::max(0.1, volume));
        } else {
            bars.push_back(prepared.cylinders[i].startPressureBar - used / std::max(0.1, volume));
        }
    }
    return bars;
}

double carryStageOverflow(std::vector<double>& bars, const PlanInput& input,
                          const PlanInput& prepared, std::int64_t back,
                          const std::vector<std::int64_t>& stageCyl,
                          std::optional<std::pair<std::int64_t, std::int64_t>> pair) {
    const auto within = [&](std::int64_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < bars.size() &&
               static_cast<std::size_t>(i) < input.cylinders.size() &&
               static_cast<std::size_t>(i) < prepared.cylinders.size();
    };
    // Without a valid back cylinder nothing is moved, and negative bars stay in the list.
    if (!within(back)) {
        return 0;
    }
    double over = 0;
    for (const std::int64_t c : stageCyl) {
        if (within(c) && c != back && bars[static_cast<std::size_t>(c)] < 0) {
            // A stage of 11 L at -20 bar lacks 220 L; a back cylinder of 22 L then loses 10 bar
            // for it.
            over += -bars[static_cast<std::size_t>(c)] *
                    input.cylinders[static_cast<std::size_t>(c)].volumeL;
        }
    }
    if (!(over > 1e-9)) {
        return 0;
    }
    // Cleared in a second pass, so that a total shortfall of 1e-9 L or less leaves the bars
    // untouched.
    for (const std::int64_t c : stageCyl) {
        if (within(c) && c != back && bars[static_cast<std::size_t>(c)] < 0) {
            bars[static_cast<std::size_t>(c)] = 0;
        }
    }
    const double volume = prepared.cylinders[static_cast<std::size_t>(back)].volumeL;
    const double drop = over / (volume <= 0.1 ? 0.1 : volume);
    bars[static_cast<std::size_t>(back)] -= drop;
    // The other side gets the full drop, not half of it, in keeping with `barsAt`, where both
    // sides fall together.
    if (pair && pair->second != back && within(pair->second)) {
        bars[static_cast<std::size_t>(pair->second)] -= drop;
    }
    return over;
}

void carryStageOverflow(std::vector<GasUsage>& usage, const PlanInput& input,
                        const PlanInput& prepared, const Run& run) {
    if (!input.vizu) {
        return;
    }
    const VizuPlan& cave = *input.vizu;
    const auto pair = VizuRoute::sidemountPair(input, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    const auto stageCyl = VizuRoute::stageCylinders(prepared, cave);
    std::vector<double> bars = barsAt(input, prepared, pair, run, endOfDive);
    // Copied before the call below changes `bars`; the loop over `raw` needs the readings from
    // before and after.
    const std::vector<double> raw = bars;
    const double over = carryStageOverflow(bars, input, prepared, back, stageCyl, pair);
    if (!(over > 1e-9)) {
        return;
    }
    const double reserve = prepared.settings.reserveBar;
    const auto entryOf = [&](std::int64_t index) {
        return std::find_if(usage.begin(), usage.end(),
                            [&](const GasUsage& u) { return u.cylinderIndex == index; });
    };
    for (std::size_t c = 0; c < raw.size() && c < prepared.cylinders.size(); ++c) {
        const auto index = static_cast<std::int64_t>(c);
        const auto entry = entryOf(index);
        // A raw reading below zero together with a bar value of exactly 0 marks a stage the
        // transfer has cleared. That 0 was assigned and not computed, so the exact comparison
        // holds.
        if (index == back || entry == usage.end() || !(raw[c] < 0) || bars[c] != 0) {
            continue;
        }
        const Cylinder& stage = prepared.cylinders[c];
        // The stage is entered as used up from its full start pressure; what went beyond that is
        // added to the back cylinder below. With nothing remaining it is sufficient only for a
        // reserve of 0 or less.
        entry->litres = stage.startPressureBar * stage.volumeL;
        entry->barUsed = stage.startPressureBar;
        entry->barRemaining = 0;
        entry->sufficient = 0 >= reserve;
    }
    // `over` is above zero only when `back` passed the index test in the transfer, so it can be
    // used as an index here.
    const Cylinder& carrier = prepared.cylinders[static_cast<std::size_t>(back)];
    const double drop = over / (carrier.volumeL <= 0.1 ? 0.1 : carrier.volumeL);
    auto entry = entryOf(back);
    if (entry == usage.end()) {
        // The new entry goes before the first higher cylinder index, which keeps an ascending list
        // ascending. It starts with no use and the full start pressure, so the additions below
        // apply to it as to an existing one. `entry` is taken from `insert`, because inserting can
        // invalidate older iterators.
        const auto after = std::find_if(usage.begin(), usage.end(),
                                        [&](const GasUsage& u) { return u.cylinderIndex > back; });
        entry = usage.insert(
            after, GasUsage(back, carrier.gas.name(), 0.0, 0.0, carrier.startPressureBar, true));
    }
    entry->litres += over;
    entry->barUsed += drop;
    entry->barRemaining -= drop;
    entry->sufficient = entry->barRemaining >= reserve;
}

// Gives the bars the back cylinder loses for this one stage, not for all of them. The transfer
// runs on a copy to tell whether anything moved, while `raw` keeps the negative reading the result
// is computed from. A stage that was not overdrawn answers nothing.
std::optional<double> stageCarriedBar(const PlanInput& input, const PlanInput& prepared,
                                      const Run& run, std::int64_t stage) {
    if (!input.vizu) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const auto pair = VizuRoute::sidemountPair(input, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    const auto stageCyl = VizuRoute::stageCylinders(prepared, cave);
    const std::vector<double> raw = barsAt(input, prepared, pair, run, endOfDive);
    std::vector<double> bars = raw;
    if (!(carryStageOverflow(bars, input, prepared, back, stageCyl, pair) > 0) || stage < 0 ||
        static_cast<std::size_t>(stage) >= raw.size() ||
        std::find(stageCyl.begin(), stageCyl.end(), stage) == stageCyl.end() ||
        !(raw[static_cast<std::size_t>(stage)] < 0)) {
        return std::nullopt;
    }
    const double backL = prepared.cylinders[static_cast<std::size_t>(back)].volumeL;
    return -raw[static_cast<std::size_t>(stage)] *
           input.cylinders[static_cast<std::size_t>(stage)].volumeL / (backL <= 0.1 ? 0.1 : backL);
}

bool sameLevels(const std::vector<DiveLevel>& a, const std::vector<DiveLevel>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DiveLevel& x = a[i];
        const DiveLevel& y = b[i];
        // Written as a negated comparison so that a value that is not a number counts as a
        // difference.
        if (!(std::abs(x.depthM - y.depthM) <= 1e-6) ||
            !(std::abs(x.durationMin - y.durationMin) <= 1e-6) ||
            x.cylinderIndex != y.cylinderIndex || x.vizuLeg != y.vizuLeg ||
            !(std::abs(x.travelRateMpm.value_or(-1) - y.travelRateMpm.value_or(-1)) <= 1e-6)) {
            return false;
        }
    }
    return true;
}

} // namespace ostrakel::Vizu
