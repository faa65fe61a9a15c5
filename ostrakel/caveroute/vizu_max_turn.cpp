// The nearest turn the team, scooter or current analysis finds on a cave line.
#include "ostrakel/caveroute/vizu_max_turn.hpp"

#include "ostrakel/caveplan/vizu_drawing_text.hpp"

#include <cmath>

namespace ostrakel::VizuMax {

std::optional<std::pair<double, TextId>> nearestTurn(const Result& max) {
    std::optional<std::pair<double, TextId>> nearest;
    const auto consider = [&nearest](std::optional<double> atM, TextId label) {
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

} // namespace ostrakel::VizuMax
