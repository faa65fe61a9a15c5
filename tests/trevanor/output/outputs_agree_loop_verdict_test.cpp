// A rebreather's cave line at a new target, as the diver sees it on the check step: the verdict
// card grades the new plan by its bailout, never "no verdict yet", and never an older plan's
// verdict beside the new plan's figures.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "../state/store_fixture.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace trevanor::tests::outputs_agree_loop_verdict_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;
using ostrakel::VizuVerdict::Level;

namespace {

/// The plan's own checked result is in, nothing is still calculating.
bool settled(Session& session) {
    const auto& vizu = session->vizu();
    return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
           vizu.vizuResult()->isFor(session->tech());
}

/// The verdict of the plan's own result, as every output takes it.
ostrakel::VizuVerdict::Verdict verdictOf(Session& session) {
    const auto& result = *session->vizu().vizuResult();
    const auto track = ostrakel::VizuTrack::of(result);
    return track ? ostrakel::VizuVerdict::shown(*track, result) : ostrakel::VizuVerdict::Verdict{};
}

QString headlineOn(QWidget& host) {
    auto* headline = host.findChild<QLabel*>("vizu.verdict.headline");
    return headline ? headline->text() : QString();
}

} // namespace

class OutputsAgreeLoopVerdictTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aRebreatherAtANewTargetIsGradedOnTheCheckStep() {
        // The check step read "No verdict yet" for a rebreather whose checks had run, once its
        // target moved to where the bailout reaches.
        namespace fx = ostrakel::testing;
        struct Case {
            const char* name;
            std::function<ostrakel::PlanInput()> plan;
            /// Moves the target; returns once the move is asked for.
            std::function<bool(Session&)> move;
        } const cases[] = {
            {"bailout range button", [] { return fx::ccrLine(); },
             [](Session& session) {
                 VizuResultsView view(*session.store);
                 QPushButton* button = nullptr;
                 if (!QTest::qWaitFor(
                         [&] {
                             return (button = view.findChild<QPushButton*>(
                                         "vizuResults.bailout.target")) != nullptr;
                         },
                         workBoundMs)) {
                     return false;
                 }
                 const auto before = session->tech();
                 button->click();
                 return QTest::qWaitFor([&] { return !(session->tech() == before); }, workBoundMs);
             }},
            {"target typed nearer", [] { return fx::ccrLine(24, 11.1); },
             [](Session& session) {
                 session->setTech(ostrakel::VizuEdit::makeTarget(session->tech(), 110));
                 return true;
             }},
        };
        const QString unknown =
            QString::fromStdString(ostrakel::I18n::text(ostrakel::VizuGasText::vUnknown));
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            session->setTech(ostrakel::Vizu::withCompiledLevels(c.plan()));
            QTRY_VERIFY2_WITH_TIMEOUT(settled(session), c.name, workBoundMs);
            VizuWizardHost host(*session.store, Step::check, {});
            host.resize(1200, 800);
            host.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&host), c.name);
            const QString before = QString::fromStdString(verdictOf(session).headline);
            QTRY_COMPARE_WITH_TIMEOUT(headlineOn(host), before, workBoundMs);

            QVERIFY2(c.move(session), c.name);
            QTRY_VERIFY2_WITH_TIMEOUT(settled(session), c.name, workBoundMs);
            const auto after = verdictOf(session);
            QVERIFY2(after.level == Level::green, c.name);
            QVERIFY2(QString::fromStdString(after.headline) != unknown, c.name);
            // The card names the new plan's verdict, not the old one's nor none.
            QTRY_COMPARE_WITH_TIMEOUT(headlineOn(host), QString::fromStdString(after.headline),
                                      workBoundMs);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::outputs_agree_loop_verdict_test::OutputsAgreeLoopVerdictTest)

} // namespace trevanor::tests::outputs_agree_loop_verdict_test

#include "outputs_agree_loop_verdict_test.moc"
