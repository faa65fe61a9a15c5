// Fixes for a yellow or red cave plan, each proven by recalculating the changed plan.
#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <cmath>
#include <memory>
#include <set>

namespace ostrakel::VizuVerdict {

namespace {

struct Eval {
    Level level = Level::unknown;
    double margin = 0;
};

/// The trial calculations one call may still make.
struct Budget {
    std::int64_t n = 0;
    bool spend() {
        if (n <= 0) {
            return false;
        }
        --n;
        return true;
    }
};

int weight(Level level) {
    switch (level) {
    case Level::green:
        return 0;
    case Level::yellow:
    case Level::unknown:
        return 1;
    case Level::red:
        return 2;
    }
    return 1;
}

struct Trial {
    std::optional<Eval> eval;
    std::optional<double> redFromM;
    std::optional<Vizu::TurnInfo> turn;
    std::optional<double> limitM; ///< the verdict's own turn
};

/// The plan calculated as the planner does, with the rock-bottom search; `checks` adds the
/// team, scooter and current analysis.
Vizu::VizuResult calculated(const PlanInput& input, bool checks) {
    PlanInput prepared = input;
    if (!VizuRoute::externalCacheError(input) && input.vizu) {
        prepared = VizuDepths::applied(input);
    }
    Vizu::CalcOptions options;
    options.team = Vizu::planTeam(input);
    options.checks = checks;
    options.rockBottom = true;
    // With the plan's own seams, so that a trial turns where the plan itself would.
    return Vizu::planCalculated(prepared, options, VizuFullEngine::hooks());
}

/// `checks` grades the trial as the screen does, team, scooter and bailout limits counted.
Trial trial(const PlanInput& input, bool checks = false) {
    CancellationToken::current().throwIfCancelled();
    std::vector<PlanWarning> warnings = Vizu::retiredRuleWarnings(input);
    if (input.vizu) {
        const auto depth = VizuDepths::warnings(*input.vizu);
        warnings.insert(warnings.end(), depth.begin(), depth.end());
    }
    const auto drop = VizuEntryDrop::warnings(input);
    warnings.insert(warnings.end(), drop.begin(), drop.end());
    Vizu::VizuResult result = calculated(input, checks);
    result.warnings.insert(result.warnings.end(), warnings.begin(), warnings.end());
    Trial t;
    t.turn = result.turn;
    if (result.error) {
        return t;
    }
    const auto track = VizuTrack::of(result);
    if (!track) {
        return t;
    }
    t.redFromM = track->redFromM();
    t.limitM = turnLimitM(*track, result);
    t.eval = Eval{checks ? level(*track, result) : level(*track),
                  track->backEndBar().value_or(0) - track->backReserveBar().value_or(0)};
    return t;
}

/// The verdict's turn with every check the plan runs: the team, scooter and current limits
/// come only from the checked calculation, and the trials skip it for speed.
std::optional<double> checkedLimitM(const PlanInput& input) {
    const Vizu::VizuResult result = calculated(input, true);
    if (result.error) {
        return std::nullopt;
    }
    const auto track = VizuTrack::of(result);
    return track ? std::optional(turnLimitM(*track, result)) : std::nullopt;
}

std::string pointText(const VizuPlan& cave, std::size_t index) {
    const std::string metres = VizuFormat::metres(cave.points[index].distanceM);
    const std::string name = cave.pointName(static_cast<std::ptrdiff_t>(index));
    return name == metres ? metres : name + " \u00B7 " + metres;
}

PlanInput markStage(const PlanInput& input, const std::string& cylinderId,
                    const std::string& pointId) {
    const PlanInput marked = VizuEdit::setStage(input, cylinderId, true, pointId);
    return marked.vizu ? VizuEdit::recompiled(marked, *marked.vizu) : marked;
}

/// Bisects [lo, hi] down to a 2 m bracket; `good` grades one trial distance. Without budget
/// a step closes the bracket without a trial.
template <class Good>
std::int64_t bisect(std::int64_t lo, std::int64_t hi, Budget& budget, Good&& good) {
    while (hi - lo > 2) {
        const auto mid = static_cast<std::int64_t>(std::floor((lo + hi) * 0.5));
        if (budget.spend() && good(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

/// The turn fix with the distance it turns at.
/// `first` is the plan's own calculation: a trial of the unchanged input gives the same.
std::optional<std::pair<Fix, double>> turnSearch(const PlanInput& input, const Trial& first,
                                                 double target, Level l0, Budget& budget,
                                                 double atMostM = HUGE_VAL, bool checks = false) {
    const auto improves = [&](const std::optional<Eval>& e) {
        return e && weight(e->level) < weight(l0);
    };
    const auto at = [&](std::int64_t d) {
        return trial(VizuEdit::makeTarget(input, static_cast<double>(d)), checks).eval;
    };
    // The same turn the headline names.
    std::optional<double> r = first.limitM;
    if (!r) {
        r = first.redFromM;
        if (first.turn && first.turn->beforeTarget && first.turn->maxPenetrationM > 0) {
            r = r ? std::min(*r, first.turn->maxPenetrationM) : first.turn->maxPenetrationM;
        }
    }
    const double s = std::min(r && *r > 10 ? std::min(*r, target - 1) : target - 1, atMostM);
    const auto t0 = static_cast<std::int64_t>(std::floor(s));
    std::optional<std::pair<std::int64_t, Level>> answer;

    bool tenTried = false;
    bool tenGreen = false;
    if (budget.spend()) {
        const auto e = at(t0);
        if (e && e->level == Level::green) {
            answer = {t0, Level::green};
        }
    }
    if (!answer && t0 > 10 && budget.n > 0) {
        budget.spend();
        tenTried = true;
        const auto e = at(10);
        tenGreen = e && e->level == Level::green;
        if (tenGreen) {
            const std::int64_t lo = bisect(10, t0, budget, [&](std::int64_t mid) {
                const auto m = at(mid);
                return m && m->level == Level::green;
            });
            answer = {lo, Level::green};
        }
    }
    if (!answer && (!tenTried || !tenGreen)) {
        if (!budget.spend()) {
            return std::nullopt;
        }
        const auto e = at(t0);
        if (improves(e)) {
            answer = {t0, e->level};
        } else {
            if (t0 <= 10 || !budget.spend()) {
                return std::nullopt;
            }
            const auto ten = at(10);
            if (!improves(ten)) {
                return std::nullopt;
            }
            Level remembered = ten->level;
            if (t0 - 10 <= 2) {
                answer = {10, remembered};
            } else {
                const std::int64_t lo = bisect(10, t0, budget, [&](std::int64_t mid) {
                    const auto m = at(mid);
                    if (improves(m)) {
                        remembered = m->level;
                        return true;
                    }
                    return false;
                });
                answer = {lo, remembered};
            }
        }
    }
    if (!answer) {
        return std::nullopt;
    }
    const double d = static_cast<double>(answer->first);
    return std::pair{Fix{FixKind::turnEarlier,
                         I18n::text(VizuGasText::fixTurn, VizuFormat::metres(d)), answer->second,
                         [d](const PlanInput& in) { return VizuEdit::makeTarget(in, d); }},
                     d};
}

std::optional<Fix> bestStage(const PlanInput& input, const VizuPlan& cave, Level l0,
                             Budget& budget) {
    const auto improves = [&](Level level) { return weight(level) < weight(l0); };
    std::vector<std::size_t> drops;
    if (cave.points.size() >= 3) {
        const std::size_t m = cave.points.size() - 2;
        if (m <= 8) {
            for (std::size_t i = 1; i <= m; ++i) {
                drops.push_back(i);
            }
        } else {
            std::set<std::size_t> taken;
            for (std::size_t i = 0; i < 8; ++i) {
                const std::size_t position = i * (m - 1) / 7;
                if (taken.insert(position).second) {
                    drops.push_back(position + 1);
                }
            }
        }
    }
    std::vector<std::size_t> candidates;
    for (std::size_t c = 0; c < input.cylinders.size(); ++c) {
        if (VizuEdit::canBeStage(input, static_cast<std::int64_t>(c)) &&
            !VizuEdit::stageOf(cave, input.cylinders[c].id.lowercaseText())) {
            candidates.push_back(c);
        }
    }
    if (!candidates.empty()) {
        std::optional<Fix> best;
        Eval bestEval;
        for (const std::size_t c : candidates) {
            const std::string id = input.cylinders[c].id.lowercaseText();
            for (const std::size_t p : drops) {
                if (!budget.spend()) {
                    continue;
                }
                const std::string pointId = cave.points[p].id;
                const auto e = trial(markStage(input, id, pointId)).eval;
                if (!e || !improves(e->level)) {
                    continue;
                }
                const bool better =
                    !best || weight(e->level) < weight(bestEval.level) ||
                    (weight(e->level) == weight(bestEval.level) && e->margin > bestEval.margin);
                if (better) {
                    bestEval = *e;
                    best = Fix{FixKind::addStage,
                               I18n::text(VizuGasText::fixStage,
                                          GasWords::shown(input.cylinders[c].gas.name()),
                                          pointText(cave, p)),
                               e->level, [id, pointId](const PlanInput& in) {
                                   return markStage(in, id, pointId);
                               }};
                }
            }
        }
        return best;
    }
    if (input.settings.mode == BreathingMode::ccr || budget.n <= 0) {
        return std::nullopt;
    }
    if (cave.validationError() || cave.kind() != VizuRouteKind::outAndBack ||
        VizuRoute::bottomCylinder(input, cave) < 0) {
        return std::nullopt;
    }
    // The advice the cave screen shows, and the fix applies the very layout it judged and named.
    const auto advice =
        VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt).advice;
    if (advice.error || advice.proposals.empty()) {
        return std::nullopt;
    }
    budget.spend();
    const auto e = trial(VizuStageAdvisor::applyAll(advice, input)).eval;
    if (!e || !improves(e->level)) {
        return std::nullopt;
    }
    const auto& first = advice.proposals.front();
    return Fix{FixKind::addStage,
               I18n::text(VizuGasText::fixStage, GasWords::shown(first.gas.name()),
                          VizuFormat::metres(first.distanceM)),
               e->level,
               [advice](const PlanInput& in) { return VizuStageAdvisor::applyAll(advice, in); }};
}

std::optional<Fix> shorterSearch(const PlanInput& input, const VizuPlan& cave, Level l0,
                                 std::optional<double> turnFound, Budget& budget) {
    const double limit = turnFound.value_or(cave.points.back().distanceM) - 1;
    int tried = 0;
    for (auto i = static_cast<std::ptrdiff_t>(cave.points.size()) - 2; i >= 1; --i) {
        const double d = cave.points[static_cast<std::size_t>(i)].distanceM;
        if (turnFound && !(d < limit)) {
            continue;
        }
        if (budget.n <= 0 || tried >= 4) {
            break;
        }
        budget.spend();
        ++tried;
        const auto e = trial(VizuEdit::makeTarget(input, d)).eval;
        if (e && weight(e->level) < weight(l0)) {
            return Fix{FixKind::shorter, I18n::text(VizuGasText::fixShort, VizuFormat::metres(d)),
                       e->level, [d](const PlanInput& in) { return VizuEdit::makeTarget(in, d); }};
        }
    }
    return std::nullopt;
}

/// The plan's own calculation with the verdict's turn of every check; none for a plan without
/// a line or one that grades green or unknown, which has nothing to fix.
std::optional<Trial> failingTrial(const PlanInput& input) {
    if (!input.vizu || input.vizu->points.empty()) {
        return std::nullopt;
    }
    Trial first = trial(input);
    const auto& own = first.eval;
    if (!own || own->level == Level::green || own->level == Level::unknown) {
        return std::nullopt;
    }
    if (const auto limit = checkedLimitM(input)) {
        first.limitM = first.limitM ? std::min(*first.limitM, *limit) : *limit;
    }
    return first;
}

/// Whether the plan turned at `d`, its time at the target held there, stays inside every team,
/// scooter and current limit its own checked calculation finds.
bool withinItsLimits(const PlanInput& input, std::int64_t d) {
    CancellationToken::current().throwIfCancelled();
    const Vizu::VizuResult result =
        calculated(VizuEdit::makeTarget(input, static_cast<double>(d)), true);
    if (result.error) {
        return false;
    }
    const auto nearest = result.max ? VizuMax::nearestTurn(*result.max) : std::nullopt;
    return !nearest || nearest->first >= static_cast<double>(d) - 1e-6;
}

/// `turnM`, a turn found on the gas alone, brought in until the plan turned there lies inside
/// its own limits; none when not even the nearest turn the search tries does. Turned nearer, the
/// time at the target is spent at the turn, so the limits that hang on the gas there (a scooter
/// failure swum out after that time) move in with it and may fall short of the turn.
std::optional<double> withinItsLimitsM(const PlanInput& input, double turnM, Budget& budget) {
    const auto farthest = static_cast<std::int64_t>(std::floor(turnM + 1e-9));
    budget.spend();
    if (withinItsLimits(input, farthest)) {
        return turnM;
    }
    constexpr std::int64_t nearest = 10;
    if (farthest <= nearest || !budget.spend() || !withinItsLimits(input, nearest)) {
        return std::nullopt;
    }
    return static_cast<double>(bisect(
        nearest, farthest, budget, [&](std::int64_t mid) { return withinItsLimits(input, mid); }));
}

} // namespace

std::optional<double> passingTurnM(const PlanInput& input, std::int64_t maxPlans,
                                   std::optional<double> atMostM) {
    if (atMostM && !(std::isfinite(*atMostM) && *atMostM >= 1)) {
        return std::nullopt;
    }
    if (!input.vizu || input.vizu->points.empty() ||
        input.vizu->kind() != VizuRouteKind::outAndBack || maxPlans < 1) {
        return std::nullopt;
    }
    const double target = input.vizu->points.back().distanceM;
    std::optional<Trial> first;
    if (atMostM) {
        // A limit is offered because the screen fails the plan on it, although its gas may
        // pass: every trial is graded as the screen grades it.
        first = trial(input, true);
        if (!first->eval || (first->eval->level == Level::green && *atMostM >= target)) {
            return std::nullopt;
        }
    } else {
        first = failingTrial(input);
        if (!first) {
            return std::nullopt;
        }
    }
    Budget budget{maxPlans};
    const auto found = turnSearch(input, *first, target, first->eval->level, budget,
                                  atMostM.value_or(HUGE_VAL), atMostM.has_value());
    if (!found || found->first.after != Level::green) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<double> heldTurnM(const PlanInput& input, std::int64_t maxPlans) {
    const auto gas = passingTurnM(input, maxPlans);
    if (!gas) {
        return std::nullopt;
    }
    Budget budget{maxPlans};
    return withinItsLimitsM(input, *gas, budget);
}

std::optional<Vizu::HeldPlan> heldPlan(const PlanInput& input, double turnM) {
    if (!input.vizu || input.vizu->points.empty() || !std::isfinite(turnM)) {
        return std::nullopt;
    }
    CancellationToken::current().throwIfCancelled();
    auto result = std::make_shared<const Vizu::VizuResult>(
        calculated(VizuEdit::makeTarget(input, turnM), true));
    if (result->error || !result->turn) {
        return std::nullopt;
    }
    Vizu::HeldPlan held{.result = result};
    const auto& run = result->mainRun;
    if (result->max && result->max->dpv && run && run->input.vizu &&
        !run->input.vizu->points.empty()) {
        // Weighed where that plan turns, at its target after the time held there: a nearer
        // scooter limit of its own would weigh a turn no output of the plan names.
        const VizuPlan& cave = *run->input.vizu;
        VizuMax::DpvInfo rule = *result->max->dpv;
        rule.ruleNeedL.reset();
        rule.ruleHaveL.reset();
        held.exitRule =
            VizuMax::dpvExitRule(run->input, cave, *run, cave.points.back().distanceM, rule);
        held.ruleNeedL = rule.ruleNeedL;
        held.ruleHaveL = rule.ruleHaveL;
    }
    return held;
}

std::vector<Fix> fixes(const PlanInput& input, std::int64_t maxPlans) {
    std::vector<Fix> out;
    const auto failing = failingTrial(input);
    if (!failing) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const Trial& first = *failing;
    const Level l0 = first.eval->level;
    Budget budget{maxPlans};
    const double target = cave.points.back().distanceM;
    const bool outAndBack = cave.kind() == VizuRouteKind::outAndBack;
    std::optional<double> turnFound;
    if (outAndBack && maxPlans >= 1) {
        if (auto found = turnSearch(input, first, target, l0, budget)) {
            // The turn the headline names, inside the limits of the plan turned there.
            if (const auto d = withinItsLimitsM(input, found->second, budget)) {
                if (*d != found->second) {
                    found->first.label = I18n::text(VizuGasText::fixTurn, VizuFormat::metres(*d));
                    found->first.apply = [d = *d](const PlanInput& in) {
                        return VizuEdit::makeTarget(in, d);
                    };
                }
                turnFound = *d;
                out.push_back(std::move(found->first));
            }
        }
    }
    if (auto stage = bestStage(input, cave, l0, budget)) {
        out.push_back(std::move(*stage));
    }
    if (outAndBack && cave.points.size() >= 3) {
        if (auto shorter = shorterSearch(input, cave, l0, turnFound, budget)) {
            out.push_back(std::move(*shorter));
        }
    }
    out.push_back(Fix{FixKind::gear, I18n::text(VizuGasText::fixGear), std::nullopt,
                      [](const PlanInput& in) { return in; }});
    return out;
}

} // namespace ostrakel::VizuVerdict
