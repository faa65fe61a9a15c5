// Why-chains of cave results: the verdict of the dive's track and the reasons behind it.
#include "ostrakel/help/help_why.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/help/help_why_internal.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ostrakel::HelpWhy {

namespace {

using Level = VizuVerdict::Level;
using Params = std::vector<std::string>;

/// {0} a reason's words, {1} the target of the plan as written.
constexpr TextId writtenReasonText{31646};

// As for plan chains, these lists name the parameters shown as a reason's drivers, in display
// order. One list can serve several kinds: the out-of-gas list also drives the rock-bottom
// reasons.
const Params outOfGasList = {"oog_pair_factor", "oog_problem_min", "oog_speed",
                             "oog_floor",       "oog_one_stage",   "stages",
                             "sac_bottom",      "cyl_volume",      "cyl_pressure"};
const Params backGasList = {"back_reserve",      "sac_bottom",      "sac_deco",
                            "sac_factor_bottom", "sac_factor_deco", "cyl_volume",
                            "cyl_pressure",      "penetration",     "deco_bottle"};
const Params marginOkList = {"back_reserve"};
const Params stageOverList = {"stage_rule", "stages", "sac_bottom"};
const Params lostStageList = {"stages", "stage_rule", "oog_floor"};
const Params bailoutList = {"bailout_mode",     "bailout_stress_rmv", "bailout_stress_min",
                            "bailout_swim_rmv", "bailout_margin",     "cyl_volume",
                            "penetration"};
const Params exposureOcList = {"gas_o2", "deco_ppo2", "penetration"};
const Params exposureCcrList = {"setpoint_bottom", "setpoint_deco", "penetration"};
const Params decoList = {"model",     "gf_low",     "gf_high", "vpm_conservatism",
                         "deco_ppo2", "deco_bottle"};
const Params routeList = {"route"};

/// The two rule identifiers first, then the eight that shape the gas and the line.
const Params turnListValues = {"turn_rule",  "turn_reserve",  "sac_bottom",  "sac_factor_bottom",
                               "cyl_volume", "cyl_pressure",  "penetration", "swim_speed",
                               "current",    "max_depth_vizu"};

const Params& turnList() {
    return turnListValues;
}

/// Whether `item` says what `danger` says, in its own words or the danger's: the rock-bottom
/// turn and the rebreather's bailout range each have a reason of their own.
bool states(const Item& item, const PlanWarning& danger) {
    // Covers reasons that quote a danger word for word. The two kinds below word it differently,
    // so they are matched by the key or id of the danger's text, which does not depend on the
    // language.
    if (item.text == danger.text) {
        return true;
    }
    if (item.kind == Kind::rockBottom) {
        return danger.textTable == VizuRouteKinds::tableName && danger.textKey == "W_RB_TURN";
    }
    // Any other kind fails the first half of this test, so it can match by text alone.
    return item.kind == Kind::ccrRange && danger.textId == VizuText::r4Range.value;
}

Params joined(const Params& a, const Params& b) {
    Params out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::string metres(double m) {
    return VizuFormat::metres(m);
}

// Adds at most one reason, the first that applies: a through dive with no way back, its point of
// no return, the distance from which the track is red, or the target reached. A through dive with
// neither a point of no return nor a red stretch adds nothing.
void turnReason(std::vector<Item>& items, const VizuTrack& track, const Vizu::VizuResult& result,
                const VizuPlan& cave) {
    const auto& through = result.through;
    // Tested first because an invalid through dive makes the turn distances below meaningless as a
    // reason; both lists are joined since turn rule and out-of-gas settings each bear on it.
    if (through && !through->valid) {
        items.push_back(
            {Kind::noReturn,
             HelpText::text("why.no_return", metres(through->backM), metres(through->forwardM)),
             joined(turnList(), outOfGasList), Level::red});
        return;
    }
    if (through && through->pnrM) {
        items.push_back({Kind::pnr, HelpText::text("why.pnr", metres(*through->pnrM)), turnList(),
                         Level::green});
        return;
    }
    const auto red = track.redFromM();
    const auto source = track.redSource();
    if (red) {
        // Red from the entry has no distance to name: the verdict's own words say it fails there.
        if (auto fromEntry = VizuVerdict::redFromEntry(track)) {
            // Three sources share one sentence here, so kind and drivers are picked side by side:
            // rock bottom goes with the out-of-gas list, the turn rule with the turn list, and
            // anything else with the back gas list.
            const Kind kind = source == VizuTrack::RedSource::rockBottom ? Kind::rockBottom
                              : source == VizuTrack::RedSource::turnRule ? Kind::ruleTurn
                                                                         : Kind::allGas;
            items.push_back({kind, std::move(*fromEntry),
                             kind == Kind::allGas       ? backGasList
                             : kind == Kind::rockBottom ? outOfGasList
                                                        : turnList(),
                             Level::red});
            return;
        }
        // This wording sets the rock-bottom distance beside the one the rule alone would give, so
        // it needs `result.turn`. Without it the reason takes the all-gas wording at the end.
        if (source == VizuTrack::RedSource::rockBottom && result.turn) {
            items.push_back({Kind::rockBottom,
                             HelpText::text("why.rock_bottom", metres(*red),
                                            VizuFormat::ruleName(cave), metres(result.turn->ruleM)),
                             outOfGasList, Level::red});
        } else if (source == VizuTrack::RedSource::turnRule) {
            items.push_back(
                {Kind::ruleTurn,
                 HelpText::text("why.rule_turn", VizuFormat::ruleName(cave), metres(*red)),
                 turnList(), Level::red});
        } else {
            items.push_back({Kind::allGas, HelpText::text("why.all_gas", metres(*red)), backGasList,
                             Level::red});
        }
        return;
    }
    if (!through) {
        // The target is the distance of the last route point, or 0 for a route without points.
        const double target = cave.points.empty() ? 0 : cave.points.back().distanceM;
        items.push_back(
            {Kind::target, HelpText::text("why.target", metres(target)), turnList(), Level::green});
    }
}

// The two failing verdicts end the method with their own red reason at most, so an over-breathed
// stage or a margin is told only for a track whose back gas holds out.
void backGasReason(std::vector<Item>& items, const VizuTrack& track, const PlanInput& input) {
    const auto end = track.backEndBar();
    const auto reserve = track.backReserveBar();
    switch (track.verdict()) {
    case VizuTrack::Verdict::outOfGas:
        items.push_back({Kind::empty, HelpText::text("why.empty"), backGasList, Level::red});
        return;
    case VizuTrack::Verdict::belowReserve:
        // The sentence quotes both figures, so without either of them no reason is added.
        if (end && reserve) {
            items.push_back({Kind::belowReserve,
                             HelpText::text("why.below_reserve",
                                            Units::format(GasRemaining::leftBesideReserveBar(
                                                              *end, track.backStartBar(), *reserve),
                                                          UnitQuantity::pressure),
                                            detail::pressureText(*reserve)),
                             backGasList, Level::red});
        }
        return;
    case VizuTrack::Verdict::ok:
    case VizuTrack::Verdict::notApplicable:
        break;
    }
    // Both the stage note and the margin are left out when end pressure or reserve is unknown.
    if (!end || !reserve) {
        return;
    }
    // Only the first over-breathed stage is named, and the margin reason still follows it.
    for (const auto& line : track.stages()) {
        if (line.overBreathed) {
            items.push_back({Kind::stageOver,
                             HelpText::text("why.stage_over",
                                            Vizu::stageLabel(input, track.vizuPlan(), line.stage)),
                             stageOverList, Level::yellow});
            break;
        }
    }
    // The margin is tight when it is less than a tenth of the back cylinder's start pressure. From
    // 230 bar that tenth is 23: ending at 70 with a reserve of 50 leaves 20, which is yellow,
    // while ending at 80 leaves 30, which is green. Without a valid back cylinder the threshold is
    // 0, so any margin from 0 up is green.
    const double margin = *end - *reserve;
    const std::int64_t back = track.backCylinder();
    const double fill = back >= 0 && static_cast<std::size_t>(back) < input.cylinders.size()
                            ? 0.1 * input.cylinders[static_cast<std::size_t>(back)].startPressureBar
                            : 0.0;
    if (fill > margin) {
        items.push_back({Kind::tight, HelpText::text("why.tight", detail::pressureText(margin)),
                         backGasList, Level::yellow});
    } else {
        items.push_back({Kind::ok, HelpText::text("why.ok", detail::pressureText(margin)),
                         marginOkList, Level::green});
    }
}

// Reports one failed scenario at most, and none when the check is switched off, was not calculated
// or has no failed row.
void outOfGasReason(std::vector<Item>& items, const Vizu::VizuResult& result,
                    const VizuPlan& cave) {
    if (!cave.outOfGas.enabled || !result.outOfGas) {
        return;
    }
    // The first failed row marked as worst wins. If no failed row carries that mark, the second
    // loop takes the first failed one; its null test keeps later rows from replacing it.
    const Vizu::ScenarioRow* row = nullptr;
    for (const auto& r : *result.outOfGas) {
        if (!r.ok && r.worst) {
            row = &r;
            break;
        }
    }
    for (const auto& r : *result.outOfGas) {
        if (row == nullptr && !r.ok) {
            row = &r;
        }
    }
    if (row == nullptr) {
        return;
    }
    std::string text;
    // The most specific wording wins: the row's own hazard, then the donor warning, and only then
    // the sentence with the donor's pressure.
    if (row->hazard) {
        text = *row->hazard;
    } else if (const auto warning = Vizu::donorBelowFloor(result.input, cave, *row)) {
        // The danger's own words: a donor dry before the exit would otherwise read "0 bar".
        text = warning->text;
    } else {
        // A missing or negative donor pressure is shown as 0.
        const double donor = row->donorBar ? std::max(*row->donorBar, 0.0) : 0.0;
        text = I18n::text(VizuText::r3, Vizu::scenarioName(cave, *row),
                          GasWords::left(donor, VizuFormatter::backShortFill(result.input, cave)),
                          detail::pressureText(cave.outOfGas.floorBar));
    }
    items.push_back({Kind::oog, std::move(text), outOfGasList, Level::red});
}

// Every lost stage that fails gets a reason, in the order of the result, unlike the out-of-gas
// check, which names one.
void lostStageReasons(std::vector<Item>& items, const Vizu::VizuResult& result,
                      const PlanInput& input, const VizuPlan& cave) {
    for (const auto& lost : result.lostStages) {
        if (lost.ok) {
            continue;
        }
        // An absent entry pressure counts as 0 and so takes the second wording.
        const double entry = lost.entryBar.value_or(0);
        const std::string label = Vizu::stageLabel(input, cave, lost.stage);
        std::string text;
        // Below half a bar under zero the text states what is missing instead of a pressure left.
        // An entry of -12.2 is a shortfall of 12.2, shown as 13 because it is rounded up; -0.3
        // still takes the ordinary wording. The subtraction stops floating-point noise from adding
        // a bar to a whole figure.
        if (entry < -0.5) {
            const double shortfall = -entry;
            text = GasWords::withMore(
                GasWords::text("LOST_BACK_SHORT_BAR", label,
                               detail::pressureText(std::ceil(shortfall - 0.000000001)),
                               detail::pressureText(cave.outOfGas.floorBar)),
                shortfall, VizuFormatter::backShortFill(input, cave));
        } else {
            text = I18n::text(VizuText::r8Oc, label, detail::pressureText(entry),
                              detail::pressureText(cave.outOfGas.floorBar));
        }
        items.push_back({Kind::lostStage, std::move(text), lostStageList, Level::red});
    }
}

// The range and the scenarios are judged independently, so a rebreather dive can get a reason from
// each. Only the range of the mode in effect is read.
void bailoutReasons(std::vector<Item>& items, const Vizu::VizuResult& result,
                    const PlanInput& input, const VizuPlan& cave) {
    if (result.bailoutRange) {
        const Vizu::RangeInfo& range = result.bailoutRange->of(cave.bailout.effectiveMode());
        if (range.reachesTarget) {
            items.push_back({Kind::ccrOk, HelpText::text("why.ccr_ok"), bailoutList, Level::green});
        } else {
            items.push_back({Kind::ccrRange,
                             HelpText::text("why.ccr_range", metres(range.distanceM)), bailoutList,
                             Level::red});
        }
    }
    if (result.bailout) {
        // Picks the failed row with the smallest margin: of -5 and -12 it takes -12, and on a tie
        // the earlier row. Its own error text, when present, goes before the short-gas wording.
        const Vizu::ScenarioRow* worst = nullptr;
        for (const auto& row : *result.bailout) {
            if (!row.ok && (worst == nullptr || row.margin < worst->margin)) {
                worst = &row;
            }
        }
        if (worst != nullptr) {
            items.push_back(
                {Kind::warning,
                 worst->error ? *worst->error : Vizu::bailoutShortText(input, cave, *worst),
                 bailoutList, Level::red});
        }
    }
}

} // namespace

// Runs in a fixed order: gate and verdict, the reasons of the breathing mode, dangers not yet
// told, exposure, decompression, then the sort. Level, gating and headline come from the verdict;
// the reasons do not alter them.
Chain vizu(const Vizu::VizuResult& result) {
    const auto track = VizuTrack::of(result);
    // Past this check the track and the cave plan exist, which the dereferences below rely on. A
    // failure without an error text shows a dash. The closing true selects the cave planner's
    // words.
    if (result.error || !track || !result.input.vizu) {
        return Chain{Level::red,
                     false,
                     std::nullopt,
                     {{Kind::error, HelpText::text("why.error", result.error.value_or("—")),
                       routeList, Level::red}},
                     true};
    }
    const PlanInput& input = result.input;
    const VizuPlan& cave = *input.vizu;
    const VizuVerdict::Gate gate = VizuVerdict::gate(*track, result);
    const VizuVerdict::Verdict verdict = VizuVerdict::verdict(*track, result, gate);

    std::vector<Item> items;
    std::vector<PlanWarning> dangers;
    // The gate decides what is said first. A pending or demo result gets an item of unknown level,
    // which sorts behind red and yellow but ahead of green, and the ordinary reasons are still
    // added. Dangers are only collected here, because whether a reason already states them is
    // known later.
    switch (gate) {
    case VizuVerdict::Gate::pending:
        items.push_back({Kind::pending, HelpText::text("why.pending"), {}, Level::unknown});
        break;
    case VizuVerdict::Gate::demo:
        items.push_back({Kind::demo, HelpText::text("why.demo"), routeList, Level::unknown});
        break;
    case VizuVerdict::Gate::danger:
        for (const auto& w : result.warnings) {
            // Warnings with the same text are kept once, at their first place.
            if (w.severity == WarningSeverity::danger &&
                std::none_of(dangers.begin(), dangers.end(),
                             [&](const PlanWarning& d) { return d.text == w.text; })) {
                dangers.push_back(w);
            }
        }
        break;
    case VizuVerdict::Gate::none:
        break;
    }

    const bool rebreather = input.settings.mode == BreathingMode::ccr;
    if (!rebreather) {
        turnReason(items, *track, result, cave);
        // An index and not an iterator, since the pushes that follow may move the vector's
        // storage. It marks off the turn reason, which is not reworded below.
        const std::size_t before = items.size();
        backGasReason(items, *track, input);
        outOfGasReason(items, result, cave);
        // The back gas and the buddy out-of-gas case are the plan as written's; beside a dive
        // the check turns short of its target each figure names the plan it is of.
        if (const auto written = VizuWrittenPlan::target(result)) {
            for (auto item = items.begin() + static_cast<std::ptrdiff_t>(before);
                 item != items.end(); ++item) {
                item->text = I18n::text(writtenReasonText, item->text, *written);
            }
        }
        // Added after the rewording loop so that these texts stay free of the written plan's
        // target.
        lostStageReasons(items, result, input, cave);
    } else {
        bailoutReasons(items, result, input, cave);
    }
    // A danger a reason already states is told once, by that reason with its card.
    std::vector<Item> gated;
    // Must run once all reasons of the breathing mode are in, as `states` compares each danger
    // with them. Exposure and decompression are added later and so cannot take a danger's place.
    for (const auto& danger : dangers) {
        if (std::none_of(items.begin(), items.end(),
                         [&](const Item& item) { return states(item, danger); })) {
            gated.push_back(
                {Kind::danger, HelpText::text("why.danger", danger.text), {}, Level::red});
        }
    }
    // Put in front because the later sort is stable: among red reasons the dangers then come
    // first, and `Chain::limit` returns one of them. Exposure is appended afterwards, so a red CNS
    // reason stands behind the other red ones.
    items.insert(items.begin(), gated.begin(), gated.end());
    detail::addExposure(items, result.plan, rebreather ? exposureCcrList : exposureOcList);
    // A dive without decompression time gets no such reason; otherwise it is green information and
    // does not touch the verdict.
    if (result.plan.decoTimeMin > 0) {
        // The figures the time lines show: minutes taken up would read a 5:17 ascent as 6.
        const auto clocks = VizuTimePresentation::surfaceClocks(result);
        items.push_back({Kind::deco, HelpText::text("why.deco", clocks.toSurface, clocks.total),
                         decoList, Level::green});
    }
    return Chain{verdict.level, verdict.gated, verdict.headline, detail::ordered(std::move(items)),
                 true};
}

} // namespace ostrakel::HelpWhy
