// The farthest whole-metre turn from which every buddy out-of-gas scenario still ends well.
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"

#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_first_failure.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace ostrakel::VizuRockBottom {

namespace {

using Sides = std::optional<std::vector<std::pair<double, double>>>;

/// The run of the pair exiting on the donor's supply after a problem at point `problem` (n-1:
/// the turn; -E: on the way out at point E).
Vizu::RunPtr scenarioRun(const PlanInput& prepared, const VizuPlan& line, std::int64_t back,
                         const std::vector<std::int64_t>& stages, std::int64_t problem) {
    const VizuOutOfGas& oog = line.outOfGas;
    std::set<std::int64_t> shared{back};
    if (oog.oneStageForTwo) {
        const auto more = VizuRoute::sharedStages(line, stages);
        shared.insert(more.begin(), more.end());
    }
    PlanInput input = prepared;
    input.vizu = line;
    const auto compiled =
        VizuRoute::compile(input, line, oog.speedFactor, problem, oog.problemMin, {}, {});
    Vizu::RunOptions options;
    options.ndl = true;
    options.factor = Vizu::SacFactor{compiled.holdLevel, oog.pairFactor, shared};
    return Vizu::run(input, compiled, options);
}

/// Litres of the rounding minutes at the costliest rate the run draws from the cylinders `of`
/// takes.
template <class Of> double roundingL(const Vizu::Run& run, const Of& of) {
    double most = 0;
    for (std::size_t i = 0; i < run.steps.size() && i < run.litres.size(); ++i) {
        const PlanStep& step = run.steps[i];
        if (step.durationMin > 1e-9 && Vizu::mayRound(step) && of(step.cylinderIndex) &&
            std::isfinite(run.litres[i])) {
            most = std::max(most, run.litres[i] / step.durationMin);
        }
    }
    return most * Vizu::roundingMinutes;
}

/// The pair exits on the donor's supply after a problem at point `problem`. It vouches for the
/// same problem on a nearer turn when every gas keeps the rounding's litres more.
Vizu::TurnTrial scenarioTrial(const PlanInput& prepared, const VizuPlan& line, std::int64_t back,
                              const std::vector<std::int64_t>& stages, const Sides& sides,
                              std::int64_t problem) {
    const VizuOutOfGas& oog = line.outOfGas;
    PlanInput input = prepared;
    input.vizu = line;
    const Vizu::RunPtr run = scenarioRun(prepared, line, back, stages, problem);
    if (run->result.error) {
        return {};
    }
    const Cylinder& donorCyl = prepared.cylinders[static_cast<std::size_t>(back)];
    // Preparation refuses a back cylinder without volume; the floor keeps a division safe.
    const double volume = std::max(donorCyl.volumeL, 0.1);
    const auto isStage = [&stages](std::int64_t c) {
        return std::find(stages.begin(), stages.end(), c) != stages.end();
    };
    // A stage breathed empty hands the pair to the donor's back gas.
    const double used =
        run->cylinderUntil(Vizu::endOfDive, back) + Vizu::stageOverflowL(*run, prepared, stages);
    double donor = donorCyl.startPressureBar - used / volume;
    if (sides && !sides->empty()) {
        donor = std::numeric_limits<double>::max();
        for (const auto& side : *sides) {
            donor = std::min(donor, side.second - used / volume);
        }
    }
    const double donorRoomL = (donor - oog.floorBar) * volume;
    bool roomy =
        donorRoomL >= roundingL(*run, [&](std::int64_t c) { return c == back || isStage(c); });
    std::optional<double> lowest;
    const auto consider = [&lowest](double bar) {
        if (!lowest || bar < *lowest) {
            lowest = bar;
        }
    };
    for (std::size_t c = 0; c < prepared.cylinders.size(); ++c) {
        const Cylinder& cyl = prepared.cylinders[c];
        const auto index = static_cast<std::int64_t>(c);
        if (!cyl.enabled || index == back || isStage(index)) {
            continue;
        }
        const double total = run->cylinderUntil(Vizu::endOfDive, index);
        if (total <= 1e-9) {
            continue;
        }
        const double cylVolume = std::max(cyl.volumeL, 0.1);
        const double end = cyl.startPressureBar - total / cylVolume;
        if (end < -1e-9) {
            consider(end);
        }
        roomy = roomy &&
                end * cylVolume >= roundingL(*run, [index](std::int64_t i) { return i == index; });
    }
    if (donor < oog.floorBar - 1e-9 || (lowest && *lowest < -1e-9)) {
        return {};
    }
    // A nearer turn's way out is part of this one's and its exposure shorter: it meets no
    // hazard this one does not.
    if (VizuItinerary::wayOutHazard(*run, input)) {
        return {};
    }
    return {true, roomy};
}

/// The farthest turn at which each problem (-1 at the turn, E on the way out at point E) kept
/// the rounding to spare: it passes at every nearer turn that meets it.
using Vouched = std::map<std::int64_t, double>;

/// A nearer turn meets each problem of a farther one (at the turn, or at a point it passes on
/// the way out) on a shorter line, so a turn vouches for the nearer ones when each of its
/// problems does. A problem a farther turn vouched for is not played again.
Vizu::TurnTrial trialAt(const PlanInput& prepared, const VizuPlan& cave, std::int64_t back,
                        const std::vector<std::int64_t>& stages, const Sides& sides,
                        double distanceM, std::optional<bool> known, Vouched& vouched) {
    if (known && !*known) {
        return {};
    }
    const VizuPlan line = VizuRoute::truncate(cave, distanceM);
    const auto n = static_cast<std::int64_t>(line.points.size());
    Vizu::TurnTrial out{true, true};
    const auto play = [&](std::int64_t problem, std::int64_t key) {
        const auto done = vouched.find(key);
        if (done != vouched.end() && done->second >= distanceM - 1e-9) {
            return true;
        }
        const Vizu::TurnTrial t = scenarioTrial(prepared, line, back, stages, sides, problem);
        if (t.passes && t.nearerPass) {
            vouched[key] = distanceM;
        }
        out.nearerPass = out.nearerPass && t.nearerPass;
        return t.passes;
    };
    // A pass the engine already gave says nothing of the gas to spare: the problem at the turn
    // is played again, or the search could not halve past a point.
    if (!play(n - 1, -1)) {
        return {};
    }
    for (std::int64_t e = n - 2; e >= 1; --e) {
        if (!play(-e, e)) {
            return {};
        }
    }
    return out;
}

} // namespace

