// The dive sites screen's lookups: places, public sites, site files, briefings and spots.
#include "trevanor/sites/dive_sites_support.hpp"
#include "trevanor/sites/dive_sites_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/platform/network_watch_qt.hpp"
#include "trevanor/platform/save_place.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/sites/map_source_menu.hpp"
#include "trevanor/sites/promo_cards_view.hpp"
#include "trevanor/sites/site_list_model.hpp"
#include "trevanor/sites/site_locator.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/sites/sites_text.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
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

// Turns the typed text into a place, moves the map there and looks for public sites around it.
// goToPlace asks the services in the first function it gives offMain, fillPlaceFound judges the
// answer, goTo sets the reference point and the camera, and searchPublic starts the next request.
// Requests follow one pattern: the first function captures copies and no `this`, the second one
// writes the view's fields. Lookups carry a generation number and public searches compare their
// point, so a late answer for an older question is dropped. Blank text ends here without touching
// a running lookup.
void DiveSitesView::goToPlace() {
    const std::string t = trimmed(query_);
    if (t.empty()) {
        return;
    }
    // Typed coordinates need no service. The place keeps an empty name, so startPublicSearch does
    // not take it as the reference and asks for the settlement at the point instead.
    if (const auto pair = ostrakel::Geo::parseCoordinates(t)) {
        ostrakel::PublicSites::Place place;
        place.latitude = pair->first;
        place.longitude = pair->second;
        place.kind = ostrakel::PublicSites::Place::Kind::feature;
        goTo(pair->first, pair->second, ostrakel::Geo::format(pair->first, pair->second), place);
        return;
    }
    // lookups_ counts what still runs, lookupGeneration_ says which one is newest. With a second
    // lookup started before the first answers, lookups_ is 2; the first answer lowers it to 1 and
    // is then dropped for its old generation.
    ++lookups_;
    const int generation = ++lookupGeneration_;
    notFound_.reset();
    if (lookupCancel_) {
        lookupCancel_->cancel();
    }
    // Each lookup gets a source of its own, so cancelling the previous one cannot stop this one.
    // The token has to be taken after the replacement.
    lookupCancel_ = std::make_shared<ostrakel::CancellationSource>();
    const auto token = lookupCancel_->token();
    const auto centre = mapCenter_;
    const std::string language = ostrakel::I18n::language();
    const auto services = setup_.services;
    auto h = http();
    auto geo = geocoder();
    // A copy, since the first function runs with this list while the view may replace its own.
    const auto own = ownSites_;
    updateControls();
    offMain<Lookup>(
        this,
        [services, t, language, h, geo, own, centre, token] {
            Lookup found;
            const auto osm = ostrakel::PublicSites::geocodeResult(
                services, t, language, h, ostrakel::PublicSites::nominatimGate(),
                ostrakel::PublicSites::nowMs(), token);
            // A failure is kept, not returned at once: the diver's own sites are still tried, and
            // a match among them wins over the error in fillPlaceFound.
            if (const auto* places = osm.value()) {
                found.candidates = *places;
            } else if (const auto* failure = osm.failure()) {
                found.failure = *failure;
            }
            // The diver's own sites stand in for a local search of the map.
            const auto mine = Screen::ownPlaces(own, t);
            found.candidates.insert(found.candidates.end(), mine.begin(), mine.end());
            // The looser search around the map asks the same service: after a failure of
            // that service it would only fail again.
            if (found.candidates.empty() && !found.failure && !token.isCancelled()) {
                // A failure of this second search is not stored, so the lookup then ends as "not
                // found" and not as an error.
                const auto near = geo->search(t, language, centre, token);
                if (const auto* places = near.value()) {
                    found.candidates = Screen::namedPlaces(*places, t);
                }
            }
            return found;
        },
        [this, generation, t, centre](Lookup found) {
            // The text and the map centre travel as they were at the start, so the answer is
            // judged by what was asked even if the diver has typed or moved the map meanwhile.
            fillPlaceFound(generation, std::move(found), t, centre);
        });
}

