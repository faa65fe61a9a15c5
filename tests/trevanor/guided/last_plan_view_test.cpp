// The last-plan branch over a real state with saved guided plans: no plan, the card and its
// chips, the depth mismatch with its way back to the proposal, picking another plan, and a
// remembered plan that was deleted.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/flow_chips.hpp"
#include "trevanor/guided/last_plan_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QLabel>

namespace trevanor::tests::last_plan_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// Changes the depth through the answers of the dt node. The lambda gets the answers by value, sets
// one field and hands the copy back, so whatever else the diver answered goes through unchanged.
void depth(Store& store, double metres) {
    store.guided().duzedurid().edit(ProvMode::ocTech, ostrakel::ProvNode::dt,
                                    [metres](ostrakel::TreeAnswers a) {
                                        a.depth = metres;
                                        return a;
                                    });
}

// The order matters: the plan is computed from the depth just set, then saved under the name. The
// returned input carries the id that later names the plan's row in the list and picks it for
// deletion.
ostrakel::PlanInput saved(Store& store, double metres, const std::string& name) {
    depth(store, metres);
    auto& model = store.guided().duzedurid();
    model.computePlan(ProvMode::ocTech, true, true);
    return model.savePlan(ProvMode::ocTech, name);
}

// A widget that doesn't exist counts as not shown, so a negated check passes for hidden and absent
// alike. isVisibleTo asks relative to the root, which works although these views are never put on
// screen.
bool shown(QWidget& root, const char* name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

} // namespace

class LastPlanViewTest : public QObject {
    Q_OBJECT

private slots:
    // The verdict is not a fixed difference. 42 against 40 passes while 46 against 44, also two
    // apart, is a mismatch; 29 against 20 passes at nine apart, yet 30 against 30.5 does not.
    void depthMismatchTable() {
        const struct {
            double set;
            double now;
            bool mismatch;
        } cases[] = {{42, 40, false},  {46, 44, true},  {30, 30, false},
                     {30, 30.5, true}, {29, 20, false}, {28.5, 18, true}};
        for (const auto& c : cases) {
            QCOMPARE(ostrakel::DuzeduridGasFork::setMismatch(c.set, c.now), c.mismatch);
        }
    }

    void cardListAndDeletedPlan() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        {
            // This view lives in its own block and is gone before the first plan is saved, so the
            // view below is the one that meets saved plans.
            LastPlanView empty(session->guided(), ProvMode::ocTech);
            QVERIFY(shown(empty, "plan.last.none"));
            QVERIFY(!empty.findChild<QWidget*>("plan.last.card"));
        }
        const auto first = saved(*session.store, 40, "First");
        LastPlanView view(session->guided(), ProvMode::ocTech);
        QVERIFY(shown(view, "plan.last.card"));
        // With a single saved plan there is nothing to switch to, so the button for other plans
        // must not exist yet.
        QVERIFY(!view.findChild<QPushButton*>("plan.last.other"));
        QVERIFY(view.findChild<QLabel*>("plan.last.date")
                    ->text()
                    .startsWith("last plan of the mode · "));
        QVERIFY(!view.findChild<FlowChips*>()->chips().empty());
        QVERIFY(!shown(view, "plan.setMismatch"));
        // The plan was saved at 40 and the answers now say 70. There is no refresh call here, so
        // the view has to notice the model's change by itself.
        depth(*session.store, 70);
        QVERIFY(shown(view, "plan.setMismatch"));

        // Saving at 70 makes Second the newest plan. The card moves to it unasked, and the
        // mismatch goes away because plan and answers agree again.
        const auto second = saved(*session.store, 70, "Second");
        QVERIFY(!shown(view, "plan.setMismatch"));
        QCOMPARE(view.findChild<QLabel*>("plan.last.name")->text(), QString("Second"));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.last.other"), Qt::LeftButton);
        QVERIFY(view.listOpen());
        QTest::mouseClick(view.findChild<QPushButton*>("plan.last.plan." +
                                                       QString::fromStdString(first.id.text())),
                          Qt::LeftButton);
        QVERIFY(!view.listOpen());
        QCOMPARE(view.findChild<QLabel*>("plan.last.name")->text(), QString("First"));
        // First was picked by hand and is not the newest plan, so its date line loses the opening
        // words checked earlier.
        QVERIFY(!view.findChild<QLabel*>("plan.last.date")->text().startsWith("last plan"));
        // The answers still stand at 70 from the second save while First was made at 40, so
        // picking it brings the mismatch back.
        QVERIFY(shown(view, "plan.setMismatch"));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.setMismatchPropose"), Qt::LeftButton);
        QCOMPARE(model.tree(ProvMode::ocTech).answers.branch,
                 std::optional(ostrakel::GasBranch::calc));

        // The button above moved the tree to the calc branch, so the last-plan branch is chosen
        // again before the picked plan is deleted under it.
        model.selectBranch(ProvMode::ocTech, ostrakel::GasBranch::last);
        session->plans().deletePlan(first);
        model.refreshPlans();
        // The model rereads its plans first and the view redraws after it. The card then falls
        // back to Second, while the deleted notice tells the diver that the pick is gone.
        view.refresh();
        QVERIFY(model.lastMissing(ProvMode::ocTech));
        QVERIFY(shown(view, "plan.last.deleted"));
        QCOMPARE(view.findChild<QLabel*>("plan.last.name")->text(), QString("Second"));
        static_cast<void>(second);
    }

    void datesFollowTheInterfaceLanguage() {
        LocaleGuard locale;
        const auto date = ostrakel::Date::fromSecondsSince1970(1767225600); // 2026-01-01
        ostrakel::I18n::setLanguage("ru");
        const auto ru = LastPlanView::dateText(date);
        ostrakel::I18n::setLanguage("en");
        const auto en = LastPlanView::dateText(date);
        QVERIFY(!ru.isEmpty() && !en.isEmpty());
        QVERIFY2(ru != en, qPrintable(ru + " / " + en));
        // 1e300 seconds is far beyond any calendar date, and the text must come back empty instead
        // of showing a nonsense date.
        QVERIFY(LastPlanView::dateText(ostrakel::Date::fromSecondsSince1970(1e300)).isEmpty());
    }
};

TREVANOR_QT_MAIN(LastPlanViewTest)
} // namespace trevanor::tests::last_plan_view_test
#include "last_plan_view_test.moc"
