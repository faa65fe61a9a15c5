// The cave engine with every seam attached.
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"

#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/timeline/vizu_through.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"

namespace ostrakel::VizuFullEngine {

Vizu::EngineHooks hooks() {
    auto hooks = VizuMax::withAnalysis(VizuRockBottom::withSearch(VizuThrough::withPlanner()));
    hooks.redZoneFrom = [](const Vizu::VizuResult& result) -> std::optional<double> {
        const auto track = VizuTrack::of(result);
        return track ? track->redFromM() : std::nullopt;
    };
    return hooks;
}

} // namespace ostrakel::VizuFullEngine
