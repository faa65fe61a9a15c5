// The trip's zone offer, answered under the pointer: its room stays while the pointer is on the
// page, so neither the controls above it nor those below it move, not even for one drawing, and
// goes once the pointer leaves.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_safety.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace trevanor::tests::trip_zone_plate_test {

namespace {

using Places = std::map<QString, int>;

const QStringList above{"trip-title", "trip-edit", "trip-flight-add"};
const QStringList below{"trip-transfer-add", "trip-stay-add", "trip-dive-pick"};

Places placesOf(const QWidget& page, const QStringList& names) {
    Places places;
    for (const QString& name : names) {
        for (const auto* widget : page.findChildren<QWidget*>(name)) {
            if (widget->isVisible()) {
                places[name] = widget->mapToGlobal(QPoint(0, 0)).y();
            }
        }
    }
    return places;
}

/// The widget of that name on screen: the page draws itself anew as its checks come, and the
/// drawing it left lingers hidden for a turn.
template <class W = QWidget> W* shown(const QWidget& page, const QString& name) {
    for (auto* widget : page.findChildren<W*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

/// Every drawing of the watched controls, and every event the scrolling page takes, from the
/// click on: a control drawn one turn out of place has moved under the pointer as surely as
/// one left there.
class Watch : public QObject {
public:
    Watch(QWidget& page, Places places)
        : page_(page), scrolled_(*page.findChild<QScrollArea*>("tripDetail.scroll")->widget()),
          places_(std::move(places)) {
        qApp->installEventFilter(this);
    }
    ~Watch() override { qApp->removeEventFilter(this); }
    const QStringList& strays() const { return strays_; }
    int mostRoom() const { return mostRoom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !page_.isAncestorOf(widget)) {
            return false;
        }
        // The keep-still filter keeps its room as the scrolled page's own top margin.
        mostRoom_ = std::max(mostRoom_, scrolled_.contentsMargins().top());
        const auto at = places_.find(widget->objectName());
        if (event->type() == QEvent::Paint && at != places_.end()) {
            const int y = widget->mapToGlobal(QPoint(0, 0)).y();
            if (y != at->second) {
                strays_ << QStringLiteral("%1 drawn at %2, not %3")
                               .arg(at->first)
                               .arg(y)
                               .arg(at->second);
            }
        }
        return false;
    }

private:
    QWidget& page_;
    const QWidget& scrolled_;
    Places places_;
    QStringList strays_;
    int mostRoom_ = 0;
};

} // namespace

class TripZonePlateTest : public QObject {
    Q_OBJECT

private slots:
    // The application's keep-still filter runs as in the app: with it, a plate answered at the
    // top of a short page once pushed the whole page down, for good or for a drawing.
    void initTestCase() { StayStill::install(*QCoreApplication::instance()); }

    void anAnsweredZoneKeepsEveryControlStill_data() {
        QTest::addColumn<bool>("plannedDive");
        // The fly-after-dive line above the buttons is worked out again for the new zone.
        QTest::newRow("a flight alone") << false;
        QTest::newRow("a dive planned before the flight") << true;
    }

