// The time track of a cave dive in words: cylinders now, alerts and the summary of the dive.
#include "ostrakel/cave/timeline/vizu_track_text.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_stage_depth.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuTrackText {

namespace {

constexpr TextId feetGridText{17862};
constexpr TextId safetyOnFiveFeetText{26450}; ///< {0} the safety stop's depth
constexpr TextId offGridText{26451};
constexpr TextId lastCalculationText{21471};
constexpr TextId limitTurnText{29570};    ///< {0} where, {1} the limit's name, {2} when
constexpr TextId carriedStageText{25102}; ///< {0} stage, {1} its use
constexpr TextId carriedUseBoth{25103};
constexpr TextId carriedUseIn{25104};
constexpr TextId carriedUseOut{25105};
constexpr TextId carriedUseNone{25106};
constexpr TextId carriedUnbreathable{26452}; ///< {0} gas, {1} its maximum depth, {2} the line's
constexpr TextId carriedUseAfterExit{26456};
constexpr TextId carriedAfterExitWhy{26457}; ///< as `carriedUnbreathable`
constexpr TextId dropWord{2709};
constexpr TextId pickupWord{2710};
/// The back gas's end of a plan told beside the dive turned short of it: {0} the end, {1} the
/// reserve, {2} the written target.
constexpr TextId writtenBelowReserve{31640};
constexpr TextId writtenEmpty{31641};
constexpr TextId writtenReserveKept{31642};
/// {0} a line's words, {1} the written target.
constexpr TextId writtenLineText{31646};

/// A shortage taken up to the next whole unit shown.
std::string shortage(double bar) {
    return Units::formatUp(-bar, UnitQuantity::pressure);
}

} // namespace

std::string nowText(const VizuTrack::CylinderState& cylinder) {
    if (cylinder.bar < -0.5) {
        return I18n::text(GasWords::shortByText, shortage(cylinder.bar));
    }
    return Units::format(cylinder.bar, UnitQuantity::pressure);
}

std::vector<CylinderLine> cylinders(const VizuTrack& track, const VizuTrack::State& state) {
    const auto reserve = track.backReserveBar();
    const double threshold = reserve ? *reserve - 1e-6 : -1e-6;
    std::vector<CylinderLine> out;
    for (const auto& c : track.shown(state)) {
        const std::string label = track.label(c.index);
        CylinderLine line;
        const double b = c.bar;
        if (c.leftAt) {
            line.text =
                I18n::text(VizuGasText::stageLeft, label, track.vizuPlan().pointName(*c.leftAt),
                           GasWords::left(b, track.cylinderShortSet(c.index)));
        } else if (b < -0.5) {
            // Counted keeping the cylinder's reserve, as its gas-left line counts it.
            const bool back = c.index == track.backCylinder() && reserve;
            line.text = GasWords::withMore(GasWords::text("CYL_SHORT", label, shortage(b)), -b,
                                           back ? track.cylinderSet(c.index).keeping(*reserve)
                                                : track.cylinderShortSet(c.index));
        } else {
            line.text = GasWords::text("CYL_BAR", label, Units::format(b, UnitQuantity::pressure));
        }
        line.role = c.role;
        line.left = c.leftAt.has_value();
        line.breathing = c.breathing;
        line.bad = b < -1e-6 || (c.role == VizuTrack::Role::back && threshold > b);
        out.push_back(std::move(line));
    }
    return out;
}

Line alert(const VizuTrack& track, const VizuTrack::Alert& a) {
    switch (a.kind) {
    case VizuTrack::AlertKind::turn:
        return {GasWords::text("ALERT_TURN_BAR"), WarningSeverity::danger};
    case VizuTrack::AlertKind::exitShort:
        return {GasWords::text("ALERT_EXIT_SHORT"), WarningSeverity::danger};
    case VizuTrack::AlertKind::backEmpty:
        return {I18n::text(VizuGasText::alertBackEmpty, track.label(a.cylinder)),
                WarningSeverity::danger};
    case VizuTrack::AlertKind::stageEmpty:
        return {I18n::text(VizuGasText::alertStageEmpty, track.label(a.cylinder)),
                WarningSeverity::warning};
    case VizuTrack::AlertKind::stageOverBreathed:
        return {I18n::text(VizuGasText::alertStageOver, track.label(a.cylinder)),
                WarningSeverity::warning};
    }
    return {};
}

