// The cave line's start dot leads back to the line's first step, the cave start page, with the
// open plan and its answers kept, and the start page leads on into the same plan again.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/pane/plan_tab_session.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>

#include <functional>

namespace trevanor::tests::main_window_cave_line_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

/// The shown widget of that name: pages kept aside hold widgets of the same names.
template <class T = QWidget> T* shown(QWidget& window, const QString& name) {
    for (T* widget : window.findChildren<T*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

VizuWizardHost* host(QWidget& window) {
    for (auto* view : window.findChildren<TechPlannerView*>()) {
        if (view->isVisible() && view->wizardHost() != nullptr) {
            return view->wizardHost();
        }
    }
    return nullptr;
}

} // namespace

class MainWindowCaveLineTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theStartDotLeadsToTheFirstStepOfTheSamePlan() {
        struct Case {
            const char* name;
            /// What the plan pane showed before the diver went to the planner.
            std::function<void(PlanTabContext&)> before;
        };
        const Case cases[] = {
            {"the pane untouched", [](PlanTabContext&) {}},
            // A guided interview was open: its page must not take the start page's place.
            {"a guided interview open",
             [](PlanTabContext& ctx) {
                 ctx.pick(ostrakel::ProvMode::rec);
                 ctx.update([](PlanTabState& s) {
                     s.started = true;
                     s.picked = true;
                 });
             }},
            {"the mode cards shown",
             [](PlanTabContext& ctx) { ctx.update([](PlanTabState& s) { s.showModes = true; }); }},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            auto plan = boardSample().input;
            plan.id = ostrakel::Uuid::random();
            plan.name = "Line to the sump";
            session->setTech(plan);
            QVERIFY2(session.settled(), c.name);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1400, 900);
            window.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&window), c.name);
            // The window opens on the plan pane, which makes the pane's session.
            PlanTabSession* pane = nullptr;
            QTRY_VERIFY2((pane = window.findChild<PlanTabSession*>()) != nullptr, c.name);
            c.before(pane->context());
            window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
            QTRY_VERIFY2(host(window) != nullptr, c.name);
            host(window)->setStep(Step::gear);
            QVERIFY2(session.settled(), c.name);
            const ostrakel::PlanInput answered = session->tech();

            // The dot lives in the planner's page of the window, rebuilt with each redraw.
            QAbstractButton* dot = nullptr;
            QTRY_VERIFY2((dot = shown<QAbstractButton>(window, "line.step.1")) != nullptr, c.name);
            dot->click();

            QTRY_VERIFY2(shown(window, "line.start") != nullptr, c.name);
            QVERIFY2(shown(window, "line.start.step") != nullptr, c.name);
            QVERIFY2(host(window) == nullptr, c.name);
            QVERIFY2(session->tech() == answered, c.name);
            auto* onward = shown<QAbstractButton>(window, "vizu.start.continue");
            QVERIFY2(onward != nullptr, c.name);
            QVERIFY2(onward->text().contains("Line to the sump") ||
                         onward->accessibleName().contains("Line to the sump"),
                     qPrintable(onward->text()));

            // On from the start: the same plan, at the step the diver left.
            onward->click();
            QTRY_VERIFY2(host(window) != nullptr, c.name);
            QVERIFY2(session->tech() == answered, c.name);
            QTRY_VERIFY2(host(window)->view()->step() == Step::gear, c.name);
        }
    }
};

} // namespace trevanor::tests::main_window_cave_line_test

TREVANOR_QT_MAIN(trevanor::tests::main_window_cave_line_test::MainWindowCaveLineTest)
#include "main_window_cave_line_test.moc"
