// The board's map canvas (its fitted view, the stored-view box rule, zoom limits and what a
// click or drag does in each mode) and the maps panel around it.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/board/vizu_map_canvas.hpp"
#include "trevanor/cave/board/vizu_map_legend.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QAbstractButton>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

namespace trevanor::tests::vizu_map_canvas_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
namespace D = ostrakel::VizuDraw;

namespace {

/// A 200 × 100 drawing with three points on its middle line; in a 400 × 300 view it is drawn
/// twice its size, 50 points down: the points lie at (40, 150), (200, 150) and (360, 150).
VizuMapCanvas::Inputs simple() {
    // Built so that each fitted number is whole. The fit takes the smaller of 400 / 200 = 2 and
    // 300 / 100 = 3, and the 300 - 2 × 100 = 100 points left over in height are split into 50
    // above and 50 below. Tests below use these numbers as literals, so a change of size here
    // breaks them.
    VizuMapCanvas::Inputs in;
    in.drawing = D::Drawing{200,
                            100,
                            {D::line(20, 50, 180, 50, D::Style::route, 0.5, false),
                             D::text(100, 40, "Target", 3, D::Style::ink, true, D::Anchor::middle)},
                            "Plan view"};
    // Each point is its index, then x and y in drawing units. They must lie on the route line
    // drawn above, whose ends are at x 20 and 180.
    in.geo = ostrakel::VizuHit::Geo{{1, 0, 1, 0}, {{0, 20, 50}, {1, 100, 50}, {2, 180, 50}}};
    in.pointNames = {"A", "B", "C"};
    return in;
}

// Stands in for the board behind a canvas: it keeps the stored view and logs the calls it gets in
// order, so a test can check both what was reported and in which sequence. The callbacks capture
// this object, so it has to be declared before the canvas and outlive it.
struct Harness {
    std::optional<VizuXform> stored{};
    QStringList log{};

    VizuMapCanvas::Callbacks callbacks() {
        VizuMapCanvas::Callbacks cb;
        cb.readXform = [this] { return stored; };
        // An empty value is logged as "view" too, and it clears the stored view.
        cb.writeXform = [this](const std::optional<VizuXform>& x) {
            stored = x;
            log << "view";
        };
        cb.onSelect = [this](std::optional<int> i) {
            log << (i ? QString("select %1").arg(*i) : QString("select none"));
        };
        cb.onTapEmpty = [this](double, double) { log << "add"; };
        cb.onDragEnd = [this](int i, double, double) { log << QString("drag %1").arg(i); };
        // The position arrives in drawing units and is rounded to keep the log text exact: a click
        // at (200, 150) in the 400 × 300 view gives (200 - 0) / 2 = 100 and (150 - 50) / 2 = 50,
        // so "calib 100 50".
        cb.onCalibTap = [this](double x, double y) {
            log << QString("calib %1 %2").arg(std::lround(x)).arg(std::lround(y));
        };
        return cb;
    }
};

// Finds a descendant by object name, whether or not it is visible. A missing one aborts the whole
// run: QVERIFY returns without a value, so it cannot be used in a function that has a result. Use
// findChild directly where absence is an allowed outcome.
template <class W> W* child(QWidget& root, const char* name) {
    auto* w = root.findChild<W*>(name);
    if (w == nullptr) {
        qFatal("no %s", name);
    }
    return w;
}

// Deferred deletions are sent first and explicitly, since processEvents alone can leave them
// pending. Without that step, findChild could still return a widget that was already given up, and
// checks that something is gone would fail.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending. Each test builds its own canvas or panel, so their order does not
// matter. Q_OBJECT in a .cpp file needs the .moc include at the end, after the class.
class VizuMapCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void defaultViewCentresTheFittedDrawing() {
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        canvas.setInputs(simple());
        QCOMPARE(canvas.fitScale(), 2.0);
        // The last part of the view is the size it was made for, which the stored-view rule
        // compares later. In width the drawing fills the view, so only the height has an offset.
        QCOMPARE(canvas.current(), (VizuXform{1, QSizeF(0, 50), QSizeF(400, 300)}));
        QCOMPARE(canvas.toView(QPointF(100, 50)), QPointF(200, 150));