std::optional<std::string> unbreathableUse(const PlanInput& input, std::size_t stage) {
    const auto unbreathable = VizuRoute::unbreathableOnLine(input, stage);
    if (!unbreathable) {
        return std::nullopt;
    }
    const Cylinder& cylinder =
        input.cylinders[static_cast<std::size_t>(unbreathable->cylinderIndex)];
    return I18n::text(unbreathable->deco ? carriedAfterExitWhy : carriedUnbreathable,
                      GasWords::shown(cylinder.gas.name()),
                      Units::format(Units::wholeDown(unbreathable->maxDepthM, UnitQuantity::depth),
                                    UnitQuantity::depth, 0),
                      Units::format(unbreathable->shallowestM, UnitQuantity::depth));
}

std::optional<std::string> carriedStage(const VizuTrack& track, const VizuTrack::StageLine& stage) {
    const auto& stages = track.vizuPlan().stages;
    if (stage.dropPoint >= 0 || stage.stage < 0 ||
        static_cast<std::size_t>(stage.stage) >= stages.size()) {
        return std::nullopt;
    }
    const VizuStage& plan = stages[static_cast<std::size_t>(stage.stage)];
    // Its use is what the calculation made of it: a stage the plan allows to breathe but the dive
    // never draws from is carried as a reserve; one drawn from only after the exit is breathed on
    // the ascent. Where the line is too deep for its gas, the line says so.
    const bool drawn = stage.barAtEnd < track.cylinderSet(stage.cylinder).bar - 0.5;
    const auto& result = track.result();
    const bool afterExitOnly = drawn && track.litresUsed(stage.cylinder, track.exitMin()) <= 0.5 &&
                               track.litresUsed(stage.cylinder, track.totalMin()) > 0.5;
    const PlanInput& input = result.source ? *result.source : result.input;
    const auto index = static_cast<std::size_t>(stage.stage);
    if (const auto unbreathable = VizuRoute::unbreathableOnLine(input, index);
        unbreathable && (unbreathable->deco ? afterExitOnly : !drawn)) {
        if (auto why = unbreathableUse(input, index)) {
            return I18n::text(carriedStageText, track.label(stage.cylinder), *why);
        }
    }
    const TextId use = !drawn                              ? carriedUseNone
                       : afterExitOnly                     ? carriedUseAfterExit
                       : plan.breatheIn && plan.breatheOut ? carriedUseBoth
                       : plan.breatheIn                    ? carriedUseIn
                       : plan.breatheOut                   ? carriedUseOut
                                                           : carriedUseNone;
    return I18n::text(carriedStageText, track.label(stage.cylinder), I18n::text(use));
}

std::vector<std::string> stageLines(const VizuTrack& track) {
    std::vector<std::string> out;
    for (const auto& stage : track.stages()) {
        if (auto carried = carriedStage(track, stage)) {
            out.push_back(std::move(*carried));
        } else if (stage.dropPoint > 0) {
            out.push_back(I18n::text(dropWord) + " " + track.label(stage.cylinder) + " " +
                          PlanFormatter::momentClock(stage.dropMin) + " · " +
                          I18n::text(pickupWord) + " " +
                          PlanFormatter::momentClock(stage.pickupMin));
        }
    }
    return out;
}

