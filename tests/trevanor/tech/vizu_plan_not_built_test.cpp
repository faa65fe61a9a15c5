// A cave plan that is not built (its line still calculating) offers no output:
// in the wizard and in the all-tabs view, the slate and the wet notes are off and say why,
// and they come back once the plan builds.
#include "../state/store_fixture.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <functional>
#include <optional>
#include <vector>

namespace trevanor::tests::vizu_plan_not_built_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// The reason shown on an output that is off. It is looked up at each call, so it follows the
// language set in init().
QString notBuilt() {
    return QString::fromStdString(ostrakel::I18n::text(30191));
}

/// An output control as the diver finds it.
struct Offer {
    // The object name or a short label, reported when this control is the wrong one.
    QString name;
    bool enabled;
    QString toolTip;
};

// Takes a fresh snapshot of the output controls. The two toolbar buttons belong to both
// presentations; the slate button in the results and the slate tab are added only in the classic
// form.
std::vector<Offer> offers(TechPlannerView& view) {
    std::vector<Offer> found;
    for (const char* name : {"plan.toolbar.copy", "plan.toolbar.slate"}) {
        auto* tool = view.findChild<QToolButton*>(name);
        found.push_back({name, tool->isEnabled(), tool->toolTip()});
    }
    if (view.classic()) {
        auto* results = view.resultsPane()->vizuResults();
        auto* slate =
            results != nullptr ? results->findChild<QPushButton*>("vizuResults.slate") : nullptr;
        if (slate != nullptr) {
            found.push_back({"vizuResults.slate", slate->isEnabled(), slate->toolTip()});
        } else {
            // A missing button is recorded as off with no tooltip, which fails both ways: it is
            // not enabled for a built plan and gives no reason for an unbuilt one.
            found.push_back({"vizuResults.slate (missing)", false, QString()});
        }
        auto* tabs = view.resultsPane()->findChild<QTabBar*>("techResults.tabs");
        for (int at = 0; at < tabs->count(); ++at) {
            // The tab is found by the ResultTab value stored in its data, so its position and its
            // label may change.
            if (tabs->tabData(at).toInt() == int(ResultTab::slate)) {
                found.push_back({"slate tab", tabs->isTabEnabled(at), tabs->tabToolTip(at)});
            }
        }
    }
    return found;
}

/// Every output off and saying why (`built` false), or every one on.
bool offered(TechPlannerView& view, bool built, QString& wrong) {
    // The controls are read again on each call, which lets QTRY_VERIFY2 repeat this function until
    // the view has caught up. On failure `wrong` names the first control out of line; on success
    // it is left as it was.
    for (const auto& offer : offers(view)) {
        // The tooltip counts as much as the state: an enabled button that still gives the "not
        // built" reason is wrong, and so is a disabled one that gives none.
        const bool right = built ? offer.enabled && offer.toolTip != notBuilt()
                                 : !offer.enabled && offer.toolTip == notBuilt();
        if (!right) {
            wrong = offer.name;
            return false;
        }
    }
    return true;
}

} // namespace

