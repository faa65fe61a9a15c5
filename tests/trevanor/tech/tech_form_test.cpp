// The technical plan form's sections and cards over the state: which sections a plan kind
// shows, what each writes back, the open-water cards, the cylinder sheet, the lost-gas check,
// the issues button, the heat map and the slate cards.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/levels_section.hpp"
#include "trevanor/planner/lost_gas_section.hpp"
#include "trevanor/planner/ow_cards.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/planner/plan_issues_button.hpp"
#include "trevanor/planner/scr_section.hpp"
#include "trevanor/planner/slate_cards.hpp"
#include "trevanor/planner/team_view.hpp"
#include "trevanor/planner/tissue_heat_map.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <cmath>

namespace trevanor::tests::tech_form_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::BreathingMode;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::UnitSystem;

namespace {

// Enters a figure as a user would: with everything selected the keys replace the old text, and
// Return commits it. A refused entry takes the same way, so callers read the plan afterwards to
// see what was kept. The commit may rebuild the section and replace `edit`, which is why callers
// find the field again by name.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Rows rebuilt from the state leave their old widgets for the event loop to delete; those
// go first, so that a name finds the row that stands now.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// For a widget that has to be there: a miss gives null and logs the name. Where the widget may
// still be on its way, callers wait with has() first.
template <class T> T* find(QWidget& root, const QString& name) {
    dropStale();
    T* found = root.findChild<T*>(name);
    if (!found) {
        qWarning() << "missing" << name;
    }
    return found;
}

// The quiet counterpart of find(), for checks that a widget is absent and for QTRY_VERIFY, which
// asks again and again and would fill the log.
template <class T> T* has(QWidget& root, const char* name) {
    dropStale();
    return root.findChild<T*>(QString::fromLatin1(name));
}

// Decimals as the interface language writes them.
std::string dec(double value, int digits) {
    return ostrakel::WaterDensity::decimalText(value, digits);
}

// False for a missing widget as well as for a hidden one. isHidden() speaks of the widget's own
// state, so it can answer for a form that is not on screen, where isVisible() is false for all of
// it.
bool shown(QWidget& root, const char* name) {
    dropStale();
    auto* widget = root.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && !widget->isHidden();
}

// An 11.1 L cylinder at 200 bar without helium, air unless told otherwise. Each has a new id,
// since the sheet test follows a cylinder by its id after its index has changed.
ostrakel::Cylinder cylinder(GasRole role, double o2 = 0.21) {
    return {ostrakel::Uuid::random(), ostrakel::Gas{o2, 0}, role, 11.1, 200, true};
}

// Every level is pointed at cylinder 0, because an old index could lie past the end of the new
// list. Callers therefore put the gas for the levels first.
PlanInput withCylinders(PlanInput plan, std::vector<ostrakel::Cylinder> cylinders) {
    plan.cylinders = std::move(cylinders);
    for (auto& level : plan.levels) {
        level.cylinderIndex = 0;
    }
    return plan;
}

// Keeps the first level; the plan must have at least one, or begin() + 1 would not exist. The
// setpoint tests need such a plan, since switching setpoints by depth is blocked with two levels.
PlanInput oneLevel(PlanInput plan) {
    plan.levels.erase(plan.levels.begin() + 1, plan.levels.end());
    return plan;
}

} // namespace

