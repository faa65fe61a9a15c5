// The board's data cache, point picking with manual jumps, and backdrop import, loading and
// two-tap calibration.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"

#include "board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace trevanor::tests::vizu_board_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
namespace B = ostrakel::VizuBackdrop;

namespace {

const ostrakel::Uuid& planId() {
    static const auto id = *ostrakel::Uuid::parse("11111111-1111-4111-8111-111111111111");
    return id;
}

/// Plan map: 2 drawing units a metre, y up; A (0, 0) m, B (10, 0) m, C (0, 10) m.
/// Section: 1 unit a metre across, 2 down from 5; A (0, 0) m, B (50, 20) m.
VizuBoardData calibrationData() {
    auto data = boardData();
    data.views.planGeo =
        ostrakel::VizuHit::Geo{{2, 10, -2, 100}, {{0, 10, 100}, {1, 30, 100}, {2, 10, 80}}};
    data.views.sectionGeo =
        ostrakel::VizuHit::Geo{{1, 0, 2, 5}, {{0, 0, 5}, {1, 50, 45}, {2, 50, 5}}};
    return data;
}

/// Half size, shifted 5 across: a picture pixel (u, v) lies at drawing (u / 2 + 5, v / 2).
VizuBackdropState halfSize() {
    VizuBackdropState state;
    state.image = QImage(400, 400, QImage::Format_RGB32);
    state.image.fill(Qt::gray);
    state.fit = B::Affine{0.5, 0.5, 0, 5, 0};
    return state;
}

QPointF drawingOfPixel(double u, double v) {
    return {u / 2 + 5, v / 2};
}

QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void expectMat(const B::Mat& got, const B::Mat& want, const char* name) {
    const double g[] = {got.a, got.b, got.c, got.d, got.e, got.f};
    const double w[] = {want.a, want.b, want.c, want.d, want.e, want.f};
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(
            std::abs(g[i] - w[i]) < 1e-9,
            qPrintable(
                QString("%1: entry %2 is %3, wanted %4").arg(name).arg(i).arg(g[i]).arg(w[i])));
    }
}

QString note(const VizuBoardUI& ui) {
    return QString::fromStdString(ui.fields().note.value_or(""));
}

QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

class VizuBoardTest : public QObject {
    Q_OBJECT

private slots:
    void shownWithoutTrackHasNothingToShow() {
        auto failed = boardSample().result;
        failed.error = "no gas";
        VizuShown broken(boardSample().input, failed, std::nullopt);
        // The result is fine but the input carries no cave plan.
        VizuShown noCave(PlanInput::sampleTech(), boardSample().result, std::nullopt);
        for (auto* shown : {&broken, &noCave}) {
            QVERIFY(!shown->track());
            QVERIFY(shown->reds().empty());
            QVERIFY(shown->summary().empty());
            QVERIFY(!shown->views(12, false));
            QVERIFY(!shown->views(12, true));
            QCOMPARE(shown->cachedViews(), std::size_t{0});
            QVERIFY(!VizuBoardData::of(*shown, 0, false));
        }
    }

    void shownCachesViewsAndEmptiesPastForty() {
        VizuShown shown(boardSample().input, boardSample().result, std::nullopt);
        QVERIFY(shown.track());
        const auto whole = shown.views(12, false);
        QVERIFY(whole && (whole->plan || whole->section));
        QCOMPARE(shown.views(30, false), whole);
        QCOMPARE(shown.cachedViews(), std::size_t{1});
        QCOMPARE(shown.views(std::nan(""), true), whole); // no diver at a time that is no number
        QCOMPARE(shown.cachedViews(), std::size_t{1});
        const auto atTwelve = shown.views(12, true);
        QCOMPARE(shown.views(12, true), atTwelve);
        QCOMPARE(shown.cachedViews(), std::size_t{2});
        for (int t = 0; t < 39; ++t) {
            shown.views(100 + t, true);
        }
        QCOMPARE(shown.cachedViews(), std::size_t{41});
        shown.views(12, true); // cached: nothing is dropped
        QCOMPARE(shown.cachedViews(), std::size_t{41});
        shown.views(500, true);
        QCOMPARE(shown.cachedViews(), std::size_t{1});
    }

    void boardDataClampsItsTime() {
        VizuShown shown(boardSample().input, boardSample().result, std::nullopt);
        const auto late = VizuBoardData::of(shown, 1e9, true);
        QVERIFY(late);
        QVERIFY(late->total >= 0.1);
        QCOMPARE(late->state.timeMin, shown.track()->at(late->total).timeMin);
    }