std::optional<double> turnM(const PlanInput& prepared, const VizuPlan& cave, std::int64_t back,
                            const std::vector<std::int64_t>& stages, const Sides& sides,
                            const std::vector<Vizu::ScenarioRow>& rows) {
    if (!rows.empty() &&
        std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.ok; })) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(cave.points.size());
    if (n < 2 || back < 0 || static_cast<std::size_t>(back) >= prepared.cylinders.size()) {
        return cave.points.empty() ? 0.0 : cave.points.front().distanceM;
    }
    // The engine's own rows already judged the turn at each point.
    std::map<std::int64_t, bool> verdict;
    for (const auto& row : rows) {
        if (row.inbound) {
            verdict[row.point] = row.ok && !row.error;
        }
    }
    const auto distance = [&cave](std::int64_t i) {
        return cave.points[static_cast<std::size_t>(i)].distanceM;
    };
    const auto knownAt = [&](double m) -> std::optional<bool> {
        for (std::int64_t i = 1; i <= n - 2; ++i) {
            if (std::abs(distance(i) - m) <= 1e-9) {
                const auto found = verdict.find(i);
                return found == verdict.end() ? std::nullopt : std::optional(found->second);
            }
        }
        return std::nullopt;
    };
    // The turn is the farthest whole metre short of the nearest one that fails: a diver told
    // to turn there passes at every whole metre on the way.
    Vouched vouched;
    return Vizu::firstFailure(distance(0), distance(n - 1),
                              [&](double m) {
                                  return trialAt(prepared, cave, back, stages, sides, m, knownAt(m),
                                                 vouched);
                              })
        .lastPassM;
}

std::optional<PlanResult> turnCase(const PlanInput& prepared, const VizuPlan& cave,
                                   std::int64_t back, const std::vector<std::int64_t>& stages,
                                   double distanceM) {
    if (cave.points.size() < 2 || back < 0 ||
        static_cast<std::size_t>(back) >= prepared.cylinders.size()) {
        return std::nullopt;
    }
    const VizuPlan line = VizuRoute::truncate(cave, distanceM);
    const auto n = static_cast<std::int64_t>(line.points.size());
    const Vizu::RunPtr run = scenarioRun(prepared, line, back, stages, n - 1);
    if (run->result.error) {
        return std::nullopt;
    }
    return run->result;
}

