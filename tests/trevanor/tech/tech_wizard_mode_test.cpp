// The technical planner's cave wizard mode: the classic form switch, the launch choices, the
// wizard's opening step and the slate button.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/planner/planner_toolbar.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "../cave/board/board_fixture.hpp"
#include "../state/store_fixture.hpp"

#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QToolButton>

namespace trevanor::tests::tech_wizard_mode_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

// Looks the wording up by its numeric id, so the tests compare with the catalogue in the current
// language rather than with fixed words.
QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{id}));
}

/// A cave plan whose route is made (it opens at the check step).
ostrakel::PlanInput routed() {
    // The sample is copied and given a fresh id, because the wizard's opening step and its
    // remembered step belong to a plan id: two calls give two different plans.
    auto plan = boardSample().input;
    plan.id = ostrakel::Uuid::random();
    return plan;
}

/// A new cave plan whose route is still the empty placeholder (it opens at the cave step).
ostrakel::PlanInput placeholder() {
    // VizuEdit::enable turns the technical sample into a cave plan without making a route, which
    // is what sends the wizard to its first step, Step::vizu.
    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    plan.id = ostrakel::Uuid::random();
    return plan;
}

// The same technical sample without VizuEdit::enable: for it the classic switch is hidden and no
// wizard host exists.
ostrakel::PlanInput plain() {
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    return plan;
}

} // namespace

