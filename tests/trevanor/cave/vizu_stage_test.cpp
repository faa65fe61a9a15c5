// The stage pieces of the cave form: the stage controls under a cylinder, the stage advisor
// with its size lists, and the sheet that edits one advised stage before it is applied.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/cave/vizu_advisor_section.hpp"
#include "trevanor/cave/vizu_proposal_edit_sheet.hpp"
#include "trevanor/cave/vizu_stage_controls.hpp"
#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace trevanor::tests::vizu_stage_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::Cylinder;
using ostrakel::Gas;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::StageRule;
using ostrakel::VizuPlan;
using ostrakel::VizuPoint;
using ostrakel::VizuStage;
using Proposal = ostrakel::VizuStageAdvisor::Proposal;

namespace {

// Deferred deletions are sent by name because processEvents() alone does not run a deleteLater()
// that was called outside an event loop. They go first, so that widgets dropped by a rebuild are
// gone before the remaining events run.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Types as a user would: selecting all makes the text replace the old value, and Return commits
// it. The closing flush lets the edit's consequences run, so a field that is needed afterwards may
// have to be looked up again. On a null field the QVERIFY records the failure and leaves this
// helper only; the calling test goes on.
void type(NumField* field, const QString& text) {
    QVERIFY(field);
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    flush();
}

VizuPoint point(const char* id, const char* name, double distanceM, double depthM) {
    VizuPoint p;
    p.id = id;
    p.name = name;
    p.distanceM = distanceM;
    p.depthM = depthM;
    return p;
}

/// Back gas that cannot reach a 300 m target alone, plus an air cylinder for the stage
/// controls and the deco gas.
PlanInput caveLine(std::vector<VizuPoint> points) {
    // The sample plan must bring at least three cylinders, since indexes 0 to 2 are written
    // without a check. Index 0 becomes the back gas, 12 L at 200 bar or about 2400 L; index 1 is
    // the one the tests turn into a stage; index 2 gets half oxygen and no helium.
    PlanInput input = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    input.cylinders[0].gas = Gas::air;
    input.cylinders[0].volumeL = 12;
    input.cylinders[0].startPressureBar = 200;
    input.cylinders[1].gas = Gas::air;
    input.cylinders[1].role = GasRole::bottom;
    input.cylinders[2].gas = Gas(0.5, 0);
    // The points are moved into the plan, so this callback can fill them just once. Clearing the
    // stages gives a test a known start: no cylinder is a stage until the test makes it one.
    return ostrakel::VizuEdit::update(input, [&](VizuPlan& plan) {
        plan.points = std::move(points);
        plan.stages.clear();
    });
}

PlanInput threePoints() {
    // P1 has an empty name on purpose: the picker then has to label it by its distance. It is also
    // the one point between the entry and the end, which the checkbox test expects as the first
    // drop.
    return caveLine(
        {point("E", "Entry", 0, 5), point("P1", "", 150, 20), point("T", "End", 300, 30)});
}

PlanInput twoPoints() {
    return caveLine({point("E", "Entry", 0, 5), point("T", "End", 300, 30)});
}

// Gives the id in lower case, the form in which stageFor() compares ids and which the tests pass
// to setStage(). The index must be valid, as it is not checked.
std::string idOf(const PlanInput& plan, std::size_t index) {
    return plan.cylinders[index].id.lowercaseText();
}

// Finds the first stage whose cylinder id matches without regard to letter case, or null when the
// cylinder is not a stage. The plan must be a cave plan, since its vizu part is dereferenced. The
// pointer leads into that plan's own stage list, so it must not be kept across a change to the
// plan.
const VizuStage* stageFor(const PlanInput& plan, std::size_t index) {
    for (const auto& stage : plan.vizu->stages) {
        if (ostrakel::lowerCased(stage.cylinderId) == idOf(plan, index)) {
            return &stage;
        }
    }
    return nullptr;
}

// Flushes before searching, because a widget waiting for its deferred deletion is still a child
// and would be found by name. A null result can therefore be read as "not on screen", which many
// checks below rely on. Object names carry the cylinder's or entry's index.
template <class T> T* child(const QWidget& root, const QString& name) {
    flush();
    return root.findChild<T*>(name);
}

// Pumps events in slices of up to 20 ms until the advice view settles. A failed calculation
// returns false at once instead of using up the time, and so does running out of time. The flush
// on either outcome clears the widgets of the previous content before the caller looks for new
// ones.
bool waitReady(const VizuAdvisorSection& section, int timeoutMs = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const auto state = section.adviceView()->state();
        if (state == CalculatedView::State::ready || state == CalculatedView::State::failed) {
            flush();
            return state == CalculatedView::State::ready;
        }
    }
    return false;
}

} // namespace

