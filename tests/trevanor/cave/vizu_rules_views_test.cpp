// The cave rules and training-level sections of the plan form: turn and stage rules, custom
// share and its notices, reserve and out-of-gas rows with their recalculation, refused input,
// twinset and sidemount rows, the rebreather bailout rows, level and preset chips, the level
// the cards imply, the rebreather limits, and where the form shows the sections.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_level_section.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/cave/vizu_rules_panel.hpp"
#include "trevanor/cave/vizu_rules_section.hpp"
#include "trevanor/cave/vizu_unit_field.hpp"
#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace trevanor::tests::vizu_rules_views_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::TurnRule;
using ostrakel::VizuPlan;
using ostrakel::VizuRuleLevel;
using ostrakel::VizuRulePreset;

namespace {

// Works the cave sections through their widgets and compares what they show with what the
// session's plan holds. A test makes Folders, a Session on them and then a section on the
// session's store; it edits by type, press or a click, or past the widgets by setCave. Edits can
// rebuild the views, so the helpers end in flush and tests look widgets up again afterwards. Where
// a result is needed, waitForVizu runs the event loop until the calculation is idle and its result
// fits the current plan, and gives false at the time limit.
bool waitForVizu(Session& session, int timeoutMs = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // The 20 ms cap on one round lets the loop get back to its clock while events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Idle alone is not enough: a result left from before an edit would pass, so it must also
        // match the plan held now.
        if (!session->vizu().vizuBusy() && !session->vizu().vizuChecking() &&
            session->vizu().vizuResult() && session->vizu().vizuResult()->isFor(session->tech())) {
            settleLayouts();
            return true;
        }
    }
    return false;
}

