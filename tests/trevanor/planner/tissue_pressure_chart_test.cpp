// The tissue pressure chart: marks at round minutes, pressures in the diver's units.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/tissue_pressure_chart.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace trevanor::tests::tissue_pressure_chart_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// True when the marks stand a round step apart (1, 2, 2.5 or 5 times a power of ten) on
/// multiples of it.
bool roundMarks(QCategoryAxis& axis) {
    const auto labels = axis.categoriesLabels();
    if (labels.size() < 2) {
        return false;
    }
    const double step = axis.endValue(labels[1]) - axis.endValue(labels[0]);
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    bool nice = false;
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        nice = nice || std::abs(step - f * power) < 1e-9 * power;
    }
    for (const auto& label : labels) {
        const double at = axis.endValue(label) / step;
        nice = nice && std::abs(at - std::round(at)) < 1e-6;
    }
    return nice;
}

} // namespace

class TissuePressureChartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }
    void cleanup() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }

    void roundMinutesAndTheDiversPressure() {
        double metricTop = 0;
        for (const auto units : ostrakel::allUnitSystems) {
            ostrakel::Units::set(units);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            TissuePressureTimeChart chart;
            chart.resize(900, 600);
            chart.setResult(session->plans().result());
            chart.show();
            QTRY_VERIFY(chart.ready());
            auto* drawn = chart.plot()->chart();
            const auto across = drawn->axes(Qt::Horizontal);
            const auto up = drawn->axes(Qt::Vertical);
            QCOMPARE(across.size(), 1);
            QCOMPARE(up.size(), 1);
            auto* minutes = qobject_cast<QCategoryAxis*>(across.front());
            auto* pressure = qobject_cast<QCategoryAxis*>(up.front());
            QVERIFY(minutes && pressure);
            QVERIFY2(roundMarks(*minutes), qPrintable(minutes->categoriesLabels().join(" / ")));
            QVERIFY2(roundMarks(*pressure), qPrintable(pressure->categoriesLabels().join(" / ")));
            // Partial pressures read in bar in both systems, as a ppO2 does: the title, the
            // values and the reading under the plot name the same unit.
            QVERIFY2(pressure->titleText().endsWith(QStringLiteral(", bar")),
                     qPrintable(pressure->titleText()));
            const auto* reading = chart.findChild<QLabel*>("tissuePressureTime.readout");
            QVERIFY(reading);
            QVERIFY2(reading->text().contains(QStringLiteral(" bar")) &&
                         !reading->text().contains(QStringLiteral("psi")),
                     qPrintable(reading->text()));
            if (units == ostrakel::UnitSystem::metric) {
                metricTop = pressure->max();
            } else {
                // The same dive on the feet grid: bar figures of the same size, not psi.
                QVERIFY2(std::abs(pressure->max() / metricTop - 1) < 0.2,
                         qPrintable(QString::number(pressure->max())));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::tissue_pressure_chart_test::TissuePressureChartTest)

} // namespace trevanor::tests::tissue_pressure_chart_test

#include "tissue_pressure_chart_test.moc"
