// The screens the atlas sheet pushes for its destinations: records, plans and schemes.
#include "trevanor/atlas/vizu_atlas_destinations.hpp"

#include "trevanor/atlas/atlas_community_model.hpp"
#include "trevanor/atlas/atlas_community_section.hpp"
#include "trevanor/atlas/atlas_map_screen.hpp"
#include "trevanor/atlas/vizu_atlas_plan_screen.hpp"
#include "trevanor/atlas/vizu_atlas_plans_section.hpp"
#include "trevanor/atlas/vizu_atlas_record_screen.hpp"
#include "trevanor/atlas/vizu_atlas_scheme_screen.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"

#include <QDialog>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

// Turns an atlas route into the widget that shows it, and builds atlas sheets with that mapping in
// place. vizuAtlasDestinations() returns one callable: record routes go to the record screen
// together with the factories gathered beforehand, plan and scheme routes come to this function.
// The viewer and the dialog below both hand that callable to a VizuAtlasSheet over the bundled
// atlas; they differ in who owns the sheet and what closing does. A null result means the route
// has no screen, so callers must allow for it.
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
        // The plan is looked up under its record, so an item id that belongs to another record
        // gives no screen. Checking before construction spares the screen from having to handle a
        // missing plan.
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
        // Both catalogue and plans are optional in the bundle. They are tested before the
        // dereferences below, and a null result leaves the section out of the card.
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
    // The community block shows only where the application made the feed model.
    if (AtlasCommunityModel* community = AtlasCommunityModel::installed()) {
        parts.communitySection = atlasCommunitySectionFactory(*community);
    }
    return [parts = std::move(parts)](const VizuAtlasRoute& route, VizuAtlasModel& model,
                                      const VizuAtlasScreenValues& values,
                                      QWidget* parent) -> QWidget* {
        if (route.kind == VizuAtlasRoute::Kind::record) {
            return vizuAtlasRecordDestination(route, model, values, parts, parent);
        }
        return vizuAtlasPlanOrSchemeScreen(route, model, values, parent);
    };
}

AtlasSchemeProfileFor::Viewer vizuAtlasViewer(ostrakel::Settings& defaults) {
    // The settings are captured by reference, so they must outlive the viewer and the sheets it
    // makes.
    return [&defaults](const std::string& start, std::function<void()> close,
                       QWidget* parent) -> QWidget* {
        auto* sheet = new VizuAtlasSheet(
            {.bundle = ostrakel::VizuAtlas::bundled(),
             .defaults = defaults,
             .start = start,
             .embedded = false,
             .values = {.cardAction = std::nullopt, .close = close, .mapHost = std::nullopt},
             .destinations = vizuAtlasDestinations()},
            parent);
        // The setup above has already taken its own copy of the close function, so moving it here
        // is fine; moving it earlier would hand the sheet's screens an empty one.
        QObject::connect(sheet, &VizuAtlasSheet::closeRequested, sheet, [close = std::move(close)] {
            if (close) {
                close();
            }
        });
        return sheet;
    };
}

QDialog* vizuAtlasSheetDialog(ostrakel::Settings& defaults, std::string start, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    // reject() also deletes the dialog through this flag, so a caller that keeps the pointer
    // should hold it in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    // Screens that close the atlas close this window.
    VizuAtlasSheet::Setup setup{.bundle = ostrakel::VizuAtlas::bundled(),
                                .defaults = defaults,
                                .start = std::move(start),
                                .embedded = false,
                                .destinations = vizuAtlasDestinations()};
    // Set before the setup is moved into the sheet. The bare pointer holds because the sheet is a
    // child of the dialog and goes with it.
    setup.values.close = [dialog] { dialog->reject(); };
    auto* sheet = new VizuAtlasSheet(std::move(setup), dialog);
    QObject::connect(sheet, &VizuAtlasSheet::closeRequested, dialog, &QDialog::reject);
    column->addWidget(sheet);
    dialog->resize(sheet->size());
    return dialog;
}

} // namespace trevanor
