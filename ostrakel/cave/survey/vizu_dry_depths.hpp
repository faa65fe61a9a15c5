// Depths of a survey that measured passage but no water: why they are unknown, and the depths a
// diver may assume from each station's drop below the entrance.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/text/text_id.hpp"

#include <optional>

namespace ostrakel::VizuDryDepths {

/// Why the depths are unknown: the survey holds no depth reading.
inline constexpr TextId whyText{20400};
/// The choice that assumes each station's drop below the entrance as its depth.
inline constexpr TextId assumeText{20401};
/// Said once the drop is assumed: {0} the entrance it is measured from.
inline constexpr TextId assumedText{20402};

/// Whether the survey gives no water depth at all: some station's depth is unknown and every
/// known depth is 0 (an entrance or a surface station), as a dry survey, or one read without
/// depth gauges, leaves them.
bool isDry(const VizuProfile& profile);

/// The entrance the drop is measured from: the highest entrance with a height, so that no
/// station is taken shallower than its drop below any entrance. None without one.
std::optional<VizuStation> reference(const VizuProfile& profile);

/// The profile with every station of unknown depth and known height given its drop below
/// `reference` as its depth (0 for a station above it), to 0.1 m, and marked known; a drop past the
/// deepest station depth (400 m) stays unknown. None for a survey that is not dry (its water sets
/// the depths), without a reference, or with no station to fill.
std::optional<VizuProfile> assumedDrop(const VizuProfile& profile);

} // namespace ostrakel::VizuDryDepths
