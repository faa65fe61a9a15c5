// The state's trip book: loaded with the data folder, its damage reported at start-up, and
// the plan kept for a trip only when it is valid and new.
#include "store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

namespace trevanor::tests::store_trips_test {

using namespace trevanor;
using namespace trevanor::tests;

// Checks the trip book through a full session: files are written into a fresh folder first where a
// test needs them, then the session loads them and the store's trips, log and saved plans are read
// back. The tests cover damaged input, photos copied at start, the change signal, the rule for
// keeping plans and the agreement between trip dives and the log. Every test has its own folders,
// so nothing carries over from one to the next.
class StoreTripsTest : public QObject {
    Q_OBJECT

private slots:
    void tripsLoadAtStartAndDamageIsReported() {
        Folders folders;
        // Entry b has a time zone but no name. It is the one dropped, so one trip of two loads.
        folders.write("trips.json", R"([{"id":"a","name":"Dahab"},{"id":"b","timeZone":"CET"}])");
        Session session(folders);
        QCOMPARE(int(session->trips().tripBook().trips().size()), 1);
        QCOMPARE(session->trips().tripBook().trips()[0].name, std::string("Dahab"));
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find("trips.json") != std::string::npos);
        // CET occurs only in the dropped entry. Finding it shows that start-up did not write the
        // file back without the part it could not load.
        QVERIFY(folders.read("trips.json").find("CET") != std::string::npos);
    }

    void sitePhotosAreCopiedIntoThePrivateStoreAtStart() {
        Folders folders;
        const auto site = ostrakel::Uuid::random();
        ostrakel::ImageCodec::Picture picture;
        picture.width = 4;
        picture.height = 4;
        // 4 x 4 pixels with 3 bytes each make 48 bytes.
        picture.rgb.assign(48, 200);
        {
            // The inner block closes this store before the session starts and reads the same
            // folder.
            ostrakel::SitePhotoStore sites(folders.dir() / "sitephotos");
            sites.add(ostrakel::ImageCodec::encodeJpeg(picture, 80), site, ostrakel::Date::now());
        }
        Session session(folders);
        QCOMPARE(session->trips().sitePhotos().all().size(), std::size_t(1));
        const auto copied = session->trips().tripBook().photos(ostrakel::PhotoOwnerKind::site,
                                                               site.lowercaseText());
        QCOMPARE(copied.size(), std::size_t(1));
        QVERIFY(session->trips().tripBook().hasFile(copied[0]));
        QVERIFY(folders.exists("photos/sitephotos-copied"));
    }

    void tripChangesAnnounceTheirField() {
        Folders folders;
        Session session(folders);
        // A spy records only from its construction on, so signals of the start-up are not counted.
        QSignalSpy spy(session.store.get(), &Store::changed);
        ostrakel::Trip trip;
        trip.name = "Bali";
        QVERIFY(session->trips().tripBook().upsert(trip));
        bool announced = false;
        // Other fields may be announced as well, so the loop looks for one match instead of
        // counting signals.
        for (const auto& args : spy) {
            announced |= args.at(0).value<Store::Field>() == Store::Field::trips;
        }
        QVERIFY(announced);
        // The first session is still open here, so the trip must already have been written by
        // upsert, not by closing the session.
        Session again(folders);
        QCOMPARE(again->trips().tripBook().trips().size(), std::size_t(1));
    }

    void keepPlanTakesOnlyNewValidPlans() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Counts are compared with this starting value, so plans already present after start-up do
        // not matter.
        const auto before = session->saved().size();
        auto plan = ostrakel::PlanInput::sampleTech();
        plan.id = ostrakel::Uuid::random();
        session->trips().keepPlan(plan);
        QCOMPARE(session->saved().size(), before + 1);
        QCOMPARE(session->saved().front().id, plan.id);
        // The same id a second time adds nothing.
        session->trips().keepPlan(plan);
        QCOMPARE(session->saved().size(), before + 1);
        auto broken = plan;
        // With a fresh id the plan is new, which leaves the empty levels as the reason for its
        // refusal.
        broken.id = ostrakel::Uuid::random();
        broken.levels.clear();
        session->trips().keepPlan(broken);
        QCOMPARE(session->saved().size(), before + 1);
    }

    void planListPutsAnUnsavedCurrentPlanFirst() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const auto plans = session->trips().tripUI().hooks().plans();
        QVERIFY(!plans.empty());
        QCOMPARE(plans.front().id, session->tech().id);
    }

    void tripDivesNameTheirSourceAsTheLogDoes() {
        // Source labels are translated text, so the language is fixed before any label is made.
        const ostrakel::tests::ScopedLanguage english("en");
        Folders folders;
        // The four dives lie 86400 seconds, one day, apart, which makes their order unambiguous:
        // this one is the oldest and byHand the newest.
        auto imported = entryAt(1.7e9, 21, 40, "Reef");
        imported.notes = "Imported from First computer\nSaw a turtle.";
        imported.importSource = "First computer";
        auto numbered = entryAt(1.7e9 + 86400, 18, 35);
        // The id is ten times 2147483647, the largest signed 32-bit value, so it survives only if
        // it is carried in a wider type.
        numbered.garminActivityId = 21474836470;
        numbered.garminDiveNumber = 212;
        // An activity id without a dive number is a separate case from the entry above.
        auto activity = entryAt(1.7e9 + 2 * 86400, 12, 30);
        activity.garminActivityId = 7;
        const auto byHand = entryAt(1.7e9 + 3 * 86400, 9, 20);
        folders.write("divelog.json", logFile({byHand, activity, numbered, imported}));
        Session session(folders);
        const auto logged = session->diveLog().logEntries();
        const auto trip = session->trips().tripLog();
        // A failed QCOMPARE leaves the test, so the loop can index both lists with one counter.
        QCOMPARE(trip.size(), logged.size());
        for (std::size_t i = 0; i < trip.size(); ++i) {
            QCOMPARE(trip[i].id, logged[i].id);
            QCOMPARE(trip[i].sourceLabel(), logged[i].sourceLabel());
        }
        // Newest first puts the imported dive last and the one entered by hand first.
        QCOMPARE(trip.back().sourceLabel(), std::string("First computer"));
        QCOMPARE(trip.front().sourceLabel(), ostrakel::I18n::text(572));
    }
};

TREVANOR_QT_MAIN(StoreTripsTest)
} // namespace trevanor::tests::store_trips_test
#include "store_trips_test.moc"
