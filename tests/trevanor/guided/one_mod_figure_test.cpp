// One gas, one MOD: the guided gas step and the technical planner's gas card name the same
// depth for a deco gas at the diver's switch limit, in metres and in feet, and the plan's own
// switch to that gas never lies below it.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/manual_gas_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/cylinders_section.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QLabel>

#include <algorithm>

namespace trevanor::tests::one_mod_figure_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ManualGas;
using ostrakel::ProvMode;

namespace {

/// The figure after "MOD " up to the next " ·" ("MOD 21 m · used from 21 m").
QString guidedMod(const QLabel* label) {
    const QString text = label ? label->text() : QString();
    const auto from = text.indexOf("MOD ");
    const auto to = text.indexOf(" \u00b7", from);
    return from < 0 || to < 0 ? text : text.mid(from + 4, to - from - 4);
}

/// The figure after "used from " ("MOD 6 m · used from 6 m").
QString guidedFrom(const QLabel* label) {
    const QString text = label ? label->text() : QString();
    const QString lead = QStringLiteral("used from ");
    const auto from = text.indexOf(lead);
    return from < 0 ? text : text.mid(from + lead.size()).trimmed();
}

/// The deco limit's figure of "MOD 17/21 m · depth …", with the unit of the line.
QString cardDecoMod(const QLabel* label) {
    const QString text = label ? label->text() : QString();
    const auto slash = text.indexOf('/');
    const auto to = text.indexOf(" \u00b7", slash);
    return slash < 0 || to < 0 ? text : text.mid(slash + 1, to - slash - 1);
}

} // namespace

class OneModFigureTest : public QObject {
    Q_OBJECT

private slots:
    void guidedGasStepAndGasCardShowOneMod() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto& model = session->guided().duzedurid();
        model.setPpO2Limits(ProvMode::ocTech, 1.4, 1.6);
        // Each deco gas switches at its MOD, which its check accepts.
        model.setManual(ProvMode::ocTech, {ManualGas{"Tx 18/45", {}, 12.0, 1, 200},
                                           ManualGas{"EAN50", 21.0, 7.0, 1, 200, "deco"},
                                           ManualGas{"O2", 6.0, 7.0, 1, 200, "deco"}});

        auto plan = session->tech();
        plan.env = model.context().env;
        plan.settings.bottomPpO2Max = 1.4;
        plan.settings.decoSwitchPpO2 = 1.6;
        QVERIFY(!plan.cylinders.empty());
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
        plan.cylinders[0].gas = ostrakel::Gas(0.18, 0.45);
        plan.cylinders[0].role = ostrakel::GasRole::bottom;
        plan.cylinders[0].switchPpO2.reset();
        for (const auto& gas : {ostrakel::Gas(0.5, 0), ostrakel::Gas::oxygen}) {
            plan.cylinders.emplace_back(ostrakel::Uuid::random(), gas, ostrakel::GasRole::deco,
                                        11.1, 200, true);
        }
        plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 60, 25, 0)};
        session->setTech(plan);
        QVERIFY(session.settled());

        struct Case {
            ostrakel::UnitSystem system;
            const char* ean50;
            const char* oxygen;
        };
        // The guided step plans in sea water at sea level, and so does the card here. A switch
        // takes 0.03 bar over the limit: O2 at 1.6 reaches 6.1 m, EAN50 22.2 m.
        const Case cases[] = {{ostrakel::UnitSystem::metric, "22 m", "6 m"},
                              {ostrakel::UnitSystem::imperial, "72 ft", "20 ft"}};
        for (const Case& c : cases) {
            session->kits().setUnits(c.system);
            QVERIFY(session.settled());
            const QString name = c.ean50;
            ManualGasView view(session->guided(), ProvMode::ocTech);
            CylindersSection section(*session.store);
            const auto* guidedEan50 = view.findChild<QLabel*>("plan.manual.mod.1");
            const auto* guidedOxygen = view.findChild<QLabel*>("plan.manual.mod.2");
            QVERIFY(guidedEan50 && guidedOxygen);
            QTRY_VERIFY(section.findChild<QLabel*>("cyl.2.facts") &&
                        !section.findChild<QLabel*>("cyl.2.facts")->text().isEmpty());
            const auto* cardEan50 = section.findChild<QLabel*>("cyl.1.facts");
            const auto* cardOxygen = section.findChild<QLabel*>("cyl.2.facts");
            QVERIFY(cardEan50);
            QCOMPARE(guidedMod(guidedEan50), QString(c.ean50));
            QCOMPARE(guidedMod(guidedOxygen), QString(c.oxygen));
            QCOMPARE(cardDecoMod(cardEan50), guidedMod(guidedEan50));
            QCOMPARE(cardDecoMod(cardOxygen), guidedMod(guidedOxygen));
            // The oxygen switch at 6 m (20 ft) stands beside its MOD of 6 m on the guided step
            // and in the technical plan's schedule.
            QCOMPARE(guidedFrom(guidedOxygen), QString(c.oxygen));
            const auto& steps = session->plans().result().steps;
            const auto onOxygen = std::find_if(steps.begin(), steps.end(), [](const auto& step) {
                return step.cylinderIndex == 2;
            });
            QVERIFY2(onOxygen != steps.end(), qPrintable(name));
            QCOMPARE(QString::fromStdString(ostrakel::Units::format(
                         onOxygen->startDepth, ostrakel::UnitQuantity::depth, 0)),
                     QString(c.oxygen));
            // The check still takes the switch at the MOD as the plan makes it.
            QVERIFY2(!view.findChild<QLabel*>("plan.manual.warnBanner") ||
                         !view.findChild<QLabel*>("plan.manual.warnBanner")->isVisibleTo(&view),
                     qPrintable(name));
        }
    }
};

TREVANOR_QT_MAIN(OneModFigureTest)
} // namespace trevanor::tests::one_mod_figure_test
#include "one_mod_figure_test.moc"
