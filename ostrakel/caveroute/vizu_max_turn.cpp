// The nearest turn the team, scooter or current analysis finds on a cave line, and the one limit
// every output of a cave plan turns at.
#include "ostrakel/caveroute/vizu_max_turn.hpp"

#include "ostrakel/caveplan/vizu_drawing_text.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuMax {

std::optional<std::pair<double, TextId>> nearestTurn(const Result& max) {
    std::optional<std::pair<double, TextId>> nearest;
    const auto consider = [&nearest](std::optional<double> atM, TextId label) {
        // A strict comparison lets the first candidate keep an equal distance, so the order of the
        // calls below (current, battery, scooter, team) decides whose words name a tie. Absent,
        // infinite, NaN and negative distances are passed over; 0 still counts as a turn.
        if (atM && std::isfinite(*atM) && *atM >= 0 && (!nearest || *atM < nearest->first)) {
            nearest = std::pair{*atM, label};
        }
    };
    consider(max.currentTurnM, VizuMaxText::mapCurrentTurn);
    if (max.dpv) {
        consider(max.dpv->batteryTurnM, VizuMaxText::mapBattery);
        if (!max.dpv->limitReaches) {
            consider(max.dpv->limitM, VizuMaxText::mapDpvLimit);
        }
    }
    if (max.team && !max.team->reachesTarget) {
        consider(max.team->turnM, VizuMaxText::mapTeamTurn);
    }
    return nearest;
}

double gasLimitM(double targetM, const Vizu::VizuResult& result, std::optional<double> redFromM) {
    // Starts at the target and is only ever lowered: with a target at 300 m, a gas turn at 240 m
    // and a red zone from 210 m, the result is 210 m.
    double limit = targetM;
    const auto& turn = result.turn;
    if (turn && turn->beforeTarget && turn->maxPenetrationM > 1e-9) {
        limit = std::min(limit, turn->maxPenetrationM);
    }
    if (result.ccrTurn && result.ccrTurn->beforeTarget) {
        limit = std::min(limit, result.ccrTurn->atM);
    }
    if (redFromM && std::isfinite(*redFromM)) {
        limit = std::min(limit, *redFromM);
    }
    if (result.heldTurnM) {
        limit = std::min(limit, *result.heldTurnM);
    }
    return limit;
}

LimitingTurn limitingTurn(const std::optional<Result>& max, double gasM) {
    const auto nearest = max ? nearestTurn(*max) : std::nullopt;
    if (!nearest) {
        return {gasM};
    }
    // With the gas limit at 200 m, a team turn at 199.6 m gives 199.6 m without a label, while one
    // at 199.4 m keeps its own label.
    if (nearest->first >= gasM - 0.5) {
        return {std::min(gasM, nearest->first)};
    }
    return {nearest->first, nearest->second};
}

} // namespace ostrakel::VizuMax
