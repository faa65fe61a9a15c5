// A plan opened from My plans lands on the screen it was made on, with every choice it was saved
// with: a guided plan on its interview's result, a technical plan in the planner of its breathing.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/guided/pane/plan_tab_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/widgets/int_field.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QTableWidget>

namespace trevanor::tests::main_window_reopen_test {

using ostrakel::ProvMode;
using ostrakel::ProvNode;
using trevanor::AppSection;
using trevanor::MacPane;
using trevanor::MainWindow;

namespace {

/// The row of My plans that shows `name`, pressed; false when no such row is shown.
bool openRow(MainWindow& window, const std::string& name) {
    // Goes through the same navigation object that the tests inspect afterwards, so the pane and
    // section they check are the result of opening the row, not of this step.
    window.navigate(
        [](trevanor::Navigation& nav) { nav.go(trevanor::GoFrom::morePane, AppSection::plans); });
    // The button of row 0 stands for the list being filled. With no saved plan it never appears,
    // and the function returns false once workBoundMs has passed.
    if (!QTest::qWaitFor([&] { return window.findChild<QAbstractButton*>("plans.row.0.open"); },
                         workBoundMs)) {
        return false;
    }
    auto* table = window.currentPage()->findChild<QTableWidget*>();
    // A missing table skips the loop and ends in false.
    for (int row = 0; table != nullptr && row < table->rowCount(); ++row) {
        bool named = false;
        for (int column = 0; column < table->columnCount(); ++column) {
            const auto* item = table->item(row, column);
            // The name may be in any column and only has to be contained in the cell's text. The
            // first matching row wins, so the name of a test's plan should not be part of another
            // plan's name.
            named = named || (item && item->text().contains(QString::fromStdString(name)));
        }
        // The buttons are numbered like the table rows, so the plan found in row 2 is opened by
        // "plans.row.2.open".
        auto* open = window.findChild<QAbstractButton*>(QString("plans.row.%1.open").arg(row));
        if (named && open != nullptr) {
            open->click();
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

} // namespace

// Both tests save a plan, make something else current, and only then open the saved one. What they
// find afterwards must therefore come from the reopening, and they check it in the session as well
// as in the window.
class MainWindowReopenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aGuidedPlanReopensOnItsResultWithItsAnswers() {
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.selectMode(ProvMode::rec);
        // The callback receives a tree and returns the edited one, which is why it ends by
        // returning its argument.
        model.update(ProvMode::rec, [](ostrakel::ModeTree tree) {
            tree.answers.depth = 24;
            tree.answers.time = 35;
            tree.answers.gfLow = 40;
            tree.answers.gfHigh = 85;
            tree.answers.site = "Blue Hole";
            return tree;
        });
        model.computePlan(ProvMode::rec, true, false);
        // The yardstick for the end of the test, taken before the diver moves on.
        const auto made = model.tree(ProvMode::rec);
        // Without a computed summary and a filled plan node there would be no result to land on,
        // and the checks after the reopening would mean little.
        QVERIFY(made.summary);
        QVERIFY(made.filled.contains(ProvNode::plan));
        const auto saved = model.savePlan(ProvMode::rec, "Blue Hole reef");
        QCOMPARE(session->guided().savedFromMode(saved.id), std::optional(ProvMode::rec));
        // The diver moves on: another mode in the interview, a technical plan open.
        model.selectMode(ProvMode::ocTech);
        session->plans().newTechPlan(false);

        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(openRow(window, saved.name));

        QCOMPARE(session->tech().id, saved.id);
        QVERIFY(window.navigation().pane() == MacPane::plan());
        // The plan pane is shown without any section, unlike the technical plans below, which
        // reopen in a section of their own.
        QCOMPARE(window.navigation().section(), std::optional<AppSection>());
        QTRY_VERIFY(window.findChild<PlanTabView*>() &&
                    window.findChild<PlanTabView*>()->isVisible());
        // The mode was ocTech when the window opened, so opening the row has to have switched it
        // back.
        QCOMPARE(model.activeMode(), std::optional(ProvMode::rec));
        const auto shown = model.tree(ProvMode::rec);
        QCOMPARE(shown.current, ProvNode::plan);
        QCOMPARE(shown.answers, made.answers);
        // Spelled out next to the comparison of all answers: that one would also hold if the
        // values had already been changed when they were first stored.
        QCOMPARE(shown.answers.gfLow, std::int64_t{40});
        QCOMPARE(shown.answers.site, std::optional<std::string>("Blue Hole"));
    }

    void aTechnicalPlanReopensInItsPlannerWithItsSettings() {
        struct Case {
            const char* name;
            ostrakel::PlanInput plan;
            AppSection section;
        };
        const Case cases[] = {
            {"open circuit", ostrakel::PlanInput::sampleTech(), AppSection::ocTech},
            {"rebreather", ostrakel::PlanInput::sampleCCR(), AppSection::ccr}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            auto plan = c.plan;
            // A fresh id and name, so the plan is not mistaken for the sample it was copied from.
            plan.id = ostrakel::Uuid::random();
            plan.name = std::string("Saved ") + c.name;
            // The gradient factors and the depth of 33 are set by hand, so that the checks below
            // have known numbers to find: 40 and 85 in the fields, 33.0 in the first level.
            plan.settings.model = ostrakel::DecoModel::buhlmannGF(40, 85);
            plan.levels.front().depthM = 33;
            session->plans().setSaved({plan});
            // Another plan becomes the open one before the window is built, so the id compared
            // below has to come from opening the row.
            session->plans().newTechPlan(c.section == AppSection::ocTech);

            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
            QVERIFY2(openRow(window, plan.name), c.name);

            QCOMPARE(window.navigation().section(), std::optional(c.section));
            // The cast gives null for any other kind of page, so this checks the screen itself as
            // well as the section recorded by the navigation.
            QVERIFY2(qobject_cast<TechPlannerView*>(window.currentPage()), c.name);
            QCOMPARE(session->tech().id, plan.id);
            QCOMPARE(session->tech().levels.front().depthM, 33.0);
            QVERIFY2(session->tech().settings.model == plan.settings.model, c.name);
            // The planner's fields may come up after its page, so the first is awaited before the
            // values are read.
            QTRY_VERIFY2(window.findChild<IntField*>("plan.model.gfLow"), c.name);
            QCOMPARE(window.findChild<IntField*>("plan.model.gfLow")->value(), 40);
            QCOMPARE(window.findChild<IntField*>("plan.model.gfHigh")->value(), 85);
        }
    }
};

TREVANOR_QT_MAIN(MainWindowReopenTest)
} // namespace trevanor::tests::main_window_reopen_test
#include "main_window_reopen_test.moc"