// Each slot builds its own Folders, Session and view, in that order, so the view is destroyed
// before the session it reads and nothing passes from one slot to the next.
class TechWizardModeTest : public QObject {
    Q_OBJECT

private slots:
    // The launch environment goes in through the Session, and the view settles its presentation
    // while it is constructed, so the plan is set first and the checks need no event loop.
    void theLaunchChoosesBetweenWizardAndClassicForm() {
        struct Case {
            // Shown when a check fails, since one slot runs all the rows and the row would
            // otherwise be unknown.
            const char* name;
            ostrakel::LaunchEnvironment env;
            bool classic;
        };
        // The presence of TREVANOR_VIZU_CLASSIC decides, not its value: the row with "" still
        // expects the classic form. A sample other than the wizard's also gives the classic form,
        // and when both variables are set the classic one wins.
        const Case cases[] = {
            {"nothing asked", {}, false},
            {"classic asked with an empty value", {{"TREVANOR_VIZU_CLASSIC", ""}}, true},
            {"the wizard's sample", {{"TREVANOR_SAMPLE", "cavewizard"}}, false},
            {"another sample", {{"TREVANOR_SAMPLE", "vizu"}}, true},
            {"classic wins over the wizard's sample",
             {{"TREVANOR_VIZU_CLASSIC", "1"}, {"TREVANOR_SAMPLE", "cavewiz"}},
             true},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders, c.env);
            session->setTech(placeholder());
            TechPlannerView view(*session.store);
            QVERIFY2(view.classic() == c.classic, c.name);
            QVERIFY2(view.wizard() == !c.classic, c.name);
            // In the classic form the host must not exist at all; a hidden one would fail here.
            QVERIFY2((view.wizardHost() != nullptr) == !c.classic, c.name);
        }
    }

    void toolbarWordsAreNeverCutInANarrowWindow() {
        // Set before the session and the view exist, so the toolbar is built with the Russian
        // words from the start.
        const ostrakel::tests::ScopedLanguage ru("ru");
        Folders folders;
        Session session(folders);
        session->setTech(placeholder());
        TechPlannerView view(*session.store);
        view.resize(640, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* bar = view.findChild<QWidget*>("plan.toolbar");
        QVERIFY(bar);
        // The toolbar never asks for more room than the narrow window has: its buttons wrap.
        QVERIFY2(bar->minimumSizeHint().width() <= 640,
                 qPrintable(QString::number(bar->minimumSizeHint().width())));
        // Maps the toolbar's right edge into the view. In a view 640 wide, a bar 640 wide that
        // began at x = 10 would end at 650 and fail, although its own width is within the limit.
        QVERIFY(bar->mapTo(&view, QPoint(bar->width(), 0)).x() <= view.width());
        // Hidden buttons are skipped, as their geometry says nothing about what the user sees.
        for (auto* tool : bar->findChildren<QToolButton*>()) {
            if (tool->isVisible()) {
                // A button narrower than its size hint would cut its text. The check is retried
                // because wrapping can need further layout passes after the window appears.
                QTRY_VERIFY2(tool->width() >= tool->sizeHint().width(),
                             qPrintable(tool->objectName() + ": " + tool->text()));
                // geometry() is in the parent's coordinates and rect() in the bar's own, so the
                // comparison holds for buttons whose parent is the bar itself.
                QVERIFY2(bar->rect().contains(tool->geometry()), qPrintable(tool->objectName()));
            }
        }
    }

    void theClassicSwitchIsOfferedForCavePlansAndTogglesThePresentation() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        // The x positions compared below tell the order only while the buttons share a row, hence
        // a window wide enough not to wrap them.
        view.resize(1400, 800);
        view.show();
        auto* button = view.findChild<QToolButton*>("vizu.menu.classic");
        QVERIFY(button);
        // Without a cave plan the button exists but is hidden. The pointer found here is used
        // through the whole test: changing plans alters the button's visibility, not the object.
        QVERIFY(!button->isVisible());
        QVERIFY(!view.wizardHost());

        session->setTech(placeholder());
        QVERIFY(button->isVisible());
        QVERIFY(view.wizardHost() && view.wizardHost()->isVisible());
        QCOMPARE(button->text(), text(2823));
        QCOMPARE(button->toolTip(), text(2823));
        // Between the new-plan and share buttons.
        QTRY_VERIFY(view.findChild<QToolButton*>("plan.toolbar.new")->x() < button->x());
        QVERIFY(button->x() < view.findChild<QToolButton*>("plan.toolbar.share")->x());

        // click() runs the handler at once, so classic() can be checked directly, while the host's
        // removal is waited for. The label changes from text 2823 in the wizard to 2826 in the
        // classic form.
        button->click();
        QVERIFY(view.classic());
        QTRY_VERIFY(!view.wizardHost());
        QCOMPARE(button->text(), text(2826));
        QVERIFY(view.findChild<QWidget*>("plan.formScroll")->isVisible());

        button->click();
        QVERIFY(view.wizardHost() && view.wizardHost()->isVisible());
        // The choice outlives the plan: another cave plan opens the same way.
        session->setTech(plain());
        QVERIFY(!button->isVisible());
        QTRY_VERIFY(!view.wizardHost());
        session->setTech(placeholder());
        QVERIFY(view.wizardHost());
    }

    // The step is chosen when a plan with another id opens: a valid launch step first, then the
    // step remembered for that id if the line flow is on, then the route's state, check for a made
    // route and vizu for a placeholder.
    void theWizardOpensAtTheStepChosenForEachNewPlan() {
        const auto a = routed();
        const auto b = placeholder();
        struct Case {
            const char* name;
            ostrakel::LaunchEnvironment env;
            bool line;
            std::optional<Step> remembered; ///< for plan a
            Step forA;
            Step forB;
        };
        // Launch step names are matched by case: "gear" opens both plans at gear, while "Gear" is
        // ignored and leaves the choice to the route, check for a and vizu for b.
        const Case cases[] = {
            {"made route and placeholder", {}, false, std::nullopt, Step::check, Step::vizu},
            {"launch step",
             {{"TREVANOR_VIZU_STEP", "gear"}},
             false,
             std::nullopt,
             Step::gear,
             Step::gear},
            {"launch step beats the line's memory",
             {{"TREVANOR_VIZU_STEP", "result"}},
             true,
             Step::path,
             Step::result,
             Step::result},
            {"unknown launch step",
             {{"TREVANOR_VIZU_STEP", "Gear"}},
             false,
             std::nullopt,
             Step::check,
             Step::vizu},
            {"line flow memory", {}, true, Step::path, Step::path, Step::vizu},
            {"memory unused outside the line flow", {}, false, Step::path, Step::check, Step::vizu},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders, c.env);
            // The gate and the remembered step must be stored before the plan is set and the view
            // built, because the opening step is read at that moment.
            session->defaults().setBool(ostrakel::VizuLine::gateKey, c.line);
            if (c.remembered) {
                // Stored under plan a's id only, so in the "line flow memory" row a opens at path
                // and b still opens at vizu.
                ostrakel::VizuLine::setLastStep(*c.remembered, a.id, session->defaults());
            }
            session->setTech(a);
            TechPlannerView view(*session.store);
            QVERIFY2(view.vizuStep() == c.forA, c.name);
            QVERIFY2(view.wizardHost()->view()->step() == c.forA, c.name);

            // Moving within the plan stays; the plan's edits do not move the wizard.
            view.wizardHost()->view()->setStep(Step::gear);
            // A copy of the current plan keeps its id, so setting it counts as an edit and the
            // wizard must stay at gear.
            auto edited = session->tech();
            edited.name = "edited";
            session->setTech(edited);
            QVERIFY2(view.vizuStep() == Step::gear, c.name);

            session->setTech(b);
            QVERIFY2(view.vizuStep() == c.forB, c.name);
            QVERIFY2(view.wizardHost()->view()->step() == c.forB, c.name);
            // The new plan's board holds the step it opened at.
            const auto& board = session->wizard().vizuBoardUI().fields();
            QVERIFY2(board.planId == b.id, c.name);
            // Plan a was moved to gear just before, so a set holding only b's opening step shows
            // that visited steps do not carry over. The row where b itself opens at gear skips
            // this check.
            QVERIFY2(c.forB == Step::gear || board.visited == std::set{c.forB}, c.name);
            // Back to a plan shown before, with another in between: chosen again.
            session->setTech(a);
            // The move to gear above was remembered for plan a, so with the line flow on and no
            // launch step a reopens at gear instead of path. In the other rows the first choice is
            // made again.
            const Step again = c.line && !c.env.value("TREVANOR_VIZU_STEP") ? Step::gear : c.forA;
            QVERIFY2(view.vizuStep() == again, c.name);
        }
    }

    void theSlateButtonAsksTheWizardForItsSlate() {
        Folders folders;
        Session session(folders);
        session->setTech(routed());
        // The calculation has to finish first, as the slate button is enabled only for a built
        // plan.
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        auto* slate = view.findChild<QToolButton*>("plan.toolbar.slate");
        QTRY_VERIFY(slate->isEnabled());
        // The request is a counter, so the test compares with the value before the click: one
        // click must add exactly one.
        const auto before = session->wizard().vizuBoardUI().fields().slateRequest;
        slate->click();
        QCOMPARE(session->wizard().vizuBoardUI().fields().slateRequest, before + 1);
        // The wizard opens the slate itself; the results pane stays on the table tab.
        QVERIFY(view.resultsPane()->tab() == ResultTab::table);
        QVERIFY(view.wizardHost()->view()->slateOpen());

        // A plan not built has no slate to show, in the wizard or in the classic form, and the
        // button says so.
        session->setTech(placeholder());
        QVERIFY(!session->plans().built());
        // The wizard is checked first and toggleClassic() is then called once, so the second pass
        // sees the same unbuilt plan in the classic form.
        for (const bool classic : {false, true}) {
            if (classic) {
                view.toggleClassic();
            }
            QVERIFY(view.classic() == classic);
            QTRY_VERIFY(!slate->isEnabled());
            QCOMPARE(slate->toolTip(), QString::fromStdString(ostrakel::I18n::text(30191)));
            // Qt ignores click() on a disabled button, so the counter must stay at the one request
            // made earlier.
            slate->click();
            QCOMPARE(session->wizard().vizuBoardUI().fields().slateRequest, before + 1);
            QVERIFY(view.resultsPane()->tab() == ResultTab::table);
        }
    }
};

TREVANOR_QT_MAIN(TechWizardModeTest)
} // namespace trevanor::tests::tech_wizard_mode_test
#include "tech_wizard_mode_test.moc"
