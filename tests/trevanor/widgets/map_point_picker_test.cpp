// The map view over the tile cache (projection, pan, zoom, click, tiles loaded off the main
// thread), the map point picker, and the own place sheet's map pick.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/map_point_picker.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/places/place_text.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/network_error.hpp"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>

namespace trevanor::tests::map_point_picker_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace PT = ostrakel::PlaceText;
using Coordinate = SlippyMap::Coordinate;

namespace {

/// A tile as the test server's fixture draws it: land colour, a grid and its own address.
std::string fixtureTile(const ostrakel::TileKey& key) {
    QImage image(256, 256, QImage::Format_RGB32);
    // Water falls on every third diagonal: x 1, y 2 sums to 3 and is water, x 1, y 1 sums to 2 and
    // is land. Two tiles side by side are therefore never both water, and a painted map shows both
    // colours.
    const bool water = (key.x + key.y) % 3 == 0;
    image.fill(water ? QColor(0xaa, 0xd3, 0xdf) : QColor(0xf2, 0xef, 0xe9));
    QPainter painter(&image);
    painter.setPen(QColor(0xc8, 0xc3, 0xb8));
    painter.drawRect(0, 0, 255, 255);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter,
                     QString::fromStdString(key.description()));
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

/// Serves fixture tiles by their address and counts the requests.
struct TileFixture {
    // Guards the set of addresses, because the fetch function can run on loader threads. The
    // request count is atomic instead, so a test reads it without taking the lock.
    std::mutex mutex;
    std::set<std::string> asked;
    std::atomic<int> requests{0};

    // The returned function holds a pointer to this fixture, so the fixture must outlive the cache
    // or store that calls it. The tests declare it first for that reason.
    ostrakel::OSMTileCache::Fetch fetch() {
        return [this](const ostrakel::HttpRequest& request) {
            // Counted before the address is parsed, so a request that ends in 404 counts too.
            ++requests;
            const auto slash = request.url.find('/', std::string("https://").size());
            const auto key = ostrakel::OSMTiles::key("osm" + request.url.substr(slash));
            {
                // The lock covers the insertion alone, so several loader threads can draw their
                // tiles at the same time.
                const std::lock_guard hold(mutex);
                asked.insert(request.url);
            }
            ostrakel::HttpReply reply;
            if (!key) {
                reply.status = 404;
                return reply;
            }
            reply.status = 200;
            reply.body = fixtureTile(*key);
            return reply;
        };
    }
};

// The cache keeps its files below the temporary folder, which disappears with the QTemporaryDir.
// The caller therefore declares the folder before the cache, so that it is removed last.
std::shared_ptr<ostrakel::OSMTileCache> cacheOver(const QTemporaryDir& dir,
                                                  ostrakel::OSMTileCache::Fetch fetch) {
    return ostrakel::SiteMaps::makeTileCache(fs::path(dir.path().toStdString()), std::move(fetch));
}

// The delta is the vertical angle in eighths of a degree, 120 being one notch of a common mouse
// wheel. The pixel delta stays null, as with a plain wheel, and sendEvent delivers at once, so the
// zoom can be checked right after the call.
void wheel(QWidget& widget, QPointF at, int delta) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

// Sends a press, four evenly spaced moves and a release straight to the widget, without going
// through the window system. From x 256 to x 356 the moves land at 281, 306, 331 and 356. The end
// may lie outside the widget, since no hit test takes place.
void drag(QWidget& widget, QPointF from, QPointF to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, widget.mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * (step / 4.0);
        // No button causes a move, so the button is NoButton, while the set of held buttons still
        // has the left one. A view that pans while a button is held looks at that set.
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
    }
    // The held buttons describe the state after the event, so the set is empty on release.
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

/// The computer has no position source: the sheet is opened without one.
class NoLocationFeed final : public LocationFeed {
public:
    bool allowed() const override { return false; }
    // Fails before start returns and never gives a reading, so a sheet using this feed gets its
    // refusal inside its own call, with no wait for a real position service.
    void start(Readings, Failed failed) override { failed(true); }
    void stop() override {}
};

// Does nothing unless the environment variable names a folder. That folder must exist already,
// because saving a pixmap does not create it, and the result of the save is not checked, so a
// missing picture fails no test.
void snapshot(QWidget& widget, const QString& name) {
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget.grab().save(folder + "/" + name + ".png");
    }
}

} // namespace

