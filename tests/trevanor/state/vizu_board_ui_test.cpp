// The cave wizard's interface state: what a plan switch resets, and where a backdrop lies.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include "ostrakel/util/settings.hpp"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace trevanor::tests::vizu_board_ui_test {

using namespace trevanor;
using ostrakel::Uuid;
namespace B = ostrakel::VizuBackdrop;

namespace {

// Drives a VizuBoardUI through three opens of two plans and checks which fields fall back to their
// defaults and which survive, then checks a backdrop's matrices apart from any interface state.
// Between the first open and the repeated one, fillEverything gives the fields telling values, so
// a field that a switch keeps or drops against the rules shows in the checks after it. A spy on
// the changed signal runs beside the field checks and is cleared after the fill, so that it counts
// the opens alone.
const Uuid planA = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid planB = *Uuid::parse("22222222-2222-4222-8222-222222222222");

void fillEverything(VizuBoardUI& ui) {
    ui.change([](VizuBoardUI::Fields& f) {
        f.slateRequest = 3;
        f.selected = 2;
        f.aim = true;
        f.t = 12.5;
        f.views["board:p"] = VizuXform{2, {1, 1}, {100, 100}};
        f.mapMode = 2;
        f.cursor = ostrakel::VizuCursor::Position{1, 2, 3, 4};
        f.cursorView = true;
        f.jumpFrom = 1;
        f.calib = VizuCalib{true, 2, QPointF(1, 1), 0, 4};
        f.note = "calibrated";
        f.planBackdrop = VizuBackdropState::fitted(QImage(10, 10, QImage::Format_RGB32), 100, 100);
        f.sectionBackdrop = f.planBackdrop;
        f.settingsOpen = true;
        f.resetKey = 7;
        f.coachSeen = true;
        f.pointList = false;
        f.visited = {ostrakel::VizuSteps::Step::path};
        f.depthFor = 3;
        f.atlasOpen = true;
    });
}

void expectNear(const B::Mat& got, const B::Mat& want) {
    for (auto [g, w] : {std::pair{got.a, want.a},
                        {got.b, want.b},
                        {got.c, want.c},
                        {got.d, want.d},
                        {got.e, want.e},
                        {got.f, want.f}}) {
        // A failed check leaves only this helper: Qt Test records the failure against the running
        // test, and the caller goes on to its next line.
        QVERIFY2(std::abs(g - w) < 1e-9, qPrintable(QString("%1 vs %2").arg(g).arg(w)));
    }
}

} // namespace

class VizuBoardUITest : public QObject {
    Q_OBJECT

private slots:
    void coachFlagStartsFromTheDefaults() {
        ostrakel::MemorySettings defaults;
        QVERIFY(!VizuBoardUI(defaults).fields().coachSeen);
        defaults.setBool("vizuCoachSeen", true);
        // The flag is read by a newly built object; the one above was built before the key was set
        // and must report false.
        QVERIFY(VizuBoardUI(defaults).fields().coachSeen);
    }

    void openingAnotherPlanResetsOnlyThePlansPart() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        QSignalSpy changed(&ui, &VizuBoardUI::changed);
        ui.open(planA, false); // the first open always resets
        QCOMPARE(ui.fields().planId, std::optional(planA));
        QCOMPARE(changed.count(), 1);

        fillEverything(ui);
        changed.clear();
        // The fill left aim true and this call passes false, so aim staying true shows that the
        // argument is ignored for the plan already open.
        ui.open(planA, false); // the same plan: nothing, not even the aim tool
        QCOMPARE(changed.count(), 0);
        QVERIFY(ui.fields().aim);
        QVERIFY(ui.fields().planBackdrop.has_value());

        ui.open(planB, true);
        const auto& f = ui.fields();
        // One signal for the whole switch, however many fields it resets.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.planId, std::optional(planB));
        QVERIFY(!f.selected && !f.cursor && !f.cursorView && !f.jumpFrom && !f.calib && !f.note);
        QVERIFY(!f.planBackdrop && !f.sectionBackdrop && !f.depthFor && !f.atlasOpen);
        QVERIFY(f.aim); // the caller's default
        QCOMPARE(f.t, 0.0);
        QVERIFY(f.views.empty());
        QVERIFY(f.visited.empty());
        // Kept across plans.
        QCOMPARE(f.slateRequest, std::int64_t{3});
        QCOMPARE(f.mapMode, 2);
        QVERIFY(f.settingsOpen);
        QCOMPARE(f.resetKey, std::int64_t{7});
        QVERIFY(f.coachSeen);
        QCOMPARE(f.pointList, std::optional(false));
    }

    void aFittedBackdropIsScaledIntoTheDrawingAndCentred() {
        // The tighter side sets one scale for both axes: min(100/200, 100/100) = 0.5. The picture
        // becomes 100 by 50, and half of the 50 left over in height gives ty = 25.
        const auto s = VizuBackdropState::fitted(QImage(200, 100, QImage::Format_RGB32), 100, 100);
        QCOMPARE(s.fit.sx, 0.5);
        QCOMPARE(s.fit.sy, 0.5);
        QCOMPARE(s.fit.rotDeg, 0.0);
        QCOMPARE(s.fit.tx, 0.0);
        QCOMPARE(s.fit.ty, 25.0);
        QVERIFY(!s.world && !s.calibrated && !s.pts);
    }

    void whereABackdropIsDrawn() {
        const ostrakel::VizuHit::Frame frame{2, 10, 3, 20};
        VizuBackdropState s;
        // Fit and world get different scales and offsets, so a result built from the wrong one
        // cannot match.
        s.fit = B::Affine{2, 2, 0, 5, 6};
        s.world = B::Mat{1, 0, 0, 1, 4, 5};
        // Uncalibrated: the frame is ignored.
        expectNear(s.shown(frame), B::Mat{2, 0, 0, 2, 5, 6});
        // Calibrated but without a frame: still the fit.
        s.calibrated = true;
        expectNear(s.shown(std::nullopt), B::Mat{2, 0, 0, 2, 5, 6});
        // Calibrated and framed: the world matrix, then the frame.
        expectNear(s.shown(frame), B::Mat{2, 0, 0, 3, 4 * 2 + 10, 5 * 3 + 20});
        // A quarter turn maps the picture's x axis onto the drawing's y axis.
        s.calibrated = false;
        // With unit scales, a is the cosine of 90° and b its sine. The cosine of a rounded π/2 is
        // not exactly zero, hence the tolerance; b = +1 rather than -1 also fixes the direction of
        // the turn.
        s.fit = B::Affine{1, 1, 90, 0, 0};
        const auto m = s.shown(frame);
        QVERIFY(std::abs(m.a) < 1e-12);
        QVERIFY(std::abs(m.b - 1) < 1e-12);
    }
};

TREVANOR_QT_MAIN(VizuBoardUITest)
} // namespace trevanor::tests::vizu_board_ui_test
#include "vizu_board_ui_test.moc"
