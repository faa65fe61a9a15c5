// The trip part of the log entry editor: the trip line, the menu that links, moves and
// unlinks the dive, the dive's gallery, and the look of it all in snapshots.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/texts/interface_language.hpp"
#include "trevanor/trips/dive_trip_section.hpp"
#include "trevanor/trips/photo_gallery.hpp"
#include "trevanor/trips/photo_thumb.hpp"
#include "trevanor/trips/photo_viewer.hpp"

#include "../state/store_fixture.hpp"
#include "photo_test_support.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

namespace trevanor::tests::dive_trip_section_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The directory sits under the working directory of the test run. mkpath also succeeds when it
// already exists, so each snapshot can call this anew.
QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/dive_trip_section_snapshots";
    QDir().mkpath(dir);
    return dir;
}

// Only these three fields are filled. diveIds starts empty, so a test that needs a dive already
// linked adds it before the upsert.
ostrakel::Trip trip(std::string id, std::string name, std::string start) {
    ostrakel::Trip t;
    t.id = std::move(id);
    t.name = std::move(name);
    t.startDate = std::move(start);
    return t;
}

// Emitting aboutToShow by hand lets the section prepare its menu without a popup opening. The
// trip's id is matched against the action's data; an action without data reads as an empty string,
// so tripId must not be empty. Returns null when no action carries the id. Look the action up
// again for each step, because the menu changes with the dive's link.
QAction* pick(DiveTripSection& section, const QString& tripId) {
    section.menu()->aboutToShow();
    for (auto* action : section.menu()->actions()) {
        if (action->data().toString() == tripId) {
            return action;
        }
    }
    return nullptr;
}

// Found by object name, not by its text, so it works in any language. The tests read null as "this
// dive has no trip to leave".
QAction* unlinkAction(DiveTripSection& section) {
    section.menu()->aboutToShow();
    return section.menu()->findChild<QAction*>("dive-trip.unlink");
}