    void pickSelectsOrAddsTheJump() {
        struct Case {
            const char* name;
            std::optional<int> jumpFrom;
            std::optional<int> selected;
            std::optional<int> picked;
            bool edits;
            std::optional<int> jumpAfter;
            std::optional<int> selectedAfter;
        };
        const Case cases[] = {
            {"no jump: selects", {}, 1, 3, false, {}, 3},
            {"no jump: none clears", {}, 1, {}, false, {}, {}},
            {"jump: its own start changes nothing", 1, 1, 1, false, 1, 1},
            {"jump: none changes nothing", 1, 1, {}, false, 1, 1},
            {"jump: another point adds it", 1, 1, 3, true, {}, 3},
        };
        for (const auto& c : cases) {
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            ui.change([&](VizuBoardUI::Fields& f) {
                f.jumpFrom = c.jumpFrom;
                f.selected = c.selected;
            });
            int edits = 0;
            PlanInput edited = boardSample().input;
            VizuBoardActions actions;
            actions.edit = [&](const VizuBoardActions::Transform& t) {
                ++edits;
                edited = t(edited);
            };
            VizuBoard::pick(c.picked, ui, actions);
            QVERIFY2(edits == (c.edits ? 1 : 0), c.name);
            QVERIFY2(ui.fields().jumpFrom == c.jumpAfter, c.name);
            QVERIFY2(ui.fields().selected == c.selectedAfter, c.name);
            if (c.edits) {
                const auto& jumps = edited.vizu->manualJumps;
                QVERIFY2(jumps && jumps->size() == 1, c.name);
            }
        }
    }

    void fittedImageIsCentredWhole() {
        const auto state =
            VizuBackdropState::fitted(QImage(4000, 3000, QImage::Format_Mono), 1000, 500);
        QVERIFY(std::abs(state.fit.sx - 500.0 / 3000) < 1e-12);
        QCOMPARE(state.fit.sy, state.fit.sx);
        QVERIFY(std::abs(state.fit.tx - (1000 - 4000 * 500.0 / 3000) / 2) < 1e-9);
        QCOMPARE(state.fit.ty, 0.0);
        QVERIFY(!state.calibrated && !state.world && !state.pts);
    }

    void calibrationFromTwoTaps_data() {
        QTest::addColumn<bool>("section");
        QTest::addColumn<int>("b");
        QTest::addColumn<QPointF>("p2");
        QTest::addColumn<QVariantList>("world");
        // Plan, B east of A: 100 pixels = 10 m, no turn; y flips because the map's y is up.
        QTest::newRow("plan east")
            << false << 1 << QPointF(200, 200) << QVariantList{0.1, 0.0, 0.0, -0.1, -10.0, 20.0};
        // Plan, C north of A: the same picks now turn the picture a quarter.
        QTest::newRow("plan north")
            << false << 2 << QPointF(200, 200) << QVariantList{0.0, 0.1, 0.1, 0.0, -20.0, -10.0};
        // Section: 100 pixels = 50 m along, 40 pixels = 20 m down.
        QTest::newRow("section") << true << 1 << QPointF(110, 50)
                                 << QVariantList{0.5, 0.0, 0.0, 0.5, -5.0, -5.0};
    }