// The tests build up in layers: the bare map, then the picker around a map, then the sheet that
// shows the picker as one of its pages. A fault in the projection thus shows in the first tests
// before it confuses the later ones. Most widgets are reached by object name, so renaming one in
// the product code breaks the lookups here.
class MapPointPickerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. A failed check returns from its test at once and skips the reset at
    // the end, so without this the next test could start in German or Russian.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void mapProjectsPointsAndClicks() {
        // Without a cache there are no tiles to load, and projection and input have to work all
        // the same.
        SlippyMap map(nullptr);
        map.resize(512, 384);
        map.setZoom(10);
        map.setCenter({48.2082, 16.3738});
        QCOMPARE(map.zoom(), 10);
        QVERIFY(std::abs(map.center().latitude - 48.2082) < 1e-9);
        // The centre of the widget is the centre of the map; a point goes there and back.
        const QPointF middle(256, 192);
        const auto atMiddle = map.coordinateAt(middle);
        QVERIFY(atMiddle);
        QVERIFY(std::abs(atMiddle->longitude - 16.3738) < 1e-9);
        const Coordinate nearby{48.25, 16.30};
        // The position keeps its fractions of a pixel, which is why the way back can be held to
        // 1e-9 degrees.
        const QPointF where = map.positionOf(nearby);
        const auto back = map.coordinateAt(where);
        QVERIFY(std::abs(back->latitude - 48.25) < 1e-9);
        QVERIFY(std::abs(back->longitude - 16.30) < 1e-9);

        // A click names the point under it; a drag pans and names nothing.
        std::vector<Coordinate> clicks;
        connect(&map, &SlippyMap::clicked, &map, [&clicks](double lat, double lon) {
            clicks.push_back({lat, lon});
        });
        // A mouse click takes whole pixels, so the tolerance below is wider. At zoom 10 the world
        // is 262144 pixels round, about 0.0014 degrees of longitude a pixel, and rounding costs at
        // most half of that.
        QTest::mouseClick(&map, Qt::LeftButton, {}, where.toPoint());
        QCOMPARE(clicks.size(), std::size_t{1});
        QVERIFY(std::abs(clicks[0].latitude - 48.25) < 0.01);
        // 100 pixels at zoom 10 are about 0.137 degrees, so the centre goes from 16.3738 to about
        // 16.2365. The click count must stay at one although the drag ends with a release like a
        // click.
        drag(map, middle, middle + QPointF(100, 0));
        QCOMPARE(clicks.size(), std::size_t{1});
        QVERIFY(map.center().longitude < 16.3738); // dragged east: the view moved west
        QVERIFY(std::abs(map.positionOf(nearby).x() - (where.x() + 100)) < 1e-6);
    }

    void mapZoomsAroundThePointerAndStaysInTheWorld() {
        SlippyMap map(nullptr);
        map.resize(512, 384);
        map.setZoom(8);
        map.setCenter({36.2, 29.63});
        // Well away from the middle of the view at (256, 192), so a zoom around the centre instead
        // of the pointer would shift the point underneath and fail the comparison.
        const QPointF pointer(400, 100);
        const auto under = map.coordinateAt(pointer);
        wheel(map, pointer, 120);
        QCOMPARE(map.zoom(), 9);
        const auto still = map.coordinateAt(pointer);
        QVERIFY(std::abs(still->latitude - under->latitude) < 1e-6);
        QVERIFY(std::abs(still->longitude - under->longitude) < 1e-6);
        // Two notches in one event are two levels: 9 goes to 7.
        wheel(map, pointer, -240);
        QCOMPARE(map.zoom(), 7);
        // Thirty notches up from 7 would end at 37; the zoom has to stop at its upper limit of 19.
        for (int i = 0; i < 30; ++i) {
            wheel(map, pointer, 120);
        }
        QCOMPARE(map.zoom(), 19);

        // Zoomed out the world is smaller than the view: nothing above or below it is a point,
        // and a drag north cannot move the world off the view.
        map.setZoom(0);
        // At zoom 0 the world is 256 pixels high in a view of 384, so 128 rows show no world. Row
        // 2 has to be one of them, while the middle row is always inside the world.
        QVERIFY(!map.coordinateAt(QPointF(256, 2)));
        QVERIFY(map.coordinateAt(QPointF(256, 192)));
        map.setZoom(3);
        // The drag covers 4808 pixels, more than twice the 2048 that the world measures at zoom 3,
        // so the limit and not the distance decides where it ends. The top row must still be a
        // point, and the centre stays short of the highest latitude because half a view lies above
        // it.
        drag(map, QPointF(256, 192), QPointF(256, 5000));
        QVERIFY(map.coordinateAt(QPointF(256, 0)));
        QVERIFY(map.center().latitude < ostrakel::OSMTiles::maxLatitude);
        // Past the antimeridian the points wrap into [-180, 180).
        map.setCenter({0, 179.9});
        // 244 pixels right of the centre at zoom 3 are about 42.9 degrees. 179.9 plus 42.9 is
        // 222.8, which wraps to about -137.2.
        const auto east = map.coordinateAt(QPointF(500, 192));
        QVERIFY(east->longitude < 0);
    }

    void mapRegionFitsTheView() {
        SlippyMap map(nullptr);
        map.resize(520, 360);
        map.showRegion({36.2, 29.63}, 20'000);
        // 20 km across 360 pixels at 36° north: zoom 11 (about 62 m a pixel) is the closest fit.
        QCOMPARE(map.zoom(), 11);
        const auto top = map.coordinateAt(QPointF(260, 0));
        const auto bottom = map.coordinateAt(QPointF(260, 360));
        // A degree of latitude is about 111.2 km. Zoom 11 shows roughly 22 km from top to bottom,
        // zoom 12 only 11 and zoom 10 already 44, so the two bounds let no neighbouring level
        // pass.
        const double spanKm = (top->latitude - bottom->latitude) * 111.2;
        QVERIFY2(spanKm >= 20 && spanKm < 40, qPrintable(QString::number(spanKm)));
    }

    void mapPaintsTilesFromTheCache() {
        QTemporaryDir dir;
        TileFixture fixture;
        auto cache = cacheOver(dir, fixture.fetch());
        SlippyMap map(cache);
        map.resize(512, 384);
        map.setZoom(4);
        map.setCenter({0, 0});
        map.show();
        // Waits for loaded tiles first, since a pending count of 0 alone could also mean that
        // nothing has been asked for yet. The centre at 0, 0 is a corner where four tiles meet, so
        // the view needs at least four.
        QTRY_VERIFY(map.loadedTiles() >= 4);
        QTRY_COMPARE(map.pendingTiles(), 0);
        // Read after the pending count has dropped to 0, so both figures are final and can serve
        // as the yardstick for the second map.
        const int loaded = map.loadedTiles();
        const int asked = fixture.requests.load();
        QVERIFY(asked >= 4);
        // The tiles now come from disk: a second map asks the server nothing.
        SlippyMap again(cache);
        // Size, zoom and centre match the first map, so the second one needs the same tiles and
        // the counts can be compared.
        again.resize(512, 384);
        again.setZoom(4);
        again.setCenter({0, 0});
        again.show();
        QTRY_COMPARE(again.loadedTiles(), loaded);
        QCOMPARE(fixture.requests.load(), asked);
        // The picture holds tile colours, not only the empty grid.
        const QImage picture = map.grab().toImage();
        // The middle pixel lies where four tiles meet, so it can be a land fill, a water fill or
        // the grid line drawn round a tile. The line has a red of 0xc8, which the last condition
        // below lets through.
        const QColor pixel = picture.pixelColor(256, 192);
        QVERIFY(pixel == QColor(0xf2, 0xef, 0xe9) || pixel == QColor(0xaa, 0xd3, 0xdf) ||
                pixel.red() < 0xe0);
        // The credit line links to the copyright page.
        auto* credit = map.findChild<QLabel*>("mapAttribution");
        QVERIFY(credit);
        QVERIFY(credit->text().contains("https://www.openstreetmap.org/copyright"));
        QVERIFY(credit->text().contains("© OpenStreetMap contributors"));
        QVERIFY(credit->openExternalLinks());
    }

    void mapWithAFailingServerStaysUsable() {
        QTemporaryDir dir;
        // Throws where a server would answer, as a computer without a network does. The error must
        // end inside the loader and leave the map with nothing loaded and nothing pending.
        auto cache = cacheOver(dir, [](const ostrakel::HttpRequest&) -> ostrakel::HttpReply {
            throw ostrakel::NetworkError(ostrakel::NetworkError::Code::notConnectedToInternet,
                                         "offline");
        });
        SlippyMap map(cache);
        map.resize(300, 300);
        map.setZoom(2);
        map.show();
        QTRY_COMPARE(map.pendingTiles(), 0);
        QCOMPARE(map.loadedTiles(), 0);
        // repaint paints before it returns, so a tile requested again would show in the pending
        // count on the next line.
        map.repaint(); // failed tiles are not asked for again at once
        QCOMPARE(map.pendingTiles(), 0);
    }

    void pickerStartsWithoutPoint() {
        MapPointPicker picker(nullptr, {36.2, 29.63});
        QSignalSpy picks(&picker, &MapPointPicker::picked);
        picker.show();
        auto* line = picker.findChild<QLabel*>("mapPickPoint");
        auto* confirm = picker.findChild<QPushButton*>("mapPickConfirm");
        QCOMPARE(line->text(), QString::fromStdString(ostrakel::I18n::text(PT::noPoint)));
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!picker.point());
        QVERIFY(std::abs(picker.map().center().latitude - 36.2) < 1e-6);
        // The map needs real room inside the picker; the minimum is the size that the region test
        // above works with.
        QVERIFY(picker.map().width() >= 520 && picker.map().height() >= 360);
        // Return must neither report nor close while there is no point, just as the confirm button
        // is disabled.
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(picks.count(), 0);
        QVERIFY(picker.isVisible());
    }

    void pickerClicksMoveTheOnePoint() {
        MapPointPicker picker(nullptr, {36.2, 29.63});
        QSignalSpy picks(&picker, &MapPointPicker::picked);
        picker.show();
        auto& map = picker.map();
        // Asked of the map after show, when the layout has given it its size. A fixed pixel would
        // depend on that size.
        const QPoint first = map.positionOf({36.21, 29.60}).toPoint();
        QTest::mouseClick(&map, Qt::LeftButton, {}, first);
        QVERIFY(picker.point());
        QVERIFY(std::abs(picker.point()->latitude - 36.21) < 0.001);
        // The marker and the picker's point are the same unrounded position. Rounding enters with
        // the label and the reported values.
        QCOMPARE(map.marker()->latitude, picker.point()->latitude);
        const QPoint second = map.positionOf({36.15, 29.70}).toPoint();
        QTest::mouseClick(&map, Qt::LeftButton, {}, second);
        QVERIFY(std::abs(picker.point()->latitude - 36.15) < 0.001);
        QCOMPARE(map.marker()->longitude, picker.point()->longitude);
        auto* line = picker.findChild<QLabel*>("mapPickPoint");
        QCOMPARE(line->text(), QString::fromStdString(ostrakel::Geo::format(
                                   MapPointPicker::rounded(picker.point()->latitude),
                                   MapPointPicker::rounded(picker.point()->longitude))));
        QVERIFY(picker.findChild<QPushButton*>("mapPickConfirm")->isEnabled());

        // Return reports the point to six decimals, once.
        const auto point = *picker.point();
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(picks[0][0].toDouble(), MapPointPicker::rounded(point.latitude));
        QCOMPARE(picks[0][1].toDouble(), MapPointPicker::rounded(point.longitude));
        // Once the point is reported, neither a second Return nor a cancel may add another report.
        QTest::keyClick(&picker, Qt::Key_Return);
        picker.cancel();
        QCOMPARE(picks.count(), 1);
    }

    void pickerRoundsToSixDecimals() {
        struct Case {
            const char* name;
            double in;
            double out;
        };
        // Decimal halves such as 36.1234565 have no exact double, so the stored value may lie a
        // hair to either side of the half. The table holds the rounding to the written decimals on
        // both sides of zero.
        const Case cases[] = {
            {"half up", 36.1234565, 36.123457},
            {"half away from zero below 0", -36.1234565, -36.123457},
            {"below half", 10.1234564, 10.123456},
            {"smallest half", 0.0000005, 0.000001},
            {"smallest half below 0", -0.0000005, -0.000001},
            {"to the antimeridian", 179.9999995, 180.0},
            {"already six", 12.5, 12.5},
        };
        for (const auto& c : cases) {
            // Compared with == and not with QCOMPARE, which allows doubles a small relative
            // difference. The result has to be the very double that the six written decimals give.
            QVERIFY2(MapPointPicker::rounded(c.in) == c.out, c.name);
        }
    }

    void pickerEscapeReportsNothing() {
        MapPointPicker picker(nullptr, {36.2, 29.63});
        QSignalSpy picks(&picker, &MapPointPicker::picked);
        QSignalSpy cancels(&picker, &MapPointPicker::cancelled);
        picker.show();
        QTest::mouseClick(&picker.map(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(picker.point());
        // Sent to the map and not to the picker, because the map can hold the focus after a click.
        // A point is set at this time, and Escape must still report none.
        QTest::keyClick(&picker.map(), Qt::Key_Escape);
        QCOMPARE(picks.count(), 0);
        QCOMPARE(cancels.count(), 1);
    }

    void sheetPicksOnTheMapInItsOwnPage() {
        Folders folders;
        Defaults defaults(Defaults::configFolder());
        TileFixture fixture;
        // The store is given the fixture's fetch, so the map inside the sheet draws tiles without
        // a network. Folders, defaults and fixture are declared before the store and outlive it.
        Store store(Store::Setup{.dir = folders.dir(),
                                 .defaults = defaults,
                                 .isolated = true,
                                 .tileFetch = fixture.fetch()});
        QVERIFY(store.places().tileCache());
        QCOMPARE(store.places().tileCache()->directory(), folders.dir() / "sitemaps" / "tiles");
        OwnPlaceSheet sheet(store, ostrakel::PlaceCapture::Kind::site, "", {}, {},
                            std::make_unique<NoLocationFeed>());
        sheet.open();
        // A widget has the focus only in an active window, so the focus checks below need the
        // sheet to be active first.
        QApplication::setActiveWindow(&sheet);
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        // Taken with the sheet already open. The later counts must equal this one, which shows
        // that the picker came as a page and not as a window.
        const auto windowsBefore = QApplication::topLevelWidgets();
        // Nothing chosen, no candidates, no sites: the map opens at the default point.
        QCOMPARE(sheet.startPoint(), (std::pair<double, double>{36.2, 29.63}));
        auto* button = sheet.findChild<QPushButton*>("ownPlacePickMap");
        auto* form = sheet.findChild<QWidget*>("ownPlaceForm");
        auto* name = sheet.findChild<QLineEdit*>("ownPlaceName");
        auto* coords = sheet.findChild<QLineEdit*>("ownPlaceCoords");
        QVERIFY(button && form && name && coords);
        QCOMPARE(button->text(), QString::fromStdString(ostrakel::I18n::text(PT::pickOnMap)));
        name->setFocus();
        QTest::keyClicks(name, "Blue hole");
        button->click();
        // The pointer turns null when the picker is deleted, so the test can wait for its end
        // without touching a dead object.
        QPointer<MapPointPicker> picker = sheet.mapPicker();
        QVERIFY(picker);
        // The map stands in the form's place in the same sheet: no window opens over it, and
        // the sheet's own buttons are not on screen beside the picker's.
        QVERIFY(!picker->isWindow());
        QCOMPARE(picker->window(), &sheet);
        QVERIFY(picker->isVisible());
        QVERIFY(!form->isVisible());
        QVERIFY(!sheet.findChild<QPushButton*>("ownPlaceSave")->isVisible());
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore.size());
        QCOMPARE(QApplication::activeModalWidget(), &sheet);
        QVERIFY(std::abs(picker->map().center().longitude - 29.63) < 1e-6);

        // Escape goes back to the form as it was left, the sheet still open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!picker);
        QVERIFY(sheet.isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Blue hole"));
        QCOMPARE(sheet.draft().name(), std::string("Blue hole"));
        QVERIFY(!sheet.draft().chosen());
        // The focus returns to the button that opened the map, so a keyboard user goes on from the
        // same place.
        QTRY_VERIFY(button->hasFocus());

        // A picked point becomes the chosen one, rounded, fills the coordinates, and the map
        // reopens there.
        coords->setFocus();
        // Leaves text that is no coordinate, so that the pick has something to replace: the
        // invalid state and its message must both be gone afterwards.
        QTest::keyClicks(coords, "not here");
        QVERIFY(sheet.draft().typedInvalid());
        button->click();
        picker = sheet.mapPicker();
        auto& map = picker->map();
        QTest::mouseClick(&map, Qt::LeftButton, {}, map.positionOf({36.25, 29.5}).toPoint());
        // Point and label text are copied here because confirming deletes the picker.
        const auto clicked = *picker->point();
        const QString pickedLine = picker->findChild<QLabel*>("mapPickPoint")->text();
        picker->findChild<QPushButton*>("mapPickConfirm")->click();
        QTRY_VERIFY(!picker);
        QVERIFY(form->isVisible());
        const auto& chosen = sheet.draft().chosen();
        QVERIFY(chosen);
        QCOMPARE(chosen->source, std::string("map"));
        QCOMPARE(chosen->latitude, MapPointPicker::rounded(clicked.latitude));
        QCOMPARE(chosen->longitude, MapPointPicker::rounded(clicked.longitude));
        QCOMPARE(coords->text(), QString::fromStdString(
                                     ostrakel::Geo::format(chosen->latitude, chosen->longitude)));
        // The map's line said the same figures as the field now does.
        QCOMPARE(pickedLine, coords->text());
        QVERIFY(!sheet.draft().typedInvalid());
        QVERIFY(!sheet.findChild<QLabel*>("ownPlaceTypedInvalid"));
        QCOMPARE(name->text(), QStringLiteral("Blue hole"));
        QVERIFY(sheet.findChild<QPushButton*>("ownPlaceSave")->isEnabled());
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(sheet.startPoint(),
                 (std::pair<double, double>{chosen->latitude, chosen->longitude}));
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore.size());
        snapshot(sheet, "own-place-sheet-map-en");
        // Switched before the second sheet is built, so that its texts are looked up in German
        // from the start.
        ostrakel::I18n::setLanguage("de");
        OwnPlaceSheet german(store, ostrakel::PlaceCapture::Kind::vizu, "", {}, {},
                             std::make_unique<NoLocationFeed>());
        german.show();
        snapshot(german, "own-place-sheet-map-de");
        ostrakel::I18n::setLanguage("en");
    }

    void sheetClosesFromThePickerAsCancelAsking() {
        // Ctrl+W and Ctrl+Q while the map is shown close the sheet as its Cancel would: with
        // typed work it asks first, inside the sheet; without, it closes at once.
        Folders folders;
        Defaults defaults(Defaults::configFolder());
        Store store(Store::Setup{.dir = folders.dir(), .defaults = defaults, .isolated = true});
        // Installed on the application object and not on a sheet, so it serves each sheet that the
        // loop creates.
        WindowKeys::install(*QCoreApplication::instance());
        struct Case {
            const char* name;
            QKeySequence keys;
            bool typed;
        };
        const Case cases[] = {
            {"Ctrl+W, typed", QKeySequence(Qt::CTRL | Qt::Key_W), true},
            {"Ctrl+W, untouched", QKeySequence(Qt::CTRL | Qt::Key_W), false},
            {"Ctrl+Q, typed", QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        };
        for (const auto& c : cases) {
            auto* sheet = new OwnPlaceSheet(store, ostrakel::PlaceCapture::Kind::vizu, "", {}, {},
                                            std::make_unique<NoLocationFeed>());
            // The sheet is created with new because WA_DeleteOnClose deletes it on closing. The
            // guarded pointer then tells a deleted sheet from a hidden one, and the checks accept
            // either as closed.
            QPointer<OwnPlaceSheet> held(sheet);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
            QApplication::setActiveWindow(sheet);
            QVERIFY2(QTest::qWaitForWindowActive(sheet), c.name);
            if (c.typed) {
                auto* name = sheet->findChild<QLineEdit*>("ownPlaceName");
                name->setFocus();
                // Any typed name makes the sheet hold work worth asking about; the untouched case
                // skips this and must close without a question.
                QTest::keyClicks(name, "Sump");
            }
            sheet->openMapPicker();
            QVERIFY2(sheet->mapPicker(), c.name);
            QTest::keySequence(QApplication::focusWidget(), c.keys);
            if (!c.typed) {
                QTRY_VERIFY2(!held || !held->isVisible(), c.name);
                continue;
            }
            QVERIFY2(held && held->isVisible(), c.name);
            // The question is looked up among the sheet's own children, and the sheet must still
            // be the active modal widget: a separate message box would fail both.
            auto* discard = sheet->findChild<QPushButton*>("discardAsk.discard");
            QVERIFY2(discard, c.name);
            QCOMPARE(QApplication::activeModalWidget(), sheet);
            discard->click();
            QTRY_VERIFY2(!held || !held->isVisible(), c.name);
        }
    }

    void locationNoteKeepsItsRoomAndGoesWithAPositionByHand() {
        // The note on a refused location comes in room kept for it: the coordinate field stays
        // where the pointer found it, in a language whose note is long as in one whose is short.
        Folders folders;
        Defaults defaults(Defaults::configFolder());
        Store store(Store::Setup{.dir = folders.dir(), .defaults = defaults, .isolated = true});
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            OwnPlaceSheet sheet(store, ostrakel::PlaceCapture::Kind::vizu, "Sump", {}, {},
                                std::make_unique<NoLocationFeed>());
            // The smallest size leaves the least room, so a note that fits here also fits in a
            // larger sheet.
            sheet.resize(sheet.minimumSize());
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            auto* coords = sheet.findChild<QLineEdit*>("ownPlaceCoords");
            auto* note = sheet.findChild<QLabel*>("ownPlaceNote");
            QVERIFY2(coords && note, language);
            // Where the field stands once the sheet's layouts are done: two looks in a row agree.
            const auto placeOf = [&] {
                // Starts as a null rectangle, which no laid-out field equals, so at least two
                // looks are taken. Each look first delivers the waiting layout requests and then
                // measures relative to the sheet, so a shift of any parent counts too. After five
                // seconds the last measurement is returned even if it has not settled, and the
                // comparison with it decides.
                QRect last;
                (void)QTest::qWaitFor(
                    [&] {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                        const QRect now(coords->mapTo(&sheet, QPoint()), coords->size());
                        const bool same = now == last;
                        last = now;
                        return same;
                    },
                    5000);
                return last;
            };
            const QRect before = placeOf();
            QVERIFY2(note->text().isEmpty(), language);
            // Clicking the locate button runs into the feed's refusal, which fills the note. A
            // check that fails inside a lambda returns from the lambda alone: the failure is
            // recorded, but the test goes on.
            const auto refuse = [&] {
                sheet.findChild<QPushButton*>("ownPlaceLocate")->click();
                QTRY_VERIFY2(!note->text().isEmpty(), language);
                QCOMPARE(placeOf(), before);
                // All of the note shows in its room.
                QVERIFY2(note->heightForWidth(note->width()) <= note->height(), language);
            };
            refuse();

            // A point picked on the map answers the note.
            sheet.openMapPicker();
            auto& map = sheet.mapPicker()->map();
            // Any point will do here, since what matters is that choosing a position by hand
            // clears the note.
            QTest::mouseClick(&map, Qt::LeftButton, {}, map.rect().center());
            sheet.mapPicker()->confirm();
            QTRY_VERIFY2(!sheet.mapPicker(), language);
            QVERIFY2(note->text().isEmpty(), language);
            QVERIFY2(!sheet.draft().phoneNote(), language);
            QCOMPARE(placeOf(), before);

            // So do coordinates typed.
            refuse();
            // The field holds the picked coordinates by now. End drops any selection and goes
            // behind the last figure, so the "1" is appended and does not replace the text.
            coords->setFocus();
            QTest::keyClick(coords, Qt::Key_End);
            QTest::keyClicks(coords, "1");
            QVERIFY2(note->text().isEmpty(), language);
            QCOMPARE(placeOf(), before);
            // Clearing the note must not take the focus away in the middle of typing.
            QVERIFY2(coords->hasFocus(), language);
        }
        ostrakel::I18n::setLanguage("en");
    }

    void pickerSnapshots() {
        QTemporaryDir dir;
        TileFixture fixture;
        auto cache = cacheOver(dir, fixture.fetch());
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            MapPointPicker picker(cache, {47.55, 13.63});
            picker.show();
            QTest::mouseClick(&picker.map(), Qt::LeftButton, {}, QPoint(300, 150));
            // Waits until the tiles are there and none is pending, so that the picture shows a
            // complete map. The second language finds the same tiles in the shared cache.
            QTRY_VERIFY(picker.map().loadedTiles() >= 4);
            QTRY_COMPARE(picker.map().pendingTiles(), 0);
            snapshot(picker, QString("map-point-picker-%1").arg(language));
            // A second picker without a click, for the picture of the state before a point is
            // chosen.
            MapPointPicker empty(cache, {47.55, 13.63});
            empty.show();
            QTRY_VERIFY(empty.map().loadedTiles() >= 4);
            QTRY_COMPARE(empty.map().pendingTiles(), 0);
            snapshot(empty, QString("map-point-picker-empty-%1").arg(language));
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(MapPointPickerTest)
} // namespace trevanor::tests::map_point_picker_test
#include "map_point_picker_test.moc"
