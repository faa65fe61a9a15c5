// One shipped plan of an atlas place.
#include "trevanor/atlas/vizu_atlas_plan_screen.hpp"

#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"
#include "trevanor/atlas/vizu_atlas_zoomer.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>

#include <algorithm>

namespace trevanor {

namespace {

// Builds the page for one plan by looking up the place and plan in the bundle, passing title, size
// and an image loader to the base page, then adding the attribution lines and links below. Lookups
// that fail don't stop the screen: an unknown place gives an empty name and an unknown plan gives
// an item carrying only its id. The public constructor does the lookups and delegates to the
// private one, which needs no model.
std::string placeName(const ostrakel::VizuAtlasBundle& bundle, const std::string& recordId) {
    const auto* record = bundle.catalog ? bundle.catalog->record(recordId) : nullptr;
    return record ? record->name : std::string();
}

// Only id and title are filled in, so the optional fields stay unset, and without a `file` the
// image loader returns a null image.
ostrakel::VizuAtlasPlanItem planOrStandIn(const ostrakel::VizuAtlasBundle& bundle,
                                          const std::string& recordId, const std::string& planId) {
    if (auto found = VizuAtlasPlanScreen::find(bundle, recordId, planId)) {
        return *found;
    }
    ostrakel::VizuAtlasPlanItem standIn;
    standIn.id = planId;
    standIn.title = planId;
    return standIn;
}

// An absent size becomes 1. Present ones are clamped before the cast, so the 64-bit value always
// fits an int: 5000000 becomes 1048576 and -40 becomes -1.
int planPixels(const std::optional<std::int64_t>& size) {
    if (!size) {
        return 1;
    }
    return static_cast<int>(std::clamp<std::int64_t>(*size, -1, 1 << 20));
}

} // namespace

std::optional<ostrakel::VizuAtlasPlanItem>
VizuAtlasPlanScreen::find(const ostrakel::VizuAtlasBundle& bundle, const std::string& recordId,
                          const std::string& planId) {
    const auto view =
        ostrakel::VizuAtlas::plansView(bundle.plans ? &*bundle.plans : nullptr, recordId);
    if (view) {
        for (const auto& item : view->plans) {
            if (item.id == planId) {
                // Returned by value, so the screen keeps its own copy of the plan.
                return item;
            }
        }
    }
    return std::nullopt;
}

// Texts are taken in the language current at construction; the screen holds no reference to the
// model to fetch them again.
VizuAtlasPlanScreen::VizuAtlasPlanScreen(VizuAtlasModel& model, const VizuAtlasScreenValues&,
                                         const std::string& recordId, const std::string& planId,
                                         QWidget* parent, VizuAtlasImageSource images)
    : VizuAtlasPlanScreen(
          model.bundle().text(ostrakel::I18n::language()), placeName(model.bundle(), recordId),
          planOrStandIn(model.bundle(), recordId, planId), std::move(images), parent) {}

// The base class is initialised before `plan_`, so its arguments can still read `plan` ahead of
// the move in the last initialiser. The loader captures its own copy of `file` and doesn't refer
// to the screen.
VizuAtlasPlanScreen::VizuAtlasPlanScreen(const ostrakel::VizuAtlasText& tx, std::string place,
                                         ostrakel::VizuAtlasPlanItem plan,
                                         VizuAtlasImageSource images, QWidget* parent)
    : VizuAtlasImagePage(
          tx,
          {q(plan.title), q(place), q(tx("PLAN_EMBEDDED")).toUpper(), planPixels(plan.width),
           planPixels(plan.height), q(tx(plan.kind) + ": " + plan.title)},
          [file = plan.file, images = std::move(images)] {
              return file ? images.planImage(*file) : QImage();
          },
          parent),
      plan_(std::move(plan)) {
    setObjectName(QStringLiteral("atlas-plan-screen"));
    // Runs in the body because it reads `plan_`, which is set only after the base page has been
    // built.
    attribution(tx);
}

void VizuAtlasPlanScreen::attribution(const ostrakel::VizuAtlasText& tx) {
    addLine(tx("ATTRIBUTION"), Style::headline);
    auto* who = addLine(plan_.attribution.value_or(""), Style::plain, "atlas-attribution");
    who->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A plan without a licence still gets this line, with a text saying so, whereas a missing
    // derivation below leaves its line out.
    addLine(tx("LICENCE", plan_.licence ? *plan_.licence : tx("PLAN_LICENCE_NONE")), Style::bold,
            "atlas-licence-line");
    if (plan_.derivation) {
        addLine(tx("PLAN_DERIVATION", *plan_.derivation), Style::plain, "atlas-derivation");
    }
    // A bad landing address hides the link rather than falling back to the direct file.
    addLinks({{"atlas-licence", plan_.licenceUrl},
              {"atlas-article", plan_.landingUrl ? plan_.landingUrl : plan_.directUrl}},
             {tx("LICENCE_OPEN"), tx("PLAN_SOURCE_PAGE")});
    addLine(tx("PLAN_VIEW_NOTE"), Style::caption, "atlas-plan-view-note");
    addLine(tx("DISCLAIMER"), Style::caption, "atlas-disclaimer");
}

} // namespace trevanor
