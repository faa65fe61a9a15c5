// The atlas image viewer: the zoom buttons and their limits, double click, drag, pinch and
// wheel, size changes, the aspect ratio, and the empty and failed states.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_zoomer.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"

#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_atlas_zoomer_test {

using ostrakel::VizuAtlasZoom;
using trevanor::VizuAtlasZoomer;

namespace {

// The language is fixed because the tests compare English tooltips and names literally.
ostrakel::VizuAtlasText english() {
    return ostrakel::VizuAtlas::bundled().text("en");
}

/// A shown zoomer whose viewer is 400 by 300.
std::unique_ptr<VizuAtlasZoomer> shownZoomer(int width = 800, int height = 600) {
    // The viewer takes its proportions from width and height, not their absolute size: 800 by 600
    // and 4 by 3 both give 300 for a width of 400.
    auto z = std::make_unique<VizuAtlasZoomer>(english(), width, height, "Plan: test");
    z->resize(400, 420);
    z->show();
    return z;
}

QPushButton* button(VizuAtlasZoomer& z, const char* name) {
    return z.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The label shows a rounded percentage, so a scale of 3.375 reads 338%. Tests that need the exact
// scale ask zoom() instead.
QString level(VizuAtlasZoomer& z) {
    return z.findChild<QLabel*>("atlas-zoom-level")->text();
}

/// Smooth scaling blends a little at the edges of the colour areas.
bool red(QColor c) {
    return c.red() > 200 && c.blue() < 50;
}
// An even blend, about 128 of each, counts as neither colour.
bool blue(QColor c) {
    return c.blue() > 200 && c.red() < 50;
}

// The drag is a press, one move and a release. The move is built by hand so that it reports the
// left button as held while no button changes. sendEvent delivers it directly, so the viewer has
// handled it before the release follows.
void dragBy(QWidget* viewer, QPoint from, QPoint by) {
    QTest::mousePress(viewer, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), viewer->mapToGlobal(QPointF(from + by)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewer, &move);
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, from + by);
}

} // namespace

// zoom() is what is currently displayed and base() is the committed state that the next gesture
// starts from. During a drag or pinch the two differ; once it ends they have to agree again.
class VizuAtlasZoomerTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsStepThroughTheLevelsAndStopAtTheLimits() {
        auto z = shownZoomer();
        QCOMPARE(z->viewer()->size(), QSize(400, 300));
        QCOMPARE(z->viewSize(), QSizeF(400, 300));
        QCOMPARE(level(*z), QString("100%"));
        QVERIFY(!button(*z, "atlas-zoom-out")->isEnabled());
        QVERIFY(button(*z, "atlas-zoom-in")->isEnabled());
        QCOMPARE(button(*z, "atlas-zoom-in")->toolTip(), QString("Zoom in"));
        QCOMPARE(button(*z, "atlas-zoom-out")->accessibleName(), QString("Zoom out"));

        // Each click multiplies the scale by 1.5: 1.5, 2.25, 3.375, 5.0625. The next step would be
        // about 7.59 and is held at 6.
        for (const char* shown : {"150%", "225%", "338%", "506%", "600%"}) {
            button(*z, "atlas-zoom-in")->click();
            QCOMPARE(level(*z), QString(shown));
            // A button commits its step at once, unlike a drag or a pinch.
            QCOMPARE(z->base(), z->zoom());
        }
        QVERIFY(!button(*z, "atlas-zoom-in")->isEnabled());
        QVERIFY(button(*z, "atlas-zoom-out")->isEnabled());
        QCOMPARE(z->zoom().scale, 6.0);

