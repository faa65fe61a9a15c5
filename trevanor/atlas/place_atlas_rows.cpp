// The atlas places that match the text of the place search, listed under its own suggestions.
#include "trevanor/atlas/place_atlas_rows.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"

#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/atlas/vizu_atlas_region.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Rebuild::q;

// Lists matching atlas places as buttons and reacts to a press. Each update searches the
// catalogue, drops the places already merged elsewhere and rebuilds the rows only if the remaining
// ids differ from those in ids_. A press then goes to the pick callback if there is one, else it
// opens a sheet, which is closed when the last row goes.
std::string placeLine(const ostrakel::VizuAtlasRecord& record, const std::string& region) {
    std::string out;
    const auto country =
        ostrakel::VizuAtlas::countryName(record.country, ostrakel::I18n::language());
    // An empty part leaves no stray comma: region "A" and country "B" give "A, B", and without a
    // region just "B".
    for (const std::string* part : {&region, &country}) {
        if (!part->empty()) {
            out += out.empty() ? *part : ", " + *part;
        }
    }
    return out;
}

} // namespace

PlaceAtlasRows::PlaceAtlasRows(const ostrakel::VizuAtlasCatalog* catalog,
                               ostrakel::Settings& defaults, OnPick onPick, QWidget* parent)
    : QWidget(parent), catalog_(catalog), defaults_(defaults), onPick_(std::move(onPick)),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("placeAtlasRows"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    // Hidden until update finds a row, so an empty list takes no room in a layout.
    setVisible(false);
}

void PlaceAtlasRows::update(const std::string& query, const std::set<std::string>& merged) {
    std::vector<ostrakel::VizuAtlasRecord> rows;
    for (auto& record : ostrakel::PlaceSuggest::atlasMatches(catalog_, query)) {
        if (!merged.contains(record.id)) {
            rows.push_back(std::move(record));
        }
    }
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const auto& record : rows) {
        ids.push_back(record.id);
    }
    // The order counts as well. A first search without matches also ends here, with the widget
    // still hidden.
    if (ids == ids_) {
        return; // same rows: keep the widgets, and the focus on them
    }
    ids_ = std::move(ids);
    Rebuild::clear(column_);
    if (rows.empty()) {
        // The sheet belongs to the rows and goes with the last of them.
        if (sheet_) {
            sheet_->reject();
        }
        setVisible(false);
        return;
    }

    const std::string lang = ostrakel::I18n::language();
    const auto tx = ostrakel::VizuAtlas::bundled().text(lang);
    auto* header = VizuPlaceParts::strong(q(tx("MENU")), this);
    header->setObjectName(QStringLiteral("placeAtlasHeader"));
    header->setTextFormat(Qt::PlainText);
    header->setContentsMargins(0, 4, 0, 0);
    column_->addWidget(header);

    const std::string ref = ostrakel::VizuAtlas::searchText(lang, "ref");
    for (const auto& record : rows) {
        const auto region = ostrakel::VizuAtlas::regionName(record.region, lang);
        // With a pick callback the second line says where the place lies and adds the search word;
        // without one it is region and country.
        const std::string second =
            onPick_ ? ostrakel::VizuPick::whereLine(record, lang) + " \u00B7 " + ref
                    : placeLine(record, region.text);
        auto* row = new VizuRowButton(q(record.name), q(second), this);
        row->setObjectName(q("placeAtlas-" + record.id));
        row->setAccessibleName(q(record.name));
        // The hint concerns the region's name, so it is set only where placeLine shows one that is
        // not in the interface language.
        if (!onPick_ && !region.inLanguage && !region.text.empty()) {
            row->setToolTip(q(ostrakel::I18n::text(ostrakel::TextId{31040})));
        }
        // Labels otherwise guess the format, and a name containing markup characters could be
        // drawn as rich text.
        for (auto* label : row->findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
        }
        // The id is copied into the handler, because rows ends with this call.
        connect(row, &QAbstractButton::clicked, this, [this, id = record.id] { pressed(id); });
        column_->addWidget(row);
    }
    setVisible(true);
}

void PlaceAtlasRows::pressed(const std::string& id) {
    if (onPick_) {
        onPick_(id);
        return;
    }
    openSheet(id);
}

void PlaceAtlasRows::openSheet(const std::string& id) {
    // A sheet that is still open is brought forward instead of a second one being made.
    if (sheet_) {
        sheet_->raise();
        return;
    }
    QDialog* dialog = vizuAtlasSheetDialog(defaults_, id, this);
    dialog->setObjectName(QStringLiteral("placeAtlasSheet"));
    // Stored before open, which returns at once, so that a later update can close the sheet.
    sheet_ = dialog;
    dialog->open();
}

} // namespace trevanor
