// The nearest turn the team, scooter or current analysis finds on a cave line.
#pragma once

#include "ostrakel/caveroute/vizu_max_result.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <utility>

namespace ostrakel::VizuMax {

/// The nearest of the current turn, the battery turn, a scooter limit short of the target and a
/// team turn short of it, in metres from the entry, with the words that name it; nothing when
/// none of them turns the dive.
std::optional<std::pair<double, TextId>> nearestTurn(const Result& max);

} // namespace ostrakel::VizuMax
