// The state's trip book: loaded with the data folder, its damage reported at start-up, and
// the plan kept for a trip only when it is valid and new.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/trips/trip_book.hpp"

namespace trevanor::tests::store_trips_test {

using namespace trevanor;
using namespace trevanor::tests;

class StoreTripsTest : public QObject {
    Q_OBJECT

private slots:
    void tripsLoadAtStartAndDamageIsReported() {
        Folders folders;
        folders.write("trips.json", R"([{"id":"a","name":"Dahab"},{"id":"b","timeZone":"CET"}])");
        Session session(folders);
        QCOMPARE(int(session->tripBook().trips().size()), 1);
        QCOMPARE(session->tripBook().trips()[0].name, std::string("Dahab"));
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find("trips.json") != std::string::npos);
        QVERIFY(folders.read("trips.json").find("CET") != std::string::npos);
    }

    void sitePhotosAreCopiedIntoThePrivateStoreAtStart() {
        Folders folders;
        const auto site = ostrakel::Uuid::random();
        ostrakel::ImageCodec::Picture picture;
        picture.width = 4;
        picture.height = 4;
        picture.rgb.assign(48, 200);
        {
            ostrakel::SitePhotoStore sites(folders.dir() / "sitephotos");
            sites.add(ostrakel::ImageCodec::encodeJpeg(picture, 80), site, ostrakel::Date::now());
        }
        Session session(folders);
        QCOMPARE(session->sitePhotos().all().size(), std::size_t(1));
        const auto copied =
            session->tripBook().photos(ostrakel::PhotoOwnerKind::site, site.lowercaseText());
        QCOMPARE(copied.size(), std::size_t(1));
        QVERIFY(session->tripBook().hasFile(copied[0]));
        QVERIFY(folders.exists("photos/sitephotos-copied"));
    }

    void tripChangesAnnounceTheirField() {
        Folders folders;
        Session session(folders);
        QSignalSpy spy(session.store.get(), &Store::changed);
        ostrakel::Trip trip;
        trip.name = "Bali";
        QVERIFY(session->tripBook().upsert(trip));
        bool announced = false;
        for (const auto& args : spy) {
            announced |= args.at(0).value<Store::Field>() == Store::Field::trips;
        }
        QVERIFY(announced);
        Session again(folders);
        QCOMPARE(again->tripBook().trips().size(), std::size_t(1));
    }

    void keepPlanTakesOnlyNewValidPlans() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const auto before = session->saved().size();
        auto plan = ostrakel::PlanInput::sampleTech();
        plan.id = ostrakel::Uuid::random();
        session->keepPlan(plan);
        QCOMPARE(session->saved().size(), before + 1);
        QCOMPARE(session->saved().front().id, plan.id);
        session->keepPlan(plan);
        QCOMPARE(session->saved().size(), before + 1);
        auto broken = plan;
        broken.id = ostrakel::Uuid::random();
        broken.levels.clear();
        session->keepPlan(broken);
        QCOMPARE(session->saved().size(), before + 1);
    }

    void planListPutsAnUnsavedCurrentPlanFirst() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const auto plans = session->tripUI().hooks().plans();
        QVERIFY(!plans.empty());
        QCOMPARE(plans.front().id, session->tech().id);
    }
};

TREVANOR_QT_MAIN(StoreTripsTest)
} // namespace trevanor::tests::store_trips_test
#include "store_trips_test.moc"
