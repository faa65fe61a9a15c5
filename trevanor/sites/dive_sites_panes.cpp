// The dive sites screen's two regions: the sidebar with its controls and the map pane.
#include "trevanor/sites/dive_sites_support.hpp"
#include "trevanor/sites/dive_sites_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/platform/network_watch_qt.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/sites/list_detail_layout.hpp"
#include "trevanor/sites/map_source_menu.hpp"
#include "trevanor/sites/promo_cards_view.hpp"
#include "trevanor/sites/site_list_model.hpp"
#include "trevanor/sites/site_locator.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/sites/sites_text.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/util/settings.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>

namespace trevanor {
namespace {

using Catalog::text;
namespace Screen = SitesScreen;
using sites_support::offMain;
using sites_support::trimmed;
using sites_support::tx;

} // namespace

// Builds the sidebar from top to bottom and connects its controls to the view's state. The filter
// controls write one field each and call refreshAll; the place and public search buttons start the
// lookups; the list's buttons and menus go back from a row to its record by id. buildMapPane does
// the same for the map, whose moves set the centre that new sites and searches use. Several
// handlers use widgets created further down, so no control may be given a value before the whole
// sidebar stands.
QWidget* DiveSitesView::buildSidebar() {
    auto* side = new QWidget(this);
    side->setObjectName("sites.sidebar");
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    // Header: layer switch, add menu, help.
    auto* header = new QHBoxLayout;
    layerSites_ = new QToolButton(side);
    layerSites_->setObjectName("sites.layer.sites");
    layerSites_->setCheckable(true);
    layerCenters_ = new QToolButton(side);
    layerCenters_->setObjectName("sites.layer.centers");
    layerCenters_->setCheckable(true);
    // `clicked` answers the diver only: checking a button from code does not emit it, so setLayer
    // can set both buttons without being called again.
    connect(layerSites_, &QToolButton::clicked, this, [this] { setLayer(SiteLayer::sites); });
    connect(layerCenters_, &QToolButton::clicked, this, [this] { setLayer(SiteLayer::centers); });
    header->addWidget(layerSites_);
    header->addWidget(layerCenters_);
    header->addStretch(1);
    auto* add = new QToolButton(side);
    add->setObjectName("sites.add");
    // The button has no action of its own; a press opens the menu at once.
    add->setPopupMode(QToolButton::InstantPopup);
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setIcon(QIcon::fromTheme("list-add"));
    auto* menu = new QMenu(add);
    menu->setObjectName("sites.addMenu");
    auto* newSite = menu->addAction(QString());
    newSite->setObjectName("sites.add.site");
    connect(newSite, &QAction::triggered, this, [this] {
        // The centre is read when the entry is chosen, not when the menu is built. Rounding turns
        // 36.123456 into 36.12346, a step of about one metre in latitude.
        newSiteAt(Screen::round5(mapCenter_.first), Screen::round5(mapCenter_.second));
    });
    auto* newCenter = menu->addAction(QString());
    newCenter->setObjectName("sites.add.center");
    connect(newCenter, &QAction::triggered, this, [this] {
        newCenterAt(Screen::round5(mapCenter_.first), Screen::round5(mapCenter_.second));
    });
    menu->addSeparator();
    auto* fromLog = menu->addAction(QString());
    fromLog->setObjectName("sites.add.fromLog");
    connect(fromLog, &QAction::triggered, this,
            [this] { store_.siteState().importSitesFromLog(); });
    auto* importAction = menu->addAction(QString());
    importAction->setObjectName("sites.add.import");
    connect(importAction, &QAction::triggered, this, &DiveSitesView::importFile);
    exportAction_ = menu->addAction(QString());
    exportAction_->setObjectName("sites.add.export");
    connect(exportAction_, &QAction::triggered, this, &DiveSitesView::exportFile);
    add->setMenu(menu);
    header->addWidget(add);
    auto* help = new QToolButton(side);
    help->setObjectName("sites.help");
    help->setText("?");
    connect(help, &QToolButton::clicked, this,
            [this] { QMessageBox::information(this, tx(703), tx(701)); });
    header->addWidget(help);
    column->addLayout(header);
    header_ = header;
    addButton_ = add;
    helpButton_ = help;
    // A second header line that starts with nothing but a stretch: it shows nothing yet, and
    // widgets appended to it later stand at its right end.
    headerSpill_ = new QHBoxLayout;
    headerSpill_->addStretch(1);
    column->addLayout(headerSpill_);

    // Place search.
    auto* search = new QHBoxLayout;
    field_ = new QLineEdit(side);
    field_->setObjectName("sites.query");
    field_->setClearButtonEnabled(true);
    // textChanged also fires when code sets the text, so both ways pass through here. query_ is
    // written first because the lines below read it. The searched place belonged to the old text
    // and is dropped, while the reference point stays until it is cleared or replaced. The handler
    // needs tripRow_, which is created further down, so the field must stay untouched until then.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) {
        query_ = t.toStdString();
        searchedPlace_.reset();
        tripRow_->setVisible(trimmed(query_).empty() && !targets_.empty());
        // Blank text ends the search: the found sites go and the public search counts as not made.
        if (trimmed(query_).empty()) {
            found_.clear();
            publicSearched_ = false;
        }
        refreshAll();
    });
    connect(field_, &QLineEdit::returnPressed, this, &DiveSitesView::goToPlace);
    search->addWidget(field_, 1);
    searchButton_ = new QPushButton(side);
    searchButton_->setObjectName("sites.goToPlace");
    searchButton_->setIcon(QIcon::fromTheme("edit-find"));
    // An icon theme may lack the search icon; the button would then be blank, so it gets a sign as
    // its text.
    if (searchButton_->icon().isNull()) {
        searchButton_->setText(QString::fromUtf8("⌕"));
    }
    searchButton_->setMaximumWidth(36);
    connect(searchButton_, &QPushButton::clicked, this, &DiveSitesView::goToPlace);
    search->addWidget(searchButton_);
    locateButton_ = new QPushButton(side);
    locateButton_->setObjectName("sites.locate");
    connect(locateButton_, &QPushButton::clicked, this, [this] { locator_->request(); });
    search->addWidget(locateButton_);
    spinner_ = new QProgressBar(side);
    spinner_->setObjectName("sites.lookupProgress");
    // A range from 0 to 0 makes the bar show plain activity, as a lookup has no measurable
    // progress.
    spinner_->setRange(0, 0);
    spinner_->setMaximumWidth(48);
    spinner_->setTextVisible(false);
    search->addWidget(spinner_);
    cancelLookup_ = new QPushButton(side);
    cancelLookup_->setObjectName("sites.cancelLookup");
    // Only raises the flag of the newest lookup. Its count is given back later, when the answer
    // reaches fillPlaceFound and is dropped there.
    connect(cancelLookup_, &QPushButton::clicked, this, [this] {
        if (lookupCancel_) {
            lookupCancel_->cancel();
        }
    });
    search->addWidget(cancelLookup_);
    column->addLayout(search);

    notFoundButton_ = new QPushButton(side);
    notFoundButton_->setObjectName("sitesNotFound");
    connect(notFoundButton_, &QPushButton::clicked, this, [this] {
        // The button may be pressed only with a name at hand; without one there is nothing to
        // create.
        if (!notFound_) {
            return;
        }
        auto site = ostrakel::DiveSite{};
        // The failed search text becomes the name and the current map centre the position, since
        // the text gave none. The site is not stored here, the editor opens with it.
        site.name = *notFound_;
        site.latitude = Screen::round5(mapCenter_.first);
        site.longitude = Screen::round5(mapCenter_.second);
        showSiteEditor(site);
    });
    // The offer comes after a search by Return: its room is kept so the rows below stay put.
    auto keep = notFoundButton_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    notFoundButton_->setSizePolicy(keep);
    column->addWidget(notFoundButton_);

    // The start view's trips: a row of buttons, filled on display.
    tripRow_ = new QWidget(side);
    tripRow_->setObjectName("sites.tripTargets");
    auto* trips = new QHBoxLayout(tripRow_);
    trips->setContentsMargins(0, 0, 0, 0);
    // Starts hidden. The query's handler shows the row only while the field is blank and there are
    // targets to offer.
    tripRow_->hide();
    column->addWidget(tripRow_);

    // Public search.
    auto* publicRow = new QHBoxLayout;
    publicButton_ = new QPushButton(side);
    publicButton_->setObjectName("sites.searchPublic");
    publicButton_->setIcon(QIcon::fromTheme("applications-internet"));
    connect(publicButton_, &QPushButton::clicked, this, &DiveSitesView::searchPublic);
    publicRow->addWidget(publicButton_);
    publicProgress_ = new QLabel(side);
    publicProgress_->setObjectName("sites.publicProgress");
    publicRow->addWidget(publicProgress_);
    publicRow->addStretch(1);
    auto* attribution = new QLabel(side);
    attribution->setObjectName("sites.publicAttribution");
    attribution->setTextFormat(Qt::RichText);
    // The label opens the link itself, without going through setup_.openUrl.
    attribution->setOpenExternalLinks(true);
    // The attribution is put inside markup, so its special characters are escaped first; an
    // ampersand or an angle bracket would otherwise be read as HTML.
    attribution->setText(
        QStringLiteral("<a href=\"https://www.openstreetmap.org/copyright\">%1</a>")
            .arg(q(ostrakel::PublicSites::attribution).toHtmlEscaped()));
    QFont small = attribution->font();
    // A 10 point font becomes 8.5. The found note and the reference line below use the same font.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    attribution->setFont(small);
    publicRow->addWidget(attribution);
    column->addLayout(publicRow);
    foundNote_ = new QLabel(side);
    foundNote_->setObjectName("sites.foundFrom");
    foundNote_->setWordWrap(true);
    foundNote_->setFont(small);
    // The note comes when a search around a place answers, long after the Return that started
    // it: its room is kept too.
    auto keepNote = foundNote_->sizePolicy();
    keepNote.setRetainSizeWhenHidden(true);
    foundNote_->setSizePolicy(keepNote);
    column->addWidget(foundNote_);

    // Filters, radius and count.
    filterRow_ = new QHBoxLayout;
    favorites_ = new QCheckBox(side);
    favorites_->setObjectName("sites.favoritesOnly");
    // `toggled` fires for a change made by code as well as by a click, so favoritesOnly_ follows
    // the box either way. The dived box works alike.
    connect(favorites_, &QCheckBox::toggled, this, [this](bool on) {
        favoritesOnly_ = on;
        refreshAll();
    });
    dived_ = new QCheckBox(side);
    dived_->setObjectName("sites.divedOnly");
    connect(dived_, &QCheckBox::toggled, this, [this](bool on) {
        divedOnly_ = on;
        refreshAll();
    });
    radius_ = new QComboBox(side);
    radius_->setObjectName("sites.radius");
    // Keeps the mouse wheel from giving the box the focus when the pointer passes over it; Tab and
    // a click still do.
    radius_->setFocusPolicy(Qt::StrongFocus);
    radius_->setFixedWidth(150);
    // `activated` is emitted only for a choice by the diver, so filling the box or setting its
    // index from code does not call setRadiusKm. The value comes from the item's data, in
    // kilometres, and not from its text, which may be in miles: a step of 5 miles is about 8.05
    // km.
    connect(radius_, &QComboBox::activated, this,
            [this](int index) { setRadiusKm(radius_->itemData(index).toDouble()); });
    count_ = new QLabel(side);
    count_->setObjectName("sites.count");
    filterRow_->addWidget(favorites_);
    filterRow_->addWidget(dived_);
    column->addLayout(filterRow_);
    // The radius and the count go on the first line when it has room, else on a line of
    // their own.
    radiusRow_ = new QHBoxLayout;
    radiusRow_->addWidget(radius_);
    radiusRow_->addStretch(1);
    radiusRow_->addWidget(count_);
    column->addLayout(radiusRow_);

    auto* referenceRow = new QHBoxLayout;
    referenceRow->setSpacing(6);
    referenceLine_ = new QLabel(side);
    referenceLine_->setObjectName("sites.reference");
    // Names from a lookup are shown letter for letter; a name with angle brackets is not taken for
    // markup.
    referenceLine_->setTextFormat(Qt::PlainText);
    referenceLine_->setFont(small);
    referenceRow->addWidget(referenceLine_, 1);
    clearReference_ = new QToolButton(side);
    clearReference_->setObjectName("sites.clearReference");
    clearReference_->setText(QString::fromUtf8("✕"));
    clearReference_->setAutoRaise(true);
    // The point and its name go together, or the line would name a place the lists no longer
    // measure from. The text in the field and the searched place are left as they are.
    connect(clearReference_, &QToolButton::clicked, this, [this] {
        reference_.reset();
        referenceName_.reset();
        refreshAll();
    });
    // The clear button is taller than the line it ends: its room is kept while there is nothing
    // to clear, so the list does not drop when a place is gone to.
    auto keepClear = clearReference_->sizePolicy();
    keepClear.setRetainSizeWhenHidden(true);
    clearReference_->setSizePolicy(keepClear);
    referenceRow->addWidget(clearReference_);
    column->addLayout(referenceRow);

    // The cards get the same address opener as the maps link, so one hook in the setup covers
    // both.
    column->addWidget(new PromoCardsView(store_, side, setup_.openUrl));

    empty_ = new QLabel(side);
    empty_->setObjectName("sites.empty");
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    column->addWidget(empty_);
    list_ = new QListView(side);
    list_->setObjectName("sites.list");
    // Model and delegate have the list as parent because setModel and setItemDelegate do not take
    // ownership.
    listModel_ = new SiteListModel(list_);
    delegate_ = new SiteListDelegate(list_);
    list_->setModel(listModel_);
    list_->setItemDelegate(delegate_);
    // Headers, own and found records share the list and may differ in height, so the view has to
    // ask for the size of each row.
    list_->setUniformItemSizes(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right press opens the row's menu without selecting it: selecting moves the map and
    // re-sorts the list, which would put another row under the pointer.
    list_->viewport()->installEventFilter(this);
    list_->setMouseTracking(false);
    // Handles the button of a row by the row's kind. `r` refers into the model's rows, and adding
    // a record can rebuild them, so nothing may be read from `r` after an add. Each branch that
    // adds returns at once.
    delegate_->onButton = [this](int row) {
        const auto& r = listModel_->rows()[static_cast<std::size_t>(row)];
        // Headers come first because their ids are words such as "found", which are not UUIDs and
        // would end at the parse below. A header's button adds its whole section.
        if (r.kind == SiteListRow::Kind::header) {
            if (r.id == "found") {
                addAllFound();
            } else if (r.id == "foundCenters") {
                std::vector<ostrakel::DiveCenter> all;
                // Takes the listed centres, not all of foundCenters_, and gathers them into one
                // call to the store.
                for (const auto& near : visibleFoundCenters()) {
                    all.push_back(near.center);
                }
                store_.siteState().addPublicCenters(all);
            }
            return;
        }
        const auto id = ostrakel::Uuid::parse(r.id.toStdString());
        if (!id) {
            return;
        }
        if (r.kind == SiteListRow::Kind::found) {
            for (const auto& site : found_) {
                if (site.id == *id) {
                    addFound(site);
                    return;
                }
            }
        } else if (r.kind == SiteListRow::Kind::foundCenter) {
            // Searched by id and not by row number: the rows also hold headers and other records,
            // so a row's number is no index into foundCenters_.
            for (const auto& center : foundCenters_) {
                if (center.id == *id) {
                    store_.siteState().addPublicCenters({center});
                    return;
                }
            }
        }
    };
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would hang on the old one and report nothing.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { listSelectionChanged(); });
    connect(list_, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        // The signal's point is in viewport coordinates for a scrolling view. indexAt expects the
        // same, and the menu's place on the screen is therefore mapped from the viewport. A press
        // below the last row gives an invalid index and no menu.
        const auto index = list_->indexAt(at);
        if (!index.isValid()) {
            return;
        }
        const auto& r = listModel_->rows()[static_cast<std::size_t>(index.row())];
        // Headers and found records have no menu: its entries edit, mark or delete a stored site.
        if (r.kind != SiteListRow::Kind::own) {
            return;
        }
        const auto id = ostrakel::Uuid::parse(r.id.toStdString());
        for (const auto& site : ownSites_) {
            if (id && site.id == *id) {
                // exec waits in its own event loop, during which ownSites_ may be replaced. The
                // entries therefore hold a copy of the site, and the loop is left right after the
                // menu closes.
                QMenu rowMenu(this);
                rowMenu.setObjectName("sites.rowMenu");
                rowMenu.addAction(tx(651), this, [this, site] { applying(site); });
                rowMenu.addAction(tx(619), this, [this, site] { editSite(site); });
                // The entry's text follows the state at opening, 646 for a favourite and 645 for
                // any other site; the action is the same toggle.
                rowMenu.addAction(tx(site.favorite ? 646 : 645), this,
                                  [this, site] { store_.siteState().toggleFavorite(site); });
                rowMenu.addAction(tx(556), this, [this, site] { confirmDeleteSite(site); });
                rowMenu.exec(list_->viewport()->mapToGlobal(at));
                return;
            }
        }
    });
    auto* lower = new QWidget(side);
    lower->setObjectName("sites.listAndDetail");
    detailArea_ = new QScrollArea(lower);
    detailArea_->setObjectName("sites.detailArea");
    detailArea_->setWidgetResizable(true);
    detailArea_->setFrameShape(QFrame::NoFrame);
    detailArea_->hide();
    // The detail shows whole when it fits beside a list of a few rows: its buttons come last.
    detailColumn_ = new ListDetailLayout(list_, detailArea_, 8 * list_->fontMetrics().height(),
                                         column->spacing() > 0 ? column->spacing() : 8, lower);
    // The one row with a stretch factor: list and detail take the height the rows above leave
    // over.
    column->addWidget(lower, 1);
    // The splitter or window can change the width only between these bounds.
    side->setMinimumWidth(360);
    side->setMaximumWidth(560);
    return side;
}

