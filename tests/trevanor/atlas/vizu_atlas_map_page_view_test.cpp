// The map-sheet page view: where the file came from, turning pages, the crop, the purpose and
// its confirmation, and the hand-over of a page to the photo-to-plan wizard.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_map_page_view.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <fstream>
#include <memory>
#include <thread>

namespace trevanor::tests::vizu_atlas_map_page_view_test {

using namespace trevanor;
namespace Map = ostrakel::VizuAtlasMap;

namespace {

// Builds a PNG in memory: blue all over, with the top-left quarter painted white. For 100 by 80
// the white part ends at x 50 and y 40, so a point such as (75, 60) lies on blue, whose red value
// is only 40.
std::string pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the image is saved.
    QPainter(&image).fillRect(0, 0, w / 2, h / 2, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Builds a PDF in memory with one numbered page per count. The bytes are copied only after the
// inner block has ended, because the painter and then the writer must be gone before the document
// is finished.
std::string pdfBytes(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer starts out with its first page open, so a break is needed only before the
            // later ones: three pages make two breaks.
            if (i > 0) {
                writer.newPage();
            }
            // Coordinates are in writer units, 1200 to the inch by default, so the frame below
            // measures 1.25 by 1 inch and fits on an A6 page.
            painter.drawText(200, 400, QString("Page %1").arg(i + 1));
            painter.drawRect(100, 100, 1500, 1200);
        }
    }
    return bytes.toStdString();
}

// The catalogue entry shared by the tests. Only the purposes and the need for a confirmation vary;
// the plan id and the single offer are what the hand-over test later looks for in the preset.
Map::Sheet sheetFor(std::vector<Map::Purpose> purposes, bool confirm = false) {
    Map::Sheet s;
    s.planId = "plan-1";
    s.title = "North passage";
    s.kind = "passage-plan";
    s.rightsMode = "open";
    s.fetchUrl = "https://maps.example.org/north.pdf";
    s.purposes = std::move(purposes);
    s.needsPlanConfirm = confirm;
    s.offers = {Map::Offer{50, "m", 50}};
    return s;
}

// A model over a repo in a temporary directory. The member order matters: the directory must exist
// before the repo takes its path, and the repo before the model. Destruction runs the other way,
// so the directory is removed last.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<ostrakel::VizuAtlasMapRepo> repo;
    ostrakel::VizuAtlasMapModel model;

    Fixture()
        : repo(std::make_shared<ostrakel::VizuAtlasMapRepo>(dir.path().toStdString())),
          model(repo) {}

    // Takes the disk route into the model: write the bytes, choose the sheet, then pick the file.
    // The first page can be read from the model as soon as this returns.
    void open(const Map::Sheet& sheet, const std::string& bytes, const char* name) {
        const std::string path = dir.filePath(name).toStdString();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the repo reads it. Binary mode keeps the image bytes from being altered as line ends.
        std::ofstream(path, std::ios::binary) << bytes;
        model.choose(sheet);
        model.pick(repo->fromFile(path));
    }
};

// Finds a widget by type and object name, or gives null, which the tests use to prove that a
// control is absent. Look a control up again after each step, since the view can rebuild its
// widgets and leave an older pointer dangling.
template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// Runs the events that are pending now and does not wait for later ones. Results of a page draw
// therefore need QTRY_COMPARE or QTRY_VERIFY, which keep polling until a timeout.
void settle() {
    QCoreApplication::processEvents();
}

// Renders the widget at a width of 480, which works without showing it. The picture is saved only
// if the environment variable names a directory; otherwise this just proves that the view can be
// rendered. A failed QVERIFY leaves this helper but not the calling test.
void snapshot(QWidget& w, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    w.resize(480, w.sizeHint().height());
    const QPixmap shot = w.grab();
    QVERIFY(!shot.isNull());
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
}

} // namespace

