// The sample atlas route plans the application can start with: a route over the first atlas
// place with a preferred plan, and the Orda scheme with demonstration values or its facts only.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <optional>

namespace ostrakel {
class LaunchEnvironment;
}

namespace trevanor::AtlasRouteSample {

/// `TREVANOR_ORDA` "demo" or "source" gives the Orda sample (with or without demonstration
/// values), any other value or none the atlas-place sample, whose third section has no depth
/// when `draft`. None when the atlas lacks what the sample needs; the caller keeps its plan.
std::optional<ostrakel::PlanInput> plan(bool draft, const ostrakel::LaunchEnvironment& env,
                                        const ostrakel::VizuAtlasBundle& atlas);
std::optional<ostrakel::PlanInput> plan(bool draft, const ostrakel::LaunchEnvironment& env);

/// The Orda sample: five sections of the simplified scheme; their lengths and depths and the
/// entry depth only with `demo`, all then marked as demonstration values.
std::optional<ostrakel::PlanInput> orda(bool demo, const ostrakel::VizuAtlasBundle& atlas);

/// The atlas-place sample alone.
std::optional<ostrakel::PlanInput> atlasPlace(bool draft, const ostrakel::VizuAtlasBundle& atlas);

} // namespace trevanor::AtlasRouteSample
