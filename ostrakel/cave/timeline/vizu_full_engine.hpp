// The cave engine with every seam attached: through-trips, the rock-bottom turn, the
// extended-limits analysis and the red zone of the time track.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"

namespace ostrakel::VizuFullEngine {

/// The seams every calculation that grades a plan uses, so that a variant, a fix trial and the
/// plan itself are checked alike.
Vizu::EngineHooks hooks();

} // namespace ostrakel::VizuFullEngine
