// The dive sites screen's use of the geocoder: a saved spot's place, the region of a public
// search, and the fallback steps of going to a named place.
#include "tests/trevanor/sites/loopback_setup.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_place.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/places/geocoder.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <QTest>

#include <atomic>
#include <mutex>

namespace trevanor::tests::dive_sites_geocoding_test {

using ostrakel::tests::FakePlaceServices;
using trevanor::DiveSitesView;
using trevanor::tests::Folders;
using trevanor::tests::Session;
using Place = ostrakel::PublicSites::Place;
namespace Screen = trevanor::SitesScreen;

namespace {

// Upper bound for the slow waits. The QTRY macros return as soon as their condition holds, so the
// full time is spent only when a test is about to fail.
constexpr int timeoutMs = 20000;

/// Answers from a script and notes every question.
class ScriptedGeocoder final : public ostrakel::Geocoder {
public:
    using Reverse = ostrakel::PlaceResult<std::optional<ostrakel::ReversePlace>>;
    using Search = ostrakel::PlaceResult<std::vector<Place>>;

    // Hands back whatever reverseAnswer holds at that moment. A test sets the answer first and
    // then starts the lookup it is meant for, so one geocoder can serve several outcomes in turn.
    Reverse reverse(double latitude, double longitude, std::string_view language,
                    const ostrakel::CancellationToken&) override {
        const std::lock_guard hold(lock);
        reversed.push_back({latitude, longitude});
        languages.emplace_back(language);
        return reverseAnswer;
    }
    // The text and the near point are added together under one lock, so the entries at one index
    // of searched and nearPoints belong to the same question.
    Search search(std::string_view text, std::string_view, std::optional<Point> near,
                  const ostrakel::CancellationToken&) override {
        const std::lock_guard hold(lock);
        searched.emplace_back(text);
        nearPoints.push_back(near);
        return searchAnswer;
    }
    // Takes the lock because a test polls this count while a lookup may still be adding to the
    // list.
    std::size_t reverseCount() {
        const std::lock_guard hold(lock);
        return reversed.size();
    }

    std::mutex lock;
    // A successful lookup that found no place, which is not the same as a failed one:
    // Reverse::failed carries an error.
    Reverse reverseAnswer = Reverse::ok(std::nullopt);
    Search searchAnswer = Search::ok({});
    std::vector<Point> reversed;
    std::vector<std::string> languages;
    std::vector<std::string> searched;
    std::vector<std::optional<Point>> nearPoints;
};

ostrakel::ReversePlace placeOf(std::string locality, std::string subArea, std::string country) {
    ostrakel::ReversePlace p;
    p.locality = std::move(locality);
    p.subArea = std::move(subArea);
    p.country = std::move(country);
    // Set apart from the spot's 28.4, 34.6 in the saving test, so a site that took the geocoder's
    // point instead of the spot's own would be noticed.
    p.latitude = 28.5;
    p.longitude = 34.5;
    return p;
}

// What a view needs to run without the network: local replies for the public services and a
// scripted geocoder. Each test declares it before the view, so the view is destroyed first and
// never outlives the server it talks to.
struct Stand {
    FakePlaceServices server;
    std::shared_ptr<ScriptedGeocoder> geo = std::make_shared<ScriptedGeocoder>();

    Stand() {
        // This source finds nothing, so the one public site in a search result comes from the
        // other route.
        server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{200, R"({"elements":[]})"};
        });
        // One public site, whose region is what the search named.
        server.on("/sparql", [](const FakePlaceServices::Request&) {
            // A WKT point gives longitude first: Point(34.52 28.51) is latitude 28.51 and
            // longitude 34.52, close to the 28.5, 34.5 that the search test centres on.
            return FakePlaceServices::Reply{
                200, R"j({"results":{"bindings":[{"item":{"value":)j"
                     R"j("http://www.wikidata.org/entity/Q7"},"itemLabel":{"value":"Canyon"},)j"
                     R"j("coord":{"value":"Point(34.52 28.51)"}}]}})j"};
        });
    }
    DiveSitesView::Setup setup() const {
        auto s = loopbackSetup(server);
        // The pointer is shared, so a test can change the script through geo after the view has
        // been built.
        s.geocoder = geo;
        return s;
    }
};

// The coordinates differ from those of the scripted places (36.19 and 36.14), so the reference
// point alone tells which step found the answer.
void writeOwnSite(Folders& folders) {
    folders.write("divesites.json",
                  R"([{"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","name":"Blue Reef",)"
                  R"("latitude":36.2,"longitude":29.6}])");
}

} // namespace

class DiveSitesGeocodingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test. The language and the geocode cache belong to the whole
    // process, so an answer kept from one test could otherwise serve the next.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::PublicSites::clearGeocodeCache();
    }

    void savingASpotNamesItsPlace() {
        using Reverse = ScriptedGeocoder::Reverse;
        struct Case {
            const char* name;
            Reverse answer;
            std::string region;
        };
        // The region is the town, or the area where there is no town, followed by the country. A
        // town equal to its area is written once. No place and a failed lookup both leave it
        // empty, and the editor opens all the same.
        const Case cases[] = {
            {"town and country", Reverse::ok(placeOf("Dahab", "Dahab", "Egypt")), "Dahab, Egypt"},
            {"area without a town", Reverse::ok(placeOf("", "Marsa", "Malta")), "Marsa, Malta"},
            {"only the country", Reverse::ok(placeOf("", "", "Malta")), "Malta"},
            {"no place there", Reverse::ok(std::nullopt), ""},
            {"offline", Reverse::failed(ostrakel::PlaceError::offline), ""},
        };
        Folders folders;
        Session session(folders);
        Stand stand;
        DiveSitesView view(*session.store, {}, stand.setup());
        ostrakel::MyDives::Cluster spot;
        spot.latitude = 28.4;
        spot.longitude = 34.6;
        spot.name = "Lighthouse";
        spot.entryIDs = {ostrakel::Uuid::random()};
        for (const auto& c : cases) {
            stand.geo->reverseAnswer = c.answer;
            view.saveSpot(spot);
            // The editor appears only after the lookup has answered, so it is waited for, also
            // where the answer is a failure.
            QTRY_VERIFY2_WITH_TIMEOUT(view.findChild<SiteEditor*>() != nullptr, c.name, timeoutMs);
            auto* editor = view.findChild<SiteEditor*>();
            const auto site = editor->candidate();
            QVERIFY2(site.region == c.region, c.name);
            QCOMPARE(site.name, std::string("Lighthouse"));
            QCOMPARE(site.latitude, 28.4);
            // Nothing is stored until the diver saves.
            QVERIFY(session.store->places().diveSites().empty());
            // The closed editor must be gone before the next case, or findChild could return it
            // again with the previous region.
            editor->close();
            QTRY_VERIFY(view.findChild<SiteEditor*>() == nullptr);
        }
        // The lookup asks for the spot's own point, in the language that init has set.
        QCOMPARE(stand.geo->reversed.front(), (ostrakel::Geocoder::Point{28.4, 34.6}));
        QCOMPARE(stand.geo->languages.front(), std::string("en"));
    }

    void publicSearchNamesTheRegionOfThePoint() {
        Folders folders;
        Session session(folders);
        Stand stand;
        stand.geo->reverseAnswer = ScriptedGeocoder::Reverse::ok(placeOf("Dahab", "", "Egypt"));
        DiveSitesView view(*session.store, {}, stand.setup());
        view.setMapCenter({28.5, 34.5});
        view.searchPublic();
        // Both halves matter: front() may be read only once the search has ended and has brought
        // something.
        QTRY_VERIFY_WITH_TIMEOUT(!view.searchingPublic() && !view.found().empty(), timeoutMs);
        // A search takes the town alone, while a saved spot would read "Dahab, Egypt" for the same
        // kind of answer.
        QCOMPARE(view.found().front().region, std::string("Dahab"));
        QCOMPARE(stand.geo->reversed.back(), (ostrakel::Geocoder::Point{28.5, 34.5}));
        // A failed lookup is not reported: the search runs without a region.
        stand.geo->reverseAnswer = ScriptedGeocoder::Reverse::failed(ostrakel::PlaceError::offline);
        view.searchPublic();
        // A count of 2 shows that the unchanged point was asked about again and not answered from
        // the first lookup.
        QTRY_VERIFY_WITH_TIMEOUT(!view.searchingPublic() && stand.geo->reverseCount() == 2,
                                 timeoutMs);
        // The first search left a site with the region "Dahab" in the list, so an empty region
        // proves that the second result has replaced it.
        QTRY_VERIFY_WITH_TIMEOUT(!view.found().empty() && view.found().front().region.empty(),
                                 timeoutMs);
        QVERIFY(!session.store->showMessage());
        // A place the diver went to names the region itself: the point is not looked up.
        view.setQuery("28.5, 34.5");
        view.goToPlace();
        QTRY_VERIFY_WITH_TIMEOUT(!view.searchingPublic(), timeoutMs);
        // From 2 to 3: going to the typed point and searching around it cost one lookup together.
        QCOMPARE(stand.geo->reverseCount(), std::size_t{3});
    }

    // Goes through the order in which a name is resolved: the service behind /search, then the
    // diver's own sites, then the scripted geocoder near the map's centre. An HTTP error from the
    // first service ends the chain with a message, while its empty list lets the chain go on.
    void goingToANamedPlaceFallsBackStepByStep() {
        Folders folders;
        writeOwnSite(folders);
        Session session(folders);
        Stand stand;
        // Atomic because the server's handler reads it while the test changes it.
        std::atomic<int> status{200};
        stand.server.on("/search", [&status](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{status.load(), status == 200 ? "[]" : "busy"};
        });
        Place kas;
        kas.name = "Kas harbour, Antalya";
        kas.latitude = 36.19;
        kas.longitude = 29.64;
        kas.kind = Place::Kind::feature;
        Place other = kas;
        other.name = "Meis";
        other.latitude = 36.14;
        // Meis comes first on purpose: taking the first result would give latitude 36.14, and only
        // a match on the name gives 36.19.
        stand.geo->searchAnswer = ScriptedGeocoder::Search::ok({other, kas});
        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1000, 700);
        view.show();
        // What a lookup brings (the offer to add the place, the note of a search around it)
        // comes in its own room: the controls below stay put.
        const auto places = [&view] {
            // Writes each control as name@y in the view's own coordinates, so two lists are equal
            // only if nothing moved up or down. A control that is not found is left out.
            QStringList out;
            for (const char* name : {"sites.searchPublic", "sites.favoritesOnly", "sites.radius",
                                     "sites.divedOnly", "sites.count", "sites.list"}) {
                if (auto* w = view.findChild<QWidget*>(QString::fromLatin1(name))) {
                    out << QStringLiteral("%1@%2").arg(name).arg(w->mapTo(&view, QPoint()).y());
                }
            }
            return out;
        };
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The positions are a baseline, so they are taken only when the layout has come to rest.
        settleLayouts();
        const QStringList before = places();
        // All six controls were found. Without this, two equally incomplete lists would compare as
        // equal.
        QCOMPARE(before.size(), 6);

        // The geocoder knows nothing; the diver's own site of that name is the place.
        view.setQuery("Blue Reef");
        view.goToPlace();
        QTRY_VERIFY_WITH_TIMEOUT(!view.geocoding(), timeoutMs);
        QVERIFY(view.reference());
        QCOMPARE(*view.reference(), (Screen::Coordinate{36.2, 29.6}));
        // The diver's own site ended the chain, so the looser search was never asked.
        QVERIFY(stand.geo->searched.empty());

        // Nothing of the diver's: the looser search around the map, its places by name only.
        const auto centre = view.mapCenter();
        view.setQuery("Kas harbour");
        view.goToPlace();
        QTRY_VERIFY_WITH_TIMEOUT(!view.geocoding(), timeoutMs);
        QCOMPARE(stand.geo->searched, (std::vector<std::string>{"Kas harbour"}));
        QCOMPARE(stand.geo->nearPoints.back(), std::optional(centre));
        QCOMPARE(*view.reference(), (Screen::Coordinate{36.19, 29.64}));
        QVERIFY(!view.notFound());

        // The geocoder fails: the same service is not asked again, and the failure is told.
        status = 503;
        view.setQuery("Nowhere");
        view.goToPlace();
        QTRY_VERIFY_WITH_TIMEOUT(!view.geocoding(), timeoutMs);
        QTRY_VERIFY(view.findChild<QWidget*>("sitesNotFound")->isVisible());
        // The public search has to end too before positions are compared, since its note could
        // still change the layout.
        QTRY_VERIFY_WITH_TIMEOUT(!view.searchingPublic(), timeoutMs);
        settleLayouts();
        QCOMPARE(places(), before);
        // Still the one question from "Kas harbour": the 503 added none.
        QCOMPARE(stand.geo->searched.size(), std::size_t{1});
        QCOMPARE(view.notFound(), std::optional<std::string>("Nowhere"));
        // The expected text is built from the same message number and error text the program uses,
        // so the check follows the wording wherever it changes.
        QCOMPARE(QString::fromStdString(session.store->message()),
                 QString::fromStdString(ostrakel::I18n::text(
                     2570, "OpenStreetMap: " +
                               ostrakel::PlaceUIText::errorText(ostrakel::PlaceError::http))));
    }
};

TREVANOR_QT_MAIN(DiveSitesGeocodingTest)
} // namespace trevanor::tests::dive_sites_geocoding_test
#include "dive_sites_geocoding_test.moc"
