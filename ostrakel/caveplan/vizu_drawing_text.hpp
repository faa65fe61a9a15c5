// Catalogue texts of the slate pages and the cave map drawings.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuMaxText {

/// The page count in a slate page's footer; {0}: the page's number from 1, {1}: the pages.
inline constexpr TextId slatePage{2171};
/// Why a cave map has a section view but no plan view.
inline constexpr TextId mapNoXy{2237};
/// The title of the plan view.
inline constexpr TextId mapPlan{2238};
/// Map mark labels of the extended-limits analysis.
inline constexpr TextId mapCurrentTurn{2239};
inline constexpr TextId mapBattery{2240};
inline constexpr TextId mapDpvLimit{2241};
inline constexpr TextId mapTeamTurn{2242};
/// Map mark labels of the gas limit where a nearer limit turns the dive: how far rock bottom, or
/// the gas rule, alone would carry the diver.
inline constexpr TextId mapRockBottomAlone{29640};
inline constexpr TextId mapGasAlone{29641};
/// The letter of the plan view's north arrow.
inline constexpr TextId mapNorth{21600};

} // namespace ostrakel::VizuMaxText