        // Sides below 1 count as 1, which gives 400 / 1 and 300 / 1, and the smaller wins. With
        // the real sides the scale would have been 400 / 0.5 = 800.
        auto tiny = simple();
        tiny.drawing.width = 0.5;
        tiny.drawing.height = 0.2;
        canvas.setInputs(tiny);
        QCOMPARE(canvas.fitScale(), 300.0); // fitted as if 1 × 1
    }

    void storedViewOnlyForItsOwnSize_data() {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("used");
        QTest::newRow("same size") << QSizeF(400, 300) << true;
        // Both sides are off by 0.49, one up and one down, so the tolerance works in either
        // direction.
        QTest::newRow("within half a point") << QSizeF(400.49, 299.51) << true;
        // A difference of exactly 0.5 is already too much: the limit itself is excluded.
        QTest::newRow("half a point wider") << QSizeF(400.5, 300) << false;
        QTest::newRow("another height") << QSizeF(400, 320) << false;
    }

    void storedViewOnlyForItsOwnSize() {
        QFETCH(QSizeF, box);
        QFETCH(bool, used);
        Harness h;
        // Stored before the canvas gets its inputs, with zoom and pan unlike the defaults, so the
        // result shows which of the two views was used.
        h.stored = VizuXform{3, QSizeF(-10, 7), box};
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        canvas.setInputs(simple());
        // A refused view is dropped whole: zoom and pan both go back to the fitted values, never a
        // mix of the old zoom with the new pan.
        QCOMPARE(canvas.current().z, used ? 3.0 : 1.0);
        QCOMPARE(canvas.current().pan, used ? QSizeF(-10, 7) : QSizeF(0, 50));
    }

    void zoomStaysWithinItsLimits() {
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        canvas.setInputs(simple());
        for (int i = 0; i < 10; ++i) {
            canvas.zoomIn();
        }
        QCOMPARE(canvas.current().z, 8.0);
        // The whole view is compared, not just the zoom. A step that the limit stops must leave
        // the pan alone too, or repeated presses would slide the drawing away.
        const auto top = canvas.current();
        canvas.zoomIn();
        QCOMPARE(canvas.current(), top); // the centre stays where it was
        // (200, 150) is the middle of the 400 × 300 view. The drawing point under it is taken
        // before the step and compared after it, which shows that the buttons zoom about the
        // middle.
        const QPointF centre = canvas.toDrawing(QPointF(200, 150));
        canvas.zoomOut();
        QVERIFY(std::abs(canvas.current().z - 8 / 1.4) < 1e-9);
        QVERIFY(std::abs(canvas.toDrawing(QPointF(200, 150)).x() - centre.x()) < 1e-9);
        // At 1.4 a step from 8, eight steps out give 0.542 and nine would give 0.387, so the lower
        // limit of 0.5 takes hold at the ninth. One step was taken above, and twenty more leave
        // plenty to spare.
        for (int i = 0; i < 20; ++i) {
            canvas.zoomOut();
        }
        QCOMPARE(canvas.current().z, 0.5);

        // The wheel zooms about the pointer and is held to the same limits.
        QWheelEvent in(QPointF(40, 150), canvas.mapToGlobal(QPointF(40, 150)), {}, {0, 120 * 40},
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Forty notches in one event, far more than the factor of 16 between 0.5 and 8, so the
        // result is the limit itself. sendEvent delivers at once, so the zoom can be read on the
        // next line.
        QCoreApplication::sendEvent(&canvas, &in);
        QCOMPARE(canvas.current().z, 8.0);
        QVERIFY(std::abs(canvas.toView(canvas.toDrawing(QPointF(40, 150))).x() - 40) < 1e-9);
        QWheelEvent out(QPointF(40, 150), canvas.mapToGlobal(QPointF(40, 150)), {}, {0, -120 * 40},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&canvas, &out);
        QCOMPARE(canvas.current().z, 0.5);
    }

    void theWheelScrollsAPagePastTheDrawing() {
        Harness h;
        QScrollArea page;
        page.resize(420, 300);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* canvas = new VizuMapCanvas(h.callbacks());
        // The fixed 300 points of canvas and the 900 of spacing make the column at least 1200 tall
        // in a page of 300, so there is something to scroll.
        canvas->setFixedSize(400, 300);
        layout->addWidget(canvas);
        layout->addSpacing(900);
        page.setWidget(column);
        page.show();
        // The scroll bar has its range only after the page has been laid out, and the canvas's
        // choice between zooming and scrolling depends on that range.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.verticalScrollBar()->maximum() > 0);
        canvas->setInputs(simple());
        const double before = canvas->current().z;
        // Sends one notch towards the user, which zooms out, and returns whether the event was
        // accepted. A refused event is what lets the page around the canvas scroll.
        const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(40, 150), canvas->mapToGlobal(QPointF(40, 150)), {},
                              {0, -120}, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(canvas, &event);
            return event.isAccepted();
        };
        // Scrolling past: the drawing keeps its zoom and leaves the wheel to the page.
        QVERIFY(!wheel(Qt::NoModifier));
        QCOMPARE(canvas->current().z, before);
        // Ctrl and the wheel still zoom it where it stands.
        QVERIFY(wheel(Qt::ControlModifier));
        QVERIFY(canvas->current().z < before);
        // Once the page cannot scroll, the wheel zooms as on a drawing of its own.
        page.resize(420, 1400);
        // The new range may come only with later events, so this waits for it; a wheel sent too
        // early would still meet a scrollable page.
        QTRY_COMPARE(page.verticalScrollBar()->maximum(), 0);
        const double alone = canvas->current().z;
        QVERIFY(wheel(Qt::NoModifier));
        QVERIFY(canvas->current().z < alone);
    }