    void calibrationFromTwoTaps() {
        QFETCH(bool, section);
        QFETCH(int, b);
        QFETCH(QPointF, p2);
        QFETCH(QVariantList, world);
        const QPointF p1 = section ? QPointF(10, 10) : QPointF(100, 200);
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.open(planId(), false);
        const auto data = calibrationData();
        QVERIFY(store.store(planId(), section, halfSize().image));
        ui.change([&](VizuBoardUI::Fields& f) {
            (section ? f.sectionBackdrop : f.planBackdrop) = halfSize();
            f.calib = VizuCalib{section, 1, std::nullopt, 0, b};
        });
        const auto t1 = drawingOfPixel(p1.x(), p1.y());
        VizuBoard::calibTap(!section, t1.x(), t1.y(), data, ui, &store); // the other map
        QCOMPARE(ui.fields().calib->step, 1);
        VizuBoard::calibTap(section, t1.x(), t1.y(), data, ui, &store);
        QCOMPARE(ui.fields().calib->step, 2);
        QCOMPARE(*ui.fields().calib->first, p1);
        QVERIFY(!ui.fields().note);
        const auto t2 = drawingOfPixel(p2.x(), p2.y());
        VizuBoard::calibTap(section, t2.x(), t2.y(), data, ui, &store);

        QVERIFY(!ui.fields().calib);
        QCOMPARE(note(ui), text(2725));
        const auto& shown = section ? ui.fields().sectionBackdrop : ui.fields().planBackdrop;
        QVERIFY(shown && shown->calibrated && shown->world);
        QCOMPARE(shown->fit, halfSize().fit);
        const B::Mat want{world[0].toDouble(), world[1].toDouble(), world[2].toDouble(),
                          world[3].toDouble(), world[4].toDouble(), world[5].toDouble()};
        expectMat(*shown->world, want, "world");
        const auto& pts = *shown->pts;
        QCOMPARE(QPointF(pts.p1x, pts.p1y), p1);
        QCOMPARE(QPointF(pts.p2x, pts.p2y), p2);
        if (section) {
            QVERIFY(!pts.realDistanceM);
            QCOMPARE(*pts.realDxM, 50.0);
            QCOMPARE(*pts.realDyM, 20.0);
        } else {
            QCOMPARE(*pts.realDistanceM, 10.0);
            QVERIFY(!pts.realDxM && !pts.realDyM);
        }
        QCOMPARE(pts.pointA, std::optional(data.vizu.points[0].id));
        const auto idB = static_cast<std::size_t>(b) < data.vizu.points.size()
                             ? std::optional(data.vizu.points[static_cast<std::size_t>(b)].id)
                             : std::nullopt;
        QCOMPARE(pts.pointB, idB);

        // Stored: a fresh board reads the same calibration back.
        VizuBoardUI again(defaults);
        again.open(planId(), false);
        VizuBoard::loadBackdrops(data, again, &store);
        const auto& loaded = section ? again.fields().sectionBackdrop : again.fields().planBackdrop;
        QVERIFY(loaded && loaded->calibrated);
        expectMat(*loaded->world, want, "loaded");
        QCOMPARE(loaded->pts, shown->pts);
    }

