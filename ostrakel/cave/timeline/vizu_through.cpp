// Through-trips: traverses and circuits, swum once from the entry to the exit.
#include "ostrakel/cave/timeline/vizu_through.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/engine/vizu_turn.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/timeline/vizu_through_internal.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>

namespace ostrakel::VizuThrough {

// Plans a dive that goes in at one end of a line and out at the other, and works out up to where
// the divers can turn back and from where they can go on. plan() makes one run of the whole line;
// the gas rule, stage rows and pair balance all read that run, while the out-of-gas scenarios are
// planned separately. The back limits are measured on a copy of the cave without its route kind,
// the forward limits on the cave itself. Info collects both and must be complete before the pair
// balance and the itinerary are built. A failure leaves early through failed().
double positionAt(const Vizu::Run& run, const VizuPlan& cave, double t) {
    const auto& p = cave.points;
    if (p.empty()) {
        return 0;
    }
    if (p.size() == 1) {
        return p[0].distanceM;
    }
    // Legs are scanned in swimming order, so the first one whose end is not before t decides. A
    // leg without a usable level is skipped, which keeps a bad index out of levels.
    for (std::size_t i = 1; i < p.size(); ++i) {
        const auto level = run.compiled.legLevel.find(static_cast<std::int64_t>(i));
        if (!level || *level < 0 || static_cast<std::size_t>(*level) >= run.input.levels.size()) {
            continue;
        }
        const double e = run.levelEndAt(*level);
        const double s = e - run.input.levels[static_cast<std::size_t>(*level)].durationMin;
        // A time before the leg starts but after the previous one ended, such as a wait at the
        // point, belongs to the point the leg leaves from.
        if (t <= s + 1e-12) {
            return p[i - 1].distanceM;
        }
        if (t <= e + 1e-12) {
            // Linear within the leg: from 100 m to 160 m between minutes 10 and 13, minute 11
            // gives q = 1/3 and 120 m. A leg of no duration counts as finished, which avoids
            // dividing by zero.
            const double q = e > s ? std::clamp((t - s) / (e - s), 0.0, 1.0) : 1.0;
            return p[i - 1].distanceM + (p[i].distanceM - p[i - 1].distanceM) * q;
        }
    }
    return p.back().distanceM;
}

namespace {

using Vizu::ScenarioRow;
using Vizu::VizuResult;

// The plan is moved into the result first, so its warnings have to be read from result.plan and no
// longer from the parameter. The result counts as checked although no analysis ran, and through
// stays unset.
VizuResult failed(const PlanInput& source, const std::string& message, PlanResult plan) {
    VizuResult result{.plan = std::move(plan), .input = source};
    result.warnings.push_back(failureWarning(message, result.plan.warnings));
    result.error = message;
    result.checked = true;
    return result;
}

/// The gas the back cylinder has left for going on to the exit from time t, less the rule's
/// share of what is still to be drawn and the reserve: going on keeps the rule when >= 0.
struct Rule {
    // Held by reference: the run must outlive the rule. In plan() mainPtr keeps it alive.
    const Vizu::Run& run;
    std::int64_t back;
    double fullL;
    double k;
    double reserveL;
    double exitMin;