void DiveSitesView::fillPlaceFound(int generation, Lookup lookup, std::string query,
                                   Screen::Coordinate centre) {
    // Comes before every return below: a stale or cancelled answer must give its count back too,
    // or the count would never reach zero again.
    --lookups_;
    // Only the newest lookup speaks; the spinner stays while any runs.
    if (generation != lookupGeneration_) {
        updateControls();
        return;
    }
    // Once the generation matches, lookupCancel_ still belongs to this lookup, because goToPlace
    // replaces both together. A cancelled lookup leaves notFound_ empty, as goToPlace reset it, so
    // no new site is offered.
    const bool cancelled = lookupCancel_ && lookupCancel_->isCancelled();
    if (cancelled) {
        updateControls();
        return;
    }
    if (const auto p =
            ostrakel::PublicSites::pickPlace(lookup.candidates, centre.first, centre.second, 300)) {
        goTo(p->latitude, p->longitude, p->name, *p);
        updateControls();
        return;
    }
    // Set after a service failure as well, so the typed name can still be used for a new site.
    notFound_ = query;
    // An error is reported before any talk of a missing place. Without one, text 660 is said only
    // when the search of the own sites is empty too; if they hold a match for the text, no message
    // appears.
    if (lookup.failure) {
        store_.say(
            2570,
            Said::joined({Said::asGiven("OpenStreetMap: "),
                          Said::text(ostrakel::PlaceUIText::errorTextId(lookup.failure->error))}));
    } else if (ostrakel::DiveSites::search(ownSites_, query, std::nullopt, 25, false, std::nullopt)
                   .empty()) {
        store_.say(660, query);
    }
    refreshAll();
}

// Makes a point the reference of the lists. The reference and the searched place must both be set
// before searchPublic, which reads them at once for its centre and region.
void DiveSitesView::goTo(double latitude, double longitude, const std::string& name,
                         ostrakel::PublicSites::Place place) {
    reference_ = Screen::Coordinate{latitude, longitude};
    referenceName_ = name;
    moveCamera({latitude, longitude}, Screen::spanMeters(radiusKm_));
    searchedPlace_ = std::move(place);
    refreshAll();
    searchPublic();
}

// A request made while a search runs is not queued. It is not lost either: the running search sees
// in its answer that the origin has moved and starts again from there.
void DiveSitesView::searchPublic() {
    if (searchingPublic_) {
        return;
    }
    startPublicSearch();
}

void DiveSitesView::startPublicSearch() {
    searchingPublic_ = true;
    const auto point = origin();
    searchPoint_ = point;
    // A radius of 0 sets no limit for the lists, but the service needs one: 0 becomes 25 km, while
    // 10 stays 10.
    const double radius = radiusKm_ > 0 ? radiusKm_ : 25;
    const std::string language = ostrakel::I18n::language();
    std::optional<ostrakel::PublicSites::Place> reference;
    // A place without a name, as typed coordinates give, cannot name a region and is left out.
    if (searchedPlace_ && !searchedPlace_->name.empty()) {
        reference = searchedPlace_;
    }
    publicCancel_ = std::make_shared<ostrakel::CancellationSource>();
    const auto token = publicCancel_->token();
    const auto services = setup_.services;
    auto h = http();
    auto geo = geocoder();
    updateControls();
    using Result = ostrakel::PlaceResult<ostrakel::PublicSites::Found>;
    offMain<Result>(
        this,
        [services, point, radius, reference, language, h, geo, token]() mutable {
            // Without a searched place the point's settlement names the region; a failed
            // lookup only leaves the search without one.
            if (!reference) {
                // Fills the function's own copy of `reference`, which is why the function is
                // mutable; searchedPlace_ is not changed by it.
                const auto answer = geo->reverse(point.first, point.second, language, token);
                if (const auto* place = answer.value()) {
                    reference = Screen::settlementOf(*place);
                }
            }
            // "Kaş, Antalya" as the reference's name gives the region "Kaş". With no reference the
            // region is empty and the fetch goes ahead by point and radius.
            const std::string region = reference ? Screen::regionOf(reference->name) : "";
            return ostrakel::PublicSites::fetch(services, point.first, point.second, radius, region,
                                                reference, language, h, {}, token);
        },
        [this, point](Result result) {
            // Cleared before the distance test, since a restart sets it again and the other paths
            // end the search here.
            searchingPublic_ = false;
            // An answer for a point the diver has since left never fills the lists: the
            // search runs again for the new point.
            const auto now = origin();
            // A shift of 0.3 km keeps the answer, one of 0.8 km discards it, successful or not.
            // The restart calls startPublicSearch directly and repeats until the origin stays
            // within half a kilometre during a search.
            if (ostrakel::Geo::distanceKm(now.first, now.second, point.first, point.second) > 0.5) {
                startPublicSearch();
                return;
            }
            // Only a success replaces the lists and sets publicSearched_; after a failure the
            // earlier finds stay in place beside the message.
            if (const auto* found = result.value()) {
                found_ = found->sites;
                foundCenters_ = found->centers;
                publicSearched_ = true;
                foundFrom_ = {found->fromOSM, found->fromWikidata};
                if (found_.empty() && foundCenters_.empty()) {
                    store_.say(774);
                }
            } else if (const auto* failure = result.failure()) {
                store_.say(775, Said::text(ostrakel::PlaceUIText::errorTextId(failure->error)));
            }
            refreshAll();
        });
}