std::vector<Line> summary(const VizuTrack& track) {
    std::vector<Line> out;
    // The dive as planned, to its target, as the gas left, the schedule and the what-if rows
    // count it: a turn short of the target fails the plan, it does not make another dive.
    const auto end = track.backEndBar();
    const auto reserve = track.backReserveBar();
    const std::int64_t back = track.backCylinder();
    if (end && reserve && back >= 0) {
        const std::string endText = GasWords::left(*end, track.cylinderSet(back).keeping(*reserve));
        // The reserve is the plan's one figure, named as the gas left and the reserve line name
        // it; only the pressure left is rounded down.
        const std::string reserveText = Units::format(*reserve, UnitQuantity::pressure);
        // Beside the held dive's own exit the written plan's end is named as its, or two
        // figures of one back gas would stand side by side.
        const auto written = VizuWrittenPlan::target(track.result());
        const auto line = [&](TextId plain, TextId named) {
            return written ? I18n::text(named, endText, reserveText, *written)
                           : I18n::text(plain, endText, reserveText);
        };
        switch (track.verdict()) {
        case VizuTrack::Verdict::ok:
            out.push_back(
                {line(VizuGasText::reserveKept, writtenReserveKept), WarningSeverity::info});
            break;
        case VizuTrack::Verdict::outOfGas:
            out.push_back({line(VizuGasText::invalidEmpty, writtenEmpty), WarningSeverity::danger});
            break;
        case VizuTrack::Verdict::belowReserve:
        case VizuTrack::Verdict::notApplicable:
            out.push_back(
                {line(VizuGasText::invalid, writtenBelowReserve), WarningSeverity::danger});
            break;
        }
    } else {
        out.push_back({I18n::text(VizuGasText::noVerdict), WarningSeverity::info});
    }

    const auto fromMin = track.redFromMin();
    const auto fromM = track.redFromM();
    if (!fromMin || !fromM) {
        // The gas alone leaves no red zone, but the line follows the plan's one verdict: a plan
        // the check or a limit fails is never passed here. A back gas that ends short has its
        // failure on the line above.
        const auto verdict = VizuVerdict::shown(track, track.result());
        if (verdict.level == VizuVerdict::Level::red) {
            if (track.verdict() == VizuTrack::Verdict::ok) {
                out.push_back({verdict.headline, WarningSeverity::danger});
            }
        } else if (track.verdict() != VizuTrack::Verdict::notApplicable) {
            out.push_back({I18n::text(VizuGasText::noRed), WarningSeverity::info});
        }
    } else if (auto fromEntry = VizuVerdict::redFromEntry(track)) {
        out.push_back({std::move(*fromEntry), WarningSeverity::danger});
    } else {
        const std::string distance = VizuFormat::metres(*fromM);
        // The minute every output names the turn by.
        const std::string clock = VizuFormat::turnMinutes(*fromMin);
        std::string text;
        switch (track.redSource().value_or(VizuTrack::RedSource::allGas)) {
        case VizuTrack::RedSource::turnRule:
            text = I18n::text(VizuGasText::redRule, distance, clock);
            break;
        case VizuTrack::RedSource::rockBottom:
            text = VizuRouteKinds::text("RED_RB", distance, clock);
            break;
        case VizuTrack::RedSource::noReturn: {
            const auto& points = track.vizuPlan().points;
            const double to =
                track.redToM().value_or(points.empty() ? 0.0 : points.back().distanceM);
            text = VizuRouteKinds::text("RED_NO_PNR", distance, VizuFormat::metres(to));
            break;
        }
        case VizuTrack::RedSource::allGas:
            text = I18n::text(VizuGasText::redGas, distance, clock);
            break;
        }
        // The red zone is the plan as written's, where its gas rule runs out; the dive turned
        // short of it has none of its own to tell.
        if (const auto written = VizuWrittenPlan::target(track.result())) {
            text = I18n::text(writtenLineText, text, *written);
        }
        out.push_back({std::move(text), WarningSeverity::danger});
        if (auto note = feetGridNote(track.result())) {
            out.push_back({std::move(*note), WarningSeverity::info});
        }
    }

    if (const auto shift = orderShiftBar(track)) {
        out.push_back(
            {I18n::text(VizuGasText::ownerOrder, Units::formatUp(*shift, UnitQuantity::pressure)),
             WarningSeverity::warning});
    }
    return out;
}

std::optional<double> orderShiftBar(const VizuTrack& track) {
    // Turned short of its target, the diver never swims the stage past its share: a cost met
    // only on the way on to the target is no cost of the dive made.
    // With one stage there is no other order: its gas breathed past empty is told as the back
    // gas giving the rest.
    if (track.result().stages.size() < 2) {
        return std::nullopt;
    }
    const VizuTrack& breathed = track.turnedShort() ? *track.turnedShort() : track;
    if (!(breathed.orderShiftL(std::numeric_limits<double>::max()) > 1e-6)) {
        return std::nullopt;
    }
    return breathed.orderShiftBackBar(std::numeric_limits<double>::max());
}

