// The dive sites screen driven by object name: lists and filters, links, the public search
// over a loopback stand-in, the editors' coordinate row, the apply sheet, the map's pins and
// source menu.
#include "tests/trevanor/sites/loopback_setup.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/sites/map_source_menu.hpp"
#include "trevanor/sites/site_list_model.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/places/vizu_sites.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace trevanor::tests::dive_sites_view_test {

using ostrakel::tests::FakePlaceServices;
using trevanor::DiveSitesView;
using trevanor::tests::Folders;
using trevanor::tests::Session;
namespace fs = std::filesystem;
namespace Screen = trevanor::SitesScreen;

namespace {

// Written in upper case here, while links and trips below use lower case for the same sites, which
// shows that ids match whatever their case.
const std::string reefId = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
const std::string wreckId = "1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";

// The two sites lie 0.09 degrees of latitude apart, about 10 km, so a 5 km radius around the reef
// leaves the wreck out. Only the reef is a favourite and only the wreck has a depth, which gives
// each filter something to tell them apart by.
void writeSites(Folders& folders) {
    folders.write("divesites.json",
                  "[{\"id\":\"" + reefId +
                      "\",\"name\":\"Blue Reef\",\"region\":\"Kas\",\"latitude\":36.2,"
                      "\"longitude\":29.6,\"favorite\":true},"
                      "{\"id\":\"" +
                      wreckId +
                      "\",\"name\":\"Old Wreck\",\"latitude\":36.29,\"longitude\":29.6,"
                      "\"type\":\"wreck\",\"maxDepthM\":32}]");
}

struct Stand {
    FakePlaceServices server;
    // For tests that count what a public search finds: the Wikidata route answers with an empty
    // list, so each result comes from the other route.
    void noWikidata() {
        server.on("/sparql", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{200, R"({"results":{"bindings":[]}})"};
        });
    }
    DiveSitesView::Setup setup() const { return loopbackSetup(server); }
};

/// The screen on screen, sent to the typed point.
void shownAt(DiveSitesView& view, const char* point) {
    view.resize(1000, 700);
    view.show();
    // goToPlace works on the query, so the text is set first. With typed coordinates the reference
    // point is there when the call returns, and a public search is already running.
    view.setQuery(point);
    view.goToPlace();
}

// Widgets given to deleteLater stay in the tree until their deletion event is handled. Those
// events are delivered first, so the search cannot return a pane or button the view has already
// replaced. Gives null when nothing has that name.
template <class T> T* find(QWidget& root, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<T*>(name);
}

} // namespace

