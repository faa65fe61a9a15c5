// The plans of a first start follow the units chosen in Settings until the diver changes them.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace trevanor::tests::main_window_units_test {

using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using ostrakel::UnitSystem;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

/// A figure as the screens show it, without the thin space of large numbers.
QString shown(double value, UnitQuantity quantity) {
    return QString::fromStdString(ostrakel::Units::number(value, quantity)).remove(QChar(0x202F));
}

void go(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    // Rows rebuilt from the state leave their old widgets for the event loop to delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Chooses `units` on the Settings page, as the diver does.
void chooseInSettings(MainWindow& window, UnitSystem units) {
    go(window, AppSection::settings);
    const QString chip = QStringLiteral("settings.units.%1").arg(static_cast<int>(units));
    QAbstractButton* button = nullptr;
    QTRY_VERIFY((button = window.findChild<QAbstractButton*>(chip)) && button->isVisible());
    button->click();
}

/// Answers the equipment question of a new plan with the typical equipment, when it is asked.
void keepTypicalEquipment(MainWindow& window, Session& session) {
    if (!session->cert().equipmentPrompt()) {
        return;
    }
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = window.findChild<QMessageBox*>("equipment.prompt")) && box->isVisible());
    box->findChild<QPushButton*>("equipment.typical")->click();
    QTRY_VERIFY(!window.findChild<QMessageBox*>("equipment.prompt") ||
                !window.findChild<QMessageBox*>("equipment.prompt")->isVisible());
}

} // namespace

class MainWindowUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }
    void cleanup() { ostrakel::Units::set(UnitSystem::metric); }

    void firstStartPlansTakeTheRoundFiguresOfTheUnitsChosen() {
        // Each mode's plan as a first start opens it, the equipment question answered with the
        // typical kit: nobody typed a figure, so a switch to feet and psi gives round ones.
        struct Case {
            const char* name;
            AppSection section;
            std::function<void(MainWindow&, Session&)> open;
            QString depthFt; ///< of the first level, as shown; empty for a cave line's own
            bool rebreather; ///< setpoint switches and oxygen fill to check
        };
        const Case cases[] = {
            {"rebreather draft from the section list", AppSection::ccr,
             [](MainWindow& window, Session&) { go(window, AppSection::ccr); },
             QStringLiteral("200"), true},
            {"open-circuit sample taken up again after the rebreather", AppSection::ocTech,
             [](MainWindow& window, Session& session) {
                 go(window, AppSection::ccr);
                 keepTypicalEquipment(window, session);
                 go(window, AppSection::ocTech);
             },
             QStringLiteral("150"), false},
            {"cave plan made of the first sample", AppSection::ocTech,
             [](MainWindow& window, Session&) {
                 go(window, AppSection::ocTech);
                 QAbstractButton* cave = nullptr;
                 QTRY_VERIFY((cave = window.findChild<QAbstractButton*>("vizuMode.mode.1")));
                 cave->click();
             },
             QString(), false},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
            c.open(window, session);
            keepTypicalEquipment(window, session);
            QVERIFY2(session->plans().untouched(session->tech()), c.name);

            chooseInSettings(window, UnitSystem::imperial);
            QVERIFY(session->kits().units() == UnitSystem::imperial);
            const PlanInput& plan = session->tech();
            QVERIFY2(session->plans().untouched(plan), c.name);
            for (const auto& cylinder : plan.cylinders) {
                QCOMPARE(shown(cylinder.startPressureBar, UnitQuantity::pressure),
                         QStringLiteral("3000"));
            }
            QCOMPARE(shown(plan.settings.reserveBar, UnitQuantity::pressure),
                     QStringLiteral("750"));
            if (c.rebreather) {
                QCOMPARE(shown(plan.settings.ccrO2CylinderBar, UnitQuantity::pressure),
                         QStringLiteral("3000"));
                QCOMPARE(shown(plan.settings.descentSwitchDepth, UnitQuantity::depth),
                         QStringLiteral("120"));
                QCOMPARE(shown(plan.settings.ascentSwitchDepth, UnitQuantity::depth),
                         QStringLiteral("30"));
            }
            go(window, c.section);
            if (!c.depthFt.isEmpty()) {
                QLineEdit* depth = nullptr;
                QTRY_VERIFY2((depth = window.findChild<QLineEdit*>("plan.level.0.depth.field")),
                             c.name);
                QCOMPARE(depth->text(), c.depthFt);
                // The sample's name states its depth; the draft's is the new plan's.
                QCOMPARE(QString::fromStdString(session->tech().name),
                         c.rebreather ? QString::fromStdString(ostrakel::I18n::text(10))
                                      : QStringLiteral("Tx ") + c.depthFt + " ft");
            }
        }
    }

    void aTypedFigureStaysThroughASwitchOfUnits() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        go(window, AppSection::ccr);
        keepTypicalEquipment(window, session);
        chooseInSettings(window, UnitSystem::imperial);
        go(window, AppSection::ccr);
        QLineEdit* depth = nullptr;
        QTRY_VERIFY((depth = window.findChild<QLineEdit*>("plan.level.0.depth.field")));
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, QStringLiteral("190"));
        QTest::keyClick(depth, Qt::Key_Return);
        QTRY_COMPARE(shown(session->tech().levels.front().depthM, UnitQuantity::depth),
                     QStringLiteral("190"));
        QVERIFY(!session->plans().untouched(session->tech()));
        const PlanInput typed = session->tech();

        chooseInSettings(window, UnitSystem::metric);
        const PlanInput& plan = session->tech();
        QCOMPARE(plan.levels.front().depthM, typed.levels.front().depthM);
        // The plan is the diver's now: its other figures stay too.
        QCOMPARE(plan.cylinders.front().startPressureBar, typed.cylinders.front().startPressureBar);
        QCOMPARE(plan.settings.descentSwitchDepth, typed.settings.descentSwitchDepth);
    }
};

TREVANOR_QT_MAIN(MainWindowUnitsTest)
} // namespace trevanor::tests::main_window_units_test
#include "main_window_units_test.moc"