Vizu::TurnInfo apply(const PlanInput& entered, const PlanInput& prepared,
                     std::optional<std::pair<std::int64_t, std::int64_t>> pair,
                     const Vizu::Run& run, const VizuPlan& cave, const Vizu::TurnInfo& turn,
                     std::optional<double> rb) {
    Vizu::TurnInfo out = turn;
    out.rockBottomM = rb;
    out.rockBottomChecked = true;
    if (!rb || *rb >= turn.maxPenetrationM - 1e-9) {
        return out;
    }
    const double tr = Vizu::timeIn(run, cave, *rb);
    const auto pressureAt = [&](std::int64_t i) -> std::optional<double> {
        if (i < 0 || static_cast<std::size_t>(i) >= entered.cylinders.size() ||
            static_cast<std::size_t>(i) >= prepared.cylinders.size()) {
            return std::nullopt;
        }
        const auto at = static_cast<std::size_t>(i);
        if (pair && (i == pair->first || i == pair->second)) {
            const auto first = static_cast<std::size_t>(pair->first);
            if (first >= prepared.cylinders.size()) {
                return std::nullopt;
            }
            return entered.cylinders[at].startPressureBar -
                   run.cylinderUntil(tr, pair->first) /
                       std::max(prepared.cylinders[first].volumeL, 0.1);
        }
        return prepared.cylinders[at].startPressureBar -
               run.cylinderUntil(tr, i) / std::max(prepared.cylinders[at].volumeL, 0.1);
    };
    for (auto& cyl : out.cylinders) {
        const auto bar = pressureAt(cyl.cylinderIndex);
        cyl.turnBar = bar ? std::max(cyl.ruleBar, *bar) : cyl.ruleBar;
    }
    out.maxPenetrationM = *rb;
    out.maxPenetrationRt = tr;
    out.beforeTarget = !cave.points.empty() && *rb < cave.points.back().distanceM - 1e-6;
    out.extraM = 0;
    out.extraMin = 0;
    out.limit = Vizu::TurnLimit::rockBottom;
    return out;
}

std::string limitName(const VizuPlan& cave, const Vizu::TurnInfo& turn) {
    switch (turn.limit) {
    case Vizu::TurnLimit::rockBottom:
        return VizuRouteKinds::text("LIMIT_RB");
    case Vizu::TurnLimit::rule:
        return VizuRouteKinds::text("LIMIT_RULE", VizuFormat::ruleName(cave));
    }
    return VizuRouteKinds::text("LIMIT_RULE", VizuFormat::ruleName(cave));
}

std::optional<std::string> teamRuleNote(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.turn || result.turn->limit != Vizu::TurnLimit::rockBottom ||
        !result.matching || result.matching->empty()) {
        return std::nullopt;
    }
    return VizuExtraText::text("TEAM_TURNS_OWN_RULE", VizuFormat::ruleName(*input.vizu),
                               limitName(*input.vizu, *result.turn));
}

std::optional<std::string> limitLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.turn) {
        return std::nullopt;
    }
    return VizuRouteKinds::text("LIMIT_LINE", limitName(*input.vizu, *result.turn));
}

std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.turn || input.settings.mode != BreathingMode::oc ||
        !input.vizu->outOfGas.enabled) {
        return std::nullopt;
    }
    if (result.turn->rockBottomChecked) {
        return limitLine(input, result);
    }
    if (!result.checked) {
        return VizuRouteKinds::text("RB_PENDING");
    }
    return std::nullopt;
}

Vizu::EngineHooks withSearch(Vizu::EngineHooks hooks) {
    hooks.rockBottomTurn = [](const Vizu::RockBottomQuery& q) {
        return turnM(q.prepared, q.cave, q.bottom, q.stageCylinders, q.sides, q.outOfGasRows);
    };
    hooks.rockBottomApply = [](const Vizu::RockBottomApplyQuery& q) {
        return apply(q.input, q.prepared, q.pair, q.mainRun, q.cave, q.turn, q.distanceM);
    };
    return hooks;
}

} // namespace ostrakel::VizuRockBottom
