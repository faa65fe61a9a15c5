// The five report cards built from a calculated plan and its analysis.
#include "ostrakel/cave/team/vizu_max_report.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuMax::detail {

// Turns the analysis of a calculated plan into cards of text lines, tables and actions for the
// report. cards chooses which ones to build and checks the optional parts before the builders
// dereference them. In each table the rows, bad and bold lists run in parallel, so every row must
// add one entry to all three. Actions carry a distance that can be taken as the new target.
// dpvMinutes serves the scooter card by choosing between the ride's own times and those of the
// time line.
std::pair<std::string, std::string> dpvMinutes(const PlanInput& input,
                                               const Vizu::VizuResult& result, const DpvInfo& d) {
    std::pair<std::string, std::string> own{PlanFormatter::momentClock(d.inMin),
                                            PlanFormatter::momentClock(d.outMin)};
    // A line that does not return the same way, or has no legs, cannot share its times with the
    // ride. Both the plan and the result are asked, and either one is enough to keep the ride's
    // own minutes.
    if (!input.vizu || input.vizu->through() || input.vizu->points.size() < 2 || result.through) {
        return own;
    }
    const auto n = static_cast<std::int64_t>(input.vizu->points.size());
    for (std::int64_t i = 1; i < n; ++i) {
        // One swum leg makes the ride shorter than the route, so the route's times would no longer
        // describe it.
        if (!VizuRoute::onDpv(*input.vizu, i)) {
            return own;
        }
    }
    const auto shown = VizuTimePresentation::shown(result.times);
    if (!shown) {
        return own;
    }
    return {PlanFormatter::secondsClock(shown->inSec), PlanFormatter::secondsClock(shown->outSec)};
}

} // namespace ostrakel::VizuMax::detail

