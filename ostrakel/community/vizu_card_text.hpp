// Numbered catalogue identifiers of the community cave cards that the core's cave side uses.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuCardText {

/// Numbers never move; the card block starts at `base`.
inline constexpr int base = 1982;

inline constexpr TextId cardTitle{1982};
/// The cave sheet's note for a plan routed over a community card.
inline constexpr TextId sheetNote{1984};

} // namespace ostrakel::VizuCardText
