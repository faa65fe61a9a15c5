// The screens the atlas sheet pushes for its destinations: records, plans and schemes.
#include "trevanor/atlas/vizu_atlas_destinations.hpp"

#include "trevanor/atlas/atlas_map_screen.hpp"
#include "trevanor/atlas/vizu_atlas_plan_screen.hpp"
#include "trevanor/atlas/vizu_atlas_plans_section.hpp"
#include "trevanor/atlas/vizu_atlas_record_screen.hpp"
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

VizuAtlasDestinations vizuAtlasDestinations() {
    VizuAtlasRecordParts parts;
    parts.plansSection = [](const ostrakel::VizuAtlasText& tx,
                            const ostrakel::VizuAtlasRecord& record, bool summary,
                            VizuAtlasModel& model, QWidget* parent) -> QWidget* {
        const auto& bundle = model.bundle();
        if (!bundle.catalog || !bundle.plans) {
            return nullptr;
        }
        return new VizuAtlasPlansSection(tx, *bundle.catalog, record, *bundle.plans,
                                         ostrakel::VizuAtlas::plansView(&*bundle.plans, record.id),
                                         summary, model, parent);
    };
    parts.mapLink = &AtlasMapLink::make;
    parts.sourceRow = [](const ostrakel::VizuAtlasText& tx, const ostrakel::VizuAtlasSource& source,
                         int number, QWidget* parent) -> QWidget* {
        return new VizuAtlasSourceRow(tx, source, number, parent);
    };
    return [parts = std::move(parts)](const VizuAtlasRoute& route, VizuAtlasModel& model,
                                      const VizuAtlasScreenValues& values,
                                      QWidget* parent) -> QWidget* {
        if (route.kind == VizuAtlasRoute::Kind::record) {
            return vizuAtlasRecordDestination(route, model, values, parts, parent);
        }
        return vizuAtlasPlanOrSchemeScreen(route, model, values, parent);
    };
}

} // namespace trevanor
