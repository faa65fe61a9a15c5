// The plan's cylinder rows: a plan change that keeps the cylinders updates the rows in place, so
// the field being typed in keeps its focus and text; a new set of cylinders builds new rows.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/tech/cylinders_section.hpp"

#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <QLineEdit>

namespace trevanor::tests::cylinders_section_test {

using namespace trevanor;
using namespace trevanor::tests;

class CylindersSectionTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextAndFocusSurviveARecompute() {
        Folders folders;
        Session session{folders};
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QVERIFY(session.settled());
        QVERIFY(session->tech().cylinders.size() >= 2);
        CylindersSection section(*session.store);
        section.show();
        section.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&section));

        auto* pressure = section.findChild<QLineEdit*>("cyl.1.pressure.field");
        QVERIFY(pressure);
        pressure->setFocus();
        pressure->selectAll();
        QTest::keyClicks(pressure, "21");
        QVERIFY(pressure->hasFocus());

        // Another cylinder's size is committed, and the plan is calculated again.
        auto* volume = section.findChild<QLineEdit*>("cyl.0.volume.field");
        QVERIFY(volume);
        auto plan = session->tech();
        plan.cylinders[0].volumeL = 15;
        plan.settings.sacBottom = 17;
        session->setTech(plan);
        QVERIFY(session.settled());

        QCOMPARE(section.findChild<QLineEdit*>("cyl.1.pressure.field"), pressure);
        QVERIFY(pressure->hasFocus());
        QCOMPARE(pressure->text(), QString("21"));
        QCOMPARE(section.findChild<QLineEdit*>("cyl.0.volume.field"), volume);
        QCOMPARE(qobject_cast<NumField*>(volume->parentWidget())->value(), 15.0);

        // Committing the typed pressure keeps the same rows too.
        QTest::keyClick(pressure, Qt::Key_Return);
        QVERIFY(session.settled());
        QCOMPARE(session->tech().cylinders[1].startPressureBar, 21.0);
        QCOMPARE(section.findChild<QLineEdit*>("cyl.1.pressure.field"), pressure);
        QVERIFY(pressure->hasFocus());

        // A cylinder added: the rows are built anew for the new set.
        plan = session->tech();
        plan.cylinders.push_back(plan.cylinders.back());
        plan.cylinders.back().id = ostrakel::Uuid::random();
        session->setTech(plan);
        QVERIFY(session.settled());
        QCoreApplication::processEvents();
        QVERIFY(section.findChild<QLineEdit*>(
            QStringLiteral("cyl.%1.pressure.field").arg(plan.cylinders.size() - 1)));
    }
};

TREVANOR_QT_MAIN(CylindersSectionTest)
} // namespace trevanor::tests::cylinders_section_test
#include "cylinders_section_test.moc"
