// The plan's cylinder rows: a plan change that keeps the cylinders updates the rows in place, so
// the field being typed in keeps its focus and text; a new set of cylinders builds new rows.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/tech/cylinders_section.hpp"

#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::cylinders_section_test {

using namespace trevanor;
using namespace trevanor::tests;

// Each test opens its own session, shapes a plan in it and puts a CylindersSection on that
// session's store, then finds the row widgets by object name, `cyl.<index>.<part>`. Plans go in
// through setTech, and settled() is checked before the rows are read, because the rows follow the
// store. The unit system and the language belong to the process, so a test sets the ones its
// expected texts depend on before it builds the section.
class CylindersSectionTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextAndFocusSurviveARecompute() {
        Folders folders;
        Session session{folders};
        // Metric is set before the section is built, so the 21 typed below is in bar, the unit the
        // plan stores.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QVERIFY(session.settled());
        // One cylinder is resized while the other's field is being typed in, so the plan needs at
        // least two.
        QVERIFY(session->tech().cylinders.size() >= 2);
        CylindersSection section(*session.store);
        section.show();
        section.activateWindow();
        // A widget has key focus only in an active window; without this wait hasFocus() below
        // could fail for no fault of the rows.
        QVERIFY(QTest::qWaitForWindowActive(&section));

        auto* pressure = section.findChild<QLineEdit*>("cyl.1.pressure.field");
        QVERIFY(pressure);
        pressure->setFocus();
        pressure->selectAll();
        // No Return follows yet: the plan still holds the old pressure, and the field alone knows
        // of the 21.
        QTest::keyClicks(pressure, "21");
        QVERIFY(pressure->hasFocus());

        // Another cylinder's size is committed, and the plan is calculated again.
        auto* volume = section.findChild<QLineEdit*>("cyl.0.volume.field");
        QVERIFY(volume);
        // The plan is edited as a copy and handed back whole. One change shows in a cylinder row
        // and the other lies outside the rows, while the cylinders keep their number and ids.
        auto plan = session->tech();
        plan.cylinders[0].volumeL = 15;
        plan.settings.sacBottom = 17;
        session->setTech(plan);
        QVERIFY(session.settled());

        // Comparing pointers is the point here: a rebuilt row would put a new QLineEdit under the
        // same name, without the typed text.
        QCOMPARE(section.findChild<QLineEdit*>("cyl.1.pressure.field"), pressure);
        QVERIFY(pressure->hasFocus());
        QCOMPARE(pressure->text(), QString("21"));
        QCOMPARE(section.findChild<QLineEdit*>("cyl.0.volume.field"), volume);
        // The untouched row still has to take the new size. The cast relies on the line edit being
        // a direct child of its NumField.
        QCOMPARE(qobject_cast<NumField*>(volume->parentWidget())->value(), 15.0);

        // Committing the typed pressure keeps the same rows too.
        QTest::keyClick(pressure, Qt::Key_Return);
        QVERIFY(session.settled());
        QCOMPARE(session->tech().cylinders[1].startPressureBar, 21.0);
        QCOMPARE(section.findChild<QLineEdit*>("cyl.1.pressure.field"), pressure);
        QVERIFY(pressure->hasFocus());

