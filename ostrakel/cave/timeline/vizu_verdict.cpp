// The traffic-light verdict of a computed cave dive, with its headline.
#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrakel::VizuVerdict {

std::optional<std::string> redFromEntry(const VizuTrack& track) {
    // Red from the entry is a plan that fails before the first metre of line: "from 0 ft" read
    // as a distance to swim.
    const auto redFrom = track.redFromM();
    const auto& points = track.vizuPlan().points;
    if (!redFrom || points.empty() || *redFrom > points.front().distanceM + 1e-6) {
        return std::nullopt;
    }
    switch (track.redSource().value_or(VizuTrack::RedSource::allGas)) {
    case VizuTrack::RedSource::rockBottom:
        return I18n::text(VizuGasText::redFromEntryRb);
    case VizuTrack::RedSource::allGas:
        return I18n::text(VizuGasText::redFromEntryAllGas);
    case VizuTrack::RedSource::turnRule:
    case VizuTrack::RedSource::noReturn:
        return I18n::text(VizuGasText::redFromEntryRule, VizuFormat::ruleName(track.vizuPlan()));
    }
    return std::nullopt;
}

namespace {

constexpr TextId limitTurnText{27100}; ///< the limit's distance, its name, the target's
constexpr TextId loopGreenText{30250}; ///< the target
constexpr TextId loopShortText{30251}; ///< the bailout's range, the target
constexpr TextId heldRedText{30690};   ///< the turn with the time at the target, the red start
constexpr TextId heldTurnText{30691};  ///< the turn with the time at the target
/// The turn, the cylinder, what it keeps and its reserve.
constexpr TextId belowReserveText{30692};

/// The first cylinder the plan breathes below the reserve its gas-left line names: a plan that
/// leaves one there is never a plain pass beside that line.
std::optional<GasRemaining::Row> belowItsReserve(const VizuTrack& track) {
    const auto& result = track.result();
    if (result.error || result.plan.error) {
        return std::nullopt;
    }
    const auto rows = GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
    const auto below = std::find_if(rows.begin(), rows.end(), [](const GasRemaining::Row& row) {
        return row.role && row.breathed && row.belowReserve();
    });
    return below == rows.end() ? std::nullopt : std::optional(*below);
}

/// The back gas left, as the gas-left line and the what-if rows read it: the fill less the use
/// taken up, so no output shows a bar more than the others. An absent pressure is written as 0.
std::string pressure(const VizuTrack& track, std::optional<double> bar) {
    if (const auto reserve = track.backReserveBar(); reserve && bar) {
        return Units::format(
            GasRemaining::leftBesideReserveBar(*bar, track.backStartBar(), *reserve),
            UnitQuantity::pressure);
    }
    return Units::formatLeft(bar.value_or(0), track.backStartBar());
}

std::string redHeadline(const VizuTrack& track, const Vizu::VizuResult& result) {
    const auto& turn = result.turn;
    if (turn && turn->holdLimited()) {
        return VizuExtraText::text("TURN_HOLD_LIMIT",
                                   VizuFormat::turnMinutes(turn->maxPenetrationRt));
    }
    if (result.through && !result.through->valid) {
        return VizuRouteKinds::text("V_NO_PNR", VizuFormat::metres(result.through->backM),
                                    VizuFormat::metres(result.through->forwardM));
    }
    const auto redFrom = track.redFromM();
    // The time at the target fails the plan nearer than the line's red start: the turn is
    // where it passes with that time held, and the red start is named only as itself.
    if (result.heldTurnM) {
        return redFrom ? I18n::text(heldRedText, VizuFormat::metres(*result.heldTurnM),
                                    VizuFormat::metres(*redFrom))
                       : I18n::text(heldTurnText, VizuFormat::metres(*result.heldTurnM));
    }
    if (!redFrom) {
        if (track.verdict() == VizuTrack::Verdict::outOfGas) {
            return I18n::text(VizuGasText::vRedEmpty);
        }
        return I18n::text(
            VizuGasText::vRedEnd, pressure(track, track.backEndBar()),
            Units::format(track.backReserveBar().value_or(0), UnitQuantity::pressure));
    }
    if (auto fromEntry = redFromEntry(track)) {
        return std::move(*fromEntry);
    }
    if (track.redSource() == VizuTrack::RedSource::rockBottom) {
        return I18n::text(VizuGasText::vRedRb, VizuFormat::metres(*redFrom));
    }
    // Not the turn rule: the gas itself no longer gets the diver out from there.
    if (track.redSource() == VizuTrack::RedSource::allGas) {
        return VizuExtraText::text("V_RED_ALL_GAS", VizuFormat::metres(*redFrom));
    }
    return I18n::text(VizuGasText::vRed, VizuFormat::metres(*redFrom),
                      VizuFormat::ruleName(track.vizuPlan()));
}

} // namespace

