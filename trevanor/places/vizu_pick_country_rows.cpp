// The cave picker's rows by country and region: the diver's own caves, then the atlas caves of
// the chosen country and region.
#include "trevanor/places/vizu_pick_country_rows.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/places/vizu_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::VizuPick::What;
using Rebuild::q;
namespace Parts = VizuPlaceParts;

// Draws a column of rows from one selection and redraws all of it after a change. The constructor
// loads the selection before the first rebuild(), which reads it to decide how much to show. A
// choice in a combo box or a click on an atlas row goes through apply(), which steps and saves the
// selection, and then through rebuild(), so the order of these two matters. A click on an own cave
// skips both and goes straight to its callback.
QString optionLabel(const ostrakel::VizuPick::Option& option) {
    return q(option.label) + QStringLiteral(" \u00B7 ") + QString::number(option.count);
}

// The first entry carries an empty value and so stands for no choice; the others show label and
// count but hold the bare value as item data, which is what the handlers read back.
QComboBox* picker(const QString& name, const QString& firstEntry,
                  const std::vector<ostrakel::VizuPick::Option>& options,
                  const std::string& current, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem(firstEntry, QString());
    for (const auto& option : options) {
        box->addItem(optionLabel(option), q(option.value));
    }
    // findData gives -1 for a value that is not in the list, and index -1 would leave the box
    // blank, so the first entry is taken instead. With two options and the second one current, the
    // index is 2.
    const int at = box->findData(q(current));
    box->setCurrentIndex(at < 0 ? 0 : at);
    return box;
}

} // namespace

VizuPickCountryRows::VizuPickCountryRows(std::vector<ostrakel::DiveSite> own,
                                         const ostrakel::VizuAtlasBundle& atlas,
                                         ostrakel::Settings& defaults, OnOwn onOwn, OnAtlas onAtlas,
                                         QWidget* parent)
    : QWidget(parent), own_(std::move(own)), atlas_(atlas), defaults_(defaults),
      onOwn_(std::move(onOwn)), onAtlas_(std::move(onAtlas)) {
    setObjectName("vizuPick.countryRows");
    sel_ = ostrakel::VizuPick::selection(atlas_.catalog ? &*atlas_.catalog : nullptr, defaults_);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Filters first, then sorts by the collation rules of the language rather than by bytes. The sort
// is stable, so caves whose names compare equal keep the order in which they came in.
std::vector<ostrakel::DiveSite>
VizuPickCountryRows::ownCaves(const std::vector<ostrakel::DiveSite>& own, const std::string& lang) {
    std::vector<ostrakel::DiveSite> caves;
    std::copy_if(own.begin(), own.end(), std::back_inserter(caves), ostrakel::VizuSites::isVizu);
    const QCollator collator{QLocale(q(lang))};
    std::stable_sort(caves.begin(), caves.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(q(a.name), q(b.name)) < 0;
    });
    return caves;
}

void VizuPickCountryRows::apply(What what, const std::string& value) {
    sel_ = ostrakel::VizuPick::step(sel_, what, value);
    ostrakel::VizuPick::save(sel_, defaults_);
}

void VizuPickCountryRows::rebuild() {
    const std::string lang = ostrakel::I18n::language();
    const auto text = [&lang](std::string_view key) {
        return q(ostrakel::VizuPick::text(key, lang));
    };
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(6);

    const auto caves = ownCaves(own_, lang);
    if (!caves.empty()) {
        auto* header = Parts::strong(text("mine"), content_);
        header->setObjectName("vizuPick.mine");
        column->addWidget(header);
        for (const auto& site : caves) {
            auto* row = new VizuRowButton(q(site.name), q(site.region), content_);
            row->setObjectName(q("vizuPick.own-" + site.id.lowercaseText()));
            // The site is captured by value, since the sorted list is local to rebuild() and gone
            // by the time of a click.
            connect(row, &QAbstractButton::clicked, this, [this, site] {
                if (onOwn_) {
                    onOwn_(site);
                }
            });
            column->addWidget(row);
        }
    }

    if (!atlas_.catalog) {
        return;
    }
    const auto& catalog = *atlas_.catalog;
    auto* form = new QFormLayout;
    auto* country = picker("vizuPick.country", text("chooseCountry"),
                           ostrakel::VizuPick::countries(catalog, lang), sel_.country, content_);
    form->addRow(text("country"), country);
    // Without a country the list is empty, so the region box holds just its first entry and is
    // disabled below.
    const auto regions = sel_.country.empty()
                             ? std::vector<ostrakel::VizuPick::Option>{}
                             : ostrakel::VizuPick::regions(catalog, sel_.country, lang);
    auto* region = picker("vizuPick.region", text("allRegions"), regions, sel_.region, content_);
    region->setEnabled(!sel_.country.empty());
    form->addRow(text("region"), region);
    column->addLayout(form);
    // The activated signal reports choices by the user, not an index set in code, so filling the
    // boxes cannot start another round. The value is read from the box before rebuild() replaces
    // it.
    connect(country, &QComboBox::activated, this, [this, country](int index) {
        apply(What::country, country->itemData(index).toString().toStdString());
        rebuild();
    });
    connect(region, &QComboBox::activated, this, [this, region](int index) {
        apply(What::region, region->itemData(index).toString().toStdString());
        rebuild();
    });

    if (sel_.country.empty()) {
        auto* hint = Parts::caption(text("hint"), content_);
        hint->setObjectName("vizuPick.hint");
        column->addWidget(hint);
        return;
    }
    // The count is shown for an empty result too, with the line for no caves under it.
    const auto records = ostrakel::VizuPick::caves(catalog, sel_.country, sel_.region);
    auto* count = Parts::strong(
        q(ostrakel::VizuPick::text("caves", lang, static_cast<std::int64_t>(records.size()))),
        content_);
    count->setObjectName("vizuPick.count");
    column->addWidget(count);
    if (records.empty()) {
        auto* none = Parts::secondary(text("none"), content_);
        none->setObjectName("vizuPick.none");
        column->addWidget(none);
    }
    const std::string ref = ostrakel::VizuAtlas::searchText(lang, "ref");
    for (const auto& record : records) {
        auto* row = new VizuRowButton(
            q(ostrakel::VizuPick::rowTitle(record)),
            q(ostrakel::VizuPick::whereLine(record, lang) + " \u00B7 " + ref), content_);
        row->setObjectName(q("vizuPick.row-" + record.id));
        row->setCheckable(true);
        // Set from the selection, as is the property, so the mark after a redraw follows what was
        // saved and not the toggling a checkable button does by itself.
        row->setChecked(sel_.vizu == record.id);
        row->setProperty("selected", sel_.vizu == record.id);
        const std::string id = record.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            apply(What::vizu, id);
            // The callback may close these rows: the id is copied before it runs.
            const auto onAtlas = onAtlas_;
            // Redrawn before the callback, because this widget may be gone after it.
            rebuild();
            if (onAtlas) {
                onAtlas(id);
            }
        });
        column->addWidget(row);
    }
}

} // namespace trevanor
