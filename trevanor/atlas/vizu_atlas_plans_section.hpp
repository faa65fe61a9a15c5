// The published plans of one atlas place (a short summary of how well plans cover it, or the
// list of its plans with their facts, rights, links and provenance), and one numbered source
// of a place's citation list.
#pragma once

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QWidget>

#include <optional>

namespace trevanor {

class VizuAtlasModel;

/// Read-only. `view` is the place's entry of `plans` as the core computes it. Without an entry
/// the summary form shows nothing; an entry without plans shows nothing in the list form. Such
/// an empty section is hidden. Opening a plan or a catalogue map pushes onto `model`; web
/// addresses are offered only when they are safe to hand to the browser.
class VizuAtlasPlansSection : public QWidget {
    Q_OBJECT
public:
    VizuAtlasPlansSection(ostrakel::VizuAtlasText tx, const ostrakel::VizuAtlasCatalog& catalog,
                          const ostrakel::VizuAtlasRecord& record,
                          const ostrakel::VizuAtlasPlans& plans,
                          std::optional<ostrakel::VizuAtlasPlansView> view, bool summary,
                          VizuAtlasModel& model, QWidget* parent = nullptr);
};

/// One row of a place's citation list: "[number] title", a link only for a safe web address.
/// The host names the row "atlas-source-" + the source's id.
class VizuAtlasSourceRow : public QWidget {
    Q_OBJECT
public:
    VizuAtlasSourceRow(const ostrakel::VizuAtlasText& tx, const ostrakel::VizuAtlasSource& source,
                       int number, QWidget* parent = nullptr);
};

} // namespace trevanor