// A slot that needs a store builds its own Folders and Session, then the widget on that store. The
// order matters: locals are destroyed in reverse, so the widget goes before the store and the
// session before its folders. Most expectations are computed by calling the core library directly
// on the same plan, so the tests check what the widgets do with it.
class VizuStageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The language is global, so a test that stops
    // halfway after switching to German would otherwise pass it on to the next one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Depth is interpolated between neighbouring points: halfway from 10 m at 0 to 30 m at 100 it
    // is 10 + 0.5 × 20 = 20. Past the end the last depth holds, and a negative distance gives 0.
    // Where two points share a distance, the first one's depth counts, here 20 and not 40.
    void routeDepthFollowsTheLine() {
        VizuPlan two;
        two.points = {point("a", "", 0, 10), point("b", "", 100, 30)};
        VizuPlan same;
        same.points = {point("a", "", 0, 10), point("b", "", 50, 20), point("c", "", 50, 40),
                       point("d", "", 100, 40)};
        VizuPlan one;
        one.points = {point("a", "", 20, 12)};
        const VizuPlan empty;
        const struct Case {
            const char* name;
            // The table refers to the plans above instead of copying them, so they have to be
            // declared before it and outlive it.
            const VizuPlan& plan;
            double distance;
            double depth;
        } cases[] = {
            {"midway", two, 50, 20},           {"at the last point", two, 100, 30},
            {"beyond the line", two, 150, 30}, {"at the entry", two, 0, 10},
            {"before the entry", two, -50, 0}, {"same distance twice", same, 50, 20},
            {"one point", one, 0, 12},         {"no points", empty, 40, 0},
        };
        for (const auto& c : cases) {
            // Compared with a tolerance, since interpolated depths need not come out as exact
            // doubles. A failure is reported under the case's name.
            QVERIFY2(std::abs(routeDepth(c.plan, c.distance) - c.depth) < 1e-9, c.name);
        }
    }

    void stageControlsShowNothingOutsideACavePlan() {
        Folders folders;
        Session session(folders);
        session->setTech(threePoints());
        // The count is one past the last valid index, so these controls are asked for a cylinder
        // that does not exist. They must come up empty instead of reading beyond the list.
        const int count = int(session->tech().cylinders.size());
        VizuStageControls past(*session.store, count);
        QVERIFY(!child<QCheckBox>(past, QStringLiteral("cyl.%1.stage.toggle").arg(count)));
        // Here the index is valid but the plan is no longer a cave plan, so the second reason for
        // showing nothing is tested apart from the first.
        session->setTech(ostrakel::VizuEdit::disable(threePoints()));
        VizuStageControls plain(*session.store, 1);
        QVERIFY(!child<QCheckBox>(plain, "cyl.1.stage.toggle"));
    }

    // A newly checked stage is given a drop by the line's shape. With three points it is the
    // second one, P1; with two there is no point in between, so the stage has no drop point and
    // counts as carried all the way.
    void checkingTheBoxDropsOrCarriesTheStage() {
        const struct Case {
            const char* name;
            PlanInput plan;
            std::optional<std::string> drop;
        } cases[] = {{"three points: the second", threePoints(), "P1"},
                     {"two points: carried", twoPoints(), std::nullopt}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            session->setTech(c.plan);
            VizuStageControls controls(*session.store, 1);
            auto* toggle = child<QCheckBox>(controls, "cyl.1.stage.toggle");
            QVERIFY2(toggle && !toggle->isChecked(), c.name);
            toggle->click();
            // The pointer leads into the session's plan and is read before the next click changes
            // that plan.
            const VizuStage* stage = stageFor(session->tech(), 1);
            QVERIFY2(stage, c.name);
            QVERIFY2(stage->dropPointId == c.drop, c.name);
            auto* drop = child<QComboBox>(controls, "cyl.1.stage.drop");
            QVERIFY2(drop, c.name);
            // P1 is the second point of the line and so stands in row 1 of the list. For the
            // carried case the expected entry is known by its text, not by its row.
            QCOMPARE(drop->currentText(), c.drop
                                              ? drop->itemText(1)
                                              : QString::fromStdString(ostrakel::I18n::text(1720)));
            QVERIFY2(child<QCheckBox>(controls, "cyl.1.stage.breatheIn"), c.name);

            // The box is looked up again, so the test does not depend on the first widget
            // outliving the write. Unchecking must remove the stage from the plan itself, and the
            // drop list and breathing box must go with it.
            child<QCheckBox>(controls, "cyl.1.stage.toggle")->click();
            QVERIFY2(!stageFor(session->tech(), 1), c.name);
            QVERIFY2(!child<QComboBox>(controls, "cyl.1.stage.drop"), c.name);
            QVERIFY2(!child<QCheckBox>(controls, "cyl.1.stage.breatheIn"), c.name);
        }
    }

    void pickerMovesTheDropAndNamesPointsOnce() {
        Folders folders;
        Session session(folders);
        ostrakel::I18n::setLanguage("en");
        PlanInput plan = caveLine(
            {point("E", "Cenote", 20, 5), point("P1", "", 150, 20), point("T", "End", 300, 30)});
        plan = ostrakel::VizuEdit::setStage(plan, idOf(plan, 1), true, std::string("P1"));
        session->setTech(plan);
        VizuStageControls controls(*session.store, 1);
        auto* drop = child<QComboBox>(controls, "cyl.1.stage.drop");
        QVERIFY(drop);
        // Four rows: the three points in line order, then the entry for a stage carried all the
        // way. Rows 0 to 2 thus match the point indexes, and row 3 stands for no drop point.
        QCOMPARE(drop->count(), 4);
        QCOMPARE(drop->itemText(0), QStringLiteral("Cenote"));
        // The unnamed point is named by its distance: it is not written twice.
        QCOMPARE(drop->itemText(1), QString::fromStdString(ostrakel::VizuFormat::metres(150)));
        QCOMPARE(drop->itemText(2),
                 QString::fromStdString("End · " + ostrakel::VizuFormat::metres(300)));
        QCOMPARE(drop->currentIndex(), 1);
        // Setting the index from code does not send activated(), which Qt keeps for a user's
        // choice. The test therefore selects the row and then sends the signal by hand, in the
        // order a real choice would.
        drop->setCurrentIndex(2);
        emit drop->activated(2);
        QVERIFY(stageFor(session->tech(), 1)->dropPointId == std::optional<std::string>("T"));
        drop = child<QComboBox>(controls, "cyl.1.stage.drop");
        drop->setCurrentIndex(3);
        emit drop->activated(3);
        QVERIFY(stageFor(session->tech(), 1));
        // Choosing the last row clears the drop point but keeps the stage. An empty drop point
        // means carried, which is not the same as the cylinder being no stage.
        QVERIFY(!stageFor(session->tech(), 1)->dropPointId);
    }

    void secondRowFollowsModeDropAndRule() {
        Folders folders;
        Session session(folders);
        // Makes cylinder 1 a stage first and runs the extra edit afterwards, so that the edit can
        // reach the new stage through p.stages.front(). Before the call the stage list is empty
        // and front() would not be allowed.
        auto withStage = [](PlanInput plan, std::optional<std::string> drop,
                            const std::function<void(VizuPlan&)>& more) {
            plan = ostrakel::VizuEdit::setStage(plan, idOf(plan, 1), true, drop);
            return ostrakel::VizuEdit::update(plan, more);
        };
        const auto nothing = [](VizuPlan&) {};

        // At the entry: only the line with the entry depth and its unit.
        session->setTech(withStage(threePoints(), "E", nothing));
        {
            VizuStageControls controls(*session.store, 1);
            auto* exit = child<QLabel>(controls, "cyl.1.stage.atExit");
            QVERIFY(exit);
            QVERIFY(exit->text().contains(
                QString::fromStdString(ostrakel::Units::format(5, ostrakel::UnitQuantity::depth))));
            // A stage dropped at the entry has no share to set and no way out to breathe it on, so
            // both of those controls must be absent.
            QVERIFY(!child<QLabel>(controls, "cyl.1.stage.share"));
            QVERIFY(!child<QCheckBox>(controls, "cyl.1.stage.breatheOut"));
        }
        // A custom plan rule and no fraction: 33 shown, 40 typed stores 0.4.
        session->setTech(
            withStage(threePoints(), "P1", [](VizuPlan& p) { p.stageRule = StageRule::custom; }));
        {
            VizuStageControls controls(*session.store, 1);
            auto* percent = child<NumField>(controls, "cyl.1.stage.percent");
            QVERIFY(percent);
            // The stage has no fraction of its own yet, so the field shows a default that is not
            // stored. Typing turns the percentage into a fraction, 40 / 100 = 0.4, and only then
            // does the stage hold one.
            QCOMPARE(percent->lineEdit()->text(), QStringLiteral("33"));
            type(percent, "40");
            QVERIFY(stageFor(session->tech(), 1)->dropFraction == std::optional<double>(0.4));
            auto* breathe = child<QCheckBox>(controls, "cyl.1.stage.breatheOut");
            QVERIFY(breathe && breathe->isChecked());
            // The two breathing boxes are separate settings: switching off the way out must leave
            // the way in as it was.
            breathe->click();
            QVERIFY(!stageFor(session->tech(), 1)->breatheOut);
            QVERIFY(stageFor(session->tech(), 1)->breatheIn);
        }
        // The stage's own rule wins over the plan's custom one.
        session->setTech(withStage(threePoints(), "P1", [](VizuPlan& p) {
            // The two rules are set against each other. If the plan's custom rule won, the percent
            // field would appear; instead the stage's half rule gives a plain label with 1/2.
            p.stageRule = StageRule::custom;
            p.stages.front().rule = StageRule::half;
        }));
        {
            VizuStageControls controls(*session.store, 1);
            QVERIFY(!child<NumField>(controls, "cyl.1.stage.percent"));
            auto* share = child<QLabel>(controls, "cyl.1.stage.share");
            QVERIFY(share && share->text().contains("1/2"));
        }
        // A closed-circuit plan shows only the first row.
        {
            PlanInput ccr = withStage(threePoints(), "P1", nothing);
            // The mode is changed after the stage exists, so the drop list still has a stage to
            // show. What disappears is the share and the breathing boxes, not the stage.
            ccr.settings.mode = ostrakel::BreathingMode::ccr;
            session->setTech(ccr);
            VizuStageControls controls(*session.store, 1);
            QVERIFY(child<QComboBox>(controls, "cyl.1.stage.drop"));
            QVERIFY(!child<QLabel>(controls, "cyl.1.stage.share"));
            QVERIFY(!child<QCheckBox>(controls, "cyl.1.stage.breatheIn"));
        }
    }

    void staleDropPointReadsAsCarried() {
        Folders folders;
        Session session(folders);
        PlanInput plan = threePoints();
        plan = ostrakel::VizuEdit::setStage(plan, idOf(plan, 1), true, std::string("P1"));
        // Writes an id that no point of the line has, as if the point had been removed after the
        // stage was set. It is put in directly, past setStage().
        plan.vizu.mutate().stages.front().dropPointId = "gone";
        session->setTech(plan);
        VizuStageControls controls(*session.store, 1);
        auto* drop = child<QComboBox>(controls, "cyl.1.stage.drop");
        QVERIFY(drop);
        // The unknown id selects the last row, the carried entry, and the second row follows that
        // reading: a share label and no entry line. Picking row 1 afterwards replaces the stale id
        // with P1.
        QCOMPARE(drop->currentIndex(), drop->count() - 1);
        QVERIFY(child<QLabel>(controls, "cyl.1.stage.share"));
        QVERIFY(!child<QLabel>(controls, "cyl.1.stage.atExit"));
        drop->setCurrentIndex(1);
        emit drop->activated(1);
        QVERIFY(stageFor(session->tech(), 1)->dropPointId == std::optional<std::string>("P1"));
    }

    void stageNamedInOtherLetterCaseIsFound() {
        Folders folders;
        Session session(folders);
        PlanInput plan = ostrakel::VizuEdit::update(threePoints(), [](VizuPlan&) {});
        const std::string upper = plan.cylinders[1].id.text();
        // Guards the test itself: if the id had the same text in lower case, the search below
        // would succeed without any care for letter case.
        QVERIFY(upper != idOf(plan, 1));
        plan = ostrakel::VizuEdit::update(plan, [&](VizuPlan& p) {
            VizuStage stage;
            stage.cylinderId = upper;
            stage.dropPointId = "P1";
            stage.breatheIn = true;
            p.stages = {stage};
        });
        session->setTech(plan);
        VizuStageControls controls(*session.store, 1);
        auto* breathe = child<QCheckBox>(controls, "cyl.1.stage.breatheIn");
        QVERIFY(breathe && breathe->isChecked());
        breathe->click();
        // Still one stage after the click: the write changed the stage stored under the other
        // spelling. A lookup that took case into account would have missed it, or added a second
        // stage for the same cylinder.
        QCOMPARE(session->tech().vizu->stages.size(), std::size_t(1));
        QVERIFY(!session->tech().vizu->stages.front().breatheIn);
    }

    void controlsOfARemovedCylinderWriteNothing() {
        Folders folders;
        Session session(folders);
        session->setTech(threePoints());
        VizuStageControls controls(*session.store, 1);
        // A QPointer turns null when its widget is destroyed, so the test can prove below that the
        // old box still exists at the moment it is clicked. A plain pointer could not tell.
        QPointer<QCheckBox> toggle = child<QCheckBox>(controls, "cyl.1.stage.toggle");
        QVERIFY(toggle);
        PlanInput less = session->tech();
        // Removing index 1 moves the deco cylinder from index 2 into its place. The controls still
        // carry index 1, so a write by index alone would make the wrong cylinder a stage.
        less.cylinders.erase(less.cylinders.begin() + 1);
        session->setTech(less);
        // Taken after the removal, so the comparison below shows that the click on the old box
        // changed nothing at all.
        const PlanInput after = session->tech();
        // The old box is still on screen until the rebuild's deletion runs.
        QVERIFY(toggle);
        toggle->click();
        QVERIFY(session->tech() == after);
        flush();
        // The index now names the next cylinder: the controls do not take it for the old one.
        QVERIFY(!child<QCheckBox>(controls, "cyl.1.stage.toggle"));
    }

    void formPlacesStageControlsUnderCylinders() {
        Folders folders;
        Session session(folders);
        session->setTech(threePoints());
        TechEditor form(*session.store);
        auto* toggle = child<QCheckBox>(form, "cyl.1.stage.toggle");
        QVERIFY(toggle);
        toggle->click();
        QVERIFY(stageFor(session->tech(), 1));
        QVERIFY(child<QComboBox>(form, "cyl.1.stage.drop"));
        auto* advisor = child<QGroupBox>(form, "plan.section.vizuAdvisor");
        // isHidden() asks whether the group itself was hidden. The form is never shown here, so
        // isVisible() would be false in either case.
        QVERIFY(advisor && !advisor->isHidden());
        session->setTech(ostrakel::VizuEdit::disable(session->tech()));
        QVERIFY(!child<QCheckBox>(form, "cyl.1.stage.toggle"));
        // The advisor group stays in the form and is hidden, unlike the stage box, which is
        // removed. Looking it up again and dereferencing it relies on that.
        QVERIFY(form.findChild<QGroupBox*>("plan.section.vizuAdvisor")->isHidden());
    }

    void advisorShowsTheCoreAdviceAndAppliesIt() {
        Folders folders;
        Session session(folders);
        PlanInput plan = threePoints();
        plan = ostrakel::VizuEdit::setStage(plan, idOf(plan, 1), true, std::string("P1"));
        session->setTech(plan);
        VizuAdvisorSection section(*session.store);
        QVERIFY(!section.requested());
        // isVisibleTo() answers whether the view would be seen if the section were shown, which is
        // what counts in a section that has no window yet.
        QVERIFY(!section.adviceView()->isVisibleTo(&section));
        auto* request = child<QPushButton>(section, "vizu.advisor.request");
        QVERIFY(request && request->isVisibleTo(&section));
        request->click();
        QVERIFY(section.requested());
        QVERIFY(!request->isVisibleTo(&section));
        QVERIFY(waitReady(section));

        // The expected advice is worked out from the section's own key, so both sides use the same
        // team, fixed set and stage limit. Any other value here would compare two different
        // questions.
        const auto key = section.key();
        const auto expected =
            ostrakel::VizuAdviceCheck::advise(session->tech(), key.team, key.fixed, key.stageCap)
                .advice;
        QVERIFY(!expected.error);
        QVERIFY(!expected.proposals.empty());
        for (std::size_t i = 0; i < expected.proposals.size(); ++i) {
            auto* line =
                child<QLabel>(section, QStringLiteral("vizu.advisor.proposal.%1.text").arg(i));
            QVERIFY(line);
            QCOMPARE(line->text(), QString::fromStdString(ostrakel::VizuFormatter::proposalText(
                                       session->tech(), expected.proposals[i])));
        }
        // A copy from before the click: the expected plan must be built from the state the
        // proposal was made for, not from the one it has already changed.
        const auto before = session->tech();
        const QPointer<QPushButton> applied =
            child<QPushButton>(section, "vizu.advisor.proposal.0.apply");
        QVERIFY(applied);
        applied->click();
        QVERIFY(session->tech() ==
                ostrakel::VizuStageAdvisor::apply(expected.proposals[0], before, false));
        // Makes the comparison above meaningful, since it would also hold if applying the proposal
        // did nothing.
        QVERIFY(!(session->tech() == before));
        // The write changed the key: the old buttons are gone until the new advice is in. Only
        // deferred deletions run here: a whole event pass may already bring the new advice, with
        // new buttons of the same names.
        QVERIFY(section.adviceView()->state() == CalculatedView::State::computing);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The button may be destroyed or merely hidden; either way it can no longer be clicked.
        // The guarded pointer keeps the test from touching a widget that is already deleted.
        QVERIFY(!applied || !applied->isVisibleTo(&section));
        QVERIFY(waitReady(section));
    }

    // The launch environment makes the section ask for advice as soon as it is built, so no click
    // on the request button is needed. Applying all must then give the same plan as the core's
    // applyAll() on the plan from before the click.
    void advisorAppliesAllAndStartsFromTheEnvironment() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
        session->setTech(threePoints());
        VizuAdvisorSection section(*session.store);
        QVERIFY(section.requested());
        QVERIFY(waitReady(section));
        const auto key = section.key();
        const auto before = session->tech();
        const auto advice =
            ostrakel::VizuAdviceCheck::advise(before, key.team, key.fixed, key.stageCap).advice;
        QVERIFY(!advice.proposals.empty());
        auto* all = child<QPushButton>(section, "vizu.advisor.applyAll");
        QVERIFY(all);
        all->click();
        QVERIFY(session->tech() == ostrakel::VizuStageAdvisor::applyAll(advice, before));
    }

    void advisorAfterApplyAllOffersNoStageInsteadOfItself() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
        session->setTech(threePoints());
        VizuAdvisorSection section(*session.store);
        QVERIFY(waitReady(section));
        auto* all = child<QPushButton>(section, "vizu.advisor.applyAll");
        QVERIFY(all);
        all->click();
        QVERIFY(waitReady(section));
        const PlanInput applied = session->tech();
        const auto key = section.key();
        // The advisor still returns proposals for the plan it has already shaped, so an empty list
        // cannot be the sign that nothing is left to do. onlyPlanStages() is: it holds when the
        // proposals are stages the plan already has.
        const auto again =
            ostrakel::VizuAdviceCheck::advise(applied, key.team, key.fixed, key.stageCap);
        QVERIFY(!again.advice.proposals.empty());
        QVERIFY(again.applied.passes);
        QVERIFY(ostrakel::VizuStageAdvisor::onlyPlanStages(again.advice, applied));
        // The plan's own stages come back as they are: nothing to apply, and no stage offered
        // "instead of" itself.
        QVERIFY(!child<QPushButton>(section, "vizu.advisor.applyAll"));
        QVERIFY(!child<QPushButton>(section, "vizu.advisor.proposal.0.apply"));
        QVERIFY(!child<QLabel>(section, "vizu.advisor.proposal.0.text"));
        auto* carried = child<QLabel>(section, "vizu.advisor.noneNeeded");
        QVERIFY(carried);
        // The same label serves two situations with different texts: this one when the plan's own
        // stages suffice, and text 1705 when no stage is needed in the first place.
        QCOMPARE(carried->text(), QString::fromStdString(ostrakel::I18n::text(1980)));

        // The same cylinder at another fill is a change again, offered with its mark.
        PlanInput refilled = applied;
        const auto& first = again.advice.proposals.front();
        for (auto& cylinder : refilled.cylinders) {
            // Finds the plan cylinder that the first proposal would replace. The dereference
            // relies on that proposal naming one, and ids are compared in lower case as elsewhere.
            // Taking 30 bar off it makes the advised stage differ from the plan's.
            if (cylinder.id.lowercaseText() == ostrakel::lowerCased(*first.replacesCylinderId)) {
                cylinder.startPressureBar -= 30;
            }
        }
        session->setTech(refilled);
        QVERIFY(waitReady(section));
        const auto changed =
            ostrakel::VizuAdviceCheck::advise(refilled, key.team, key.fixed, key.stageCap).advice;
        QVERIFY(!ostrakel::VizuStageAdvisor::onlyPlanStages(changed, refilled));
        QVERIFY(child<QPushButton>(section, "vizu.advisor.applyAll"));
        bool marked = false;
        for (std::size_t i = 0; i < changed.proposals.size(); ++i) {
            const auto& proposal = changed.proposals[i];
            auto* line =
                child<QLabel>(section, QStringLiteral("vizu.advisor.proposal.%1.text").arg(i));
            // A proposal that is already in the plan gets no line, but it still uses up its
            // number: the names follow the position in the full list. With proposal 0 already
            // planned, the first line shown would be number 1.
            if (ostrakel::VizuStageAdvisor::alreadyInPlan(proposal, refilled)) {
                QVERIFY(!line);
                continue;
            }
            QVERIFY(line);
            const auto note = ostrakel::VizuFormatter::replacedNote(refilled, proposal);
            marked = marked || (note && line->text().contains(QString::fromStdString(*note)));
        }
        // Not every changed proposal need carry a note about a replaced cylinder, but at least one
        // line must, since one cylinder was refilled.
        QVERIFY(marked);
    }

    void advisorShowsOnlyTheErrorOfABrokenLine() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", "1"}});
        PlanInput broken = threePoints();
        // Cuts the line down to its entry. The calculation still ends as ready, not failed: a line
        // that does not validate is an answer of the advisor, shown as an error line with the
        // plan's own validation text.
        broken.vizu.mutate().points.resize(1);
        session->setTech(broken);
        VizuAdvisorSection section(*session.store);
        QVERIFY(waitReady(section));
        auto* error = child<SeverityLine>(section, "vizu.advisor.error");
        QVERIFY(error);
        QVERIFY(error->severity() == ostrakel::WarningSeverity::danger);
        QCOMPARE(error->text(), QString::fromStdString(*session->tech().vizu->validationError()));
        QVERIFY(!child<QPushButton>(section, "vizu.advisor.applyAll"));
        // Searches the advice view for a button of any name, so an edit or apply button could not
        // slip through either.
        QVERIFY(!section.adviceView()->findChild<QPushButton*>());

        session->setTech(ostrakel::VizuEdit::disable(threePoints()));
        flush();
        QVERIFY(!section.adviceView()->isVisibleTo(&section));
        QVERIFY(!child<QWidget>(section, "vizu.advisor.sizesGroup"));
    }

    void keyFollowsModeFixedSetLanguageAndUnits() {
        Folders folders;
        Session session(folders);
        session->setTech(threePoints());
        VizuAdvisorSection section(*session.store);
        QVERIFY(!section.key().fixed);
        auto* on = child<QCheckBox>(section, "vizu.advisor.fixed.on");
        QVERIFY(on);
        on->click();
        // Switching the fixed set on puts the section's stock list into the key. Until then the
        // key has no fixed set, even though the list exists.
        QVERIFY(section.key().fixed == std::optional(section.stock()));
        // Language and units are part of the key although the plan stays the same, so a change of
        // either makes the shown advice out of date. Switching back gives an equal key again,
        // which shows that nothing else was changed on the way.
        const auto english = section.key();
        ostrakel::I18n::setLanguage("de");
        QVERIFY(!(section.key() == english));
        ostrakel::I18n::setLanguage("en");
        QVERIFY(section.key() == english);
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(!(section.key() == english));
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QVERIFY(section.key() == english);
        PlanInput ccr = session->tech();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        session->setTech(ccr);
        flush();
        // Switched on earlier, the fixed set still stays out of a rebreather's advice.
        QVERIFY(!section.key().fixed);
        QVERIFY(!child<QWidget>(section, "vizu.advisor.fixedGroup"));
        QVERIFY(child<QWidget>(section, "vizu.advisor.sizesGroup"));
    }

    void adviceSaysItReachesOnlyWhenTheAppliedPlanPasses() {
        struct Case {
            const char* name;
            double lengthM;
            double pairFactor; ///< on the pair's breathing rate in the out-of-gas cases
            bool passes;       ///< the plan Apply all builds passes the screen's checks
        };
        const Case cases[] = {{"the walked 700 m line", 700, 2, true},
                              {"no layout passes: the pair breathes three rates", 700, 3, false},
                              {"back gas alone, 300 m, filled to 300 bar", 300, 2, true}};
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
            // P1 lies halfway, so a 700 m line has it at 350 m and the 300 m line at 150 m.
            // Gas::trimix() takes percentages, while the Gas constructor used elsewhere takes
            // fractions.
            PlanInput plan =
                caveLine({point("E", "Entry", 0, 5), point("P1", "", c.lengthM / 2, 15),
                          point("T", "End", c.lengthM, 21)});
            plan.cylinders[0].gas = Gas::trimix(21, 35);
            plan.cylinders[0].volumeL = 24;
            plan.vizu.mutate().outOfGas.pairFactor = c.pairFactor;
            // Applies to the 300 m case alone: the back gas then holds 24 × 300 = 7200 L instead
            // of 24 × 200 = 4800 L, and cylinder 1 is filled alike.
            if (c.lengthM < 500) {
                plan.cylinders[0].startPressureBar = 300;
                plan.cylinders[1].volumeL = 24;
                plan.cylinders[1].startPressureBar = 300;
            }
            session->setTech(plan);
            VizuAdvisorSection section(*session.store);
            QVERIFY2(waitReady(section), c.name);
            const auto key = section.key();
            const auto shown = ostrakel::VizuAdviceCheck::advise(session->tech(), key.team,
                                                                 key.fixed, key.stageCap);
            const auto& advice = shown.advice;
            // Judges the same advice a second time on its own. The verdict delivered with the
            // advice must be the one that check() gives for it.
            const auto applied =
                ostrakel::VizuAdviceCheck::check(advice, session->tech(), key.team);
            QVERIFY2(applied == shown.applied, c.name);
            // True even in the case that does not pass. The advisor's own claim to reach the
            // target is therefore not enough for the screen to say so; the check of the applied
            // plan decides.
            QVERIFY2(advice.reachesTarget, c.name);
            QVERIFY2(applied.passes == c.passes, c.name);
            auto* reaches =
                child<QLabel>(section, advice.proposals.empty() ? "vizu.advisor.noneNeeded"
                                                                : "vizu.advisor.reaches");
            auto* fails = child<SeverityLine>(section, "vizu.advisor.stillFails");
            // Exactly one of the two messages may appear, and which one follows the check. Without
            // proposals the good news stands in the noneNeeded label, otherwise in reaches.
            QVERIFY2(bool(reaches) == c.passes && bool(fails) == !c.passes, c.name);
            if (fails) {
                QVERIFY2(applied.failing, c.name);
                QCOMPARE(fails->text(),
                         QString::fromStdString(ostrakel::I18n::text(30130, *applied.failing)));
                // The failing line must not contain the sentence of text 1706 as well, or the
                // screen would say two things at once.
                QVERIFY2(
                    !fails->text().contains(QString::fromStdString(ostrakel::I18n::text(1706))),
                    c.name);
            }
            // With no stage to apply there is no button for it, so the rest of the case does not
            // arise.
            if (advice.proposals.empty()) {
                continue;
            }
            // What the screen then checks is the plan the advice was judged by.
            auto* all = child<QPushButton>(section, "vizu.advisor.applyAll");
            QVERIFY2(all, c.name);
            all->click();
            QVERIFY2(session->tech() == ostrakel::VizuStageAdvisor::applyAll(advice, plan), c.name);
            // The screen's own checking run of the applied plan gives the verdict the advice read.
            QTRY_VERIFY_WITH_TIMEOUT(
                session->vizu().vizuResult() && session->vizu().vizuResult()->checked, workBoundMs);
            const auto& result = *session->vizu().vizuResult();
            const auto track = ostrakel::VizuTrack::of(result);
            QVERIFY2(track, c.name);
            const auto level = ostrakel::VizuVerdict::shown(*track, result).level;
            // Green and yellow both count as passing. The equality works both ways: the plan that
            // was said to fail must not come out green or yellow here.
            QVERIFY2((level == ostrakel::VizuVerdict::Level::green ||
                      level == ostrakel::VizuVerdict::Level::yellow) == c.passes,
                     c.name);
        }
    }

    void advisorSaysWhenNoStageIsNeeded() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
        // A short, shallow line, 100 m at no more than 10 m, with 30 × 300 = 9000 L of back gas,
        // so that the advisor has no stage to propose.
        PlanInput plan = caveLine({point("E", "Entry", 0, 5), point("T", "End", 100, 10)});
        plan.cylinders[0].volumeL = 30;
        plan.cylinders[0].startPressureBar = 300;
        session->setTech(plan);
        VizuAdvisorSection section(*session.store);
        QVERIFY(waitReady(section));
        auto* none = child<QLabel>(section, "vizu.advisor.noneNeeded");
        QVERIFY(none);
        QCOMPARE(none->text(), QString::fromStdString(ostrakel::I18n::text(1705)));
        QVERIFY(!child<QPushButton>(section, "vizu.advisor.applyAll"));
    }

    void fixedSetBringsItsReachLines() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
        session->setTech(threePoints());
        VizuAdvisorSection section(*session.store);
        QVERIFY(waitReady(section));
        child<QCheckBox>(section, "vizu.advisor.fixed.on")->click();
        // The view must leave its ready state during the click itself. Otherwise waitReady() would
        // return at once on the old advice, and the labels below would be read without the fixed
        // set's lines.
        QVERIFY(section.adviceView()->state() == CalculatedView::State::computing);
        QVERIFY(waitReady(section));
        const auto key = section.key();
        QVERIFY(key.fixed);
        const auto advice =
            ostrakel::VizuStageAdvisor::advise(session->tech(), key.team, key.fixed, key.stageCap);
        const auto lines = ostrakel::VizuFormatter::fixedLines(session->tech(), advice, *key.fixed);
        QVERIFY(!lines.empty());
        QStringList shown;
        // Collects the texts of all labels in the view, because the lines are looked for by
        // content. Their order and widget names are not part of what is tested.
        for (const auto* label : section.adviceView()->findChildren<QLabel*>()) {
            shown << label->text();
        }
        for (const auto& line : lines) {
            QVERIFY2(shown.contains(QString::fromStdString(line)), line.c_str());
        }
    }

    void sizeListsKeepTheirBounds() {
        Folders folders;
        Session session(folders);
        session->setTech(threePoints());
        VizuAdvisorSection section(*session.store);
        section.show();
        child<QToolButton>(section, "vizu.advisor.fixedGroup.toggle")->click();
        child<QToolButton>(section, "vizu.advisor.sizesGroup.toggle")->click();
        // Reads the list from the session anew at each call and returns a copy, so a check sees
        // the state after the last click and a kept value does not change with the plan.
        auto sizes = [&] { return session->tech().vizu->stageSizes; };
        // The plan has no list of its own until the first edit. The section works from the
        // defaults meanwhile, and adding one entry writes the whole list: the defaults plus a
        // repeat of the last.
        QVERIFY(!sizes());
        // The fixed set: two entries; down to one, where removing stops.
        child<QToolButton>(section, "vizu.advisor.fixed.1.remove")->click();
        QCOMPARE(section.stock().size(), std::size_t(1));
        auto* last = child<QToolButton>(section, "vizu.advisor.fixed.0.remove");
        QVERIFY(last && !last->isEnabled());
        // The plan's list starts from the defaults and grows by its last entry up to eight.
        auto* add = child<QToolButton>(section, "vizu.advisor.sizes.add");
        QVERIFY(add && add->isEnabled());
        add->click();
        const auto& defaults = ostrakel::StageSize::defaults();
        QCOMPARE(sizes()->size(), defaults.size() + 1);
        QVERIFY(sizes()->back() == defaults.back());
        while (sizes()->size() < 8) {
            // The button is looked up again in each round, as a write to the plan can replace the
            // row of controls it stands in. At eight entries it must be switched off.
            child<QToolButton>(section, "vizu.advisor.sizes.add")->click();
        }
        QVERIFY(!child<QToolButton>(section, "vizu.advisor.sizes.add")->isEnabled());
        // Out of range: refused by the field with its message, the entry unchanged.
        auto* volume = child<CylinderSizeField>(section, "vizu.advisor.sizes.0.volume.size");
        QVERIFY(volume);
        // Kept to compare the whole list, not just the first entry: a refused value must leave no
        // trace anywhere. A volume of 31 and a fill of 40 are both outside what the fields accept,
        // while a fill of 250 is stored.
        const auto kept = *sizes();
        type(volume->field(), "31");
        QVERIFY(!volume->field()->rejected().isEmpty());
        QVERIFY(*sizes() == kept);
        auto* fill = child<NumField>(section, "vizu.advisor.sizes.0.fill");
        type(fill, "40");
        QVERIFY(!fill->rejected().isEmpty());
        QVERIFY(*sizes() == kept);
        // After the refusals an accepted value shows that the field still writes, and that it
        // writes to the first entry.
        type(child<NumField>(section, "vizu.advisor.sizes.0.fill"), "250");
        QCOMPARE(sizes()->front().fillBar, 250.0);
    }

    // The cave sheet lists the stages the screen advises, not the advisor's own layout that
    // fails once applied.
    void sheetListsTheStagesTheScreenAdvises() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
        PlanInput plan = caveLine(
            {point("E", "Entry", 0, 5), point("P1", "", 350, 15), point("T", "End", 700, 21)});
        plan.cylinders[0].gas = Gas::trimix(21, 35);
        plan.cylinders[0].volumeL = 24;
        session->setTech(plan);
        VizuAdvisorSection section(*session.store);
        QVERIFY(waitReady(section));
        const auto key = section.key();
        const auto shown =
            ostrakel::VizuAdviceCheck::advise(session->tech(), key.team, key.fixed, key.stageCap);
        QVERIFY(shown.applied.passes);
        QVERIFY(!shown.advice.proposals.empty());
        // The line is one whose own layout fails once applied.
        const auto own =
            ostrakel::VizuStageAdvisor::advise(session->tech(), key.team, key.fixed, key.stageCap);
        QVERIFY(!ostrakel::VizuAdviceCheck::check(own, session->tech(), key.team).passes);
        const VizuSheetContent::Key sheetKey{session->tech(), key.team, "en", false, key.stageCap};
        const auto sheet = VizuSheetContent::build(sheetKey, ostrakel::Vizu::plan(session->tech()));
        // One line of the sheet names every advised drop.
        const auto names = [&](const std::string& line) {
            return std::ranges::all_of(shown.advice.proposals, [&](const auto& proposal) {
                return line.find(ostrakel::VizuFormat::metres(proposal.distanceM)) !=
                       std::string::npos;
            });
        };
        QVERIFY(std::ranges::any_of(sheet.stages, names));
    }

    void sheetBindingsHoldTheGasAndTheLine() {
        VizuPlan line;
        line.points = {point("E", "", 0, 10), point("P", "", 100, 20), point("T", "", 200, 40)};
        Proposal start;
        start.gas = Gas(0.21, 0);
        start.size = {11.1, 207};
        start.distanceM = 100;
        start.depthM = 20;
        int applied = 0;
        Proposal handed;
        // The callback counts its calls and keeps the proposal it was handed, so the test can show
        // that edits alone pass nothing on and that Apply passes it on once.
        VizuProposalEditSheet sheet(start, line, [&](const Proposal& p) {
            ++applied;
            handed = p;
        });
        // Outside 5–100: refused with the field's message, nothing changes.
        for (const char* typed : {"3", "120"}) {
            type(sheet.findChild<NumField*>("vizu.proposal.o2"), typed);
            QVERIFY2(!sheet.findChild<NumField*>("vizu.proposal.o2")->rejected().isEmpty(), typed);
            QCOMPARE(sheet.proposal().gas.fO2, 0.21);
        }
        // Helium is limited, not refused, when it does not fit beside the oxygen: with 21 % oxygen
        // a typed 90 becomes 100 − 21 = 79.
        type(sheet.findChild<NumField*>("vizu.proposal.he"), "90");
        QVERIFY(std::abs(sheet.proposal().gas.fHe - 0.79) < 1e-12);

        // Raising oxygen lowers helium only as far as the total demands. From 18/45, 60 % oxygen
        // would make 105, so helium drops to 40; 50 % makes 95 and leaves the 45 alone; pure
        // oxygen leaves none.
        const struct Gases {
            const char* name;
            double o2;
            double he;
            double typedO2;
            double heAfter;
        } gases[] = {{"helium lowered", 18, 45, 60, 40},
                     {"helium kept", 18, 45, 50, 45},
                     {"pure oxygen", 18, 45, 100, 0}};
        for (const auto& g : gases) {
            // Oxygen is reset before helium. After the first case the sheet holds 60/40, and
            // helium set to 45 at that point would be cut back to 40, so the next case would not
            // start from 18/45.
            sheet.setOxygen(g.o2);
            sheet.setHelium(g.he);
            sheet.setOxygen(g.typedO2);
            QVERIFY2(std::abs(sheet.proposal().gas.fHe - g.heAfter / 100) < 1e-12, g.name);
            QVERIFY2(sheet.proposal().gas.fO2 + sheet.proposal().gas.fHe <= 1 + 1e-12, g.name);
        }
        sheet.setDistance(123.6);
        // The distance is rounded to whole metres, 123.6 to 124, and the depth is taken anew from
        // the line at the rounded distance: 20 + 20 × 24 / 100 = 24.8 m.
        QCOMPARE(sheet.proposal().distanceM, 124.0);
        QCOMPARE(sheet.proposal().depthM, routeDepth(line, 124));
        // The line ends at 200 m, so a typed 250 is refused by the field and 124 stays. The setter
        // called directly limits instead: −3 becomes 0.
        type(sheet.findChild<NumField*>("vizu.proposal.distance"), "250");
        QVERIFY(!sheet.findChild<NumField*>("vizu.proposal.distance")->rejected().isEmpty());
        QCOMPARE(sheet.proposal().distanceM, 124.0);
        sheet.setDistance(-3);
        QCOMPARE(sheet.proposal().distanceM, 0.0);

        QCOMPARE(applied, 0);
        sheet.findChild<QPushButton*>("vizu.proposal.apply")->click();
        QCOMPARE(applied, 1);
        QVERIFY(handed == sheet.proposal());
    }

    void sheetOnALineWithoutLengthKeepsZero() {
        VizuPlan line;
        // Both points lie at distance 0, so the line has no length and 0 is the sole distance
        // possible. Asking for 1 m must give 0 and not move beyond the end.
        line.points = {point("E", "", 0, 10), point("T", "", 0, 10)};
        Proposal start;
        int applied = 0;
        VizuProposalEditSheet sheet(start, line, [&](const Proposal&) { ++applied; });
        sheet.setDistance(1);
        QCOMPARE(sheet.proposal().distanceM, 0.0);
        // Cancelling must neither call the callback nor alter the proposal, which is why the copy
        // is taken first.
        const Proposal untouched = sheet.proposal();
        sheet.findChild<QPushButton*>("vizu.proposal.cancel")->click();
        QCOMPARE(applied, 0);
        QVERIFY(sheet.proposal() == untouched);
    }

    void editedProposalIsAppliedUnlessItsPlanLostAStage() {
        // Runs the same edit twice: once on an unchanged plan, and once with the stage taken out
        // of the plan while the sheet is open. The second time the proposal refers to a plan that
        // has moved on.
        for (const bool removeStage : {false, true}) {
            Folders folders;
            Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_VIZU_ADVISE", ""}});
            PlanInput plan = threePoints();
            plan = ostrakel::VizuEdit::setStage(plan, idOf(plan, 1), true, std::string("P1"));
            session->setTech(plan);
            VizuAdvisorSection section(*session.store);
            QVERIFY(waitReady(section));
            auto* edit = child<QPushButton>(section, "vizu.advisor.proposal.0.edit");
            QVERIFY(edit);
            edit->click();
            VizuProposalEditSheet* sheet = section.editing();
            QVERIFY(sheet);
            sheet->setOxygen(32);
            // Copied before Apply, because the sheet is closed by then and its proposal could no
            // longer be read for the comparison.
            const Proposal edited = sheet->proposal();
            if (removeStage) {
                // Switches the stage off behind the open sheet. The sheet has to survive this
                // change of plan, as its Apply button is pressed afterwards.
                session->setTech(ostrakel::VizuEdit::setStage(session->tech(), idOf(plan, 1), false,
                                                              std::nullopt));
            }
            // Taken after the possible removal, so that equality in the removed case means Apply
            // wrote nothing, and in the other case it is the plan the proposal is applied to.
            const PlanInput before = session->tech();
            sheet->findChild<QPushButton*>("vizu.proposal.apply")->click();
            flush();
            if (removeStage) {
                QVERIFY(session->tech() == before);
                // The refusal is not silent: the session carries a message telling the user why
                // nothing was applied.
                QVERIFY(session->message() == ostrakel::I18n::text(11250));
            } else {
                QVERIFY(session->tech() ==
                        ostrakel::VizuStageAdvisor::apply(edited, before, false));
                // Looks for the edited gas in the plan itself, 32 % as the fraction 0.32. The
                // comparison above alone would not show that the edit, and not the proposal as
                // first offered, arrived.
                QVERIFY(std::any_of(session->tech().cylinders.begin(),
                                    session->tech().cylinders.end(),
                                    [](const Cylinder& c) { return c.gas.fO2 == 0.32; }));
            }
            // The sheet is closed in both runs, so a refused proposal does not stay open for
            // another try.
            QVERIFY(!section.editing());
        }
    }
};

TREVANOR_QT_MAIN(VizuStageTest)
} // namespace trevanor::tests::vizu_stage_test
#include "vizu_stage_test.moc"
