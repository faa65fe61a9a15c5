// The trip's zone offer, answered under the pointer: its room stays while the pointer is on the
// page, so neither the controls above it nor those below it move, and goes once it leaves.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <map>

namespace trevanor::tests::trip_zone_plate_test {

namespace {

std::map<QString, QPoint> placesOf(QWidget& page, const QStringList& names) {
    std::map<QString, QPoint> places;
    for (const QString& name : names) {
        for (auto* widget : page.findChildren<QWidget*>(name)) {
            if (widget->isVisible()) {
                places[name] = widget->mapToGlobal(QPoint(0, 0));
            }
        }
    }
    return places;
}

void settleLayouts() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TripZonePlateTest : public QObject {
    Q_OBJECT

private slots:
    // The application's keep-still filter runs as in the app: with it, a plate answered at the
    // top of a short page once pushed the whole page down and left a band above the title.
    void initTestCase() { StayStill::install(*QCoreApplication::instance()); }

    void anAnsweredZoneKeepsItsRoomWhileThePointerStays() {
        Folders folders;
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        ostrakel::Flight flight;
        flight.id = "f";
        flight.number = "MS1";
        flight.departLocal = "2030-05-01T10:00";
        flight.departZone = "UTC";
        flight.arriveZone = "Africa/Cairo";
        trip.flights = {flight};
        auto& book = session->trips().tripBook();
        QVERIFY(book.upsert(trip));
        TripDetailView page(session->trips().tripUI(), "t", {});
        page.resize(800, 900);
        page.move(0, 0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget elsewhere;
        elsewhere.resize(200, 200);
        elsewhere.move(900, 0);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        QTRY_VERIFY(page.findChild<QPushButton*>("zone-accept") &&
                    page.findChild<QPushButton*>("zone-accept")->isVisible());
        settleLayouts();
        const QStringList above{"trip-title", "trip-edit", "trip-flight-add"};
        const auto aboveBefore = placesOf(page, above);
        QCOMPARE(aboveBefore.size(), std::size_t(above.size()));
        const QStringList below{"trip-transfer-add"};
        const auto belowBefore = placesOf(page, below);
        QCOMPARE(belowBefore.size(), std::size_t(1));

        auto* accept = page.findChild<QPushButton*>("zone-accept");
        QTest::mouseMove(accept, accept->rect().center());
        QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
        QTRY_COMPARE(book.trip("t")->timeZone, std::string("Africa/Cairo"));
        QTRY_VERIFY(!page.findChild<QPushButton*>("zone-accept"));
        settleLayouts();
        QCOMPARE(placesOf(page, above), aboveBefore);
        QCOMPARE(placesOf(page, below), belowBefore);

        // The pointer leaves: the room goes, what was below closes up, the top stays.
        QTest::mouseMove(&elsewhere, elsewhere.rect().center());
        QTRY_VERIFY(placesOf(page, below).at("trip-transfer-add").y() <
                    belowBefore.at("trip-transfer-add").y());
        settleLayouts();
        QCOMPARE(placesOf(page, above), aboveBefore);
    }
};

TREVANOR_QT_MAIN(trevanor::tests::trip_zone_plate_test::TripZonePlateTest)

} // namespace trevanor::tests::trip_zone_plate_test

#include "trip_zone_plate_test.moc"
