// The nearest turn the team, scooter or current analysis finds on a cave line, and the one limit
// every output of a cave plan turns at.
#pragma once

#include "ostrakel/caveroute/vizu_max_result.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <utility>

namespace ostrakel::VizuMax {

/// The nearest of the current turn, the battery turn, a scooter limit short of the target and a
/// team turn short of it, in metres from the entry, with the words that name it; nothing when
/// none of them turns the dive.
std::optional<std::pair<double, TextId>> nearestTurn(const Result& max);

/// The gas limit of a line whose target lies `targetM` from the entry: the nearest of the target,
/// the turn of `result` when it comes before the target (the back gas's, or the rebreather's),
/// the start of the red zone `redFromM`, and the turn with the time at the target held
/// (`heldTurnM`).
double gasLimitM(double targetM, const Vizu::VizuResult& result, std::optional<double> redFromM);

/// Where the dive turns: the nearer of the gas limit `gasM` and the limits of `nearestTurn`.
/// `label` names a team, scooter or current limit only when it comes more than half a metre
/// before the gas limit (nearer than that it is the same turn, told in the gas limit's words).
struct LimitingTurn {
    double atM = 0;
    std::optional<TextId> label{};
};
LimitingTurn limitingTurn(const std::optional<Result>& max, double gasM);

} // namespace ostrakel::VizuMax