    void anAnsweredZoneKeepsEveryControlStill() {
        QFETCH(bool, plannedDive);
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
        if (plannedDive) {
            ostrakel::PlannedDive dive;
            dive.planId = "p";
            dive.at = "2030-04-29T09:00";
            trip.plannedDives = {dive};
        }
        auto& ui = session->trips().tripUI();
        auto& book = session->trips().tripBook();
        QVERIFY(book.upsert(trip));
        TripDetailView page(ui, "t", {});
        page.resize(800, 900);
        page.move(0, 0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget elsewhere;
        elsewhere.resize(200, 200);
        elsewhere.move(900, 0);
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        const auto drawn = [&] {
            const auto stored = book.trip("t");
            return stored && !ui.checking(*stored) &&
                   (!plannedDive || shown(page, "trip-nofly-ok") != nullptr ||
                    shown(page, "trip-nofly-warning") != nullptr) &&
                   placesOf(page, above).size() == std::size_t(above.size()) &&
                   placesOf(page, below).size() == std::size_t(below.size());
        };
        const auto shownAccept = [&] { return shown<QPushButton>(page, "zone-accept"); };
        QTRY_VERIFY(drawn() && shownAccept() != nullptr);
        QVERIFY(poolDrained());
        settleLayouts();
        QTest::mouseMove(shownAccept(), shownAccept()->rect().center());
        const auto aboveBefore = placesOf(page, above);
        const auto belowBefore = placesOf(page, below);
        Places all = aboveBefore;
        all.insert(belowBefore.begin(), belowBefore.end());

        {
            Watch watch(page, all);
            QTest::mouseClick(shownAccept(), Qt::LeftButton, {}, shownAccept()->rect().center());
            QTRY_COMPARE(book.trip("t")->timeZone, std::string("Africa/Cairo"));
            // The checks for the new zone are worked out and drawn, and what the page and the
            // keep-still filter posted meanwhile has run.
            QVERIFY(poolDrained());
            settleLayouts();
            QVERIFY(drawn() && shownAccept() == nullptr);
            QCOMPARE(placesOf(page, above), aboveBefore);
            QCOMPARE(placesOf(page, below), belowBefore);
            QVERIFY2(watch.strays().isEmpty(),
                     qPrintable(watch.strays().join(QStringLiteral("; "))));
            QCOMPARE(watch.mostRoom(), 0);
        }

        // The pointer leaves: the room goes, what was below closes up, the top stays.
        QTest::mouseMove(&elsewhere, elsewhere.rect().center());
        QTRY_VERIFY(placesOf(page, below).size() == std::size_t(below.size()) &&
                    placesOf(page, below).at("trip-transfer-add") <
                        belowBefore.at("trip-transfer-add"));
        QTRY_COMPARE(placesOf(page, above), aboveBefore);
    }

    void heldFlyLinesSayTheyAreWorkedOutAgain() {
        // While a trip's checks are worked out again, the lines of the last ones keep their room
        // but read as pending: neither their verdict nor their safe-from time, both perhaps no
        // longer true, is shown as current. The checks wait here behind a job that holds the
        // pool.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/trevanor-flycheck-XXXXXX"));
        ostrakel::TripBook book(std::filesystem::path(folder.path().toStdString()) / "data");
        QSemaphore gate;
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        TripUI::Hooks hooks;
        hooks.pool = &pool;
        TripUI ui(book, std::move(hooks));
        book.setOnChange([&ui] { emit ui.changed(); });
        // A failure on the way still lets the held job end before the pool is waited on.
        const std::unique_ptr<QSemaphore, void (*)(QSemaphore*)> opened(
            &gate, [](QSemaphore* g) { g->release(1000); });
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        trip.timeZone = "UTC";
        for (const auto& [id, departs] :
             {std::pair{"out", "2030-05-01T10:00"}, std::pair{"back", "2030-05-09T10:00"}}) {
            ostrakel::Flight flight;
            flight.id = id;
            flight.number = id;
            flight.departLocal = departs;
            flight.departZone = "UTC";
            trip.flights.push_back(flight);
        }
        // Too soon before the flight out, long before the flight back.
        ostrakel::PlannedDive dive;
        dive.id = "d";
        dive.planId = "p";
        dive.at = "2030-05-01T07:00";
        trip.plannedDives = {dive};
        QVERIFY(book.upsert(trip));
        TripDetailView page(ui, "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const auto lines = [&] {
            QStringList texts;
            for (const auto* label : page.findChildren<QLabel*>()) {
                if (label->isVisible()) {
                    texts << label->text();
                }
            }
            return texts.join(QLatin1Char('\n'));
        };
        QTRY_VERIFY(!ui.checking(*book.trip("t")) && shown(page, "trip-nofly-ok") != nullptr &&
                    shown(page, "trip-nofly-warning") != nullptr);
        settleLayouts();
        const auto checks = ui.checks(*book.trip("t"));
        QCOMPARE(checks.size(), std::size_t{2});
        QStringList said;
        for (const auto& check : checks) {
            said << TripControls::flyText(check.tooEarly ? ostrakel::TripText::noflyFlightWarn
                                                         : ostrakel::TripText::noflyFlightOk,
                                          check);
        }
        QCOMPARE(said.size(), 2);
        for (const QString& text : said) {
            QVERIFY2(lines().contains(text), qPrintable(text));
        }
        const auto before = placesOf(page, below);
        QCOMPARE(before.size(), std::size_t(below.size()));

        // The pool is held; a new zone puts every time of the checks in question.
        pool.start([&gate] { gate.acquire(); });
        trip.timeZone = "Africa/Cairo";
        QVERIFY(book.upsert(trip));
        QTRY_VERIFY(shown(page, "trip-nofly-pending") != nullptr);
        settleLayouts();
        QVERIFY(ui.checking(*book.trip("t")));
        const QString pending = lines();
        for (const QString& text : said) {
            QVERIFY2(!pending.contains(text), qPrintable(pending));
        }
        QVERIFY2(pending.count(TripControls::flyPending()) >= 3, qPrintable(pending));
        QVERIFY(shown(page, "trip-nofly-ok") == nullptr);
        QVERIFY(shown(page, "trip-nofly-warning") != nullptr);
        QCOMPARE(placesOf(page, below), before);

        // The new checks come: their lines, in the new zone, stand where the pending ones did.
        gate.release();
        QTRY_VERIFY(!ui.checking(*book.trip("t")) && shown(page, "trip-nofly-ok") != nullptr);
        QVERIFY(pool.waitForDone(workBoundMs));
        settleLayouts();
        QVERIFY(shown(page, "trip-nofly-pending") == nullptr);
        QVERIFY2(!lines().contains(TripControls::flyPending()), qPrintable(lines()));
        QCOMPARE(placesOf(page, below), before);
    }

    void correctingTheZoneOpensTheEditorAtItsZone() {
        // "Correct it" is there to choose the zone: the sheet it opens hands its keys to the
        // zone's picker, not to the trip's name.
        Folders folders;
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        ostrakel::Flight flight;
        flight.id = "f";
        flight.number = "MS1";
        flight.arriveZone = "Africa/Cairo";
        trip.flights = {flight};
        auto& ui = session->trips().tripUI();
        QVERIFY(session->trips().tripBook().upsert(trip));
        TripDetailView page(ui, "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton* fix = nullptr;
        QTRY_VERIFY((fix = shown<QPushButton>(page, "zone-fix")) != nullptr);
        QTest::mouseClick(fix, Qt::LeftButton, {}, fix->rect().center());
        TripEditor* editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<TripEditor*>(page.sheet())) != nullptr &&
                    editor->isVisible());
        // The picker opens in the sheet, its search holding the keys; set aside, it leaves them
        // on the zone's button.
        QTRY_VERIFY(editor->zoneField()->picker() != nullptr &&
                    editor->zoneField()->picker()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(editor->zoneField()->picker()->search()));
        editor->zoneField()->picker()->cancel();
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(editor->zoneField()->pickButton()));
        QVERIFY(ui.book().trip("t")->timeZone.empty());
        editor->close();
    }
};

TREVANOR_QT_MAIN(trevanor::tests::trip_zone_plate_test::TripZonePlateTest)

} // namespace trevanor::tests::trip_zone_plate_test

#include "trip_zone_plate_test.moc"