namespace {

/// The one limit every output turns at, as the engine cut the itinerary there.
VizuMax::LimitingTurn limiting(const VizuTrack& track, const Vizu::VizuResult& result) {
    const auto& points = track.vizuPlan().points;
    const double target = points.empty() ? 0 : points.back().distanceM;
    return VizuMax::limitingTurn(result.max, VizuMax::gasLimitM(target, result, track.redFromM()));
}

} // namespace

double turnLimitM(const VizuTrack& track, const Vizu::VizuResult& result) {
    return limiting(track, result).atM;
}

std::optional<std::string> extendedTurnLabel(const VizuTrack& track,
                                             const Vizu::VizuResult& result) {
    const auto label = limiting(track, result).label;
    return label ? std::optional(I18n::text(*label)) : std::nullopt;
}

std::optional<std::string> limitHeadline(const VizuTrack& track, const Vizu::VizuResult& result) {
    const auto label = extendedTurnLabel(track, result);
    const auto& points = track.vizuPlan().points;
    if (!label || result.through || points.empty()) {
        return std::nullopt;
    }
    return I18n::text(limitTurnText, VizuFormat::metres(turnLimitM(track, result)), *label,
                      VizuFormat::metres(points.back().distanceM));
}

Level level(const VizuTrack& track) {
    switch (track.verdict()) {
    case VizuTrack::Verdict::notApplicable:
        return Level::unknown;
    case VizuTrack::Verdict::belowReserve:
    case VizuTrack::Verdict::outOfGas:
        return Level::red;
    case VizuTrack::Verdict::ok:
        break;
    }
    if (track.redFromMin()) {
        return Level::red;
    }
    const auto end = track.backEndBar();
    const auto reserve = track.backReserveBar();
    if (!end || !reserve) {
        return Level::unknown;
    }
    if (tightShare * track.backStartBar() > *end - *reserve) {
        return Level::yellow;
    }
    const auto& stages = track.stages();
    if (std::any_of(stages.begin(), stages.end(),
                    [](const VizuTrack::StageLine& s) { return s.overBreathed; })) {
        return Level::yellow;
    }
    return belowItsReserve(track) ? Level::yellow : Level::green;
}

Gate gate(const VizuTrack& track, const Vizu::VizuResult& result) {
    const auto& route = track.vizuPlan().atlasRoute;
    if (route && VizuAtlasRoutes::demoCount(*route) > 0) {
        return Gate::demo;
    }
    if (!result.checked) {
        return Gate::pending;
    }
    if (std::any_of(result.warnings.begin(), result.warnings.end(),
                    [](const PlanWarning& w) { return w.severity == WarningSeverity::danger; })) {
        return Gate::danger;
    }
    return Gate::none;
}

