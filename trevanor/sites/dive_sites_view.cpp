// The dive sites screen: its state, hooks, selection, lists, pins and sheets.
#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/sites/dive_sites_support.hpp"
#include "trevanor/sites/list_detail_layout.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/platform/network_watch_qt.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/sites/map_source_menu.hpp"
#include "trevanor/sites/promo_cards_view.hpp"
#include "trevanor/sites/site_list_model.hpp"
#include "trevanor/sites/site_locator.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/sites/sites_text.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_promos.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/text/distance_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"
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
#include <set>

namespace trevanor {
namespace {

using Catalog::text;
namespace Screen = SitesScreen;

using sites_support::offMain;
using sites_support::trimmed;
using sites_support::tx;

} // namespace

// Builds the screen in a fixed order: copies of the store's data first, then the widgets, then the
// hooks whose handlers touch those widgets. Entries in `setup_` win over the platform's or the
// store's own services. List, pins and detail are left for the first showEvent to fill.
DiveSitesView::DiveSitesView(Store& store, ToPlanner toPlanner, Setup setup, QWidget* parent)
    : QWidget(parent), store_(store), toPlanner_(std::move(toPlanner)), setup_(std::move(setup)) {
    setObjectName("page.sites");
    // The filters work on these copies, not on the store. They are renewed only in the
    // Store::changed handler below, so a change that raises no signal would stay unseen here.
    ownSites_ = store_.siteState().sites();
    ownCenters_ = store_.siteState().centers();
    net_ = setup_.network;
    if (!net_) {
        net_ = std::make_shared<QtNetworkWatch>();
    }
    maps_ = setup_.maps ? setup_.maps : store_.siteMaps().sharedModel();
    locator_ = new SiteLocator(
        setup_.position ? std::move(setup_.position) : desktopPositionSource(), this);
    // A position fix becomes the reference point. It is stored before refreshAll because origin()
    // prefers it to the map centre, and distances, filters and the circle are all taken from
    // there.
    connect(locator_, &SiteLocator::fixed, this, [this] {
        if (const auto& at = locator_->coordinate()) {
            reference_ = *at;
            referenceName_ = ostrakel::I18n::text(648);
            moveCamera(*at, Screen::spanMeters(radiusKm_));
            refreshAll();
        }
    });
    connect(locator_, &SiteLocator::failed, this,
            [this](const QString&) { store_.say(locator_->failure()); });
    connect(locator_, &SiteLocator::busyChanged, this, [this] { updateControls(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = buildSidebar();
    row->addWidget(sidebar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    row->addWidget(buildMapPane(), 1);

    // The watch may outlive this view, so the observer holds a QPointer and not a bare `this`. The
    // token it returns is what the destructor gives back to forget().
    netToken_ = net_->observe([self = QPointer<DiveSitesView>(this)](bool online) {
        if (self) {
            self->sourceMenu_->setOnline(online);
            if (online) {
                // A briefing that failed while offline is looked up again on the next selection.
                std::erase_if(self->briefing_, [](const auto& entry) { return !entry.second; });
            }
        }
    });
    // Sets the present state by hand, so that the menu does not depend on a later change to learn
    // whether the network is up.
    sourceMenu_->setOnline(net_->online());
    if (maps_ == store_.siteMaps().sharedModel()) {
        // The state's shared model announces through the state; its own hook stays the state's.
        connect(&store_.siteMaps(), &SiteMapState::changed, this,
                [this] { sourceMenu_->refresh(); });
    } else if (maps_) {
        // The hook only posts to the main thread. The pointer is tested inside the posted call,
        // since the view can be destroyed between the posting and the moment the call runs.
        maps_->setOnChange([self = QPointer<DiveSitesView>(this)] {
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    if (self) {
                        self->sourceMenu_->refresh();
                    }
                },
                Qt::QueuedConnection);
        });
    }
    // Copies are renewed before anything is recomputed, because refreshDives counts dives against
    // `ownSites_` and refreshAll filters it. A log change also needs refreshDives, as the dive
    // counts and the spots both come from the log.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::sites) {
            ownSites_ = store_.siteState().sites();
        } else if (field == Store::Field::centers) {
            ownCenters_ = store_.siteState().centers();
        }
        if (field == Store::Field::sites || field == Store::Field::log) {
            refreshDives();
            refreshAll();
        } else if (field == Store::Field::centers) {
            refreshAll();
        } else if (field == Store::Field::pendingLink) {
            consumeLink();
        } else if (field == Store::Field::units) {
            refreshAll();
        }
    });
    // The trip buttons are rebuilt by force here: their targets can be equal to the old ones while
    // the heading still stands in the former language. Before the first show there is nothing to
    // retitle.
    connect(&store_, &Store::languageChanged, this, [this] {
        store_.promoCards().loadPromo();
        if (shownOnce_) {
            refreshTripTargets(true);
        }
        refreshAll();
    });
    connect(&store_.trips().tripUI(), &TripUI::changed, this, [this] {
        if (shownOnce_) {
            refreshTripTargets();
        }
    });
}

