// The plan and scheme screens the atlas sheet pushes for its destinations.
#include "trevanor/atlas/vizu_atlas_destinations.hpp"

#include "trevanor/atlas/vizu_atlas_plan_screen.hpp"
#include "trevanor/atlas/vizu_atlas_scheme_screen.hpp"

namespace trevanor {

QWidget* vizuAtlasPlanOrSchemeScreen(const VizuAtlasRoute& route, VizuAtlasModel& model,
                                     const VizuAtlasScreenValues& values, QWidget* parent) {
    const auto& bundle = model.bundle();
    switch (route.kind) {
    case VizuAtlasRoute::Kind::record:
        return nullptr;
    case VizuAtlasRoute::Kind::scheme:
        if (!bundle.catalog || !bundle.catalog->record(route.record) ||
            !bundle.catalog->map(route.item)) {
            return nullptr;
        }
        return new VizuAtlasSchemeScreen(model, values, route.record, route.item, parent);
    case VizuAtlasRoute::Kind::plan:
        if (!bundle.catalog || !bundle.catalog->record(route.record) ||
            !VizuAtlasPlanScreen::find(bundle, route.record, route.item)) {
            return nullptr;
        }
        return new VizuAtlasPlanScreen(model, values, route.record, route.item, parent);
    }
    return nullptr;
}

} // namespace trevanor