        // A cylinder added: the rows are built anew for the new set.
        plan = session->tech();
        // push_back may be given an element of the same vector, even when it has to reallocate.
        // The copy has the same id as its source until the next line gives it one of its own.
        plan.cylinders.push_back(plan.cylinders.back());
        plan.cylinders.back().id = ostrakel::Uuid::random();
        session->setTech(plan);
        QVERIFY(session.settled());
        QCoreApplication::processEvents();
        // The new cylinder is the last one, so its row index is the new size less one: with two
        // cylinders before, this looks for `cyl.2`.
        QVERIFY(section.findChild<QLineEdit*>(
            QStringLiteral("cyl.%1.pressure.field").arg(plan.cylinders.size() - 1)));
    }

    // A set's size field holds one of its cylinders, as the set's name counts them, so the
    // field reads 88 beside "2 × 88 cu ft" and the set's whole gas is its true total; the count
    // follows the cylinder when its size changes, without a new field.
    void aSetIsSizedPerCylinderAsItsNameCountsIt() {
        Folders folders;
        Session session{folders};
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        QVERIFY(session.settled());
        // About 206.8 bar. A size in cubic feet names the gas held at a pressure, so this figure
        // fixes what 24 L reads as: 24 × 206.8 / 28.32 is 175 cu ft for the set, and 88 for each
        // of its two cylinders.
        const double psi3000 = 3000 / ostrakel::Units::psiPerBar;
        auto plan = session->tech();
        plan.cylinders[0].volumeL = 24;
        plan.cylinders[0].startPressureBar = psi3000;
        // Working pressure and body are optional and are cleared, so the expected sizes follow
        // from the volume and start pressure set here and not from what the session's plan
        // carried.
        plan.cylinders[0].workingPressureBar.reset();
        plan.cylinders[0].body.reset();
        session->setTech(plan);
        QVERIFY(session.settled());
        CylindersSection section(*session.store);
        section.show();

        auto* volume = section.findChild<QLineEdit*>("cyl.0.volume.field");
        auto* free = section.findChild<QLabel*>("cyl.0.free");
        QVERIFY(volume && free);
        // The gas held is rounded once from the whole set, so it reads 175 and not 2 × 88 = 176.
        // The third row repeats the first, so the count has to come back after the single cylinder
        // has taken it away.
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            double litres;
            const char* setName;
            const char* field;
            const char* mark;
            const char* held;
        } cases[] = {
            {"imperial twin", ostrakel::UnitSystem::imperial, 24, "2 \u00d7 88 cu ft", "88",
             "2 \u00d7", "175 cu ft of gas in the set"},
            {"imperial single", ostrakel::UnitSystem::imperial, 15, "110 cu ft", "110", "",
             "110 cu ft of gas"},
            {"imperial twin again", ostrakel::UnitSystem::imperial, 24, "2 \u00d7 88 cu ft", "88",
             "2 \u00d7", "175 cu ft of gas in the set"},
            {"metric twin", ostrakel::UnitSystem::metric, 24, "2 \u00d7 12 L", "12.0", "2 \u00d7",
             "4\u202f964 L of gas in the set"},
        };
        // The field as first built. Each imperial row must still find this very widget after the
        // size has changed.
        QLineEdit* const built = volume;
        for (const auto& c : cases) {
            // True for the metric row alone, which is why that row stands last: a change of units
            // rebuilds the rows and ends the life of `built`.
            if (c.units != ostrakel::Units::system()) {
                // A QPointer turns null when its widget is destroyed. Waiting for that keeps the
                // search by name below from finding the old field.
                const QPointer<QLineEdit> old = volume;
                ostrakel::Units::set(c.units);
                emit session.store->unitsChanged();
                QTRY_VERIFY(!old);
            }
            plan = session->tech();
            plan.cylinders[0].volumeL = c.litres;
            session->setTech(plan);
            QVERIFY2(session.settled(), c.name);
            // Both widgets are looked up again in each round, because a change of units leaves the
            // earlier pointers pointing at deleted ones.
            volume = section.findChild<QLineEdit*>("cyl.0.volume.field");
            free = section.findChild<QLabel*>("cyl.0.free");
            QVERIFY2(volume && free, c.name);
            QCOMPARE(QString::fromStdString(ostrakel::SetName::of(session->tech().cylinders[0])),
                     QString::fromUtf8(c.setName));
            // This runs the event loop until the text matches or the time is up; the two plain
            // comparisons that follow then read a row that has been brought up to date.
            QTRY_COMPARE(volume->text(), QString::fromUtf8(c.field));
            // The count in front of the field is also its accessible name, and for a single
            // cylinder that name is empty.
            QCOMPARE(volume->accessibleName(), QString::fromUtf8(c.mark));
            QCOMPARE(free->text(), QString::fromUtf8(c.held));
            if (c.units == ostrakel::UnitSystem::imperial) {
                QVERIFY2(volume == built, c.name);
            }
        }

        // A size typed into a set's field is each cylinder's: the set keeps its count.
        const QPointer<QLineEdit> old = volume;
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        emit session.store->unitsChanged();
        QTRY_VERIFY(!old);
        volume = section.findChild<QLineEdit*>("cyl.0.volume.field");
        QVERIFY(volume);
        QTRY_COMPARE(volume->text(), QString("88"));
        volume->setFocus();
        volume->selectAll();
        QTest::keyClicks(volume, "80");
        QTest::keyClick(volume, Qt::Key_Return);
        QVERIFY(session.settled());
        const auto& edited = session->tech().cylinders[0];
        QCOMPARE(QString::fromStdString(ostrakel::SetName::of(edited)),
                 QString::fromUtf8("2 \u00d7 80 cu ft"));
        // Gas volume turned back into water volume: 80 cu ft × 28.32 / 206.8 bar is 10.95 L for
        // one cylinder, so the set of two stores about 21.9 L.
        QVERIFY(std::fabs(edited.volumeL - 2 * 80 * ostrakel::Units::litresPerCubicFoot / psi3000) <
                1e-9);
        QCOMPARE(section.findChild<QLineEdit*>("cyl.0.volume.field"), volume);
        QCOMPARE(volume->text(), QString("80"));
        // The unit system outlives this test, so it is set to metric again.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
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
        // Keeps the first cylinder alone. The check above is what makes begin() + 1 a valid
        // position.
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
        plan.cylinders[0].gas = ostrakel::Gas(0.21, 0.35);
        plan.cylinders[0].role = ostrakel::GasRole::bottom;
        plan.cylinders[0].switchPpO2.reset();
        // These become cylinders 1 and 2, the 50 % mix first and oxygen second; the expected
        // depths below count on that order.
        for (const auto& gas : {ostrakel::Gas(0.5, 0), ostrakel::Gas::oxygen}) {
            plan.cylinders.emplace_back(ostrakel::Uuid::random(), gas, ostrakel::GasRole::deco,
                                        11.1, 200, true);
        }
        plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 60, 25, 0)};
        session->setTech(plan);
        QVERIFY(session.settled());
        CylindersSection section(*session.store);
        // Waits for the last row and also for its text, since a label can exist before its facts
        // have been filled in.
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
            // The nearer of the two ends wins. In "density 5.2 g/L · x" the " g" comes first and
            // the figure is 5.2; in "END 30 m · density 5.2 g/L" the dot comes first and the
            // figure is "30 m".
            if (to < 0 || (grams >= 0 && grams < to)) {
                to = grams;
            }
            // With neither end in the text, `to` is negative and mid() with -1 takes everything up
            // to the end.
            return text.mid(start, to < 0 ? -1 : to - start);
        };
        // The gas set's view of the same plan supplies the expected END and density, so the two
        // screens are held against each other and not against figures written down here.
        const auto view = ostrakel::GasProposal::view(session->tech(), std::nullopt, std::nullopt);
        const struct {
            int index;
            const char* depth;
        } cases[] = {{0, "60 m"}, {1, "21 m"}, {2, "6 m"}};
        // At 21 m the 50 % mix has a ppO2 of about 0.5 × 3.1 = 1.55 bar, and at 6 m oxygen has
        // about 1.6. The bottom gas is read at the level's 60 m.
        for (const auto& c : cases) {
            const auto* facts =
                section.findChild<QLabel*>(QStringLiteral("cyl.%1.facts").arg(c.index));
            QVERIFY(facts);
            // Rows are matched by their cylinder index, so the order in which the view lists them
            // does not matter.
            const auto row = std::find_if(view.rows.begin(), view.rows.end(),
                                          [&](const auto& r) { return r.index == c.index; });
            QVERIFY(row != view.rows.end());
            const QString metrics = QString::fromStdString(row->metrics);
            QCOMPARE(figure(facts->text(), "depth "), QString(c.depth));
            QCOMPARE(figure(facts->text(), "END "), figure(metrics, "END "));
            // The density is the first word of the third part of the metrics line, counted between
            // its dots. Reordering that line would break this comparison.
            QCOMPARE(figure(facts->text(), "density "),
                     metrics.section(QStringLiteral(" \u00b7 "), 2, 2).section(' ', 0, 0));
        }
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the .moc include below has to stay, or its
// meta-object code would be missing.
TREVANOR_QT_MAIN(CylindersSectionTest)
} // namespace trevanor::tests::cylinders_section_test
#include "cylinders_section_test.moc"