// Puts the map and its source menu into the same grid cell, so the menu lies over the map's top
// right corner and takes no room from it.
QWidget* DiveSitesView::buildMapPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName("sites.mapPane");
    auto* stack = new QGridLayout(pane);
    stack->setContentsMargins(0, 0, 0, 0);
    map_ = new SlippyMap(store_.places().tileCache(), pane);
    map_->setTilesShown(osmMap());
    // Done before `moved` is connected, so setting the first region does not run refreshAll while
    // the screen is still being built.
    map_->showRegion({mapCenter_.first, mapCenter_.second}, 66'000);
    stack->addWidget(map_, 0, 0);
    sourceMenu_ = new MapSourceMenu(store_.defaults(), maps_, pane);
    stack->addWidget(sourceMenu_, 0, 0, Qt::AlignTop | Qt::AlignRight);
    // One switch for the whole application: the menu's choice reaches the map pictures and
    // the cards through the state, and a choice made in a card reaches this map and its menu.
    connect(sourceMenu_, &MapSourceMenu::osmChanged, this,
            [this] { store_.siteMaps().osmPreferenceWritten(); });
    // `this` is the context object, so the connection ends with the view although the state can
    // live on.
    connect(&store_.siteMaps(), &SiteMapState::osmChanged, this, [this](bool on) {
        map_->setTilesShown(on);
        rebuildPins();
        sourceMenu_->refresh();
    });
    // Keeps mapCenter_ equal to what the map shows. The lists must be refreshed then, because
    // without a reference point their distances are measured from the centre.
    connect(map_, &SlippyMap::moved, this, [this] {
        const auto c = map_->center();
        mapCenter_ = {c.latitude, c.longitude};
        refreshAll();
    });
    // A pin carries its record's UUID as text, and the current layer decides whether that is a
    // centre or a site. An id that does not parse is ignored.
    connect(map_, &SlippyMap::pinClicked, this, [this](const QString& id) {
        const auto uuid = ostrakel::Uuid::parse(id.toStdString());
        if (!uuid) {
            return;
        }
        if (layer_ == SiteLayer::centers) {
            // The found centres are tried first, as they are not yet stored; an id that matches
            // none of them is passed to selectCenter. In the sites layer a click only selects.
            for (const auto& near : visibleFoundCenters()) {
                if (near.center.id == *uuid) {
                    // A found centre's pin adds it at once.
                    store_.siteState().addPublicCenters({near.center});
                    return;
                }
            }
            selectCenter(*uuid);
        } else {
            selectSite(*uuid);
        }
    });
    // The point under the pointer is passed on as the map reports it, whereas the sidebar's add
    // menu uses the rounded map centre. `global` is a screen position, which is what exec expects.
    connect(map_, &SlippyMap::pointMenuRequested, this,
            [this](double latitude, double longitude, QPoint global) {
                QMenu menu(this);
                menu.setObjectName("sites.mapMenu");
                // The layer is read when the menu opens, so it offers the kind of record that the
                // screen is showing at that moment.
                if (layer_ == SiteLayer::sites) {
                    menu.addAction(tx(SitesText::newSiteHere), this,
                                   [this, latitude, longitude] { newSiteAt(latitude, longitude); });
                } else {
                    menu.addAction(tx(SitesText::newCenterHere), this, [this, latitude, longitude] {
                        newCenterAt(latitude, longitude);
                    });
                }
                menu.exec(global);
            });
    return pane;
}

} // namespace trevanor
