// Display texts of captured positions.
#pragma once

#include "ostrakel/places/place_fix.hpp"
#include "ostrakel/text/text_id.hpp"

#include <string>

namespace ostrakel::PlaceUIText {

inline constexpr TextId srcPhone{2592};
inline constexpr TextId srcGarmin{2593};
inline constexpr TextId srcLog{2594};
inline constexpr TextId srcMark{2595};
inline constexpr TextId srcMap{2596};
inline constexpr TextId srcManual{2597};
inline constexpr TextId meanCurrent{2598};
inline constexpr TextId meanEntry{2599};
inline constexpr TextId meanExit{2600};
inline constexpr TextId meanRecord{2601};
inline constexpr TextId meanPicked{2602};
inline constexpr TextId meanTyped{2603};

/// Where the position came from and what it marks, joined by " · "; an unknown source reads as
/// typed in by hand, an unknown meaning as a recorded one.
std::string sourceLabel(const PlaceFix& fix);

} // namespace ostrakel::PlaceUIText