Verdict verdict(const VizuTrack& track, const Vizu::VizuResult& result, Gate g) {
    // A team, scooter or current limit short of the target fails the plan as a gas turn there
    // does: the dive as written does not hold.
    const bool limited = !result.through && extendedTurnLabel(track, result).has_value();
    Level plain = limited ? Level::red : level(track);
    // A rebreather's line has no back gas to grade: the bailout is the gas that brings the
    // diver out, and it passes when it reaches the target.
    const bool loop = plain == Level::unknown && result.input.isCCR() &&
                      track.verdict() == VizuTrack::Verdict::notApplicable;
    // The loop turns where its one turn says: the bailout reach, or the scrubber, oxygen or
    // diluent when one of those runs out first.
    std::optional<Vizu::CcrTurn> loopTurn;
    if (loop) {
        loopTurn = result.ccrTurn;
        if (!loopTurn) {
            if (const auto rangeM = VizuResultsRows::rangeTargetM(result.input, result)) {
                loopTurn = Vizu::CcrTurn{Vizu::CcrLimit::bailout, *rangeM, 0, true};
            }
        }
        plain = loopTurn && loopTurn->beforeTarget ? Level::red : Level::green;
    }
    Verdict v;
    switch (g) {
    case Gate::demo:
    case Gate::pending:
        v.level = plain == Level::red ? Level::red : Level::unknown;
        break;
    case Gate::danger:
        v.level = Level::red;
        break;
    case Gate::none:
        v.level = plain;
        break;
    }
    v.gated = g != Gate::none && plain != Level::red;

    const auto& points = track.vizuPlan().points;
    v.turnM = points.empty() ? 0 : points.back().distanceM;
    if (!result.through) {
        v.turnM = turnLimitM(track, result);
    } else if (result.through->pnrM) {
        v.turnM = *result.through->pnrM;
    }
    v.redFromM = track.redFromM();
    const auto end = track.backEndBar();
    const auto reserve = track.backReserveBar();
    if (end && reserve) {
        v.marginBar = *end - *reserve;
    }

    const std::string m = VizuFormat::metres(v.turnM);
    if (v.gated) {
        switch (g) {
        case Gate::demo:
            v.headline = I18n::text(VizuGasText::vDemo);
            break;
        case Gate::pending:
            v.headline = I18n::text(VizuGasText::vPending);
            break;
        case Gate::danger:
        case Gate::none:
            v.headline = I18n::text(VizuGasText::vDanger);
            break;
        }
        return v;
    }
    const auto& through = result.through;
    // A team, scooter or current limit that comes before every gas limit sets the turn: the
    // headline names it and where it is reached, not a gas limit farther in.
    if (limited) {
        v.headline = *limitHeadline(track, result);
        return v;
    }
    if (loop) {
        const std::string target = VizuFormat::metres(points.empty() ? 0 : points.back().distanceM);
        if (!loopTurn || !loopTurn->beforeTarget) {
            v.headline = I18n::text(loopGreenText, target);
        } else if (loopTurn->limit.value_or(Vizu::CcrLimit::bailout) == Vizu::CcrLimit::bailout) {
            v.headline = I18n::text(loopShortText, VizuFormat::metres(loopTurn->atM), target);
        } else {
            v.headline = I18n::text(limitTurnText, VizuFormat::metres(loopTurn->atM),
                                    I18n::text(Vizu::ccrLimitName(*loopTurn->limit)), target);
        }
        return v;
    }
    switch (v.level) {
    case Level::green:
        v.headline = !through ? I18n::text(VizuGasText::vGreen, m, pressure(track, end))
                              : VizuRouteKinds::text(through->allBack ? "V_GREEN_ALL" : "V_GREEN",
                                                     m, pressure(track, end));
        break;
    case Level::yellow:
        if (const auto below = belowItsReserve(track)) {
            v.headline =
                I18n::text(belowReserveText, m, GasRemaining::defaultName(result.input, *below),
                           Units::format(GasRemaining::leftBesideReserveBar(
                                             below->leftBar(), below->startBar, below->reserveBar),
                                         UnitQuantity::pressure),
                           Units::format(below->reserveBar, UnitQuantity::pressure));
            break;
        }
        v.headline = !through ? I18n::text(VizuGasText::vYellow, m, pressure(track, end))
                              : VizuRouteKinds::text(through->allBack ? "V_YELLOW_ALL" : "V_YELLOW",
                                                     m, pressure(track, end));
        break;
    case Level::red:
        v.headline = redHeadline(track, result);
        break;
    case Level::unknown:
        v.headline = I18n::text(VizuGasText::vUnknown);
        break;
    }
    return v;
}

Verdict of(const VizuTrack& track, const Vizu::VizuResult& result) {
    return verdict(track, result, Gate::none);
}

Verdict shown(const VizuTrack& track, const Vizu::VizuResult& result) {
    return verdict(track, result, gate(track, result));
}

Level level(const VizuTrack& track, const Vizu::VizuResult& result) {
    return shown(track, result).level;
}

} // namespace ostrakel::VizuVerdict