std::optional<std::string> feetGridNote(const Vizu::VizuResult& result) {
    const bool rockBottom = result.turn && result.turn->limit == Vizu::TurnLimit::rockBottom;
    if (!Units::isImperial() || result.error || !(result.plan.isDecoDive() || rockBottom)) {
        return std::nullopt;
    }
    // The note names every grid the schedule holds: the safety stop keeps its own 5 ft grid,
    // and a stop inside the cave or the switch at the exit is made where the line lies.
    std::optional<double> safetyM;
    bool offGrid = false;
    for (const PlanStep& step : result.plan.steps) {
        switch (step.kind) {
        case StepKind::safetyStop:
            safetyM = safetyM.value_or(step.startDepth);
            break;
        case StepKind::stop: {
            const double feet10 = step.startDepth / Units::tenFeet;
            offGrid =
                offGrid || (step.startDepth > 1e-6 && std::abs(feet10 - std::round(feet10)) > 1e-6);
            break;
        }
        case StepKind::descent:
        case StepKind::level:
        case StepKind::ascent:
        case StepKind::gasSwitch:
        case StepKind::airBreak:
        case StepKind::check:
            break;
        }
    }
    std::string note = I18n::text(feetGridText);
    if (safetyM) {
        note += ' ';
        note += I18n::text(safetyOnFiveFeetText, Units::format(*safetyM, UnitQuantity::depth));
    }
    if (offGrid) {
        note += ' ';
        note += I18n::text(offGridText);
    }
    return note;
}

namespace {

/// The turn distance every output names when it lies short of the gas turn's record, with the
/// track it is read on; nothing when the record names the turn.
struct ShortTurn {
    std::optional<VizuTrack> track;
    double limitM = 0;
    bool extended = false; ///< a team, scooter or current limit or the red zone sets it
};

ShortTurn shortTurn(const Vizu::VizuResult& result) {
    ShortTurn out;
    if (!result.turn || result.through) {
        return out;
    }
    out.track = VizuTrack::of(result);
    if (!out.track) {
        return out;
    }
    out.limitM = VizuVerdict::turnLimitM(*out.track, result);
    const auto& points = out.track->vizuPlan().points;
    const double gasTurnM =
        VizuMax::gasLimitM(points.empty() ? 0 : points.back().distanceM, result, std::nullopt);
    out.extended = out.limitM < gasTurnM - 0.5;
    return out;
}

/// The first moment of the way in at `limitM`: the way in moves away from the entry until the
/// turn.
double reachedMin(const VizuTrack& track, double limitM) {
    double before = 0;
    double reached = track.turnMin();
    for (int step = 0; step < 64 && reached - before > 1e-6; ++step) {
        const double mid = (before + reached) / 2;
        const auto state = track.at(mid);
        if (state.inbound() && state.distanceM < limitM) {
            before = mid;
        } else {
            reached = mid;
        }
    }
    return reached;
}

} // namespace

std::vector<Vizu::CylinderTurn> turnCylinders(const Vizu::VizuResult& result) {
    if (!result.turn) {
        return {};
    }
    // The time at the target turns the dive nearer than its gas turn: beside that turn stand
    // the pressures of the dive turned there, never those of the plan's own turn farther in.
    if (result.heldTurn) {
        return result.heldTurn->cylinders;
    }
    const auto& recorded = result.turn->cylinders;
    const auto turn = shortTurn(result);
    if (!turn.track) {
        return recorded;
    }
    const bool extended = turn.extended;
    // A team, scooter or current limit or the red zone that turns the dive before the gas turn
    // names the pressures read there, whatever the gas turn's record holds. The engine's turn
    // pressures are those of the cylinders it turns on; a dive turned short of the target while
    // another cylinder (a stage not yet dropped) is breathed names that one.
    if (!extended && !result.turn->beforeTarget) {
        return recorded;
    }
    const auto& track = *turn.track;
    const auto state = track.at(reachedMin(track, turn.limitM));
    std::vector<Vizu::CylinderTurn> breathed;
    for (const auto& cylinder : track.shown(state)) {
        if (cylinder.breathing) {
            breathed.push_back(
                Vizu::CylinderTurn::make(cylinder.index, cylinder.bar, cylinder.bar));
        }
    }
    const auto onTurnCylinder = [&recorded](const Vizu::CylinderTurn& cylinder) {
        return std::ranges::any_of(recorded, [&cylinder](const auto& t) {
            return t.cylinderIndex == cylinder.cylinderIndex;
        });
    };
    if (breathed.empty() || (!extended && std::ranges::all_of(breathed, onTurnCylinder))) {
        return recorded;
    }
    return breathed;
}