// Cuts the ties that could call back into a dead view: running lookups are cancelled, the map
// model's hook is emptied and the network observer is dropped.
DiveSitesView::~DiveSitesView() {
    *alive_ = false;
    if (lookupCancel_) {
        lookupCancel_->cancel();
    }
    if (publicCancel_) {
        publicCancel_->cancel();
    }
    // Only a model handed in through the setup had its hook set by this view. Clearing the hook of
    // the shared model would silence the state that owns it.
    if (maps_ && maps_ != store_.siteMaps().sharedModel()) {
        maps_->setOnChange({});
    }
    net_->forget(netToken_);
}

// A client given in the setup wins. Otherwise the store supplies one for the setup's services, and
// geocoder() below passes that same choice on to its lookups.
ostrakel::PlaceHttp DiveSitesView::http() const {
    return setup_.http ? *setup_.http : store_.places().placeHttp(setup_.services);
}

std::shared_ptr<ostrakel::Geocoder> DiveSitesView::geocoder() const {
    return setup_.geocoder ? setup_.geocoder : store_.places().geocoder(setup_.services, http());
}

bool DiveSitesView::osmMap() const {
    return store_.defaults().boolValue(ostrakel::SiteMaps::osmPreferenceKey).value_or(false);
}

// The point that distances are measured from: the reference if there is one, else the map centre.
// Moving the map therefore changes the distances only while no reference is set.
Screen::Coordinate DiveSitesView::origin() const {
    return reference_ ? *reference_ : mapCenter_;
}

// The values are matched to the fields of Screen::Filters by position, so their order here has to
// follow the struct.
Screen::Filters DiveSitesView::filters() const {
    return {query_, searchedPlace_, favoritesOnly_, divedOnly_, radiusKm_, origin()};
}

std::vector<ostrakel::DiveSites::Near> DiveSitesView::visibleSites() const {
    return Screen::visibleSites(ownSites_, filters(), dives_);
}

// Found sites are checked against the saved ones and measured from origin(), but they do not
// receive the search text, the radius or the favourite and dived switches. visibleFoundCenters
// works the same way.
std::vector<ostrakel::DiveSites::Near> DiveSitesView::visibleFound() const {
    return Screen::visibleFound(found_, ownSites_, origin());
}

std::vector<ostrakel::DiveSites::NearCenter> DiveSitesView::visibleCenters() const {
    return Screen::visibleCenters(ownCenters_, filters());
}

std::vector<ostrakel::DiveSites::NearCenter> DiveSitesView::visibleFoundCenters() const {
    return Screen::visibleFoundCenters(foundCenters_, ownCenters_, origin());
}

// Puts the radius box and the count beside the two switches if all four fit, else on a row of
// their own. With widths of 110, 90, 100 and 40 plus 32 for gaps, 372 is needed: a width of 400
// gives one line, 340 gives two.
void DiveSitesView::arrangeFilters(int width) {
    const int needed = favorites_->sizeHint().width() + dived_->sizeHint().width() +
                       radius_->width() + count_->sizeHint().width() + 4 * 8;
    const bool oneLine = needed <= width;
    // The present arrangement is read from the layout itself, so no separate flag can drift from
    // it. If nothing changes, the widgets stay where they are.
    const bool isOneLine = filterRow_->indexOf(radius_) >= 0;
    if (oneLine == isOneLine) {
        return;
    }
    // Both rows are asked to let go of the widgets, as removeWidget does nothing in a layout that
    // does not hold them. That spares a case for each direction.
    for (QWidget* w : {static_cast<QWidget*>(radius_), static_cast<QWidget*>(count_)}) {
        filterRow_->removeWidget(w);
        radiusRow_->removeWidget(w);
    }
    // takeAt hands over ownership of the layout item, so the leftover stretch must be deleted
    // here. The widgets themselves were taken out above and survive.
    while (auto* item = radiusRow_->takeAt(0)) {
        delete item;
    }
    // Items 0 and 1 of this row stay in place. Whatever follows them is a stretch from an earlier
    // arrangement, and would pile up with each switch if it were left.
    while (filterRow_->count() > 2) {
        delete filterRow_->takeAt(2);
    }
    auto* target = oneLine ? filterRow_ : radiusRow_;
    if (!oneLine) {
        filterRow_->addStretch(1);
    }
    target->addWidget(radius_);
    target->addStretch(1);
    target->addWidget(count_);
}

// Moves the add and help buttons to a second row when the four header buttons do not fit. The size
// hints of all four are summed wherever they sit now, so the answer depends on the width and not
// on the present arrangement.
void DiveSitesView::fitHeader(int width) {
    // Four buttons have three gaps. A layout can report a spacing of -1, which must not shrink the
    // sum.
    const int gaps = 3 * std::max(0, header_->spacing());
    const bool spill = layerSites_->sizeHint().width() + layerCenters_->sizeHint().width() +
                           addButton_->sizeHint().width() + helpButton_->sizeHint().width() + gaps >
                       width;
    if (spill == headerSpilled_) {
        return;
    }
    headerSpilled_ = spill;
    QHBoxLayout* to = spill ? headerSpill_ : header_;
    for (QWidget* button :
         {static_cast<QWidget*>(addButton_), static_cast<QWidget*>(helpButton_)}) {
        (spill ? header_ : headerSpill_)->removeWidget(button);
        to->addWidget(button);
    }
}