    void pinchZoomsAboutItsAnchorWithinLimits_data() {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("zoom");
        // Each step multiplies the zoom by 1 + its value: 1.25 × 1.25 = 1.5625. Adding the steps
        // would give 1.5, so this row tells the two apart.
        QTest::newRow("a small pinch") << QList<double>{0.25, 0.25} << 1.5625;
        // Unlimited, this would be 21 × 21 = 441.
        QTest::newRow("far out") << QList<double>{20, 20} << 8.0;
        // Unlimited, this would be 0.1 × 0.1 = 0.01. Values have to stay above -1, or the factor
        // would be zero or negative.
        QTest::newRow("far in") << QList<double>{-0.9, -0.9} << 0.5;
    }

    void pinchZoomsAboutItsAnchorWithinLimits() {
        QFETCH(QList<double>, steps);
        QFETCH(double, zoom);
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        canvas.setInputs(simple());
        const QPointF anchor(40, 150);
        // Taken at the fitted view, before the gesture: (40 - 0) / 2 = 20 and (150 - 50) / 2 = 50,
        // which is point A. Mapping it back after the gesture shows whether the drawing slipped
        // under the fingers.
        const QPointF under = canvas.toDrawing(anchor);
        const auto* device = QPointingDevice::primaryPointingDevice();
        const auto send = [&](Qt::NativeGestureType type, double value) {
            QNativeGestureEvent event(type, device, 2, anchor, anchor, canvas.mapToGlobal(anchor),
                                      value, {});
            QCoreApplication::sendEvent(&canvas, &event);
        };
        // The zoom steps have to lie between a begin and an end, as a real touchpad sends them.
        send(Qt::BeginNativeGesture, 0);
        for (const double step : steps) {
            send(Qt::ZoomNativeGesture, step);
        }
        QVERIFY(!h.stored); // nothing is kept while the fingers move
        send(Qt::EndNativeGesture, 0);
        QVERIFY(std::abs(canvas.current().z - zoom) < 1e-9);
        const QPointF still = canvas.toView(under);
        QVERIFY(std::abs(still.x() - anchor.x()) < 1e-9 && std::abs(still.y() - anchor.y()) < 1e-9);
    }

