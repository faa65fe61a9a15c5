// One engine result as one graded what-if row, with its reason sentence.
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_internal.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <map>

namespace ostrakel::VizuWhatIf::detail {

namespace {

double lastDistance(const PlanInput& input) {
    return input.vizu && !input.vizu->points.empty() ? input.vizu->points.back().distanceM : 0.0;
}

/// The verdict's own turn distance, so that the table and the headline speak of one turn.
Turn turnOf(double target, const Vizu::VizuResult& result, const VizuTrack* track) {
    // A through-trip has no turn: its headline names the point of no return, or how far
    // turning back holds, and so does every row of it.
    if (const auto& through = result.through) {
        if (through->pnrM) {
            return {*through->pnrM, Reach::noReturn};
        }
        return through->valid ? Turn{target, Reach::backAnywhere}
                              : Turn{through->backM, Reach::backOnly};
    }
    if (track) {
        const double turn = VizuVerdict::turnLimitM(*track, result);
        const auto& points = track->vizuPlan().points;
        const bool atEntry = VizuVerdict::redFromEntry(*track) && !points.empty() &&
                             turn <= points.front().distanceM + 1e-6;
        return {turn, Reach::turn, atEntry};
    }
    double turn = target;
    if (result.turn && result.turn->beforeTarget && result.turn->maxPenetrationM > 0) {
        turn = std::min(turn, result.turn->maxPenetrationM);
    }
    return {turn};
}

constexpr TextId heldTurnText{30590}; ///< the turn with the time at the target counted

} // namespace

Turn baseTurn(const VizuPlan& cave, const Vizu::VizuResult& result) {
    const auto track = VizuTrack::of(result);
    return turnOf(cave.points.empty() ? 0.0 : cave.points.back().distanceM, result,
                  track ? &*track : nullptr);
}

std::string withDanger(std::string reason, const std::optional<std::string>& danger,
                       VizuVerdict::Level level) {
    if (danger && level != VizuVerdict::Level::red) {
        reason += "; " + VizuExtraText::text("R_DANGER", *danger);
    }
    return reason;
}

std::string gasReason(const PlanInput& input, const Vizu::VizuResult& result,
                      const VizuTrack* track, VizuVerdict::Level level) {
    if (!track || track->verdict() == VizuTrack::Verdict::notApplicable) {
        return VizuExtraText::text("R_NA");
    }
    // A team, scooter or current limit short of the target fails the row as it fails the
    // headline, in the headline's words.
    if (auto limited = VizuVerdict::limitHeadline(*track, result)) {
        return std::move(*limited);
    }
    if (track->verdict() == VizuTrack::Verdict::outOfGas) {
        return VizuExtraText::text("R_EMPTY");
    }
    const VizuPlan& cave = *input.vizu;
    if (auto fromEntry = VizuVerdict::redFromEntry(*track)) {
        return std::move(*fromEntry);
    }
    if (const auto red = track->redFromM()) {
        const auto source = track->redSource();
        if (source == VizuTrack::RedSource::turnRule) {
            return VizuExtraText::text("R_TURN_RULE", VizuFormat::ruleName(cave),
                                       VizuFormat::metres(*red));
        }
        if (source == VizuTrack::RedSource::rockBottom) {
            return I18n::text(VizuGasText::vRedRb, VizuFormat::metres(*red));
        }
        return VizuExtraText::text("R_ALL_GAS", VizuFormat::metres(*red));
    }
    const double e = track->backEndBar().value_or(0);
    const double r = track->backReserveBar().value_or(0);
    const double fill = VizuFormatter::backShortFill(input, cave).bar;
    if (track->verdict() == VizuTrack::Verdict::belowReserve) {
        return VizuExtraText::text("R_BELOW", left(e, fill),
                                   Units::format(r, UnitQuantity::pressure));
    }
    if (level == VizuVerdict::Level::yellow) {
        for (const auto& line : track->stages()) {
            if (line.overBreathed) {
                return VizuExtraText::text("R_STAGE_OVER",
                                           Vizu::stageLabel(input, cave, line.stage));
            }
        }
        return VizuExtraText::text("R_TIGHT", margin(e, r, fill));
    }
    return VizuExtraText::text("R_OK", margin(e, r, fill));
}

Row planned(Kind kind, std::string label, const PlanInput& input, const Vizu::VizuResult* result,
            const std::optional<std::vector<TeamMember>>& team, const Dangers* dangers) {
    using VizuVerdict::Level;
    Row row;
    row.kind = kind;
    row.label = std::move(label);
    if (!result || result->error) {
        const std::string error = result ? *result->error : I18n::text(VizuText::errPoints);
        row.level = Level::red;
        row.reason = VizuExtraText::text("R_ERROR", error);
        row.error = error;
        return row;
    }
    const double target = lastDistance(input);
    std::optional<std::string> danger;
    if (dangers) {
        for (const PlanWarning& w : result->warnings) {
            if (w.severity == WarningSeverity::danger && !dangers->contains(w.text)) {
                danger = w.text;
                break;
            }
        }
    }
    // The minutes of the time line, as the headline and the slate name them.
    const auto timesOf = [&row](const Vizu::VizuResult& of) {
        PlanResult schedule = of.plan;
        VizuTimePresentation::closeOnShownTimes(schedule, of);
        row.runtimeMin = schedule.runtimeMin;
        row.decoMin = schedule.decoTimeMin;
    };
    timesOf(*result);

    if (input.settings.mode == BreathingMode::ccr && input.vizu) {
        std::vector<TeamMember> members;
        if (team) {
            members = *team;
        } else if (auto own = Vizu::planTeam(input)) {
            members = std::move(*own);
        } else {
            members = Vizu::defaultTeam(input);
        }
        const auto range = Vizu::bailoutRange(input, members, input.vizu->bailout.effectiveMode());
        row.turnM = target;
        if (!range) {
            row.level = Level::unknown;
            row.reason = VizuExtraText::text("R_NA");
        } else if (range->reachesTarget) {
            row.level = Level::green;
            row.reason = VizuExtraText::text("R_CCR_OK");
        } else {
            row.level = Level::red;
            row.reason = VizuExtraText::text("R_CCR_RANGE", VizuFormat::metres(range->distanceM));
            row.turnM = range->distanceM;
            danger.reset();
        }
        row.reason = withDanger(std::move(row.reason), danger, row.level);
        row.danger = danger;
        return row;
    }

    const auto track = VizuTrack::of(*result);
    const VizuTrack* t = track ? &*track : nullptr;
    row.level = t ? VizuVerdict::of(*t, *result).level : Level::unknown;
    const Turn turn = turnOf(target, *result, t);
    row.turnM = turn.distanceM;
    row.reach = turn.reach;
    row.turnsAtEntry = turn.atEntry;
    row.reason = input.vizu ? gasReason(input, *result, t, row.level) : VizuExtraText::text("R_NA");
    // Every row turns where the Check would turn its plan, the time at the target held there;
    // a checked result carries that turn, which the headline names too.
    // The row then tells the dive turned there, with its own minutes and gas: the plan as
    // written turns elsewhere and exits with another figure.
    std::optional<VizuTrack> heldTrack;
    if (row.level == Level::red) {
        const auto held = result->checked ? result->heldTurnM : heldTurnM(input, *result);
        if (held && *held < turn.distanceM + 1e-6) {
            row.turnM = *held;
            row.turnsAtEntry = false;
            row.reason = I18n::text(heldTurnText, VizuFormat::metres(*held));
            if (result->heldPlan && result->heldTurnM == held) {
                heldTrack = VizuTrack::of(*result->heldPlan);
                if (heldTrack) {
                    timesOf(*result->heldPlan);
                    t = &*heldTrack;
                }
            }
        }
    }
    if (t) {
        row.backExitBar = t->backExitBar();
        row.backEndBar = t->backEndBar();
        row.reserveBar = t->backReserveBar();
        row.reserve = row.reserveBar ? Reserve::plan : Reserve::none;
    }
    row.reason = withDanger(std::move(row.reason), danger, row.level);
    row.danger = row.level == Level::red ? std::nullopt : danger;
    row.backFill =
        input.vizu ? VizuFormatter::backShortFill(input, *input.vizu) : GasWords::Fill{0.0};
    return row;
}

Row shownBase(Row row, const Vizu::VizuResult& result) {
    if (result.input.settings.mode == BreathingMode::ccr) {
        return row;
    }
    const auto track = VizuTrack::of(result);
    if (!track) {
        return row;
    }
    const auto shown = VizuVerdict::shown(*track, result);
    if (shown.gated && shown.level != row.level) {
        row.level = shown.level;
        row.reason = shown.headline;
        // The reader must learn which danger it is, not only that there is one.
        const auto danger =
            std::find_if(result.warnings.begin(), result.warnings.end(), [](const PlanWarning& w) {
                return w.severity == WarningSeverity::danger;
            });
        if (shown.level == VizuVerdict::Level::red && danger != result.warnings.end()) {
            row.reason += " " + danger->text;
        }
        row.danger.reset();
    }
    return row;
}

namespace {

/// The schedule of the dive as dived: cut at its turn when it turns short of the target.
const PlanResult& dived(const Vizu::VizuResult& result) {
    return result.turnRun ? result.turnRun->result : result.plan;
}

/// Minutes on each deco gas along the line, by its name: a stop on the way out is where the
/// plan switches to it.
std::map<std::string, double> decoMinutesInside(const Vizu::VizuResult& result) {
    std::map<std::string, double> out;
    const auto& cylinders = result.input.cylinders;
    for (const PlanStep& step : dived(result).steps) {
        if (!step.vizuLeg || step.cylinderIndex < 0 ||
            static_cast<std::size_t>(step.cylinderIndex) >= cylinders.size() ||
            cylinders[static_cast<std::size_t>(step.cylinderIndex)].role != GasRole::deco) {
            continue;
        }
        out[step.gasName] += step.durationMin;
    }
    return out;
}

const PlanStep* safetyStop(const PlanResult& schedule) {
    const auto& steps = schedule.steps;
    const auto it = std::find_if(steps.begin(), steps.end(),
                                 [](const PlanStep& s) { return s.kind == StepKind::safetyStop; });
    return it == steps.end() ? nullptr : &*it;
}

/// The safety stop the variant's ascent keeps where the plan's decompression leaves it out, on
/// the dive to the target or on the dive as dived.
const PlanStep* keptSafetyStop(const Vizu::VizuResult& plan, const Vizu::VizuResult& variant) {
    for (const auto& [own, varied] :
         {std::pair{&plan.plan, &variant.plan}, std::pair{&dived(plan), &dived(variant)}}) {
        if (const PlanStep* kept = safetyStop(*varied); kept && !safetyStop(*own)) {
            return kept;
        }
    }
    return nullptr;
}

/// The pair's exit the rock-bottom turn of `result` is judged by, when rock bottom sets it.
std::optional<PlanResult> rockBottomCase(const Vizu::VizuResult& result) {
    const auto& turn = result.turn;
    if (!turn || turn->limit != Vizu::TurnLimit::rockBottom || !turn->rockBottomM ||
        !result.input.vizu) {
        return std::nullopt;
    }
    const PlanInput& prepared = result.input;
    const VizuPlan& cave = *prepared.vizu;
    return VizuRockBottom::turnCase(prepared, cave, VizuRoute::bottomCylinder(prepared, cave),
                                    VizuRoute::stageCylinders(prepared, cave), *turn->rockBottomM);
}

/// The safety stop the variant's rock-bottom case keeps where the plan's leaves it out: the
/// ascent that case ends with sets the turn, not the dive's own.
std::optional<PlanStep> keptInRockBottomCase(const Vizu::VizuResult& plan,
                                             const Vizu::VizuResult& variant) {
    const auto varied = rockBottomCase(variant);
    if (!varied || !safetyStop(*varied)) {
        return std::nullopt;
    }
    const auto own = rockBottomCase(plan);
    if (!own || safetyStop(*own)) {
        return std::nullopt;
    }
    return *safetyStop(*varied);
}

} // namespace

Row withLessDecoReasons(Row row, const Row& base, const Vizu::VizuResult& plan,
                        const Vizu::VizuResult& variant) {
    const bool nearer = row.turnM && base.turnM && *row.turnM < *base.turnM - 1e-6;
    const bool lower =
        row.backExitBar && base.backExitBar && *row.backExitBar < *base.backExitBar - 1e-6;
    if (!nearer && !lower) {
        return row;
    }
    const auto planned = decoMinutesInside(plan);
    const auto varied = decoMinutesInside(variant);
    for (const auto& [gas, minutes] : planned) {
        const auto it = varied.find(gas);
        if (minutes > (it == varied.end() ? 0.0 : it->second) + 1e-6) {
            row.reason.append(" ").append(I18n::text(gfLaterSwitch, gas));
            break;
        }
    }
    // A decompression ascent leaves the safety stop out; the ascent without a stop keeps it.
    const std::string minutes = PlanFormatter::clock(variant.input.settings.safetyStopMinutes);
    if (const PlanStep* kept = keptSafetyStop(plan, variant)) {
        row.reason.append(" ").append(I18n::text(
            gfSafetyStop, minutes, Units::format(kept->startDepth, UnitQuantity::depth)));
    } else if (const auto inCase = keptInRockBottomCase(plan, variant)) {
        row.reason.append(" ").append(
            I18n::text(gfRockBottomSafetyStop, minutes,
                       Units::format(inCase->startDepth, UnitQuantity::depth)));
    }
    return row;
}

int weight(VizuVerdict::Level level) {
    switch (level) {
    case VizuVerdict::Level::green:
        return 0;
    case VizuVerdict::Level::yellow:
    case VizuVerdict::Level::unknown:
        return 1;
    case VizuVerdict::Level::red:
        return 2;
    }
    return 1;
}

Row notBetterThan(Row row, const Row& base) {
    if (weight(row.level) >= weight(base.level)) {
        return row;
    }
    row.level = base.level;
    // Appended piece by piece: GCC 12's optimiser misreads " " + string as an overflow.
    row.reason.append(" ").append(VizuExtraText::text("R_AS_PLANNED", base.reason));
    if (row.level == VizuVerdict::Level::red) {
        row.danger.reset();
    }
    return row;
}

} // namespace ostrakel::VizuWhatIf::detail
