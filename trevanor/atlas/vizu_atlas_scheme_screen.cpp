// One catalogue scheme of an atlas place.
#include "trevanor/atlas/vizu_atlas_scheme_screen.hpp"

#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>

#include <algorithm>

namespace trevanor {

namespace {

// Shows one catalogue scheme as an image page with its caption, attribution, licence, links and
// notes. One constructor takes ids, looks up the place name and the scheme in the model and
// delegates to the other, which works on ready values. That one gives the base page its captions,
// sizes and a callable for the image, then adds the text lines and links. An id that is not found,
// or a bundle without a catalogue, still gives a page.
std::string schemePlaceName(const ostrakel::VizuAtlasBundle& bundle, const std::string& recordId) {
    const auto* record = bundle.catalog ? bundle.catalog->record(recordId) : nullptr;
    return record ? record->name : std::string();
}

ostrakel::VizuAtlasScheme schemeOrStandIn(const ostrakel::VizuAtlasBundle& bundle,
                                          const std::string& mapId) {
    if (const auto* map = bundle.catalog ? bundle.catalog->map(mapId) : nullptr) {
        return *map;
    }
    // Only the id is set and the other fields keep their defaults, so the page and its image
    // source still know which map was asked for.
    ostrakel::VizuAtlasScheme standIn;
    standIn.id = mapId;
    return standIn;
}

int schemePixels(std::int64_t size) {
    // Clamped before the narrowing cast, so a huge size cannot wrap round: 2400 stays 2400,
    // 3000000000 becomes 1048576 and -5 becomes -1.
    return static_cast<int>(std::clamp<std::int64_t>(size, -1, 1 << 20));
}

std::string schemeCaption(const ostrakel::VizuAtlasText& tx,
                          const ostrakel::VizuAtlasScheme& scheme) {
    return tx("SCHEME_CAPTION", scheme.authorsShort, scheme.year, scheme.figure);
}

} // namespace

VizuAtlasSchemeScreen::VizuAtlasSchemeScreen(VizuAtlasModel& model, const VizuAtlasScreenValues&,
                                             const std::string& recordId, const std::string& mapId,
                                             QWidget* parent, VizuAtlasImageSource images)
    : VizuAtlasSchemeScreen(model.bundle().text(ostrakel::I18n::language()),
                            schemePlaceName(model.bundle(), recordId),
                            schemeOrStandIn(model.bundle(), mapId), std::move(images), parent) {}

// The base is initialised before `scheme_`, so the captions, the sizes and the loader's own copy
// are all taken from `scheme` before it is moved into the member.
VizuAtlasSchemeScreen::VizuAtlasSchemeScreen(const ostrakel::VizuAtlasText& tx, std::string place,
                                             ostrakel::VizuAtlasScheme scheme,
                                             VizuAtlasImageSource images, QWidget* parent)
    : VizuAtlasImagePage(
          tx,
          {q(schemeCaption(tx, scheme)), q(place), QString(), schemePixels(scheme.width),
           schemePixels(scheme.height), q(schemeCaption(tx, scheme))},
          [scheme, images = std::move(images)] { return images.schemeImage(scheme); }, parent),
      scheme_(std::move(scheme)) {
    setObjectName(QStringLiteral("atlas-scheme-screen"));
    addLine(tx("ATTRIBUTION"), Style::headline);
    // The parameter has been moved from by now, so the body reads `scheme_` instead.
    auto* who = addLine(scheme_.attribution, Style::plain, "atlas-attribution");
    who->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addLine(tx("LICENCE", scheme_.licence), Style::bold, "atlas-licence-line");
    addLine(atlasKeyText(tx, ostrakel::VizuAtlas::changesArgs(scheme_)), Style::plain,
            "atlas-changes");
    // Targets and titles are separate lists in the same order, licence before article; a change to
    // one needs the same change in the other.
    addLinks({{"atlas-licence", scheme_.licenceUrl}, {"atlas-article", scheme_.sourceUrl}},
             {tx("LICENCE_OPEN"), tx("ARTICLE")});
    addLine(tx("SCALE_NOTE", scheme_.scaleBarOnSource), Style::caption, "atlas-scale");
    addLine(tx("DISCLAIMER"), Style::caption, "atlas-disclaimer");
}

} // namespace trevanor
