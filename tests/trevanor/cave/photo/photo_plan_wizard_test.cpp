// The photo-to-plan wizard: its model's loading, ruler and route rules, text reading off the
// main thread, the picture view's mapping and zoom, a hand-drawn map's scale bar and depth
// labels read as drawn, and a plan made end to end.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"
#include "trevanor/widgets/photo_canvas.hpp"

#include "../../state/store_fixture.hpp"
#include "photo_hand_map.hpp"

#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTransform>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <memory>

namespace trevanor::tests::photo_plan_wizard_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace PP = ostrakel::VizuPhotoPlan;

namespace {

/// A scanned map: white paper, a survey line east then south, two pixels wide.
QImage mapPicture() {
    // The test coordinates are read against this drawing: the line starts at (40, 60), turns at
    // (300, 60) and ends at (300, 260), on a sheet of 400 by 300. Moving any of them changes which
    // clicks snap and which labels match further down.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(40, 60, 300, 60);
    painter.drawLine(300, 60, 300, 260);
    return image;
}

/// The drawn map photographed lying on a dark table, its sheet's corners at `corners`.
QImage photographed(const std::array<QPointF, 4>& corners) {
    // The corners go round the sheet from its top left: top left, top right, bottom right, bottom
    // left. The table picture is 800 by 600, so the corners must lie inside that and not inside
    // the map's own 400 by 300.
    return onTable(mapPicture(), QSize(800, 600), corners);
}

/// Hands back fixed lines, as if read off the picture.
class FixedRecognizer final : public ostrakel::TextRecognizer {
public:
    // The lines carry text and a position in the picture's pixels, optionally followed by a box
    // size. A test can therefore put a label beside a drawn leg to a known number of pixels, with
    // no recognition error.
    explicit FixedRecognizer(std::vector<ostrakel::RecognizedLine> lines)
        : lines_(std::move(lines)) {}
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken&) override {
        return {};
    }
    // The picture and the token are ignored, so the result is the same for whichever picture is
    // handed in. A copy is returned, which lets one recognizer serve several readings.
    std::vector<ostrakel::RecognizedLine>
    recognizeLines(const ostrakel::ImageCodec::Picture&,
                   const ostrakel::CancellationToken&) override {
        return lines_;
    }

private:
    std::vector<ostrakel::RecognizedLine> lines_;
};

// Encodes in memory so that the loading test can feed real file bytes without touching the disk.
// The buffer has to be open for writing before the save, or nothing reaches the byte array.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Tests name a place on the picture, and the canvas's own mapping turns it into a widget position
// under the current size and zoom. Rounding to a whole widget pixel means the tap can arrive
// slightly off the pixel asked for, so checks on such taps allow a tolerance or rely on snapping.
void clickPixel(PhotoCanvas* canvas, PP::Px p) {
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toBox(p).toPoint());
}

/// The lines the engine returns for `labelledHandMap`, boxes and all.
const std::vector<ostrakel::RecognizedLine> handMapLines{{"12m", 130, 56, 58, 21},
                                                         {"18m", 392, 246, 58, 21},
                                                         {"24m", 540, 276, 59, 21},
                                                         {"50m", 560, 520, 67, 21}};

// The ruler's length in picture pixels. Both ends are dereferenced, so it may be called once two
// ends have been placed and not before.
double rulerPx(const PhotoPlanModel& m) {
    return std::hypot(m.rulerB()->x - m.rulerA()->x, m.rulerB()->y - m.rulerA()->y);
}