// Both slots start from a built plan in a shown view and then change the plan under it, so they
// test how the open view follows the store and not only how it opens.
class VizuPlanNotBuiltTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each slot, ahead of any view being built.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Goes from built to calculating and back to the same plan, checking the controls after each
    // change.
    void aCavePlanNotBuiltOffersNoOutput() {
        struct Case {
            const char* name;
            bool allTabs;
            // Makes the unbuilt plan from the session's current one.
            std::function<PlanInput(const PlanInput&)> unbuilt;
        };
        const auto lengthened = [](const PlanInput& plan) {
            return ostrakel::VizuHit::addAtDistance(plan, 150, std::nullopt);
        };
        const Case cases[] = {
            {"wizard, calculating", false, lengthened},
            {"all tabs, calculating", true, lengthened},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            PlanInput good = boardSample().input;
            good.id = ostrakel::Uuid::random();
            session->setTech(good);
            // Waits for the calculation, since the plan must be built before the view can be
            // expected to offer anything.
            QVERIFY2(session.settled(), c.name);
            QVERIFY2(session->plans().built(), c.name);
            TechPlannerView view(*session.store);
            view.resize(1400, 900);
            view.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&view), c.name);
            if (c.allTabs) {
                // The view opens in the wizard, so one toggle reaches all the tabs; the check
                // below confirms the presentation for both rows.
                view.toggleClassic();
            }
            QVERIFY2(view.classic() == c.allTabs, c.name);
            QString wrong;
            QTRY_VERIFY2(offered(view, true, wrong),
                         qPrintable(QStringLiteral("%1: %2 off").arg(c.name, wrong)));

            session->setTech(c.unbuilt(session->tech()));
            // Checked straight after setTech, before the event loop runs again, while the new
            // calculation is still pending. Any wait placed between them could let it finish.
            QVERIFY2(session->plans().techBusy() || session->vizu().vizuBusy(), c.name);
            QVERIFY2(!session->plans().built(), c.name);
            QTRY_VERIFY2(offered(view, false, wrong),
                         qPrintable(QStringLiteral("%1: %2 offered").arg(c.name, wrong)));
            // The menu's copy finds nothing to copy either.
            QVERIFY2(!session->plans().wetNotesText(), c.name);

            // The same plan with the same id returns, so the outputs and the wet notes text must
            // come back without a new view.
            session->setTech(good);
            QVERIFY2(session.settled(), c.name);
            QTRY_VERIFY2(offered(view, true, wrong),
                         qPrintable(QStringLiteral("%1: %2 off again").arg(c.name, wrong)));
            QVERIFY2(session->plans().wetNotesText(), c.name);
        }
    }

    // Here the session is settled and the plan is still not built. The outputs are off because
    // there is nothing to calculate, not because a result is on its way.
    void aLineWithNoPointsBeyondTheEntryIsNotBuilt() {
        // However the line came to be empty, it has no dive: no result may stand for it.
        struct Case {
            const char* name;
            bool allTabs;
            std::function<void(Session&)> empty;
        };
        // The old cave part is dropped before VizuEdit::empty makes the new one, so nothing of the
        // sample's route is left in the plan.
        const auto emptied = [](Session& session) {
            PlanInput open = session->tech();
            open.vizu.reset();
            session->setTech(ostrakel::VizuEdit::empty(open));
        };
        // Reaches the empty line through the wizard's own command for a new plan instead of an
        // edited copy.
        const auto wizardNew = [](Session& session) { session->wizard().newVizuWizardPlan(false); };
        const Case cases[] = {
            {"wizard, emptied", false, emptied},
            {"all tabs, emptied", true, emptied},
            {"wizard, new line", false, wizardNew},
            {"all tabs, new line", true, wizardNew},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            PlanInput good = boardSample().input;
            good.id = ostrakel::Uuid::random();
            session->setTech(good);
            QVERIFY2(session.settled(), c.name);
            QVERIFY2(session->plans().built(), c.name);
            TechPlannerView view(*session.store);
            view.resize(1400, 900);
            view.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&view), c.name);
            if (c.allTabs) {
                view.toggleClassic();
            }
            c.empty(session);
            // Both ways must end with a cave part whose route is empty. The && keeps the optional
            // from being read when it holds nothing.
            QVERIFY2(session->tech().vizu &&
                         ostrakel::VizuEdit::isEmptyRoute(*session->tech().vizu),
                     c.name);
            // Waiting first gives the next check its meaning: a plan still calculating would also
            // report that it is not built.
            QVERIFY2(session.settled(), c.name);
            QVERIFY2(!session->plans().built(), c.name);
            QVERIFY2(!session->plans().wetNotesText(), c.name);
            QString wrong;
            QTRY_VERIFY2(offered(view, false, wrong),
                         qPrintable(QStringLiteral("%1: %2 offered").arg(c.name, wrong)));
        }
    }
};

} // namespace trevanor::tests::vizu_plan_not_built_test

// Stands outside the namespace, so the class is named in full.
TREVANOR_QT_MAIN(trevanor::tests::vizu_plan_not_built_test::VizuPlanNotBuiltTest)
#include "vizu_plan_not_built_test.moc"