QString words(ostrakel::TextId id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

// QtTest runs each private slot as a test of its own, with its own rig or session, so no trip or
// link carries over. The tests act through the menu's actions and then check both sides: what the
// section shows and what the trip book holds.
class DiveTripSectionTest : public QObject {
    Q_OBJECT

private slots:
    void withoutTripsTheMenuLeadsToTheTrips() {
        PhotoRig rig;
        DiveTripSection section(*rig.ui, "dive-1");
        QVERIFY(section.menuButton()->isEnabled());
        QCOMPARE(section.tripLine()->text(), words(ostrakel::TripText::tripNone));
        section.menu()->aboutToShow();
        auto* open = section.menu()->findChild<QAction*>("dive-trip.open");
        QVERIFY(open);
        // A spy counts only what is emitted after it is made, so it has to stand before the
        // trigger.
        QSignalSpy asked(rig.ui.get(), &TripUI::tripRequested);
        open->trigger();
        QCOMPARE(asked.size(), 1);
    }

    void theOpenActionAsksForTheDivesTrip() {
        PhotoRig rig;
        auto t = trip("red", "Red Sea", "2030-05-01");
        // The link is stored before the section is built, so the section meets a dive that already
        // has a trip.
        t.diveIds = {"dive-1"};
        QVERIFY(rig.book->upsert(t));
        DiveTripSection section(*rig.ui, "dive-1");
        section.menu()->aboutToShow();
        QSignalSpy asked(rig.ui.get(), &TripUI::tripRequested);
        section.menu()->findChild<QAction*>("dive-trip.open")->trigger();
        QCOMPARE(asked.size(), 1);
        // The signal alone would not prove which trip was meant; the id taken from the ui must be
        // that of the trip listing dive-1.
        QCOMPARE(rig.ui->takeRequestedTrip(), std::string("red"));
    }

    void linkMoveAndUnlink() {
        PhotoRig rig;
        QVERIFY(rig.book->upsert(trip("red", "Red Sea", "2030-05-01")));
        QVERIFY(rig.book->upsert(trip("bali", "Bali", "2030-08-01")));
        DiveTripSection section(*rig.ui, "dive-1");
        QVERIFY(section.menuButton()->isEnabled());
        QVERIFY(!unlinkAction(section));

        pick(section, "red")->trigger();
        // QTRY_COMPARE keeps the event loop running until the text matches, so the line may follow
        // the link a moment later.
        QTRY_COMPARE(section.tripLine()->text(),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TripText::diveTrip,
                                                                 std::string("Red Sea"))));
        // The icon marks the dive's present trip: "red" carries one, "bali" does not.
        QVERIFY(!pick(section, "red")->icon().isNull());
        QVERIFY(pick(section, "bali")->icon().isNull());
        QVERIFY(unlinkAction(section));

        // Its own trip again changes nothing; another trip moves the dive.
        pick(section, "red")->trigger();
        // Comparing the whole list catches both a second "dive-1" and a lost one.
        QCOMPARE(rig.book->trip("red")->diveIds, std::vector<std::string>{"dive-1"});
        pick(section, "bali")->trigger();
        QTRY_VERIFY(section.tripLine()->text().contains("Bali"));
        // A dive is in one trip at a time: linking it to "bali" must also take it out of "red".
        QVERIFY(rig.book->trip("red")->diveIds.empty());
        QCOMPARE(rig.book->trip("bali")->diveIds, std::vector<std::string>{"dive-1"});

        unlinkAction(section)->trigger();
        QTRY_COMPARE(section.tripLine()->text(), words(ostrakel::TripText::tripNone));
        QVERIFY(!unlinkAction(section));
        QVERIFY(pick(section, "bali")->icon().isNull());
        // Unlinking through the menu leaves no exclusion behind in the trip.
        QVERIFY(rig.book->trip("bali")->excludedDiveIds.empty());
    }

    void aDiveStoredInOtherLetterCaseIsRecognised() {
        PhotoRig rig;
        auto t = trip("red", "Red Sea", "2030-05-01");
        // The trip holds the id in capitals and the section gets it in small letters. An exact
        // string comparison would show no trip here and offer no unlinking.
        t.diveIds = {"ABCDEF01-0000-4000-8000-000000000001"};
        QVERIFY(rig.book->upsert(t));
        DiveTripSection section(*rig.ui, "abcdef01-0000-4000-8000-000000000001");
        QVERIFY(section.tripLine()->text().contains("Red Sea"));
        QVERIFY(unlinkAction(section));
    }

    void theEditorLinksBeforeTheEntryIsSaved() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(session->trips().tripBook().upsert(trip("red", "Red Sea", "2030-05-01")));
        ostrakel::DiveLogEntry entry;
        entry.site = "Blue Hole";
        {
            // The inner scope destroys the editor before the trip book is read, so the link
            // checked below cannot depend on the open editor.
            DiveLogEditor editor(*session.store, entry, true, false, {});
            auto* section = editor.findChild<DiveTripSection*>("dive-trip");
            QVERIFY(section);
            QVERIFY(section->gallery());
            pick(*section, "red")->trigger();
            // The entry is never saved, yet the link has to stay: choosing a trip acts on the trip
            // book at once and is not undone by rejecting the editor.
            editor.reject();
        }
        QVERIFY(session->trips().tripBook().trip("red")->linksDive(entry.id.lowercaseText()));
    }

    // Writes three pictures per language, such as de-empty.png, de-photos.png and de-viewer.png,
    // nine in all. They are not compared with stored pictures; the test itself fails only when a
    // trip is not stored or photos do not appear or load.
    void snapshots() {
        for (const char* language : {"en", "de", "ru"}) {
            // Set before the rig and the widgets are built, so that their texts are made in this
            // language.
            useInterfaceLanguage(language);
            PhotoRig rig;
            QVERIFY(rig.book->upsert(trip("red", "Rotes Meer 2030", "2030-05-01")));
            QVERIFY(rig.book->upsert(trip("bali", "Bali", "2030-08-01")));
            const std::string dive = "dive-1";
            {
                DiveTripSection empty(*rig.ui, dive);
                empty.resize(600, 260);
                empty.show();
                settleLayouts();
                empty.grab().save(snapshotDir() + QString("/%1-empty.png").arg(language));
            }
            rig.book->link({dive}, "red");
            for (int i = 0; i < 7; ++i) {
                rig.photo(dive, i, 1000 + i);
            }
            rig.signedIn = true;
            rig.book->setPrefs({.syncPhotos = false, .syncSitePhotos = false});
            DiveTripSection section(*rig.ui, dive);
            section.resize(600, 420);
            section.show();
            // This wait must come before allLoaded: std::all_of is true for an empty list, so
            // without the count a gallery still empty would pass as loaded.
            QTRY_VERIFY(section.gallery()->thumbs().size() == 7);
            // Drawing the cells starts their decoding.
            section.grab();
            const auto allLoaded = [&] {
                const auto thumbs = section.gallery()->thumbs();
                return std::all_of(thumbs.begin(), thumbs.end(),
                                   [](PhotoThumb* t) { return t->hasImage(); });
            };
            QTRY_VERIFY(allLoaded());
            section.grab().save(snapshotDir() + QString("/%1-photos.png").arg(language));

            // A copy of the third photo's record. The details set below fill the viewer without
            // changing the gallery's own record.
            auto record = section.gallery()->thumbs()[2]->record();
            record.caption = "Anemone city, 14 m";
            record.takenAt = 1'714'980'030'000;
            record.latitude = 27.81234;
            record.longitude = 34.25678;
            record.original = true;
            PhotoViewer viewer(*rig.ui, record);
            viewer.resize(640, 560);
            viewer.show();
            QTRY_VERIFY(viewer.hasImage());
            settleLayouts();
            viewer.grab().save(snapshotDir() + QString("/%1-viewer.png").arg(language));
        }
        // The language outlives the widgets and the last pass leaves it at "ru".
        useInterfaceLanguage("en");
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated .moc must be included after it;
// without that include the class has no meta-object code to link.
TREVANOR_QT_MAIN(DiveTripSectionTest)
} // namespace trevanor::tests::dive_trip_section_test
#include "dive_trip_section_test.moc"
