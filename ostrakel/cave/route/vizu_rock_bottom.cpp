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

/// The pair exits on the donor's supply after a problem at point `problem`.
bool scenarioPasses(const PlanInput& prepared, const VizuPlan& line, std::int64_t back,
                    const std::vector<std::int64_t>& stages, const Sides& sides,
                    std::int64_t problem) {
    const VizuOutOfGas& oog = line.outOfGas;
    PlanInput input = prepared;
    input.vizu = line;
    const Vizu::RunPtr run = scenarioRun(prepared, line, back, stages, problem);
    if (run->result.error) {
        return false;
    }
    const Cylinder& donorCyl = prepared.cylinders[static_cast<std::size_t>(back)];
    // Preparation refuses a back cylinder without volume; the floor keeps a division safe.
    const double volume = std::max(donorCyl.volumeL, 0.1);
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
    std::optional<double> lowest;
    const auto consider = [&lowest](double bar) {
        if (!lowest || bar < *lowest) {
            lowest = bar;
        }
    };
    for (std::size_t c = 0; c < prepared.cylinders.size(); ++c) {
        const Cylinder& cyl = prepared.cylinders[c];
        const auto index = static_cast<std::int64_t>(c);
        if (!cyl.enabled || index == back ||
            std::find(stages.begin(), stages.end(), index) != stages.end()) {
            continue;
        }
        const double total = run->cylinderUntil(Vizu::endOfDive, index);
        if (total <= 1e-9) {
            continue;
        }
        const double end = cyl.startPressureBar - total / std::max(cyl.volumeL, 0.1);
        if (end < -1e-9) {
            consider(end);
        }
    }
    if (donor < oog.floorBar - 1e-9 || (lowest && *lowest < -1e-9)) {
        return false;
    }
    return !VizuItinerary::wayOutHazard(*run, input);
}

bool turnPasses(const PlanInput& prepared, const VizuPlan& line, std::int64_t back,
                const std::vector<std::int64_t>& stages, const Sides& sides,
                std::optional<bool> known) {
    const auto n = static_cast<std::int64_t>(line.points.size());
    if (known && !*known) {
        return false;
    }
    if (!known && !scenarioPasses(prepared, line, back, stages, sides, n - 1)) {
        return false;
    }
    if (n < 3) {
        return true;
    }
    for (std::int64_t e = n - 2; e >= 1; --e) {
        if (!scenarioPasses(prepared, line, back, stages, sides, -e)) {
            return false;
        }
    }
    return true;
}

bool passesAt(const PlanInput& prepared, const VizuPlan& cave, std::int64_t back,
              const std::vector<std::int64_t>& stages, const Sides& sides, double distanceM,
              std::optional<bool> known = std::nullopt) {
    return turnPasses(prepared, VizuRoute::truncate(cave, distanceM), back, stages, sides, known);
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
    return Vizu::firstFailure(distance(0), distance(n - 1),
                              [&](double m) {
                                  return passesAt(prepared, cave, back, stages, sides, m,
                                                  knownAt(m));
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