    void calibrationWritesItsMetadata() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.open(planId(), false);
        const auto data = calibrationData();
        ui.change([&](VizuBoardUI::Fields& f) {
            f.planBackdrop = halfSize();
            f.calib = VizuCalib{false, 2, QPointF(100, 200), 0, 1};
        });
        const auto t2 = drawingOfPixel(200, 200);
        VizuBoard::calibTap(false, t2.x(), t2.y(), data, ui, &store);
        const auto meta = store.loadMeta(planId(), false);
        QVERIFY(meta);
        QCOMPARE(meta->mat(), *ui.fields().planBackdrop->world);
        QCOMPARE(meta->pts, ui.fields().planBackdrop->pts);
    }

    void calibrationThatCannotBeMade() {
        struct Case {
            const char* name;
            bool section;
            VizuCalib calib;
            QPointF tap; ///< picture pixel
            bool backdrop;
            bool framed;
            std::optional<int> note;
        };
        const Case cases[] = {
            {"the same point twice",
             false,
             {false, 2, QPointF(100, 200), 0, 0},
             QPointF(200, 200),
             true,
             true,
             2726},
            {"the same tap twice",
             false,
             {false, 2, QPointF(100, 200), 0, 1},
             QPointF(100, 200),
             true,
             true,
             2726},
            {"section points level",
             true,
             {true, 2, QPointF(10, 10), 0, 2},
             QPointF(110, 50),
             true,
             true,
             2726},
            {"section taps level",
             true,
             {true, 2, QPointF(10, 10), 0, 1},
             QPointF(110, 10),
             true,
             true,
             2726},
            {"a map frame without scale",
             false,
             {false, 2, QPointF(100, 200), 0, 1},
             QPointF(200, 200),
             true,
             false,
             2726},
            {"a point past the end",
             false,
             {false, 2, QPointF(100, 200), 0, 3},
             QPointF(200, 200),
             true,
             true,
             std::nullopt},
            {"no first tap",
             false,
             {false, 2, std::nullopt, 0, 1},
             QPointF(200, 200),
             true,
             true,
             std::nullopt},
            {"no backdrop",
             false,
             {false, 2, QPointF(100, 200), 0, 1},
             QPointF(200, 200),
             false,
             true,
             std::nullopt},
        };
        for (const auto& c : cases) {
            ostrakel::MemorySettings defaults;
            VizuBoardUI ui(defaults);
            ui.open(planId(), false);
            auto data = calibrationData();
            if (!c.framed) {
                data.views.planGeo->frame.sx = 0;
            }
            ui.change([&](VizuBoardUI::Fields& f) {
                if (c.backdrop) {
                    (c.section ? f.sectionBackdrop : f.planBackdrop) = halfSize();
                }
                f.calib = c.calib;
            });
            const auto t = drawingOfPixel(c.tap.x(), c.tap.y());
            VizuBoard::calibTap(c.section, t.x(), t.y(), data, ui, nullptr);
            QVERIFY2(!ui.fields().calib, c.name);
            QVERIFY2(note(ui) == (c.note ? text(*c.note) : QString()), c.name);
            const auto& kept = c.section ? ui.fields().sectionBackdrop : ui.fields().planBackdrop;
            QVERIFY2(kept.has_value() == c.backdrop, c.name);
            QVERIFY2(!kept || (!kept->calibrated && !kept->world), c.name);
        }
    }

    void ingestWithoutPlanDoesNothing() {
        QTemporaryDir dir;
        auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        QSignalSpy changed(&ui, &VizuBoardUI::changed);
        VizuBoard::ingest(false, png(40, 30), boardData(), ui, store);
        trevanor::workPool().waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void ingestPlacesTheImageOrSaysItCannot_data() {
        QTest::addColumn<int>("bytes"); // 0: none, -1: too many, else a PNG of that width
        QTest::addColumn<bool>("section");
        QTest::addColumn<int>("note");
        QTest::newRow("plan picture") << 400 << false << 2756;
        QTest::newRow("section picture") << 400 << true << 2756;
        QTest::newRow("no bytes") << 0 << false << 2755;
        QTest::newRow("40,000,001 bytes") << -1 << false << 2755;
    }

    void ingestPlacesTheImageOrSaysItCannot() {
        QFETCH(int, bytes);
        QFETCH(bool, section);
        QFETCH(int, note);
        QTemporaryDir dir;
        auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.open(planId(), false);
        const auto data = boardData();
        std::optional<QByteArray> given;
        if (bytes > 0) {
            given = png(bytes, 300);
        } else if (bytes < 0) {
            given = QByteArray(40'000'001, 'x');
        }
        VizuBoard::ingest(section, given, data, ui, store);
        QTRY_VERIFY(ui.fields().note.has_value());
        QCOMPARE(vizu_board_test::note(ui), text(note));
        const auto& placed = section ? ui.fields().sectionBackdrop : ui.fields().planBackdrop;
        QCOMPARE(placed.has_value(), note == 2756);
        if (placed) {
            const auto& drawing = section ? *data.views.section : *data.views.plan;
            const double s = std::min(drawing.width / 400, drawing.height / 300);
            QVERIFY(std::abs(placed->fit.sx - s) < 1e-9);
            QVERIFY(std::abs(placed->fit.tx - (drawing.width - 400 * s) / 2) < 1e-9);
            QVERIFY(!placed->calibrated && !placed->world);
            QVERIFY(store->loadImage(planId(), section));
        }
    }

    void ingestForAPlanLeftBehindIsDropped() {
        QTemporaryDir dir;
        auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
        ostrakel::MemorySettings defaults;
        auto ui = std::make_unique<VizuBoardUI>(defaults);
        ui->open(planId(), false);
        VizuBoard::ingest(false, png(40, 30), boardData(), *ui, store);
        ui->open(*ostrakel::Uuid::parse("22222222-2222-4222-8222-222222222222"), false);
        trevanor::workPool().waitForDone();
        QTest::qWait(50);
        QVERIFY(!ui->fields().planBackdrop && !ui->fields().note);
        // A board that is gone is never written to.
        VizuBoard::ingest(false, png(40, 30), boardData(), *ui, store);
        ui.reset();
        trevanor::workPool().waitForDone();
        QTest::qWait(50);
    }

    void loadFillsOnlyEmptySlots() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(store.store(planId(), false, picture));
        QVERIFY(store.store(planId(), true, picture));
        const auto data = boardData();

        ostrakel::MemorySettings defaults;
        VizuBoardUI withoutPlan(defaults);
        VizuBoard::loadBackdrops(data, withoutPlan, &store);
        QVERIFY(!withoutPlan.fields().planBackdrop && !withoutPlan.fields().sectionBackdrop);

        VizuBoardUI ui(defaults);
        ui.open(planId(), false);
        ui.change([](VizuBoardUI::Fields& f) { f.planBackdrop = halfSize(); });
        VizuBoard::loadBackdrops(data, ui, &store);
        QCOMPARE(ui.fields().planBackdrop->fit, halfSize().fit); // kept
        QVERIFY(ui.fields().sectionBackdrop);
        QCOMPARE(ui.fields().sectionBackdrop->image.size(), QSize(64, 48));
        QVERIFY(!ui.fields().sectionBackdrop->calibrated);
    }
};

TREVANOR_QT_MAIN(VizuBoardTest)
} // namespace trevanor::tests::vizu_board_test
#include "vizu_board_test.moc"
