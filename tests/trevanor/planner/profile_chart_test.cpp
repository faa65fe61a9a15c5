// The planner's profile chart: a switch's gas or setpoint is written clear of the dive's line.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QTest>

namespace trevanor::tests::profile_chart_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::StepKind;

namespace {

// The one depth goes in three times, so a step made here carries no slope of its own, even a
// descent or an ascent. The sloping line comes from the samples the test writes into the edit
// profile.
ostrakel::PlanStep step(StepKind kind, double depth, double duration, double runtime,
                        const char* gas, bool loop) {
    return ostrakel::PlanStep(0, kind, depth, depth, duration, runtime, 0, gas, 1.2, depth, 0,
                              loop);
}

} // namespace

class ProfileChartTest : public QObject {
    Q_OBJECT

private slots:
    // Russian writes decimals with a comma, so the gas text "SP 1.2" in the steps has to appear on
    // the chart as "SP 1,2".
    void init() { ostrakel::I18n::setLanguage("ru"); }
    void cleanup() { ostrakel::I18n::setLanguage("en"); }

    void switchLabelsLieClearOfTheLine() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const struct {
            const char* name;
            double t;
            double d;
        } switches[] = {
            {"on the descent", 1, 10}, {"at the bottom", 10, 40}, {"on the ascent", 30, 20}};
        for (const auto& sw : switches) {
            // A settled result is the starting point; the steps and the edit profile are then
            // replaced in this local object, and the rest of the result stays as calculated.
            auto r = session->plans().result();
            r.steps = {step(StepKind::descent, 40, 4, 4, "SP 0.7", true),
                       step(StepKind::gasSwitch, sw.d, 0, sw.t, "SP 1.2", true),
                       step(StepKind::level, 40, 20, 24, "SP 1.2", true),
                       step(StepKind::ascent, 0, 36, 60, "SP 1.2", true)};
            r.editProfile().clear();
            for (int t = 0; t <= 60; ++t) {
                // One sample a minute in three pieces that meet: minute 4 gives 40 m, minute 24
                // still gives 40 m, minute 42 gives 40 - 18 * 40 / 36 = 20 m, and minute 60 gives
                // 0.
                const double d = t < 4 ? 10.0 * t : t <= 24 ? 40 : 40 - (t - 24) * 40.0 / 36;
                r.editProfile().emplace_back(double(t), d, 0.0);
            }
            for (const QSize size : {QSize(640, 300), QSize(420, 260)}) {
                ProfileChart chart;
                chart.resize(size);
                chart.setResult(r);
                chart.show();
                QVERIFY(QTest::qWaitForWindowExposed(&chart));
                // The plot area is empty until the chart is laid out, and positions mapped before
                // that would mean nothing.
                QTRY_VERIFY(!chart.chart()->plotArea().isEmpty());
                // One gas switch among the four steps must give one label. A failed check leaves
                // the test here, so front() below has an element to return.
                QCOMPARE(chart.tags().size(), std::size_t{1});
                const auto* tag = chart.tags().front();
                QCOMPARE(tag->text(), QStringLiteral("SP 1,2"));
                QAbstractSeries* depth = nullptr;
                for (auto* series : chart.chart()->series()) {
                    // mapToPosition() works on the axes of a given series, so the depth series has
                    // to be picked out by name before the line can be mapped.
                    depth = series->name() == QStringLiteral("depth") ? series : depth;
                }
                QVERIFY(depth);
                const QString where =
                    QStringLiteral("%1 at %2×%3").arg(sw.name).arg(size.width()).arg(size.height());
                // Placed once the plot has its size, and again at every change of it.
                QTRY_VERIFY2(chart.chart()->plotArea().contains(tag->sceneBoundingRect()),
                             qPrintable(where));
                const QRectF box = tag->sceneBoundingRect();
                const auto& line = chart.model().depth;
                for (std::size_t i = 1; i < line.size(); ++i) {
                    const QPointF a =
                        chart.chart()->mapToPosition(QPointF(line[i - 1].x, line[i - 1].y), depth);
                    const QPointF b =
                        chart.chart()->mapToPosition(QPointF(line[i].x, line[i].y), depth);
                    // Both ends of the segment are tested, with 39 points between them; k = 20 is
                    // its middle. A point on the edge of the box counts as inside.
                    for (int k = 0; k <= 40; ++k) {
                        const QPointF p = a + (b - a) * (k / 40.0);
                        QVERIFY2(!box.contains(p), qPrintable(where));
                    }
                }
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::profile_chart_test::ProfileChartTest)

} // namespace trevanor::tests::profile_chart_test

#include "profile_chart_test.moc"