/// Runs the deletions the rebuilt views left behind, so lookups find only live widgets.
void flush() {
    // processEvents by itself does not carry out deleteLater requests made outside a nested event
    // loop, so they are sent by name first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// Types `text` into a number field and presses Return.
void type(NumField* field, const QString& text) {
    // A failed QVERIFY returns from this helper only. The calling test goes on, though it is
    // already marked as failed.
    QVERIFY(field);
    field->lineEdit()->setFocus();
    // Selecting the old text makes the typed keys replace it instead of adding to it.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // If the value was accepted, the views may have been rebuilt, so the caller should look the
    // field up again before using it.
    flush();
}

// Finds a chip by its full object name, which ends in the chip's place counted from 0, as in
// vizuRules.turnRule.0, and clicks it. Pointers to chips from before the call may be stale after
// it.
void press(QWidget& root, const QString& chip) {
    auto* button = root.findChild<ChoiceChip*>(chip);
    QVERIFY2(button, qPrintable(chip));
    button->click();
    flush();
}

// Expected texts come from the same catalogue as the views, so a reworded entry does not break a
// test.
QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

// A missing label and an empty one both give an empty string. Tests that must tell them apart look
// for the label itself.
QString labelText(const QWidget& root, const char* name) {
    auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

/// Changes the cave plan of the state directly, as an import or another screen would.
void setCave(Session& session, const std::function<void(VizuPlan&)>& change) {
    session->setTech(ostrakel::VizuEdit::update(session->tech(), change));
    flush();
}

// Gives the place of the first chip that is on, or -1 when none is, which is the expected state
// for a rule that is no longer offered.
int selectedChip(const ChoiceChips& chips) {
    for (int i = 0; i < chips.chipCount(); ++i) {
        if (chips.chip(i)->isOn()) {
            return i;
        }
    }
    return -1;
}

// The sample name travels in a value handed to one Session, so the process environment stays
// untouched and tests can use different samples.
ostrakel::LaunchEnvironment sample(const char* name) {
    return ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", name}};
}

/// A rebreather cave plan: the rebreather sample with a cave plan switched on.
void makeCcrCave(Session& session) {
    session->setTech(ostrakel::VizuEdit::enable(session->tech()));
    // These checks stop only this helper. They record the failure at its cause, before a test
    // reads a missing cave plan.
    QVERIFY(session->tech().vizu);
    QVERIFY(session->tech().isCCR());
    flush();
}

} // namespace

// Qt Test runs the private slots one by one and calls init before each test. Folders and Session
// are local to a test, so plans do not carry over, but the language and unit system are global.
class VizuRulesViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Setting both globals here also covers a test that failed early and returned before its own
    // line that puts them back.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void formShowsLevelThenRulesAfterTheRouteForCavePlansOnly() {
        Folders folders;
        Session session(folders, sample("vizu"));
        TechEditor form(*session.store);
        form.show();
        auto* route = form.findChild<QGroupBox*>("plan.section.route");
        auto* level = form.findChild<QGroupBox*>("plan.section.vizuLevel");
        auto* rules = form.findChild<QGroupBox*>("plan.section.vizuRules");
        QVERIFY(route && level && rules);
        QVERIFY(level->isVisible() && rules->isVisible());
        // The order is read from the form's layout and not from screen positions. A difference of
        // exactly 1 means nothing stands between the sections.
        auto* column = qobject_cast<QVBoxLayout*>(form.layout());
        QVERIFY(column);
        QCOMPARE(column->indexOf(level), column->indexOf(route) + 1);
        QCOMPARE(column->indexOf(rules), column->indexOf(level) + 1);
        QVERIFY(level->findChild<VizuLevelSection*>());
        QVERIFY(rules->findChild<VizuRulesSection*>());

        auto plain = session->tech();
        plain.vizu = std::nullopt;
        session->setTech(plain);
        flush();
        // The group boxes found at the start are used again here: the form has to hide them and
        // keep the same objects.
        QVERIFY(!level->isVisible() && !rules->isVisible());
        // The sections themselves show nothing without a cave plan either.
        QVERIFY(!rules->findChild<ChoiceChips*>());
        // findChild also finds hidden widgets, so a null result means the chips are gone and not
        // just out of sight.
        QVERIFY(!level->findChild<ChoiceChips*>());
        QVERIFY(!rules->findChild<QLabel*>("vizuRules.title"));
    }

    void panelWithoutCavePlanShowsNothing() {
        // The callback fails the test if the panel sends an edit while it is built from a plan
        // with no cave part.
        VizuRulesPanel panel(PlanInput::sampleTech(), VizuRuleLevel::fullVizu,
                             [](const VizuRulesPanel::Transform&) { QFAIL("no edit expected"); });
        // One bare child widget is tolerated; the label check that follows makes sure it brings no
        // text.
        QVERIFY(panel.findChildren<QWidget*>().size() <= 1);
        QVERIFY(!panel.findChild<QLabel*>());
    }

    void customTurnRuleStoresAThirdOrKeepsItsShare() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        QCOMPARE(labelText(section, "vizuRules.title"), catalogue(1667));
        struct Case {
            const char* name;
            std::optional<double> before;
            double stored;
            double shown;
        };
        // With no share the custom rule starts at 1/3, shown as 33. A stored 0.25 is kept and
        // shown as 25.
        const Case cases[] = {
            {"no share yet", std::nullopt, 1.0 / 3.0, 33},
            {"share kept", 0.25, 0.25, 25},
        };
        // The custom chip is the last of the offered rules.
        const QString custom =
            QStringLiteral("vizuRules.turnRule.%1").arg(ostrakel::TurnRules::offered.size() - 1);
        for (const auto& c : cases) {
            setCave(session, [&c](VizuPlan& cave) {
                // The round before leaves the custom rule on, so each round goes back to thirds.
                // Under thirds the share field must be absent, which makes its later appearance
                // the work of the click.
                cave.turnRule = TurnRule::thirds;
                cave.turnFraction = c.before;
            });
            QVERIFY2(!section.findChild<NumField*>("vizuRules.turnShare"), c.name);
            press(section, custom);
            const auto& cave = *session->tech().vizu;
            QVERIFY2(cave.turnRule == TurnRule::custom, c.name);
            // This is an exact comparison: storing the rounded 0.33 in place of 1.0 / 3.0 would
            // fail.
            QVERIFY2(cave.turnFraction == c.stored, c.name);
            auto* share = section.findChild<NumField*>("vizuRules.turnShare");
            QVERIFY2(share, c.name);
            // The field shows whole percent only, while the plan keeps the full fraction.
            QCOMPARE(share->lineEdit()->text(), QString::number(c.shown));
            QVERIFY2(!section.findChild<QLabel*>("vizu.turnRuleSoft"), c.name);
        }
    }

    void customShareTypedIsStoredAndTheResultRecalculates() {
        Folders folders;
        Session session(folders, sample("vizu"));
        // A first result is awaited before the edits, so the later waits are about the changed
        // plans.
        QVERIFY(waitForVizu(session));
        VizuRulesSection section(*session.store);
        section.show();
        setCave(session, [](VizuPlan& cave) {
            cave.turnRule = TurnRule::custom;
            cave.turnFraction = 0.25;
        });
        QVERIFY(waitForVizu(session));
        // A copy, because the session's result is replaced when the next calculation ends.
        const auto before = *session->vizu().vizuResult();
        type(section.findChild<NumField*>("vizuRules.turnShare"), "30");
        QCOMPARE(session->tech().vizu->turnFraction, std::optional<double>(0.3));
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult()->isFor(session->tech()));
        // The old result must no longer match, which shows that the share counts when a result is
        // compared with a plan.
        QVERIFY(!before.isFor(session->tech()));
        // The top of the range stores exactly one third, never a hair above it.
        emit section.findChild<NumField*>("vizuRules.turnShare")->valueEdited(100.0 / 3.0);
        flush();
        // Optionals are compared exactly, unlike plain doubles in QCOMPARE, so even the last bit
        // of the third counts here.
        QCOMPARE(session->tech().vizu->turnFraction, std::optional<double>(1.0 / 3.0));
        QVERIFY(!section.findChild<QLabel*>("vizu.turnRuleSoft"));
    }

    void retiredAndSoftRulesShowTheirNotices() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        setCave(session, [](VizuPlan& cave) { cave.turnRule = TurnRule::halfPlus15; });
        auto* chips = section.findChild<ChoiceChips*>("vizuRules.turnRule");
        QVERIFY(chips);
        // The retired rule has no chip of its own, so none may be lit, and the notice is what
        // tells the user which state the plan is in.
        QCOMPARE(selectedChip(*chips), -1);
        QCOMPARE(labelText(section, "vizu.turnRuleRetired"),
                 QString::fromStdString(
                     ostrakel::VizuExtraText::text(ostrakel::TurnRules::retiredNoticeKey)));
        press(section, "vizuRules.turnRule.0");
        QVERIFY(session->tech().vizu->turnRule == TurnRule::thirds);
        QVERIFY(!section.findChild<QLabel*>("vizu.turnRuleRetired"));
        // The chip row is looked up again because the press may have replaced the one held in
        // chips.
        QCOMPARE(selectedChip(*section.findChild<ChoiceChips*>("vizuRules.turnRule")), 0);

        struct Case {
            const char* name;
            double share;
            bool soft;
        };
        // The notice starts strictly above one third: 0.4 brings it, while 1.0 / 3.0 and 0.25 do
        // not.
        const Case cases[] = {
            {"two fifths", 0.4, true},
            {"exactly a third", 1.0 / 3.0, false},
            {"a quarter", 0.25, false},
        };
        for (const auto& c : cases) {
            setCave(session, [&c](VizuPlan& cave) {
                cave.turnRule = TurnRule::custom;
                cave.turnFraction = c.share;
            });
            const QString soft = labelText(section, "vizu.turnRuleSoft");
            // The two flags must differ: for 0.4 the text is not empty and soft is true, for 0.25
            // it is empty and soft is false.
            QVERIFY2(soft.isEmpty() != c.soft, c.name);
            if (c.soft) {
                QCOMPARE(soft, QString::fromStdString(ostrakel::Vizu::softShareText(c.share)));
                // Besides matching the shared text, the notice must name the share in percent, 40
                // for 0.4.
                QVERIFY(soft.contains("40"));
            }
        }
    }

    void ruleValuesEditTheCavePlan() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        // A known factor of 0.85 lets the next check expect 85, as the speed is stored as a factor
        // and shown in percent.
        setCave(session, [](VizuPlan& cave) { cave.outOfGas.speedFactor = 0.85; });
        // Opens the out-of-gas group, so its fields are visible and can take the focus for typing.
        section.findChild<QToolButton*>("vizuRules.oog.toggle")->click();
        QCOMPARE(section.findChild<NumField*>("vizuRules.oog.speed")->lineEdit()->text(),
                 QStringLiteral("85"));
        struct Case {
            const char* field;
            const char* typed;
            std::function<double(const VizuPlan&)> read;
            double stored;
        };
        // Only the speed is converted on its way in: 150 percent becomes 1.5. The other values are
        // stored as typed.
        const Case cases[] = {
            {"vizuRules.turnReserve", "50", [](const VizuPlan& p) { return p.turnReserveBar; }, 50},
            {"vizuRules.oog.pairFactor", "2.5",
             [](const VizuPlan& p) { return p.outOfGas.pairFactor; }, 2.5},
            {"vizuRules.oog.problemMin", "5",
             [](const VizuPlan& p) { return p.outOfGas.problemMin; }, 5},
            {"vizuRules.oog.speed", "150", [](const VizuPlan& p) { return p.outOfGas.speedFactor; },
             1.5},
            {"vizuRules.oog.floor", "30", [](const VizuPlan& p) { return p.outOfGas.floorBar; },
             30},
        };
        for (const auto& c : cases) {
            // The field is found anew in each round, since the edit before may have replaced it.
            type(section.findChild<NumField*>(c.field), QString::fromLatin1(c.typed));
            // qFuzzyCompare works relative to the size of the numbers and is of no use against 0,
            // so a new case should not expect a stored 0.
            QVERIFY2(qFuzzyCompare(c.read(*session->tech().vizu), c.stored), c.field);
        }
        // The out-of-gas group stays open across the rebuilds the edits caused.
        QVERIFY(section.findChild<NumField*>("vizuRules.oog.floor")->isVisible());

        auto* enabled = section.findChild<QCheckBox*>("vizuRules.oog.enabled");
        // The check expects the opposite of the value read here and so does not depend on how the
        // sample is set.
        const bool was = session->tech().vizu->outOfGas.enabled;
        enabled->click();
        flush();
        QCOMPARE(session->tech().vizu->outOfGas.enabled, !was);
        // Looked up only after the flush, as the click on the first box may have rebuilt the row.
        // The box must still react with out-of-gas switched the other way.
        auto* oneStage = section.findChild<QCheckBox*>("vizuRules.oog.oneStage");
        const bool oneWas = session->tech().vizu->outOfGas.oneStageForTwo;
        oneStage->click();
        flush();
        QCOMPARE(session->tech().vizu->outOfGas.oneStageForTwo, !oneWas);

        press(section, "vizuRules.stageRule.1");
        QVERIFY(session->tech().vizu->stageRule == ostrakel::StageRule::half);
    }

    void refusedInputKeepsTheOldValueWithItsMessage() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        // The share field exists only under the custom rule, so the rule is set before the fields
        // are tried.
        setCave(session, [](VizuPlan& cave) {
            cave.turnRule = TurnRule::custom;
            cave.turnFraction = 0.25;
        });
        section.findChild<QToolButton*>("vizuRules.oog.toggle")->click();
        struct Case {
            const char* field;
            const char* typed;
        };
        // The values lie outside the ranges: 34 is just over a third (33.3), 5 is under the 10
        // percent lower limit of the share, 250 is over 200 bar, and a speed of 10 is under 20
        // percent.
        const Case cases[] = {
            {"vizuRules.turnShare", "34"},    {"vizuRules.turnShare", "5"},
            {"vizuRules.turnReserve", "250"}, {"vizuRules.oog.pairFactor", "5"},
            {"vizuRules.oog.speed", "10"},    {"vizuRules.oog.problemMin", "31"},
            {"vizuRules.oog.floor", "-5"},
        };
        for (const auto& c : cases) {
            // The whole plan is copied, so a refused entry that changed some other value would
            // show up too.
            const auto before = session->tech();
            auto* field = section.findChild<NumField*>(c.field);
            QVERIFY2(field, c.field);
            type(field, QString::fromLatin1(c.typed));
            QVERIFY2(session->tech() == before, c.field);
            // The message is read from the very object typed into, so the check also relies on a
            // refused entry not replacing the field.
            QVERIFY2(!field->rejected().isEmpty(), c.field);
        }
    }

    // Sends values straight from the field's signal, past the field's own range check, to show
    // that the code receiving them also keeps the limits.
    void percentSettersClampWhatTheFieldsSend() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        setCave(session, [](VizuPlan& cave) {
            cave.turnRule = TurnRule::custom;
            cave.turnFraction = 0.25;
        });
        section.findChild<QToolButton*>("vizuRules.oog.toggle")->click();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A missing share reads as -1, which matches no expected value.
        const auto share = [](const VizuPlan& p) { return p.turnFraction.value_or(-1); };
        const auto speed = [](const VizuPlan& p) { return p.outOfGas.speedFactor; };
        struct Case {
            const char* field;
            double sent;
            std::function<double(const VizuPlan&)> read;
            double stored;
        };
        // The share is held between 0.1 and 1/3 and the speed between 0.2 and 1.5: a sent 50 is
        // 0.5 and becomes 1/3, and 200 is 2.0 and becomes 1.5. Not-a-number must end at the lower
        // limit, although its comparisons with a limit are all false.
        const Case cases[] = {
            {"vizuRules.turnShare", 5, share, 0.1},        {"vizuRules.turnShare", 25, share, 0.25},
            {"vizuRules.turnShare", 50, share, 1.0 / 3.0}, {"vizuRules.turnShare", nan, share, 0.1},
            {"vizuRules.oog.speed", 10, speed, 0.2},       {"vizuRules.oog.speed", 80, speed, 0.8},
            {"vizuRules.oog.speed", 200, speed, 1.5},      {"vizuRules.oog.speed", nan, speed, 0.2},
        };
        for (const auto& c : cases) {
            auto* field = section.findChild<NumField*>(c.field);
            QVERIFY2(field, c.field);
            emit field->valueEdited(c.sent);
            flush();
            QCOMPARE(c.read(*session->tech().vizu), c.stored);
        }
    }

    // Choosing thirds changes the rule alone. The 0.25 stays in the plan, so going back to the
    // custom rule can show 25 again.
    void anotherRuleKeepsTheStoredShare() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        setCave(session, [](VizuPlan& cave) {
            cave.turnRule = TurnRule::custom;
            cave.turnFraction = 0.25;
        });
        press(section, "vizuRules.turnRule.0");
        QVERIFY(session->tech().vizu->turnRule == TurnRule::thirds);
        QCOMPARE(session->tech().vizu->turnFraction, std::optional<double>(0.25));
    }

    void writesWithoutACavePlanChangeNothing() {
        Folders folders;
        Session session(folders, sample("vizu"));
        PlanInput plain = session->tech();
        plain.vizu.reset();
        session->setTech(plain);
        flush();
        // Read back from the session rather than taken from plain, so the comparison covers only
        // what updateVizu does.
        const PlanInput before = session->tech();
        // The change must be dropped; creating a cave plan just to hold it would switch cave mode
        // on.
        updateVizu(*session.store, [](VizuPlan& cave) { cave.outOfGas.enabled = true; });
        QCOMPARE(session->tech(), before);
    }

    void reserveFieldShowsAndStoresImperialPressure() {
        Folders folders;
        Session session(folders, sample("vizu"));
        // The units are switched before the section is built, so its label and range are made for
        // psi from the start.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        VizuRulesSection section(*session.store);
        section.show();
        // Other tests look up a NumField under this same name. Asking for VizuUnitField gives the
        // row with its label, and field() the number field inside it.
        auto* reserve = section.findChild<VizuUnitField*>("vizuRules.turnReserve");
        QVERIFY(reserve);
        QVERIFY(reserve->findChild<QLabel*>()->text().contains("psi"));
        type(reserve->field(), "1450");
        // 1450 psi is about 99.97 bar. The tolerance of 0.01 allows for a slightly different
        // conversion factor, but a value rounded to 100 bar would fail.
        QVERIFY(std::abs(session->tech().vizu->turnReserveBar - 1450 / 14.5038) < 0.01);
        // The range's imperial bounds are whole psi inside 0 to 200 bar.
        const auto format =
            VizuUnitField::displayFormat({.label = {},
                                          .quantity = ostrakel::UnitQuantity::pressure,
                                          .step = 10,
                                          .lower = 0,
                                          .upper = 200,
                                          .digits = 0,
                                          .width = 60},
                                         ostrakel::UnitSystem::imperial);
        QCOMPARE(format.lower, 0.0);
        // 200 bar is about 2900.8 psi, so the limit is cut to 2900; rounding up to 2901 would let
        // in more than 200 bar.
        QCOMPARE(format.upper,
                 std::floor(ostrakel::Units::display(200, ostrakel::UnitQuantity::pressure,
                                                     ostrakel::UnitSystem::imperial)));
        // The step becomes a round 100 psi and not the converted 145.
        QCOMPARE(format.step, 100.0);
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void twinsetChipsAndSidemountBalanceFollowTheConfiguration() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuRulesSection section(*session.store);
        section.show();
        // With no stored rule the selected chip has to come from the cylinders, which the next
        // checks vary.
        setCave(session, [](VizuPlan& cave) { cave.twinset = std::nullopt; });
        auto* twinset = section.findChild<ChoiceChips*>("vizuRules.twinset");
        QVERIFY(twinset);
        QCOMPARE(twinset->chipCount(), 4);
        // The sample's back gas is a set of two: with no rule it is a twinset of no named kind,
        // never "no twinset".
        QVERIFY(ostrakel::GasProposal::setParts(session->tech().cylinders.front()).first == 2);
        QCOMPARE(selectedChip(*twinset), 3);
        auto single = session->tech();
        // A volume of 12 litres makes the first cylinder a single one, so the same empty rule now
        // selects chip 0 and not chip 3.
        single.cylinders.front().volumeL = 12;
        session->setTech(single);
        flush();
        twinset = section.findChild<ChoiceChips*>("vizuRules.twinset");
        QVERIFY(twinset);
        QCOMPARE(selectedChip(*twinset), 0);
        QCOMPARE(twinset->chip(0)->text(),
                 QString::fromStdString(ostrakel::VizuAtlasRoutes::text("TWIN_SINGLE")));
        press(section, "vizuRules.twinset.1");
        QCOMPARE(session->tech().vizu->twinset,
                 std::optional<ostrakel::VizuTwinset>(ostrakel::VizuTwinset::isolator));
        press(section, "vizuRules.twinset.0");
        // Chip 0 stores an empty value and no kind of its own. That is the same state the test
        // started from, which is why the display has to look at the cylinders.
        QCOMPARE(session->tech().vizu->twinset, std::optional<ostrakel::VizuTwinset>());
        QVERIFY(!section.findChild<VizuUnitField*>("vizuRules.sidemountBalance"));

        // Sidemount: no twinset; the balance only with two back cylinders.
        auto side = session->tech();
        side.settings.ocConfiguration = ostrakel::EquipmentConfiguration::sidemount;
        // All back gas is removed and one cylinder put in, so the count is exactly one whatever
        // the sample holds.
        std::erase_if(side.cylinders,
                      [](const auto& c) { return c.role == ostrakel::GasRole::bottom; });
        auto back = PlanInput::sampleTech().cylinders.front();
        QVERIFY(back.role == ostrakel::GasRole::bottom);
        side.cylinders.insert(side.cylinders.begin(), back);
        session->setTech(side);
        flush();
        QVERIFY(!section.findChild<ChoiceChips*>("vizuRules.twinset"));
        // One back cylinder is no pair, so there is nothing to balance and the row must stay away.
        QVERIFY(!ostrakel::VizuRoute::sidemountPair(session->tech(), *session->tech().vizu));
        QVERIFY(!section.findChild<VizuUnitField*>("vizuRules.sidemountBalance"));
        auto pair = session->tech();
        // The second cylinder is a copy of the first and needs its own id, or two cylinders in the
        // plan would share one.
        back.id = ostrakel::Uuid::random();
        pair.cylinders.insert(pair.cylinders.begin() + 1, back);
        session->setTech(pair);
        flush();
        QVERIFY(ostrakel::VizuRoute::sidemountPair(session->tech(), *session->tech().vizu));
        auto* balance = section.findChild<VizuUnitField*>("vizuRules.sidemountBalance");
        QVERIFY(balance);
        type(balance->field(), "20");
        QCOMPARE(session->tech().vizu->sidemountBalanceBar, 20.0);
        // Its lower bound is 1 bar, not 0.
        type(section.findChild<VizuUnitField*>("vizuRules.sidemountBalance")->field(), "0");
        QCOMPARE(session->tech().vizu->sidemountBalanceBar, 20.0);
    }

    void rebreatherCavePlanShowsTheBailoutRowsOnly() {
        Folders folders;
        Session session(folders, sample("ccr"));
        makeCcrCave(session);
        VizuRulesSection section(*session.store);
        section.show();
        QCOMPARE(labelText(section, "vizuRules.title"), catalogue(1674));
        // No chips of any kind may remain, which covers the turn, stage and twinset rows in one
        // check.
        QVERIFY(!section.findChild<ChoiceChips*>());
        QVERIFY(!section.findChild<VizuUnitField*>("vizuRules.turnReserve"));
        auto* team = section.findChild<QCheckBox*>("vizuRules.bailoutTeam");
        QVERIFY(team && team->text() == catalogue(1703));
        auto* stressMin = section.findChild<NumField*>("vizuRules.stressMin");
        // The row exists but stays hidden while the stress group is closed, so finding it proves
        // nothing about its visibility.
        QVERIFY(stressMin && !stressMin->isVisible());
        const bool was = session->tech().vizu->bailout.team;
        team->click();
        flush();
        QCOMPARE(session->tech().vizu->bailout.team, !was);

        // The swim rate: the plan's own, else the diver's bailout rate, else the bottom rate.
        struct Case {
            const char* name;
            std::optional<double> bailoutSac;
        };
        // With a bailout rate of 20 the field shows 20. Without one it shows the value of
        // calcSacBottom.
        const Case cases[] = {{"bailout rate", 20.0}, {"bottom rate", std::nullopt}};
        for (const auto& c : cases) {
            auto plan = session->tech();
            // The plan's own rate comes first in the order, so it has to be empty for either
            // fallback to show.
            plan.vizu.mutate().bailout.swimRmv = std::nullopt;
            plan.settings.bailoutSAC = c.bailoutSac;
            session->setTech(plan);
            flush();
            const double expected = c.bailoutSac.value_or(plan.settings.calcSacBottom());
            auto* swim = section.findChild<VizuUnitField*>("vizuRules.swimRmv");
            QVERIFY2(swim, c.name);
            // The value can be read while the group is still closed, because findChild reaches
            // hidden fields too.
            QCOMPARE(swim->field()->value(), expected);
        }
        // Typing needs the focus, which a hidden field cannot take, so the group is opened first.
        section.findChild<QToolButton*>("vizuRules.stress.toggle")->click();
        type(section.findChild<VizuUnitField*>("vizuRules.swimRmv")->field(), "17");
        QCOMPARE(session->tech().vizu->bailout.swimRmv, std::optional<double>(17));
        type(section.findChild<NumField*>("vizuRules.margin"), "2");
        QCOMPARE(session->tech().vizu->bailout.margin, 2.0);
        // 3.5 is refused, so the 2 stored just before must still be there.
        type(section.findChild<NumField*>("vizuRules.margin"), "3.5");
        QCOMPARE(session->tech().vizu->bailout.margin, 2.0);
    }

    void levelAndPresetChipsSetTheRules() {
        Folders folders;
        Session session(folders, sample("vizu"));
        VizuLevelSection section(*session.store);
        section.show();
        QCOMPARE(labelText(section, "vizuLevel.title"), catalogue(1959));
        auto* presets = section.findChild<ChoiceChips*>("vizuLevel.preset");
        QVERIFY(presets);
        // While no level is set, the full list of presets is offered.
        QCOMPARE(presets->chipCount(), int(ostrakel::VizuRules::specs().size()));

        // A level applies its default preset and narrows the presets offered.
        const auto before = session->tech();
        // Chip 0 stands for no level, so a level's chip is its enum value plus 1.
        const int full = int(VizuRuleLevel::fullVizu) + 1;
        press(section, QStringLiteral("vizuLevel.level.%1").arg(full));
        QCOMPARE(session->tech().vizu->level, std::optional(VizuRuleLevel::fullVizu));
        // Comparing the whole cave plan also catches a rule value that the level should have set
        // or left alone.
        QCOMPARE(*session->tech().vizu,
                 *ostrakel::VizuRules::setLevel(before, VizuRuleLevel::fullVizu).vizu);
        QVERIFY(session->tech().vizu->preset);
        QCOMPARE(
            labelText(section, "vizuLevel.source"),
            QString::fromStdString(ostrakel::VizuRules::sourceLine(*session->tech().vizu->preset)));
        const auto offered = ostrakel::VizuRules::presets(VizuRuleLevel::fullVizu);
        presets = section.findChild<ChoiceChips*>("vizuLevel.preset");
        QCOMPARE(presets->chipCount(), int(offered.size()));

        // Choosing another preset applies its rules, keeping the level.
        const auto other = std::ranges::find_if(offered, [&](const auto& spec) {
            return spec.preset != *session->tech().vizu->preset;
        });
        QVERIFY(other != offered.end());
        const auto withLevel = session->tech();
        // The distance from the start of the offered list is the chip's number, so the chips must
        // follow the order of presets().
        press(section, QStringLiteral("vizuLevel.preset.%1").arg(other - offered.begin()));
        QCOMPARE(*session->tech().vizu, *ostrakel::VizuRules::apply(withLevel, other->preset).vizu);
        QCOMPARE(session->tech().vizu->level, std::optional(VizuRuleLevel::fullVizu));

        // No level clears both; every preset is offered again.
        press(section, "vizuLevel.level.0");
        QVERIFY(!session->tech().vizu->level && !session->tech().vizu->preset);
        QVERIFY(!section.findChild<QLabel*>("vizuLevel.source"));
        QCOMPARE(section.findChild<ChoiceChips*>("vizuLevel.preset")->chipCount(),
                 int(ostrakel::VizuRules::specs().size()));
        // An open-circuit plan has no rebreather block.
        QVERIFY(!section.findChild<NumField*>("vizuLevel.scrubberShare"));
    }

    void cardsProposeTheirLevelUntilOneIsSet() {
        Folders folders;
        // The card file is written before the Session is made, because the capabilities are
        // checked right after its construction.
        folders.write("certifications.json",
                      R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"tdi",)"
                      R"("level":"Full Cave Diver"}])");
        Session session(folders, sample("vizu"));
        QVERIFY(session->cert().caps().active());
        const auto implied = VizuLevelSection::levelFromCerts(session->cert().caps());
        QCOMPARE(implied, std::optional(VizuRuleLevel::fullVizu));
        // A level already in the plan would take the place of the proposal, so level and preset
        // are both cleared.
        setCave(session, [](VizuPlan& cave) {
            cave.level = std::nullopt;
            cave.preset = std::nullopt;
        });
        VizuLevelSection section(*session.store);
        section.show();
        const QString name = QString::fromStdString(ostrakel::VizuRules::levelName(*implied));
        QCOMPARE(labelText(section, "vizuLevel.fromCerts"),
                 QString::fromStdString(ostrakel::I18n::text(1973, name.toStdString())));
        auto* take = section.findChild<QPushButton*>("vizuLevel.takeCertLevel");
        QVERIFY(take && take->text() == name);
        // The click must have the same effect as choosing the level by hand, so the expected plan
        // is built from this copy with setLevel.
        const auto before = session->tech();
        take->click();
        flush();
        QCOMPARE(*session->tech().vizu, *ostrakel::VizuRules::setLevel(before, *implied).vizu);
        // Once the level is taken, the button has nothing left to offer and goes, while the line
        // naming the cards' level stays.
        QVERIFY(!section.findChild<QPushButton*>("vizuLevel.takeCertLevel"));
        QVERIFY(section.findChild<QLabel*>("vizuLevel.fromCerts"));
    }

    // Capabilities without cards must give no level at all, not the lowest one, or the section
    // would propose rules to a diver with no card.
    void levelFromCardsNeedsARecognisedCard() {
        ostrakel::CertificationCapabilities none;
        QCOMPARE(VizuLevelSection::levelFromCerts(none), std::optional<VizuRuleLevel>());
    }

    void rebreatherLimitsStartFromTheDefaultsAndClamp() {
        Folders folders;
        Session session(folders, sample("ccr"));
        makeCcrCave(session);
        // Starts with no stored limits, so what the fields show can only be the defaults.
        setCave(session, [](VizuPlan& cave) { cave.ccr = std::nullopt; });
        VizuLevelSection section(*session.store);
        section.show();
        auto* scrubber = section.findChild<NumField*>("vizuLevel.scrubberShare");
        auto* gas = section.findChild<NumField*>("vizuLevel.gasShare");
        QVERIFY(scrubber && gas);
        // The default of one third is shown as whole percent, 33.
        QCOMPARE(scrubber->value(), 33.0);
        QCOMPARE(gas->value(), 33.0);
        QVERIFY(!section.findChild<QCheckBox*>("vizuLevel.mixedTeam")->isChecked());

        // The first change stores all five limits.
        type(scrubber, "50");
        // Only the scrubber share was typed. The other two are stored as an exact 1.0 / 3.0 and
        // not as the 33 percent on display.
        const ostrakel::VizuCcrLimits first{.scrubberMin = 180,
                                            .scrubberShare = 0.5,
                                            .o2Share = 1.0 / 3.0,
                                            .diluentShare = 1.0 / 3.0,
                                            .mixedTeam = false};
        QCOMPARE(session->tech().vizu->ccr, std::optional(first));

        setCave(session, [](VizuPlan& cave) {
            // The two gas shares differ on purpose, and 0.335 is a value the whole-percent field
            // cannot show exactly.
            cave.ccr = ostrakel::VizuCcrLimits{.scrubberMin = 120,
                                               .scrubberShare = 0.335,
                                               .o2Share = 0.25,
                                               .diluentShare = 0.4,
                                               .mixedTeam = false};
        });
        // 0.335 is 33.5 percent and is shown as 34.
        QCOMPARE(section.findChild<NumField*>("vizuLevel.scrubberShare")->value(), 34.0);
        // One field stands for both gas shares. It shows the oxygen share, 25, and not the
        // diluent's 40.
        QCOMPARE(section.findChild<NumField*>("vizuLevel.gasShare")->value(), 25.0);
        // Typing 30 writes 0.3 to both shares, so their earlier difference is gone.
        type(section.findChild<NumField*>("vizuLevel.gasShare"), "30");
        auto limits = *session->tech().vizu->ccr;
        QCOMPARE(limits.o2Share, 0.3);
        QCOMPARE(limits.diluentShare, 0.3);
        QCOMPARE(limits.scrubberMin, 120.0);
        // The scrubber share stays 0.335: a change to another field must not write the rounded 34
        // back to the plan.
        QCOMPARE(limits.scrubberShare, 0.335);

        // Out of range: refused, nothing stored.
        const auto kept = session->tech();
        // 5 percent is below what the field takes, so the plan must stay equal to the copy.
        type(section.findChild<NumField*>("vizuLevel.gasShare"), "5");
        QVERIFY(session->tech() == kept);
        QVERIFY(!section.findChild<NumField*>("vizuLevel.gasShare")->rejected().isEmpty());

        section.findChild<QCheckBox*>("vizuLevel.mixedTeam")->click();
        flush();
        QVERIFY(session->tech().vizu->ccr->mixedTeam);
        // This box changes bailout.team, the same value as the bailout box of the rules section,
        // so the two are views of one setting.
        const bool team = session->tech().vizu->bailout.team;
        section.findChild<QCheckBox*>("vizuLevel.bailoutTeam")->click();
        flush();
        QCOMPARE(session->tech().vizu->bailout.team, !team);
    }

    void sectionsShowNoRawKeysInAnyLanguage() {
        // Matches capitals joined by an underscore, such as TWIN_SINGLE, the form of an
        // untranslated key. A plain abbreviation such as CCR has no underscore and passes.
        const QRegularExpression rawKey("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b");
        for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            // Set before the sections are built, so their texts are made in this language.
            ostrakel::I18n::setLanguage(language);
            for (const char* kind : {"vizu", "ccr"}) {
                Folders folders;
                Session session(folders, sample(kind));
                // A sample that comes without a cave plan gets one here, or both sections would be
                // empty and the check would pass on nothing.
                if (!session->tech().vizu) {
                    makeCcrCave(session);
                }
                // In a scroll area, as in the form, so the picture holds every row at its size.
                QScrollArea window;
                window.setWidgetResizable(true);
                auto* sections = new QWidget;
                auto* column = new QVBoxLayout(sections);
                column->addWidget(new VizuLevelSection(*session.store));
                column->addWidget(new VizuRulesSection(*session.store));
                column->addStretch(1);
                window.setWidget(sections);
                window.resize(560, 700);
                window.show();
                // Opens the groups whose toggle follows the naming rule, so the picture also shows
                // the rows inside them.
                for (auto* toggle :
                     window.findChildren<QToolButton*>(QRegularExpression("\\.toggle$"))) {
                    toggle->click();
                }
                QCoreApplication::processEvents();
                // Hidden labels are found as well, so texts that are not on screen are checked
                // too.
                for (const auto* label : window.findChildren<QLabel*>()) {
                    QVERIFY2(!rawKey.match(label->text()).hasMatch(), qPrintable(label->text()));
                }
                for (const auto* button : window.findChildren<QAbstractButton*>()) {
                    QVERIFY2(!rawKey.match(button->text()).hasMatch(), qPrintable(button->text()));
                }
                // Pictures are written only when this variable names a folder, so a normal run
                // leaves no files behind.
                const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
                if (!folder.isEmpty()) {
                    // Grabs the inner widget and not the window, so rows below the visible 700
                    // pixels are in the picture. The name carries the kind and language, as in
                    // vizu-rules-ccr-en.png.
                    sections->grab().save(QString::fromUtf8(folder) + "/vizu-rules-" + kind + "-" +
                                          language + ".png");
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(VizuRulesViewsTest)
} // namespace trevanor::tests::vizu_rules_views_test
#include "vizu_rules_views_test.moc"
