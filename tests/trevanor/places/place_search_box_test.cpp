// The place search box over the loopback stand-ins of the public services, the own place sheet
// with a hand-fed location, the best-accuracy fix, and saving an own place in the state.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/places/place_location_fix.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/places/place_search_box.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_place.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>

namespace trevanor::tests::place_search_box_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::tests::FakePlaceServices;
using trevanor::VizuAtlasRoute;
namespace PT = ostrakel::PlaceText;

namespace {

// Drives the place search box, the own place sheet, the location wait and the saving of places
// through real widgets and a real HTTP client that talks to a local fake server. A test usually
// prepares Folders, opens a Session over them and then builds the box or sheet; site files go in
// before the Session opens, or are followed by another start(). Widgets are looked up by object
// name, after rows awaiting deletion are gone. Network answers come through the event loop, so
// checks on them wait, while results from the store or from typed text are checked at once.
const std::string caveId = "5E2B4C1A-9F3D-4E8B-A7C6-1D2E3F4A5B6C";

// Rebuilt rows go later; what is still listed here is what the diver sees.
void flush() {
    // A widget given to deleteLater stays a child of its parent until its DeferredDelete event is
    // delivered, and a test running outside an event loop does not get that by itself. The null
    // receiver delivers the event to all waiting objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives null when no such widget exists, which the tests use to check absence. The pointer is good
// only until the widget is rebuilt, so look up rows again after each edit.
template <class T> T* find(QWidget& root, const QString& name) {
    flush();
    return root.findChild<T*>(name);
}

// The dash in the prefixes matters: "placeFound-" counts result rows but not "placeFoundMessage"
// or "placeFoundSources".
template <class T> int count(QWidget& root, const QString& prefix) {
    flush();
    int n = 0;
    for (auto* w : root.findChildren<T*>()) {
        n += w->objectName().startsWith(prefix) ? 1 : 0;
    }
    return n;
}

void type(QWidget& root, const QString& text) {
    auto* field = find<QLineEdit>(root, "placeSearchField");
    field->setText(text);
    // QLineEdit sends textEdited only for edits by the user, not for setText, so the signal is
    // sent by hand to make the box react as to typing.
    emit field->textEdited(text);
}

std::string row(const std::string& qid, const std::string& label, double lat, double lon) {
    return "{\"item\":{\"value\":\"http://www.wikidata.org/entity/" + qid +
           "\"},\"label\":{\"value\":\"" + label + "\"},\"itemLabel\":{\"value\":\"" + label +
           "\"},\"coord\":{\"value\":\"Point(" + std::to_string(lon) + " " + std::to_string(lat) +
           ")\"}}";
}

// Owns the server its addresses point to, so it has to be declared before the box that uses its
// network and outlive it.
struct Stand {
    FakePlaceServices server;
    ostrakel::PlaceServices services;
    Stand() {
        services.nominatim = server.base();
        // A list with one entry, so a failing handler on this path means that no Overpass server
        // answers.
        services.overpass = {server.base() + "/api/interpreter"};
        services.wikidataQuery = server.base() + "/sparql";
        services.contactUrl = "https://example.org/trevanor";
    }
    // The closing 0 is the pause between typing and the online lookup; without a pause,
    // suggestions come as soon as the server has replied.
    PlaceSearchBox::Network network() const {
        return PlaceSearchBox::Network{
            ostrakel::PlaceHttp::network(std::make_shared<ostrakel::CurlHttpClient>(), services,
                                         false),
            services, nullptr, 0};
    }
};

// Call it before the Session is built. The saved name starts with "Ord", so the queries "ord" and
// "orda" find it without the network.
void writeCave(Folders& folders) {
    folders.write("divesites.json",
                  "[{\"id\":\"" + caveId +
                      "\",\"name\":\"Orda Mine\",\"region\":\"Perm\","
                      "\"latitude\":57.19,\"longitude\":57.1,\"type\":\"vizu\"}]");
}

// A location source driven by the test: start() only stores the callbacks, and the test calls them
// when it wants a reading or a failure. Ownership passes to the object under test, so the raw
// pointer a test keeps is valid only while that object lives.
class FedLocation : public LocationFeed {
public:
    bool allow = true;
    bool running = false;
    Readings readings;
    Failed failed;
    bool allowed() const override { return allow; }
    void start(Readings r, Failed f) override {
        running = true;
        readings = std::move(r);
        failed = std::move(f);
    }
    // The callbacks stay in place, so a test can still send a reading after the stop and check
    // that it is ignored.
    void stop() override { running = false; }
};

// Saves a picture only when the environment variable names a folder; otherwise it returns before
// resizing or showing the widget.
void snapshot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_SNAPSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    widget.resize(widget.sizeHint().expandedTo(QSize(520, 420)));
    widget.show();
    // Lets the pending layout and paint events run, so the picture shows the widget at its new
    // size.
    QCoreApplication::processEvents();
    widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

} // namespace

// Qt Test runs the private slots in the order they are declared, in one process. Language and
// geocode cache therefore pass from one test to the next unless they are reset.
class PlaceSearchBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void suggestionsSearchAndFoundBlock() {
        // The cache outlives a single test; an answer kept from before could hide the geocoder
        // failure set up below.
        ostrakel::PublicSites::clearGeocodeCache();
        Folders folders;
        writeCave(folders);
        Session session(folders);
        Stand stand;
        stand.server.on("/sparql", [](const FakePlaceServices::Request& r) {
            // One address serves two kinds of query. The search around a point gets an empty list,
            // and the search by name gets two places, so the expected rows can come only from the
            // name.
            const bool around = r.params.at("query").find("wikibase:around") != std::string::npos;
            return FakePlaceServices::Reply{
                200, around ? std::string(R"({"results":{"bindings":[]}})")
                            : R"({"results":{"bindings":[)" + row("Q11", "Orda Cave", 57.2, 57.1) +
                                  "," + row("Q12", "Ordinskaya", 57.3, 57.2) + "]}}"};
        });
        stand.server.on("/search", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{503, "busy"};
        });
        std::vector<std::string> created;
        std::vector<std::string> picked;
        PlaceSearchBox box(
            *session.store, nullptr, {.caves = true, .planChoice = false},
            [&picked](const ostrakel::DiveSite& s) { picked.push_back(s.name); },
            [&created](const std::string& name) { created.push_back(name); }, {}, stand.network());
        // The box has not been shown, so isVisible() would be false for any child. isVisibleTo
        // asks whether the button would appear once the box is shown.
        QVERIFY(!find<QToolButton>(box, "placeSearchClear")->isVisibleTo(&box));
        QVERIFY(find<QLabel>(box, "placeSearchHint"));
        type(box, "o");
        QVERIFY(!find<QToolButton>(box, "placeSearchButton")->isEnabled());
        type(box, "ord");
        // Own cave at once, the online names after the (here zero) pause.
        QVERIFY(count<QAbstractButton>(box, "placeSuggestion-") >= 1);
        // One saved cave plus the two names from the server.
        QTRY_COMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 3);
        auto* first = find<VizuRowButton>(box, "placeSuggestion-0");
        QCOMPARE(first->title(), QString("Orda Mine"));
        QVERIFY(first->subtitle().startsWith(
            QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{1899}))));
        QVERIFY(find<QToolButton>(box, "placeSearchButton")->isEnabled());

        // Return runs the full search; the geocoder fails, the names are already shown.
        emit find<QLineEdit>(box, "placeSearchField")->returnPressed();
        // Waits for both: a result must be there and no source may still be working, or the
        // message could be read too early.
        QTRY_VERIFY(box.model().found() && !box.model().searching());
        auto* message = find<QLabel>(box, "placeFoundMessage");
        QVERIFY(message);
        QVERIFY(message->text().contains("OpenStreetMap"));
        QCOMPARE(count<QAbstractButton>(box, "placeFound-"), 0);

        type(box, "  new hole \n");
        type(box, "ord ");
        emit find<QLineEdit>(box, "placeSearchField")->returnPressed();
        QTRY_VERIFY(find<QPushButton>(box, "placeCreateOwn"));
        find<QLineEdit>(box, "placeSearchField")->setText("  Ord \n");
        emit find<QLineEdit>(box, "placeSearchField")->textEdited("  Ord \n");
        QVERIFY(!find<QPushButton>(box, "placeCreateOwn")); // an edit clears the found block
        box.model().search();
        QTRY_VERIFY(find<QPushButton>(box, "placeCreateOwn"));
        find<QPushButton>(box, "placeCreateOwn")->click();
        // The text "  Ord \n" reaches the callback without its outer blanks and newline, and with
        // its capital kept.
        QCOMPARE(created, std::vector<std::string>{"Ord"});

        // One click has to empty the text, the suggestions and the found block together; the three
        // checks below cover one each.
        find<QToolButton>(box, "placeSearchClear")->click();
        QCOMPARE(box.model().text(), std::string());
        QCOMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 0);
        QVERIFY(!find<QPushButton>(box, "placeCreateOwn"));

        type(box, "ord");
        QTRY_COMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 3);
        snapshot(box, "place-search-box-en");
        find<VizuRowButton>(box, "placeSuggestion-0")->click();
        QCOMPARE(picked, std::vector<std::string>{"Orda Mine"});
    }

    // Runs three boxes over the same catalogue: one without an atlas callback, one that hands the
    // record back for a plan, and one with caves switched off.
    void atlasRowsOpenTheAtlasOrHandThePlaceBack() {
        Folders folders;
        Session session(folders);
        Stand stand;
        const auto& atlas = ostrakel::VizuAtlas::bundled();
        {
            // The caves page gives no atlas action: a row opens the atlas at the place.
            PlaceSearchBox box(*session.store, &*atlas.catalog, {.caves = true}, {}, {}, {},
                               stand.network());
            box.show();
            type(box, "dos ojos");
            QVERIFY(find<QLabel>(box, "placeAtlasHeader"));
            auto* row = find<VizuRowButton>(box, "placeAtlas-cenote-dos-ojos");
            QVERIFY(row);
            QCOMPARE(row->subtitle(), QString("Quintana Roo, Mexico"));
            row->click();
            // The pointer is kept to compare after the redraw: finding the same dialog again shows
            // that the sheet was not closed and opened anew.
            auto* dialog = box.findChild<QDialog*>("placeAtlasSheet");
            QTRY_VERIFY(dialog && dialog->isVisible());
            // Suggestions arriving redraw the box; the sheet stays open at its place.
            type(box, "dos ojos");
            QTRY_VERIFY(!box.model().searching());
            flush();
            QVERIFY(box.findChild<QDialog*>("placeAtlasSheet") == dialog);
            // The path is still exactly the record that was clicked, so the redraw did not send
            // the sheet back to another page.
            QCOMPARE(dialog->findChild<VizuAtlasSheet*>()->model().path(),
                     std::vector<VizuAtlasRoute>{VizuAtlasRoute::toRecord("cenote-dos-ojos")});
            // Rows the own suggestions already cover are not merged outside a plan choice.
            QVERIFY(find<VizuRowButton>(box, "placeAtlas-cenote-dos-ojos"));
            dialog->reject();
            // Waits until the closed dialog is no longer a child of the box; a hidden one left
            // behind would still be found.
            QTRY_VERIFY(!box.findChild<QDialog*>("placeAtlasSheet"));
        }
        // The picker's own list hands the record back and opens nothing.
        std::vector<std::string> chosen;
        PlaceSearchBox box(
            *session.store, &*atlas.catalog, {.caves = true, .planChoice = true}, {}, {},
            [&chosen](const std::string& id) { chosen.push_back(id); }, stand.network());
        box.show();
        type(box, "dos ojos");
        find<VizuRowButton>(box, "placeAtlas-cenote-dos-ojos")->click();
        QCOMPARE(chosen, std::vector<std::string>{"cenote-dos-ojos"});
        QVERIFY(!box.findChild<QDialog*>("placeAtlasSheet"));
        // Without caves mode there are no atlas rows.
        PlaceSearchBox sites(*session.store, &*atlas.catalog, {.caves = false}, {}, {}, {},
                             stand.network());
        type(sites, "dos ojos");
        // Looked up as a plain QWidget, so a header of any widget class would be noticed.
        QVERIFY(!find<QWidget>(sites, "placeAtlasHeader"));
        QCOMPARE(count<QAbstractButton>(sites, "placeAtlas-"), 0);
    }

    void nearbyCavesAreCappedAndFailuresShown() {
        ostrakel::PublicSites::clearGeocodeCache();
        Folders folders;
        Session session(folders);
        Stand stand;
        std::string elements;
        // Makes 45 entrances, 0.001 degrees of latitude apart, from 45.000 to 45.044. That is more
        // than the 30 rows the box is expected to show.
        for (int i = 0; i < 45; ++i) {
            // The comma goes before each element but the first, which keeps the joined list valid
            // JSON.
            elements += std::string(i ? "," : "") +
                        "{\"type\":\"node\",\"id\":" + std::to_string(i + 1) +
                        ",\"lat\":" + std::to_string(45 + i * 0.001) +
                        ",\"lon\":13,\"tags\":{\"natural\":\"cave_entrance\",\"name\":\"Cave " +
                        std::to_string(i) + "\"}}";
        }
        // The text is captured by value, so the handler keeps its own copy for as long as the
        // server uses it.
        stand.server.on("/api/interpreter", [elements](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{200, "{\"elements\":[" + elements + "]}"};
        });
        stand.server.on("/sparql", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{500, ""};
        });
        PlaceSearchBox box(*session.store, nullptr, {}, {}, {}, {}, stand.network());
        // Text that reads as a point leads to a search for caves around it, so the answers appear
        // as "placeNearby-" rows.
        type(box, "45.01, 13");
        box.searchTapped();
        QTRY_VERIFY(box.model().found() && !box.model().searching());
        QCOMPARE(count<QAbstractButton>(box, "placeNearby-"), 30);
        QVERIFY(find<QLabel>(box, "placeNearbyHeader"));
        // Places found while a source failed: the partial note, not the red one.
        QCOMPARE(find<QLabel>(box, "placeFoundMessage")->text(),
                 QString::fromStdString(ostrakel::I18n::text(
                     PT::partial, std::string("Wikidata: ") + ostrakel::I18n::text(PT::errHttp))));
        QVERIFY(find<QLabel>(box, "placeFoundSources"));

        // Takes over the path from the handler that gave the 45 caves, so now both sources fail
        // and there is nothing to list.
        stand.server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{500, ""};
        });
        type(box, "45.02, 13");
        box.searchTapped();
        QTRY_VERIFY(box.model().found() && !box.model().searching());
        // Only the first ten characters are compared, because the text is built here with an empty
        // argument while the box fills in its own.
        QVERIFY(find<QLabel>(box, "placeFoundMessage")
                    ->text()
                    .startsWith(
                        QString::fromStdString(ostrakel::I18n::text(PT::unanswered, std::string()))
                            .left(10)));
    }

    void planChoiceShortHintAndConsent() {
        Folders folders;
        writeCave(folders);
        Session session(folders);
        Stand stand;
        stand.server.on("/sparql", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{200, R"({"results":{"bindings":[)" +
                                                     row("Q11", "Orda Cave", 57.2, 57.1) + "]}}"};
        });
        std::vector<std::string> picked;
        PlaceSearchBox box(
            *session.store, nullptr, {.caves = true, .planChoice = true},
            [&picked](const ostrakel::DiveSite& s) { picked.push_back(s.name); }, {}, {},
            stand.network());
        type(box, "o");
        auto* button = find<QToolButton>(box, "placeSearchButton");
        // When choosing for a plan, the button stays enabled at one letter and a click explains
        // that the text is too short. The plain box in the first test disables it instead.
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(find<QLabel>(box, "placeSearchShort"));
        type(box, "or");
        QVERIFY(!find<QLabel>(box, "placeSearchShort"));
        // With this setting off, the button goes back to being disabled for one letter. The letter
        // is typed again because the box has to react to an edit before the new value shows.
        session->defaults().setBool("vizuFix181", false);
        type(box, "o");
        QVERIFY(!button->isEnabled());
        session->defaults().setBool("vizuFix181", true);

        type(box, "orda");
        QTRY_COMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 2);
        // The own cave goes straight through; the outside one asks first.
        find<VizuRowButton>(box, "placeSuggestion-0")->click();
        QCOMPARE(picked, std::vector<std::string>{"Orda Mine"});
        type(box, "orda");
        QTRY_COMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 2);
        find<VizuRowButton>(box, "placeSuggestion-1")->click();
        // The count stays at one because the callback waits for the answer. The question must also
        // open without blocking: if it ran its own event loop, click() would not return and the
        // lines below could not answer it.
        QCOMPARE(picked.size(), std::size_t{1});
        auto* ask = box.findChild<QMessageBox*>("vizuPick.placeChoice");
        QVERIFY(ask);
        // Agreeing hands over the place clicked before, with no second click on its row.
        ask->findChild<QAbstractButton*>("vizuPick.placeChoice.save")->click();
        QCOMPARE(picked.back(), std::string("Orda Cave"));
    }

    void locationFixKeepsTheBestRecentReading() {
        auto owned = std::make_unique<FedLocation>();
        auto* feed = owned.get();
        // The clock is a local variable the lambda reads by reference, so a reading's age depends
        // on the numbers given here and not on how fast the test runs.
        std::int64_t now = 1'700'000'000'000;
        PlaceLocationFix fix(std::move(owned), [&now] { return now; });
        QCOMPARE(fix.timer().interval(), 30'000);
        // Cuts the 30 second limit to 50 ms after the real value has been checked, so the time-out
        // cases below finish quickly.
        fix.timer().setInterval(50);
        fix.start();
        QCOMPARE(fix.state(), PlaceLocationFix::State::waiting);
        feed->readings({{1, 1, 65, now}});
        // Only the first of these may win. The second is equally accurate but later, the third has
        // a negative accuracy, and the fourth is 45 seconds old. The last has the smallest 64-bit
        // time, for which now minus time would overflow.
        feed->readings({{2, 2, 25, now},
                        {3, 3, 25, now},
                        {4, 4, -1, now},
                        {5, 5, 1, now - 45000},
                        {6, 6, 1, std::numeric_limits<std::int64_t>::min()}});
        QCOMPARE(fix.best()->latitude, 2.0);
        feed->failed(false); // not found yet: goes on
        QCOMPARE(fix.state(), PlaceLocationFix::State::waiting);
        // An accuracy of 25 left the wait running and 20 ends it at once, without the timer.
        feed->readings({{6, 6, 20, now}});
        QCOMPARE(fix.state(), PlaceLocationFix::State::done);
        QVERIFY(!feed->running);
        // Comes after the end and is more accurate than the kept reading, yet must not replace it.
        feed->readings({{7, 7, 1, now}});
        QCOMPARE(fix.best()->latitude, 6.0);

        // Time-out: done with the best so far, failed without any.
        fix.start();
        // A new start drops the position from the run before, so an old place cannot be reported
        // as the new one.
        QVERIFY(!fix.best());
        // At 50 this is usable but not accurate enough to end the wait, so only the timer can
        // finish it.
        feed->readings({{8, 8, 50, now}});
        QTRY_COMPARE(fix.state(), PlaceLocationFix::State::done);
        QCOMPARE(fix.best()->latitude, 8.0);
        fix.start();
        // A negative accuracy does not count as a reading, so the time-out finds nothing to keep
        // and the state is failed, not done.
        feed->readings({{9, 9, -1, now}});
        QTRY_COMPARE(fix.state(), PlaceLocationFix::State::failed);
        fix.start();
        // True means that permission was refused, which ends the wait at once, while false above
        // let it go on.
        feed->failed(true);
        QCOMPARE(fix.state(), PlaceLocationFix::State::denied);
        // Without permission start() itself ends in denied; no callback is needed.
        feed->allow = false;
        fix.start();
        QCOMPARE(fix.state(), PlaceLocationFix::State::denied);
    }

    void ownPlaceSheetSavesTheChosenPosition() {
        Folders folders;
        Session session(folders);
        const std::int64_t now = ostrakel::PublicSites::nowMs();
        std::vector<ostrakel::DiveLogEntry> log;
        // Five dives, 20 hours apart: the newest is 20 hours old at latitude 45, the oldest 100
        // hours old at latitude 49. Three of them become candidates.
        for (int i = 0; i < 5; ++i) {
            ostrakel::DiveLogEntry e;
            e.latitude = 45 + i;
            e.longitude = 13;
            e.date = ostrakel::Date::fromMillisecondsSince1970(
                static_cast<double>(now - (i + 1) * 3'600'000LL * 20));
            log.push_back(e);
        }
        log[4].garminActivityId = 5;
        auto owned = std::make_unique<FedLocation>();
        auto* feed = owned.get();
        std::vector<std::string> saved;
        // The name is two blanks, which must count as no name, so the saved place is later named
        // after its point.
        OwnPlaceSheet sheet(
            *session.store, ostrakel::PlaceCapture::Kind::vizu, "  ", log,
            [&saved](const ostrakel::DiveSite& s) { saved.push_back(s.name); }, std::move(owned));
        QCOMPARE(count<QRadioButton>(sheet, "ownPlaceCandidate-"), 3);
        QVERIFY(!find<QLabel>(sheet, "ownPlaceGarmin")); // the Garmin dive is the oldest
        // Candidates are offered but none is chosen in advance, so there is no position to save
        // yet.
        QVERIFY(!find<QPushButton>(sheet, "ownPlaceSave")->isEnabled());
        QVERIFY(find<QLabel>(sheet, "ownPlaceNoPoint"));

        auto* coords = find<QLineEdit>(sheet, "ownPlaceCoords");
        coords->setText("cave");
        emit coords->textEdited("cave");
        QVERIFY(find<QLabel>(sheet, "ownPlaceTypedInvalid"));
        coords->setText("36.2, 29.63");
        emit coords->textEdited("36.2, 29.63");
        QVERIFY(!find<QLabel>(sheet, "ownPlaceTypedInvalid"));
        // The three logged points plus the typed one. It joins at index 3 and is selected by
        // itself, which is what enables saving.
        QCOMPARE(count<QRadioButton>(sheet, "ownPlaceCandidate-"), 4);
        QVERIFY(find<QRadioButton>(sheet, "ownPlaceCandidate-3")->isChecked());
        // The typed point at 36.2, 29.63 lies far from the logged ones at latitudes 45 to 49 and
        // longitude 13, so the sheet notes the difference.
        QVERIFY(find<QLabel>(sheet, "ownPlaceDiffer"));
        QVERIFY(find<QPushButton>(sheet, "ownPlaceSave")->isEnabled());

        // A location nine minutes old is taken; the refused one leaves its note.
        find<QPushButton>(sheet, "ownPlaceLocate")->click();
        QVERIFY(feed->running);
        QVERIFY(!find<QPushButton>(sheet, "ownPlaceLocate")->isEnabled());
        // An accuracy of 12 is good enough to end the wait straight away, so the feed is already
        // stopped on the next line.
        feed->readings({{36.21, 29.64, 12, ostrakel::PublicSites::nowMs()}});
        QVERIFY(!feed->running);
        QCOMPARE(sheet.draft().chosen()->source, std::string("phone"));
        snapshot(sheet, "own-place-sheet-en");

        // The typed candidate is tapped back and saved: the name is its point.
        find<QRadioButton>(sheet, "ownPlaceCandidate-4")->click();
        QCOMPARE(sheet.draft().chosen()->source, std::string("manual"));
        sheet.save();
        QCOMPARE(saved, std::vector<std::string>{"36.20000, 29.63000"});
        const auto sites = session->places().diveSites();
        QCOMPARE(sites.front().name, std::string("36.20000, 29.63000"));
        QCOMPARE(sites.front().type, ostrakel::SiteType::vizu);
        // Reads the file itself to show that all positions were stored. Of the five candidates,
        // three logged, one from the phone and one typed, the chosen one is under "fix" and the
        // other four are under "otherFixes".
        const auto stored = nlohmann::json::parse(folders.read("divesites.json"));
        QVERIFY(stored.at(0).contains("fix"));
        QCOMPARE(stored.at(0).at("otherFixes").size(), std::size_t{4});
        QCOMPARE(session->message(),
                 ostrakel::I18n::text(PT::saved, std::string("36.20000, 29.63000")));
    }

    void germanSheetSnapshot() {
        ostrakel::I18n::setLanguage("de");
        Folders folders;
        Session session(folders);
        ostrakel::DiveLogEntry e;
        e.latitude = 47.7;
        e.longitude = 13.4;
        e.garminActivityId = 1;
        // Three days back, which is recent enough for the dive's note to appear, unlike the 100
        // hour old dive in the test above.
        e.date = ostrakel::Date::fromMillisecondsSince1970(
            static_cast<double>(ostrakel::PublicSites::nowMs() - 3 * 86'400'000LL));
        OwnPlaceSheet sheet(*session.store, ostrakel::PlaceCapture::Kind::site, "", {e}, {},
                            std::make_unique<FedLocation>());
        QVERIFY(find<QLabel>(sheet, "ownPlaceGarmin"));
        QVERIFY(find<QLabel>(sheet, "ownPlaceNeutral"));
        // Reports a location attempt that brought no position; the draft has to redraw the sheet
        // at once so that the note is found.
        sheet.draft().phoneResult(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 0);
        QVERIFY(find<QLabel>(sheet, "ownPlaceNote"));
        sheet.draft().setChosen(sheet.draft().records()[0].fix);
        snapshot(sheet, "own-place-sheet-de");
        Stand stand;
        stand.server.on("/sparql", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{
                200, R"({"results":{"bindings":[)" + row("Q11", "Hirlatzhöhle", 47.55, 13.63) +
                         "," + row("Q12", "Hirschbrunn", 47.56, 13.65) + "]}}"};
        });
        PlaceSearchBox box(*session.store, nullptr, {}, {}, {}, {}, stand.network());
        type(box, "hir");
        // Nothing is saved in these folders, so both rows come from the server.
        QTRY_COMPARE(count<QAbstractButton>(box, "placeSuggestion-"), 2);
        snapshot(box, "place-search-box-de");
        // English is set only once, before the first test, so the tests after this one depend on
        // this line.
        ostrakel::I18n::setLanguage("en");
    }

    void typedCoordinatesKeepTheKeyboard() {
        // Each typed character rebuilds the sheet's review; the field must keep the focus.
        Folders folders;
        Session session(folders);
        OwnPlaceSheet sheet(*session.store, ostrakel::PlaceCapture::Kind::vizu, "Cueva", {}, {},
                            std::make_unique<FedLocation>());
        sheet.show();
        // Keyboard focus exists only in an active window, so the sheet is shown and activated
        // before the field asks for it.
        QApplication::setActiveWindow(&sheet);
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        auto* coords = find<QLineEdit>(sheet, "ownPlaceCoords");
        coords->setFocus();
        // Sends eleven characters, each causing a rebuild. The keys go to this widget whether it
        // has the focus or not, so the text alone proves little and the focus is checked
        // separately.
        QTest::keyClicks(coords, "36.2, 29.63");
        QCOMPARE(coords->text(), QStringLiteral("36.2, 29.63"));
        QVERIFY(coords->hasFocus());
        QVERIFY(find<QPushButton>(sheet, "ownPlaceSave")->isEnabled());
    }

    void saveOwnPlaceRefusesAndReplaces() {
        Folders folders;
        writeCave(folders);
        Session session(folders);
        ostrakel::DiveSite bad;
        bad.latitude = 0;
        bad.longitude = 0;
        // A place at 0, 0 is refused: the user gets a message and the list keeps its single cave.
        session->places().saveOwnPlace(bad);
        QCOMPARE(session->message(), ostrakel::I18n::text(PT::invalidPoint));
        QCOMPARE(session->places().diveSites().size(), std::size_t{1});

        ostrakel::DiveSite again = session->places().diveSites().front();
        again.name = "Orda again";
        // The copy keeps its id, so saving replaces the stored cave and the count stays at one.
        session->places().saveOwnPlace(again);
        QCOMPARE(session->places().diveSites().size(), std::size_t{1});
        QCOMPARE(session->places().diveSites().front().name, std::string("Orda again"));

        // The dive the position came from gets the name when it has none.
        ostrakel::DiveLogEntry dive;
        // Only the latitude is set. The missing longitude and site name are what the save is
        // expected to fill in.
        dive.latitude = 10;
        const nlohmann::json logged =
            nlohmann::json::array({ostrakel::toJson(dive, ostrakel::DateCoding::store)});
        folders.write("divelog.json", logged.dump());
        // The log was written after the session opened, so it has to start again to read the dive.
        session.start();
        ostrakel::DiveSite fresh;
        fresh.name = "Linked";
        fresh.latitude = 11;
        fresh.longitude = 12;
        // The entry id ties the position to the logged dive; through it the save finds which dive
        // to complete.
        fresh.fix = ostrakel::PlaceFix{.source = "log",
                                       .meaning = "record",
                                       .latitude = 11,
                                       .longitude = 12,
                                       .entryId = dive.id.lowercaseText()};
        session->places().saveOwnPlace(fresh);
        const auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{1});
        QCOMPARE(entries[0].site, std::string("Linked"));
        // The dive keeps its own latitude 10 although the place has 11, and takes only the
        // longitude 12 it lacked.
        QCOMPARE(*entries[0].latitude, 10.0);
        QCOMPARE(*entries[0].longitude, 12.0);
        QCOMPARE(session->places().diveSites().front().name, std::string("Linked"));
    }
};

// The class is defined in a source file, so the code Qt's moc generates for it has to be included
// below, or its slots would have no meta-object to run from.
TREVANOR_QT_MAIN(PlaceSearchBoxTest)
} // namespace trevanor::tests::place_search_box_test
#include "place_search_box_test.moc"