    void menuAndCornerSitOnTheirMaps() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        // In mapMode, 0 asks for the plan map, 1 for the section and 2 for both.
        ui.change([](VizuBoardUI::Fields& f) {
            f.mapMode = 2;
            f.selected = 1;
        });
        VizuBoardMaps panel(boardData(), ui, VizuBoardMode::edit, {}, "edit");
        // The panel passes the index of the selected point and the canvas the menu belongs on. The
        // parent owns the button, and the object name lets the checks below look for it under one
        // canvas at a time.
        panel.setMenu([](int index, QWidget* parent) {
            auto* menu = new QPushButton(QString("menu %1").arg(index), parent);
            menu->setObjectName("test.menu");
            return menu;
        });
        panel.setCorner([](QWidget* parent) {
            auto* corner = new QPushButton("corner", parent);
            corner->setObjectName("test.corner");
            return corner;
        });
        panel.resize(900, 640);
        panel.show();
        settle();
        // Screen readers hear the line's point count, last point and its distance.
        const auto& points = boardData().vizu.points;
        QCOMPARE(panel.planCanvas()->accessibleDescription(),
                 QString::fromStdString(
                     VizuUxText::text("MAP_DESC", std::int64_t(points.size()),
                                      boardData().vizu.pointName(boardData().vizu.lastIndex()),
                                      ostrakel::VizuFormat::metres(points.back().distanceM))));
        // Both maps: the plan map is first (corner), the section primary (menu).
        QVERIFY(panel.planCanvas()->findChild<QWidget*>("test.corner"));
        QVERIFY(!panel.planCanvas()->findChild<QWidget*>("test.menu"));
        auto* menu = panel.sectionCanvas()->findChild<QPushButton*>("test.menu");
        QVERIFY(menu && menu->isVisible());
        // The 1 is the selected index, handed through to the factory.
        QCOMPARE(menu->text(), QString("menu 1"));
        QVERIFY(!panel.sectionCanvas()->findChild<QWidget*>("test.corner"));

        // Other changes of the board keep the menu that is open.
        panel.sectionCanvas()->zoomIn();
        ui.change([](VizuBoardUI::Fields& f) { f.aim = true; });
        settle();
        // The pointer itself is compared: a new menu with the same text would fail. Rebuilding it
        // on unrelated changes would close it under the user's hand.
        QCOMPARE(panel.sectionCanvas()->findChild<QPushButton*>("test.menu"), menu);

        // With the section shown alone it is also the first map, so the corner moves over to it.
        ui.change([](VizuBoardUI::Fields& f) { f.mapMode = 1; });
        settle();
        QVERIFY(panel.sectionCanvas()->findChild<QWidget*>("test.corner"));
        QVERIFY(!panel.planCanvas()->findChild<QWidget*>("test.corner"));

