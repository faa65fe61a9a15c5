// The plan's cylinder rows: a plan change that keeps the cylinders updates the rows in place, so
// the field being typed in keeps its focus and text; a new set of cylinders builds new rows.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/tech/cylinders_section.hpp"

#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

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

    // A deco gas's END and density are read where it is first breathed, as the gas set reads
    // them; the bottom gas's at the bottom.
    void decoGasFactsAreAtItsSwitchDepth() {
        Folders folders;
        Session session{folders};
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
        QVERIFY(session.settled());
        auto plan = session->tech();
        QVERIFY(!plan.cylinders.empty());
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
        plan.cylinders[0].gas = ostrakel::Gas(0.21, 0.35);
        plan.cylinders[0].role = ostrakel::GasRole::bottom;
        plan.cylinders[0].switchPpO2.reset();
        for (const auto& gas : {ostrakel::Gas(0.5, 0), ostrakel::Gas::oxygen}) {
            plan.cylinders.emplace_back(ostrakel::Uuid::random(), gas, ostrakel::GasRole::deco,
                                        11.1, 200, true);
        }
        plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 60, 25, 0)};
        session->setTech(plan);
        QVERIFY(session.settled());
        CylindersSection section(*session.store);
        QTRY_VERIFY(section.findChild<QLabel*>("cyl.2.facts") &&
                    !section.findChild<QLabel*>("cyl.2.facts")->text().isEmpty());

        // The figure after `lead` up to the next " ·" or " g", as both lines write it.
        const auto figure = [](const QString& text, const QString& lead) {
            const auto from = text.indexOf(lead);
            if (from < 0) {
                return QString();
            }
            const auto start = from + lead.size();
            auto to = text.indexOf(QStringLiteral(" \u00b7"), start);
            const auto grams = text.indexOf(QStringLiteral(" g"), start);
            if (to < 0 || (grams >= 0 && grams < to)) {
                to = grams;
            }
            return text.mid(start, to < 0 ? -1 : to - start);
        };
        const auto view = ostrakel::GasProposal::view(session->tech(), std::nullopt, std::nullopt);
        const struct {
            int index;
            const char* depth;
        } cases[] = {{0, "60 m"}, {1, "21 m"}, {2, "6 m"}};
        for (const auto& c : cases) {
            const auto* facts =
                section.findChild<QLabel*>(QStringLiteral("cyl.%1.facts").arg(c.index));
            QVERIFY(facts);
            const auto row = std::find_if(view.rows.begin(), view.rows.end(),
                                          [&](const auto& r) { return r.index == c.index; });
            QVERIFY(row != view.rows.end());
            const QString metrics = QString::fromStdString(row->metrics);
            QCOMPARE(figure(facts->text(), "depth "), QString(c.depth));
            QCOMPARE(figure(facts->text(), "END "), figure(metrics, "END "));
            QCOMPARE(figure(facts->text(), "density "),
                     metrics.section(QStringLiteral(" \u00b7 "), 2, 2).section(' ', 0, 0));
        }
    }
};

TREVANOR_QT_MAIN(CylindersSectionTest)
} // namespace trevanor::tests::cylinders_section_test
#include "cylinders_section_test.moc"
