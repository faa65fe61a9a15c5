// The plan's trip lines in the result pane and the sheet that adds the plan to a trip.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/plan_trip_lines.hpp"
#include "trevanor/trips/trip_controls.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace trevanor::tests::plan_trip_lines_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Covers the way from a dive plan to a trip: the warning lines beside the plan's results, the
// sheet that stores the plan as a planned dive, and the date field and shared texts that both lean
// on. Tests that need the store open a session on fresh folders, put trips into its book and read
// widgets, book and message back. A planned dive is tied to its plan by the plan's id in lower
// case. Flight checks are worked out off the main thread, so lines that depend on them are waited
// for.
QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/plan_trip_lines_snapshots";
    QDir().mkpath(dir);
    return dir;
}

/// A trip whose flight leaves three hours after a planned dive of `planId`.
ostrakel::Trip tooSoon(const std::string& planId, std::string id = "trip-1") {
    ostrakel::Trip trip;
    trip.id = std::move(id);
    trip.name = "Red Sea";
    trip.startDate = "2030-05-01";
    trip.endDate = "2030-05-09";
    trip.timeZone = "Africa/Cairo";
    // Dive and flights are wall-clock times in the same zone on the same day, 09:00 against 14:00
    // and 18:00. Both flights are too soon, so the trip gives two warnings.
    trip.plannedDives = {ostrakel::PlannedDive{"pd-1", planId, "2030-05-08T09:00", {}, ""}};
    ostrakel::Flight flight;
    flight.id = "flight-1";
    flight.departLocal = "2030-05-08T14:00";
    flight.departZone = "Africa/Cairo";
    // The second flight starts as a copy to keep the zone; id and departure are then set apart.
    trip.flights = {flight, flight};
    trip.flights[1].id = "flight-2";
    trip.flights[1].departLocal = "2030-05-08T18:00";
    return trip;
}

QList<QLabel*> warningLines(QWidget& root) {
    QList<QLabel*> out;
    // findChildren also returns hidden labels, so they are dropped here. isHidden works even while
    // the root widget itself is not on screen, which isVisible would not.
    for (auto* label : root.findChildren<QLabel*>("plan-trip-warning")) {
        if (!label->isHidden()) {
            out.push_back(label);
        }
    }
    return out;
}

} // namespace