// Searches all levels below the root by object name. A missing widget aborts the run with its
// name, so callers may dereference the result at once; the QVERIFY macros could not do this here
// because they return without a value from the enclosing function.
template <class T> T* child(QWidget& root, const QString& name) {
    auto* found = root.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no widget %s", qPrintable(name));
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared. A failed check
// returns from the slot at once, so the checks within one slot build on each other and the later
// ones may rely on the earlier ones having held.
class PhotoPlanWizardTest : public QObject {
    Q_OBJECT

private slots:
    // Many checks compare whole sentences, so the language is fixed before the first test. The
    // tests that switch to Russian switch back at their end.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }
    // Runs after each test, also when a check has returned early, so a test that switched to feet
    // does not change how the next one reads its fields.
    void cleanup() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }

    void loadingKeepsEarlierWorkOnFailure() {
        PhotoPlanModel m;
        // No bytes at all stands for a shot that gave nothing. It must leave a note and not be
        // passed over in silence.
        m.ingest(std::nullopt, false);
        QCOMPARE(m.note(), std::optional(photoText("SHOT_FAILED")));
        // Switched off before the picture arrives, so that the check below can show that loading
        // keeps the setting.
        m.setAutoTrace(false);
        m.ingest(png(mapPicture()), false);
        QVERIFY(m.sheet());
        QCOMPARE(m.step(), 1);
        QCOMPARE(m.capture(), PP::Capture::photo);
        QVERIFY(!m.autoTrace());
        QVERIFY(!m.note());
        // The address is kept, not a copy: after each failed load the model must still hold this
        // very sheet, so a reload that merely looks equal would fail the test.
        const auto* first = m.sheet().get();
        // One byte over the limit, the smallest size that must be refused. The sheet loaded before
        // stays, and the failure is told in the note.
        m.ingest(QByteArray(PhotoPlanModel::maxFileBytes + 1, 'x'), false);
        QCOMPARE(m.sheet().get(), first);
        QCOMPARE(m.note(), std::optional(photoText("SHOT_FAILED")));
        // Well under the size limit but not decodable, so this covers the failure that comes after
        // the size check.
        m.ingest(QByteArray("not a picture"), false);
        QCOMPARE(m.sheet().get(), first);

        // A file is read and decoded off the main thread; a missing one says so.
        m.loadFile(QStringLiteral("/nonexistent/map.png"));
        // The call returns before the file has been read, so the model reports that it is loading.
        // The note and the sheet may be compared once it is idle again.
        QVERIFY(m.loading());
        m.waitIdle();
        QCOMPARE(m.note(), std::optional(photoText("SHOT_FAILED")));
        QCOMPARE(m.sheet().get(), first);

        // Bytes taken in above counted as a photo; a picture handed over through start counts as a
        // scan. The difference matters later because the kind of capture enters the error of the
        // scale.
        m.start({mapPicture(), {}});
        QCOMPARE(m.capture(), PP::Capture::scanned);
        QVERIFY(m.source());
    }

    void rulerEndsAlternateAndLengthReads() {
        PhotoPlanModel m;
        m.start({mapPicture(), {}});
        // The first tap sets one end, the second the other. The second end lies at x = 500,
        // outside a picture 400 wide: the ruler takes it unclamped, which gives a round 500 px for
        // the sums below.
        m.rulerTap({0, 0});
        QVERIFY(m.rulerA() && !m.rulerB());
        m.rulerTap({500, 0});
        QVERIFY(m.rulerA() && m.rulerB());
        // Blanks around the number and a decimal comma are accepted: 12.5 m over 500 px is 0.025 m
        // per pixel. A unit typed after the number, a zero and an empty field give no scale at
        // all, not a scale of zero.
        struct Case {
            const char* text;
            std::optional<double> mPerPx;
        } cases[] = {
            {" 12,5 ", 0.025}, {"12 m", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}};
        for (const auto& c : cases) {
            m.setRulerText(QString::fromUtf8(c.text));
            const auto s = m.scale();
            QCOMPARE(s.has_value(), c.mPerPx.has_value());
            if (s) {
                // The error works out as 3·1.4142 / 500 = 0.0085, plus 0.01, so 0.0185. Times 1000
                // and rounded that is 18, and a tenth of it is the 1.8 shown.
                QCOMPARE(s->mPerPx, *c.mPerPx);
                // 3·√2 / 500 + 1 % for a scan: 1.8 % shown.
                QCOMPARE(photoFmt(std::round(s->errRel * 1000) / 10), std::string("1.8"));
            }
        }
        // Nine digits go in and eight stay: the text is cut to its length limit, not refused.
        m.setRulerText(QStringLiteral("123456789"));
        QCOMPARE(m.rulerText(), QStringLiteral("12345678"));
        // With both ends set, a third tap begins a new ruler: it becomes the first end and the
        // second is dropped. The typed length stays, yet there is no scale until the second end is
        // placed again.
        m.rulerTap({10, 10});
        QVERIFY(m.rulerA() && !m.rulerB());
        QVERIFY(!m.scale());
    }

    void routeClicksWithoutTracing() {
        PhotoPlanModel m;
        m.start({mapPicture(), {}});
        // With line following off, a tap takes effect at once, so the route can be checked
        // straight after each call without waiting.
        m.setAutoTrace(false);
        // The drawn line is 90 px away at its nearest, too far to snap to.
        m.routeTap({100, 150}); // blank paper: stays where clicked
        m.routeTap({110, 150}); // within 22 px of a lone point: ignored
        QCOMPARE(m.route().size(), std::size_t{1});
        // 30 px from the first point, so beyond the 22 px within which a tap was ignored, and a
        // second point is added.
        m.routeTap({130, 150});
        QCOMPARE(m.route().size(), std::size_t{2});
        // 10 px from the last point. The same closeness that was ignored for a lone point moves
        // the end once the route has two points, so a misplaced end can be corrected by clicking
        // again.
        m.routeTap({140, 150}); // near the end: moves it
        QCOMPARE(m.route().size(), std::size_t{2});
        QCOMPARE(m.route().back().at, (PP::Px{140, 150}));
        // Near the drawn line a click snaps onto it.
        m.routeTap({200, 64});
        QCOMPARE(m.route().back().at.x, 200.0);
        // The click was 4 px below the line drawn at y = 60. Its x is kept and its y is pulled
        // onto the line, with one pixel allowed for the width of the stroke.
        QVERIFY(std::abs(m.route().back().at.y - 60) <= 1);
        // The snapped tap had added a third point, being far from the end at (140, 150), so one
        // undo brings the count back to two.
        m.undoPoint();
        QCOMPARE(m.route().size(), std::size_t{2});
        m.clearRoute();
        // Undoing on an empty route must do nothing, since there is no last point to remove.
        m.undoPoint();
        QVERIFY(m.route().empty());
    }

    void routeClicksFollowTheLineOffTheMainThread() {
        PhotoPlanModel m;
        m.start({mapPicture(), {}});
        // Following the line is on by default, so this test does not set it. The first point has
        // nothing to be traced from and gives the later taps their start.
        m.routeTap({40, 60});
        m.routeTap({300, 200}); // traced around the corner
        m.routeTap({120, 200}); // waits for the trace before it; blank paper fails
        // Both later taps are still outstanding here. The calls have returned already, so the
        // route must not be judged before the wait below has seen them through.
        QVERIFY(m.tracing());
        m.waitIdle();
        // The start, the corner and the end make at least three points. More are allowed, since a
        // trace may keep further bends, so the corner is searched for and not expected at a fixed
        // index.
        QVERIFY(m.route().size() >= 3);
        bool corner = false;
        for (const auto& p : m.route()) {
            corner = corner || (std::abs(p.at.x - 300) <= 2 && std::abs(p.at.y - 60) <= 2);
        }
        QVERIFY(corner);
        QCOMPARE(m.note(), std::optional(photoText("AUTO_TRACE_FAIL")));
        m.clearRoute(); // the warning goes with the route it was about
        QVERIFY(!m.note());
    }

    void aFollowedLineKeepsItsBendsAMetreApart() {
        // A thick drawn line with two bends, at 20 px to the metre, clicked a little off it.
        QImage image(1600, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed over, so the drawing is
            // finished and nothing still holds the image as its paint device.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 6));
            painter.drawPolyline(QPolygon(
                {QPoint(150, 900), QPoint(500, 700), QPoint(900, 650), QPoint(1300, 350)}));
        }
        PhotoPlanModel m;
        m.start({image, {}});
        // The ruler spans 400 px for 20 m, which gives 0.05 m per pixel. A metre is then 20 px,
        // and the clicks, up to about 5 px off the bends, miss them by a quarter of a metre at
        // most.
        m.rulerTap({150, 1000});
        m.rulerTap({550, 1000});
        m.setRulerText(QStringLiteral("20"));
        QCOMPARE(m.scale()->mPerPx, 0.05);
        // Each tap sits a few pixels beside a bend or an end. Kept as they are, both the click and
        // the bend next to it would enter the route and leave a tiny leg between them.
        for (const PP::Px tap :
             {PP::Px{152, 905}, PP::Px{497, 703}, PP::Px{904, 648}, PP::Px{1296, 352}}) {
            m.routeTap(tap);
        }
        m.waitIdle();
        QCOMPARE(m.tracing(), false);
        QVERIFY(!m.note());
        const auto& route = m.route();
        QVERIFY(route.size() >= 3);
        // The last point must lie at the drawn end, within the 6 px width of the stroke.
        QVERIFY(std::abs(route.back().at.x - 1300) <= 6);
        // Starts at the second point because each gap is measured back to the point before. The
        // gap is turned into metres by the scale, so 20 px or more passes.
        for (std::size_t i = 1; i < route.size(); ++i) {
            const double gapM =
                std::hypot(route[i].at.x - route[i - 1].at.x, route[i].at.y - route[i - 1].at.y) *
                m.scale()->mPerPx;
            QVERIFY2(gapM >= 1, qPrintable(QStringLiteral("point %1: %2 m").arg(i).arg(gapM)));
        }
        // The followed route must also be accepted as a plan. No depths have been given at this
        // stage, so the build cannot depend on them.
        QVERIFY(ostrakel::VizuPhotoPlan::build(route, *m.scale(), m.capture(), 10.0));
    }

    void aBlankPhotoIsSaid() {
        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(QColor(236, 236, 230));
        // The copy shares its pixels with the blank one until the painter first writes to it. Qt
        // then separates them, so the shadow does not reach the plain picture.
        QImage wall = blank;
        {
            // A shadow and some grain, but nothing drawn.
            QPainter painter(&wall);
            // A flat band over the upper 120 of 300 rows. Its lower edge is a clear change of
            // tone, and that alone must not count as something drawn.
            painter.fillRect(0, 0, 400, 120, QColor(210, 210, 205));
        }
        struct Case {
            const char* name;
            QImage image;
            std::optional<std::string> note;
        };
        // The two table pictures differ in how the sheet narrows. Square on, its upper edge is
        // about 500 px and its lower 480; at an angle they are 260 and 640. The first is accepted
        // without a word, the second is warned about.
        const Case cases[] = {
            {"blank paper", blank, photoText("SHOT_BLANK")},
            {"a shadowed wall", wall, photoText("SHOT_BLANK")},
            {"a drawn map", mapPicture(), std::nullopt},
            {"a map on the table, square on",
             photographed(
                 {QPointF(150, 120), QPointF(650, 130), QPointF(640, 480), QPointF(160, 470)}),
             std::nullopt},
            {"a map on the table, at an angle",
             photographed(
                 {QPointF(270, 100), QPointF(530, 100), QPointF(720, 520), QPointF(80, 520)}),
             photoText("SHOT_ANGLED")},
        };
        for (const auto& c : cases) {
            PhotoPlanModel m;
            m.start({c.image, {}});
            // The picture is taken and the first step opens even when there is a warning to give:
            // the note advises and does not refuse.
            QCOMPARE(m.step(), 1);
            QVERIFY2(m.pictureNote() == c.note, c.name);
        }
        // The wizard shows the warning on the photo before it is used.
        Folders folders;
        Session session(folders);
        // The session has to have settled before the wizard's host is taken from it. The wizard is
        // declared last and so destroyed first, while the session and the folders still exist.
        QVERIFY(session.settled());
        PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(),
                               PhotoPlanPreset{photographed({QPointF(270, 100), QPointF(530, 100),
                                                             QPointF(720, 520), QPointF(80, 520)}),
                                               {}});
        auto* note = wizard.findChild<QLabel*>(QStringLiteral("photoPictureNote"));
        QVERIFY(note);
        // The wizard is not shown in this test, so isVisible would be false for any of its
        // children. isHidden tells whether the label itself has been hidden, which is what matters
        // here.
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), QString::fromStdString(photoText("SHOT_ANGLED")));
    }

    void textIsReadOncePerPicture() {
        PhotoPlanModel m;
        m.start({mapPicture(), {}});
        // Shared, because the reading runs on another thread and the same recognizer is used for
        // two readings in a row.
        auto recognizer = std::make_shared<FixedRecognizer>(
            std::vector<ostrakel::RecognizedLine>{{"0 10 20 m", 170, 280}, {"-12", 50, 70}});
        m.readText(recognizer);
        QVERIFY(m.reading());
        m.waitIdle();
        QVERIFY(m.ocr());
        QCOMPARE(m.ocr()->size(), std::size_t{2});
        // The ruler label lists its tick marks, and its last figure, 20, is the length of the
        // whole bar. The depth label \"-12\" must not be taken for a length.
        QCOMPARE(PP::rulerFromItems(*m.ocr()), std::optional(20.0));
        // A reading for an earlier picture is dropped when it arrives.
        m.start({mapPicture(), {}});
        m.readText(recognizer);
        // Starting again while the reading is under way makes its result belong to a picture that
        // is gone.
        m.start({mapPicture(), {}});
        // First the worker is let finish, then the main thread's queue is run, so the late result
        // has had its chance to arrive. Checking earlier would pass even if an outdated reading
        // were accepted afterwards.
        trevanor::workPool().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!m.ocr());
        QVERIFY(!m.reading());
    }

    void recognisedTextOfARenderedMap() {
        QImage image(900, 260, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The text is drawn large, 56 px, to give the engine an easy picture. The points passed to
        // drawText are the left ends of the baselines, so the letters stand above them.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(56);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(40, 90), QStringLiteral("20 m"));
        painter.drawText(QPoint(560, 210), QStringLiteral("33 ft"));
        // Ended by hand because the image is used further on in the same scope.
        painter.end();
        PhotoPlanModel m;
        m.start({image, {}});
        m.readText(std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer()));
        m.waitIdle();
        QVERIFY(m.ocr());
        // An engine without its data gives an empty list and not a missing one. That depends on
        // the machine, so the test is skipped and not failed.
        if (m.ocr()->empty()) {
            QSKIP("no recognition data installed");
        }
        // The point asked about lies within the drawn \"33 ft\", far from \"20 m\" in the opposite
        // corner, so the nearest reading has to be the one in feet.
        const auto nearFeet = PP::nearestReading(*m.ocr(), {660, 190}, 120, 300);
        QVERIFY(nearFeet);
        QCOMPARE(nearFeet->unit, std::optional<std::string>("ft"));
        QCOMPARE(nearFeet->value, 33 * 0.3048); // the label's own 33 ft, not rounded in metres
        // The scale bar sits in the top half of the picture: y grows downwards.
        bool scaleBar = false;
        // The engine may split or order the text as it likes, so the length is searched for among
        // the readings. If none of them gives 20, the flag stays false and the test fails.
        for (const auto& item : *m.ocr()) {
            if (PP::rulerFrom(item.text) == 20.0) {
                scaleBar = item.at.y < 130;
            }
        }
        QVERIFY(scaleBar);
    }

    void canvasMapsClicksZoomAndWheel() {
        PhotoCanvas canvas;
        QImage picture(2000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        canvas.setImage(picture);
        canvas.resize(500, 380);
        std::vector<PP::Px> taps;
        connect(&canvas, &PhotoCanvas::tapped, this, [&](PP::Px p) { taps.push_back(p); });
        // A picture of 2000 by 1000 fits a width of 500 at a quarter of its size and is then 250
        // high. The remaining 130 of the 380 are shared above and below, so its top left corner
        // lies 65 down.
        QCOMPARE(canvas.toBox({0, 0}), QPointF(0, 65));
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(250, 30)); // band above
        QVERIFY(taps.empty());
        canvas.setZoom(2);
        // The pointer moves 40 across and 20 up between press and release. That must not place a
        // point, or moving the view would spoil the route.
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(&canvas, QPoint(240, 180));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(240, 180));
        QVERIFY(taps.empty()); // a drag, not a click
        clickPixel(&canvas, {100, 100});
        QCOMPARE(taps.size(), std::size_t{1});
        // At zoom 2 half a picture pixel falls on each widget pixel's worth of travel, so rounding
        // to a whole widget pixel can shift the tap by one picture pixel. Three leaves room for
        // that.
        QVERIFY(std::abs(taps[0].x - 100) < 3 && std::abs(taps[0].y - 100) < 3);
        // Zoom is held between 1, the whole picture fitted, and the canvas's maximum. Values
        // outside are pulled to the nearer bound and not ignored.
        canvas.setZoom(50);
        QCOMPARE(canvas.zoom(), PhotoCanvas::maxZoom);
        canvas.setZoom(0.1);
        QCOMPARE(canvas.zoom(), 1.0);
        // The plain wheel scrolls past; Ctrl+wheel zooms.
        QWheelEvent plain(QPointF(100, 100), QPointF(100, 100), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the zoom can be read straight away. A
        // delta of 120 is one notch of an ordinary wheel.
        QApplication::sendEvent(&canvas, &plain);
        QCOMPARE(canvas.zoom(), 1.0);
        QWheelEvent ctrl(QPointF(100, 100), QPointF(100, 100), {}, QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &ctrl);
        QVERIFY(canvas.zoom() > 1.0);
        // One notch up and two key steps down: the lower bound makes the result exactly 1,
        // whatever the size of a single step.
        QTest::keyClick(&canvas, Qt::Key_Minus);
        QTest::keyClick(&canvas, Qt::Key_Minus);
        QCOMPARE(canvas.zoom(), 1.0);
    }

    void scaleStepReadsTheBarOrSaysWhyNot() {
        // A hand map: a passage with corners, depth labels beside its legs and, when drawn, a
        // scale bar with ticks under its "50 m".
        const auto handMap = [](bool bar) {
            // The map is drawn to match the label positions below: 12 stands 10 px above the first
            // leg, 18 stands 12 px to the right of the second and 24 stands 10 px above the third.
            QImage image(800, 600, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 3));
            painter.drawPolyline(QPolygon({QPoint(60, 80), QPoint(340, 80), QPoint(340, 300),
                                           QPoint(620, 300), QPoint(700, 420)}));
            if (bar) {
                // The bar is 120 px long with three ticks of 16 px, at its ends and its middle.
                // The label \"50 m\" is centred over it at (560, 520), 20 px above.
                painter.drawLine(500, 540, 620, 540);
                for (const int x : {500, 560, 620}) {
                    painter.drawLine(x, 532, x, 548);
                }
            }
            return image;
        };
        using Lines = std::vector<ostrakel::RecognizedLine>;
        // This list is also used with no bar drawn. The 50 m is then read like the rest, but
        // without a bar to belong to it must not be offered as a length.
        const Lines withUnits{
            {"12m", 200, 70}, {"18 m", 352, 190}, {"24m", 480, 290}, {"50 m", 560, 520}};
        const Lines bare{{"12", 200, 70}, {"18", 352, 190}, {"24", 480, 290}};
        // As read in Russian and English at once: Cyrillic look-alikes for "m", and the tail of
        // "24m" where the drawn line crosses it.
        const Lines lookAlike{{"12\u0442", 200, 70},
                              {"18\u043c", 352, 190},
                              {"4 \u043c", 486, 300},
                              {"50 \u0442", 560, 520}};
        struct Case {
            const char* name;
            bool bar;
            Lines lines;
            QString ruler; // empty: no length offered
            QString why;   // empty: nothing to say
        };
        // The outcomes are a length to offer or a reason why there is none. The two reasons
        // differ: with units but no bar the bar is missing, with a bar but no units the length is.
        const Case cases[] = {
            {"labels with units and a bar", true, withUnits, QStringLiteral("50"), {}},
            {"labels with units, no bar", false, withUnits, {}, photoQText("SCALE_NO_BAR")},
            {"no unit anywhere", true, bare, {}, photoQText("SCALE_NO_LENGTH")},
            {"look-alike units and a fragment", true, lookAlike, QStringLiteral("50"), {}},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            const auto recognizer = std::make_shared<FixedRecognizer>(c.lines);
            // The host takes a function that gives the recognizer. The lambda holds its own share
            // of the pointer, so the recognizer lives as long as the host's copies of the function
            // do.
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, PhotoPlanPreset{handMap(c.bar), {}});
            wizard.resize(760, 900);
            // isVisible is true once the widget and its parents are shown, so the wizard must be
            // on screen before any row is judged.
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto* why = child<QLabel>(wizard, "photoScaleWhy");
            QVERIFY2(!why->isVisible(), c.name); // nothing read yet, nothing to say
            QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
            // The click merely starts the reading. Waiting for the model and then running the
            // event queue lets the rows below follow the result before they are looked at.
            wizard.model().waitIdle();
            QCoreApplication::processEvents();
            auto* suggest = child<QPushButton>(wizard, "photoSuggest");
            QCOMPARE(suggest->isVisible(), !c.ruler.isEmpty());
            QCOMPARE(why->isVisible(), !c.why.isEmpty());
            if (!c.why.isEmpty()) {
                QCOMPARE(why->text(), c.why);
            }
            if (!c.ruler.isEmpty()) {
                // The suggestion is taken by its button, which puts the bare number into the
                // field: the unit is not part of the text there.
                QTest::mouseClick(suggest, Qt::LeftButton);
                QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(), c.ruler);
            }
        }
    }

    void depthLabelsBesideTheLegsFindTheirPoints() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PhotoPlanHost host = session->photoPlan().photoPlanHost();
        // Beside the first leg near the corner, beside the second near the end, and one too far
        // from the line to be any point's.
        const auto recognizer =
            std::make_shared<FixedRecognizer>(std::vector<ostrakel::RecognizedLine>{
                {"9m", 200, 72}, {"21 m", 312, 220}, {"30 m", 120, 110}, {"0 10 20 m", 170, 20}});
        host.recognizer = [recognizer] { return recognizer; };
        PhotoPlanWizard wizard(host, PhotoPlanPreset{mapPicture(), {}});
        wizard.resize(760, 900);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto& m = wizard.model();
        // 200 px for 20 m, so a tenth of a metre per pixel. The ruler is set on the model
        // directly, since this test is about the depths and not about the scale step.
        m.rulerTap({40, 20});
        m.rulerTap({240, 20});
        m.setRulerText(QStringLiteral("20"));
        m.readText(recognizer);
        m.waitIdle();
        // Off, so that three taps make three points and the numbers in the button names below are
        // known: 0 for the start, 1 for the corner, 2 for the end.
        m.setAutoTrace(false);
        for (const PP::Px tap : {PP::Px{41, 62}, PP::Px{299, 58}, PP::Px{301, 258}}) {
            m.routeTap(tap);
        }
        m.waitIdle();
        QCOMPARE(m.route().size(), std::size_t{3});
        m.setStep(3);
        QCoreApplication::processEvents();
        // The button exists for each point and is hidden where no label was matched; looking it up
        // would abort the run if it were missing.
        QVERIFY(!child<QPushButton>(wizard, "photoUse0")->isVisible());
        auto* corner = child<QPushButton>(wizard, "photoUse1");
        QVERIFY(corner->isVisible());
        QCOMPARE(corner->text(),
                 QString::fromStdString(photoText("DEPTH_USE", std::string("9 m"))));
        auto* end = child<QPushButton>(wizard, "photoUse2");
        QVERIFY(end->isVisible());
        QCOMPARE(end->text(), QString::fromStdString(photoText("DEPTH_USE", std::string("21 m"))));
        auto* unmatched = child<QLabel>(wizard, "photoDepthUnmatched");
        QVERIFY(unmatched->isVisible());
        // The ruler's own label is not listed here either: with \"30 m\" as the whole of the list,
        // \"0 10 20 m\" has been kept apart from the depths.
        QCOMPARE(unmatched->text(),
                 QString::fromStdString(photoText("DEPTH_UNMATCHED", std::string("30 m"))));
    }

    void theDepthFieldsStandInOneColumn() {
        // The points' names differ in width ("Entrance", "Point 2", "Target"; longer in
        // Russian): the depth fields start at one left edge, and a depth read off the map is
        // offered and filled in with the language's decimal sign.
        struct Case {
            const char* language;
            QString figure; // 9 m in feet, as the button and the field show it
        };
        const Case cases[] = {{"en", QStringLiteral("29.5")}, {"ru", QStringLiteral("29,5")}};
        for (const auto& c : cases) {
            // Language and units are set before the wizard is built, so its labels and fields are
            // made in them from the start.
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            const auto recognizer = std::make_shared<FixedRecognizer>(
                std::vector<ostrakel::RecognizedLine>{{"9m", 200, 72}});
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, PhotoPlanPreset{mapPicture(), {}});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto& m = wizard.model();
            m.rulerTap({40, 20});
            m.rulerTap({240, 20});
            // The field takes feet here, so these are 60 ft over 200 px. The scale has to exist
            // for the route, but its size does not matter for the depth field's position.
            m.setRulerText(QStringLiteral("60"));
            m.readText(recognizer);
            m.waitIdle();
            m.setAutoTrace(false);
            // The extra tap halfway along the first leg gives two points between entrance and
            // target, so names of several widths stand in the rows.
            for (const PP::Px tap :
                 {PP::Px{41, 62}, PP::Px{170, 60}, PP::Px{299, 58}, PP::Px{301, 258}}) {
                m.routeTap(tap);
            }
            m.waitIdle();
            QCOMPARE(m.route().size(), std::size_t{4});
            m.setStep(3);
            QCoreApplication::processEvents();
            std::vector<int> lefts;
            for (int i = 0; i < 4; ++i) {
                auto* field = child<QLineEdit>(wizard, QStringLiteral("photoDepth%1").arg(i));
                // Retried for a while, because the rows may be shown and laid out after the events
                // processed above.
                QTRY_VERIFY(field->isVisible());
                // Each field's position is relative to its own parent, so it is translated into
                // the wizard's coordinates before the edges are compared.
                lefts.push_back(field->mapTo(&wizard, QPoint(0, 0)).x());
            }
            for (const int left : lefts) {
                QVERIFY2(left == lefts.front(), qPrintable(QStringLiteral("%1: %2 against %3")
                                                               .arg(QString::fromLatin1(c.language))
                                                               .arg(left)
                                                               .arg(lefts.front())));
            }
            // The label at x = 200 could go to a neighbouring point if the matching rule changed.
            // The test therefore looks for the row with a visible button and does not fix its
            // number; -1 means that no row was offered the depth.
            int matched = -1;
            for (int i = 0; i < 4; ++i) {
                if (child<QPushButton>(wizard, QStringLiteral("photoUse%1").arg(i))->isVisible()) {
                    matched = i;
                }
            }
            QVERIFY2(matched >= 0, c.language);
            auto* use = child<QPushButton>(wizard, QStringLiteral("photoUse%1").arg(matched));
            // 9 m is 29.53 ft, shown as 29.5. The blank after the figure makes sure that it ends
            // there and is not the beginning of a longer one such as 29.53.
            QVERIFY2(use->text().contains(c.figure + QLatin1Char(' ')), qPrintable(use->text()));
            QTest::mouseClick(use, Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(wizard, QStringLiteral("photoDepth%1").arg(matched))->text(),
                     c.figure);
        }
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theScaleLabelIsNoDepthLabel() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PhotoPlanHost host = session->photoPlan().photoPlanHost();
        // A scale bar under the line's end, its label within reach of the line.
        QImage image = mapPicture();
        {
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 3));
            painter.drawLine(200, 280, 260, 280);
            // Ticks at both ends and in the middle of the 60 px bar. The label's position, (230,
            // 268), is 12 px above the bar and centred on it.
            for (const int x : {200, 230, 260}) {
                painter.drawLine(x, 274, x, 286);
            }
        }
        // The unit is the Cyrillic look-alike, so the label has to be known as the bar's even when
        // it was misread.
        const auto recognizer = std::make_shared<FixedRecognizer>(
            std::vector<ostrakel::RecognizedLine>{{"9m", 200, 72}, {"50 \u0442", 230, 268}});
        host.recognizer = [recognizer] { return recognizer; };
        PhotoPlanWizard wizard(host, PhotoPlanPreset{image, {}});
        wizard.resize(760, 900);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto& m = wizard.model();
        m.rulerTap({40, 20});
        m.rulerTap({240, 20});
        m.setRulerText(QStringLiteral("20"));
        m.readText(recognizer);
        m.waitIdle();
        m.setAutoTrace(false);
        for (const PP::Px tap : {PP::Px{41, 62}, PP::Px{299, 58}, PP::Px{301, 258}}) {
            m.routeTap(tap);
        }
        m.waitIdle();
        m.setStep(3);
        QCoreApplication::processEvents();
        QVERIFY(child<QPushButton>(wizard, "photoUse1")->isVisible());
        // The bar's label is neither offered to the end of the route nor reported as left over.
        // Point 1 still gets its 9 m, so the reading itself did work.
        QVERIFY(!child<QPushButton>(wizard, "photoUse2")->isVisible());
        QVERIFY(!child<QLabel>(wizard, "photoDepthUnmatched")->isVisible());
    }

    void routeLengthInTheDiversUnitsAndDecimalSign() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            QChar mark;
        };
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric, QLatin1Char('.')},
                              {"ru", ostrakel::UnitSystem::imperial, QLatin1Char(',')}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(),
                                   PhotoPlanPreset{mapPicture(), {}});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto& m = wizard.model();
            m.rulerTap({40, 20});
            m.rulerTap({240, 20});
            m.setRulerText(QStringLiteral("20"));
            // The model has changed without any click on the wizard, so the queue is run before
            // the label's text is taken.
            QCoreApplication::processEvents();
            const QString error = child<QLabel>(wizard, "photoScaleLine")->text();
            // The scale's line carries a figure with a fraction, so it shows which decimal sign is
            // in use. The route's length, further down, must show none.
            QVERIFY2(error.contains(c.mark), qPrintable(error));
            m.setAutoTrace(false);
            m.routeTap({41, 62});
            m.routeTap({299, 58});
            m.waitIdle();
            m.setStep(2);
            QCoreApplication::processEvents();
            // 258 px at a tenth of the typed length unit each, metres or feet: 25.8 reads 26 in
            // whole units, as the points' distances beside it do, and so does its error.
            const QString text = child<QLabel>(wizard, "photoRouteLen")->text();
            // The error has to be a whole number without a leading zero, which also rules out ± 0.
            // The unit is taken from the current unit system, so one pattern serves metres and
            // feet, and it is escaped because it is plain text inside a pattern.
            const QRegularExpression whole(
                QStringLiteral(" 26 \u00b1 [1-9]\\d* ") +
                QRegularExpression::escape(
                    QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::depth))) +
                QStringLiteral("$"));
            QVERIFY2(whole.match(text).hasMatch(), qPrintable(text));
            // Looks at the whole text, so a fraction anywhere in the line would be noticed, not
            // just one in the two matched figures.
            QVERIFY2(!text.contains(c.mark), qPrintable(text));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void aMapSheetsRulerLengthsAreOffered() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Each offer holds the printed figure, its unit and the length in metres: 200 ft times
        // 0.3048 is 60.96 m.
        const std::vector<ostrakel::VizuAtlasMap::Offer> offers{{50, "m", 50}, {200, "ft", 60.96}};
        struct Case {
            const char* language;
            QString first;
        };
        const Case cases[] = {
            {"en", QStringLiteral("Scale bar 50 m (= 50 m)")},
            {"ru", QStringLiteral("Линейка 50 м (= 50 м)")},
        };
        // One session serves both rounds, while the wizard is built anew in each, after the
        // language has been set.
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(),
                                   PhotoPlanPreset{mapPicture(), {}, offers});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            QCOMPARE(wizard.model().offers(), offers);
            // The buttons share one name, so they are told apart by position. They are expected in
            // the order of the offers.
            const auto buttons = wizard.findChildren<QPushButton*>(QStringLiteral("photoOffer"));
            QCOMPARE(buttons.size(), qsizetype{2});
            QCOMPARE(buttons[0]->text(), c.first);
            QVERIFY(buttons[1]->text().contains(QStringLiteral("200 ft")));
            QTest::mouseClick(buttons[1], Qt::LeftButton);
            // The screen is in metres, so taking the 200 ft offer writes 60.96 and not 200, with a
            // comma in Russian.
            QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(),
                     QString::fromStdString(ostrakel::I18n::localizeDecimal(photoFmt(60.96))));
            // The ends of the bar are still to be clicked.
            QVERIFY(!wizard.model().scale());
        }
        ostrakel::I18n::setLanguage("en");
        // A file chosen in the wizard carries no offers of a sheet.
        PhotoPlanModel m;
        m.start({mapPicture(), {}, offers});
        // Taking in another picture must drop the offers, since those lengths belong to the bars
        // of the sheet that was open before.
        m.ingestImage(mapPicture(), false);
        QVERIFY(m.offers().empty());
    }

    void planMadeEndToEndInFeet() {
        // Set before the wizard exists. The fields then take and show feet, while the plan made at
        // the end is checked in metres.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PhotoPlanHost host = session->photoPlan().photoPlanHost();
        // The second label has no unit. It is offered further down as 12 m, so the feet of the
        // screen are not applied to a bare number from the map.
        const auto recognizer = std::make_shared<FixedRecognizer>(
            std::vector<ostrakel::RecognizedLine>{{"0 10 20 m", 170, 20}, {"-12", 50, 75}});
        host.recognizer = [recognizer] { return recognizer; };
        PhotoPlanWizard wizard(host, PhotoPlanPreset{mapPicture(), {}});
        wizard.resize(760, 900);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCoreApplication::processEvents();
        QCOMPARE(child<QLabel>(wizard, "photoStep")->text(), photoQText("STEP_SCALE"));

        // Scale: a bar of 200 px read as 20 m from the map's text.
        auto* scaleCanvas = child<PhotoCanvas>(wizard, "photoCanvasScale");
        auto* next1 = child<QPushButton>(wizard, "photoNext1");
        // The first step cannot be left yet. It needs both ends of the ruler and a length, which
        // the clicks below supply one after another.
        QVERIFY(!next1->isEnabled());
        clickPixel(scaleCanvas, {40, 20});
        QCoreApplication::processEvents();
        QVERIFY(!child<QLabel>(wizard, "photoScaleLine")->isVisible());
        // Taken while the scale's line is still hidden, to be compared with the position once it
        // shows. A pointer already over the button must not end up beside it.
        const QPoint nextAt = next1->mapTo(&wizard, QPoint(0, 0));
        clickPixel(scaleCanvas, {240, 20});
        QVERIFY(wizard.model().rulerA() && wizard.model().rulerB());
        // The scale's line shows without moving the button about to be pressed.
        QTRY_VERIFY(child<QLabel>(wizard, "photoScaleLine")->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(next1->mapTo(&wizard, QPoint(0, 0)), nextAt);
        QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
        wizard.model().waitIdle();
        auto* suggest = child<QPushButton>(wizard, "photoSuggest");
        QVERIFY(suggest->isVisible());
        QTest::mouseClick(suggest, Qt::LeftButton);
        // The map's 20 m, in the feet the field takes on this screen.
        QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(), QStringLiteral("65.62"));
        QVERIFY(next1->isEnabled());
        QTest::mouseClick(next1, Qt::LeftButton);

        // Route: entrance, corner, target, traced along the line.
        QCOMPARE(child<QLabel>(wizard, "photoStep")->text(), photoQText("STEP_ROUTE"));
        // Switched off so that each click adds its point before the call returns. The count below
        // is read without waiting for a trace.
        child<QCheckBox>(wizard, "photoAutoTrace")->setChecked(false);
        auto* routeCanvas = child<PhotoCanvas>(wizard, "photoCanvasRoute");
        auto* undo = child<QPushButton>(wizard, "photoUndo");
        QCoreApplication::processEvents();
        QVERIFY(!child<QLabel>(wizard, "photoRouteLen")->isVisible());
        const QPoint undoAt = undo->mapTo(&wizard, QPoint(0, 0));
        clickPixel(routeCanvas, {41, 62});
        clickPixel(routeCanvas, {299, 58});
        clickPixel(routeCanvas, {301, 258});
        // The three clicks lie 2 px or so off the line and far from each other, so each one adds a
        // point and none moves the end.
        QCOMPARE(wizard.model().route().size(), std::size_t{3});
        QVERIFY(child<QLabel>(wizard, "photoRouteLen")->isVisible());
        // The length's line took its place without moving the buttons under it.
        QCoreApplication::processEvents();
        QCOMPARE(undo->mapTo(&wizard, QPoint(0, 0)), undoAt);
        QTest::mouseClick(child<QPushButton>(wizard, "photoNext2"), Qt::LeftButton);
        QCoreApplication::processEvents(); // new rows show once control returns

        // Depths: the entrance from the map's label, the others typed in feet.
        QCOMPARE(child<QLabel>(wizard, "photoStep")->text(), photoQText("STEP_DEPTH"));
        auto* use = child<QPushButton>(wizard, "photoUse0");
        QVERIFY(use->isVisible());
        QVERIFY(use->text().contains(QStringLiteral("39.4"))); // 12 m in feet
        // The position is noted before any depth is given. Filling in the rows above must not
        // shift the field that is used next.
        const int lastFieldY =
            child<QLineEdit>(wizard, "photoDepth2")->mapTo(&wizard, QPoint()).y();
        QTest::mouseClick(use, Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(wizard, "photoDepth1"), QStringLiteral("50"));
        // Depths given above leave the next field where the pointer is.
        QCoreApplication::processEvents();
        QCOMPARE(child<QLineEdit>(wizard, "photoDepth2")->mapTo(&wizard, QPoint()).y(), lastFieldY);
        // 1000 ft is 304.8 m, just over the limit, so the limit is applied in metres and not to
        // the typed figure. The point is left without a depth and is not given the limit itself.
        QTest::keyClicks(child<QLineEdit>(wizard, "photoDepth2"), QStringLiteral("1000"));
        QVERIFY(!wizard.model().route()[2].depth); // above 300 m
        // keyClicks adds to what the field holds, so the refused text is removed first.
        child<QLineEdit>(wizard, "photoDepth2")->clear();
        // The comma is taken as a decimal sign although the language is English.
        QTest::keyClicks(child<QLineEdit>(wizard, "photoDepth2"), QStringLiteral("65,6"));
        // 50 ft times 0.3048 is 15.24 m. The depth is in the model as soon as it has been typed,
        // without leaving the step.
        QVERIFY(std::abs(*wizard.model().route()[1].depth->v - 15.24) < 1e-9);
        QCOMPARE(wizard.model().route()[1].depth->origin, PP::Origin::user);
        QTest::mouseClick(child<QPushButton>(wizard, "photoNext3"), Qt::LeftButton);
        QCoreApplication::processEvents();

        // Check: the distances from the photo wait for confirmation.
        QCOMPARE(child<QLabel>(wizard, "photoStep")->text(), photoQText("STEP_CHECK"));
        auto* create = child<QPushButton>(wizard, "photoCreate");
        QVERIFY(!create->isEnabled());
        QVERIFY(wizard.findChild<QPushButton*>("photoConfirm0") == nullptr); // entrance settled
        // Measured while the note asking for confirmations is still showing, so that its
        // disappearance can be checked not to move the button.
        const QPoint createAt = create->mapTo(&wizard, QPoint(0, 0));
        for (const char* name : {"photoConfirm1", "photoConfirm2"}) {
            // Each leg is confirmed separately. The button is looked up when its turn comes, after
            // the events of the click before have run.
            QTest::mouseClick(child<QPushButton>(wizard, name), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QVERIFY(create->isEnabled());
        // The note that asked for the confirmations goes without moving the button.
        QVERIFY(!child<QLabel>(wizard, "photoCreateNeed")->isVisible());
        QCOMPARE(create->mapTo(&wizard, QPoint(0, 0)), createAt);
        QTest::mouseClick(create, Qt::LeftButton);

        const auto& plan = session->tech();
        QVERIFY(plan.vizu && plan.vizu->photoPlan);
        QCOMPARE(plan.vizu->points.size(), std::size_t{3});
        QCOMPARE(plan.vizu->points[0].depthM, 12.0);
        // The ruler is kept in metres, though the field showed it in feet.
        QVERIFY(plan.vizu->photoPlan->rulerM &&
                std::abs(*plan.vizu->photoPlan->rulerM - 20) < 1e-9);
        // Distances add up along the route: about 258 px and 198 px at a tenth of a metre come to
        // roughly 46 m at the target. The tolerance of 1 covers snapping and rounding.
        QVERIFY(std::abs(plan.vizu->points[2].distanceM - 46) < 1);
        QVERIFY(ostrakel::VizuPhotoPlan::planBlockers(*plan.vizu).empty());
        QCOMPARE(plan.name, PP::Text::text("TITLE"));
        // Making the plan replaces the one in the session, and the earlier one has to be kept so
        // that there is something to go back to.
        QVERIFY(session->plans().planBeforeChange());
        // The picture is stored under the new plan's id, so it is found by that id and not through
        // the wizard.
        QVERIFY(session->wizard().vizuBackdrops()->loadImage(plan.id, false));
        const auto meta = session->wizard().vizuBackdrops()->loadMeta(plan.id, false);
        QVERIFY(meta);
        // Plan y grows north: the picture is turned so that its top is north, and every point
        // sits on its own pixel of the picture, so neither is drawn mirrored.
        QVERIFY(std::abs(meta->a - 0.1) < 0.002 && meta->a == -meta->d);
        // These two offsets put the entrance at the plan's origin: a times its x plus e is 0, and
        // with d equal to -a, d times its y plus f is 0 as well.
        QCOMPARE(meta->e, -wizard.model().route().front().at.x * meta->a);
        QCOMPARE(meta->f, wizard.model().route().front().at.y * meta->a);
        const auto& route = wizard.model().route();
        // Puts each point's pixel through the stored transform and compares it with the plan's
        // coordinates. The 0.1 m allowed is one pixel at this scale.
        for (std::size_t i = 0; i < route.size(); ++i) {
            const auto& p = plan.vizu->points[i];
            QVERIFY(std::abs(meta->a * route[i].at.x + meta->e - *p.x) <= 0.1);
            QVERIFY(std::abs(meta->d * route[i].at.y + meta->f - *p.y) <= 0.1);
            // Only legs that clearly run down the picture are compared. The first leg is nearly
            // level, and a pixel or two of snapping could decide its direction.
            if (i > 0 && route[i].at.y > route[i - 1].at.y + 10) {
                QVERIFY(*p.y < *plan.vizu->points[i - 1].y); // lower on the picture: south
            }
        }
    }

    void theHandMapReadsAsDrawn() {
        // The same map through the installed engine and through the text it returns.
        struct Case {
            const char* name;
            bool engine;
        };
        // The fixed lines make the expected result independent of the engine, while the engine
        // case shows that real recognition leads to the same labels and lengths.
        const Case cases[] = {{"recognised by the engine", true}, {"fixed text", false}};
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            std::shared_ptr<ostrakel::TextRecognizer> recognizer;
            if (c.engine) {
                recognizer =
                    std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer());
            } else {
                recognizer = std::make_shared<FixedRecognizer>(handMapLines);
            }
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, PhotoPlanPreset{labelledHandMap(), {}});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto& m = wizard.model();
            QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
            m.waitIdle();
            QCoreApplication::processEvents();
            QVERIFY2(m.ocr(), c.name);
            if (c.engine && m.ocr()->empty()) {
                QSKIP("no recognition data installed");
            }
            // The bar's "50 m", never a depth label, and the ruler goes on the bar.
            auto* suggest = child<QPushButton>(wizard, "photoSuggest");
            QVERIFY2(suggest->isVisible(), c.name);
            QTest::mouseClick(suggest, Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(), QStringLiteral("50"));
            QVERIFY2(m.rulerA() && m.rulerB(), c.name);
            // No ruler had been placed, so taking the number also sets both ends on the drawn bar.
            // It is 120 px long, and 4 px are allowed for finding its ends in the picture.
            QVERIFY2(std::abs(rulerPx(m) - 120) <= 4, c.name);
            QVERIFY2(m.scale(), c.name);
            QVERIFY2(!child<QLabel>(wizard, "photoScaleBarDiffers")->isVisible(), c.name);
            m.setStep(2);
            m.setAutoTrace(false);
            // The taps are at the start, the three corners and the end of the passage, so the
            // points are numbered 0 to 4 in that order.
            for (const PP::Px tap : {PP::Px{60, 80}, PP::Px{340, 80}, PP::Px{340, 300},
                                     PP::Px{620, 300}, PP::Px{700, 420}}) {
                m.routeTap(tap);
            }
            m.waitIdle();
            QCOMPARE(m.route().size(), std::size_t{5});
            m.setStep(3);
            QCoreApplication::processEvents();
            // Each label goes to the nearer end of the leg it is written beside.
            const std::pair<int, const char*> expected[] = {
                {0, "12 m"}, {1, nullptr}, {2, "18 m"}, {3, "24 m"}, {4, nullptr}};
            for (const auto& [point, depth] : expected) {
                auto* use = child<QPushButton>(
                    wizard, QStringLiteral("photoUse%1").arg(point).toLatin1().constData());
                QVERIFY2(use->isVisible() == (depth != nullptr), c.name);
                if (depth) {
                    QCOMPARE(use->text(),
                             QString::fromStdString(photoText("DEPTH_USE", std::string(depth))));
                }
            }
            QVERIFY2(!child<QLabel>(wizard, "photoDepthUnmatched")->isVisible(), c.name);
        }
    }

    void theBarsNumberOnAnotherLengthIsSaid() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PhotoPlanHost host = session->photoPlan().photoPlanHost();
        const auto recognizer = std::make_shared<FixedRecognizer>(handMapLines);
        host.recognizer = [recognizer] { return recognizer; };
        PhotoPlanWizard wizard(host, PhotoPlanPreset{labelledHandMap(), {}});
        wizard.resize(760, 900);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto& m = wizard.model();
        // A ruler placed first, 60 pixels long, keeps its ends when the bar's number is taken.
        m.rulerTap({100, 400});
        m.rulerTap({160, 400});
        m.readText(recognizer);
        m.waitIdle();
        QCoreApplication::processEvents();
        auto* differs = child<QLabel>(wizard, "photoScaleBarDiffers");
        // The bar has been read and the ruler is half its length, but without a typed length there
        // is nothing yet that contradicts the bar.
        QVERIFY(!differs->isVisible()); // no number yet
        QTest::mouseClick(child<QPushButton>(wizard, "photoSuggest"), Qt::LeftButton);
        // Unlike on a picture without a ruler, taking the suggestion fills in the number and
        // leaves the user's two ends where they are.
        QCOMPARE(rulerPx(m), 60.0);
        // The bar is measured here with the same readings and grey picture as the wizard has, so
        // the rulers below are true shares of the bar as found and not of its drawn 120 px.
        const auto bar = PP::scaleBar(*m.ocr(), *m.sheet()->gray());
        QVERIFY(bar.barFrom && bar.barTo);
        const double barPx =
            std::hypot(bar.barTo->x - bar.barFrom->x, bar.barTo->y - bar.barFrom->y);
        struct Case {
            const char* name;
            QString text;
            double share; // of the bar's length
            bool said;
        };
        // A warning needs both the bar's own number and a clearly different length. 25 over half
        // the bar agrees with the bar, so nothing is said. \"50.0\" counts as 50, which shows that
        // the numbers are compared by value and not as text.
        const Case cases[] = {
            {"the bar's number over half its length", QStringLiteral("50"), 0.5, true},
            {"another length typed", QStringLiteral("25"), 0.5, false},
            {"the bar's number over its length", QStringLiteral("50"), 1.0, false},
            {"the bar's number over a longer ruler", QStringLiteral("50.0"), 1.4, true},
        };
        for (const auto& c : cases) {
            // Rounded to whole pixels, so that the ruler's length and the figure expected in the
            // message are the same number.
            const double length = std::round(c.share * barPx);
            // The ruler from before is complete, so this tap starts a new one and the next tap
            // ends it. Two taps per case therefore leave nothing over from the case before.
            m.rulerTap({100, 400});
            m.rulerTap({100 + length, 400});
            m.setRulerText(c.text);
            QCoreApplication::processEvents();
            QVERIFY2(differs->isVisible() == c.said, c.name);
            if (c.said) {
                // The sentence takes the bar's number, the bar's length in pixels, the ruler's
                // length in pixels and the unit, in this order.
                QCOMPARE(differs->text(),
                         QString::fromStdString(photoText("SCALE_BAR_DIFFERS", std::string("50"),
                                                          photoFmt(std::round(barPx)),
                                                          photoFmt(length), std::string("m"))));
            }
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc file is included at
// the end, after the class it refers to. Without it the class's meta-object would not link.
TREVANOR_QT_MAIN(PhotoPlanWizardTest)
} // namespace trevanor::tests::photo_plan_wizard_test

#include "photo_plan_wizard_test.moc"