namespace ostrakel::VizuMaxReport {

namespace {

// Keep this equal to the constant of the same name in vizu_max_legs.cpp, or the table would mark
// other legs than the notes name.
constexpr double stillWater = 1.000000001;

using VizuMax::detail::whole;

// Table heads are one translated text with a bar between columns. Empty columns are kept, so
// "A||B" gives three parts and an empty text gives one. A translation must keep the number of
// bars, or the heads shift against the cells.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string number(double value, UnitQuantity q) {
    return Units::number(value, q);
}

/// What a failure's way out leaves, or its shortfall: a pressure is never negative.
std::string exitPressure(const PlanInput& input, double leftBar) {
    // Down to half a bar below zero counts as rounding and prints as 0; from there on the
    // shortfall is named instead. So -0.3 shows 0, while -12 is reported as 12 short.
    if (leftBar < -0.5) {
        return GasWords::shortBy(-leftBar, input.vizu
                                               ? VizuFormatter::backShortFill(input, *input.vizu)
                                               : GasWords::Fill(0.0));
    }
    return number(std::max(leftBar, 0.0), UnitQuantity::pressure);
}
std::string label(UnitQuantity q) {
    return Units::label(q);
}
std::string amount(double value, UnitQuantity q) {
    return number(value, q) + " " + label(q);
}

/// The whole unit shown, rounded up after 1e-9 is taken off: psi are taken up themselves, as
/// every other output takes them, never converted from a whole bar.
std::string bars(double value) {
    // Taking off 1e-9 first stops rounding noise from adding a whole unit: shown in bar,
    // 120.0000000001 stays 120, but 120.2 becomes 121.
    const double c = std::ceil(Units::display(value, UnitQuantity::pressure) - 1e-9);
    if (!std::isfinite(c)) {
        return "—";
    }
    const auto n = truncatedInt64(c);
    // A finite value can still be too large for an integer, and then gets the dash as well.
    return n ? std::to_string(*n) : std::string("—");
}

bool current(double factor) {
    return factor > stillWater;
}

Card legsCard(const PlanInput& input, const VizuMax::Result& m) {
    Card card{.id = "legs", .title = I18n::text(VizuMaxText::cardLegs)};
    // Looks at both directions, since a leg may be slowed on only one of them. The line saying
    // there is no current appears only if no leg is slowed either way.
    const bool any = std::any_of(m.legs.begin(), m.legs.end(), [](const VizuMax::LegRow& leg) {
        return current(leg.inFactor) || current(leg.outFactor);
    });
    if (!any) {
        card.lines.push_back({I18n::text(VizuMaxText::legsNoCurrent), Sev::none, false});
    }
    if (m.currentTurnM) {
        card.lines.push_back(
            {I18n::text(VizuMaxText::slCurrentTurn, VizuFormat::metres(*m.currentTurnM)),
             Sev::danger, true});
    }
    Table table{.header = split(I18n::text(VizuMaxText::legsHead))};
    const bool oc = !input.isCCR();
    for (const auto& leg : m.legs) {
        std::string flow;
        // One arrow at most is shown, and the way in takes precedence when both directions are
        // slowed.
        if (current(leg.inFactor)) {
            flow = fmt::format("←×{}", VizuFormat::factor(leg.inFactor));
        } else if (current(leg.outFactor)) {
            flow = fmt::format("×{}→", VizuFormat::factor(leg.outFactor));
        }
        std::string out = PlanFormatter::clock(leg.minOut);
        // The stops are already part of the exit time; the brackets show their share and are not
        // to be added.
        if (leg.stopMin > 0) {
            out += fmt::format(" ({})", PlanFormatter::clock(leg.stopMin));
        }
        // On a rebreather legs leaves the litres at zero, so only the gas name is shown there.
        const auto gas = [&](const std::string& name, double litres) {
            return oc ? name + " " + amount(litres, UnitQuantity::gasVolume) : name;
        };
        // Nine cells, in the order of the translated head; a new column needs a change in both
        // places.
        table.rows.push_back({leg.from + "→" + leg.to, VizuFormat::metres(leg.lengthM),
                              number(leg.fromDepthM, UnitQuantity::depth) + "→" +
                                  amount(leg.toDepthM, UnitQuantity::depth),
                              VizuFormat::speed(leg.speedMpm) + (leg.dpv ? " DPV" : ""), flow,
                              PlanFormatter::clock(leg.minIn), out, gas(leg.gasIn, leg.litresIn),
                              gas(leg.gasOut, leg.litresOut)});
        table.bad.push_back(false);
        // Bold marks every leg with a current, also where the flow cell names only one direction.
        table.bold.push_back(current(leg.inFactor) || current(leg.outFactor));
    }
    card.table = std::move(table);
    if (m.currentTurnM) {
        card.actions.push_back(
            {ActionKind::makeTarget, I18n::text(VizuText::makeTargetTurn), *m.currentTurnM});
    }
    return card;
}

Card dpvCard(const PlanInput& input, const Vizu::VizuResult& result, const VizuPlan& plan,
             const VizuMax::DpvInfo& d, const VizuDpv& s) {
    Card card{.id = "dpv", .title = I18n::text(VizuMaxText::cardDpv)};
    // Going through dpvMinutes keeps this card in step with the time line when the whole route is
    // ridden.
    const auto [inMin, outMin] = VizuMax::detail::dpvMinutes(input, result, d);
    // The line turns red when the ride in takes longer than the battery share allows, for example
    // 24 minutes against 20. Without a swim speed of its own the scooter setting falls back to the
    // plan's.
    card.lines.push_back(
        {I18n::text(VizuMaxText::slDpv, inMin, outMin, whole(d.burnMin),
                    VizuMax::shareText(s.batteryShare), PlanFormatter::clock(d.allowedInMin),
                    VizuFormat::speed(s.towSpeedMpm),
                    VizuFormat::speed(s.swimSpeedMpm.value_or(plan.swimSpeedMpm))),
         d.allowedInMin + 1e-9 < d.inMin ? Sev::danger : Sev::none, true});
    if (d.batteryTurnM) {
        card.lines.push_back(
            {I18n::text(VizuMaxText::slDpvTurn, VizuFormat::metres(*d.batteryTurnM)), Sev::danger,
             false});
    }
    // The rule is shown only when both amounts are known. Having exactly what is needed passes,
    // with 1e-9 of room for rounding.
    if (d.ruleNeedL && d.ruleHaveL) {
        const bool ok = *d.ruleHaveL >= *d.ruleNeedL - 1e-9;
        card.lines.push_back(
            {I18n::text(d.ruleSwim ? VizuMaxText::dpvRuleSwim : VizuMaxText::dpvRuleDpv,
                        amount(*d.ruleNeedL, UnitQuantity::gasVolume),
                        amount(*d.ruleHaveL, UnitQuantity::gasVolume)) +
                 (ok ? " ✓" : " ✗"),
             ok ? Sev::ok : Sev::danger, false});
    }
    // Three outcomes: a limit that reaches the target is confirmed, one that falls short is shown
    // in red with its distance, and no limit at all adds no line.
    if (d.limitM && d.limitReaches) {
        card.lines.push_back({I18n::text(VizuMaxText::dpvLimitOk), Sev::ok, false});
    } else if (d.limitM) {
        card.lines.push_back(
            {I18n::text(VizuMaxText::dpvLimit, VizuFormat::metres(*d.limitM)), Sev::danger, false});
    }
    // Fewer than one spare scooter lifts the line to an information, not to a danger.
    card.lines.push_back(
        {I18n::text(VizuMaxText::slDpvCount, std::to_string(d.divers), std::to_string(d.spares)) +
             " — " + I18n::text(VizuMaxText::dpvCountNote),
         d.spares < 1 ? Sev::info : Sev::none, false});
    card.lines.push_back({I18n::text(VizuMaxText::dpvAssume, VizuFormat::factor(s.towSacFactor),
                                     VizuFormat::factor(s.swimSacFactor), "1"),
                          Sev::none, false});
    const bool ccr = input.isCCR();
    // Without rows the table is left out altogether, so the card then ends with its lines and
    // actions.
    if (!d.rows.empty()) {
        Table table{.header =
                        split(I18n::text(ccr ? VizuMaxText::dpvHeadCcr : VizuMaxText::dpvHead))};
        for (const auto& row : d.rows) {
            std::vector<std::string> cells{
                plan.pointName(row.point) + " " +
                    I18n::text(row.inbound ? VizuText::in : VizuText::out),
                PlanFormatter::slateMinutes(row.rt)};
            if (row.error) {
                // Four cells stand in for the four a calculated row adds below, so that the
                // worst-point cell stays in the last column in either case.
                cells.insert(cells.end(), {*row.error, "", "", "✗"});
            } else {
                cells.push_back(PlanFormatter::clock(row.towMin) + " / " +
                                PlanFormatter::clock(row.swimMin));
                // A rebreather row shows run time and scrubber minutes; an open-circuit row shows
                // the pressure left after towing and after swimming, or the shortfall.
                cells.push_back(ccr ? PlanFormatter::slateMinutes(row.runtimeMin) + " / " +
                                          whole(row.scrubberMin.value_or(0))
                                    : exitPressure(input, row.towBar.value_or(0)) + " / " +
                                          exitPressure(input, row.swimBar.value_or(0)));
                cells.push_back(
                    PlanFormatter::slateMinutes(row.towNeedMin) + " / " +
                    PlanFormatter::slateMinutes(PlanFormatter::minutesLeft(row.towHaveMin)));
                // Both ways out must work, towed and swum; one failure is enough for the cross.
                cells.push_back(row.towOk && row.swimOk ? "✓" : "✗");
            }
            cells.push_back(row.worst ? I18n::text(VizuText::worstPoint) : "");
            table.rows.push_back(std::move(cells));
            // A row with an error is marked bad whatever its two flags say.
            table.bad.push_back(!(row.towOk && row.swimOk) || row.error.has_value());
            table.bold.push_back(row.worst);
        }
        card.table = std::move(table);
    }
    // A target is offered only when the limit falls short and lies beyond the entry; at 0 m there
    // is nothing to aim for.
    if (d.limitM && !d.limitReaches && *d.limitM > 0) {
        card.actions.push_back(
            {ActionKind::makeTarget, I18n::text(VizuMaxText::makeTargetDpv), *d.limitM});
    }
    if (d.batteryTurnM && *d.batteryTurnM > 0) {
        card.actions.push_back(
            {ActionKind::makeTarget, I18n::text(VizuMaxText::makeTargetBattery), *d.batteryTurnM});
    }
    card.note = I18n::text(VizuMaxText::dpvSources);
    return card;
}

// Dereferences m.bailoutPlans without a check, so the caller must make sure it is set, as cards
// does.
Card plansCard(const VizuPlan& plan, const VizuMax::Result& m) {
    Card card{.id = "bailoutPlans", .title = I18n::text(VizuMaxText::cardPlans)};
    card.lines.push_back({I18n::text(VizuMaxText::plansExplain), Sev::none, false});
    if (m.scrubberMin) {
        // When no source is recorded the minutes are labelled as typical.
        card.lines.push_back({I18n::text(VizuMaxText::slScrubber, whole(*m.scrubberMin),
                                         VizuMax::scrubberSourceName(m.scrubberSource.value_or(
                                             VizuMax::ScrubberSource::typical))),
                              Sev::none, false});
    }
    Table table{.header = split(I18n::text(VizuMaxText::plansHead))};
    for (const auto& row : *m.bailoutPlans) {
        std::string reach = row.range.reachesTarget
                                ? I18n::text(VizuMaxText::toTargetShort)
                                : VizuFormat::metres(row.range.distanceM) + " · " +
                                      VizuFormat::turnMinutes(row.range.rt);
        std::string worst = "—";
        std::string margin = "—";
        // The sign is written apart from the rounded size, so halves round away from zero: a
        // margin of -0.125 reads as minus 13 percent. Without a worst point both cells keep their
        // dash.
        if (row.worst) {
            worst = VizuMax::where_(plan, row.worst->point, row.worst->inbound);
            if (row.worst->gas) {
                worst += " · " + *row.worst->gas;
            }
            margin = std::string(row.worst->margin < 0 ? "−" : "") +
                     whole(std::abs(row.worst->margin) * 100) + " %";
        }
        table.rows.push_back({VizuMax::modeName(row.mode) + (row.active ? " ●" : ""),
                              std::move(reach), std::move(worst), std::move(margin)});
        table.bad.push_back(!row.range.reachesTarget);
        table.bold.push_back(row.active);
    }
    card.table = std::move(table);
    // Only the mode in use may offer a new target; the other rows are for comparison. If no row is
    // active the search ends at end(), which has to be tested before the row is read.
    const auto active = std::find_if(m.bailoutPlans->begin(), m.bailoutPlans->end(),
                                     [](const auto& row) { return row.active; });
    if (active != m.bailoutPlans->end() && !active->range.reachesTarget &&
        active->range.distanceM > 0) {
        card.actions.push_back({ActionKind::makeTarget, I18n::text(VizuText::makeTargetRange),
                                active->range.distanceM});
    }
    return card;
}

Card teamCard(const VizuPlan& plan, const VizuMax::TeamInfo& t) {
    Card card{.id = "team", .title = I18n::text(VizuMaxText::cardTeam)};
    // An empty plan has no last point, so its target is taken as 0.
    const double target = plan.points.empty() ? 0.0 : plan.points.back().distanceM;
    if (t.reachesTarget) {
        card.lines.push_back(
            {I18n::text(VizuMaxText::teamOk, VizuFormat::metres(target)), Sev::ok, true});
    } else {
        // The limiting index may name nobody, for instance when negative; the bounds check then
        // leads to a dash in place of a name.
        const bool inside =
            t.limiting >= 0 && static_cast<std::size_t>(t.limiting) < t.divers.size();
        card.lines.push_back(
            {I18n::text(VizuMaxText::teamTurn, VizuFormat::metres(t.turnM),
                        inside ? t.divers[static_cast<std::size_t>(t.limiting)].name
                               : std::string("—")),
             Sev::danger, true});
    }
    const bool comma = !VizuMax::detail::decimalPoint();
    for (const auto& diver : t.divers) {
        std::vector<std::string> parts;
        if (!diver.turnBars.empty()) {
            std::vector<std::string> each;
            // Turn pressures are rounded up, so the figure shown never lets a diver turn later
            // than calculated: 120.2 bar reads as 121.
            for (const double b : diver.turnBars) {
                each.push_back(bars(b));
            }
            parts.push_back(
                I18n::text(VizuMaxText::teamTurnBar, VizuMax::detail::joined(each, "/")));
        }
        // The number after S is the position in the list, so a gap does not renumber the rest:
        // with the first entry absent, the second is still S2.
        for (std::size_t j = 0; j < diver.stageBars.size(); ++j) {
            if (diver.stageBars[j]) {
                parts.push_back(fmt::format("S{} {}", j + 1, bars(*diver.stageBars[j])));
            }
        }
        card.lines.push_back({diver.name + " (" + (diver.ccr ? "CCR" : "OC") + ", RMV " +
                                  VizuFormat::one(diver.sacLpm, comma) + "): " +
                                  (parts.empty() ? "—" : VizuMax::detail::joined(parts, " · ")),
                              Sev::none, false});
    }
    // One column for each diver, in team order. The limits of every phase must follow that same
    // order, or the distances would stand under the wrong names.
    Table table{.header = {I18n::text(VizuMaxText::teamPhase)}};
    for (const auto& diver : t.divers) {
        table.header.push_back(diver.name);
    }
    for (const auto& row : t.phases) {
        std::vector<std::string> cells{VizuMax::phaseName(row.phase)};
        for (std::size_t i = 0; i < row.limits.size(); ++i) {
            std::string cell;
            // A missing limit gives a dash, one within 1e-6 of the target counts as reaching it,
            // and a shorter one shows its distance.
            if (!row.limits[i]) {
                cell = "—";
            } else if (*row.limits[i] >= target - 1e-6) {
                cell = I18n::text(VizuMaxText::toTargetShort);
            } else {
                cell = VizuFormat::metres(*row.limits[i]);
            }
            // The dot marks the diver who holds the phase back, and only where the phase falls
            // short of the target.
            if (static_cast<std::int64_t>(i) == row.limiting && !row.reaches) {
                cell += " ●";
            }
            cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(cells));
        table.bad.push_back(!row.reaches);
        table.bold.push_back(false);
    }
    card.table = std::move(table);
    // Offered only for a team that must turn early and still gets past the entry.
    if (!t.reachesTarget && t.turnM > 0) {
        card.actions.push_back(
            {ActionKind::makeTarget, I18n::text(VizuMaxText::makeTargetTeam), t.turnM});
    }
    card.note = I18n::text(VizuMaxText::teamNote);
    return card;
}

// Needs nothing from the plan: the text comes from the checklists and the translations alone.
Card emergencyCard() {
    Card card{.id = "emergency", .title = I18n::text(VizuMaxText::emTitle)};
    card.lines.push_back({I18n::text(VizuMaxText::emNote), Sev::info, false});
    for (const auto& list : VizuEmergency::checklists()) {
        card.lines.push_back({list.title, Sev::none, true});
        // Numbering starts again at 1 under each heading.
        for (std::size_t i = 0; i < list.steps.size(); ++i) {
            card.lines.push_back({std::to_string(i + 1) + ". " + list.steps[i], Sev::none, false});
        }
    }
    card.note = I18n::text(VizuMaxText::emSource);
    return card;
}

} // namespace

// Returns the cards in display order. The legs card is present whenever there is an analysis, and
// the others follow only if their part exists.
std::vector<Card> cards(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.max) {
        return {};
    }
    const VizuPlan& plan = *input.vizu;
    const VizuMax::Result& m = *result.max;
    std::vector<Card> out{legsCard(input, m)};
    // The analysis and the scooter settings are separate optionals, and the card reads both.
    if (m.dpv && plan.dpv) {
        out.push_back(dpvCard(input, result, plan, *m.dpv, *plan.dpv));
    }
    if (m.bailoutPlans) {
        out.push_back(plansCard(plan, m));
    }
    if (m.team) {
        out.push_back(teamCard(plan, *m.team));
    }
    // A plan without slate options counts as having the emergency card on; only an explicit off
    // removes it.
    if (!plan.slate || plan.slate->emergency) {
        out.push_back(emergencyCard());
    }
    return out;
}

} // namespace ostrakel::VizuMaxReport