void DiveSitesView::refitFilters() {
    // The count's width changes with its number: the arrangement that fitted may no longer.
    if (auto* side = findChild<QWidget*>("sites.sidebar")) {
        // setFixedWidth also sets the maximum width, so this reads the width updateControls chose
        // even before the layout has applied it. The 20 must match the amount taken off there, or
        // the two calls would arrange the row differently.
        arrangeFilters(side->maximumWidth() - 20);
    }
}

bool DiveSitesView::eventFilter(QObject* watched, QEvent* event) {
    // When the content of the detail area asks for a new layout, the column around it is told to
    // drop its cached sizes, so that it measures the content again.
    if (event->type() == QEvent::LayoutRequest && watched == detailArea_->widget()) {
        detailColumn_->invalidate();
    }
    // A right press opens the context menu and is swallowed. If it reached the list view, it would
    // also change the current row, and listSelectionChanged would then move the map.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        emit list_->customContextMenuRequested(
            static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DiveSitesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The sidebar's width follows the window, so the controls are fitted again. List and pins are
    // not rebuilt for a mere change of size.
    updateControls();
}

void DiveSitesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The start-up work below runs on the first show only. Coming back to the page later leaves
    // the camera, the search and the selection as they were.
    if (shownOnce_) {
        return;
    }
    shownOnce_ = true;
    // Counts and spots have to exist before refreshAll at the end, which reads them for both the
    // list and the pins.
    refreshDives();
    const auto sites = ownSites_;
    if (maps_) {
        // Map pictures of sites deleted since (on another computer, by an import) go now.
        std::set<ostrakel::Uuid> keeping;
        // The set must hold the id of each saved site, since an id left out of it counts as a site
        // that is gone.
        for (const auto& site : sites) {
            keeping.insert(site.id);
        }
        maps_->prune(keeping);
    }
    // Starts the map at the first saved site with a span of 88 km. Without saved sites the centre
    // keeps its initial value.
    if (!sites.empty()) {
        mapCenter_ = {sites.front().latitude, sites.front().longitude};
        moveCamera(mapCenter_, 88'000);
    }
    std::string launch;
    // A query in the setup wins over the environment variable, even when it is empty, so a caller
    // can switch the variable off by passing an empty text.
    if (setup_.launchQuery) {
        launch = *setup_.launchQuery;
    } else if (const char* value = std::getenv("TREVANOR_SITES_QUERY")) {
        launch = value;
    }
    if (query_.empty() && !trimmed(launch).empty()) {
        field_->setText(q(launch));
        // The search is put off until this event has returned, so it starts after the refresh
        // below and not in the middle of the first show.
        QTimer::singleShot(0, this, &DiveSitesView::goToPlace);
    }
    // A link set before this view was connected raised no signal here, so it is looked for once by
    // hand.
    consumeLink();
    store_.promoCards().loadPromo();
    refreshTripTargets();
    refreshAll();
}

// Rebuilds the row of trip buttons, at most three of them. The work is skipped when the targets
// are unchanged, except on the very first call, when the layout is still empty, or when `retitle`
// asks for new wording.
void DiveSitesView::refreshTripTargets(bool retitle) {
    constexpr int most = 3;
    auto targets = ostrakel::SitesStart::tripTargets(store_.trips().tripBook().trips(), ownSites_,
                                                     ostrakel::nowMs(),
                                                     ostrakel::TripTime::deviceZone(), most);
    // The buttons stay put unless what they offer changed.
    if (targets == targets_ && !tripRow_->layout()->isEmpty() && !retitle) {
        return;
    }
    targets_ = std::move(targets);
    auto* row = static_cast<QHBoxLayout*>(tripRow_->layout());
    // The row is emptied item by item, with widget and item deleted apart. For the closing stretch
    // widget() gives null, and deleting null does nothing.
    while (auto* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* heading = new QLabel(q(ostrakel::I18n::text(ostrakel::TripText::trips)), tripRow_);
    heading->setObjectName("sites.tripTargets.title");
    row->addWidget(heading);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        auto* button = new QPushButton(q(targets_[i].title), tripRow_);
        button->setObjectName(q("sites.tripTarget." + std::to_string(i)));
        button->setIcon(QIcon::fromTheme(targets_[i].latitude ? "mark-location" : "edit-find"));
        button->setToolTip(q(targets_[i].query.value_or(targets_[i].title)));
        connect(button, &QPushButton::clicked, this,
                [this, target = targets_[i]] { goToTarget(target); });
        row->addWidget(button);
    }
    row->addStretch(1);
    // A typed search leaves the start view and the trips go, but their room stays: the list
    // below would otherwise jump up under the pointer with the first letter.
    QSizePolicy policy = tripRow_->sizePolicy();
    policy.setRetainSizeWhenHidden(!targets_.empty());
    tripRow_->setSizePolicy(policy);
    tripRow_->setVisible(trimmed(query_).empty() && !targets_.empty());
}

