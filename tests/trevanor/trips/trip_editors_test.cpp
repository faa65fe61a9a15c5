// The trip's editing sheets: what blocks saving, changes made elsewhere while a sheet is open,
// the price read in every locale, the notes field, the zone list and the dive picker.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace trevanor::tests::trip_editors_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

ostrakel::Trip stored(std::string id = "t") {
    ostrakel::Trip trip;
    trip.id = std::move(id);
    trip.name = "Red Sea";
    trip.startDate = "2030-05-01";
    trip.endDate = "2030-05-09";
    return trip;
}

} // namespace

class TripEditorsTest : public QObject {
    Q_OBJECT

private slots:
    void thePriceReadsTheSameInEveryLocale() {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German));
        struct Case {
            const char* typed;
            bool ok;
            std::optional<double> value;
        };
        const Case cases[] = {
            {"12.5", true, 12.5}, {" 7 ", true, 7.0},   {"", true, std::nullopt},
            {"12,5", false, {}},  {"12.5x", false, {}}, {"-1", false, {}},
            {"inf", false, {}},   {"1e400", false, {}},
        };
        for (const auto& c : cases) {
            const auto read = TransferEditor::readPrice(c.typed);
            QVERIFY2(read.has_value() == c.ok, c.typed);
            if (read) {
                QVERIFY2(*read == c.value, c.typed);
            }
        }
        QLocale::setDefault(saved);
    }

    void theTripEditorBlocksBlankNamesAndReversedDates() {
        PhotoRig rig;
        ostrakel::Trip trip;
        TripEditor editor(*rig.ui, trip, true, {});
        QVERIFY(!editor.saveButton()->isEnabled());
        QVERIFY(!editor.problem()->isHidden());
        QTest::keyClicks(editor.findChild<QLineEdit*>("trip-destination"), "Dahab");
        QVERIFY(editor.saveButton()->isEnabled());
        QVERIFY(editor.problem()->isHidden());
        std::string created;
        TripEditor again(*rig.ui, editor.draft(), true,
                         [&](const std::string& id) { created = id; });
        QVERIFY(again.save());
        QCOMPARE(created, trip.id);
        QCOMPARE(rig.book->trip(trip.id)->destination, std::string("Dahab"));
    }

    void itemEditorsKeepChangesMadeElsewhere() {
        PhotoRig rig;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        flight.number = "TK 711";
        FlightEditor flights(*rig.ui, "t", flight, true);
        ostrakel::Stay stay;
        stay.name = "Sea Breeze";
        StayEditor stays(*rig.ui, "t", stay, true);
        // Meanwhile the trip is renamed on another screen.
        auto renamed = *rig.book->trip("t");
        renamed.name = "Hurghada";
        QVERIFY(rig.book->upsert(renamed));
        QVERIFY(flights.save());
        QVERIFY(stays.save());
        const auto now = *rig.book->trip("t");
        QCOMPARE(now.name, std::string("Hurghada"));
        QCOMPARE(now.flights.size(), 1u);
        QCOMPARE(now.flights[0].number, std::string("TK 711"));
        QCOMPARE(now.stays.size(), 1u);

        // A bad airport code blocks saving with the problem shown.
        FlightEditor bad(*rig.ui, "t", now.flights[0], false);
        QTest::keyClicks(bad.findChild<QLineEdit*>("flight-from"), "XYZW");
        QVERIFY(!bad.saveButton()->isEnabled());
        QVERIFY(bad.deleteButton() && !bad.deleteButton()->isHidden());

        // A trip deleted meanwhile refuses with a message and keeps the sheet open.
        rig.book->remove("t");
        QVERIFY(!stays.save());
        QCOMPARE(rig.messages.size(), 1u);
    }

    void aRefusedSaveKeepsTheSheetOpen() {
        PhotoRig rig;
        auto trip = stored();
        QVERIFY(rig.book->upsert(trip));
        ostrakel::Transfer transfer;
        transfer.notes = std::string(5000, 'x'); // over the limit: the book refuses
        TransferEditor editor(*rig.ui, "t", transfer, true);
        editor.show();
        editor.trySave();
        QVERIFY(editor.isVisible());
        QCOMPARE(rig.messages.size(), 1u);
        QVERIFY(rig.book->trip("t")->transfers.empty());
    }

    void theNotesFieldSavesOnlyTheUsersEdits() {
        std::vector<std::string> saved;
        QWidget host;
        auto* other = new QLineEdit(&host);
        NotesField notes([&](const std::string& words) { saved.push_back(words); }, &host);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        notes.setStored("old");
        QCOMPARE(notes.toPlainText(), QStringLiteral("old"));
        notes.setFocus();
        other->setFocus();
        QVERIFY(saved.empty());    // leaving unchanged saves nothing
        notes.setStored("synced"); // not focused: follows the store
        QCOMPARE(notes.toPlainText(), QStringLiteral("synced"));
        notes.setFocus();
        QTest::keyClicks(&notes, "!");
        notes.setStored("from elsewhere"); // typing wins while editing
        QVERIFY(notes.toPlainText().contains('!'));
        other->setFocus();
        QCOMPARE(saved.size(), 1u);
        notes.setStored(saved.back());
        notes.setFocus();
        other->setFocus();
        QCOMPARE(saved.size(), 1u);

        notes.setFocus();
        notes.setPlainText(QString(5000, 'a'));
        notes.commit();
        QCOMPARE(saved.back().size(), 4000u);
    }

    void theZonePickerListsTheZonesTripTimesAccept() {
        const auto& zones = ZonePickerSheet::zones();
        QVERIFY(zones.size() > 300);
        QVERIFY(std::all_of(zones.begin(), zones.end(),
                            [](const std::string& z) { return ostrakel::TripTime::zoneOk(z); }));
        QVERIFY(std::find(zones.begin(), zones.end(), "Africa/Cairo") != zones.end());
        QVERIFY(std::find(zones.begin(), zones.end(), "CET") == zones.end());
        ZonePickerSheet sheet("Africa/Cairo");
        QCOMPARE(sheet.list()->currentItem()->text(), QStringLiteral("Africa/Cairo"));
        QTest::keyClicks(sheet.search(), "new york");
        int shown = 0;
        for (int i = 0; i < sheet.list()->count(); ++i) {
            shown += sheet.list()->item(i)->isHidden() ? 0 : 1;
        }
        QCOMPARE(shown, 1);
        ZoneField field("");
        QVERIFY(!field.label()->text().isEmpty()); // the computer's zone, named
    }

    void theDivePickerLinksTickedAndUnlinksUntickedDives() {
        PhotoRig rig;
        ostrakel::DiveLogEntry a;
        a.site = "Reef";
        ostrakel::DiveLogEntry b;
        b.site = "Wreck";
        TripUI::Hooks hooks;
        hooks.log = [&] { return std::vector<ostrakel::DiveLogEntry>{a, b}; };
        hooks.show = [&](const std::string& words) { rig.messages.push_back(words); };
        TripUI ui(*rig.book, std::move(hooks));
        auto trip = stored();
        trip.diveIds = {a.id.text()}; // upper case in the trip
        QVERIFY(rig.book->upsert(trip));
        auto other = stored("o");
        other.diveIds = {b.id.lowercaseText()};
        QVERIFY(rig.book->upsert(other));
        DivePickerSheet picker(ui, *rig.book->trip("t"));
        QCOMPARE(picker.boxes().size(), 2u);
        QTest::keyClicks(picker.search(), "WRE");
        QCOMPARE(picker.boxes().size(), 1u);
        picker.boxes()[0]->setChecked(true);
        picker.search()->clear();
        for (auto* box : picker.boxes()) {
            if (box->objectName().endsWith(QString::fromStdString(a.id.lowercaseText()))) {
                box->setChecked(false);
            }
        }
        QVERIFY(picker.save());
        QCOMPARE(rig.book->trip("t")->diveIds, std::vector<std::string>{b.id.lowercaseText()});
        QVERIFY(rig.book->trip("o")->diveIds.empty()); // moved from the other trip
    }
};

TREVANOR_QT_MAIN(TripEditorsTest)
} // namespace trevanor::tests::trip_editors_test
#include "trip_editors_test.moc"
