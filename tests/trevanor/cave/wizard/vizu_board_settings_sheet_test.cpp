// The board settings sheet: its rows, the photo import, calibration start, rotation, removal
// and closing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_board_settings_sheet.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_board_settings_sheet_test {

using namespace trevanor;
using namespace trevanor::tests;
using Picked = VizuBoardSettingsSheet::Picked;

namespace {

// The id is parsed once, on the first call, and the same object is handed out afterwards. Tests
// open the board under this id and use it for the store too, so a file saved by a test is the one
// the sheet finds.
const ostrakel::Uuid& planId() {
    static const auto id = *ostrakel::Uuid::parse("11111111-1111-4111-8111-111111111111");
    return id;
}

/// Left half red, right half blue.
QImage halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < h; ++y) {
        // Integer division sets the border: with w = 40, columns 0 to 19 turn red and 20 to 39
        // stay blue. An odd width leaves the middle column blue.
        for (int x = 0; x < w / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return image;
}

QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

// A missing note and an empty one both read as an empty string here, so a test that must tell them
// apart looks at fields().note itself.
QString note(const VizuBoardUI& ui) {
    return QString::fromStdString(ui.fields().note.value_or(""));
}

/// A board with its state, a store in a scratch folder and a sheet over them.
struct Rig {
    // Declared first because the store below is built from its path. Members go in reverse order,
    // so the folder is deleted after the sheet and the rig's own hold on the store are gone.
    QTemporaryDir dir;
    std::shared_ptr<VizuBackdropStore> store =
        std::make_shared<VizuBackdropStore>(dir.path().toStdString());
    // Must stand before ui, which is constructed from it.
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};
    VizuBoardData data = boardData();
    // Last member, hence destroyed first: the sheet is built over data and ui, and both still
    // exist while it is torn down.
    std::unique_ptr<VizuBoardSettingsSheet> sheet;

    // Without withPlan no plan id is opened, which is the case where import and rotation have
    // nothing to work for. Without withSection the board has no section drawing, so place(true,
    // ...) must not be called on such a rig.
    explicit Rig(bool withPlan, bool withSection = true) {
        if (withPlan) {
            ui.open(planId(), false);
        }
        if (!withSection) {
            data.views.section.reset();
        }
        // Starts as it would be with the sheet open, so that the closing tests can see the flag
        // fall.
        ui.change([](VizuBoardUI::Fields& f) { f.settingsOpen = true; });
    }

    VizuBoardSettingsSheet& open() {
        // The sheet gets the rig's own store, so tests can check through rig.store what the sheet
        // saved or removed. A second call would replace the first sheet.
        sheet = std::make_unique<VizuBoardSettingsSheet>(data, ui, VizuBoardActions{{}, store});
        sheet->show();
        return *sheet;
    }

    // The picture lands in the folder the store uses as well. A test that lists the folder
    // afterwards therefore has to expect picked.png beside whatever the store wrote.
    QString pngFile(int w, int h) {
        const QString path = dir.filePath(QStringLiteral("picked.png"));
        halves(w, h).save(path, "PNG");
        return path;
    }

    // Sets the shown photo in the board state and leaves the store alone. Tests that need the
    // photo on disk too call store->store themselves; rotateWithoutStoredPhotoKeepsTheShownOne
    // relies on the difference. The view's drawing must exist, since its size is what the photo is
    // fitted to.
    void place(bool section, const QImage& image) {
        const auto& drawing = section ? *data.views.section : *data.views.plan;
        auto state = VizuBackdropState::fitted(image, drawing.width, drawing.height);
        ui.change([&](VizuBoardUI::Fields& f) {
            (section ? f.sectionBackdrop : f.planBackdrop) = state;
        });
    }

    // Both rows use the same button names, so the search goes through the row's box first.
    // Searching the sheet directly could return the other view's button. The result is null if the
    // row or the button is absent.
    QPushButton* button(bool section, const char* name) {
        auto* box = sheet->findChild<QWidget*>(section ? "vizu.photo.section" : "vizu.photo.plan");
        return box ? box->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }

    // isVisibleTo asks whether the button would show if the sheet did, so the answer does not
    // depend on the sheet being on screen. A missing button counts as not shown.
    bool shown(bool section, const char* name) {
        auto* b = button(section, name);
        return b && b->isVisibleTo(sheet.get());
    }
};