// Coordinates win over a query: with both of them the map moves at once and no search is made. A
// target with neither does nothing.
void DiveSitesView::goToTarget(const ostrakel::SitesStart::TripTarget& target) {
    if (target.latitude && target.longitude) {
        moveCamera({*target.latitude, *target.longitude}, 88'000);
        // moveCamera changes the map centre but refreshes nothing, so distances and pins are
        // brought up to date here.
        refreshAll();
        return;
    }
    if (target.query) {
        setQuery(q(*target.query));
        goToPlace();
    }
}

// Recomputes the dives per saved site and the spots clustered from the log, both from one copy of
// log and sites so that they agree. It redraws nothing; callers follow it with refreshAll.
void DiveSitesView::refreshDives() {
    const auto log = store_.diveLog().logEntries();
    const auto sites = ownSites_;
    dives_ = ostrakel::MyDives::counts(sites, log);
    spots_ = ostrakel::MyDives::clusters(log, sites);
    // A spot can vanish when the log or the sites change. Its selection is then dropped, so that
    // `selectedSpotID_` does not name a spot that `spots_` no longer holds.
    if (selectedSpotID_ && std::none_of(spots_.begin(), spots_.end(), [this](const auto& c) {
            return c.id == *selectedSpotID_;
        })) {
        selectedSpotID_.reset();
    }
}

// Takes a pending link to a site and selects that site if it is saved. Links of other kinds are
// left pending.
void DiveSitesView::consumeLink() {
    const auto& link = store_.links().pendingLink();
    if (!link || link->kind != ostrakel::DeepLink::Kind::site) {
        return;
    }
    const auto id = ostrakel::Uuid::parse(link->id);
    const std::optional<ostrakel::Uuid> wanted = id;
    // The id has been read out before this, because `link` may refer to the very value being
    // cleared. Clearing comes before the selection and also covers an id that does not parse or
    // match, so one link is not acted on twice.
    store_.links().setPendingLink(std::nullopt);
    if (!wanted) {
        return;
    }
    for (const auto& site : ownSites_) {
        if (site.id == *wanted) {
            // The layer is switched first, so that the selection is drawn in a list that can
            // contain the site.
            setLayer(SiteLayer::sites);
            selectSite(site.id);
            return;
        }
    }
}

void DiveSitesView::setLayer(SiteLayer layer) {
    layer_ = layer;
    refreshAll();
}

void DiveSitesView::setQuery(const QString& query) {
    field_->setText(query);
}

void DiveSitesView::setRadiusKm(double km) {
    radiusKm_ = km;
    refreshAll();
}

// Shifts the centre without touching the zoom or `focusToken_`, and refreshes by itself.
// moveCamera does the reverse: it sets a span, counts the move and leaves the refresh to its
// caller.
void DiveSitesView::setMapCenter(Screen::Coordinate centre) {
    mapCenter_ = centre;
    map_->setCenter({centre.first, centre.second});
    refreshAll();
}

void DiveSitesView::moveCamera(Screen::Coordinate at, double spanM) {
    map_->showRegion({at.first, at.second}, spanM);
    // Written after showRegion, so the centre ends up as exactly the point asked for, whatever the
    // map did while moving.
    mapCenter_ = at;
    ++focusToken_;
}

// Accepts the ids of saved sites, found sites and spots alike. Picking the selected id again only
// refreshes and leaves the camera alone, unless the selected spot is a different one.
void DiveSitesView::selectSite(std::optional<ostrakel::Uuid> id) {
    if (id == selectedSiteID_ && !(id && selectedSpotID_ && *selectedSpotID_ != *id)) {
        refreshAll();
        return;
    }
    selectedSiteID_ = id;
    onSiteSelected();
    refreshAll();
}

void DiveSitesView::selectCenter(std::optional<ostrakel::Uuid> id) {
    if (id == selectedCenterID_) {
        return;
    }
    selectedCenterID_ = id;
    onCenterSelected();
    refreshAll();
}

// Moves the camera to whatever the new id names and keeps `selectedSpotID_` in step. The spots are
// tried first; a match there ends the search, with a closer span of 11 km and no briefing.
void DiveSitesView::onSiteSelected() {
    if (!selectedSiteID_) {
        selectedSpotID_.reset();
        return;
    }
    for (const auto& spot : spots_) {
        if (spot.id == *selectedSiteID_) {
            selectedSpotID_ = spot.id;
            moveCamera({spot.latitude, spot.longitude}, 11'000);
            return;
        }
    }
    selectedSpotID_.reset();
    std::optional<ostrakel::DiveSite> site;
    // Saved sites are searched before found ones, so if both hold the id, the diver's own entry
    // decides the position and the briefing.
    for (const auto& s : ownSites_) {
        if (s.id == *selectedSiteID_) {
            site = s;
            break;
        }
    }
    if (!site) {
        for (const auto& s : found_) {
            if (s.id == *selectedSiteID_) {
                site = s;
                break;
            }
        }
    }
    if (site) {
        moveCamera({site->latitude, site->longitude}, Screen::selectionSpanMeters(radiusKm_));
        loadBriefing(*site);
    }
}

void DiveSitesView::onCenterSelected() {
    if (!selectedCenterID_) {
        return;
    }
    for (const auto& c : ownCenters_) {
        if (c.id == *selectedCenterID_) {
            moveCamera({c.latitude, c.longitude}, Screen::selectionSpanMeters(radiusKm_));
            return;
        }
    }
}

void DiveSitesView::listSelectionChanged() {
    // rebuildList sets this flag while it changes the rows and the current index. Without the
    // check its own changes would come back as clicks and start another rebuild.
    if (settingSelection_) {
        return;
    }
    const auto index = list_->currentIndex();
    if (!index.isValid()) {
        return;
    }
    const auto& r = listModel_->rows()[static_cast<std::size_t>(index.row())];
    // Header rows carry plain words such as "own" or "spots" as their id. Those do not parse as a
    // Uuid, so choosing a header selects nothing.
    const auto id = ostrakel::Uuid::parse(r.id.toStdString());
    if (!id) {
        return;
    }
    // Rebuilding the list inside its own selection signal would pull the rows away from the
    // view: the change is applied after the signal returns.
    QTimer::singleShot(0, this, [this, kind = r.kind, id = *id] {
        if (kind == SiteListRow::Kind::ownCenter) {
            selectCenter(id);
        } else {
            selectSite(id);
        }
    });
}

// updateControls has to come first: after a change of units it can move `radiusKm_` to another
// step, and both the list's filter and the circle on the map read that value.
void DiveSitesView::refreshAll() {
    updateControls();
    rebuildList();
    rebuildPins();
    rebuildDetail();
}

// Sets texts, states and widths of the controls from the view's fields. The wording is fetched
// anew on each call, which is how a change of language reaches the buttons through refreshAll.
void DiveSitesView::updateControls() {
    const bool centers = layer_ == SiteLayer::centers;
    layerSites_->setText(tx(628));
    layerCenters_->setText(tx(629));
    layerSites_->setChecked(!centers);
    layerCenters_->setChecked(centers);
    auto* addMenu = findChild<QMenu*>("sites.addMenu");
    const auto actions = addMenu->actions();
    findChild<QToolButton*>("sites.add")->setText(tx(630));
    for (auto* action : actions) {
        const QString name = action->objectName();
        if (name == "sites.add.site") {
            action->setText(tx(630));
        } else if (name == "sites.add.center") {
            action->setText(tx(631));
        } else if (name == "sites.add.fromLog") {
            action->setText(tx(652));
        } else if (name == "sites.add.import") {
            action->setText(tx(653));
        } else if (name == "sites.add.export") {
            action->setText(tx(654));
        }
    }
    exportAction_->setEnabled(!ownSites_.empty());
    field_->setPlaceholderText(tx(1041));
    searchButton_->setToolTip(tx(1052));
    // Needs a query that is more than blanks and no lookup under way. `lookups_` is a count, so
    // the button comes back only when it has returned to zero.
    searchButton_->setEnabled(!trimmed(query_).empty() && lookups_ == 0);
    locateButton_->setText(tx(648));
    locateButton_->setEnabled(!locator_->busy());
    spinner_->setVisible(lookups_ > 0 || locator_->busy());
    cancelLookup_->setText(tx(SitesText::cancelLookup));
    cancelLookup_->setVisible(lookups_ > 0);
    notFoundButton_->setText(tx(2567));
    // `notFound_` holds the text that had no result. The button shows only while the field still
    // has that text, apart from outer blanks, so typing on hides it.
    notFoundButton_->setVisible(notFound_ && *notFound_ == trimmed(query_));
    const int w = width() > 0 ? width() : 1000;
    // The sidebar takes 42 % of the width, held between 360 and 560. A width of 1000 gives 420;
    // 800 would give 336 and is raised to 360; 1500 would give 630 and is cut to 560. A view
    // without a width yet is reckoned as 1000.
    const int sideWidth = std::max(360, std::min(560, static_cast<int>(0.42 * w)));
    findChild<QWidget*>("sites.sidebar")->setFixedWidth(sideWidth);
    fitHeader(sideWidth - 20);
    publicButton_->setText(sideWidth < 400 ? tx(1032) : tx(770));
    publicButton_->setEnabled(!searchingPublic_);
    publicProgress_->setText(searchingPublic_ ? tx(778) : QString());
    publicProgress_->setVisible(searchingPublic_);
    foundNote_->setVisible(publicSearched_ && !searchingPublic_);
    foundNote_->setText(tx(1043, foundFrom_.first, foundFrom_.second) + ". " + tx(1044));
    favorites_->setText(tx(646));
    dived_->setText(tx(1046));
    arrangeFilters(sideWidth - 20);
    // The radii are round figures of the diver's units: 5 … 100 km, or 5 … 100 mi. A change
    // of units keeps the step the diver chose.
    const std::vector<double> steps = Screen::radiiKm(ostrakel::Units::isImperial());
    // The box is refilled only if something differs: the number of steps, the wording of the first
    // entry after a change of language, or the first step's value or label after a change of
    // units. The one extra entry is the first, with radius 0.
    if (radius_->count() != static_cast<int>(steps.size()) + 1 || radius_->itemText(0) != tx(702) ||
        radius_->itemData(1).toDouble() != steps.front() ||
        radius_->itemText(1) != q(ostrakel::DistanceText::wholeLabel(steps.front()))) {
        radius_->clear();
        radius_->addItem(tx(702), 0.0);
        for (const double km : steps) {
            radius_->addItem(q(ostrakel::DistanceText::wholeLabel(km)), km);
        }
    }
    // A radius that is not among the new steps is replaced before the box is set. Otherwise
    // findData would give -1 and the box would show its first entry while the filter went on using
    // the old radius.
    if (radiusKm_ > 0 && radius_->findData(radiusKm_) < 0) {
        radiusKm_ = Screen::sameStep(radiusKm_, ostrakel::Units::isImperial());
    }
    radius_->setCurrentIndex(std::max(0, radius_->findData(radiusKm_)));
    const auto at = origin();
    referenceLine_->setText((referenceName_ ? tx(693, *referenceName_) : tx(692)) +
                            QStringLiteral(" · ") + q(ostrakel::Geo::format(at.first, at.second)));
    clearReference_->setVisible(reference_.has_value());
}

// Builds the rows of the active layer, chooses between list and empty notice, and marks the
// selected row again. A selection whose row is filtered out stays in the view's state and is
// simply not marked.
void DiveSitesView::rebuildList() {
    std::vector<SiteListRow> rows;
    using Kind = SiteListRow::Kind;
    QString selected;
    bool showEmpty = false;
    if (layer_ == SiteLayer::sites) {
        const auto sites = visibleSites();
        const auto found = visibleFound();
        const bool haveOwn = !ownSites_.empty();
        // The empty notice depends on there being no data at all, not on the filters. With saved
        // sites that are all filtered away, the list stays and shows its header.
        if (!haveOwn && found.empty() && spots_.empty()) {
            showEmpty = true;
        } else {
            // The 3 stands for the headers of the three groups: 2 saved sites, 1 found site and 1
            // spot need room for 7 rows.
            rows.reserve(sites.size() + found.size() + spots_.size() + 3);
            rows.push_back({Kind::header,
                            "own",
                            haveOwn ? tx(1045, sites.size()) : QString(),
                            {},
                            {},
                            false,
                            0,
                            {}});
            for (const auto& near : sites) {
                const auto d = dives_.find(near.site.id);
                rows.push_back({Kind::own,
                                q(near.site.id.lowercaseText()),
                                q(near.site.name),
                                q(Screen::siteSubtitle(near.site)),
                                q(Screen::distanceLabel(near.km)),
                                near.site.favorite,
                                d == dives_.end() ? 0 : static_cast<int>(d->second),
                                {}});
            }
            if (!found.empty()) {
                rows.push_back(
                    {Kind::header, "found", tx(1042, found.size()), {}, {}, false, 0, tx(773)});
                for (const auto& near : found) {
                    rows.push_back({Kind::found, q(near.site.id.lowercaseText()), q(near.site.name),
                                    q(Screen::siteSubtitle(near.site)),
                                    q(Screen::distanceLabel(near.km)), false, 0, tx(772)});
                }
            }
            // Spots appear only without a search text and with the favourites switch off, as they
            // are not passed through those filters.
            if (!spots_.empty() && query_.empty() && !favoritesOnly_) {
                rows.push_back(
                    {Kind::header, "spots", tx(1050, spots_.size()), {}, {}, false, 0, {}});
                for (const auto& spot : spots_) {
                    rows.push_back({Kind::spot,
                                    q(spot.id.lowercaseText()),
                                    spot.name.empty()
                                        ? q(ostrakel::Geo::format(spot.latitude, spot.longitude))
                                        : q(spot.name),
                                    {},
                                    q(SitesScreen::divesHere(spot.count())),
                                    false,
                                    0,
                                    {}});
                }
            }
        }
        if (selectedSiteID_) {
            selected = q(selectedSiteID_->lowercaseText());
        }
        // Counts the saved sites that passed the filters; found sites and spots are not in it. The
        // filter row is fitted right after, since a longer number can need more room.
        count_->setText(tx(697, sites.size()));
        refitFilters();
        // The label is given rich text for the bold title, so the translated strings are escaped
        // and cannot be read as markup. The second sentence changes once a public search has been
        // made.
        empty_->setText(
            QStringLiteral("<b>%1</b><br>%2")
                .arg(tx(655).toHtmlEscaped(), tx(publicSearched_ ? 774 : 656).toHtmlEscaped()));
    } else {
        const auto centers = visibleCenters();
        const auto found = visibleFoundCenters();
        const bool haveOwn = !ownCenters_.empty();
        if (!haveOwn && found.empty()) {
            showEmpty = true;
        } else {
            // On this layer the found entries stand above the diver's own, the reverse of the
            // sites layer.
            if (!found.empty()) {
                rows.push_back({Kind::header,
                                "foundCenters",
                                tx(771, found.size()),
                                {},
                                {},
                                false,
                                0,
                                tx(773)});
                for (const auto& near : found) {
                    rows.push_back({Kind::foundCenter, q(near.center.id.lowercaseText()),
                                    q(near.center.name), q(Screen::centerSubtitle(near.center)),
                                    q(Screen::distanceLabel(near.km)), false, 0, tx(772)});
                }
            }
            rows.push_back(
                {Kind::header, "ownCenters", haveOwn ? tx(629) : QString(), {}, {}, false, 0, {}});
            for (const auto& near : centers) {
                rows.push_back({Kind::ownCenter,
                                q(near.center.id.lowercaseText()),
                                q(near.center.name),
                                q(Screen::centerSubtitle(near.center)),
                                q(Screen::distanceLabel(near.km)),
                                near.center.favorite,
                                0,
                                {}});
            }
        }
        if (selectedCenterID_) {
            selected = q(selectedCenterID_->lowercaseText());
        }
        count_->setText(tx(697, centers.size()));
        refitFilters();
        empty_->setText(
            QStringLiteral("<b>%1</b><br>%2")
                .arg(tx(655).toHtmlEscaped(), tx(publicSearched_ ? 774 : 656).toHtmlEscaped()));
    }
    empty_->setVisible(showEmpty);
    list_->setVisible(!showEmpty);
    const int scroll = list_->verticalScrollBar() ? 0 : 0;
    (void)scroll;
    // Held over both the new rows and the current index, since either can make the view report a
    // selection that the diver did not make.
    settingSelection_ = true;
    listModel_->setRows(std::move(rows));
    const int row = selected.isEmpty() ? -1 : listModel_->rowOf(selected);
    if (row >= 0) {
        list_->setCurrentIndex(listModel_->index(row));
    }
    settingSelection_ = false;
}

// Draws the pins of the active layer together with the circle and the reference marker. With the
// osm preference on, only the saved sites are drawn, without dive counts, circle or marker.
void DiveSitesView::rebuildPins() {
    std::vector<SlippyMap::Pin> pins;
    const QColor blue(0x1e, 0x64, 0xd2), red(0xd3, 0x2f, 0x2f), yellow(0xf2, 0xb7, 0x05),
        gray(0x80, 0x80, 0x80), teal(0x00, 0x96, 0x88), purple(0x8e, 0x44, 0xad),
        green(0x2e, 0x7d, 0x32);
    const auto sites =
        layer_ == SiteLayer::sites ? visibleSites() : std::vector<ostrakel::DiveSites::Near>{};
    const bool tiles = osmMap();
    if (layer_ == SiteLayer::sites) {
        if (!tiles) {
            for (const auto& near : visibleFound()) {
                const bool sel = selectedSiteID_ == near.site.id;
                pins.push_back({q(near.site.id.lowercaseText()),
                                {near.site.latitude, near.site.longitude},
                                sel ? red : gray,
                                q(near.site.name),
                                false,
                                true,
                                0});
            }
            for (const auto& spot : spots_) {
                pins.push_back({q(spot.id.lowercaseText()),
                                {spot.latitude, spot.longitude},
                                purple,
                                q(SitesScreen::divesHere(spot.count())),
                                false,
                                true,
                                static_cast<int>(spot.count())});
            }
        }
        for (const auto& near : sites) {
            const bool sel = selectedSiteID_ == near.site.id;
            const auto d = dives_.find(near.site.id);
            const int count = d == dives_.end() || tiles ? 0 : static_cast<int>(d->second);
            // Red for the selected site wins over everything, then teal for a dived one, then
            // yellow for a favourite, then blue. A favourite with 3 dives is teal and shows 3;
            // once selected it is red and shows no number.
            QColor color = sel ? red : near.site.favorite ? yellow : blue;
            if (!sel && count > 0) {
                color = teal;
            }
            pins.push_back({q(near.site.id.lowercaseText()),
                            {near.site.latitude, near.site.longitude},
                            color,
                            q(near.site.name),
                            near.site.favorite,
                            false,
                            sel ? 0 : count});
        }
    } else if (!tiles) {
        for (const auto& near : visibleFoundCenters()) {
            pins.push_back({q(near.center.id.lowercaseText()),
                            {near.center.latitude, near.center.longitude},
                            gray,
                            q(near.center.name),
                            false,
                            true,
                            0});
        }
        for (const auto& near : visibleCenters()) {
            const bool sel = selectedCenterID_ == near.center.id;
            pins.push_back({q(near.center.id.lowercaseText()),
                            {near.center.latitude, near.center.longitude},
                            sel ? red : green,
                            q(near.center.name),
                            false,
                            false,
                            0});
        }
    }
    // The selected pin is drawn last, over any other at the same place.
    const QString chosen =
        layer_ == SiteLayer::sites
            ? (selectedSiteID_ ? q(selectedSiteID_->lowercaseText()) : QString())
            : (selectedCenterID_ ? q(selectedCenterID_->lowercaseText()) : QString());
    if (!chosen.isEmpty()) {
        // The partition is stable, so the other pins keep their order and do not change places on
        // top of each other when the selection moves.
        std::stable_partition(pins.begin(), pins.end(),
                              [&chosen](const SlippyMap::Pin& p) { return p.id != chosen; });
    }
    map_->setPins(std::move(pins));
    if (tiles) {
        map_->setCircle(std::nullopt, 0);
        map_->setMarker(std::nullopt);
    } else {
        const auto centre = reference_ ? *reference_ : mapCenter_;
        // The radius is in kilometres and the circle in metres, so 25 becomes 25000. The circle
        // lies around the same point as origin(), so it matches the distances in the list.
        map_->setCircle(SlippyMap::Coordinate{centre.first, centre.second}, radiusKm_ * 1000);
        map_->setMarker(reference_ ? std::optional<SlippyMap::Coordinate>(SlippyMap::Coordinate{
                                         reference_->first, reference_->second})
                                   : std::nullopt);
    }
}

// The position only fills in the editor. Nothing is stored until the diver saves there, and
// newCenterAt follows the same path.
void DiveSitesView::newSiteAt(double latitude, double longitude) {
    ostrakel::DiveSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    showSiteEditor(site);
}

void DiveSitesView::newCenterAt(double latitude, double longitude) {
    ostrakel::DiveCenter center;
    center.latitude = latitude;
    center.longitude = longitude;
    showCenterEditor(center);
}

void DiveSitesView::editSite(const ostrakel::DiveSite& site) {
    showSiteEditor(site);
}

void DiveSitesView::editCenter(const ostrakel::DiveCenter& center) {
    showCenterEditor(center);
}

void DiveSitesView::showSiteEditor(const ostrakel::DiveSite& site) {
    // One editor at a time: a late request never replaces the one the diver has open.
    if (findChild<SiteEditor*>() != nullptr) {
        return;
    }
    // Saving comes before selecting, because onSiteSelected looks the id up in `ownSites_`, which
    // is renewed when the store reports a change. Resetting `notFound_` takes away the offer that
    // belonged to the failed search.
    auto* editor = new SiteEditor(
        site,
        [this](const ostrakel::DiveSite& saved) {
            store_.siteState().upsertSite(saved);
            notFound_.reset();
            selectSite(saved.id);
        },
        this);
    // open() returns at once, so the editor must free itself on closing. Until it is gone, the
    // findChild test above turns further requests away.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

void DiveSitesView::showCenterEditor(const ostrakel::DiveCenter& center) {
    if (findChild<CenterEditor*>() != nullptr) {
        return;
    }
    auto* editor = new CenterEditor(
        center,
        [this](const ostrakel::DiveCenter& saved) {
            store_.siteState().upsertCenter(saved);
            selectCenter(saved.id);
        },
        this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

// Opens the sheet that applies a site to the plan. The site is copied into the callback, which
// runs after this method has returned. The store is changed first and isCCR() read afterwards, so
// the planner is opened for the state as it then stands; without a `toPlanner_` the view stays
// here.
void DiveSitesView::applying(const ostrakel::DiveSite& site) {
    auto* sheet = new SiteApplySheet(
        site,
        [this, site](ostrakel::DiveSites::ApplyOptions options, bool asNew) {
            store_.siteState().applySite(site, options, asNew);
            if (toPlanner_) {
                toPlanner_(store_.tech().isCCR());
            }
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void DiveSitesView::confirmDeleteSite(const ostrakel::DiveSite& site) {
    auto* box = new QMessageBox(QMessageBox::Warning, tx(661, site.name), tx(661, site.name),
                                QMessageBox::NoButton, this);
    box->setObjectName("sites.confirmDeleteSite");
    // The name is the diver's own text. As plain text it is shown as typed, even if it looks like
    // markup.
    box->setTextFormat(Qt::PlainText);
    auto* yes = box->addButton(tx(556), QMessageBox::DestructiveRole);
    // Return never deletes: the safe answer is the default one.
    box->setDefaultButton(box->addButton(tx(579), QMessageBox::RejectRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The signal comes for either button, so the one pressed is compared with `yes`. The site is
    // held by value, as the box outlives this call and the caller's reference.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, site](QAbstractButton* b) {
        if (b != yes) {
            return;
        }
        // The state removes the site's photos and map pictures with it.
        store_.siteState().deleteSite(site);
    });
    box->open();
}

void DiveSitesView::confirmDeleteCenter(const ostrakel::DiveCenter& center) {
    auto* box = new QMessageBox(QMessageBox::Warning, tx(700, center.name), tx(700, center.name),
                                QMessageBox::NoButton, this);
    box->setObjectName("sites.confirmDeleteCenter");
    box->setTextFormat(Qt::PlainText);
    auto* yes = box->addButton(tx(556), QMessageBox::DestructiveRole);
    // As with sites, the rejecting button is the default, so Return closes the box without
    // deleting the center.
    box->setDefaultButton(box->addButton(tx(579), QMessageBox::RejectRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, center](QAbstractButton* b) {
        if (b == yes) {
            store_.siteState().deleteCenter(center);
        }
    });
    box->open();
}

void DiveSitesView::setMapCardFactory(
    std::function<QWidget*(const ostrakel::DiveSite&, QWidget*)> make) {
    mapCard_ = std::move(make);
    // The key of the shown detail is dropped before the rebuild, because the same site now calls
    // for a card from the new factory.
    detailKey_.reset();
    rebuildDetail();
}

} // namespace trevanor