// Every private slot except the data function and init is a test of its own. Each builds the view
// over a model that already holds a page or a failure. The last two constructor arguments build
// the wizard and close the atlas; they stay empty where no hand-over is under test.
class VizuAtlasMapPageViewTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a test that ends in German does not change the
    // texts the next one sees.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void pageRowAndTurningPages() {
        Fixture f;
        f.open(sheetFor({Map::Purpose::plan}), pdfBytes(3), "three.pdf");
        // On failure this prints the model's own reason, which tells a PDF that could not be drawn
        // from a fault in the view.
        QVERIFY2(f.model.shown().has_value(), f.model.failure().value_or("").c_str());
        VizuAtlasMapPageView view(f.model, sheetFor({Map::Purpose::plan}), {}, {});
        QVERIFY(!child<QPushButton>(&view, "atlasMapPrev")->isEnabled());
        QVERIFY(child<QPushButton>(&view, "atlasMapNext")->isEnabled());
        QCOMPARE(child<QLabel>(&view, "atlasMapPage")->text().toStdString(),
                 Map::Text::text("PAGE", "1", "3"));
        // Both corners are set on page 1, so the check after the page turn has a crop that must
        // disappear.
        view.tapAt({1, 1});
        view.tapAt({20, 20});
        // The cache key identifies the image content held by a QImage. It is kept so that page 2
        // can be shown to be a different picture after paging forward and back.
        const qint64 first = view.shownImage()->cacheKey();
        child<QPushButton>(&view, "atlasMapNext")->click();
        QTRY_COMPARE(f.model.page(), std::int64_t(2));
        settle();
        QVERIFY(!f.model.cropA && !f.model.cropB); // a new page starts without a crop
        QVERIFY(view.shownImage() != nullptr);
        child<QPushButton>(&view, "atlasMapNext")->click();
        QTRY_COMPARE(f.model.page(), std::int64_t(3));
        settle();
        QVERIFY(!child<QPushButton>(&view, "atlasMapNext")->isEnabled());
        QVERIFY(child<QPushButton>(&view, "atlasMapPrev")->isEnabled());
        child<QPushButton>(&view, "atlasMapPrev")->click();
        QTRY_COMPARE(f.model.page(), std::int64_t(2));
        QVERIFY(view.shownImage()->cacheKey() != first);
        // Only the newest of quick page changes is shown.
        view.drawPage(1);
        // Asked for while page 1 may still be in progress and with page 2 on screen. Whichever
        // draw ends first, page 3 must win.
        view.drawPage(3);
        // Waiting for the drawing to end comes first; the page number read earlier could still be
        // the old one.
        QTRY_VERIFY(!view.drawing());
        QCOMPARE(f.model.page(), std::int64_t(3));
    }

    // A PNG has a single page, so there is nothing to turn, and a file picked from disk has
    // neither a cache date nor a checksum difference to report.
    void onePageFromDiskShowsNoRowAndNoCachedLine() {
        Fixture f;
        f.open(sheetFor({Map::Purpose::plan}), pngBytes(64, 48), "one.png");
        VizuAtlasMapPageView view(f.model, sheetFor({Map::Purpose::plan}), {}, {});
        QVERIFY(!child<QPushButton>(&view, "atlasMapPrev"));
        QVERIFY(!child<QLabel>(&view, "atlasMapPage"));
        QVERIFY(!child<QLabel>(&view, "atlasMapCached"));
        QVERIFY(!child<QLabel>(&view, "atlasMapDiffers"));
        QVERIFY(view.canvas());
        // The canvas keeps the image at its own 64 by 48 pixels; fitting it to the widget is left
        // to the drawing.
        QCOMPARE(view.canvas()->image().size(), QSize(64, 48));
    }

    void originLines_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("bundled");
        QTest::addColumn<int>("same"); // -1 none, 0 differs, 1 same
        QTest::addColumn<bool>("cachedLine");
        QTest::addColumn<bool>("differsLine");
        QTest::newRow("download cache, differs") << true << false << 0 << true << true;
        // The file counts as cached here too, so it is only the bundled file name on the sheet
        // that keeps the cached line away.
        QTest::newRow("resources file") << true << true << 1 << false << false;
        QTest::newRow("fresh download, no checksum") << false << false << -1 << false << false;
    }

    // Fills the ready file by hand instead of going through the repo, so that any mix of origin
    // flags can be tried without a download.
    void originLines() {
        QFETCH(bool, cached);
        QFETCH(bool, bundled);
        QFETCH(int, same);
        QFETCH(bool, cachedLine);
        QFETCH(bool, differsLine);
        Fixture f;
        Map::Sheet sheet = sheetFor({Map::Purpose::reference});
        if (bundled) {
            sheet.bundledFile = "north.png";
        }
        f.model.choose(sheet);
        ostrakel::VizuAtlasMapReady ready;
        ready.bytes = pngBytes(16, 16);
        ready.kind = "png";
        ready.sha256 = "00";
        ready.cached = cached;
        // Milliseconds since 1970, which is 14 November 2023 in UTC. That is far enough from New
        // Year for the line to say 2023 in every time zone.
        ready.fetchedAt = 1'700'000'000'000;
        // With -1 the field stays unset, meaning that no comparison was made. That must not be
        // treated like 0, which sets it to false and brings up the line about a difference.
        if (same >= 0) {
            ready.sameAsCatalog = same == 1;
        }
        f.model.pick(ready);
        VizuAtlasMapPageView view(f.model, sheet, {}, {});
        // Compares whether the label exists with what the row expects, so a line that appears when
        // it should not fails just like one that is missing.
        QCOMPARE(child<QLabel>(&view, "atlasMapCached") != nullptr, cachedLine);
        QCOMPARE(child<QLabel>(&view, "atlasMapDiffers") != nullptr, differsLine);
        if (cachedLine) {
            QVERIFY(child<QLabel>(&view, "atlasMapCached")->text().contains("2023"));
        }
    }

    void cropTapsClearAndDrawing() {
        Fixture f;
        f.open(sheetFor({Map::Purpose::plan}), pngBytes(100, 80), "crop.png");
        VizuAtlasMapPageView view(f.model, sheetFor({Map::Purpose::plan}), {}, {});
        view.resize(400, 600);
        // The view is sized and shown first, because the mouse click below needs a canvas with its
        // real geometry.
        view.show();
        settle();
        QVERIFY(!child<QPushButton>(&view, "atlasMapCropClear"));
        const qint64 before = view.shownImage()->cacheKey();
        // A tap on the canvas lands on the image pixel under it.
        auto* canvas = view.canvas();
        // pointOf turns an image pixel into a canvas position, the opposite way to pixelAt. The
        // test can thus aim at pixel (25, 20) without knowing how the page is scaled.
        const QPointF at = canvas->pointOf({25, 20});
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at.toPoint());
        settle();
        QVERIFY(f.model.cropA && !f.model.cropB);
        // The click position is rounded to whole widget pixels, so the pixel that comes back may
        // be slightly off; hence a tolerance and no exact comparison.
        QVERIFY(std::abs(f.model.cropA->x - 25) < 1.5 && std::abs(f.model.cropA->y - 20) < 1.5);
        QVERIFY(child<QPushButton>(&view, "atlasMapCropClear"));
        QCOMPARE(view.shownImage()->cacheKey(), before); // the same page is not converted again
        view.tapAt({75, 60});
        settle();
        QVERIFY(f.model.cropA && f.model.cropB);
        // The rectangle is drawn in orange over the image.
        const QImage drawn = view.canvas()->grab().toImage();
        const QPointF corner = view.canvas()->pointOf({75, 60});
        // Ten widget pixels above the second corner lies the right edge of the crop. The image is
        // blue there with a red value of 40, so 255 can come only from the drawn line.
        QCOMPARE(drawn.pixelColor(corner.toPoint() - QPoint(0, 10)).red(), 255);
        // A third tap does not move a corner. It starts a new crop, so the first corner is set
        // again and the second is dropped.
        view.tapAt({10, 10});
        settle();
        QVERIFY(f.model.cropA && !f.model.cropB);
        child<QPushButton>(&view, "atlasMapCropClear")->click();
        settle();
        QVERIFY(!f.model.cropA && !f.model.cropB);
        QVERIFY(!child<QPushButton>(&view, "atlasMapCropClear"));
        // A position outside the image gives no pixel at all and is not clamped to the nearest
        // edge.
        QVERIFY(!view.canvas()->pixelAt({-5, -5}));
    }

    void thePageZoomsAndMovesAndTapsStillLandOnTheirPixel() {
        Fixture f;
        f.open(sheetFor({Map::Purpose::plan}), pngBytes(100, 80), "zoom.png");
        VizuAtlasMapPageView view(f.model, sheetFor({Map::Purpose::plan}), {}, {});
        view.resize(400, 600);
        view.show();
        settle();
        auto* canvas = view.canvas();
        QVERIFY(canvas);
        QVERIFY(qobject_cast<PhotoCanvas*>(canvas));
        // The fitted width is the measure for both the zoom check below and the reset at the end.
        const double fitted = canvas->imageRect().width();
        // Ctrl+wheel and the + key zoom in; a plain wheel leaves the page to scroll.
        QWheelEvent plain(QPointF(200, 190), canvas->mapToGlobal(QPointF(200, 190)), {},
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &plain);
        // One plain notch of 120 must leave the zoom exactly at 1.
        QCOMPARE(canvas->zoom(), 1.0);
        QWheelEvent ctrl(QPointF(200, 190), canvas->mapToGlobal(QPointF(200, 190)), {},
                         QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(canvas, &ctrl);
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Plus);
        // The one Ctrl notch and the one key press must together pass 1.5; the size of a single
        // step is left open.
        QVERIFY(canvas->zoom() > 1.5);
        QVERIFY(canvas->imageRect().width() > fitted * 1.5);
        // A drag moves the picture and taps nothing.
        const QPointF before = canvas->pointOf({50, 40});
        // Press, move and release go 40 to the right and 20 down, far enough to count as a drag,
        // so the release must not set a corner.
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 190));
        QTest::mouseMove(canvas, QPoint(240, 210));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(240, 210));
        settle();
        QVERIFY(!f.model.cropA);
        // Pixel (50, 40) must have moved right by the 40 of the drag, give or take one. Only the
        // horizontal shift is checked.
        QVERIFY(std::abs(canvas->pointOf({50, 40}).x() - before.x() - 40) < 1);
        // A tap on the zoomed page lands on the pixel under it, and the view keeps its zoom
        // and shift after the tap rebuilds it.
        const double zoom = canvas->zoom();
        // Taken after zoom and drag, so the position already includes both.
        const QPointF at = canvas->pointOf({60, 45});
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at.toPoint());
        settle();
        QVERIFY(f.model.cropA);
        QVERIFY(std::abs(f.model.cropA->x - 60) < 1 && std::abs(f.model.cropA->y - 45) < 1);
        QVERIFY(view.canvas() != nullptr);
        // The canvas is fetched from the view again from here on, because the tap can have
        // replaced the one held above.
        QCOMPARE(view.canvas()->zoom(), zoom);
        // Comparing where the same pixel lies covers zoom and shift together. It polls because the
        // rebuilt canvas may not have its final layout yet.
        QTRY_COMPARE(view.canvas()->pointOf({60, 45}).toPoint(), at.toPoint());
        // 0 puts the page back as fitted.
        view.canvas()->setFocus();
        QTest::keyClick(view.canvas(), Qt::Key_0);
        QCOMPARE(view.canvas()->zoom(), 1.0);
        QCOMPARE(view.canvas()->imageRect().width(), fitted);
    }

    void purposesAndConfirmation() {
        Fixture f;
        const Map::Sheet sheet =
            sheetFor({Map::Purpose::plan, Map::Purpose::profile, Map::Purpose::reference}, true);
        f.open(sheet, pngBytes(40, 40), "p.png");
        VizuAtlasMapPageView view(f.model, sheet, {}, {});
        QVERIFY(!f.model.purpose); // the default purpose is not preselected
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse"));
        // Profile may be chosen but leads nowhere in the wizard: a note appears and the use button
        // stays absent, not merely disabled.
        child<QPushButton>(&view, "atlasMapPurpose-profile")->click();
        settle();
        QVERIFY(child<QLabel>(&view, "atlasMapReferenceOnly"));
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse"));
        child<QPushButton>(&view, "atlasMapPurpose-plan")->click();
        settle();
        QVERIFY(child<QPushButton>(&view, "atlasMapPurpose-plan")->property("chosen").toBool());
        // The purposes exclude each other, so choosing plan must take the mark off profile.
        QVERIFY(!child<QPushButton>(&view, "atlasMapPurpose-profile")->property("chosen").toBool());
        // This sheet asks for a confirmation, so the button now exists but stays disabled until
        // the box is ticked.
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse")->isEnabled());
        child<QCheckBox>(&view, "atlasMapConfirm")->setChecked(true);
        settle();
        QVERIFY(f.model.confirmed);
        QVERIFY(child<QPushButton>(&view, "atlasMapUse")->isEnabled());
        child<QPushButton>(&view, "atlasMapPurpose-reference")->click();
        settle();
        // Changing the purpose withdraws the confirmation. Going back to plan below therefore
        // finds the button disabled again, and an old tick cannot carry over.
        QVERIFY(!f.model.confirmed);
        child<QPushButton>(&view, "atlasMapPurpose-plan")->click();
        settle();
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse")->isEnabled());
    }

    // The sheet lists profile only, so neither the plan choice nor the use button exists, and
    // calling usePage directly must not bring the button up.
    void sheetWithoutPlanPurposeNeverHandsOver() {
        Fixture f;
        const Map::Sheet sheet = sheetFor({Map::Purpose::profile});
        f.open(sheet, pngBytes(40, 40), "p.png");
        VizuAtlasMapPageView view(f.model, sheet, {}, {});
        QVERIFY(!child<QPushButton>(&view, "atlasMapPurpose-plan"));
        view.usePage(); // the model still serves a plan; the screen never offers it
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse"));
    }

    void handOverCropsAndClosesTheAtlas() {
        Fixture f;
        const Map::Sheet sheet = sheetFor({Map::Purpose::plan});
        f.open(sheet, pngBytes(100, 80), "h.png");
        int atlasClosed = 0;
        std::vector<VizuPhotoPlanPreset> presets;
        // Keeps the close function given to the wizard, so the test can end the wizard later the
        // way the wizard itself would.
        std::function<void()> closeWizard;
        VizuAtlasMapPageView view(
            f.model, sheet,
            [&](const VizuPhotoPlanPreset& preset, std::function<void()> close, QWidget* parent) {
                presets.push_back(preset);
                closeWizard = close;
                // The label stands in for the wizard and belongs to the parent it is given, so Qt
                // deletes it.
                return new QLabel("wizard", parent);
            },
            [&] { ++atlasClosed; });
        // The use button appears only once plan is chosen; this sheet needs no confirmation.
        view.choosePurpose(Map::Purpose::plan);
        settle();
        view.tapAt({10, 10});
        settle();
        child<QPushButton>(&view, "atlasMapUse")->click(); // one corner: the whole page
        QCOMPARE(presets.size(), std::size_t(1));
        QCOMPARE(presets[0].image.width, std::int64_t(100));
        QVERIFY(!presets[0].source.crop);
        QCOMPARE(presets[0].source.planId, std::string("plan-1"));
        QCOMPARE(presets[0].source.purpose, std::string("plan"));
        QCOMPARE(presets[0].offers.size(), std::size_t(1));
        QVERIFY(view.wizardSheet() && view.wizard());
        view.dismissWizard(); // dismissed from outside: the atlas stays
        QVERIFY(!view.wizard());
        QCOMPARE(atlasClosed, 0);

        // The corner at (10, 10) outlived the dismissed wizard, so this tap completes the crop
        // from there to (60, 50).
        view.tapAt({60, 50});
        settle();
        child<QPushButton>(&view, "atlasMapUse")->click();
        QCOMPARE(presets.size(), std::size_t(2));
        QVERIFY(presets[1].source.crop.has_value());
        // The crop covers roughly 50 by 40 of the 100 by 80 page. The test asks only that both
        // sides have shrunk, which leaves rounding at the edges open.
        QVERIFY(presets[1].image.width < 100 && presets[1].image.height < 80);
        closeWizard();
        QVERIFY(!view.wizard());
        // Closing through the wizard's own function also closes the atlas, exactly once, unlike
        // the dismissal above, which left the count at 0.
        QCOMPARE(atlasClosed, 1);
    }

    // Walks through the three steps of a load: begin on the main thread, run on a worker, finish
    // on the main thread. It builds its own repo because the fixture has no reader for bundled
    // resources.
    void offMainLoadFromTheResourcesFeedsTheView() {
        QTemporaryDir dir;
        const std::string png = pngBytes(30, 20);
        auto repo = std::make_shared<ostrakel::VizuAtlasMapRepo>(
            dir.path().toStdString(), nullptr, nullptr,
            [png](const std::string& name) -> std::optional<std::string> {
                return name == "north.png" ? std::optional(png) : std::nullopt;
            });
        ostrakel::VizuAtlasMapModel model(repo);
        Map::Sheet sheet = sheetFor({Map::Purpose::plan});
        sheet.bundledFile = "north.png";
        model.choose(sheet);
        auto job = model.beginLoad(false);
        QVERIFY(job);
        ostrakel::VizuAtlasMapLoaded result;
        std::thread worker([&] { result = job->run(); });
        // Joining first means the worker has finished writing the result before the main thread
        // reads it.
        worker.join();
        // The token goes back with the result, so the model can tell which load it belongs to.
        model.finishLoad(job->token, result);
        QVERIFY(model.shown());
        VizuAtlasMapPageView view(model, sheet, {}, {});
        QVERIFY(!child<QLabel>(&view, "atlasMapCached"));
        QVERIFY(view.canvas());
    }

    void languageChangeRedraws() {
        Fixture f;
        // Two pages are needed here, since a single page would have no next button to read the
        // text from.
        f.open(sheetFor({Map::Purpose::plan}), pdfBytes(2), "two.pdf");
        VizuAtlasMapPageView view(f.model, sheetFor({Map::Purpose::plan}), {}, {});
        view.choosePurpose(Map::Purpose::plan);
        settle();
        QVERIFY(child<QPushButton>(&view, "atlasMapUse")->isEnabled());
        // Language changes redraw with the new texts.
        ostrakel::I18n::setLanguage("de");
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the change at once, so the new text can be read without settling
        // first.
        QCoreApplication::sendEvent(&view, &change);
        QCOMPARE(child<QPushButton>(&view, "atlasMapNext")->text().toStdString(),
                 Map::Text::text("PAGE_NEXT"));
    }

    void aPageThatFailsHidesTheCanvasButKeepsThePageRow() {
        Fixture f;
        const Map::Sheet sheet = sheetFor({Map::Purpose::plan});
        f.open(sheet, pdfBytes(2), "two.pdf");
        f.model.setPurpose(Map::Purpose::plan);
        // Begins a draw and finishes it without an image, which puts the model in the state of a
        // failed page without needing a damaged file.
        auto draw = f.model.beginDraw(2);
        QVERIFY(draw);
        f.model.finishDraw(*draw, std::nullopt);
        VizuAtlasMapPageView view(f.model, sheet, {}, {});
        QVERIFY(!view.canvas());
        QVERIFY(child<QPushButton>(&view, "atlasMapNext"));
        QVERIFY(!child<QPushButton>(&view, "atlasMapUse")->isEnabled());
        // Calling the action directly, past the disabled button, must not open a wizard either.
        view.usePage();
        QVERIFY(!view.wizard());
        // The page row has to stay usable after a failure, since it is the way back: a draw that
        // succeeds brings the canvas back.
        child<QPushButton>(&view, "atlasMapNext")->click();
        QTRY_VERIFY(f.model.shown().has_value());
        settle();
        QVERIFY(view.canvas());
    }

    void snapshots() {
        for (const char* lang : {"en", "de"}) {
            // Set before the view is built, so its texts are in this language from the start.
            ostrakel::I18n::setLanguage(lang);
            Fixture f;
            const Map::Sheet sheet = sheetFor(
                {Map::Purpose::plan, Map::Purpose::profile, Map::Purpose::reference}, true);
            f.open(sheet, pdfBytes(2), "s.pdf");
            // With plan chosen on a sheet that needs a confirmation, the picture also shows the
            // check box and the use button.
            f.model.setPurpose(Map::Purpose::plan);
            VizuAtlasMapPageView view(f.model, sheet, {}, {});
            view.tapAt({40, 40});
            view.tapAt({200, 260});
            settle();
            snapshot(view, QString("map-page-%1").arg(lang));
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasMapPageViewTest)
} // namespace trevanor::tests::vizu_atlas_map_page_view_test
#include "vizu_atlas_map_page_view_test.moc"
