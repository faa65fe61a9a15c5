// The gas tab's minimum-gas line names each breathing rate it reckons by its part, so neither
// reads as the deco rate every other output shows.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/gas_view.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace trevanor::tests::outputs_agree_minimum_gas_rates_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

class OutputsAgreeMinimumGasRatesTest : public QObject {
    Q_OBJECT
private slots:
    void eachRateOfTheMinimumIsNamedForItsPart() {
        // A 60 m plan read "Breathing rate 30/40 L/min" beside bottom 30 and deco 30 elsewhere:
        // 40 is the ascent's stressed rate (bottom base rate under the deco factor), not deco.
        struct Case {
            const char* name;
            const char* language;
            ostrakel::UnitSystem units;
            std::optional<double> decoCalcLpm;
            const char* opening; ///< a pattern for the line's start
        };
        const auto metric = ostrakel::UnitSystem::metric;
        const auto imperial = ostrakel::UnitSystem::imperial;
        const Case cases[] = {
            {"by the rule", "en", metric, std::nullopt,
             "^Breathing rate 30 L/min at the bottom, 40 L/min on the ascent; "},
            {"by the rule in Russian", "ru", metric, std::nullopt,
             "^Расход 30 л/мин на дне, 40 л/мин на подъёме; "},
            {"a deco rate set by hand", "en", metric, 24.0,
             "^Breathing rate 30 L/min at the bottom, 32 L/min on the ascent; "},
            {"in imperial units", "en", imperial, std::nullopt,
             "^Breathing rate [0-9.]+ cu ft/min at the bottom, [0-9.]+ cu ft/min on the ascent; "},
        };
        for (const Case& c : cases) {
            const ScopedLanguage language(c.language);
            const ScopedUnits units(c.units);
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.levels.back().depthM = 60;
            plan.settings.sacBottom = 20;
            plan.settings.sacDeco = 15;
            plan.settings.sacDecoCalc = c.decoCalcLpm;
            const auto minimum = ostrakel::GasTools::minimumGas(plan);
            QCOMPARE(minimum.bottomLpm, 30.0);
            const auto lines = GasView::openCircuitLines(plan);
            QVERIFY2(lines, c.name);
            const QString first = QString::fromStdString(lines->first);
            QVERIFY2(QRegularExpression(QString::fromUtf8(c.opening)).match(first).hasMatch(),
                     qPrintable(QString::fromLatin1(c.name) + ": " + first));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeMinimumGasRatesTest)
} // namespace trevanor::tests::outputs_agree_minimum_gas_rates_test
#include "outputs_agree_minimum_gas_rates_test.moc"
