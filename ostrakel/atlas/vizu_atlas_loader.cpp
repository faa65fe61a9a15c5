// Loading the atlas layers from a resource bundle into one bundle value.
#include "ostrakel/atlas/vizu_atlas_loader.hpp"

#include "ostrakel/atlas/vizu_atlas_plans_reader.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/resource_bundle.hpp"

namespace ostrakel::VizuAtlas {

const ImagePins& allowedImages() {
    // The program ships no overview map image yet; a catalogue map entry is refused until its
    // file and digest are pinned here.
    static const ImagePins pins;
    return pins;
}

const ImagePins& planImages() {
    // No plan image is shipped yet; a plan of the mode "bundled" is refused until its file and
    // digest are pinned here.
    static const ImagePins pins;
    return pins;
}

VizuAtlasBundle loadBundle(const ResourceBundle& resources) {
    VizuAtlasBundle bundle;
    bundle.table =
        VizuAtlasText::fromData(resources.readBytes("vizu-atlas-text", "json").value_or(""), "ru");

    const auto catalogBytes = resources.readBytes("vizu-atlas-catalog", "json");
    if (!catalogBytes) {
        bundle.error = VizuAtlasError("missing", "vizu-atlas-catalog.json");
        return bundle;
    }
    try {
        bundle.catalog = parseCatalogData(*catalogBytes, allowedImages());
    } catch (const VizuAtlasError& error) {
        bundle.error = error;
        return bundle;
    }

    const auto visitBytes = resources.readBytes("vizu-atlas-visit", "json");
    if (!visitBytes || !ostrakel::detail::isValidUtf8(*visitBytes)) {
        bundle.visitError = "missing";
    } else {
        try {
            bundle.visit = parseVisit(*visitBytes, *bundle.catalog);
        } catch (const VizuAtlasError& error) {
            bundle.visitError = error.code();
        }
    }

    const auto plansBytes = resources.readBytes("vizu-atlas-plans", "json");
    if (!plansBytes || !ostrakel::detail::isValidUtf8(*plansBytes)) {
        bundle.plansError = "missing";
    } else {
        try {
            bundle.plans = parsePlans(*plansBytes, *bundle.catalog, planImages());
        } catch (const VizuAtlasError& error) {
            bundle.plansError = error.code();
        }
    }
    return bundle;
}

} // namespace ostrakel::VizuAtlas