// Most tests follow one path: write files into a temporary folder, open a session on them, build
// the view with a setup that points at the fake server, and then act through widgets found by
// object name. Pure text and number rules are checked as tables without a view. Language and units
// are shared by the whole process, so a test that changes them sets them back for the ones after
// it.
class DiveSitesViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    // Rules of the screen that need no widget: map spans, rounding, labels, and the clean-up of
    // imported notes and regions.
    void rulesTable() {
        struct Case {
            const char* name;
            double radius;
            double span;
            // The figures fit 2200 m of span for each kilometre of radius, with a floor of 22000 m
            // for the map and 11000 m for a selected site. A radius of 10.5 gives 23100 for both,
            // while 5 stays on both floors.
            double selection;
        } cases[] = {{"none", 0, 22000, 11000},
                     {"five", 5, 22000, 11000},
                     {"ten", 10, 22000, 22000},
                     {"ten and a half", 10.5, 23100, 23100},
                     {"fifty", 50, 110000, 110000}};
        for (const auto& c : cases) {
            QCOMPARE(Screen::spanMeters(c.radius), c.span);
            QCOMPARE(Screen::selectionSpanMeters(c.radius), c.selection);
        }
        QCOMPARE(Screen::round5(36.123456), 36.12346);
        // The half in the sixth decimal goes away from zero, for negative coordinates too.
        QCOMPARE(Screen::round5(-12.345675), -12.34568);
        // The number of decimals is chosen before rounding: 9.96 is under ten, so it keeps one
        // decimal and reads 10.0, while 10.4 is shown whole.
        QCOMPARE(Screen::distanceLabel(9.96), std::string("10.0 km"));
        QCOMPARE(Screen::distanceLabel(10.4), std::string("10 km"));
        // Lines that begin with a source tag are dropped. The tag must stand at the very start:
        // the line with a space before wikidata is the diver's own text and stays, space included.
        QCOMPARE(
            Screen::filteredNotes("osm:node/1\n wikidata:Q1\nWikipedia:Blue\nwikidata:Q2\nKeep"),
            std::string(" wikidata:Q1\nKeep"));
        QCOMPARE(Screen::regionOf("Kas, Antalya, Turkey"), std::string("Kas"));
        // Empty parts are skipped, so the region is the first part between commas that has text.
        QCOMPARE(Screen::regionOf(",,Kas"), std::string("Kas"));
        const auto url = Screen::mapsAddress("Blue Hole Ü", 59.93, -3.5);
        QVERIFY(url.starts_with("https://"));
        QVERIFY(url.find("ll=59.93,-3.5") != std::string::npos);
        // The name is percent-encoded as UTF-8: the space becomes %20 and Ü its two bytes C3 9C.
        // The coordinates go in as latitude, then longitude, with a decimal point.
        QVERIFY(url.find("q=Blue%20Hole%20%C3%9C") != std::string::npos);
    }

    // First the label alone in both unit systems, then an open view on an imperial screen, where
    // the radius list, the editor's depth field and the detail pane must all have switched.
    void distancesFollowTheUnits() {
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            double km;
            const char* text;
        };
        const auto metric = ostrakel::UnitSystem::metric;
        const auto imperial = ostrakel::UnitSystem::imperial;
        // The unit is converted first and the decimals are chosen from the result: 0.3 km is 0.186
        // miles and reads 0.2, while 25 km is 15.5 miles and reads 16. Large figures are grouped
        // with a narrow no-break space, and a value that is not a number shows as a dash with its
        // unit.
        const Case cases[] = {
            {"metric near", metric, "en", 0.3, "0.3 km"},
            {"metric tens", metric, "en", 10.4, "10 km"},
            {"metric ru", metric, "ru", 2.5, "2,5 км"},
            {"imperial under a mile", imperial, "en", 0.3, "0.2 mi"},
            {"imperial a kilometre", imperial, "en", 1, "0.6 mi"},
            {"imperial ten miles", imperial, "en", 16.09344, "10 mi"},
            {"imperial far", imperial, "en", 25, "16 mi"},
            {"imperial ru", imperial, "ru", 0.3, "0,2 мили"},
            {"imperial ru far", imperial, "ru", 25, "16 миль"},
            // Halves away from zero and digit groups, as every other figure reads.
            {"metric half", metric, "en", 12.5, "13 km"},
            {"metric far", metric, "en", 1234.5, "1\u202f235 km"},
            {"imperial not finite", imperial, "en", std::nan(""), "— mi"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            // Both settings are global, so every row sets the pair it needs and takes nothing over
            // from the row before.
            ostrakel::Units::set(c.units);
            QVERIFY2(Screen::distanceLabel(c.km) == c.text,
                     qPrintable(QString(c.name) + ": " +
                                QString::fromStdString(Screen::distanceLabel(c.km))));
        }
        ostrakel::I18n::setLanguage("en");
        QCOMPARE(Screen::nearbyLabel(1.609344, "Blue Hole"),
                 std::string("Nearby (1.0 mi): Blue Hole"));
        ostrakel::Units::set(metric);
        QCOMPARE(Screen::nearbyLabel(1.2, "Blue Hole"), std::string("Nearby (1.2 km): Blue Hole"));

        // The list's radii and the selected site's distance on an imperial screen.
        Folders folders;
        writeSites(folders);
        // A logged dive at the wreck, so its pane says how near a dive must be to count.
        folders.write("divelog.json", logFile({entryAt(1.7e9, 30, 40, "Old Wreck")}));
        Session session(folders);
        Stand stand;
        ostrakel::Units::set(imperial);
        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1300, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* radius = find<QComboBox>(view, "sites.radius");
        // Six entries: the one without a limit at index 0 and five steps after it, which is why
        // the loop below reads from i + 1.
        QTRY_VERIFY(radius->count() == 6);
        // The steps are round miles, not converted kilometres; a change of units keeps the
        // step chosen.
        const char* const miles[] = {"5 mi", "10 mi", "25 mi", "50 mi", "100 mi"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(radius->itemText(i + 1), QString(miles[i]));
        }
        // The entry shows miles but carries kilometres: 5 mi is stored as 8.04672, so the filter
        // itself does not depend on the units.
        QCOMPARE(radius->itemData(1).toDouble(), 5 * 1.609344);
        // The step keeps its number and not its length: 25 km becomes 25 mi, which is about 40.2
        // km, and turns back into exactly 25 km.
        QCOMPARE(Screen::sameStep(25, true), 25 * 1.609344);
        QCOMPARE(Screen::sameStep(25 * 1.609344, false), 25.0);
        {
            // The block ends the editor's life before the view's checks go on. With feet in force
            // a new site's depth field starts at a round 100.
            SiteEditor editor(ostrakel::DiveSite(), {});
            auto* depth = editor.findChild<QLineEdit*>("siteEditor.depth.field");
            QVERIFY(depth);
            QCOMPARE(depth->text(), QString("100"));
        }
        view.selectSite(*ostrakel::Uuid::parse(wreckId));
        QLabel* position = nullptr;
        // The pane is built some time after the selection. The assignment sits inside the macro so
        // that each retry searches again and does not test one old null.
        QTRY_VERIFY((position = view.findChild<QLabel*>("sitesDetail.position")) != nullptr);
        QVERIFY2(position->text().endsWith(" mi") && !position->text().contains("km"),
                 qPrintable(position->text()));
        QLabel* rule = nullptr;
        QTRY_VERIFY((rule = view.findChild<QLabel*>("sitesDetail.dives.rule")) != nullptr);
        QVERIFY2(rule->text().contains("0.2 mi") && !rule->text().contains("km"),
                 qPrintable(rule->text()));
        // Back to metric, which the following tests expect.
        ostrakel::Units::set(metric);
    }

    // Walks through one view in order: each filter is switched off again before the next one is
    // tried, so every count belongs to a single filter.
    void listsFiltersAndLink() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        Stand stand;
        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Centred on the first site; both listed nearest first.
        QCOMPARE(view.mapCenter().first, 36.2);
        QCOMPARE(view.visibleSites().size(), std::size_t{2});
        view.setRadiusKm(5);
        QCOMPARE(view.visibleSites().size(), std::size_t{1});
        // Zero means no limit, not a radius of nothing.
        view.setRadiusKm(0);
        find<QCheckBox>(view, "sites.favoritesOnly")->setChecked(true);
        QCOMPARE(view.visibleSites().size(), std::size_t{1});
        find<QCheckBox>(view, "sites.favoritesOnly")->setChecked(false);
        find<QCheckBox>(view, "sites.divedOnly")->setChecked(true);
        // No dive log was written for this session, so neither site counts as dived.
        QCOMPARE(view.visibleSites().size(), std::size_t{0});
        find<QCheckBox>(view, "sites.divedOnly")->setChecked(false);
        // A site link, in lower case, selects the site and is taken.
        session.store->links().setPendingLink(ostrakel::DeepLink{
            ostrakel::DeepLink::Kind::site, "1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"});
        // No event loop runs between setting the link and this line: the view takes the link at
        // once and clears it, so it cannot fire a second time.
        QCOMPARE(view.selectedSiteID()->lowercaseText(),
                 std::string("1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
        QVERIFY(!session.store->links().pendingLink());
        QVERIFY(find<QWidget>(view, "sitesDetail.site") != nullptr);
        QVERIFY(find<QWidget>(view, DiveSitesView::mapCardSlotName) != nullptr);
        QVERIFY(find<QWidget>(view, "sitesDetail.photos") != nullptr);
        // A redraw that changes nothing of the pane keeps the pane (and its scroll position).
        auto* pane = find<QWidget>(view, "sitesDetail.site");
        // The selected wreck is no favourite, so the filter takes it out of the list and back
        // again. The pane must survive both redraws as the same widget, which the pointer
        // comparison shows.
        find<QCheckBox>(view, "sites.favoritesOnly")->setChecked(true);
        find<QCheckBox>(view, "sites.favoritesOnly")->setChecked(false);
        QCOMPARE(find<QWidget>(view, "sitesDetail.site"), pane);
        // The selected pin is red and only the pins that changed are replaced.
        const auto& pins = view.map().pins();
        QCOMPARE(pins.size(), std::size_t{2});
        view.selectSite(*ostrakel::Uuid::parse(reefId));
        // The wreck's pin loses the red and the reef's pin gains it: two replaced. The counter
        // covers the latest rebuild alone, so a rebuild without changes reads 0.
        QCOMPARE(view.map().pinsReplaced(), 2);
        view.rebuildPins();
        QCOMPARE(view.map().pinsReplaced(), 0);
    }

    // A picture is stored for a site that is in the file and for one that is not. The clean-up
    // belongs to the first showing of the screen: building the view leaves both pictures, and
    // showing it removes only the one without a site.
    void firstDisplayDropsMapPicturesOfDeletedSites() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        // The session's shared model is used, so what the view removes can be seen from here.
        const auto model = session.store->siteMaps().sharedModel();
        auto& pictures = model->maps().snapshots();
        ostrakel::DiveSite gone;
        gone.name = "Deleted meanwhile";
        gone.latitude = 36.1;
        gone.longitude = 29.5;
        ostrakel::DiveSite kept;
        // The id ties this picture to the stored reef. The other site has no entry in the file,
        // which is what makes it deleted.
        kept.id = *ostrakel::Uuid::parse(reefId);
        kept.latitude = 36.2;
        kept.longitude = 29.6;
        ostrakel::ImageCodec::Picture dot;
        dot.width = dot.height = 4;
        // Three bytes for each pixel: 4 by 4 makes 48 bytes of one grey, enough for a valid JPEG.
        dot.rgb.assign(4 * 4 * 3, 120);
        const auto jpeg = ostrakel::SiteMapSnapshotStore::jpeg(dot, 0.8);
        for (const auto& site : {gone, kept}) {
            pictures.save(jpeg, site, ostrakel::SiteMapStyle::standard, 3000,
                          ostrakel::Date::now());
        }
        QVERIFY(model->hasSnapshot(gone.id));
        Stand stand;
        DiveSitesView view(*session.store, {}, stand.setup());
        QVERIFY(model->hasSnapshot(gone.id)); // nothing happens before the screen shows
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!model->hasSnapshot(gone.id));
        QVERIFY(model->hasSnapshot(kept.id));
    }

    // A trip can lead to a point or to a search. One that names a stored site brings coordinates,
    // and one with only a destination brings the query text, trimmed of its spaces and line break.
    void theStartViewOffersTheComingTrips() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        ostrakel::Trip toReef;
        toReef.name = "Kas week";
        toReef.siteIds = {"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"}; // lower case matches
        ostrakel::Trip toTown;
        toTown.destination = "  Dahab\n";
        ostrakel::Trip over;
        over.name = "Long ago";
        // The only trip here given dates, and they are past, so it is not offered although it has
        // a destination.
        over.startDate = "2001-01-01";
        over.endDate = "2001-01-08";
        over.destination = "Cairo";
        for (const auto& trip : {toReef, toTown, over}) {
            QVERIFY(session.store->trips().tripBook().upsert(trip));
        }
        Stand stand;
        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto& targets = view.tripTargets();
        QCOMPARE(targets.size(), std::size_t{2});
        QVERIFY(find<QWidget>(view, "sites.tripTargets")->isVisible());
        // The targets are told apart by whether they have a latitude, so the test does not depend
        // on their order.
        const auto reef = std::find_if(targets.begin(), targets.end(),
                                       [](const auto& t) { return t.latitude.has_value(); });
        QVERIFY(reef != targets.end());
        QCOMPARE(reef->title, std::string("Kas week"));
        // The view starts centred on the reef, so the map is moved away first. Otherwise the
        // button could do nothing and the check would still pass.
        view.setMapCenter({10, 10});
        // The button's name ends in the target's index in the list, counted from 0.
        find<QPushButton>(view, QString("sites.tripTarget.%1").arg(reef - targets.begin()))
            ->click();
        QCOMPARE(view.mapCenter().first, 36.2);
        // There are exactly two targets, so the town is whichever one the reef is not.
        const auto town = targets.begin() + (reef == targets.begin() ? 1 : 0);
        QCOMPARE(town->query, std::optional<std::string>("Dahab"));
        view.goToTarget(*town);
        QCOMPARE(find<QLineEdit>(view, "sites.query")->text(), QStringLiteral("Dahab"));
        // A typed search leaves the start view: the trips go.
        QVERIFY(!find<QWidget>(view, "sites.tripTargets")->isVisible());
    }

    void typingASearchLeavesTheListWhereItWas() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        ostrakel::Trip toReef;
        toReef.name = "Kas week";
        toReef.siteIds = {"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"};
        // A coming trip is needed here: without one there would be no trips row to hide, and a
        // list that stays put would prove nothing.
        QVERIFY(session.store->trips().tripBook().upsert(toReef));
        Stand stand;
        stand.noWikidata();
        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* trips = find<QWidget>(view, "sites.tripTargets");
        auto* list = find<QWidget>(view, "sites.list");
        auto* query = find<QLineEdit>(view, "sites.query");
        QVERIFY(trips && trips->isVisible() && list && query);
        // The first letter hides the trips; clearing the field brings them back.
        QVERIFY(staysStill(
            list,
            [&] {
                query->setFocus();
                QTest::keyClicks(query, QStringLiteral("Re"));
            },
            [&] { return !trips->isVisible(); }, "sites: a search typed"));
        QVERIFY(staysStill(
            list, [&] { query->clear(); }, [&] { return trips->isVisible(); },
            "sites: the search cleared"));
    }

    // Each language brings its own plural rule. In Russian 3 and 22 share a form, while 12 takes
    // another although it also ends in 2. Chinese has one form and puts the number inside the
    // sentence.
    void divesHereAgreeWithTheirCount() {
        struct Case {
            const char* language;
            std::size_t count;
            const char* expect;
        };
        const Case cases[] = {
            {"en", 1, "1 dive here"},          {"en", 2, "2 dives here"},
            {"ru", 1, "1 погружение здесь"},   {"ru", 3, "3 погружения здесь"},
            {"ru", 12, "12 погружений здесь"}, {"ru", 22, "22 погружения здесь"},
            {"de", 1, "1 Tauchgang hier"},     {"es", 5, "5 inmersiones aquí"},
            {"zh", 1, "此处潜水 1 次"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            QCOMPARE(QString::fromStdString(Screen::divesHere(c.count)),
                     QString::fromUtf8(c.expect));
        }
        ostrakel::I18n::setLanguage("en");
    }

    // The same density is shown in the diver's unit: 1.03 kg/l times 62.43 is 64.3 lb/ft³, whereas
    // 1.025 would give 64.0.
    void waterChipsNameTheFieldsUnit() {
        struct Case {
            ostrakel::UnitSystem units;
            const char* fresh;
            const char* sea;
        };
        // "Sea" is 1.025 wherever a density is picked: a site's salt water says salt.
        const Case cases[] = {{ostrakel::UnitSystem::metric, "Fresh 1.00", "Salt 1.03"},
                              {ostrakel::UnitSystem::imperial, "Fresh 62.4", "Salt 64.3"}};
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            // The editor is made after the units are set, so its chips are labelled in the units
            // of this row.
            trevanor::SiteEditor editor(ostrakel::DiveSite{}, [](const ostrakel::DiveSite&) {});
            QCOMPARE(editor.findChild<QAbstractButton*>("siteEditor.water.0")->text(),
                     QString::fromUtf8(c.fresh));
            QCOMPARE(editor.findChild<QAbstractButton*>("siteEditor.water.2")->text(),
                     QString::fromUtf8(c.sea));
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // The stored metres go straight to the unit shown and are rounded once, at the end. Rounding
    // to whole metres first would carry that error into the feet.
    void siteDepthIsConvertedOnce() {
        struct Case {
            ostrakel::UnitSystem units;
            double metres;
            const char* text;
        };
        // 24.6 m is 80.7 ft: through whole metres (25 m) it would read 82 ft.
        const Case cases[] = {{ostrakel::UnitSystem::metric, 24.6, "25 m"},
                              {ostrakel::UnitSystem::imperial, 24.6, "81 ft"},
                              {ostrakel::UnitSystem::imperial, 30, "98 ft"},
                              // Halves away from zero, as every other figure reads.
                              {ostrakel::UnitSystem::metric, 12.5, "13 m"}};
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            QCOMPARE(QString::fromStdString(Screen::depthText(c.metres)), QString(c.text));
            ostrakel::DiveSite site;
            site.maxDepthM = c.metres;
            // The list's subtitle must end in the same text, so a site does not show two depths on
            // one screen.
            QVERIFY(Screen::siteSubtitle(site).ends_with(c.text));
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Two layout promises: the filter row gives the count its full width at any window size tried,
    // and the list and detail pane share the height so that the list never shrinks below a few
    // rows.
    void countNeverOverlapsTheRadiusAndTheDetailFits() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        Stand stand;
        // On first display the count's text arrives after the filters were first arranged; at
        // some width in this range the row that fitted without it no longer does.
        for (int width = 840; width <= 1360; width += 40) {
            // Every width gets a new view, 14 in all. A view that was only resized would have its
            // count text already, and the late arrival is what is being tested.
            DiveSitesView fresh(*session.store, {}, stand.setup());
            fresh.resize(width, 1000);
            fresh.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fresh));
            // The text asks for a new layout through posted events. They must be handled before
            // positions are read.
            QCoreApplication::processEvents();
            auto* radius = find<QWidget>(fresh, "sites.radius");
            auto* count = find<QLabel>(fresh, "sites.count");
            QVERIFY(!count->text().isEmpty());
            // Both rectangles are mapped to the view first, because intersects means something
            // only when they share one coordinate system.
            const QRect r(radius->mapTo(&fresh, QPoint()), radius->size());
            const QRect c(count->mapTo(&fresh, QPoint()), count->size());
            QVERIFY2(!r.intersects(c), qPrintable(QString::number(width)));
            // Not overlapping is not enough: a label squeezed below its size hint would have its
            // text cut.
            QVERIFY2(count->width() >= count->sizeHint().width(),
                     qPrintable(QString::number(width)));
        }

        DiveSitesView view(*session.store, {}, stand.setup());
        view.resize(1300, 1000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A selected site's detail shows whole under the list at a full-height window: its
        // plan buttons need no scrolling.
        view.selectSite(*ostrakel::Uuid::parse(wreckId));
        auto* area = find<QScrollArea>(view, "sites.detailArea");
        QVERIFY(area && area->widget());
        // A maximum of 0 means that the whole content fits. It is retried because the pane and its
        // layout settle after the selection.
        QTRY_COMPARE(area->verticalScrollBar()->maximum(), 0);
        auto* list = find<QWidget>(view, "sites.list");
        // Room for at least eight lines of the list's own font, so the limit follows the font and
        // not a number of pixels.
        QVERIFY(list->height() >= 8 * list->fontMetrics().height());
        QVERIFY(area->geometry().top() >= list->geometry().bottom());
        // A short window keeps the list's rows and scrolls the detail instead.
        view.resize(820, 560);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        QVERIFY(list->height() >= 8 * list->fontMetrics().height());
    }

    // From typed coordinates to a stored site: the search finds one place about 130 m from the
    // point, and adding it moves it from the found list into the diver's sites.
    void coordinatesGoToPlaceAndPublicSearch() {
        Folders folders;
        Session session(folders);
        Stand stand;
        stand.server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{
                200, R"({"elements":[{"type":"node","id":7,"lat":48.101,"lon":11.501,)"
                     R"("tags":{"sport":"scuba_diving","name":"Lake Wall"}}]})"};
        });
        stand.noWikidata();
        DiveSitesView view(*session.store, {}, stand.setup());
        shownAt(view, "48.1, 11.5");
        // Coordinates need no geocoder, so the reference is set without waiting and the search has
        // begun by the next line.
        QCOMPARE(view.reference()->first, 48.1);
        QVERIFY(view.searchingPublic());
        QTRY_VERIFY(!view.searchingPublic());
        QCOMPARE(view.found().size(), std::size_t{1});
        QCOMPARE(view.visibleFound().size(), std::size_t{1});
        view.addFound(view.found().front());
        QCOMPARE(session.store->siteState().sites().size(), std::size_t{1});
        // What has been added leaves the found list, so it cannot be added twice from there.
        QVERIFY(view.found().empty());
    }

    // Makes two searches overlap on purpose and checks that only the answer for the latest point
    // reaches the lists. It needs both requests to be in the handler at the same time, one waiting
    // for the other.
    void searchForAnOlderPointRunsAgain() {
        Folders folders;
        Session session(folders);
        Stand stand;
        std::atomic<int> calls{0};
        std::mutex mutex;
        std::condition_variable arrived;
        stand.server.on("/api/interpreter", [&](const FakePlaceServices::Request& r) {
            {
                // The first search answers only once the second has reached the server.
                std::unique_lock lock(mutex);
                // Counted under the mutex, so the second arrival cannot slip in between the first
                // one's look at the count and its wait.
                const int call = ++calls;
                arrived.notify_all();
                if (call == 1) {
                    // Waiting releases the mutex, which lets the second request in. The condition
                    // covers a wake-up without cause, and the time limit keeps the server from
                    // hanging if no second request comes.
                    arrived.wait_for(lock, std::chrono::milliseconds(workBoundMs),
                                     [&calls] { return calls.load() >= 2; });
                }
            }
            // The query may arrive as a form field or as the plain body, so both are looked at.
            const auto& q = r.params.count("data") ? r.params.at("data") : r.body;
            // The answer names the point it was asked for.
            const bool second = q.find("10.00000") != std::string::npos;
            return FakePlaceServices::Reply{
                200, std::string(R"({"elements":[{"type":"node","id":)") + (second ? "2" : "1") +
                         R"(,"lat":)" + (second ? "10.001" : "48.101") + R"(,"lon":)" +
                         (second ? "20.001" : "11.501") +
                         R"(,"tags":{"sport":"scuba_diving","name":")" +
                         (second ? "New Point" : "Old Point") + R"("}}]})"};
        });
        stand.noWikidata();
        DiveSitesView view(*session.store, {}, stand.setup());
        shownAt(view, "48.1, 11.5");
        QVERIFY(view.searchingPublic());
        // A second place while the first search runs: its answer must not fill the lists.
        view.setQuery("10, 20");
        view.goToPlace();
        // The second call is counted before its answer is sent, so the end of the search is waited
        // for as well.
        QTRY_VERIFY(calls.load() == 2 && !view.searchingPublic());
        QCOMPARE(view.found().size(), std::size_t{1});
        QCOMPARE(view.found().front().name, std::string("New Point"));
    }

    // Choosers stand in for the file dialogs, which would block the test. Export and import use
    // one path, so the file is read back by the same program that wrote it.
    void importExportThroughChoosers() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        Stand stand;
        auto setup = stand.setup();
        const auto out = folders.file("export.json");
        setup.chooseExport = [out] { return std::optional(out); };
        setup.chooseImport = [out] { return std::optional(out); };
        DiveSitesView view(*session.store, {}, std::move(setup));
        view.exportFile();
        QVERIFY(fs::exists(out));
        QCOMPARE(QString::fromStdString(session.store->message()),
                 QString::fromStdString(ostrakel::I18n::text(705, 2)));
        // The export's message is put away first, so that one shown later can only come from a
        // later step.
        session.store->setShowMessage(false);
        // The file just written adds nothing.
        view.importFile();
        // The import may end after importFile has returned, so its message is waited for. The site
        // count below is read only then.
        QTRY_VERIFY(QString::fromStdString(session.store->message()) ==
                    QString::fromStdString(ostrakel::I18n::text(657, 0, 2)));
        QCOMPARE(session.store->siteState().sites().size(), std::size_t{2});
        // Cancelling the chooser changes nothing and says nothing.
        DiveSitesView::Setup cancelled = stand.setup();
        // An empty result is how a chooser reports that the diver cancelled.
        cancelled.chooseImport = [] { return std::optional<std::filesystem::path>(); };
        DiveSitesView other(*session.store, {}, std::move(cancelled));
        session.store->setShowMessage(false);
        other.importFile();
        // That no message came says something only when no background work is left that could
        // still bring one.
        QVERIFY(poolDrained());
        QVERIFY(!session.store->showMessage());
        QCOMPARE(session.store->siteState().sites().size(), std::size_t{2});
    }

    void aPickedReefStaysOutOfTheCaves() {
        // The editor starts a new site on Reef: left there, a cave word in the name still
        // makes it a cave; picked, even as the one shown, Reef is what the diver said.
        for (const bool pick : {false, true}) {
            // The name holds the cave word and the type is left at its default, so pick is the
            // only difference between the two rounds.
            ostrakel::DiveSite site;
            site.name = "Blue Hole";
            site.latitude = 28.57;
            site.longitude = 34.54;
            std::optional<ostrakel::DiveSite> saved;
            trevanor::SiteEditor editor(site, [&saved](const ostrakel::DiveSite& s) { saved = s; });
            editor.show();
            auto* type = editor.findChild<QComboBox*>("siteEditor.type");
            QVERIFY(type);
            QCOMPARE(type->currentData().toInt(), static_cast<int>(ostrakel::SiteType::reef));
            if (pick) {
                // Qt sends activated when a user picks an entry, even the one already shown, while
                // an index-changed signal would stay silent. Setting the same index from code
                // would therefore not count as a choice.
                emit type->activated(type->currentIndex());
            }
            editor.findChild<QPushButton*>("siteEditor.save")->click();
            QVERIFY(saved);
            // The stored type is reef both times. Only typeChosen keeps apart a reef that was
            // picked from one that was left standing, and isVizu follows the name only in the
            // second case.
            QCOMPARE(saved->type, ostrakel::SiteType::reef);
            QCOMPARE(saved->typeChosen, pick);
            QCOMPARE(ostrakel::VizuSites::isVizu(*saved), !pick);
        }
    }

    void editorReturnAppliesCoordinates() {
        ostrakel::DiveSite site;
        site.name = "Reef";
        ostrakel::DiveSite saved;
        trevanor::SiteEditor editor(site, [&saved](const ostrakel::DiveSite& s) { saved = s; });
        editor.show();
        auto* field = editor.findChild<QLineEdit*>("siteEditor.coordinates");
        field->setFocus();
        QTest::keyClicks(field, "12.5, -3.25");
        // Return in this field applies the coordinates and must not press Save as a dialog's
        // default button would: the editor stays open and the field is emptied.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.candidate().latitude, 12.5);
        QCOMPARE(editor.candidate().longitude, -3.25);
        QVERIFY(field->text().isEmpty());
        // The depth field was not touched, so the site gets no depth, whatever figure the field
        // starts with.
        QVERIFY(!editor.candidate().maxDepthM);
        editor.findChild<QPushButton*>("siteEditor.save")->click();
        QCOMPARE(saved.latitude, 12.5);
        // A name over 120 characters disables Save.
        trevanor::SiteEditor longName(site, [](const ostrakel::DiveSite&) {});
        // One character over the limit, so the boundary itself is tested.
        longName.findChild<QLineEdit*>("siteEditor.name")->setText(QString(121, 'a'));
        QVERIFY(!longName.findChild<QPushButton*>("siteEditor.save")->isEnabled());
        trevanor::CenterEditor center(ostrakel::DiveCenter{}, [](const ostrakel::DiveCenter&) {});
        // An address without a scheme blocks Save. With one it is accepted in capitals too.
        center.findChild<QLineEdit*>("centerEditor.website")->setText("example.org");
        QVERIFY(!center.findChild<QPushButton*>("centerEditor.save")->isEnabled());
        center.findChild<QLineEdit*>("centerEditor.website")->setText("HTTPS://example.org");
        QVERIFY(center.findChild<QPushButton*>("centerEditor.save")->isEnabled());
    }

    void applySheetOptions() {
        ostrakel::DiveSite site;
        trevanor::SiteApplySheet noDepth(site, {});
        // A site without a depth has none to offer, so the box is not made at all. A caller must
        // expect null here.
        QVERIFY(noDepth.findChild<QCheckBox*>("siteApply.depth") == nullptr);
        noDepth.findChild<QCheckBox*>("siteApply.name")->setChecked(false);
        noDepth.findChild<QCheckBox*>("siteApply.environment")->setChecked(false);
        // With every option off there is nothing left to apply, so Save is disabled.
        QVERIFY(!noDepth.findChild<QPushButton*>("siteApply.save")->isEnabled());
        site.maxDepthM = 31.25;
        bool called = false;
        // The flag is set from what the sheet passes on, so it is true only if the ticked depth
        // arrived and the current plan, not a new one, was chosen.
        trevanor::SiteApplySheet deep(site, [&called](ostrakel::DiveSites::ApplyOptions o,
                                                      bool asNew) { called = o.depth && !asNew; });
        deep.findChild<QCheckBox*>("siteApply.depth")->setChecked(true);
        deep.apply();
        QVERIFY(called);
    }

    // The bottom depth offered to a plan reads as the site list gives it: feet from the site's
    // own metres, never its whole metres converted again (30.48 m is 100 ft, not 98 ft).
    void applySheetDepthInTheDiversUnits() {
        const struct {
            ostrakel::UnitSystem units;
            double depthM;
            const char* shown;
        } cases[] = {
            {ostrakel::UnitSystem::imperial, 30.48, "100 ft"},
            {ostrakel::UnitSystem::imperial, 18.288, "60 ft"},
            {ostrakel::UnitSystem::imperial, 31.25, "103 ft"},
            {ostrakel::UnitSystem::metric, 31.25, "31 m"},
        };
        ostrakel::I18n::setLanguage("en");
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            ostrakel::DiveSite site;
            site.maxDepthM = c.depthM;
            trevanor::SiteApplySheet sheet(site, {});
            const QString shown = sheet.findChild<QCheckBox*>("siteApply.depth")->text();
            // Set back before the check, because a failing QVERIFY2 returns from the test at once
            // and would leave imperial units to the tests after it.
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
            QVERIFY2(shown.endsWith(QString::fromUtf8(c.shown)), qPrintable(shown));
        }
    }

    // The map's menu and the session's map state hold one setting. A change from either side must
    // reach the other, and only once.
    void theMapsMenuSwitchIsTheApplicationsSwitch() {
        Folders folders;
        Session session(folders);
        Stand stand;
        DiveSitesView view(*session.store, {}, stand.setup());
        auto* menu = view.findChild<trevanor::MapSourceMenu*>();
        QVERIFY(menu);
        // Answers the consent question with yes, so choosing the tiles opens no dialog.
        menu->askConsent = [] { return true; };
        auto& maps = session.store->siteMaps();
        maps.setOsmOn(false);
        QVERIFY(!menu->osm());
        // Made after the state was set to off, so that change is not among the signals counted.
        QSignalSpy heard(&maps, &SiteMapState::osmChanged);
        // Exactly one signal: the choice goes to the shared state and does not come back as a
        // second change.
        menu->choose(true);
        // The cards and the map pictures hear a choice made in the map's own menu.
        QCOMPARE(heard.size(), 1);
        QVERIFY(maps.osmOn());
        // And a choice made elsewhere reaches this menu.
        maps.setOsmOn(false);
        QVERIFY(!menu->osm());
    }

    // Consent is asked for each time the tiles are switched on, until then they stay off, and
    // switching them off asks nothing. The menu is made on its own here, without a view.
    void sourceMenuAsksBeforeTiles() {
        Folders folders;
        Session session(folders);
        trevanor::MapSourceMenu menu(session.store->defaults(), nullptr);
        int asked = 0;
        bool answer = false;
        menu.askConsent = [&] {
            ++asked;
            return answer;
        };
        menu.setOnline(false);
        // The menu is never shown, so isVisible would be false for any child. isVisibleTo asks
        // whether the label would show if the menu did.
        QVERIFY(find<QLabel>(menu, "mapSource.offline")->isVisibleTo(&menu));
        menu.choose(true);
        QCOMPARE(asked, 1);
        // A refusal leaves the setting off and is not remembered: the next choice asks again.
        QVERIFY(!menu.osm());
        answer = true;
        menu.choose(true);
        QVERIFY(menu.osm());
        menu.choose(false);
        // Still 2 after switching off: one question for the refusal and one for the consent.
        QCOMPARE(asked, 2);
        QVERIFY(!menu.osm());
    }
};

TREVANOR_QT_MAIN(DiveSitesViewTest)
} // namespace trevanor::tests::dive_sites_view_test
#include "dive_sites_view_test.moc"