class PlanTripLinesTest : public QObject {
    Q_OBJECT

private slots:
    void warningLineForAFlightTooSoonAfterThePlannedDive() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const std::string key = session->tech().id.lowercaseText();
        QVERIFY(session->trips().tripBook().upsert(tooSoon(key)));
        // Same dates and flights, but the dive belongs to another plan. If its warnings were taken
        // in as well, the count below would exceed two.
        ostrakel::Trip other = tooSoon("another-plan", "trip-2");
        QVERIFY(session->trips().tripBook().upsert(other));
        // The plan is passed as a function, not as a copy, so the lines can ask for the current
        // one.
        PlanTripLines lines(session->trips().tripUI(), [&] { return session->tech(); });
        // The checks are worked out off the main thread; the lines follow when they are done.
        QTRY_COMPARE(warningLines(lines).size(), 2);
        const auto shown = warningLines(lines);
        QVERIFY(shown[0]->text().contains("Red Sea"));
        // One check per flight. The first line has to carry the text of the first check, so the
        // lines keep the order of the checks.
        const auto checks =
            session->trips().tripUI().checks(*session->trips().tripBook().trip("trip-1"));
        QCOMPARE(int(checks.size()), 2);
        // In the form every trip time takes on screen.
        QVERIFY(shown[0]->text().contains(
            TripControls::flyText(ostrakel::TripText::noflyFlightWarn, checks[0])));
        QVERIFY(!lines.addButton()->isHidden());
    }

    void noTripsNoButtonAndNoLines() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PlanTripLines lines(session->trips().tripUI(), [&] { return session->tech(); });
        QVERIFY(lines.addButton()->isHidden());
        QVERIFY(warningLines(lines).isEmpty());
        ostrakel::Trip unrelated = tooSoon("another-plan");
        // A trip that has nothing to do with this plan is enough for the button, as there is now
        // something to add the plan to, but it must bring no warning.
        QVERIFY(session->trips().tripBook().upsert(unrelated));
        QTRY_VERIFY(!lines.addButton()->isHidden());
        QVERIFY(warningLines(lines).isEmpty());
    }

    void sheetDefaultsAndSave() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::Trip later;
        later.id = "later";
        later.name = "Later";
        later.startDate = "2031-06-01";
        ostrakel::Trip sooner;
        sooner.id = "sooner";
        sooner.name = "Sooner";
        sooner.startDate = "2031-05-01";
        sooner.timeZone = "Asia/Makassar";
        ostrakel::Trip undated;
        undated.id = "undated";
        undated.name = "Someday";
        undated.timeZone = "Pacific/Kiritimati";
        // Stored out of date order, with the undated trip last, so the sheet can't pick the
        // earliest start by taking the first or the last one stored.
        for (const auto& t : {later, sooner, undated}) {
            QVERIFY(session->trips().tripBook().upsert(t));
        }
        auto plan = session->tech();
        AddPlanToTripSheet sheet(session->trips().tripUI(), plan);
        QCOMPARE(sheet.tripId(), std::string("sooner"));
        // The proposal is the trip's start date at nine in the morning.
        QCOMPARE(sheet.at(), std::string("2031-05-01T09:00"));
        QVERIFY(sheet.saveButton()->isEnabled());
        QCOMPARE(sheet.atField()->value(), sheet.at());

        // Another trip keeps the chosen time.
        sheet.tripPicker()->setCurrentIndex(sheet.tripPicker()->findData("later"));
        QCOMPARE(sheet.tripId(), std::string("later"));
        QCOMPARE(sheet.at(), std::string("2031-05-01T09:00"));

        // No trip: no time field and no save, the time text stays.
        sheet.tripPicker()->setCurrentIndex(0);
        // Index 0 of the picker is the entry for no trip.
        QVERIFY(!sheet.saveButton()->isEnabled());
        // The hidden flag may sit on the field or on the widget around it; either one takes the
        // field off the sheet.
        QVERIFY(sheet.atField()->isHidden() || sheet.atField()->parentWidget()->isHidden());
        QCOMPARE(sheet.at(), std::string("2031-05-01T09:00"));

        sheet.chooseTrip("sooner");
        // The hour lacks its leading zero, so the text is not a valid time even though a trip is
        // chosen.
        sheet.setAt("2031-05-02T9:00");
        QVERIFY(!sheet.saveButton()->isEnabled());
        // Called directly, past the disabled button: the save itself has to refuse the bad time
        // and leave the trip without a dive.
        sheet.trySave();
        QVERIFY(session->trips().tripBook().trip("sooner")->plannedDives.empty());

        sheet.setAt("2031-05-02T10:30");
        QVERIFY(sheet.saveButton()->isEnabled());
        QVERIFY(sheet.save());
        // Saving twice is meant: a save adds a new planned dive with its own id and does not
        // replace the one before, hence two entries below.
        QVERIFY(sheet.save());
        const auto stored = session->trips().tripBook().trip("sooner")->plannedDives;
        QCOMPARE(int(stored.size()), 2);
        QCOMPARE(stored[0].planId, plan.id.lowercaseText());
        QCOMPARE(stored[0].at, std::string("2031-05-02T10:30"));
        QCOMPARE(stored[0].siteId, std::optional<std::string>{});
        QVERIFY(stored[0].id != stored[1].id);
        // Saving the dive also puts the plan among the saved ones, since the trip holds no more
        // than the plan's id.
        QVERIFY(std::any_of(session->saved().begin(), session->saved().end(),
                            [&](const auto& p) { return p.id == plan.id; }));
        QCOMPARE(session->message(),
                 ostrakel::I18n::text(ostrakel::TripText::tripAdded, std::string("Sooner")));
    }

    void undatedTripProposesNineToday() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::Trip undated;
        undated.id = "undated";
        undated.timeZone = "Pacific/Kiritimati";
        QVERIFY(session->trips().tripBook().upsert(undated));
        AddPlanToTripSheet sheet(session->trips().tripUI(), session->tech());
        // Today is taken in the trip's zone, not the device's. Kiritimati is 14 hours ahead of
        // UTC, so at 12:00 UTC on 4 March it is already 02:00 on 5 March there.
        const auto today = ostrakel::TripTime::dateString(ostrakel::nowMs(), "Pacific/Kiritimati",
                                                          ostrakel::TripTime::deviceZone());
        QCOMPARE(sheet.at(), today + "T09:00");
    }

    void refusedSaveKeepsTheSheetAndThePlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::Trip full;
        full.id = "full";
        full.startDate = "2031-05-01";
        // The book still accepts a trip with 200 planned dives; the one the sheet tries to add
        // would be number 201 and is refused.
        for (int i = 0; i < 200; ++i) {
            full.plannedDives.push_back(ostrakel::PlannedDive{std::to_string(i), "x", "", {}, ""});
        }
        QVERIFY(session->trips().tripBook().upsert(full));
        auto plan = session->tech();
        AddPlanToTripSheet sheet(session->trips().tripUI(), plan);
        // The sheet does not look at the number of dives beforehand, so the refusal comes with the
        // save.
        QVERIFY(sheet.saveButton()->isEnabled());
        sheet.trySave();
        QCOMPARE(int(session->trips().tripBook().trip("full")->plannedDives.size()), 200);
        QCOMPARE(session->message(), ostrakel::I18n::text(ostrakel::TripText::tripBad));
        // A QDialog's result starts out as Rejected, so this shows that the sheet was never
        // accepted.
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        // The plan is stored although the trip refused the dive, so the diver does not lose it.
        QVERIFY(std::any_of(session->saved().begin(), session->saved().end(),
                            [&](const auto& p) { return p.id == plan.id; }));
    }

    void localDateFieldReadsAndWritesWallClock() {
        // The last argument chooses the kind of field: false takes a date with a time, true takes
        // a day alone.
        LocalDateField field("At", "Asia/Tokyo", false);
        QVERIFY(field.value().empty());
        field.setValue("2025-03-05T14:30");
        QCOMPARE(field.picker()->dateTime().time().hour(), 14);
        // The same text in another zone must give the same picker value: the picker holds the
        // digits of the wall clock, not the moment they stand for. Tokyo and Lisbon are hours
        // apart, yet both show 14:30.
        LocalDateField lisbon("At", "Europe/Lisbon", false);
        lisbon.setValue("2025-03-05T14:30");
        QCOMPARE(lisbon.picker()->dateTime(), field.picker()->dateTime());
        // A text that does not parse stays until the user picks.
        field.setValue("2025-13-05T14:30");
        QCOMPARE(field.value(), std::string("2025-13-05T14:30"));
        LocalDateField day("Day", "Pacific/Kiritimati", true);
        // On an empty field this button fills in today, again counted in the field's own zone.
        day.addButton()->click();
        QCOMPARE(day.value(),
                 ostrakel::TripTime::dateString(ostrakel::nowMs(), "Pacific/Kiritimati",
                                                ostrakel::TripTime::deviceZone()));
        day.setValue("2025-03-05");
        // A day is shown as noon in the field's zone. Noon on 5 March in Kiritimati is 22:00 UTC
        // on 4 March, so reading it in another zone could land on the wrong day.
        QCOMPARE(day.shownMs(),
                 *ostrakel::TripTime::epoch("2025-03-05T12:00", "Pacific/Kiritimati", "UTC"));
        day.clearButton()->click();
        QVERIFY(day.value().empty());
    }

    void sharedTexts() {
        const auto dated = [](std::string start, std::string end) {
            ostrakel::Trip t;
            t.startDate = std::move(start);
            t.endDate = std::move(end);
            return t;
        };
        // The dotted forms belong to the language in force when this test starts; it is not set
        // here, so a test that runs earlier must not leave another one behind. Equal start and end
        // give one date, a missing start leaves the end alone, and text that is no date passes
        // through.
        const std::pair<ostrakel::Trip, std::string> ranges[] = {
            {dated("2024-03-05", ""), "05.03.2024"},
            {dated("2024-03-05", "2024-03-12"), "05.03.2024 – 12.03.2024"},
            {dated("2024-03-05", "2024-03-05"), "05.03.2024"},
            {dated("March", ""), "March"},
            {dated("", "2024-03-12"), "12.03.2024"},
            {dated("", ""), ostrakel::I18n::text(ostrakel::TripText::tripNoDates)},
        };
        for (const auto& [trip, text] : ranges) {
            QCOMPARE(TripUI::dates(trip), text);
        }
        // A trip's dates read as the editor shows them, in the language's own order.
        const std::string before = ostrakel::I18n::language();
        ostrakel::I18n::setLanguage("en");
        QCOMPARE(TripUI::dates(dated("2026-10-01", "2026-10-08")),
                 std::string("10/01/2026 – 10/08/2026"));
        // The text has the right shape, but 30 February does not exist, so it is shown as stored.
        QCOMPARE(TripUI::dates(dated("2026-02-30", "")), std::string("2026-02-30"));
        // Put back before the local times below, which expect the dotted form again.
        ostrakel::I18n::setLanguage(before);
        ostrakel::Trip named;
        // A name of blanks counts as empty, so the destination steps in, trimmed of its tab and
        // space. With both empty the general word for a trip is used.
        named.name = "   ";
        named.destination = "\tRed Sea ";
        QCOMPARE(TripUI::title(named), std::string("Red Sea"));
        named.destination.clear();
        QCOMPARE(TripUI::title(named), ostrakel::I18n::text(ostrakel::TripText::trip));
        // An empty time gives a dash, while words and impossible dates come back unchanged.
        const std::pair<const char*, const char*> locals[] = {
            {"2024-03-05T07:05", "05.03.2024 07:05"},
            {"", "—"},
            {"soon", "soon"},
            {"2024-02-30T10:00", "2024-02-30T10:00"},
        };
        for (const auto& [in, out] : locals) {
            QCOMPARE(TripUI::local(in), std::string(out));
        }
        QCOMPARE(TripUI::zoneLabel("Asia/Makassar"), std::string("Asia/Makassar"));
        // An empty zone stands for the device's own, and the label names it.
        QCOMPARE(TripUI::zoneLabel(""), ostrakel::I18n::text(ostrakel::TripText::zoneDevice,
                                                             ostrakel::TripTime::deviceZone()));
    }

    void saveMessagesAndCheckCache() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto& ui = session->trips().tripUI();
        ostrakel::Trip backwards;
        backwards.startDate = "2030-05-10";
        backwards.endDate = "2030-05-09";
        // Refused before it reaches the book, and with a message of its own, unlike the general
        // one that the overlong name gets below.
        QVERIFY(!ui.save(backwards));
        QCOMPARE(session->message(), ostrakel::I18n::text(ostrakel::TripText::tripEndBeforeStart));
        QVERIFY(session->trips().tripBook().trips().empty());
        ostrakel::Trip tooLong;
        tooLong.name = std::string(121, 'x');
        QVERIFY(!ui.save(tooLong));
        QCOMPARE(session->message(), ostrakel::I18n::text(ostrakel::TripText::tripBad));

        ostrakel::Trip noFlights;
        noFlights.id = "quiet";
        QVERIFY(ui.save(noFlights));
        QVERIFY(ui.checks(noFlights).empty());
        QVERIFY(!ui.hasWarning(noFlights));
        // Without flights there is nothing to work out, so the trip takes no place in the cache
        // although its checks were asked for twice.
        QCOMPARE(ui.cachedTrips(), std::size_t(0));
        const auto trip = tooSoon(session->tech().id.lowercaseText());
        QVERIFY(ui.save(trip));
        // Asked again and again until the work off the main thread is done; a single call could
        // still answer no.
        QTRY_VERIFY(ui.hasWarning(trip));
        QCOMPARE(ui.cachedTrips(), std::size_t(1));
    }

    void snapshots() {
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // Set before the pane is built, so its texts are made in the right language from the
            // start.
            session->kits().changeLanguage(language);
            const std::string key = session->tech().id.lowercaseText();
            QVERIFY(session->trips().tripBook().upsert(tooSoon(key)));
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.resize(900, 900);
            pane.show();
            // Without this wait the pane could be drawn before the checks are done, and the
            // picture would lack the warnings.
            QTRY_VERIFY(!warningLines(pane).isEmpty());
            settleLayouts();
            pane.grab().save(snapshotDir() + QString("/%1-pane.png").arg(language));
            pane.tripLines()->addButton()->click();
            QTRY_VERIFY(pane.tripLines()->sheet() != nullptr);
            auto* sheet = pane.tripLines()->sheet();
            QTRY_VERIFY(sheet->isVisible());
            settleLayouts();
            sheet->grab().save(snapshotDir() + QString("/%1-sheet.png").arg(language));
            // Closes the sheet without adding anything, before the pane and its session go out of
            // scope.
            sheet->reject();
        }
    }
};

TREVANOR_QT_MAIN(PlanTripLinesTest)
} // namespace trevanor::tests::plan_trip_lines_test
#include "plan_trip_lines_test.moc"