void DiveSitesView::addFound(const ostrakel::DiveSite& site) {
    store_.siteState().addPublicSites({site});
    std::erase_if(found_, [&site](const auto& s) { return s.id == site.id; });
    selectSite(site.id);
}

// Works from visibleFound() and not from found_, so a found site that the list leaves out is
// neither stored nor removed. The ids are gathered before the store changes and then decide what
// leaves found_.
void DiveSitesView::addAllFound() {
    std::vector<ostrakel::DiveSite> all;
    std::set<ostrakel::Uuid> ids;
    for (const auto& near : visibleFound()) {
        all.push_back(near.site);
        ids.insert(near.site.id);
    }
    store_.siteState().addPublicSites(all);
    std::erase_if(found_, [&ids](const auto& s) { return ids.contains(s.id); });
    refreshAll();
}

// A chooser given in the setup replaces the dialog. A dismissed dialog returns an empty name,
// `file` stays unset and nothing is imported.
void DiveSitesView::importFile() {
    std::optional<std::filesystem::path> file;
    if (setup_.chooseImport) {
        file = setup_.chooseImport();
    } else {
        const QString name = QFileDialog::getOpenFileName(
            this, tx(653), {},
            tx(SitesText::siteFiles) + QStringLiteral(" (*.ssrf *.json *.xml *.csv *.txt)"));
        if (!name.isEmpty()) {
            file = std::filesystem::path(name.toStdString());
        }
    }
    if (file) {
        store_.siteState().importSites(*file);
    }
}

// Does nothing without own sites, so no empty file is written. The path is chosen as in
// importFile.
void DiveSitesView::exportFile() {
    if (ownSites_.empty()) {
        return;
    }
    std::optional<std::filesystem::path> file;
    if (setup_.chooseExport) {
        file = setup_.chooseExport();
    } else {
        const QString name = QFileDialog::getSaveFileName(
            this, tx(654), SavePlace::proposed(QStringLiteral("trevanor-sites.json")),
            QStringLiteral("JSON (*.json)"));
        if (!name.isEmpty()) {
            file = std::filesystem::path(name.toStdString());
        }
    }
    if (file) {
        store_.siteState().exportSites(*file);
    }
}

// Asks at most once for each site: an answer without an article is stored as an empty entry, and
// `contains` then counts it as known.
void DiveSitesView::loadBriefing(const ostrakel::DiveSite& site) {
    if (briefing_.contains(site.id) || briefingLoading_ == site.id) {
        return;
    }
    briefingLoading_ = site.id;
    const std::string language = ostrakel::I18n::language();
    const auto services = setup_.services;
    auto h = http();
    using Result = std::optional<ostrakel::SiteInfo::Article>;
    offMain<Result>(
        this,
        [services, h, site, language] {
            return ostrakel::SiteInfo::fetch(services, h, site, language, 1500);
        },
        [this, id = site.id](Result article) {
            briefing_[id] = std::move(article);
            // briefingLoading_ holds one id, the latest asked for. If site B is opened while A
            // loads, A's answer is still kept under A's id but must not clear the mark of B.
            if (briefingLoading_ == id) {
                briefingLoading_.reset();
            }
            rebuildDetail();
        });
}

void DiveSitesView::openInMaps(const std::string& name, double latitude, double longitude) {
    const QUrl url(q(Screen::mapsAddress(name, latitude, longitude)), QUrl::StrictMode);
    // Strict parsing turns a malformed address into an invalid QUrl. That, or a scheme other than
    // https, ends the call without a message.
    if (!url.isValid() || url.scheme() != "https") {
        return;
    }
    if (setup_.openUrl) {
        setup_.openUrl(url);
    } else {
        openExternal(url);
    }
}

// Stores nothing itself: the editor opens with a site made from the spot once the region lookup
// has ended.
void DiveSitesView::saveSpot(const ostrakel::MyDives::Cluster& spot) {
    const std::string language = ostrakel::I18n::language();
    auto geo = geocoder();
    using Answer = ostrakel::PlaceResult<std::optional<ostrakel::ReversePlace>>;
    // An unanswered or empty lookup is not reported: the editor opens with no region.
    offMain<Answer>(
        this,
        [geo, spot, language] { return geo->reverse(spot.latitude, spot.longitude, language); },
        [this, spot](Answer answer) {
            const auto* place = answer.value();
            // Two different absences: a null pointer means the lookup failed, an empty optional
            // means it answered without a place. Both give an empty region.
            const std::string region = place && *place ? (*place)->region() : "";
            showSiteEditor(ostrakel::MyDives::site(spot, region));
        });
}

} // namespace trevanor
