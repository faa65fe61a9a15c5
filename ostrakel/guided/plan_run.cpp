// Running a guided tree: the planner, the bailout plan, the dive team's gas report or the cave
// engine, condensed into a plan summary with warning codes.
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_stage_breathing.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/physics/mix_analysis.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::DuzeduridMapper {

namespace {

/// {0} CNS percent of the bailout scenario.
constexpr int bailoutCnsCritical = 28700;
constexpr int bailoutCnsHigh = 28701;

/// The remaining pressure of a code, rounded half up as a whole number.
std::string wholeBar(double bar) {
    return ProvChange::fmt(std::floor(bar + 0.5));
}

/// A pressure at the end; short of it (below −0.5 bar) it is kept unrounded, since it is read as
/// the shortfall that the gas-left lines take up from the same figure.
std::string endBar(double bar) {
    return bar < -0.5 && std::isfinite(bar) ? ProvChange::fmt(bar) : wholeBar(std::max(bar, 0.0));
}

/// A shortage code's figures: the pressure at the end, then the fill and the use, so that the
/// sentence names the end pressure as the gas-left lines do (the fill less the use as it reads).
std::string endFigures(const GasUsage& usage) {
    return endBar(usage.barRemaining) + "," + ProvChange::fmt(usage.barUsed + usage.barRemaining) +
           "," + ProvChange::fmt(usage.barUsed);
}

double ruleTurn(const VizuPlan& cave, double start) {
    const double reserve = cave.turnReserveBar;
    switch (cave.turnRule) {
    case TurnRule::thirds:
        return start - (start - reserve) / 3;
    case TurnRule::quarter:
        return start - (start - reserve) * 0.25;
    case TurnRule::sixth:
        return start - (start - reserve) / 6;
    case TurnRule::fifth:
        return start - (start - reserve) * 0.2;
    case TurnRule::halfPlus15:
        return start * 0.5 + 15;
    case TurnRule::custom:
        return start - (start - reserve) * cave.turnFraction.value_or(1.0 / 3.0);
    }
    return start;
}

std::vector<MemberLine> caveTeamLines(const Vizu::VizuResult& r, const DuzeduridContext& c) {
    std::vector<MemberLine> lines;
    if (!r.matching) {
        return lines;
    }
    std::map<std::string, double> sacOf;
    std::map<std::string, TeamCylinder> primaryOf;
    if (c.team) {
        for (const auto& member : *c.team) {
            sacOf.emplace(member.id, member.sacLpm);
            const auto primary = std::find_if(member.cylinders.begin(), member.cylinders.end(),
                                              [](const TeamCylinder& t) { return !t.stage; });
            if (primary != member.cylinders.end()) {
                primaryOf.emplace(member.id, *primary);
            }
        }
    }
    std::optional<std::size_t> limiting;
    if (r.input.vizu) {
        for (std::size_t i = 0; i < r.matching->size(); ++i) {
            const auto& turn = (*r.matching)[i];
            const auto primary = primaryOf.find(turn.memberId);
            if (primary == primaryOf.end() || !turn.turnBar) {
                continue;
            }
            if (std::fabs(*turn.turnBar - ruleTurn(*r.input.vizu, primary->second.startBar)) <=
                0.000001) {
                limiting = i;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < r.matching->size(); ++i) {
        const auto& turn = (*r.matching)[i];
        const auto sac = sacOf.find(turn.memberId);
        MemberLine line{turn.name, sac != sacOf.end() ? sac->second : r.input.settings.sacBottom};
        line.bar = turn.turnBar && std::isfinite(*turn.turnBar) ? turn.turnBar : std::nullopt;
        line.first = limiting == i;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<MemberLine> teamLines(const TeamPlanning::Report& report,
                                  const std::vector<TeamMember>& members, const PlanInput& input) {
    std::vector<MemberLine> lines;
    std::optional<std::size_t> limiting;
    double smallest = 0;
    for (std::size_t i = 0; i < report.minGas.size(); ++i) {
        const auto& entry = report.minGas[i];
        if (!entry.bar) {
            continue;
        }
        const double margin = entry.startBar.value_or(0) - *entry.bar;
        if (!limiting || margin < smallest) {
            limiting = i;
            smallest = margin;
        }
    }
    for (const auto& entry : report.minGas) {
        const auto member = std::find_if(members.begin(), members.end(), [&](const TeamMember& m) {
            return m.id == entry.memberId;
        });
        MemberLine line{member != members.end() ? member->name : std::string(),
                        member != members.end() ? member->sacLpm : input.settings.sacBottom};
        line.bar = entry.bar && std::isfinite(*entry.bar) ? entry.bar : std::nullopt;
        line.first = limiting && report.minGas.size() > 1 &&
                     entry.memberId == report.minGas[*limiting].memberId;
        line.sufficient = entry.sufficient;
        lines.push_back(std::move(line));
    }
    return lines;
}

/// Codes of a rebreather tree before its run: the diluent above a setpoint, and an analysed
/// diluent that is not the planned one.
void rebreatherCodes(const ModeTree& tree, const PlanInput& input,
                     std::vector<std::string>& codes) {
    const auto checks = DuzeduridCcr::setpointChecks(tree.answers, input.env);
    codes.insert(codes.end(), checks.begin(), checks.end());
    const auto diluent = std::find_if(input.cylinders.begin(), input.cylinders.end(),
                                      [](const Cylinder& c) { return c.role == GasRole::diluent; });
    if (diluent == input.cylinders.end()) {
        return;
    }
    const auto& a = tree.answers;
    const auto effective = MixAnalysis::effective(diluent->gas, a.diluentO2, a.diluentHe);
    if (effective && MixAnalysis::deviates(diluent->gas, a.diluentO2, a.diluentHe)) {
        codes.push_back("MixDeviation(" + diluent->gas.name() + "," + effective->name() + ")");
    }
}

/// The stops a by-depth plan breathes on the low setpoint: an ascent switch at or below a stop
/// plans that whole stop on it, several times longer than on the high one, and a diver who
/// switches only on leaving it dives another plan. Named with the deepest such stop.
void lowSetpointStops(const PlanInput& input, const PlanResult& plan,
                      std::vector<std::string>& codes) {
    // The switch as the run made it: in feet on the whole foot the diver reads, one at the last
    // stop on leaving it.
    const PlanSettings s = Units::planningSettings(input.settings);
    const double made = Units::ascentSwitchMade(s);
    if (plan.error || s.mode != BreathingMode::ccr || !s.setpointByDepth ||
        !(s.ascentLowSetpoint < s.decoSetpoint - 0.000000001)) {
        return;
    }
    std::optional<double> deepest;
    for (const PlanStep& step : plan.steps) {
        if (step.kind == StepKind::stop && step.isLoop && step.durationMin > 0 &&
            step.startDepth <= made + 0.000000001 && (!deepest || step.startDepth > *deepest)) {
            deepest = step.startDepth;
        }
    }
    if (deepest) {
        codes.push_back("LowSpStops(" + ProvChange::fmt(s.ascentLowSetpoint) + "," +
                        ProvChange::fmt(*deepest) + ")");
    }
}

/// The arguments of a code "Name(a,b,...)" after `head`; empty when it does not start so.
std::vector<std::string_view> codeArgs(std::string_view code, std::string_view head) {
    std::vector<std::string_view> args;
    if (!code.starts_with(head) || !code.ends_with(")")) {
        return args;
    }
    std::string_view rest = code.substr(head.size(), code.size() - head.size() - 1);
    for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        args.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    args.push_back(rest);
    return args;
}

/// A planner warning of `gas`'s oxygen over a limit (at the bottom or at a switch).
bool namesPpO2(const PlanWarning& w, std::string_view gas) {
    return (w.textId == PlannerText::bottomPpO2High.value ||
            w.textId == PlannerText::switchPpO2High.value) &&
           !w.textArgs.empty() && w.textArgs.front().text == gas;
}

constexpr std::string_view ppO2Code = "PpO2High(";
constexpr std::string_view modCode = "ModExceeded(";

/// The row codes of a gas breathed below its MOD, said once: its oxygen over the limit and its
/// MOD passed are one fault, named by the row's MOD line, which says the depth the gas is good
/// to. A danger the planner raises for the gas keeps its own words and grade instead; its other
/// ppO2 warnings give way to the MOD line (`shownOnce`).
std::vector<std::string> rowCodesOnce(std::vector<std::string> rows, const PlanResult& plan,
                                      const std::optional<PlanResult>& bailout) {
    const auto planner = [&](std::string_view gas, bool dangerOnly) {
        const auto names = [&](const PlanWarning& w) {
            return namesPpO2(w, gas) && (!dangerOnly || w.severity == WarningSeverity::danger);
        };
        return std::ranges::any_of(plan.warnings, names) ||
               (bailout && std::ranges::any_of(bailout->warnings, names));
    };
    const auto modFor = [&](std::string_view gas, std::string_view depth) {
        return std::ranges::any_of(rows, [&](const std::string& code) {
            const auto args = codeArgs(code, modCode);
            return args.size() >= 3 && args[0] == gas && args[2] == depth;
        });
    };
    std::vector<std::string> kept;
    for (auto& code : rows) {
        const auto high = codeArgs(code, ppO2Code);
        const auto passed = codeArgs(code, modCode);
        if (!passed.empty() && planner(passed[0], true)) {
            continue;
        }
        if (!high.empty() &&
            ((high.size() >= 2 && modFor(high[0], high[1])) || planner(high[0], false))) {
            continue;
        }
        kept.push_back(std::move(code));
    }
    return kept;
}

/// `warnings` without the planner's ppO2 lines of a gas whose MOD line `codes` list: the stored
/// result keeps them.
void shownOnce(std::vector<PlanWarning>& warnings, const std::vector<std::string>& codes) {
    std::erase_if(warnings, [&](const PlanWarning& w) {
        return w.severity != WarningSeverity::danger &&
               std::ranges::any_of(codes, [&](const std::string& code) {
                   const auto args = codeArgs(code, modCode);
                   return !args.empty() && namesPpO2(w, args[0]);
               });
    });
}

/// `r` made a failure for `reason`: nothing of the refused dive is shown as planned.
void refuse(Vizu::VizuResult& r, PlanWarning reason) {
    Vizu::VizuResult failed{.plan = Planning::failure(r.input, reason), .input = r.input};
    failed.warnings.push_back(reason);
    failed.error = reason.text;
    failed.checked = true;
    failed.inputHash = r.inputHash;
    r = std::move(failed);
}

DuzeduridRun runCave(const ModeTree& tree, const DuzeduridContext& c, MappedInput mappedInput,
                     std::vector<std::string> codes) {
    const PlanInput& input = mappedInput.input;
    const auto& a = tree.answers;
    if (a.routeOn && a.routeEntry && *a.routeEntry > a.depth) {
        codes.push_back("RouteEntryClamped(" + ProvChange::fmt(*a.routeEntry) + "," +
                        ProvChange::fmt(a.depth) + ")");
    }
    auto notices = Vizu::retiredRuleWarnings(input);
    if (input.vizu) {
        const auto assumed = VizuDepths::warnings(*input.vizu);
        notices.insert(notices.end(), assumed.begin(), assumed.end());
    }
    const auto drops = VizuEntryDrop::warnings(input);
    notices.insert(notices.end(), drops.begin(), drops.end());

    PlanInput calculation = input;
    // The plan carries the name every screen, slate and save of the guided plan shows: the
    // engine's lines cite the minutes that name states, never a blank one's rounding instead.
    calculation.name = PlanCodes::planName(tree, input, PlanCodes::isRu());
    if (input.vizu && !VizuRoute::externalCacheError(input)) {
        auto applied = VizuDepths::appliedVizu(*input.vizu);
        if (!(applied == *input.vizu)) {
            calculation.vizu = std::move(applied);
        }
    }
    Vizu::CalcOptions options;
    options.team = c.team ? c.team : Vizu::planTeam(input);
    options.checks = true;
    options.ndl = true;
    // The engine with every seam the cave planner grades a plan with: the same plan gives the
    // same turn (rock bottom included) here and there.
    auto r = Vizu::planCalculated(calculation, options, VizuFullEngine::hooks());
    // The run hands on the engine's own copy as its input: every output of the run is made from
    // that copy, so the result is recognised as its own.
    r.inputHash = Vizu::identity(r.input);
    // A drop past the stage gas's depth would plan an oxygen dose nobody may breathe: the
    // guided planner refuses what the cave planner marks red.
    if (auto tooDeep = Vizu::stageBreathedTooDeep(r)) {
        refuse(r, std::move(*tooDeep));
    }
    if (!notices.empty()) {
        notices.insert(notices.end(), r.warnings.begin(), r.warnings.end());
        r.warnings = std::move(notices);
    }
    std::map<std::int64_t, double> turns;
    if (r.turn) {
        // The pressures the turn line of every other output names, at the limit that turns the
        // dive.
        for (const auto& cylinder : VizuTrackText::turnCylinders(r)) {
            // Taken up to the step the diver reads it in, as the slate and the cave sheet take
            // it: in psi a whole bar first would name a turn a few psi off theirs.
            const double shown = Units::metricFromDisplay(
                std::ceil(Units::display(cylinder.turnBar, UnitQuantity::pressure) - 0.000000001),
                UnitQuantity::pressure);
            if (std::isfinite(shown)) {
                turns[cylinder.cylinderIndex] = shown;
            }
        }
    }
    if (c.vizuCertMissing) {
        codes.emplace_back("NoVizuCert");
    }
    auto s = summary(tree, r.input, r.plan, r.warnings, turns, codes);
    // The tiles name the cave time line's figures: the whole dive, and from the target the way
    // out with its stops, inside the cave or after the exit.
    const auto shown = r.error ? std::nullopt : VizuTimePresentation::shown(r.times);
    if (shown) {
        // A through-trip has no turn: its time to surface runs from the exit, as the time line's
        // figure after the exit, and not from the stops held inside the cave before it.
        s.runtime = static_cast<double>(shown->totalSec) / 60;
        s.tts = static_cast<double>(r.through ? shown->afterExitSec : shown->fromTargetSec()) / 60;
    } else if (!r.error && r.through && std::isfinite(r.times.decoMin)) {
        s.tts = std::max(r.times.decoMin, 0.0);
    }
    s.team = caveTeamLines(r, c);
    PlanInput engineInput = r.input;
    PlanResult plan = r.plan;
    return DuzeduridRun{std::move(engineInput),
                        std::move(plan),
                        std::nullopt,
                        std::move(r),
                        std::nullopt,
                        std::move(s),
                        std::move(mappedInput.rowCylinders)};
}

/// The bailout's CNS warning named as the bailout's: the main plan's own figure is the one the
/// cards and the tile show, and a bare second figure would read as a contradiction.
PlanWarning asBailouts(const PlanWarning& warning) {
    if (warning.textId == PlannerText::cnsCritical.value) {
        return PlanWarning(warning.severity, bailoutCnsCritical, warning.textArgs);
    }
    if (warning.textId == PlannerText::cnsHigh.value) {
        return PlanWarning(warning.severity, bailoutCnsHigh, warning.textArgs);
    }
    return warning;
}

} // namespace

DuzeduridRun run(const ModeTree& tree, const DuzeduridContext& c) {
    return runMapped(tree, c, mapped(tree, c));
}

DuzeduridRun runMapped(const ModeTree& tree, const DuzeduridContext& c, MappedInput m) {
    if (!m.unreadable.empty()) {
        // Planning a default in place of what the diver typed would show a dive nobody chose.
        auto failed = Planning::failure(
            m.input, PlanCodes::warning(m.unreadable.front(), {}, PlanCodes::isRu()));
        PlanSummary s{0, 0, 0, 0};
        s.warnings = m.unreadable;
        return DuzeduridRun{
            std::move(m.input), std::move(failed),        std::nullopt, std::nullopt, std::nullopt,
            std::move(s),       std::move(m.rowCylinders)};
    }
    std::vector<std::string> codes;
    if (Duzedurid::isCcr(tree.mode, tree.answers)) {
        rebreatherCodes(tree, m.input, codes);
    }
    if (tree.mode == ProvMode::vizu) {
        return runCave(tree, c, std::move(m), std::move(codes));
    }
    const PlanInput& input = m.input;
    auto plan = Planning::plan(input);
    lowSetpointStops(input, plan, codes);
    std::optional<PlanResult> bailout;
    if (input.settings.mode == BreathingMode::ccr) {
        // The table stays the one scenario its heading names; the comparison beside it names
        // the other scenario's figures and what to carry for both.
        bailout = Planning::bailout(input, true);
    }
    std::optional<TeamPlanning::Report> report;
    std::vector<TeamMember> members;
    if (tree.mode == ProvMode::ocTech && tree.answers.teamOn) {
        members = c.team ? *c.team : TeamPlanning::defaultTeam(input);
        report = TeamPlanning::report(input, members, 1.0);
        // Kept by their parts, never as a sentence of the language they were found in.
        if (!report->issues.empty()) {
            for (const auto& issue : TeamPlanning::gasIssueList(input, members)) {
                std::string code = "TeamGas(" + PlanCodes::codeArgument(issue.member) + "," +
                                   PlanCodes::codeArgument(issue.planned);
                if (issue.carried) {
                    code += "," + PlanCodes::codeArgument(*issue.carried);
                }
                codes.push_back(code + ")");
            }
        }
        if (report->error) {
            const PlanWarning error =
                report->errorId != 0 ? PlanWarning(WarningSeverity::danger, report->errorId,
                                                   validationArgs(TextId{report->errorId}, input))
                                     : PlanWarning(WarningSeverity::danger, *report->error);
            codes.push_back("TeamError(" + PlannerWarningCode::argument(error) + ")");
        }
    }
    if (tree.answers.branch == GasBranch::manual) {
        for (auto& code : rowCodesOnce(modWarnings(tree, input), plan, bailout)) {
            codes.push_back(std::move(code));
        }
    }
    if (bailout) {
        if (bailout->error) {
            codes.push_back("BailoutError(" + *bailout->error + ")");
        }
        for (const auto& usage : bailout->gasUsage) {
            if (!usage.sufficient && isBailoutCylinder(input, usage.cylinderIndex)) {
                codes.push_back("BailoutReserve(" + *cylinderId(tree, input, usage.cylinderIndex) +
                                "," + endFigures(usage) + ")");
            }
        }
    }
    // The bailout's own warnings are the plan's as the slate lists them; one the main plan
    // already raises is named once.
    std::vector<PlanWarning> warnings = plan.warnings;
    // The stops on the low setpoint are named by the interview's own code, beside the switch.
    if (std::any_of(codes.begin(), codes.end(),
                    [](const std::string& code) { return code.starts_with("LowSpStops("); })) {
        std::erase_if(warnings, [](const PlanWarning& w) {
            return w.textId == PlannerText::stopsOnLowSetpoint.value;
        });
    }
    if (bailout) {
        for (const auto& raw : bailout->warnings) {
            // A bailout that cannot be planned says so once, as its error.
            if (bailout->error && raw.text == *bailout->error) {
                continue;
            }
            const PlanWarning warning = asBailouts(raw);
            if (std::none_of(warnings.begin(), warnings.end(),
                             [&](const PlanWarning& w) { return w.text == warning.text; })) {
                warnings.push_back(warning);
            }
        }
    }
    shownOnce(warnings, codes);
    auto s = summary(tree, input, plan, warnings, {}, codes);
    if (report) {
        s.team = teamLines(*report, members, input);
    }
    if (bailout) {
        BailoutSummary b{bailout->runtimeMin, bailout->decoTimeMin};
        for (const auto& usage : bailout->gasUsage) {
            if (isBailoutCylinder(input, usage.cylinderIndex)) {
                b.gas.push_back(
                    {gasId(tree, input, usage.cylinderIndex), usage.litres, usage.barRemaining});
            }
        }
        b.error = bailout->error;
        s.bailout = std::move(b);
    }
    return DuzeduridRun{std::move(m.input), std::move(plan), std::move(bailout),       std::nullopt,
                        std::move(report),  std::move(s),    std::move(m.rowCylinders)};
}

PlanSummary summary(const ModeTree& tree, const DuzeduridContext& context) {
    return run(tree, context).summary;
}

SummaryProvider provider(const DuzeduridContext& context) {
    return [context](const ModeTree& tree) { return summary(tree, context); };
}

namespace {

/// The no-stop limit at the plan's deepest level on the gas breathed there, as the
/// recreational planner works it out; none when it cannot be worked out.
std::optional<std::int64_t> noStopLimit(const PlanInput& input) {
    if (input.levels.empty() || input.cylinders.empty()) {
        return std::nullopt;
    }
    const auto deepest = std::max_element(
        input.levels.begin(), input.levels.end(),
        [](const DiveLevel& a, const DiveLevel& b) { return a.depthM < b.depthM; });
    const auto bottom =
        std::find_if(input.cylinders.begin(), input.cylinders.end(),
                     [](const Cylinder& cylinder) { return cylinder.role == GasRole::bottom; });
    const Cylinder& breathed = bottom != input.cylinders.end() ? *bottom : input.cylinders.front();
    std::optional<PreviousDive> previous;
    if (input.previous) {
        previous = *input.previous;
    }
    return Trevanorner::ndl(deepest->depthM, breathed.gas, input.settings, input.env, previous);
}

} // namespace

PlanSummary summary(const ModeTree& tree, const PlanInput& input, const PlanResult& result,
                    const std::vector<PlanWarning>& warnings,
                    const std::map<std::int64_t, double>& turns,
                    const std::vector<std::string>& extra) {
    PlanSummary s{result.runtimeMin, result.decoTimeMin, result.cns, result.otu};
    for (const auto& [count, usage] : PlanFormatter::groupedUsage(result.gasUsage)) {
        PlanCylinderGas line{gasId(tree, input, usage.cylinderIndex), usage.litres,
                             usage.barRemaining};
        if (const auto turn = turns.find(usage.cylinderIndex); turn != turns.end()) {
            line.turnPressure = turn->second;
        }
        line.count = count;
        s.gas.push_back(std::move(line));
    }
    if (result.error) {
        s.warnings.push_back("Error(" + *result.error + ")");
    }
    for (const auto& warning : ShownWarnings::once(warnings)) {
        switch (warning.severity) {
        case WarningSeverity::danger:
            s.warnings.push_back("PlanDanger(" + PlannerWarningCode::argument(warning) + ")");
            break;
        case WarningSeverity::warning:
            s.warnings.push_back("PlanWarning(" + PlannerWarningCode::argument(warning) + ")");
            break;
        case WarningSeverity::info:
            // A cave plan's notes have a place of their own on its screen.
            if (tree.mode != ProvMode::vizu) {
                s.warnings.push_back("PlanInfo(" + PlannerWarningCode::argument(warning) + ")");
            }
            break;
        }
    }
    for (const auto& usage : result.gasUsage) {
        if (!usage.sufficient) {
            s.warnings.push_back("Reserve(" + gasId(tree, input, usage.cylinderIndex) + "," +
                                 endFigures(usage) + ")");
        }
    }
    s.warnings.insert(s.warnings.end(), extra.begin(), extra.end());
    if (tree.mode == ProvMode::rec) {
        s.ndl = result.ndlAtBottomMin;
        if (!result.error) {
            s.noStopLimit = noStopLimit(input);
        }
    }
    s.sacRule = input.settings.sacRule();
    return s;
}

std::string ppO2Line(const ModeTree& tree, const DuzeduridContext& context) {
    const auto s = settings(tree, context);
    return I18n::text(2656, I18n::decimal(s.bottomPpO2Max, Digits(1)),
                      I18n::decimal(s.decoSwitchPpO2, Digits(1)));
}

} // namespace ostrakel::DuzeduridMapper
