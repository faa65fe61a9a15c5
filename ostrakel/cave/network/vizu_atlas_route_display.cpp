// The account of an atlas route plan and its cave calculation.
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuAtlasRoutes {

namespace {

constexpr double eps = 1e-6;
/// Shown when the plan itself fails: its remaining gas cannot be told.
constexpr int planFailedGasText = 2681;

std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && blank(static_cast<unsigned char>(text[a]))) {
        ++a;
    }
    while (b > a && blank(static_cast<unsigned char>(text[b - 1]))) {
        --b;
    }
    return text.substr(a, b - a);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += ", ";
        }
        out += part;
    }
    return out;
}

std::string pressure(double bar, std::optional<int> digits) {
    std::string out = Units::number(bar, UnitQuantity::pressure, digits);
    out += ' ';
    out += Units::label(UnitQuantity::pressure);
    return out;
}

std::string place(const VizuAtlasRoute& route, double distanceM) {
    const auto section = sectionAt(route, distanceM);
    if (section < 0) {
        return text("BEYOND_TARGET");
    }
    return text("IN_SECTION", sectionName(route, section));
}

/// Problems left once the plan's depth assumption stands in for missing depths.
std::vector<Problem> openProblems(const VizuAtlasRoute& route, const VizuPlan& cave) {
    auto list = problems(route);
    const auto& assumed = cave.depthAssumption;
    const bool covers = assumed && assumed->mode != VizuDepthMode::points && assumed->depthM &&
                        std::isfinite(*assumed->depthM) && *assumed->depthM >= 0 &&
                        *assumed->depthM <= 300;
    if (covers) {
        std::erase_if(list, [](const Problem& p) { return p.code == "DEPTH"; });
    }
    return list;
}

void addLimit(Summary& s, const char* key, double distanceM, bool reaches) {
    if (!std::isfinite(distanceM)) {
        return;
    }
    s.limits.push_back(Limit{.key = key,
                             .distanceM = distanceM,
                             .reachesTarget = reaches,
                             .section = sectionAt(s.route, distanceM)});
}

} // namespace

std::array<std::int64_t, 3> origins(const VizuAtlasRoute& route) {
    std::array<std::int64_t, 3> counts{0, 0, 0};
    const auto count = [&counts](VizuValueOrigin origin) {
        switch (origin) {
        case VizuValueOrigin::source:
            ++counts[0];
            break;
        case VizuValueOrigin::user:
            ++counts[1];
            break;
        case VizuValueOrigin::unknown:
            ++counts[2];
            break;
        case VizuValueOrigin::demo:
            break;
        }
    };
    count(route.entryDepthOrigin);
    for (const auto& section : route.sections) {
        count(section.lengthOrigin);
        count(section.depthOrigin);
    }
    return counts;
}