        // The way down divides by 1.5 from the held value 6, so it meets other levels than the way
        // up: 4, 2.667, 1.778, 1.185. The last step would be about 0.79 and is held at 1.
        for (const char* shown : {"400%", "267%", "178%", "119%", "100%"}) {
            button(*z, "atlas-zoom-out")->click();
            QCOMPARE(level(*z), QString(shown));
            QCOMPARE(z->base(), z->zoom());
        }
        QVERIFY(!button(*z, "atlas-zoom-out")->isEnabled());
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
    }

    void fitReturnsToTheCentreFromAnyZoom() {
        auto z = shownZoomer();
        for (int i = 0; i < 3; ++i) {
            button(*z, "atlas-zoom-in")->click();
        }
        // Three steps give a scale of 3.375, where the limits are ±475 and ±356.25, so this offset
        // is kept whole.
        dragBy(z->viewer(), {200, 150}, {60, -40});
        QCOMPARE(z->zoom().x, 60.0);
        QCOMPARE(z->zoom().y, -40.0);
        button(*z, "atlas-zoom-fit")->click();
        QCOMPARE(level(*z), QString("100%"));
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
        QCOMPARE(z->base(), VizuAtlasZoom::fit());
        // The fit button stays enabled even when the image already fits, unlike the two zoom
        // buttons at their limits.
        QVERIFY(button(*z, "atlas-zoom-fit")->isEnabled());
    }

    void zoomingOutPullsTheOffsetsBackInside() {
        auto z = shownZoomer();
        button(*z, "atlas-zoom-in")->click(); // 1.5: x within ±100, y within ±75
        // An offset may reach (scale - 1) * size / 2, here 0.5 * 400 / 2 = 100 and 0.5 * 300 / 2 =
        // 75. The drag of 300 is cut to those values.
        dragBy(z->viewer(), {200, 150}, {300, 300});
        QCOMPARE(z->zoom(), (VizuAtlasZoom{1.5, 100, 75}));
        // Back at scale 1 both limits are 0, so the offsets have to return to the centre with the
        // scale.
        button(*z, "atlas-zoom-out")->click();
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
    }

    void doubleClickEnlargesFromFitAndReturnsOtherwise() {
        auto z = shownZoomer();
        QTest::mouseDClick(z->viewer(), Qt::LeftButton, {}, {200, 150});
        QCOMPARE(level(*z), QString("250%"));
        QCOMPARE(z->base(), z->zoom());
        QTest::mouseDClick(z->viewer(), Qt::LeftButton, {}, {200, 150});
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
        // Any scale above fit returns to fit, even a small one.
        button(*z, "atlas-zoom-in")->click();
        // The click lands near a corner, yet the result is the centred fit.
        QTest::mouseDClick(z->viewer(), Qt::LeftButton, {}, {10, 10});
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
        QCOMPARE(z->base(), VizuAtlasZoom::fit());
    }

    void dragMovesOnlyAZoomedImageWithinItsLimits() {
        auto z = shownZoomer();
        // At scale 1 the limits are 0, so the drag has nowhere to go, and nothing may be committed
        // either.
        dragBy(z->viewer(), {200, 150}, {80, 50});
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
        QCOMPARE(z->base(), VizuAtlasZoom::fit());

        QTest::mouseDClick(z->viewer(), Qt::LeftButton, {}, {200, 150}); // 2.5
        // Under the drag distance nothing moves.
        dragBy(z->viewer(), {200, 150}, {6, 6});
        QCOMPARE(z->zoom(), (VizuAtlasZoom{2.5, 0, 0}));
        // The full 80 and 50 count. The distance needed to start a drag is not taken off the
        // offset.
        dragBy(z->viewer(), {200, 150}, {80, 50});
        QCOMPARE(z->zoom(), (VizuAtlasZoom{2.5, 80, 50}));
        // The next drag starts from the committed offset; limits are ±300 and ±225.
        dragBy(z->viewer(), {100, 100}, {-500, 250});
        QCOMPARE(z->zoom(), (VizuAtlasZoom{2.5, -300, 225}));
        QCOMPARE(z->base(), z->zoom());

        // While the drag is under way the committed transform stays.
        QTest::mousePress(z->viewer(), Qt::LeftButton, {}, {100, 100});
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 100),
                         z->viewer()->mapToGlobal(QPointF(150, 100)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(z->viewer(), &move);
        QCOMPARE(z->zoom().x, -250.0);
        QCOMPARE(z->base().x, -300.0);
        QTest::mouseRelease(z->viewer(), Qt::LeftButton, {}, {150, 100});
        QCOMPARE(z->base().x, -250.0);
    }

    void pinchContinuesFromTheCommittedScaleWithinTheLimits() {
        auto z = shownZoomer();
        z->pinch(0.4);
        QCOMPARE(level(*z), QString("100%"));
        // The factor applies to the committed scale, not to the pinch before it. The earlier 0.4
        // leaves no trace, and 1 * 2.0 gives 2.
        z->pinch(2.0);
        QCOMPARE(z->zoom().scale, 2.0);
        QCOMPARE(z->base(), VizuAtlasZoom::fit());
        z->endPinch();
        QCOMPARE(z->base().scale, 2.0);
        // After endPinch the committed scale is 2, so 1.5 gives 3. The 20 that follows also starts
        // from 2, and its 40 is held at 6.
        z->pinch(1.5);
        QCOMPARE(z->zoom().scale, 3.0);
        z->pinch(20);
        QCOMPARE(level(*z), QString("600%"));
        z->endPinch();
        QVERIFY(!button(*z, "atlas-zoom-in")->isEnabled());
        // A change under 1 % does not start a pinch; a broken value falls back to fit.
        z->pinch(1.005);
        QCOMPARE(z->zoom().scale, 6.0);
        z->pinch(std::numeric_limits<double>::quiet_NaN());
        // Committing the fallback puts the base back at scale 1, which the wheel steps below start
        // from.
        z->endPinch();
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());

        // The wheel zooms in and out about the committed scale.
        QWheelEvent up(QPointF(200, 150), z->viewer()->mapToGlobal(QPointF(200, 150)), {},
                       QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // An angle of 120 is one notch of a common mouse wheel and takes the scale from 1 to 1.25.
        // A wheel has no closing call like endPinch, so the event commits by itself.
        QApplication::sendEvent(z->viewer(), &up);
        QCOMPARE(z->zoom().scale, 1.25);
        QCOMPARE(z->base(), z->zoom());
        // This event carries no Ctrl modifier and still zooms. Two notches down from 1.25 stop at
        // fit and do not go below it.
        QWheelEvent down(QPointF(200, 150), z->viewer()->mapToGlobal(QPointF(200, 150)), {},
                         QPoint(0, -240), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(z->viewer(), &down);
        QCOMPARE(z->zoom(), VizuAtlasZoom::fit());
    }

    void shrinkingTheViewerKeepsTheScaleAndPullsTheOffsetsIn() {
        auto z = shownZoomer();
        z->pinch(3);
        z->endPinch();
        dragBy(z->viewer(), {200, 150}, {390, 290}); // limits ±400, ±300
        QCOMPARE(z->zoom(), (VizuAtlasZoom{3, 390, 290}));
        z->resize(320, 300);
        // The new size may reach the viewer only with later events, so the check waits for it.
        QTRY_COMPARE(z->viewer()->size(), QSize(320, 240));
        QCOMPARE(z->viewSize(), QSizeF(320, 240));
        // At 320 by 240 and scale 3 the limits are 320 and 240, so 390 and 290 are both cut.
        QCOMPARE(z->zoom(), (VizuAtlasZoom{3, 320, 240}));
        QCOMPARE(z->base(), z->zoom());
        z->resize(400, 420);
        QTRY_COMPARE(z->viewer()->size(), QSize(400, 300));
        // The limits are ±400 and ±300 again, but the cut offsets were committed, so growing does
        // not bring 390 and 290 back.
        QCOMPARE(z->zoom(), (VizuAtlasZoom{3, 320, 240}));
    }

    // Qt Test finds this function by the _data suffix and runs the test once per row. The column
    // names must match those in QFETCH. The expected viewer height is 400 divided by the aspect,
    // so 0.5 gives 800.
    void aspectRatioFollowsTheCatalogueSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QSize>("viewer");
        QTest::newRow("landscape") << 800 << 600 << 800.0 / 600 << QSize(400, 300);
        QTest::newRow("portrait") << 300 << 600 << 0.5 << QSize(400, 800);
        QTest::newRow("height 0 counts as 1") << 2 << 0 << 2.0 << QSize(400, 200);
        QTest::newRow("height 1 counts as 1") << 4 << 1 << 4.0 << QSize(400, 100);
        QTest::newRow("negative height") << 4 << -7 << 4.0 << QSize(400, 100);
        // This row guards the edge of the rule: heights below 1 are raised to 1, while 2 is used
        // as it is, so 4 / 2 gives 2.
        QTest::newRow("height 2 is kept") << 4 << 2 << 2.0 << QSize(400, 200);
        QTest::newRow("unknown size is square") << 1 << 1 << 1.0 << QSize(400, 400);
        QTest::newRow("width 0 counts as 1") << 0 << 1 << 1.0 << QSize(400, 400);
    }

    void aspectRatioFollowsTheCatalogueSize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, aspect);
        QFETCH(QSize, viewer);
        VizuAtlasZoomer z(english(), width, height, "x");
        // The height of 900 leaves room for the tallest viewer in the table, 800. The width of 400
        // is what every expected size is based on.
        z.resize(400, 900);
        z.show();
        QCOMPARE(z.aspect(), aspect);
        QTRY_COMPARE(z.viewer()->size(), viewer);
        QCOMPARE(z.viewer()->accessibleName(), QString("x"));
    }

    void emptyFailedAndLoadedStates() {
        auto z = shownZoomer(4, 3);
        auto* failed = z->findChild<QLabel*>("atlas-viewer-failed");
        // Nothing yet: only the background, and the controls already work.
        QVERIFY(!failed->isVisible());
        // The background is taken before any image is set, to prove further down that it is
        // neither red nor blue.
        const QColor empty = z->viewer()->grab().toImage().pixelColor(200, 150);
        button(*z, "atlas-zoom-in")->click();
        QCOMPARE(level(*z), QString("150%"));

        z->setMissing(true);
        QVERIFY(failed->isVisible());
        QVERIFY(failed->text().contains("asset-not-allowed"));
        // The controls keep working while the message is shown. This step also returns to 100%,
        // which the pixel checks at fit below depend on.
        button(*z, "atlas-zoom-out")->click();
        QCOMPARE(level(*z), QString("100%"));

        // Left half red, right half blue.
        QImage halves(4, 3, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        for (int y = 0; y < 3; ++y) {
            halves.setPixelColor(0, y, Qt::red);
            halves.setPixelColor(1, y, Qt::red);
        }
        // Each of the 4 by 3 pixels covers 100 by 100 in the viewer, so the colours meet at x =
        // 200. A new image also takes the failure message down.
        z->setImage(halves);
        QVERIFY(!failed->isVisible());
        const QImage shot = z->viewer()->grab().toImage();
        // The two points lie close to opposite corners, so the image has to fill the viewer
        // completely.
        QVERIFY(red(shot.pixelColor(2, 2)));
        QVERIFY(blue(shot.pixelColor(397, 297)));
        QVERIFY(!red(empty) && !blue(empty));

        // Enlarged about the centre, then moved right by its whole limit.
        z->pinch(2);
        z->endPinch();
        QVERIFY(blue(z->viewer()->grab().toImage().pixelColor(300, 150)));
        // At scale 2 the limits are 200 and 150. The border moves from x = 200 to 400, so the same
        // point at x = 300 is now red.
        dragBy(z->viewer(), {200, 150}, {200, 150});
        QCOMPARE(z->zoom(), (VizuAtlasZoom{2, 200, 150}));
        QVERIFY(red(z->viewer()->grab().toImage().pixelColor(300, 150)));

        z->setImage({});
        // setImage took the message down earlier, so the failure is reported after the image is
        // dropped.
        z->setMissing(true);
        QVERIFY(failed->isVisible());
    }
};

TREVANOR_QT_MAIN(VizuAtlasZoomerTest)
} // namespace trevanor::tests::vizu_atlas_zoomer_test
#include "vizu_atlas_zoomer_test.moc"