        // The menu belongs to a selected point, so it goes when the selection does.
        ui.change([](VizuBoardUI::Fields& f) { f.selected.reset(); });
        settle();
        QVERIFY(!panel.sectionCanvas()->findChild<QWidget*>("test.menu"));
    }

    void clicksAndDrags_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("aim");
        QTest::addColumn<bool>("calibrating");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("log");
        // Point B in view coordinates.
        const QPoint b(200, 150);
        // 90 view points above the middle line, well away from the three points; in the drawing
        // this is (100, 5).
        const QPoint empty(200, 60);
        const auto edit = static_cast<int>(VizuBoardMode::edit);
        const auto select = static_cast<int>(VizuBoardMode::select);
        const auto view = static_cast<int>(VizuBoardMode::view);
        QTest::newRow("edit: a click on a point picks it")
            << edit << -1 << false << false << b << b << QStringList{"select 1"};
        // 20 view points are 10 drawing units at this scale. The neighbours are 160 view points
        // from B, so only B is in reach.
        QTest::newRow("edit: a click near a point picks it")
            << edit << -1 << false << false << b + QPoint(20, 0) << b + QPoint(20, 0)
            << QStringList{"select 1"};
        // Compare the next row: the selection that was there before the click decides whether a
        // point is added. This keeps a click meant to drop a selection from changing the line.
        QTest::newRow("edit: a click on empty space with a selection only clears it")
            << edit << 1 << false << false << empty << empty << QStringList{"select none"};
        // The empty selection is reported even though nothing was selected, and it comes before
        // the add.
        QTest::newRow("edit: a click on empty space without a selection adds")
            << edit << -1 << false << false << empty << empty << QStringList{"select none", "add"};
        // The point is selected first and the move is reported once, at the end, not for each
        // mouse move.
        QTest::newRow("edit: a drag of a point moves it")
            << edit << -1 << false << false << b << b + QPoint(0, 20)
            << QStringList{"select 1", "drag 1"};
        // With the row below, this fixes the limit between click and drag: 6 points is a click, 7
        // a drag. A hand that shakes a little must not move a survey point.
        QTest::newRow("edit: 6 points is still a click")
            << edit << -1 << false << false << b << b + QPoint(6, 0) << QStringList{"select 1"};
        QTest::newRow("edit: 7 points of empty space pans")
            << edit << -1 << false << false << empty << empty + QPoint(7, 0) << QStringList{"view"};
        QTest::newRow("edit, aiming: a click on empty space adds nothing")
            << edit << -1 << true << false << empty << empty << QStringList{"select none"};
        QTest::newRow("select: a drag on a point pans")
            << select << -1 << false << false << b << b + QPoint(0, 20) << QStringList{"view"};
        QTest::newRow("select: a click on a point picks it")
            << select << -1 << false << false << b << b << QStringList{"select 1"};
        QTest::newRow("select: a click on empty space only clears")
            << select << -1 << false << false << empty << empty << QStringList{"select none"};
        QTest::newRow("view: a click does nothing")
            << view << -1 << false << false << b << b << QStringList{};
        QTest::newRow("view: a drag pans")
            << view << -1 << false << false << b << b + QPoint(30, 0) << QStringList{"view"};
        // The click lies exactly on point B and still selects nothing: calibration comes before
        // picking. The log holds the position in drawing units.
        QTest::newRow("calibrating: a click goes to the calibration only")
            << edit << -1 << false << true << b << b << QStringList{"calib 100 50"};
        QTest::newRow("calibrating, view mode: still calibrates")
            << view << -1 << false << true << b << b << QStringList{"calib 100 50"};
        // A view panned during calibration is not written, so the log stays empty.
        QTest::newRow("calibrating: a pan is never kept")
            << edit << -1 << false << true << b << b + QPoint(40, 0) << QStringList{};
    }

    void clicksAndDrags() {
        QFETCH(int, mode);
        QFETCH(int, selected);
        QFETCH(bool, aim);
        QFETCH(bool, calibrating);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QStringList, log);
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        auto in = simple();
        in.mode = static_cast<VizuBoardMode>(mode);
        // The table uses -1 for no selection; the inputs want an empty optional instead.
        if (selected >= 0) {
            in.selected = selected;
        }
        in.aim = aim;
        in.calibrating = calibrating;
        canvas.setInputs(in);
        // Setting the inputs may already have called back, and only what the mouse causes is to be
        // compared.
        h.log.clear();
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        if (to != from) {
            // Two moves, through the middle, as a real drag comes in pieces. A "drag" or "view"
            // logged per move would show up as an extra entry.
            QTest::mouseMove(&canvas, (from + to) / 2);
            QTest::mouseMove(&canvas, to);
        }
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
        QCOMPARE(h.log, log);
        if (log == QStringList{"view"}) {
            const auto pan = h.stored->pan;
            // The pan follows the mouse for its full way from the press, including the first
            // points that only told the drag from a click: 7 points to the right give (7, 50), not
            // less.
            QCOMPARE(QPointF(pan.width(), pan.height()), QPointF(0, 50) + QPointF(to - from));
        }
    }

    void resetKeyForgetsTheView() {
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        auto in = simple();
        canvas.setInputs(in);
        canvas.zoomIn();
        // A zoom button stores its view at once, unlike a pinch, which waits for its end. Without
        // this check the later one could pass with nothing ever stored.
        QVERIFY(h.stored);
        // Only the key changes; drawing and size stay as they were, so nothing else can explain
        // the reset.
        in.resetKey = 1;
        // The reset also goes out through writeXform with an empty value. Otherwise the old view
        // would be read back the next time.
        canvas.setInputs(in);
        QVERIFY(!h.stored);
        QCOMPARE(canvas.current().z, 1.0);
    }

    void pointsCarryTheirNames() {
        Harness h;
        VizuMapCanvas canvas(h.callbacks());
        canvas.resize(400, 300);
        auto in = simple();
        in.selected = 2;
        canvas.setInputs(in);
        settle();
        QCOMPARE(child<QWidget>(canvas, "vizu.point.1")->accessibleName(), QString("B"));
        // Only the selected point has a description, and it is checked as well, so the selection
        // can be heard and not just seen.
        QVERIFY(child<QWidget>(canvas, "vizu.point.2")->accessibleDescription().size() > 0);
        QVERIFY(child<QWidget>(canvas, "vizu.point.0")->accessibleDescription().isEmpty());
        QVERIFY(child<QAbstractButton>(canvas, "vizu.point.2")->isChecked());
        h.log.clear();
        // A press without a mouse position has to end in the same onSelect call as a click on the
        // map.
        child<QAbstractButton>(canvas, "vizu.point.1")->click(); // a screen reader's press
        QCOMPARE(h.log, QStringList{"select 1"});
        // Points outside the view get no element.
        canvas.zoomIn();
        canvas.zoomIn();
        canvas.zoomIn();
        settle();
        // Point A lies 160 view points left of the middle at zoom 1 and the edge is 200 away, so
        // it leaves the view above zoom 200 / 160 = 1.25. Point B is on the middle and stays at
        // any zoom.
        QVERIFY(!canvas.findChild<QWidget*>("vizu.point.0"));
        QVERIFY(canvas.findChild<QWidget*>("vizu.point.1"));
    }

    void panelShowsTheMapsItHas() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        auto data = boardData();
        QVERIFY(data.views.plan && data.views.section);
        data.views.plan.reset();
        // The drawing and its point positions belong together, so both are taken away.
        data.views.planGeo.reset();
        // Asks for the plan map on purpose: the panel has to fall back to the section instead of
        // showing nothing. With one map there is nothing to switch between either.
        ui.change([](VizuBoardUI::Fields& f) { f.mapMode = 0; });
        VizuBoardMaps panel(data, ui, VizuBoardMode::edit, {}, "edit");
        panel.resize(500, 500);
        panel.show();
        settle();
        QVERIFY(!child<QWidget>(panel, "vizu.map.switch")->isVisible());
        QVERIFY(!child<QWidget>(panel, "vizu.map.plan")->isVisible());
        QVERIFY(child<QWidget>(panel, "vizu.map.section")->isVisible());
    }

    void panelStacksBothMapsWhenNarrow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("599 points") << 599 << false;
        QTest::newRow("600 points") << 600 << true;
    }

    void panelStacksBothMapsWhenNarrow() {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.change([](VizuBoardUI::Fields& f) { f.mapMode = 2; });
        VizuBoardMaps panel(boardData(), ui, VizuBoardMode::edit, {}, "edit");
        panel.resize(width, 700);
        panel.show();
        settle();
        auto* plan = child<QWidget>(panel, "vizu.map.plan");
        auto* section = child<QWidget>(panel, "vizu.map.section");
        QVERIFY(plan->isVisible() && section->isVisible());
        // Side by side means the same top edge, stacked the same left edge. Checking both against
        // the expected value catches maps that overlap or sit diagonally.
        QCOMPARE(plan->y() == section->y(), sideBySide);
        QCOMPARE(plan->x() == section->x(), !sideBySide);
    }

    void panelAddButtonsFollowTheMapMode() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.change([](VizuBoardUI::Fields& f) {
            f.mapMode = 2;
            f.aim = true;
        });
        VizuBoardMaps panel(boardData(), ui, VizuBoardMode::edit, {}, "edit");
        panel.resize(700, 700);
        panel.show();
        settle();
        QVERIFY(child<QPushButton>(panel, "vizu.cursor.add")->isVisible());
        // With both maps shown, the shared button under the cursor takes over, so no map may offer
        // its own.
        for (auto* add : panel.findChildren<QPushButton*>("vizu.addPoint")) {
            QVERIFY(!add->isVisible());
        }
        ui.change([](VizuBoardUI::Fields& f) { f.mapMode = 0; });
        settle();
        QVERIFY(!child<QPushButton>(panel, "vizu.cursor.add")->isVisible());
        QVERIFY(panel.planCanvas()->findChild<QPushButton*>("vizu.addPoint")->isVisible());
        // Without the aim there is no cursor position to add at, so the map's own button and the
        // cursor values go too.
        ui.change([](VizuBoardUI::Fields& f) { f.aim = false; });
        settle();
        QVERIFY(!panel.planCanvas()->findChild<QPushButton*>("vizu.addPoint")->isVisible());
        QVERIFY(!child<QWidget>(panel, "vizu.cursor.values")->isVisible());
    }

    void panelCursorSliders() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.change([](VizuBoardUI::Fields& f) {
            f.aim = true;
            f.cursorView = true;
        });
        const auto data = boardData();
        VizuBoardMaps panel(data, ui, VizuBoardMode::edit, {}, "edit");
        panel.resize(700, 700);
        panel.show();
        settle();
        const auto cursor = panel.cursor();
        QVERIFY(cursor);
        const double target = data.vizu.target().distanceM;
        auto* distance = child<QSlider>(panel, "vizu.cursor.distance");
        // The slider reaches 100 m past the target, but never less than the cursor's own distance
        // or 100 m. It counts tenths of a metre: a target at 40 m gives 140 m and a maximum of
        // 1400.
        const double top = std::max({target + 100, cursor->distanceM, 100.0});
        QCOMPARE(distance->maximum(), static_cast<int>(std::lround(top * 10)));
        QCOMPARE(child<QSlider>(panel, "vizu.cursor.depth")->maximum(), 3000);
        // A slider signals only a value that really changes, so this needs a starting value above
        // 0. Moving it turns the cursor from following the view into a stored one, as the next
        // checks show.
        distance->setValue(distance->value() / 2);
        QVERIFY(!ui.fields().cursorView);
        QVERIFY(ui.fields().cursor);
        QVERIFY(std::abs(ui.fields().cursor->distanceM - distance->value() / 10.0) < 1e-6);
    }

    void panelSelectionAndMarks() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        const auto data = boardData();
        ui.change([&](VizuBoardUI::Fields& f) {
            // Indices start at 0, so the size is the first one that is out of range, as can remain
            // after a point is deleted.
            f.selected = static_cast<int>(data.vizu.points.size());
        });
        int edits = 0;
        VizuBoardActions actions;
        actions.edit = [&](const VizuBoardActions::Transform&) { ++edits; };
        VizuBoardMaps panel(data, ui, VizuBoardMode::edit, actions, "edit");
        // A mark is a point index and a label. The label ends up after the point's name, so it is
        // heard along with it.
        panel.setMarks({{0, "S1"}});
        panel.resize(700, 700);
        panel.show();
        settle();
        auto* canvas = panel.planCanvas();
        QVERIFY(!canvas->inputs().selected); // past the last point: no selection
        QVERIFY(canvas->inputs().pointNames.at(0).endsWith(", S1"));
        QVERIFY(!canvas->inputs().pointNames.at(1).contains("S1"));

        // A click on a point's position selects it through the board.
        const auto& pt = data.views.planGeo->points.at(1);
        // Rounded to whole pixels, which is well within the reach of a click on a point.
        const QPoint at = canvas->toView(QPointF(pt.x, pt.y)).toPoint();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        // The selection is the point's own index in the line, which need not be its place in the
        // list of plan positions.
        QCOMPARE(ui.fields().selected, std::optional<int>(static_cast<int>(pt.index)));

        // A click on empty plan space adds a point to a drawn line only.
        QVERIFY(ostrakel::VizuFree::isDrawn(data.vizu));
        // A click with a selection would only clear it and add nothing, so the selection has to go
        // first.
        ui.change([](VizuBoardUI::Fields& f) { f.selected.reset(); });
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits, 1);
        // Without x and y the points have no place on a plan that a click could extend. The count
        // staying at 1 shows that the same click no longer edits.
        auto undrawn = data;
        for (auto& point : undrawn.vizu.points) {
            point.x.reset();
            point.y.reset();
        }
        panel.setData(undrawn);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(edits, 1);
        QVERIFY(!ui.fields().selected);
    }

    void legendRowPerLine() {
        // An empty list makes no row at all, so it takes up no empty line under the map.
        VizuMapLegend none({});
        QVERIFY(none.findChildren<QWidget*>("vizu.map.legend").isEmpty());
        VizuMapLegend two({"Worst case: lost gas", "Red: no return"});
        const auto rows = two.findChildren<QWidget*>("vizu.map.legend");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1]->accessibleName(), QString("Red: no return"));
    }

    void snapshotsInEnglishAndRussian() {
        // Names the folder for the pictures. When it is unset nothing is written, but the panel is
        // still built and drawn in both languages.
        const QString dir = qEnvironmentVariable("TREVANOR_BOARD_SHOTS");
        for (const char* language : {"en", "ru"}) {
            // The language is shared by the whole process and has to be set before the panel is
            // built, since its texts are made then.
            ostrakel::I18n::setLanguage(language);
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            const auto data = boardData();
            // A scanned survey under the plan map, uncalibrated.
            QImage scan(300, 200, QImage::Format_RGB32);
            scan.fill(QColor(0xe8, 0xdc, 0xc0));
            {
                // The inner block ends the painter before the image is handed on; an image should
                // not be used elsewhere while a painter is still active on it.
                QPainter pen(&scan);
                pen.setPen(QPen(QColor(0x70, 0x50, 0x30), 3));
                pen.drawRect(20, 20, 260, 160);
                pen.drawLine(20, 100, 280, 100);
            }
            ui.change([&](VizuBoardUI::Fields& f) {
                f.mapMode = 2;
                f.aim = true;
                f.selected = 1;
                f.planBackdrop = VizuBackdropState::fitted(scan, data.views.plan->width,
                                                           data.views.plan->height);
            });
            VizuBoardMaps panel(data, ui, VizuBoardMode::edit, {}, "edit");
            panel.setMarks({{1, "S1"}});
            panel.resize(900, 640);
            panel.show();
            settle();
            // grab draws the panel into a picture itself, so other windows in front of it do not
            // matter.
            const QImage shot = panel.grab().toImage();
            QVERIFY(!shot.isNull());
            if (!dir.isEmpty()) {
                // The folder must already exist, since saving does not create it. A failed save
                // fails the test.
                QVERIFY(shot.save(dir + QString("/vizu_board_%1.png").arg(language)));
            }
        }
        ostrakel::I18n::setLanguage("ru");
    }
};

TREVANOR_QT_MAIN(VizuMapCanvasTest)
} // namespace trevanor::tests::vizu_map_canvas_test
#include "vizu_map_canvas_test.moc"