std::int64_t sectionAt(const VizuAtlasRoute& route, double distanceM) {
    const auto ends = cumulative(route);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (!ends[i]) {
            // Nothing past an unknown length has a known end.
            return -1;
        }
        if (distanceM <= *ends[i] + eps) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

std::optional<Summary> summary(const PlanInput& input, const Vizu::VizuResult* result) {
    if (!input.vizu || !input.vizu->atlasRoute) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    Summary s{.route = *cave.atlasRoute};
    s.problems = openProblems(s.route, cave);
    const auto ends = cumulative(s.route);
    if (!ends.empty() && ends.back()) {
        s.totalLengthM = *ends.back();
    }
    if (s.route.entryDepthM) {
        s.maxDepthM = *s.route.entryDepthM;
    }
    for (const auto& section : s.route.sections) {
        if (section.depthM) {
            s.maxDepthM = std::max(s.maxDepthM.value_or(*section.depthM), *section.depthM);
        }
    }
    const auto [fromSource, fromUser, unknown] = origins(s.route);
    s.valuesFromSource = fromSource;
    s.valuesFromUser = fromUser;
    s.valuesUnknown = unknown;
    s.valuesDemo = demoCount(s.route);
    s.ccr = input.settings.mode == BreathingMode::ccr;

    std::optional<std::string> error = gateOf(input);
    if (!error && !result) {
        error = text("NOT_COMPUTED");
    }
    if (!error && result->error) {
        error = result->error;
    }
    if (error) {
        s.error = std::move(error);
        s.complete = s.problems.empty();
        if (s.problems.empty() && !cave.points.empty()) {
            s.targetM = cave.points.back().distanceM;
        }
        return s;
    }

    const VizuPlan& used = result->input.vizu ? *result->input.vizu : cave;
    const double target = used.points.empty() ? 0.0 : used.points.back().distanceM;
    if (!s.ccr && result->turn) {
        const auto& turn = *result->turn;
        const bool reaches = turn.limit == Vizu::TurnLimit::rockBottom ? turn.ruleM >= target - eps
                                                                       : !turn.beforeTarget;
        addLimit(s, "TURN_RULE", turn.ruleM, reaches);
        if (turn.rockBottomM) {
            addLimit(s, "TURN_RB", *turn.rockBottomM, *turn.rockBottomM >= target - eps);
        }
    }
    if (result->max) {
        const auto& max = *result->max;
        if (max.currentTurnM) {
            addLimit(s, "TURN_CURRENT", *max.currentTurnM, *max.currentTurnM >= target - eps);
        }
        if (max.team) {
            addLimit(s, "TURN_TEAM", max.team->turnM, max.team->reachesTarget);
        }
        if (max.dpv) {
            if (max.dpv->batteryTurnM) {
                addLimit(s, "TURN_DPV_BATTERY", *max.dpv->batteryTurnM,
                         *max.dpv->batteryTurnM >= target - eps);
            }
            if (max.dpv->limitM) {
                addLimit(s, "TURN_DPV_FAILURE", *max.dpv->limitM, max.dpv->limitReaches);
            }
        }
    }
    if (s.ccr && result->bailoutRange) {
        const auto& range = result->bailoutRange->of(used.bailout.effectiveMode());
        addLimit(s, "TURN_BAILOUT", range.distanceM, range.reachesTarget);
    }
    for (const auto& supply : VizuSheet::ccrSupplyLimits(input, *result)) {
        const char* key = supply.kind == "scrubber" ? "TURN_SCRUBBER"
                          : supply.kind == "o2"     ? "TURN_O2"
                                                    : "TURN_DILUENT";
        addLimit(s, key, supply.distanceM, supply.reaches);
    }
    for (const auto& limit : s.limits) {
        if (!s.limiting || limit.distanceM < s.limiting->distanceM) {
            s.limiting = limit;
        }
    }
    s.complete = true;
    s.times = result->times;
    s.targetM = target;
    s.danger = std::any_of(result->warnings.begin(), result->warnings.end(),
                           [](const auto& w) { return w.severity == WarningSeverity::danger; });
    s.checked = result->checked;
    return s;
}

std::string limitLine(const Summary& summary, const Limit& limit, const VizuPlan* cave) {
    const std::string where = limit.section < 0
                                  ? text("BEYOND_TARGET")
                                  : text("IN_SECTION", sectionName(summary.route, limit.section));
    const std::string rule =
        limit.key == "TURN_RULE" && cave ? VizuFormat::ruleName(*cave) : std::string();
    const std::string distance = VizuFormat::metres(limit.distanceM);
    std::string line = limit.key == "TURN_RB"
                           ? VizuRouteKinds::text("ATLAS_TURN_RB", distance, where)
                           : text(limit.key, distance, where, rule);
    line += " \u2014 ";
    line += text(limit.reachesTarget ? "REACHES_TARGET" : "BEFORE_TARGET");
    return line;
}

std::string timesLine(const Vizu::Times& times) {
    if (const auto shown = VizuTimePresentation::shown(times)) {
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        return text("TIMES", clock(shown->inSec), clock(shown->outSec), clock(shown->afterExitSec),
                    clock(shown->totalSec));
    }
    return text("TIMES", PlanFormatter::momentClock(times.inMin),
                PlanFormatter::momentClock(times.outMin), PlanFormatter::momentClock(times.decoMin),
                PlanFormatter::momentClock(times.totalMin));
}

std::vector<std::string> gasLines(const PlanInput& input, const Vizu::VizuResult& result) {
    using GasRemaining::Scenario;
    std::vector<std::string> lines;
    const std::string heading = VizuWrittenPlan::gasLeftHeading(result).value_or(
        GasRemaining::heading(input, Scenario::plan));
    if (result.plan.error) {
        lines.push_back(heading);
        lines.push_back(I18n::text(planFailedGasText));
        return lines;
    }
    const auto rows = GasRemaining::rows(input, result.plan, Scenario::plan);
    if (rows.empty()) {
        return lines;
    }
    lines.push_back(heading);
    const bool stagesApply = input.vizu && input.settings.mode == BreathingMode::oc;
    std::vector<std::int64_t> stageCylinders;
    if (stagesApply) {
        stageCylinders = VizuRoute::stageCylinders(input, *input.vizu);
    }
    for (const auto& group : GasRemaining::groups(rows)) {
        const auto& row = group.row;
        const std::string name = GasRemaining::defaultName(input, row);
        std::optional<std::size_t> stage;
        for (std::size_t i = 0; stagesApply && i < stageCylinders.size(); ++i) {
            if (stageCylinders[i] == row.index) {
                stage = i;
                break;
            }
        }
        if (stage && *stage < input.vizu->stages.size()) {
            const auto& st = input.vizu->stages[*stage];
            if (VizuRoute::dropIndex(*input.vizu, st) > 0 && (st.breatheIn || st.breatheOut)) {
                std::string line =
                    Vizu::stageLabel(input, *input.vizu, static_cast<std::int64_t>(*stage));
                line += " \u00b7 ";
                line += name;
                line += ": ";
                line += GasRemaining::usedBarText(row);
                line += " \u00b7 ";
                line += GasRemaining::leftBarText(row);
                line += " \u00b7 ";
                line += text("GAS_STAGE_RESERVE", pressure(row.reserveBar, std::nullopt));
                lines.push_back(std::move(line));
                continue;
            }
        }
        lines.push_back(GasRemaining::line(group, name));
    }
    return lines;
}

std::vector<std::string> assumptions(const PlanInput& input) {
    std::vector<std::string> out;
    if (!input.vizu || !input.vizu->atlasRoute) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const VizuAtlasRoute& route = *cave.atlasRoute;
    out.push_back(text("A_DISTANCE"));
    out.push_back(text("A_TIME", VizuFormat::speed(cave.swimSpeedMpm),
                       VizuFormat::speed(input.settings.descentRate),
                       VizuFormat::speed(input.settings.ascentRate)));
    std::vector<std::string> speeds;
    std::vector<std::string> factors;
    std::vector<std::string> unmodelled;
    std::int64_t currentUnknown = 0;
    std::vector<std::string> tight;
    std::int64_t lineUnknown = 0;
    std::vector<std::string> branches;
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        const auto& section = route.sections[i];
        const std::string name = sectionName(route, static_cast<std::int64_t>(i));
        const bool factored = section.inFactor || section.outFactor;
        if (section.speedMpm) {
            speeds.push_back(name + " " + VizuFormat::speed(*section.speedMpm));
        }
        if (factored) {
            factors.push_back(name + " \u00d7" + VizuFormat::factor(section.inFactor.value_or(1)) +
                              " / \u00d7" + VizuFormat::factor(section.outFactor.value_or(1)));
        }
        if (section.current == VizuAtlasCurrent::present && !factored) {
            unmodelled.push_back(name);
        }
        if (section.current == VizuAtlasCurrent::unknown && !factored) {
            ++currentUnknown;
        }
        if ((section.kind == VizuPointKind::restriction || section.kind == VizuPointKind::sump) &&
            !section.speedMpm) {
            tight.push_back(name);
        }
        if (section.line == VizuAtlasLine::unknown) {
            ++lineUnknown;
        }
        if (section.junction) {
            branches.push_back(name + " \u2192 " + trimmed(section.branch));
        }
    }
    if (!speeds.empty()) {
        out.push_back(text("A_OWN_SPEED", joined(speeds)));
    }
    if (!factors.empty()) {
        out.push_back(text("A_CURRENT_FACTORS", joined(factors)));
    }
    if (!unmodelled.empty()) {
        out.push_back(text("A_CURRENT_UNMODELLED", joined(unmodelled)));
    }
    if (currentUnknown > 0) {
        out.push_back(text("A_CURRENT_UNKNOWN", currentUnknown));
    }
    if (!tight.empty()) {
        out.push_back(text("A_RESTRICTION", joined(tight)));
    }
    if (lineUnknown > 0) {
        out.push_back(text("A_LINE_UNKNOWN", lineUnknown));
    }
    if (!branches.empty()) {
        out.push_back(text("A_BRANCHES", joined(branches)));
    }
    out.push_back(text("A_RETURN"));
    for (auto& line : GasRule::lines(input.settings)) {
        out.push_back(std::move(line));
    }
    out.push_back(text("A_RESERVE", pressure(input.settings.reserveBar, 0)));
    if (input.settings.mode == BreathingMode::ccr) {
        out.push_back(text("A_CCR", VizuFormat::factor(cave.bailout.margin),
                           GasRule::rmv(cave.bailout.stressRmv),
                           PlanFormatter::clock(cave.bailout.stressMin)));
    } else {
        out.push_back(
            text("A_TURN_RULE", VizuFormat::ruleName(cave), pressure(cave.turnReserveBar, 0)));
    }
    if (cave.targetHoldMin > 0) {
        out.push_back(text("A_HOLD", PlanFormatter::clock(cave.targetHoldMin)));
    }
    if (auto label = VizuDepths::label(cave)) {
        out.push_back(std::move(*label));
    }
    const auto [fromSource, fromUser, unknown] = origins(route);
    out.push_back(text("A_ORIGINS", fromSource, fromUser, unknown));
    if (const auto demo = demoCount(route); demo > 0) {
        out.push_back(text("A_DEMO", demo));
    }
    out.push_back(sourceLine(route));
    out.push_back(text("A_NOT_NAVIGATION"));
    return out;
}

