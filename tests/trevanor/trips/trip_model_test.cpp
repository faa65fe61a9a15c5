// The screen model's look-ups, suggestions, phone links and the check cache's key.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace trevanor::tests::trip_model_test {

using namespace trevanor;
using namespace trevanor::tests;

// Exercises TripUI without any page, over the rig's trip book and hooks made of lambdas. The hooks
// capture the test's locals by reference, so a local changed later is what the model reads next,
// and each local is declared before the model so that it outlives it. Phone links are plain input
// and output; look-ups and suggestions answer at once; the checks come from background work, so
// that test waits for checksReady before it reads them.
class TripModelTest : public QObject {
    Q_OBJECT

private slots:
    void phoneLinksNeedDigitsAndFewLetters() {
        struct Case {
            const char* text;
            const char* link;
        };
        // The pairs fix the limits: four digits give no link and five do, and with the same five
        // digits two letters pass while three do not. A leading plus is kept; spaces, brackets and
        // hyphens are dropped.
        const Case cases[] = {
            {"+7 (999) 123-45-67", "tel:+79991234567"},
            {"+20 65 344 0101", "tel:+20653440101"},
            {"1234", nullptr},
            {"12 Sheraton Road, Hurghada", nullptr},
            {"ext 12345", nullptr},
            {"ph 12345", "tel:12345"},
            {"", nullptr},
        };
        for (const auto& c : cases) {
            const auto link = TripUI::phoneURL(c.text);
            // A null link in the table stands for no link at all, so presence is compared before
            // the text is.
            QVERIFY2(link.has_value() == (c.link != nullptr), c.text);
            if (link) {
                QCOMPARE(QString::fromStdString(*link), QString::fromLatin1(c.link));
            }
        }
    }

    void lookUpsIgnoreCaseAndSuggestionsBecomeEntries() {
        PhotoRig rig;
        ostrakel::DiveLogEntry inside;
        inside.date = ostrakel::Date::fromMillisecondsSince1970(
            static_cast<double>(*ostrakel::TripTime::epoch("2030-05-02T09:00", "UTC", "UTC")));
        ostrakel::DiveSite site;
        site.name = "Reef";
        TripUI::Hooks hooks;
        hooks.log = [&] { return std::vector<ostrakel::DiveLogEntry>{inside}; };
        hooks.sites = [&] { return std::vector<ostrakel::DiveSite>{site}; };
        TripUI ui(*rig.book, std::move(hooks));
        // The ids are asked for in text() form, while trips store lowercaseText(); the look-up has
        // to match either.
        QVERIFY(ui.entry(inside.id.text()));
        QVERIFY(ui.site(site.id.text()));
        QVERIFY(!ui.center("nothing"));
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "May";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-03";
        trip.timeZone = "UTC";
        QVERIFY(rig.book->upsert(trip));
        // The dive of 2 May falls within 1 to 3 May and is not in the trip's own list, so it is
        // the one suggestion.
        const auto suggested = ui.suggestedDives(trip);
        QCOMPARE(suggested.size(), 1u);
        QCOMPARE(suggested[0].id, inside.id);
        ui.openTrip("t");
        QCOMPARE(ui.takeRequestedTrip(), std::string("t"));
        QVERIFY(ui.takeRequestedTrip().empty()); // taken once
    }

    void theChecksFollowTheJudgesInputs() {
        PhotoRig rig;
        std::string judgeKey = "30/70";
        // Atomic because the judge runs off the main thread while the test reads the count on it.
        std::atomic<int> judged = 0;
        ostrakel::DiveLogEntry dive;
        dive.date = ostrakel::Date::fromMillisecondsSince1970(
            static_cast<double>(*ostrakel::TripTime::epoch("2030-05-02T09:00", "UTC", "UTC")));
        dive.maxDepthM = 30;
        dive.durationMin = 40;
        TripUI::Hooks hooks;
        hooks.log = [&] { return std::vector<ostrakel::DiveLogEntry>{dive}; };
        hooks.judgeFor = [&judged](const std::vector<ostrakel::DiveLogEntry>&) {
            return [&judged](const ostrakel::DiveLogEntry&) {
                ++judged;
                return std::pair<std::optional<bool>, std::optional<ostrakel::Date>>{false, {}};
            };
        };
        hooks.judgeKey = [&] { return judgeKey; };
        TripUI ui(*rig.book, std::move(hooks));
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "May";
        // The dive has to belong to the trip and a flight has to follow it: it ends at 09:40 and
        // the flight leaves at 15:00 the same day, which yields the single check counted below.
        trip.diveIds = {dive.id.lowercaseText()};
        ostrakel::Flight flight;
        flight.departLocal = "2030-05-02T15:00";
        flight.departZone = "UTC";
        trip.flights = {flight};
        // A miss is worked out off the main thread: nothing now, the checks when it is done.
        QSignalSpy ready(&ui, &TripUI::checksReady);
        QVERIFY(ui.checks(trip).empty());
        QVERIFY(ui.checking(trip));
        QVERIFY(ready.wait(workBoundMs));
        QCOMPARE(ready.takeFirst().at(0).toString(), QString("t"));
        QVERIFY(!ui.checking(trip));
        QCOMPARE(ui.checks(trip).size(), 1u);
        // How often the judge is called per dive is left open; the later steps only ask whether
        // this count stayed or grew.
        const int first = judged;
        QVERIFY(first > 0);
        QCoreApplication::processEvents(); // a later turn of the event loop reads the inputs again
        QCOMPARE(ui.checks(trip).size(), 1u);
        QCOMPARE(judged.load(), first); // cached
        judgeKey = "40/85";             // other gradient factors judge the dives anew
        QCoreApplication::processEvents();
        // With a new key the old result is not served even for a moment: the answer is empty again
        // until the second signal.
        QVERIFY(ui.checks(trip).empty());
        QVERIFY(ready.wait(workBoundMs));
        QVERIFY(judged > first);
        QCOMPARE(ui.checks(trip).size(), 1u);
    }
};

TREVANOR_QT_MAIN(TripModelTest)
} // namespace trevanor::tests::trip_model_test
#include "trip_model_test.moc"