std::optional<double> nearerTurnMin(const Vizu::VizuResult& result) {
    const auto turn = shortTurn(result);
    if (!turn.track || !turn.extended) {
        return std::nullopt;
    }
    return reachedMin(*turn.track, turn.limitM);
}

std::optional<double> namedTurnMin(const Vizu::VizuResult& result) {
    if (result.turn && result.heldTurn) {
        return result.heldTurn->maxPenetrationRt;
    }
    return nearerTurnMin(result);
}

std::optional<std::string> limitTurnLine(const Vizu::VizuResult& result) {
    const auto turn = shortTurn(result);
    if (!turn.track || !turn.extended) {
        return std::nullopt;
    }
    const auto label = VizuVerdict::extendedTurnLabel(*turn.track, result);
    if (!label) {
        return std::nullopt;
    }
    return I18n::text(limitTurnText, VizuFormat::metres(turn.limitM), *label,
                      VizuFormat::turnMinutes(reachedMin(*turn.track, turn.limitM)));
}

std::optional<std::string> turnLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!result.turn || result.through) {
        return VizuFormatter::turnLine(input, result);
    }
    const auto named = turnCylinders(result);
    if (named == result.turn->cylinders) {
        return VizuFormatter::turnLine(input, result);
    }
    return VizuFormatter::turnLine(input, result, &named);
}

std::vector<std::string> shortTurnLines(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || input.vizu->points.empty() || !result.turn || result.through) {
        return {};
    }
    const auto nearer = nearerTurnMin(result);
    if (!nearer && !detail::vizu::turnsShort(result, input.vizu->points.back().distanceM)) {
        return {};
    }
    std::vector<std::string> lines;
    if (auto line = turnLine(input, result)) {
        lines.push_back(std::move(*line));
    }
    const auto track = VizuTrack::of(result);
    if (auto limit = limitTurnLine(result)) {
        lines.push_back(std::move(*limit));
    } else if (const auto label =
                   track ? VizuVerdict::extendedTurnLabel(*track, result) : std::nullopt) {
        lines.push_back(VizuExtraText::text(
            "V_TURN_EXTENDED", VizuFormat::metres(VizuVerdict::turnLimitM(*track, result)),
            *label));
    } else if (auto line = VizuFormatter::maxPenetrationLine(result)) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

std::optional<double> shortTurnM(const PlanInput& input, const Vizu::VizuResult& result) {
    if (shortTurnLines(input, result).empty()) {
        return std::nullopt;
    }
    const auto track = VizuTrack::of(result);
    if (track && VizuVerdict::extendedTurnLabel(*track, result)) {
        return VizuVerdict::turnLimitM(*track, result);
    }
    if (!result.turn) {
        return std::nullopt;
    }
    // The line's end bounds the penetration, as the maximum penetration line reads it; a turn
    // there is the target's own.
    const double targetM = input.vizu->points.back().distanceM;
    const double turnM = std::min(result.turn->maxPenetrationM, targetM);
    if (VizuFormat::metres(turnM) == VizuFormat::metres(targetM)) {
        return std::nullopt;
    }
    return turnM;
}

std::optional<std::string> keptTurnLine(const PlanInput& input, const Vizu::VizuResult& result) {
    if (result.isFor(input) || !result.source) {
        return turnLine(input, result);
    }
    // The plan it was made for names its cylinders; the result is taken as that plan's, whose
    // depths it may have filled.
    Vizu::VizuResult own = result;
    own.inputHash = Vizu::identity(*result.source);
    auto line = turnLine(*result.source, own);
    if (!line) {
        return std::nullopt;
    }
    return I18n::text(lastCalculationText, *line);
}

} // namespace ostrakel::VizuTrackText