std::string entryName(const VizuAtlasRoute& route) {
    auto name = trimmed(route.entryLabel);
    return name.empty() ? text("ENTRY") : name;
}

std::string sourceLine(const VizuAtlasRoute& route) {
    const auto& ref = route.source;
    if (ref.planId && !ref.planId->empty()) {
        return text("SOURCE_PLAN", ref.placeName, ref.planTitle, ref.planBy, ref.atlasVersion,
                    ref.planCheckedDate.value_or("\u2014"));
    }
    return text("SOURCE_SCHEMATIC", ref.placeName, ref.atlasVersion);
}

std::optional<std::string> cutLine(const VizuAtlasRoute& route) {
    const auto ends = cumulative(route);
    if (ends.empty() || !ends.back() || !route.targetM || !(*route.targetM < *ends.back() - eps)) {
        return std::nullopt;
    }
    return text("CUT_LINE", VizuFormat::metres(*route.targetM), VizuFormat::metres(*ends.back()),
                place(route, *route.targetM));
}

std::optional<Display> display(const PlanInput& input, const Vizu::VizuResult* result) {
    const auto found = summary(input, result);
    if (!found) {
        return std::nullopt;
    }
    const Summary& s = *found;
    const auto& route = s.route;
    Display d;
    d.head = text("RESULT_HEAD");
    if (!s.totalLengthM || !s.maxDepthM) {
        d.total = text("TOTAL_UNKNOWN");
    } else {
        std::string depth = Units::number(*s.maxDepthM, UnitQuantity::depth, 0);
        depth += ' ';
        depth += Units::label(UnitQuantity::depth);
        d.total = text("TOTAL", VizuFormat::metres(*s.totalLengthM), depth);
    }
    std::string entry = text("ENTRY_DEPTH");
    entry += ": ";
    entry += valueText(route.entryDepthM, route.entryDepthOrigin);
    d.sections.push_back(std::move(entry));
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const auto& section = route.sections[i];
        d.sections.push_back(
            text("SECTION_ROW", i == 0 ? entryName(route) : sectionName(route, index - 1),
                 sectionName(route, index), valueText(section.lengthM, section.lengthOrigin),
                 valueText(section.depthM, section.depthOrigin)));
    }
    for (const auto& problem : s.problems) {
        d.problems.push_back(describe(route, problem));
    }
    if (!d.problems.empty()) {
        d.missingHead = text("MISSING_HEAD", static_cast<std::int64_t>(d.problems.size()));
    }
    auto limits = s.limits;
    std::stable_sort(limits.begin(), limits.end(),
                     [](const Limit& a, const Limit& b) { return a.distanceM < b.distanceM; });
    const VizuPlan* cave = result && result->input.vizu ? &*result->input.vizu : &*input.vizu;
    for (const auto& limit : limits) {
        d.limits.push_back(limitLine(s, limit, cave));
    }
    if (!d.limits.empty()) {
        d.limiting = text("LIMITING", d.limits.front());
    }
    d.source = sourceLine(route);
    d.error = s.error;
    if (s.times) {
        d.times = timesLine(*s.times);
    }
    if (const auto key = s.verdictKey()) {
        d.verdict = text(*key);
    }
    if (!s.error && s.times) {
        d.targetReachable = s.targetReachable();
        if (result) {
            d.gas = gasLines(input, *result);
        }
    }
    d.assumptions = assumptions(input);
    d.notNavigation = text("NOT_NAV_SHORT");
    d.cut = cutLine(route);
    if (route.conflictPoints) {
        double farthest = 0;
        for (const auto& point : *route.conflictPoints) {
            farthest = std::max(farthest, point.distanceM);
        }
        d.conflict = text("CONFLICT_LINE", static_cast<std::int64_t>(route.conflictPoints->size()),
                          VizuFormat::metres(farthest));
    }
    if (s.valuesDemo >= 1) {
        d.demo = text("DEMO_BANNER", s.valuesDemo);
    }
    return d;
}

} // namespace ostrakel::VizuAtlasRoutes