    double used(double t) const { return run.cylinderUntil(t, back); }
    double f(double t) const {
        const double u = used(t);
        // With 4800 L full, 500 L used by t, 2000 L used by the exit, k = 2 and 720 L reserve:
        // 4300 - 2 * 1500 - 720 = 580, so the rule is kept. Each litre drawn takes one litre from
        // what is left but frees k litres of demand, so for k above 1 the value rises along the
        // dive.
        return (fullL - u) - k * (used(exitMin) - u) - reserveL;
    }
};

// Finds by bisection the time from which going on keeps the rule. The two early returns settle the
// ends, so the loop starts with a failing lo and a passing hi.
double forwardRuleTime(const Rule& rule) {
    const double t0 = rule.f(0);
    if (t0 >= 0) {
        return 0;
    }
    // A non-finite rule value fails every comparison; treat it as never keeping the rule.
    if (!(rule.f(rule.exitMin) >= 0)) {
        // At the exit nothing is left to draw, so the value is just the remaining gas less the
        // reserve. If even that is negative, the answer falls back to the exit itself.
        return rule.exitMin;
    }
    double lo = 0;
    double hi = rule.exitMin;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (rule.f(mid) >= 0) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // hi has passed the test at every step and lo has not, so the returned time is on the side
    // that keeps the rule.
    return hi;
}

struct Forward {
    std::vector<ScenarioRow> rows;
    double oogM = 0;
};

/// The largest number of whole-metre tries after the bisection.
constexpr int maxTries = 30;
/// Enough halvings to bring any finite stretch of double range below 1 m.
constexpr int maxHalvings = 1100;

// Judges an out-of-gas scenario at each point between entry and exit, then narrows down the
// stretch behind the last failing one. oogM stays 0 when no point fails or the line has no inner
// point; the rows are returned either way, for the result's table.
Forward forwardSearch(const PlanInput& prepared, const VizuPlan& cave, std::int64_t back,
                      const std::vector<std::int64_t>& stageCyl, const Vizu::Sides& sides,
                      const std::function<void()>& tick) {
    Forward out;
    const auto& p = cave.points;
    const auto n = static_cast<std::int64_t>(p.size());
    if (n < 3) {
        return out;
    }
    // Takes the line as a parameter because the search below also judges copies of the cave that
    // have an extra point in them.
    const auto row = [&](const VizuPlan& line, std::int64_t i) {
        return Vizu::scenarioOn(prepared, line, back, stageCyl, sides, i,
                                line.points[static_cast<std::size_t>(i)], i, true);
    };
    for (std::int64_t i = 1; i <= n - 2; ++i) {
        out.rows.push_back(row(cave, i));
        tick();
    }
    std::int64_t failing = -1;
    // Searched from the exit inwards: going on works only beyond the last failure, whatever passes
    // before it. rows[i - 1] belongs to point i, since the entry has no row.
    for (std::int64_t i = n - 2; i >= 1; --i) {
        if (!out.rows[static_cast<std::size_t>(i - 1)].ok) {
            failing = i;
            break;
        }
    }
    if (failing < 0) {
        return out;
    }
    const double next = p[static_cast<std::size_t>(failing + 1)].distanceM;
    double lo = p[static_cast<std::size_t>(failing)].distanceM;
    double hi = next;
    const auto passesAt = [&](double x) {
        const auto [copy, j] = VizuRoute::split(cave, x);
        const auto last = static_cast<std::int64_t>(copy.points.size()) - 1;
        // A split that lands on the last point is the exit itself and passes without a scenario.
        return j >= last || row(copy, j).ok;
    };
    // An infinite end would halve forever: only finite stretches are searched, and the cap
    // bounds the planner runs even for a stretch of the largest finite length.
    for (int step = 0;
         std::isfinite(lo) && std::isfinite(hi) && hi - lo > 1.0 && step < maxHalvings; ++step) {
        const double mid = (lo + hi) / 2;
        const auto [copy, j] = VizuRoute::split(cave, mid);
        const auto last = static_cast<std::int64_t>(copy.points.size()) - 1;
        if (j < last && !row(copy, j).ok) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // The next point is the fallback: it passed its own scenario or is the exit, so it holds when
    // no whole metre before it does.
    out.oogM = next;
    if (!std::isfinite(hi)) {
        return out;
    }
    // Rounds up to a whole metre, away from the failing side: 133.125 becomes 134. The small
    // subtraction keeps a hi that is a hair above 134 from becoming 135. The rounded distance is a
    // new place, so it is tested again before it is accepted.
    double x = std::ceil(hi - 1e-9);
    const double limit = next - 1e-9;
    for (int tries = 0; x < limit && tries < maxTries; ++tries, x += 1) {
        if (passesAt(x)) {
            out.oogM = x;
            break;
        }
    }
    return out;
}

// Reports a single row: the first in line order that fails with a donor pressure and without a
// planning error. Rows that failed with an error carry no figure to quote and are passed over.
void forwardNote(const PlanInput& source, const VizuPlan& cave,
                 const std::vector<ScenarioRow>& kept, std::vector<PlanWarning>& notes) {
    const auto found = std::find_if(kept.begin(), kept.end(), [](const ScenarioRow& r) {
        return !r.ok && !r.error && r.donorBar.has_value();
    });
    if (found == kept.end()) {
        return;
    }
    const WarningArg place =
        WarningArg::nested(VizuText::scenarioRow, {Vizu::pointNameArg(cave, found->point)});
    const double floorBar = cave.outOfGas.floorBar;
    const double donor = *found->donorBar;
    // A donor pressure down to half a bar below zero is still told as gas left, compared with the
    // floor. Below that the text gives the shortfall instead: -12 bar is told as 12 bar short.
    if (donor >= -0.5) {
        notes.emplace_back(
            WarningSeverity::danger, VizuRouteKinds::tableName, "FWD_OOG",
            warningArgs(place, GasWords::leftArg(donor, VizuFormatter::backShortFill(source, cave)),
                        WarningArg::measure(floorBar, UnitQuantity::pressure)));
        return;
    }
    const double shortBy = -donor;
    const GasWords::Fill fill = VizuFormatter::backShortFill(source, cave);
    WarningArg sentence =
        WarningArg::nested(GasWords::tableName, "FWD_OOG_SHORT",
                           warningArgs(place, GasWords::shortBarArg(shortBy),
                                       WarningArg::measure(floorBar, UnitQuantity::pressure)));
    notes.emplace_back(WarningSeverity::danger,
                       GasWords::withMoreArg(std::move(sentence), shortBy, fill));
}

// Joins two lists and drops repeats by their text alone. The first list wins, so its order and
// severity stay for a sentence that occurs in both.
std::vector<PlanWarning> merged(const std::vector<PlanWarning>& first,
                                const std::vector<PlanWarning>& second) {
    std::vector<PlanWarning> out;
    std::set<std::string> seen;
    for (const auto* list : {&first, &second}) {
        for (const PlanWarning& w : *list) {
            if (seen.insert(w.text).second) {
                out.push_back(w);
            }
        }
    }
    return out;
}

/// The planner's reserve warnings said again for each cylinder with the figures its gas-left
/// row shows (`carried`: a stage gives its fill and the back gas the rest), judged by the
/// reserve that row names: the back gas's share of its turn rule, a stage's by its stage rule,
/// a deco gas's plan reserve, each named so.
std::vector<PlanWarning> carriedWarnings(const PlanInput& prepared,
                                         const std::vector<GasUsage>& raw,
                                         const std::vector<GasUsage>& carried,
                                         const std::vector<PlanWarning>& warnings) {
    const double planReserve = prepared.settings.reserveBar;
    std::set<std::string> remove;
    // The planner's sentences are recognised by text: each is composed again from the raw usage
    // and the plan reserve, and an equal warning is taken out. This works only while reserveText
    // gets the same figures the planner used, which is why raw and not carried is read here.
    for (const GasUsage& use : raw) {
        if (use.cylinderIndex < 0 ||
            static_cast<std::size_t>(use.cylinderIndex) >= prepared.cylinders.size() ||
            !(use.barRemaining < planReserve)) {
            continue;
        }
        const Cylinder& cylinder = prepared.cylinders[static_cast<std::size_t>(use.cylinderIndex)];
        remove.insert(
            GasWords::reserveText(use.gasName, use.barUsed, fillOf(cylinder), planReserve));
    }
    std::vector<PlanWarning> out;
    for (const PlanWarning& w : warnings) {
        if (!remove.contains(w.text)) {
            out.push_back(w);
        }
    }
    for (auto& warning : Vizu::cylinderReserveWarnings(prepared, carried)) {
        out.push_back(std::move(warning));
    }
    return out;
}

} // namespace

VizuResult plan(const PlanInput& source, const PlanInput& prepared, bool checks, bool rockBottom,
                const Vizu::Progress& progress) {
    if (!source.vizu || source.vizu->points.empty()) {
        PlanWarning reason(WarningSeverity::danger, VizuText::errPoints, std::vector<WarningArg>{});
        // The text is copied out before reason is moved into the failure plan; the other order
        // would read a moved-from warning.
        const std::string message = reason.text;
        return failed(source, message, Planning::failure(source, std::move(reason)));
    }
    const VizuPlan& cave = *source.vizu;
    const auto n = static_cast<std::int64_t>(cave.points.size());

    const auto compiled = VizuRoute::compile(prepared, cave, 1, std::nullopt, 0, {}, std::nullopt);
    Vizu::RunOptions runOptions;
    runOptions.ndl = true;
    const Vizu::RunPtr mainPtr = Vizu::run(prepared, compiled, runOptions);
    const Vizu::Run& main = *mainPtr;
    if (main.result.error) {
        return failed(source, *main.result.error, main.result);
    }

    std::vector<PlanWarning> notes;
    if (cave.nav && cave.nav->noGuideline) {
        notes.emplace_back(WarningSeverity::warning, VizuRouteText::tableName, "Q_NO_LINE",
                           std::vector<WarningArg>{});
    }
    if (cave.nav && cave.nav->provenance && cave.nav->provenance->kind == "photo") {
        notes.emplace_back(WarningSeverity::warning, VizuRouteText::tableName, "W_PHOTO",
                           std::vector<WarningArg>{});
    }
    // Levels already stored in the source are compared with levels compiled from that same source,
    // not from the prepared input, so that changes made by the preparation do not raise the note.
    if (!source.levels.empty()) {
        const auto own = VizuRoute::compile(source, cave, 1, std::nullopt, 0, {}, std::nullopt);
        if (!Vizu::sameLevels(source.levels, own.levels)) {
            notes.emplace_back(WarningSeverity::info, VizuText::a6, std::vector<WarningArg>{});
        }
    }

    const std::vector<std::int64_t> stageCyl = VizuRoute::stageCylinders(prepared, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    const auto pair = VizuRoute::sidemountPair(source, cave);
    // End of the last level before the exit's own levels begin, hence the time the divers reach
    // the exit; 0 when no level precedes them.
    const double exitMin = compiled.exitStart >= 1 ? main.levelEndAt(compiled.exitStart - 1) : 0.0;
    // Guards every later use of back as an index into the prepared cylinders.
    if (back < 0 || static_cast<std::size_t>(back) >= prepared.cylinders.size()) {
        PlanWarning reason(WarningSeverity::danger, VizuText::errGas, std::vector<WarningArg>{});
        const std::string message = reason.text;
        return failed(source, message, Planning::failure(source, std::move(reason)));
    }
    detail::Rows rows = detail::rows(source, prepared, main, stageCyl, pair, exitMin);
    // Remembers where the rows' notes begin, because shortForTwo counts its positions from the
    // start of rows.notes and not of this list.
    const std::size_t rowNotes = notes.size();
    notes.insert(notes.end(), rows.notes.begin(), rows.notes.end());

    const Cylinder& backCyl = prepared.cylinders[static_cast<std::size_t>(back)];
    const double volume = backCyl.volumeL;
    const auto sourceCyl = [&](std::int64_t i) -> const Cylinder& {
        return source.cylinders[static_cast<std::size_t>(i)];
    };
    // For a sidemount pair the side with the lower fill sets the pressure for the whole pair.
    double p0 = backCyl.startPressureBar;
    if (pair) {
        p0 = std::min(sourceCyl(pair->first).startPressureBar,
                      sourceCyl(pair->second).startPressureBar);
    }
    const std::optional<double> share = cave.turnShare();
    // k is the number of litres that must remain for each litre still to be drawn: a share of 1/3
    // gives (2/3) / (1/3) = 2, a share of 1/2 gives 1. Without a share it is 1, with a reserve of
    // 30 bar; on 24 L that is 720 L.
    const double k = share ? (1 - *share) / *share : 1.0;
    const double reserveL = (share ? cave.turnReserveBar : 30.0) * volume;

    // The pressure that may be used before the turn: a 200 bar fill with a turn at 140 bar allows
    // 60 bar. In a pair the smaller of the two allowances counts, which need not belong to the
    // side with the lower fill.
    double allowanceBar = backCyl.startPressureBar - cave.turnPressure(backCyl.startPressureBar);
    if (pair) {
        const auto allowance = [&](std::int64_t i) {
            const double start = sourceCyl(i).startPressureBar;
            return start - cave.turnPressure(start);
        };
        allowanceBar = std::min(allowance(pair->first), allowance(pair->second));
    }
    VizuPlan outAndBack = cave;
    outAndBack.routeKind.reset();
    Info info;
    info.backRuleM =
        Vizu::penetration(main, outAndBack, prepared.settings, back, allowanceBar * volume)
            .distanceM;

    const bool wanted = (checks || rockBottom) && cave.outOfGas.enabled;
    const bool samePair = !pair || VizuItinerary::mixKey(sourceCyl(pair->first).gas) ==
                                       VizuItinerary::mixKey(sourceCyl(pair->second).gas);
    // The scenarios run only if they are asked for, enabled in the plan, and both sides of a pair
    // hold the same mix. Different mixes lead to the PNR_UNKNOWN note instead, and the limits then
    // rest on the gas rule alone.
    info.checked = wanted && samePair;
    Vizu::Sides sides;
    if (pair) {
        sides = std::vector<std::pair<double, double>>{
            {sourceCyl(pair->first).volumeL, sourceCyl(pair->first).startPressureBar},
            {sourceCyl(pair->second).volumeL, sourceCyl(pair->second).startPressureBar}};
    }
    // The forward search ticks n - 2 times, which leaves 2n - 3 for the back analysis: with 5
    // points, 3 and 7 of 10. The count is capped in tick, so further calls cannot push it past the
    // total.
    const std::int64_t total = 3 * n - 5;
    std::int64_t counter = 0;
    const std::function<void()> tick = [&] {
        ++counter;
        if (progress) {
            progress(std::min(counter, total), total);
        }
    };
    if (info.checked) {
        const auto backRows = Vizu::outOfGas(prepared, outAndBack, back, stageCyl, tick, sides);
        info.backRockBottomM =
            VizuRockBottom::turnM(prepared, outAndBack, back, stageCyl, sides, backRows);
    }
    if (wanted && !samePair) {
        WarningArg mix = WarningArg::nested(VizuAtlasRoutes::tableName, "CHK_PRIMARY_MIX_OOG",
                                            {WarningArg::gas(sourceCyl(pair->first).gas.name()),
                                             WarningArg::gas(sourceCyl(pair->second).gas.name())});
        notes.emplace_back(WarningSeverity::danger, VizuRouteKinds::tableName, "PNR_UNKNOWN",
                           warningArgs(mix));
    }

    // Full gas is the weaker side's pressure times the prepared back cylinder's volume, the same
    // volume that turns the reserve into litres.
    const Rule rule{main, back, volume * p0, k, reserveL, exitMin};
    info.forwardRuleM = positionAt(main, cave, forwardRuleTime(rule));

    Forward forward;
    if (info.checked) {
        forward = forwardSearch(prepared, cave, back, stageCyl, sides, tick);
        info.forwardOogM = forward.oogM;
    }

    info.kind = cave.kind();
    info.lengthM = cave.points.back().distanceM;
    // The nearest limit wins: rule 180 m, rock bottom 150 m and length 400 m give 150 m. A missing
    // rock bottom counts as infinite and so never decides.
    double backM = std::min({info.backRuleM,
                             info.backRockBottomM.value_or(std::numeric_limits<double>::infinity()),
                             info.lengthM});
    // Written as a negation so that a NaN ends up at 0 as well as a negative distance.
    if (!(backM >= 0)) {
        backM = 0;
    }
    info.backM = backM;
    // Rock bottom is named only when it is clearly the shorter one; a tie goes to the rule.
    info.backLimit = info.backRockBottomM && *info.backRockBottomM < info.backRuleM - 1e-9
                         ? Vizu::TurnLimit::rockBottom
                         : Vizu::TurnLimit::rule;
    const double oogM = info.forwardOogM.value_or(0);
    // Going on has to satisfy both the rule and the out-of-gas scenario, so the farther distance
    // counts. Without scenarios oogM is 0 and the rule decides.
    info.forwardM = info.forwardRuleM <= oogM ? oogM : info.forwardRuleM;
    // There is a point of no return only if the two ranges meet and turning back ends before the
    // exit. With back 150 m and forward 134 m it lies at 150 m, the last place where both ways are
    // open.
    if (backM + 1e-6 >= info.forwardM && backM < info.lengthM - 1e-6) {
        const double rt = Vizu::timeIn(main, cave, backM);
        info.pnrM = backM;
        info.pnrRt = rt;
        // The rule solved for pressure: 1200 L still to draw, k = 2 and 720 L reserve on 24 L ask
        // for 3120 / 24 = 130 bar. plannedBar is what the run leaves at the same moment, so the
        // two can be compared.
        info.requiredBar = ((rule.used(exitMin) - rule.used(rt)) * k + reserveL) / volume;
        info.plannedBar = p0 - rule.used(rt) / volume;
    }
    info.allBack = backM >= info.lengthM - 1e-6;
    // Not valid means a gap: with back 100 m and forward 134 m, neither way keeps its limits in
    // the 34 m between.
    info.valid = info.forwardM <= backM + 1e-6;
    info.backRt = Vizu::timeIn(main, cave, backM);
    info.forwardRt = Vizu::timeIn(main, cave, info.forwardM);
    info.ruleK = k;
    info.ruleReserveL = reserveL;
    if (!info.valid) {
        notes.emplace_back(WarningSeverity::danger, VizuRouteKinds::tableName, "PNR_NONE",
                           warningArgs(WarningArg::format("metres", backM),
                                       WarningArg::format("metres", info.forwardM)));
    }
    notes.emplace_back(WarningSeverity::warning, VizuRouteKinds::tableName, "NOT_CHECKED",
                       std::vector<WarningArg>{});

    // An empty optional says that no scenarios were run; an engaged but empty list says that they
    // ran and turning back works along the whole line.
    std::optional<std::vector<ScenarioRow>> kept;
    if (info.checked) {
        kept.emplace();
        if (!info.allBack) {
            for (const ScenarioRow& r : forward.rows) {
                // Before the back limit the divers turn round, so a failing forward scenario there
                // does not matter. The tolerance keeps a point that lies exactly on the limit.
                if (r.distanceM >= backM - 1e-6) {
                    kept->push_back(r);
                }
            }
        }
        if (const auto w = Vizu::worstOcIndex(*kept)) {
            (*kept)[*w].worst = true;
        }
        forwardNote(source, cave, *kept, notes);
    }
    // A stage short for two from a pick-up the out-of-gas rows judge is back gas drawn, inside
    // the donor's figure there: told once, as the stage table's pair line tells it.
    for (auto it = rows.shortForTwo.rbegin(); it != rows.shortForTwo.rend(); ++it) {
        if (Vizu::stageShortToldAsDonors(cave, kept, it->second)) {
            notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(rowNotes + it->first));
        }
    }

    VizuResult result{.plan = main.result, .input = main.input};
    // Changes only the result's copy of the gas usage. main.result keeps the planner's figures,
    // and carriedWarnings below needs both.
    Vizu::carryStageOverflow(result.plan.gasUsage, source, prepared, main);
    result.points = std::move(rows.points);
    result.stages = std::move(rows.stages);
    result.outOfGas = std::move(kept);
    if (pair) {
        // Reads the point of no return and its required pressure from info, so it has to follow
        // their calculation.
        result.sidemount = detail::balance(source, prepared, main, *pair, exitMin, info);
    }
    // There is no swim back, so outMin is 0 and everything after the exit is counted as
    // decompression time.
    result.times = Vizu::Times{.inMin = exitMin,
                               .outMin = 0,
                               .decoMin = main.result.runtimeMin - exitMin,
                               .totalMin = main.result.runtimeMin,
                               .vizuStopMin = rows.stopMin};
    result.checked = checks;
    result.through = info;
    // Reads the points, stages, input and run time already stored in result; called earlier, it
    // would find no point rows and return nothing.
    result.itinerary = detail::itinerary(source, cave, result);
    VizuMax::Result max;
    max.legs = VizuMax::legs(prepared, cave, main);
    result.max = std::move(max);
    result.warnings = merged(
        carriedWarnings(prepared, main.result.gasUsage, result.plan.gasUsage, main.result.warnings),
        notes);
    result.mainRun = mainPtr;
    result.source = source;
    return result;
}

// Works on its own copy of the hooks and replaces only throughPlan; the other hooks are handed
// back as they came.
Vizu::EngineHooks withPlanner(Vizu::EngineHooks hooks) {
    hooks.throughPlan = [](const Vizu::ThroughQuery& q) {
        return plan(q.input, q.prepared, q.checks, q.rockBottom, q.progress);
    };
    return hooks;
}

} // namespace ostrakel::VizuThrough