// Waits for the jobs on the pool first, so that what they posted to this thread is already queued
// when the events are processed. The second pass picks up events that the first one posted.
void settle() {
    trevanor::workPool().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class VizuBoardSettingsSheetTest : public QObject {
    Q_OBJECT

private slots:
    void pickerOpensOnEveryImageTypeItReads() {
        const QStringList filters = VizuBoardSettingsSheet::imageFilters();
        QVERIFY(filters.size() > 1);
        // The filter the dialog starts with shows PNG and JPEG photos, not BMP alone.
        QVERIFY(filters.first().contains(QStringLiteral("*.png")));
        QVERIFY(filters.first().contains(QStringLiteral("*.jpg")));
        QVERIFY(filters.first().contains(QStringLiteral("*.bmp")));
        QVERIFY(!filters.first().contains(QStringLiteral("IMAGES_ALL")));
    }

    void rowsFollowTheDrawingsAndTheBackdrops() {
        Rig rig(true, false);
        rig.open();
        QVERIFY(!rig.sheet->findChild<QWidget*>("vizu.photo.section"));
        QVERIFY(rig.shown(false, "vizu.photo.file"));
        for (const char* name : {"vizu.photo.calibrate", "vizu.photo.rotate", "vizu.photo.clear"}) {
            QVERIFY2(!rig.shown(false, name), name);
        }
        // The label exists while it is hidden, and the same pointer is used again after the
        // changes below. The sheet therefore has to update its note row in place, not rebuild it.
        auto* noteRow = rig.sheet->findChild<QLabel*>("vizu.photo.note");
        QVERIFY(noteRow && !noteRow->isVisibleTo(rig.sheet.get()));

        // The sheet is already open here and is not told anything directly: the rows have to
        // follow from the change of the board state.
        rig.place(false, halves(40, 30));
        rig.ui.change([](VizuBoardUI::Fields& f) { f.note = "a word"; });
        for (const char* name : {"vizu.photo.calibrate", "vizu.photo.rotate", "vizu.photo.clear"}) {
            QVERIFY2(rig.shown(false, name), name);
        }
        QVERIFY(noteRow->isVisibleTo(rig.sheet.get()));
        QCOMPARE(noteRow->text(), QStringLiteral("a word"));
    }

    void closingClearsTheOpenFlag_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("close button") << true;
        QTest::newRow("escape") << false;
    }

    // Both ways out must do two things: clear the flag in the shared state and hide the sheet.
    // Doing one alone would leave state and window disagreeing.
    void closingClearsTheOpenFlag() {
        QFETCH(bool, button);
        Rig rig(true);
        rig.open();
        if (button) {
            auto* close = rig.sheet->findChild<QPushButton*>("vizu.settings.close");
            QVERIFY(close);
            QCOMPARE(close->text(), text(420));
            close->click();
        } else {
            QTest::keyClick(rig.sheet.get(), Qt::Key_Escape);
        }
        QVERIFY(!rig.ui.fields().settingsOpen);
        QVERIFY(!rig.sheet->isVisible());
    }

    void importWithoutPlanDoesNothing() {
        Rig rig(false);
        rig.open();
        const QString path = rig.pngFile(40, 30);
        rig.sheet->setChooser([&](QWidget*) { return std::optional<Picked>(Picked{path}); });
        // Created after open(), so changes made while the rig was set up are not counted.
        QSignalSpy changed(&rig.ui, &VizuBoardUI::changed);
        rig.button(false, "vizu.photo.file")->click();
        settle();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!rig.sheet->importFor());
        QVERIFY(!rig.ui.fields().planBackdrop);
        // The picked file is still alone in the folder: without a plan id nothing was written to
        // the store.
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{"picked.png"});
    }

    void pickedImageBecomesTheViewsBackdrop_data() {
        QTest::addColumn<bool>("section");
        QTest::newRow("plan") << false;
        QTest::newRow("section") << true;
    }

    void pickedImageBecomesTheViewsBackdrop() {
        QFETCH(bool, section);
        Rig rig(true);
        rig.open();
        const QString path = rig.pngFile(40, 30);
        // Filled from inside the chooser, the one moment when importFor() names the view being
        // imported. By the time click() returns, it has to be empty again.
        std::optional<bool> during;
        rig.sheet->setChooser([&](QWidget*) {
            during = rig.sheet->importFor();
            return std::optional<Picked>(Picked{path});
        });
        rig.button(section, "vizu.photo.file")->click();
        QCOMPARE(during, std::optional<bool>(section));
        QVERIFY(!rig.sheet->importFor());
        // The result comes after the click has returned, so the test keeps the event loop turning
        // until the note appears. The photo is expected to be in place together with it.
        QTRY_VERIFY(rig.ui.fields().note.has_value());
        QCOMPARE(note(rig.ui), text(2756));
        const auto& mine = section ? rig.ui.fields().sectionBackdrop : rig.ui.fields().planBackdrop;
        const auto& other =
            section ? rig.ui.fields().planBackdrop : rig.ui.fields().sectionBackdrop;
        QVERIFY(mine && !other);
        QCOMPARE(mine->image.size(), QSize(40, 30));
        QVERIFY(rig.store->loadImage(planId(), section));
        QVERIFY(rig.shown(section, "vizu.photo.rotate"));
    }

    void pickerFailuresEndInANote_data() {
        QTest::addColumn<int>("kind"); // 0 picker error, 1 missing file, 2 closed picker
        QTest::addColumn<QString>("want");
        QTest::newRow("picker error") << 0 << text(2755);
        QTest::newRow("unreadable file") << 1 << text(2755);
        QTest::newRow("closed picker") << 2 << QString();
    }

    // Kind 0 returns a path with the error flag set, kind 1 the same missing path without the
    // flag, and kind 2 nothing. The first two must end in the same note, while a closed picker
    // leaves none.
    void pickerFailuresEndInANote() {
        QFETCH(int, kind);
        QFETCH(QString, want);
        Rig rig(true);
        rig.open();
        const QString missing = rig.dir.filePath("gone.png");
        rig.sheet->setChooser([&](QWidget*) -> std::optional<Picked> {
            if (kind == 2) {
                return std::nullopt;
            }
            return Picked{missing, kind == 0};
        });
        rig.button(true, "vizu.photo.file")->click();
        // For the closed picker the wanted empty note matches from the start, so the comparison
        // below would pass at once. Settling first gives a wrong, late note the time to show up.
        settle();
        QTRY_COMPARE(note(rig.ui), want);
        QVERIFY(!rig.sheet->importFor());
        QVERIFY(!rig.ui.fields().planBackdrop && !rig.ui.fields().sectionBackdrop);
        QVERIFY(QDir(rig.dir.path()).isEmpty());
    }

    void oversizedFileIsReadOnlyToTheLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(40'000'100));
        file.close();
        // The file has 40,000,100 bytes and 40,000,001 come back. One byte past 40,000,000 is
        // enough to tell that a file is too long without holding the rest in memory.
        const auto bytes = VizuBoardSettingsSheet::readPicture(path);
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), qsizetype{40'000'001});
        QVERIFY(!VizuBoardSettingsSheet::readPicture(dir.filePath("none.png")));
    }

    // The first calibration point is index 0, and b is the expected second one. A selection of 1
    // or 2 is taken as it is. With none, with 0, which would pair the point with itself, or with
    // 4, past the last index 3, the last point is used.
    void calibrateChoosesTheSecondPoint_data() {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<int>("b");
        // The sample line has four points.
        QTest::newRow("nothing selected") << -1 << 3;
        QTest::newRow("first point") << 0 << 3;
        QTest::newRow("second point") << 1 << 1;
        QTest::newRow("third point") << 2 << 2;
        QTest::newRow("past the line") << 4 << 3;
    }

    void calibrateChoosesTheSecondPoint() {
        QFETCH(int, selected);
        QFETCH(int, b);
        Rig rig(true);
        rig.place(false, halves(40, 30));
        rig.ui.change([&](VizuBoardUI::Fields& f) {
            f.selected = selected < 0 ? std::nullopt : std::optional<int>(selected);
        });
        rig.open();
        rig.button(false, "vizu.photo.calibrate")->click();
        const auto& calib = rig.ui.fields().calib;
        QVERIFY(calib);
        QCOMPARE(*calib, (VizuCalib{false, 1, std::nullopt, 0, b}));
    }

    void calibrateOnTheSectionDiscardsTheOldCalibration() {
        Rig rig(true);
        rig.place(true, halves(40, 30));
        rig.place(false, halves(40, 30));
        // Gives the section a calibration to lose. Its meta is saved below as well, and the plan
        // view gets one of its own to show that it is left alone.
        rig.ui.change([](VizuBoardUI::Fields& f) {
            f.sectionBackdrop->calibrated = true;
            f.sectionBackdrop->world = ostrakel::VizuBackdrop::Mat{2, 0, 0, 2, 1, 1};
            f.note = "old";
        });
        rig.store->store(planId(), true, halves(40, 30));
        rig.store->saveMeta(planId(), true, ostrakel::VizuBackdropFiles::Meta{});
        rig.store->saveMeta(planId(), false, ostrakel::VizuBackdropFiles::Meta{});
        rig.open();
        rig.button(true, "vizu.photo.calibrate")->click();
        const auto& f = rig.ui.fields();
        QVERIFY(f.calib && f.calib->section);
        QCOMPARE(f.mapMode, 1);
        QVERIFY(!f.settingsOpen && !f.note);
        // Starting a calibration closes the sheet by itself; the flag and the old note go in the
        // same step.
        QVERIFY(!rig.sheet->isVisible());
        QVERIFY(f.sectionBackdrop && !f.sectionBackdrop->calibrated && !f.sectionBackdrop->world);
        QVERIFY(!rig.store->loadMeta(planId(), true));
        QVERIFY(rig.store->loadMeta(planId(), false));
    }

    void rotateTurnsClockwiseAndDropsTheCalibration() {
        Rig rig(true);
        // Rotation needs the photo in the store, not just the shown one, so both are set up here.
        rig.store->store(planId(), false, halves(40, 30));
        rig.store->saveMeta(planId(), false, ostrakel::VizuBackdropFiles::Meta{});
        rig.place(false, halves(40, 30));
        rig.ui.change([](VizuBoardUI::Fields& f) { f.note = "old"; });
        rig.open();
        rig.button(false, "vizu.photo.rotate")->click();
        // The old note going away is the sign that the rotation has arrived. The turned image is
        // read right after it, so both have to change together.
        QTRY_VERIFY(!rig.ui.fields().note);
        const auto& turned = rig.ui.fields().planBackdrop;
        QVERIFY(turned);
        QCOMPARE(turned->image.size(), QSize(30, 40));
        // The red left half is now on top.
        QVERIFY(qRed(turned->image.pixel(15, 5)) > 200 && qBlue(turned->image.pixel(15, 5)) < 60);
        // A clockwise turn of the 40 x 30 picture moves old column x to new row x. Row 5 comes
        // from red column 5 and row 35 from blue column 35; a turn the other way would swap them.
        // The limits leave room for small colour changes.
        QVERIFY(qBlue(turned->image.pixel(15, 35)) > 200 && qRed(turned->image.pixel(15, 35)) < 60);
        QVERIFY(!rig.store->loadMeta(planId(), false));
        const auto stored = rig.store->loadImage(planId(), false);
        QVERIFY(stored && stored->size() == QSize(30, 40));
    }

    void rotateWithoutStoredPhotoKeepsTheShownOne() {
        Rig rig(true);
        rig.place(false, halves(40, 30));
        rig.open();
        rig.button(false, "vizu.photo.rotate")->click();
        QTRY_COMPARE(note(rig.ui), text(2755));
        QCOMPARE(rig.ui.fields().planBackdrop->image.size(), QSize(40, 30));
    }

    void rotateWithoutPlanDoesNothing() {
        Rig rig(false);
        // A photo can be shown without a plan id. The button is then there, but there is no stored
        // picture it could belong to.
        rig.place(false, halves(40, 30));
        rig.open();
        QSignalSpy changed(&rig.ui, &VizuBoardUI::changed);
        rig.button(false, "vizu.photo.rotate")->click();
        settle();
        QCOMPARE(changed.count(), 0);
    }

    void rotationForAPlanLeftBehindIsDropped() {
        Rig rig(true);
        rig.store->store(planId(), false, halves(40, 30));
        rig.place(false, halves(40, 30));
        rig.open();
        rig.button(false, "vizu.photo.rotate")->click();
        // Switches plans straight after the click, before the event loop has run again. The result
        // for the first plan then meets a board that shows another one.
        rig.ui.open(*ostrakel::Uuid::parse("22222222-2222-4222-8222-222222222222"), false);
        settle();
        // A little extra time, so that a result delivered late would be caught by the check below.
        QTest::qWait(50);
        QVERIFY(!rig.ui.fields().planBackdrop && !rig.ui.fields().note);
    }

    void removeLeavesTheOtherViewAlone() {
        Rig rig(true);
        for (const bool section : {false, true}) {
            rig.store->store(planId(), section, halves(40, 30));
            rig.store->saveMeta(planId(), section, ostrakel::VizuBackdropFiles::Meta{});
            rig.place(section, halves(40, 30));
        }
        rig.open();
        rig.button(false, "vizu.photo.clear")->click();
        // Checked without waiting: photo, stored image and meta of the plan view have to be gone
        // when click() returns.
        QVERIFY(!rig.ui.fields().planBackdrop && rig.ui.fields().sectionBackdrop);
        QVERIFY(!rig.store->loadImage(planId(), false) && !rig.store->loadMeta(planId(), false));
        QVERIFY(rig.store->loadImage(planId(), true) && rig.store->loadMeta(planId(), true));
        QVERIFY(!rig.shown(false, "vizu.photo.clear"));
    }

    void snapshot_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de");
    }

    void snapshot() {
        QFETCH(QString, language);
        // Set before the rig is built, because the note and the sheet's texts are taken in the
        // language that holds at that moment.
        ostrakel::tests::ScopedLanguage scoped(language.toStdString());
        Rig rig(true);
        rig.place(false, halves(40, 30));
        rig.ui.change([](VizuBoardUI::Fields& f) { f.note = ostrakel::I18n::text(2756); });
        rig.open();
        QVERIFY(QTest::qWaitForWindowExposed(rig.sheet.get()));
        QCOMPARE(rig.sheet->windowTitle(), QString::fromStdString(VizuUxText::text("PHOTO_TITLE")));
        const QImage shot = rig.sheet->grab().toImage();
        QVERIFY(!shot.isNull());
        // Pictures are written just when the variable names a folder. Otherwise the test checks
        // the title and that the sheet can be drawn.
        if (const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS"); !folder.isEmpty()) {
            QVERIFY(shot.save(QDir(folder).filePath("board-settings-" + language + ".png")));
        }
    }
};

TREVANOR_QT_MAIN(VizuBoardSettingsSheetTest)
} // namespace trevanor::tests::vizu_board_settings_sheet_test
#include "vizu_board_settings_sheet_test.moc"