// The form's tests follow one path: set a plan in the session, let the form rebuild from the
// store, work its fields by object name and read the plan back. A write can replace the widgets,
// so they wait with has() inside a QTRY check and then find the name anew. The other tests call
// the cards, sections and static helpers directly. Units and language belong to the process, so a
// test that changes the units also puts them back, in several cases through a scope guard.
class TechFormTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsFollowThePlanKind() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        struct Case {
            const char* name;
            BreathingMode mode;
            bool scr;
            int loopTitle;
            bool scrSection;
            bool gasSourceAllowed;
        };
        // Semi-closed is not a mode of its own but open circuit with ScrSettings present. Both
        // rows therefore share the loop title and the scr section, and only the gas source tells
        // them apart.
        const Case cases[] = {
            {"open circuit", BreathingMode::oc, false, 782, true, true},
            {"semi-closed", BreathingMode::oc, true, 782, true, false},
            {"closed circuit", BreathingMode::ccr, false, 155, false, true},
        };
        for (const Case& c : cases) {
            auto plan = session->tech();
            plan.settings.mode = c.mode;
            plan.settings.scr = c.scr ? std::optional(ostrakel::ScrSettings{}) : std::nullopt;
            session->setTech(plan);
            QVERIFY2(shown(form, "plan.section.levels"), c.name);
            QCOMPARE(find<QGroupBox>(form, "plan.section.loop")->title(),
                     QString::fromStdString(ostrakel::I18n::text(c.loopTitle)));
            QVERIFY2(shown(form, "plan.section.scr") == c.scrSection, c.name);
            QVERIFY2(TechEditor::showsGasSource(session->tech()) == c.gasSourceAllowed, c.name);
            // Only the forbidden side is checked on the form: showsGasSource() says what a plan
            // kind may show, not that the section is up at this moment.
            if (!c.gasSourceAllowed) {
                QVERIFY2(!shown(form, "plan.section.gasSource"), c.name);
            }
        }
        // A cave plan edits a route in place of the levels; a closed-circuit one keeps its
        // gas source section, an open-circuit one has none.
        auto cave = PlanInput::sampleTech();
        cave.vizu = PlanInput::sampleTech().vizu;
        // The rest needs a sample plan that carries a route.
        if (!cave.vizu) {
            return;
        }
        session->setTech(cave);
        QVERIFY(!shown(form, "plan.section.levels"));
        QVERIFY(!TechEditor::showsGasSource(cave));
        cave.settings.mode = BreathingMode::ccr;
        QVERIFY(TechEditor::showsGasSource(cave));
    }

    void rebreatherSettingsShowAndWrite() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = session->tech();
        plan.settings.mode = BreathingMode::oc;
        session->setTech(plan);
        // In open circuit the setpoint field is not there at all, while the water and altitude
        // fields belong to every mode tried here.
        QVERIFY(!has<QWidget>(form, "plan.setpointBottom"));
        QVERIFY(has<QWidget>(form, "waterDensity"));
        QVERIFY(has<QWidget>(form, "plan.altitude"));

        plan = session->tech();
        plan.settings.mode = BreathingMode::ccr;
        // Two levels are wanted here, to see the blocked state: the box is disabled and a label
        // beside it is shown.
        if (plan.levels.size() < 2) {
            plan = LevelsSection::withAddedLevel(plan);
        }
        session->setTech(plan);
        QTRY_VERIFY(has<QLineEdit>(form, "plan.setpointBottom.field"));
        QVERIFY(!find<QCheckBox>(form, "plan.setpointByDepth")->isEnabled());
        QVERIFY(has<QLabel>(form, "plan.setpointByDepth.blocked"));
        type(find<QLineEdit>(form, "plan.setpointBottom.field"), "1.2");
        QCOMPARE(session->tech().settings.bottomSetpoint, 1.2);
        // Out of range: the field refuses and the plan keeps its setpoint.
        QTRY_VERIFY(has<QLineEdit>(form, "plan.setpointBottom.field"));
        type(find<QLineEdit>(form, "plan.setpointBottom.field"), "abc");
        QCOMPARE(session->tech().settings.bottomSetpoint, 1.2);

        // Back to one level, which frees the box. The bottom and deco setpoints differ, 1.3 and
        // 1.4, so a summary that mixed them up would not match.
        plan = oneLevel(session->tech());
        plan.settings.descentLowSetpoint = 0.7;
        plan.settings.descentSwitchDepth = 6;
        plan.settings.bottomSetpoint = 1.3;
        plan.settings.decoSetpoint = 1.4;
        plan.settings.ascentSwitchDepth = 3;
        plan.settings.ascentLowSetpoint = 0.7;
        // After a 6 m last stop: at a 3 m one it would be made on leaving it, at the surface.
        plan.settings.lastStopDepth = 6;
        session->setTech(plan);
        QTRY_VERIFY(find<QCheckBox>(form, "plan.setpointByDepth")->isEnabled());
        QVERIFY(!has<QLabel>(form, "plan.setpointByDepth.blocked"));
        find<QCheckBox>(form, "plan.setpointByDepth")->click();
        QVERIFY(session->tech().settings.setpointByDepth);
        QTRY_VERIFY(has<QLabel>(form, "plan.setpointByDepth.summary"));
        // The figures go in by the order of the dive: low setpoint, switch depth on descent,
        // bottom, deco, switch depth on ascent, low setpoint again.
        QCOMPARE(find<QLabel>(form, "plan.setpointByDepth.summary")->text(),
                 QString::fromStdString(ostrakel::I18n::text(
                     433, dec(0.7, 1), ostrakel::Units::format(6, ostrakel::UnitQuantity::depth),
                     dec(1.3, 1), dec(1.4, 1),
                     ostrakel::Units::format(3, ostrakel::UnitQuantity::depth), dec(0.7, 1))));
        QVERIFY(has<QWidget>(form, "plan.descentLow"));
        QVERIFY(has<QWidget>(form, "plan.ascentSwitch"));

        // Setpoints stay partial pressures in bar under imperial units: 1.3 is typed and kept
        // as 1.3, never read as psi.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // A switch at the 70 ft stop reads 70 ft, as its field and the stops table read it,
        // never 21 m made 69 ft.
        auto deep = session->tech();
        // 70 × 0.3048 = 21.336 exactly. Rounded to 21 m first, the depth would be 68.9 ft and read
        // as 69, which the check below rules out.
        deep.settings.descentSwitchDepth = 21.336;
        session->setTech(deep);
        QTRY_VERIFY(has<QLabel>(form, "plan.setpointByDepth.summary") &&
                    find<QLabel>(form, "plan.setpointByDepth.summary")
                        ->text()
                        .contains(QString::fromStdString(
                            ostrakel::Units::format(21.336, ostrakel::UnitQuantity::depth))));
        QVERIFY(!find<QLabel>(form, "plan.setpointByDepth.summary")
                     ->text()
                     .contains(QStringLiteral("69")));
        QTRY_VERIFY(has<QLineEdit>(form, "plan.setpointBottom.field"));
        // The decimal mark follows the interface language, so a comma is turned into a point
        // before comparing.
        QCOMPARE(find<QLineEdit>(form, "plan.setpointBottom.field")->text().replace(',', '.'),
                 QStringLiteral("1.30"));
        type(find<QLineEdit>(form, "plan.setpointBottom.field"), "1.25");
        QCOMPARE(session->tech().settings.bottomSetpoint, 1.25);
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void setpointSwitchDepthsAreTypedInTheDiversUnits() {
        Folders folders;
        Session session(folders);
        // Declared after the session, the guard runs before the session is destroyed, and it also
        // runs when a failed check returns early.
        const auto metric = qScopeGuard([&] { session->kits().setUnits(UnitSystem::metric); });
        TechEditor form(*session.store);
        auto plan = oneLevel(session->tech());
        plan.settings.mode = BreathingMode::ccr;
        plan.settings.setpointByDepth = true;
        // 70 ft and 20 ft in metres, so the form starts from depths that are whole in feet but not
        // in metres.
        plan.settings.descentSwitchDepth = 21.336;
        plan.settings.ascentSwitchDepth = 6.096;
        session->setTech(plan);
        struct Case {
            const char* name;
            UnitSystem units;
            const char* field;
            const char* typed;
            // A pointer to member lets one loop read either switch depth back from the settings.
            double ostrakel::PlanSettings::*member;
            double stored;
        };
        // Feet are converted on the way in, 100 × 0.3048 = 30.48, while figures typed in metric
        // are stored as they stand.
        const Case cases[] = {
            {"imperial ascent", UnitSystem::imperial, "plan.ascentSwitch.field", "20",
             &ostrakel::PlanSettings::ascentSwitchDepth, 6.096},
            {"imperial descent", UnitSystem::imperial, "plan.descentSwitch.field", "100",
             &ostrakel::PlanSettings::descentSwitchDepth, 30.48},
            {"metric ascent", UnitSystem::metric, "plan.ascentSwitch.field", "6",
             &ostrakel::PlanSettings::ascentSwitchDepth, 6},
            {"metric descent", UnitSystem::metric, "plan.descentSwitch.field", "21",
             &ostrakel::PlanSettings::descentSwitchDepth, 21},
        };
        for (const Case& c : cases) {
            session->kits().setUnits(c.units);
            QTRY_VERIFY2(has<QLineEdit>(form, c.field), c.name);
            type(find<QLineEdit>(form, QString::fromLatin1(c.field)), QString::fromLatin1(c.typed));
            // The tolerance allows for floating-point conversion but not for a depth snapped to a
            // whole metre.
            QVERIFY2(std::fabs(session->tech().settings.*c.member - c.stored) < 1e-9, c.name);
            // The field and the line under it read the figure typed, in the unit typed.
            const QString depth = QString::fromStdString(
                ostrakel::Units::format(c.stored, ostrakel::UnitQuantity::depth));
            QTRY_VERIFY2(find<QLabel>(form, "plan.setpointByDepth.summary")->text().contains(depth),
                         c.name);
            QCOMPARE(find<QLineEdit>(form, QString::fromLatin1(c.field))->text(),
                     QString::fromLatin1(c.typed));
        }
        // Stored in metres: a change of units shows the same depth in the other one.
        session->kits().setUnits(UnitSystem::imperial);
        type(find<QLineEdit>(form, "plan.ascentSwitch.field"), QStringLiteral("10"));
        session->kits().setUnits(UnitSystem::metric);
        QTRY_COMPARE(find<QLineEdit>(form, "plan.ascentSwitch.field")->text(), QStringLiteral("3"));
        // Showing 3 must not write 3. The stored depth is checked directly, because 3 m is 9.84 ft
        // and would read 10 in feet as well, so the field could not tell the two apart.
        QVERIFY(std::fabs(session->tech().settings.ascentSwitchDepth - 3.048) < 1e-9);
        session->kits().setUnits(UnitSystem::imperial);
        QTRY_COMPARE(find<QLineEdit>(form, "plan.ascentSwitch.field")->text(),
                     QStringLiteral("10"));
    }

    void aSwitchAtTheLastStopReadsWhereItIsMade() {
        // Made on leaving the last stop, as the stops table makes it: one stop above, or never
        // when that is the surface.
        struct Case {
            const char* name;
            UnitSystem units;
            const char* language;
            double lastStop;
            double typed;
            double made; ///< 0: the loop stays on the high setpoint to the surface
        };
        // A switch typed at the last stop moves up one stop: 6 m becomes 3 m, and 20 ft becomes 10
        // ft, 3.048 m. From 3 m or 10 ft the next place up is the surface, so `made` is 0. A
        // switch at 9 m is deeper than the 6 m last stop and stays as typed. The imperial rows
        // pair last stops of 6 and 3 with depths of 6.096 and 3.048, so comparing the metres for
        // equality would miss the match.
        const Case cases[] = {
            {"6 m at 6 m", UnitSystem::metric, "en", 6, 6, 3},
            {"6 m at 6 m, ru", UnitSystem::metric, "ru", 6, 6, 3},
            {"3 m at 3 m", UnitSystem::metric, "ru", 3, 3, 0},
            {"20 ft at 20 ft", UnitSystem::imperial, "en", 6, 6.096, 3.048},
            {"10 ft at 10 ft", UnitSystem::imperial, "en", 3, 3.048, 0},
            {"9 m at 6 m", UnitSystem::metric, "en", 6, 9, 9},
        };
        for (const Case& c : cases) {
            // Set first in each round, so the form and the expected text are both made in the
            // case's language.
            const ostrakel::tests::ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            const auto metric = qScopeGuard([&] { session->kits().setUnits(UnitSystem::metric); });
            session->kits().setUnits(c.units);
            TechEditor form(*session.store);
            auto plan = oneLevel(session->tech());
            plan.settings.mode = BreathingMode::ccr;
            plan.settings.setpointByDepth = true;
            plan.settings.descentLowSetpoint = 0.7;
            plan.settings.descentSwitchDepth = 12;
            plan.settings.bottomSetpoint = 1.3;
            plan.settings.decoSetpoint = 1.3;
            plan.settings.ascentLowSetpoint = 0.7;
            plan.settings.lastStopDepth = c.lastStop;
            plan.settings.ascentSwitchDepth = c.typed;
            session->setTech(plan);
            const auto depth = [](double m) {
                return ostrakel::Units::format(m, ostrakel::UnitQuantity::depth);
            };
            // Two separate sentences: without a switch on the ascent there is neither a depth for
            // it nor a low setpoint after it, so the second text takes four figures and the first
            // six.
            const std::string expected =
                c.made > 0
                    ? ostrakel::I18n::text(433, dec(0.7, 1), depth(12), dec(1.3, 1), dec(1.3, 1),
                                           depth(c.made), dec(0.7, 1))
                    : ostrakel::I18n::text(29750, dec(0.7, 1), depth(12), dec(1.3, 1), dec(1.3, 1));
            QTRY_VERIFY2(has<QLabel>(form, "plan.setpointByDepth.summary"), c.name);
            QCOMPARE(find<QLabel>(form, "plan.setpointByDepth.summary")->text(),
                     QString::fromStdString(expected));
        }
    }

    void untouchedSwitchDepthsReadRoundFeet() {
        // The factory 35 m and 10 m read 120 ft and 30 ft, not 115 and 33: the lines that keep
        // every stop on the setpoint it has in metres. The sample's time at depth is a whole
        // minute in both systems. A depth the diver typed stays as typed.
        Folders folders;
        Session session(folders);
        const auto metric = qScopeGuard([&] { session->kits().setUnits(UnitSystem::metric); });
        TechEditor form(*session.store);
        const auto field = [&form](const char* name) {
            return find<QLineEdit>(form, QString::fromLatin1(name));
        };
        // Two ways to the same feet: a plan made under imperial units, and one made in metric and
        // then switched over. newTechPlan() starts the second round from a new plan, so nothing
        // set in the first carries over.
        for (const UnitSystem madeIn : {UnitSystem::imperial, UnitSystem::metric}) {
            const char* name = madeIn == UnitSystem::imperial ? "made in feet" : "followed to feet";
            session->kits().setUnits(madeIn);
            session->plans().newTechPlan(true);
            QTRY_VERIFY2(has<QLineEdit>(form, "plan.level.0.time.field"), name);
            QCOMPARE(field("plan.level.0.time.field")->text().replace(',', '.'),
                     QStringLiteral("26.0"));
            session->kits().setUnits(UnitSystem::imperial);
            QTRY_VERIFY2(has<QCheckBox>(form, "plan.setpointByDepth") &&
                             find<QCheckBox>(form, "plan.setpointByDepth")->isEnabled(),
                         name);
            find<QCheckBox>(form, "plan.setpointByDepth")->click();
            QTRY_VERIFY2(has<QLineEdit>(form, "plan.descentSwitch.field"), name);
            QCOMPARE(field("plan.descentSwitch.field")->text(), QStringLiteral("120"));
            QCOMPARE(field("plan.ascentSwitch.field")->text(), QStringLiteral("30"));
            QCOMPARE(field("plan.level.0.time.field")->text().replace(',', '.'),
                     QStringLiteral("26.0"));
            const QString summary = find<QLabel>(form, "plan.setpointByDepth.summary")->text();
            // format() takes metres, so the round feet are divided back before the summary is
            // searched for them.
            for (const double feet : {120.0, 30.0}) {
                QVERIFY2(summary.contains(QString::fromStdString(ostrakel::Units::format(
                             feet / ostrakel::Units::feetPerMetre, ostrakel::UnitQuantity::depth))),
                         name);
            }
        }
        // 115 ft is 35.052 m, which reads 35 in metric, the same figure as the factory depth. Back
        // in feet it must still read 115 and not be taken for the untouched depth's 120. The
        // ascent depth was not typed and keeps its 30.
        type(field("plan.descentSwitch.field"), QStringLiteral("115"));
        session->kits().setUnits(UnitSystem::metric);
        QTRY_COMPARE(field("plan.descentSwitch.field")->text(), QStringLiteral("35"));
        session->kits().setUnits(UnitSystem::imperial);
        QTRY_COMPARE(field("plan.descentSwitch.field")->text(), QStringLiteral("115"));
        QCOMPARE(field("plan.ascentSwitch.field")->text(), QStringLiteral("30"));
    }

    void environmentLineFollowsAltitude() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        struct Case {
            double altitude;
            double surface;
        };
        // The air pressure falls with altitude, from 1.01 bar at sea level to 0.79 at 2000 m. The
        // weight of the water does not: at 1.0 kg/L a metre adds 1000 × 9.81 / 100000 = 0.098 bar
        // in each case.
        for (const Case c : {Case{0, 1.01}, Case{1000, 0.90}, Case{2000, 0.79}}) {
            auto plan = session->tech();
            plan.env = ostrakel::DiveEnvironment(c.altitude, 1.0, ostrakel::WaterType::fresh);
            session->setTech(plan);
            QTRY_VERIFY(has<QLabel>(form, "plan.environment.pressure"));
            QCOMPARE(find<QLabel>(form, "plan.environment.pressure")->text(),
                     QString::fromStdString(
                         ostrakel::I18n::text(438, dec(c.surface, 2), dec(0.098, 3))));
        }
        type(find<QLineEdit>(form, "plan.altitude.field"), "1500");
        QCOMPARE(session->tech().env.altitudeM(), 1500.0);
    }

    void waterDensityFieldRoundsAndChipsWriteAsTheyStand() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = session->tech();
        // A stored density may have more digits than the chips offer: 1.0249 has to select the
        // chip for 1.025 and read 1.025 in the field.
        plan.env = ostrakel::DiveEnvironment::fromStored(0, ostrakel::WaterType::salt, 1.0249,
                                                         std::nullopt);
        session->setTech(plan);
        QTRY_VERIFY(has<ChoiceChips>(form, "waterDensity.chips"));
        QCOMPARE(find<ChoiceChips>(form, "waterDensity.chips")->selection().toDouble(), 1.025);
        QCOMPARE(find<QLineEdit>(form, "waterDensity.field")->text(), QStringLiteral("1.025"));

        type(find<QLineEdit>(form, "waterDensity.field"), "1.0237");
        // The entry is kept to three decimals, so 1.0237 becomes 1.024.
        QCOMPARE(*session->tech().env.waterDensity(), 1.024);
        QTRY_VERIFY(has<ChoiceChip>(form, "waterDensity.chips.2"));
        find<ChoiceChip>(form, "waterDensity.chips.2")->click();
        QCOMPARE(*session->tech().env.waterDensity(), 1.025);
        QTRY_VERIFY(has<QLineEdit>(form, "waterDensity.field"));
        // Text that is not a number writes nothing, so the density set by the chip stays.
        type(find<QLineEdit>(form, "waterDensity.field"), "abc");
        QCOMPARE(*session->tech().env.waterDensity(), 1.025);

        // A stored density outside the range falls back to the water type's default.
        plan = session->tech();
        plan.env = ostrakel::DiveEnvironment::fromStored(0, ostrakel::WaterType::fresh, 0.98,
                                                         std::nullopt);
        session->setTech(plan);
        QTRY_VERIFY(has<ChoiceChips>(form, "waterDensity.chips"));
        QCOMPARE(find<ChoiceChips>(form, "waterDensity.chips")->selection().toDouble(), 1.0);
    }

    void imperialWaterDensityIsTypedAndShownInPoundsPerCubicFoot() {
        Folders folders;
        Session session(folders);
        session->kits().setUnits(UnitSystem::imperial);
        // Metric again however the test ends: the unit system is the process's.
        const auto metricAgain = qScopeGuard([&] { session->kits().setUnits(UnitSystem::metric); });
        TechEditor form(*session.store);
        auto plan = session->tech();
        plan.env.setWaterDensity(1.025);
        session->setTech(plan);
        QTRY_VERIFY(has<QLineEdit>(form, "waterDensity.field"));
        // 1.025 kg/L × 62.43 is 63.99 lb/cu ft, shown to one decimal as 64.0.
        QCOMPARE(find<QLineEdit>(form, "waterDensity.field")->text(), QStringLiteral("64.0"));
        QStringList words;
        // The words of all labels in the field are joined, so a metric unit left in any of them is
        // found, in Latin or in Cyrillic letters.
        for (auto* label : find<QWidget>(form, "waterDensity")->findChildren<QLabel*>()) {
            words << label->text();
        }
        // From here on this name hides the helper function shown() inside this test.
        const QString shown = words.join(' ');
        QVERIFY2(shown.contains(QString::fromStdString(
                     ostrakel::WaterDensityUnits::label(UnitSystem::imperial))),
                 qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("kg")) && !shown.contains(QStringLiteral("кг")),
                 qPrintable(shown));
        QVERIFY(find<ChoiceChip>(form, "waterDensity.chips.2")
                    ->text()
                    .replace(',', '.')
                    .contains("64.0"));

        // Typed tenths come back as typed; one outside the range is refused.
        struct Case {
            const char* typed;
            double storedKgL;
        } cases[] = {{"63.7", 1.02}, {"62.4", 1.0}, {"65.5", 1.049}, {"64.3", 1.03}};
        // The plan keeps three decimals of kg/L, a finer step than a tenth of a pound per cubic
        // foot, which is 0.0016 kg/L. So each typed tenth survives the way there and back: 63.7 /
        // 62.43 = 1.0203 is kept as 1.02, and 1.02 × 62.43 = 63.68 reads 63.7 again.
        for (const auto& c : cases) {
            QTRY_VERIFY(has<QLineEdit>(form, "waterDensity.field"));
            type(find<QLineEdit>(form, "waterDensity.field"), QString::fromLatin1(c.typed));
            QCOMPARE(*session->tech().env.waterDensity(), c.storedKgL);
            QTRY_VERIFY(has<QLineEdit>(form, "waterDensity.field"));
            QCOMPARE(find<QLineEdit>(form, "waterDensity.field")->text(),
                     QString::fromLatin1(c.typed));
        }
        // 70 lb/cu ft would be about 1.12 kg/L, so the field refuses it and the 1.03 of the last
        // accepted entry stays.
        type(find<QLineEdit>(form, "waterDensity.field"), "70");
        QCOMPARE(*session->tech().env.waterDensity(), 1.03);

        // Back in metric units the same density reads in kg/L.
        session->kits().setUnits(UnitSystem::metric);
        QTRY_VERIFY(has<QLineEdit>(form, "waterDensity.field"));
        QCOMPARE(find<QLineEdit>(form, "waterDensity.field")->text(), QStringLiteral("1.030"));
    }

    void semiClosedLoopStartsAndKeepsItsSettings() {
        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = session->tech();
        plan.settings.mode = BreathingMode::oc;
        plan.settings.scr.reset();
        session->setTech(plan);
        find<QCheckBox>(form, "plan.scr.on")->click();
        // Switching the loop on starts it with default-constructed settings, which the fields then
        // show.
        QVERIFY(session->tech().settings.scr == ostrakel::ScrSettings{});
        QTRY_VERIFY(has<NumField>(form, "plan.scr.ratio"));
        QCOMPARE(find<NumField>(form, "plan.scr.ratio")->value(), 10.0);
        QCOMPARE(find<NumField>(form, "plan.scr.vo2")->value(), 1.3);
        type(find<QLineEdit>(form, "plan.scr.ratio.field"), "4");
        // The field holds the n of a 1 to n ratio, while the plan stores the fraction: 4 becomes
        // 1/4 = 0.25.
        QCOMPARE(session->tech().settings.scr->ratio, 0.25);

        // The flow field comes with type 1. Going there and back to type 0 must lose neither the
        // ratio typed before nor the flow typed in between.
        QTRY_VERIFY(has<ChoiceChip>(form, "plan.scr.type.1"));
        find<ChoiceChip>(form, "plan.scr.type.1")->click();
        QTRY_VERIFY(has<QLineEdit>(form, "plan.scr.flow.field"));
        type(find<QLineEdit>(form, "plan.scr.flow.field"), "12");
        QTRY_VERIFY(has<ChoiceChip>(form, "plan.scr.type.0"));
        find<ChoiceChip>(form, "plan.scr.type.0")->click();
        QCOMPARE(session->tech().settings.scr->ratio, 0.25);
        QCOMPARE(session->tech().settings.scr->flowLpm, 12.0);

        QTRY_VERIFY(has<QCheckBox>(form, "plan.scr.on"));
        // Off drops the settings altogether. Switching on again below therefore begins with the
        // defaults and not with the 0.25 and 12 typed before.
        find<QCheckBox>(form, "plan.scr.on")->click();
        QVERIFY(!session->tech().settings.scr);
        QTRY_VERIFY(has<QCheckBox>(form, "plan.scr.on"));
        find<QCheckBox>(form, "plan.scr.on")->click();
        QVERIFY(session->tech().settings.scr == ostrakel::ScrSettings{});
        QTRY_VERIFY(has<QLabel>(form, "plan.scr.loop"));
        QVERIFY(session.settled());
        // The default settings also have to give a plan that calculates without an error.
        QVERIFY(!session->plans().result().error);
    }

    void semiClosedNumbers() {
        struct Ratio {
            double stored;
            double shown;
        };
        // The stored fraction is shown as its reciprocal, rounded: 1/0.3 = 3.33 gives 3, and 1/0.4
        // = 2.5 goes up to 3. Zero, negative numbers and NaN have no usable reciprocal and show
        // 20.
        for (const Ratio r : {Ratio{0.3, 3}, Ratio{0.4, 3}, Ratio{0.1, 10}, Ratio{0, 20},
                              Ratio{-1, 20}, Ratio{std::nan(""), 20}}) {
            QCOMPARE(ScrSection::ratioShown(r.stored), r.shown);
        }
        // With sacDecoCalc and sacDecoFactor empty, the default comes from sacDeco: 20 is doubled
        // to 40 while sacRuleStored is 1 and stays 20 once that is reset. A sacDecoCalc that is
        // set is used in its place, here 33.
        ostrakel::PlanSettings settings;
        settings.sacDecoCalc.reset();
        settings.sacDecoFactor.reset();
        settings.sacDeco = 20;
        settings.sacRuleStored = 1;
        QCOMPARE(ScrSection::bailoutDefault(settings), 40.0);
        settings.sacRuleStored.reset();
        QCOMPARE(ScrSection::bailoutDefault(settings), 20.0);
        settings.sacDecoCalc = 33;
        QCOMPARE(ScrSection::bailoutDefault(settings), 33.0);
    }

    void openWaterEnvironmentCard() {
        Folders folders;
        Session session(folders);
        auto plan = session->tech();
        plan.vizu.reset();
        // An environment built from an altitude and a water type does not count as stated yet, and
        // that is what makes the card ask.
        plan.env = ostrakel::DiveEnvironment(0, ostrakel::WaterType::en13319);
        session->setTech(plan);
        OwEnvCard card(*session.store);
        QVERIFY(card.asks());
        const QString asked = find<QLabel>(card, "ow.env.ask")->text();
        // The question only: the fields that set the water and altitude are the form's.
        QVERIFY(card.findChildren<QLineEdit*>().isEmpty());
        QVERIFY(card.findChildren<ChoiceChips*>().isEmpty());

        // A density set in the form is what the question then names.
        plan = session->tech();
        plan.env.setWaterDensity(1.0);
        session->setTech(plan);
        // A density set elsewhere is not an answer: the card goes on asking, with the new water in
        // its text.
        QVERIFY(card.asks());
        QTRY_VERIFY(has<QLabel>(card, "ow.env.ask") &&
                    find<QLabel>(card, "ow.env.ask")->text() != asked);

        find<QPushButton>(card, "ow.env.accept")->click();
        // Accepting leaves the density and the altitude as they are and marks them as stated,
        // which ends the question.
        QCOMPARE(*session->tech().env.waterDensity(), 1.0);
        QCOMPARE(session->tech().env.altitudeM(), 0.0);
        QVERIFY(session->tech().env.stated().value_or(false));
        QVERIFY(!card.asks());
        QTRY_VERIFY(!has<QWidget>(card, "ow.env.ask"));
    }

    void aNewPlanShowsItsWaterAndAltitudeOnce() {
        // The open-water question comes on a new plan above the environment fields; the water
        // and the altitude each stand once on the page, with the question and after it.
        const auto count = [](QWidget& root, const char* name) {
            dropStale();
            int n = 0;
            for (auto* each : root.findChildren<QWidget*>(QString::fromLatin1(name))) {
                // A widget counts only if it would show along with the root, so a copy that is
                // hidden, or stands in a hidden section, adds nothing.
                n += each->isVisibleTo(&root) ? 1 : 0;
            }
            return n;
        };
        for (const bool ccr : {false, true}) {
            const char* what = ccr ? "closed circuit" : "open circuit";
            Folders folders;
            Session session(folders);
            TechEditor form(*session.store);
            form.show();
            session->plans().newTechPlan(ccr);
            // A second card on the same store, made just to learn whether the question is due; the
            // form's own card is looked at below.
            QVERIFY2(OwEnvCard(*session.store).asks(), what);
            // The first round looks at the page with the question open, the second after it has
            // been accepted. Both ask for the same counts, apart from the question itself.
            for (const bool answered : {false, true}) {
                if (answered) {
                    find<QPushButton>(form, "ow.env.accept")->click();
                }
                // Each on screen once the rebuilt sections have been shown.
                const auto once = [&] {
                    int densities = 0;
                    // Searched by type and not by name, so a second density field would be counted
                    // whatever it is called.
                    for (auto* each : form.findChildren<WaterDensityField*>()) {
                        densities += each->isVisibleTo(&form) ? 1 : 0;
                    }
                    auto* card = form.findChild<QWidget*>("ow.env");
                    // The first part reads: exactly one question while it is unanswered, and not
                    // one afterwards. The rest must hold in both rounds, and the card itself must
                    // hold no input fields.
                    return (count(form, "ow.env.ask") == 1) != answered && densities == 1 &&
                           count(form, "waterDensity.chips") == 1 &&
                           count(form, "plan.altitude") == 1 && card != nullptr &&
                           card->findChildren<QLineEdit*>().isEmpty() &&
                           card->findChildren<ChoiceChips*>().isEmpty();
                };
                QTRY_VERIFY2(once(), what);
            }
        }
    }

    void firstEditableCylinderAndTheSheet() {
        struct Case {
            const char* name;
            BreathingMode mode;
            std::vector<GasRole> roles;
            std::optional<std::size_t> index;
        };
        // In closed circuit the diluent is passed over for the bailout behind it, and in open
        // circuit the bottom gas is taken although a deco gas stands before it. With two deco
        // gases alone the first in the list is the fallback, and an empty list gives nothing.
        const Case cases[] = {
            {"ccr diluent bailout deco",
             BreathingMode::ccr,
             {GasRole::diluent, GasRole::bailout, GasRole::deco},
             1},
            {"oc two deco: fallback", BreathingMode::oc, {GasRole::deco, GasRole::deco}, 0},
            {"oc deco then bottom", BreathingMode::oc, {GasRole::deco, GasRole::bottom}, 1},
            {"no cylinders", BreathingMode::oc, {}, std::nullopt},
        };
        for (const Case& c : cases) {
            auto plan = PlanInput::sampleTech();
            plan.settings.mode = c.mode;
            plan.cylinders.clear();
            for (const auto role : c.roles) {
                plan.cylinders.push_back(cylinder(role));
            }
            const auto first = PlanCylinders::owFirstEditableCylinder(plan);
            QVERIFY2(first.has_value() == c.index.has_value(), c.name);
            if (first) {
                // The pair holds a cylinder first and its index second.
                QVERIFY2(first->second == *c.index, c.name);
                QVERIFY2(first->first == plan.cylinders[*c.index], c.name);
            }
        }

        Folders folders;
        Session session(folders);
        TechEditor form(*session.store);
        auto plan = withCylinders(session->tech(),
                                  {cylinder(GasRole::bottom, 0.21), cylinder(GasRole::deco, 0.5)});
        plan.settings.mode = BreathingMode::oc;
        session->setTech(plan);
        // The request is a one-time flag: the form consumes it and opens the sheet at once, so the
        // checks that follow need no waiting.
        session->requests().setOpenCylindersRequest(true);
        QVERIFY(!session->requests().openCylindersRequest());
        QVERIFY(form.sheet());
        QCOMPARE(form.sheet()->cylinder().id, plan.cylinders[0].id);

        // The list changes under the open sheet: the edit still lands on its own cylinder.
        auto moved = session->tech();
        // A cylinder put in front moves the edited one from index 0 to 1, and the levels are moved
        // along with it. A sheet that remembered its index would now write into the newcomer.
        moved.cylinders.insert(moved.cylinders.begin(), cylinder(GasRole::deco, 1.0));
        for (auto& level : moved.levels) {
            level.cylinderIndex = 1;
        }
        session->setTech(moved);
        // Return in a field of the sheet applies it, as its default button does.
        type(find<QLineEdit>(*form.sheet(), "plan.cylinderSheet.pressure.field"), "180");
        const auto& after = session->tech().cylinders;
        QCOMPARE(after.size(), std::size_t{3});
        QCOMPARE(after[1].id, plan.cylinders[0].id);
        QCOMPARE(after[1].startPressureBar, 180.0);
        // 200 bar is what cylinder() gave the newcomer, so the edit has passed it by.
        QCOMPARE(after[0].startPressureBar, 200.0);
        QVERIFY(after[0].gas == (ostrakel::Gas{1.0, 0}));

        // Without cylinders the request is consumed and nothing opens.
        QTRY_VERIFY(!form.sheet());
        // The first sheet has gone by now, so a sheet seen after the second request would be a new
        // one.
        auto empty = session->tech();
        empty.cylinders.clear();
        session->setTech(empty);
        session->requests().setOpenCylindersRequest(true);
        QVERIFY(!session->requests().openCylindersRequest());
        QVERIFY(!form.sheet());
    }

    void lostGasCheckRunsInTheBackground() {
        Folders folders;
        Session session(folders);
        // Cylinder 0 is the bottom gas; 1 and 2 are the two deco gases that can be taken for lost.
        auto plan = withCylinders(session->tech(),
                                  {cylinder(GasRole::bottom, 0.21), cylinder(GasRole::deco, 0.5),
                                   cylinder(GasRole::deco, 1.0)});
        plan.settings.mode = BreathingMode::oc;
        plan.vizu.reset();
        QVERIFY(LostGasSection::shows(plan));
        auto ccr = plan;
        ccr.settings.mode = BreathingMode::ccr;
        QVERIFY(!LostGasSection::shows(ccr));
        // With both deco gases disabled nothing is left to lose, so the section has no reason to
        // show, although the cylinders are still in the list.
        auto disabled = plan;
        disabled.cylinders[1].enabled = false;
        disabled.cylinders[2].enabled = false;
        QVERIFY(!LostGasSection::shows(disabled));

        LostGasSection section(*session.store, plan);
        // Read before the event loop has run again: constructing the section has already started
        // the check.
        QVERIFY(section.busy());
        // Nothing has been picked yet, so the first candidate, cylinder 1, is the one under check.
        QCOMPARE(*section.effectiveIndex(), std::int64_t{1});
        QVERIFY(has<QWidget>(section, "lostgas.progress"));
        QTRY_VERIFY(!section.busy());
        QVERIFY(has<QWidget>(section, "lostgas.result"));
        QCOMPARE(section.result()->cylinderIndex, std::int64_t{1});

        // A second pick supersedes the first; only the newest answer lands.
        find<ChoiceChip>(section, "lostgas.chips.1")->click();
        // Chips count the candidates and not the cylinders: chip 1 is the second deco gas, so the
        // answer below names cylinder 2.
        QVERIFY(section.busy());
        QTRY_VERIFY(!section.busy());
        QCOMPARE(section.result()->cylinderIndex, std::int64_t{2});

        // The pick is disabled: the check falls back to the first candidate.
        plan.cylinders[2].enabled = false;
        section.setInput(plan);
        // The new index holds at once, while the recalculation for it is still to come.
        QCOMPARE(*section.effectiveIndex(), std::int64_t{1});
        // With one candidate left there is nothing to choose between, so the chips go.
        QTRY_VERIFY(!has<ChoiceChips>(section, "lostgas.chips"));
        QTRY_VERIFY(!section.busy());
        QCOMPARE(section.result()->cylinderIndex, std::int64_t{1});
    }

    void lostGasRowNamesTheTimeToSurfaceAsTheTotalsDo() {
        Folders folders;
        Session session(folders);
        auto plan = withCylinders(session->tech(),
                                  {cylinder(GasRole::bottom, 0.21), cylinder(GasRole::deco, 0.5)});
        plan.settings.mode = BreathingMode::oc;
        plan.vizu.reset();
        LostGasSection section(*session.store, plan);
        QTRY_VERIFY(!section.busy());
        auto* line = find<QLabel>(section, "lostgas.line");
        QVERIFY(line);
        // The row's two figures are the ones the totals call "Time to surface": the same words
        // beside each, never "deco", which the headline uses for no figure.
        using ostrakel::PlanFormatter::clock;
        // Both figures of the line are looked at: the ascent with the gas lost and the plan's own.
        for (double minutes :
             {section.result()->lost.decoTimeMin, section.result()->plan.decoTimeMin}) {
            const QString named = QString::fromStdString(
                ostrakel::I18n::text(ostrakel::CcrText::totalDeco, clock(minutes)));
            // Case is ignored, since the words may begin a label in the totals and stand inside a
            // sentence here.
            QVERIFY2(line->text().contains(named, Qt::CaseInsensitive),
                     qPrintable(line->text() + " / " + named));
        }
    }

    void issuesButtonSummarisesTheWorstIssue() {
        using ostrakel::WarningSeverity;
        using Issue = ostrakel::PlanIssues::Issue;
        const auto issue = [](WarningSeverity s) {
            return Issue{s, ostrakel::PlanIssues::Category::gas, "x", false};
        };
        struct Case {
            const char* name;
            std::vector<Issue> issues;
            Symbol symbol;
        };
        // The worst severity decides, wherever it stands. In the last case the danger lies between
        // two warnings, so a rule that took the first or the last issue would not pass.
        const Case cases[] = {
            {"none", {}, Symbol::checkmark},
            {"info", {issue(WarningSeverity::info)}, Symbol::infoCircle},
            {"info and warning",
             {issue(WarningSeverity::info), issue(WarningSeverity::warning)},
             Symbol::warningTriangleFill},
            {"danger wins",
             {issue(WarningSeverity::warning), issue(WarningSeverity::danger),
              issue(WarningSeverity::warning)},
             Symbol::dangerOctagonFill},
        };
        for (const Case& c : cases) {
            QVERIFY2(PlanIssuesButton::symbolFor(c.issues) == c.symbol, c.name);
        }

        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto plan = session->tech();
        auto result = session->plans().result();
        // The result is a copy, and with its warnings emptied any issue that remains comes from
        // somewhere else.
        result.warnings.clear();
        PlanIssuesButton quiet(plan, result, std::nullopt, {}, std::nullopt);
        // The plan may raise issues of its own even then, and the checks on a quiet button make
        // sense only when it does not.
        if (quiet.issues().empty()) {
            QVERIFY(!quiet.isEnabled());
            QCOMPARE(quiet.text(), QString::fromStdString(ostrakel::I18n::text(1272)));
            // A note is enough to enable the button, even where the same plan without one leaves
            // it disabled.
            PlanIssuesButton noted(plan, result, std::nullopt, {}, std::string("note"));
            QVERIFY(noted.isEnabled());
            noted.click();
            QVERIFY(noted.popover());
            QCOMPARE(find<QLabel>(*noted.popover(), "plan.issues.note")->text(),
                     QStringLiteral("note"));
        }
        // Certification issues come in as plain texts and count as issues, although the result
        // itself holds no warnings.
        PlanIssuesButton certified(plan, result, std::nullopt, {"cert issue"}, std::nullopt);
        QVERIFY(!certified.issues().empty());
        QVERIFY(certified.isEnabled());
        certified.click();
        QVERIFY(certified.popover());
    }

    void heatMapColoursAndLeader() {
        struct Colour {
            double v;
            QColor expected;
        };
        // Points along the scale: pale to deep blue from 0 to 1, then by way of green and amber to
        // red at 2. NaN takes the colour of the top end, not that of an empty tissue.
        const Colour colours[] = {
            {0, QColor::fromRgbF(0.85F, 0.92F, 1.0F)},
            {1, QColor::fromRgbF(0.10F, 0.32F, 0.70F)},
            {1.25, QColor::fromRgbF(0.6F, 0.75F, 0.2F)},
            {1.5, QColor::fromRgbF(1.0F, 0.75F, 0.15F)},
            {2, QColor::fromRgbF(1.0F, 0.05F, 0.15F)},
            {std::nan(""), QColor::fromRgbF(1.0F, 0.05F, 0.15F)},
        };
        for (const Colour& c : colours) {
            const QColor got = TissueHeatMap::colour(c.v);
            // QColor stores its channels as integers, so a colour does not come back as the exact
            // fraction it was made from.
            QVERIFY2(std::abs(got.redF() - c.expected.redF()) < 0.01 &&
                         std::abs(got.greenF() - c.expected.greenF()) < 0.01 &&
                         std::abs(got.blueF() - c.expected.blueF()) < 0.01,
                     qPrintable(QString::number(c.v)));
        }
        struct Load {
            double v;
            const char* text;
        };
        // Up to 1 the load is a plain percentage, 0.92 giving 92%. Above 1 the part beyond it is
        // written as a gradient factor: 1.855 leaves 0.855, rounded to GF 86%. NaN takes the plain
        // form and infinity the GF form, each with a dash for the figure.
        for (const Load l : {Load{0.92, "92%"}, Load{1.855, "GF 86%"}, Load{1.0, "100%"},
                             Load{std::nan(""), "—%"}, Load{HUGE_VAL, "GF —%"}}) {
            QCOMPARE(TissueHeatMap::loadText(l.v), QString::fromUtf8(l.text));
        }
        std::vector<ostrakel::TissueChart::Column> grid;
        // A grid without columns has no leader, so the answer is optional and callers have to test
        // it.
        QVERIFY(!TissueHeatMap::leader(grid));
        ostrakel::TissueChart::Column column{};
        column.values.fill(0.5);
        // Two tissues tie at 1.2. The first one leads, and it is reported counted from 1, so index
        // 3 comes out as 4.
        column.values[3] = 1.2;
        column.values[7] = 1.2;
        grid.push_back(column);
        QCOMPARE(TissueHeatMap::leader(grid)->first, 4);

        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TissueHeatMap map(session->plans().result(), session->tech().env);
        QVERIFY(!map.grid().empty());
        QVERIFY(map.grid().size() <= 241);
        QVERIFY(has<QLabel>(map, "tissueHeatMap.leader"));
        // A result whose profile has been emptied still has to give a map that can be built, only
        // without the label for a leader.
        ostrakel::PlanResult empty = session->plans().result();
        empty.editProfile().clear();
        TissueHeatMap blank(empty, session->tech().env);
        QVERIFY(!has<QLabel>(blank, "tissueHeatMap.leader"));
    }

    void slateCardPicksTheLargestSizeThatFits() {
        // The two indented lines form the table; the plan name stands before it and the warning
        // after it, so the card makes at least three blocks of the text.
        const QString text = QStringLiteral("Plan name\n 12m  3  24  EAN50\n 9m  4  28  O2\n\n!  "
                                            "warning  line");
        QCOMPARE(slateLinesId(13), QStringLiteral("slate.fixedFontMinimum.13.0"));
        QCOMPARE(slateLinesId(6.5), QStringLiteral("slate.fixedFontMinimum.6.5"));
        SlateCard card(text);
        card.show();
        card.resize(2000, 400);
        QTRY_COMPARE(card.chosenSize(), 17.0);
        // The comma operator runs dropStale() first and yields the search, so labels of an earlier
        // size that await deletion are not found. In the QTRY check further down it runs again on
        // each attempt.
        QVERIFY(
            !(dropStale(), card.findChildren<QLabel*>("slate.fixedFontMinimum.17.0")).isEmpty());
        // From 2000 points to 60, the type has to come down from 17, and the labels named after
        // the old size have to go.
        card.resize(60, 400);
        QTRY_VERIFY(card.shrinking());
        QTRY_VERIFY(
            (dropStale(), card.findChildren<QLabel*>("slate.fixedFontMinimum.17.0")).isEmpty());
        // Too narrow for its table: the table keeps the type of the rest and folds instead.
        const auto blocks = (dropStale(), card.findChildren<QLabel*>());
        QVERIFY(blocks.size() >= 3);
        for (const QLabel* block : blocks) {
            QCOMPARE(block->objectName(), QStringLiteral("slate.fixedFontMinimum.13.0"));
            QCOMPARE(block->font().pointSizeF(), 13.0);
        }
        const auto tables = (dropStale(), card.findChildren<SlateTableLabel*>());
        QCOMPARE(tables.size(), qsizetype{1});
        // The property keeps each table row whole, its cells joined by commas, however the shown
        // text is folded.
        QCOMPARE(tables.front()->property("slateLines").toStringList().front(),
                 QStringLiteral(" 12m, 3, 24, EAN50"));
        // The text has two table rows, so more than two shown lines mean that they were folded.
        QVERIFY(tables.front()->lines().size() > 2);
    }

    void teamPageFillsAnEmptyTeamAndNamesItsDivers() {
        std::vector<ostrakel::TeamMember> team(3);
        team[0].name = "  Ann\t";
        team[1].name = "Bo";
        team[2].name = "   ";
        struct Name {
            std::string id;
            const char* shown;
        };
        // Blanks and tabs around a name are trimmed. A name of blanks alone is replaced by the
        // diver's place counted from 1, so the third is #3, and an id that nobody in the team has
        // is shown as it is.
        for (const Name& n :
             {Name{team[0].id, "Ann"}, Name{team[2].id, "#3"}, Name{"unknown-id", "unknown-id"}}) {
            QCOMPARE(TeamView::shownName(team, n.id), QString::fromUtf8(n.shown));
        }
        struct Turn {
            double bar;
            const char* text;
        };
        const QString bar =
            QStringLiteral(" ") +
            QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::pressure));
        // A turn pressure is rounded up, 120.2 to 121, while a whole 120 stays as it is.
        for (const Turn t : {Turn{120.2, "121"}, Turn{120, "120"}}) {
            QCOMPARE(TeamView::turnText(t.bar), QString::fromUtf8(t.text) + bar);
        }
        // NaN and infinity give a dash alone, without a unit behind it.
        for (const double bad : {std::nan(""), HUGE_VAL}) {
            QCOMPARE(TeamView::turnText(bad), QStringLiteral("—"));
        }
        // A minimum gas is taken up, as the Gas tab takes it: 84.2 bar is 85 bar.
        const QString minimum = TeamView::minGasText(1260.4, 84.2);
        // The volume is taken up in the same way as the pressure: 1260.4 L reads as 1261 L.
        QCOMPARE(minimum,
                 QString::fromStdString(
                     ostrakel::Units::format(1261, ostrakel::UnitQuantity::gasVolume) + " = " +
                     ostrakel::Units::format(85, ostrakel::UnitQuantity::pressure)));
        // Without a pressure the text ends after the volume, with no equals sign.
        QCOMPARE(TeamView::minGasText(1260, std::nullopt),
                 QString::fromStdString(
                     ostrakel::Units::format(1260, ostrakel::UnitQuantity::gasVolume)));

        Folders folders;
        Session session(folders);
        // The team is emptied before the page is built, as it is the page that fills an empty
        // team, with two divers of whom the first is A.
        session->kits().setTeam({});
        TeamView page(*session.store);
        QCOMPARE(session->kits().team().size(), std::size_t{2});
        QCOMPARE(session->kits().team()[0].name, std::string("A"));
        QVERIFY(!has<QWidget>(page, "team.vizu"));
        QVERIFY(!has<QCheckBox>(page, "team.member.0.cyl.0.stage"));

        find<QPushButton>(page, "team.add")->click();
        QCOMPARE(session->kits().team().size(), std::size_t{3});
        // A new diver starts with the bottom gas consumption of the plan.
        QCOMPARE(session->kits().team()[2].sacLpm, session->tech().settings.sacBottom);
        QTRY_VERIFY(has<QLineEdit>(page, "team.member.0.cyl.0.start.field"));
        type(find<QLineEdit>(page, "team.member.0.cyl.0.start.field"), "150");
        QCOMPARE(session->kits().team()[0].cylinders[0].startBar, 150.0);
        QTRY_VERIFY(has<QPushButton>(page, "team.member.0.planCylinders"));
        // The diver's cylinders are replaced by those of the plan, so the 150 typed just before
        // does not have to survive this.
        find<QPushButton>(page, "team.member.0.planCylinders")->click();
        QVERIFY(session->kits().team()[0].cylinders == TeamView::planCylinders(session->tech()));
        QTRY_VERIFY(has<QToolButton>(page, "team.member.2.delete"));
        // Index 2 is the diver added above, so the team is back to its first two.
        find<QToolButton>(page, "team.member.2.delete")->click();
        QCOMPARE(session->kits().team().size(), std::size_t{2});
    }

    void aTeamMembersSetIsSizedPerCylinderAsThePlanSizesIt() {
        // A diver's 2 × 12 L set read "175" cubic feet where the plan's cylinder editor reads
        // "2 × 88": one form wherever a set is sized, and a typed size is per cylinder.
        struct UnitsBack {
            // Read when `back` is made, before the units change below, and set again by the
            // destructor however the test ends. Being the first local, `back` is destroyed last,
            // after the page and the session.
            ostrakel::UnitSystem system = ostrakel::Units::system();
            ~UnitsBack() { ostrakel::Units::set(system); }
        } back;
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        ostrakel::TeamMember member;
        member.name = "A";
        // 3000 psi is about 206.8 bar. At that pressure 24 L hold 175 cu ft, 88 for each of two
        // cylinders, while 11.1 L is the size of a single one.
        member.cylinders = {{ostrakel::Gas::air, 24, 3000 / ostrakel::Units::psiPerBar, false},
                            {ostrakel::Gas::air, 11.1, 3000 / ostrakel::Units::psiPerBar, false}};
        session->kits().setTeam({member});
        TeamView page(*session.store);
        QTRY_VERIFY(has<QLineEdit>(page, "team.member.0.cyl.0.size.field"));
        QCOMPARE(find<QLineEdit>(page, "team.member.0.cyl.0.size.field")->text(),
                 QStringLiteral("88"));
        // The same figure typed into the set and into a single cylinder: the set holds two.
        for (const char* field :
             {"team.member.0.cyl.0.size.field", "team.member.0.cyl.1.size.field"}) {
            QTRY_VERIFY2(has<QLineEdit>(page, field), field);
            type(find<QLineEdit>(page, field), "80");
        }
        // Both fields took the same 80 at the same pressure, so the set must hold exactly twice
        // the water volume of the single cylinder.
        QCOMPARE(session->kits().team()[0].cylinders[0].volumeL,
                 2 * session->kits().team()[0].cylinders[1].volumeL);
    }

    void formSnapshotIsNotBlank() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1300, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const char* language : {"en", "de"}) {
            session->kits().changeLanguage(language);
            // The plan is calculated and the events run before the picture is taken, so it shows
            // the form in the language just set.
            QVERIFY(session.settled());
            QCoreApplication::processEvents();
            auto* form = find<TechEditor>(view, "plan.form");
            // The toolbar's glossary button speaks the interface language.
            QCOMPARE(find<HelpGlossaryButton>(view, "plan.glossary")->text(),
                     QString::fromStdString(ostrakel::HelpText::text("ui.glossary")));
            // grab() renders the widget itself, so another window lying over it does not get into
            // the picture.
            const QImage shot = form->grab().toImage();
            QVERIFY2(shot.width() >= 500, language);
            QVERIFY2(shot.height() >= 800, language);
            // The form counts as blank if each sampled pixel equals the one in the corner. Every
            // seventh pixel in both directions is enough, and the loops end at the first that
            // differs.
            const QRgb first = shot.pixel(0, 0);
            bool varied = false;
            for (int y = 0; y < shot.height() && !varied; y += 7) {
                for (int x = 0; x < shot.width() && !varied; x += 7) {
                    varied = shot.pixel(x, y) != first;
                }
            }
            QVERIFY2(varied, language);
            // For looking at the form by eye.
            const QString folder = qEnvironmentVariable("TECH_FORM_SHOT_DIR");
            // Pictures are saved only when the variable names a folder; an ordinary run writes
            // none.
            if (!folder.isEmpty()) {
                shot.save(folder + QStringLiteral("/tech-form-%1.png").arg(language));
            }
        }
    }
};

TREVANOR_QT_MAIN(TechFormTest)
} // namespace trevanor::tests::tech_form_test
#include "tech_form_test.moc"
