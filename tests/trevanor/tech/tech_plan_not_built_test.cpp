// A technical plan that was not built (still calculating, or its planning failed) is neither
// saved nor laid on a slate, shared, or written out as notes: the buttons are off and say why.
#include "../state/store_fixture.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"
#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace trevanor::tests::tech_plan_not_built_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

QString said(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// One Tx18/45 cylinder, 50 m for 25 min at GF 30/70 with the last stop at 6 m: a valid plan
/// whose last stop never clears, so planning fails.
PlanInput neverClears(PlanInput plan) {
    plan.env = ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt);
    plan.cylinders = {ostrakel::Cylinder(ostrakel::Uuid::random(), ostrakel::Gas(0.18, 0.45),
                                         ostrakel::GasRole::bottom, 24, 200, true)};
    plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 50, 25, 0)};
    plan.settings = ostrakel::PlanSettings();
    plan.settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
    plan.settings.lastStopDepth = 6;
    return plan;
}

} // namespace

class TechPlanNotBuiltTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aPlanNotBuiltIsNeitherSavedNorWrittenOut() {
        struct Case {
            const char* name;
            /// The plan opened first; none: the session's own.
            std::optional<PlanInput> start;
            std::function<PlanInput(PlanInput)> unbuilt;
            /// The plan's calculation ends (in a failure); else it is judged while calculating.
            bool settles;
        };
        const Case cases[] = {
            {"open circuit, calculating", std::nullopt,
             [](PlanInput plan) {
                 plan.levels.front().durationMin += 1;
                 return plan;
             },
             false},
            {"rebreather, calculating", PlanInput::sampleCCR(),
             [](PlanInput plan) {
                 plan.levels.front().durationMin += 1;
                 return plan;
             },
             false},
            {"open circuit, last stop never clears", std::nullopt, neverClears, true},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            if (c.start) {
                session->setTech(*c.start);
                QVERIFY2(session.settled(), c.name);
            }
            TechPlannerView view(*session.store);
            view.resize(1400, 900);
            view.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&view), c.name);
            auto* save = view.findChild<QToolButton*>("plan.toolbar.save");
            QVERIFY2(save, c.name);
            QTRY_VERIFY2(save->isEnabled(), c.name);
            const PlanInput good = session->tech();
            const auto savedBefore = session->saved();

            session->setTech(c.unbuilt(good));
            if (c.settles) {
                QVERIFY2(session.settled(), c.name);
                QVERIFY2(session->plans().result().error, c.name);
            } else {
                QVERIFY2(session->plans().techBusy(), c.name);
            }
            for (const char* name :
                 {"plan.toolbar.save", "plan.toolbar.slate", "plan.toolbar.share"}) {
                auto* button = view.findChild<QToolButton*>(name);
                QVERIFY2(!button->isEnabled(),
                         qPrintable(QStringLiteral("%1: %2").arg(c.name, name)));
            }
            QCOMPARE(save->toolTip(), said(30190));
            // Save from the menu or its key: the diver is told, and nothing is stored.
            session->plans().saveBuilt();
            QVERIFY2(session->saved() == savedBefore, c.name);
            QVERIFY2(!session->notices().empty() &&
                         QString::fromStdString(session->notices().back()) == said(30070),
                     c.name);

            // The notes and the slate show the failure, but none of it goes out as the plan.
            if (c.settles) {
                auto* pane = view.resultsPane();
                pane->setTab(ResultTab::notes);
                auto* notes = view.findChild<NotesView*>("notesView");
                QTRY_VERIFY2(notes && notes->isVisible(), c.name);
                for (auto* button : notes->findChildren<QPushButton*>()) {
                    QVERIFY2(!button->isEnabled() && button->toolTip() == said(30191),
                             qPrintable(button->objectName()));
                }
                const auto text = folders.dir() / "notes.txt";
                const auto pdf = folders.dir() / "notes.pdf";
                QVERIFY2(!notes->saveText(text) && !notes->savePdf(pdf), c.name);
                pane->setTab(ResultTab::slate);
                auto* slate = view.findChild<SlateView*>("slateView");
                QTRY_VERIFY2(slate && slate->isVisible(), c.name);
                for (auto* button : slate->findChildren<QPushButton*>()) {
                    QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
                }
                const auto png = folders.dir() / "slate.png";
                QVERIFY2(!slate->savePng(png) && !slate->savePdf(folders.dir() / "slate.pdf"),
                         c.name);
                for (const auto& path : {text, pdf, png}) {
                    QVERIFY2(!std::filesystem::exists(path),
                             qPrintable(QString::fromStdString(path.string())));
                }
            }

            // Built again, the plan is offered again.
            session->setTech(good);
            QVERIFY2(session.settled(), c.name);
            QTRY_VERIFY2(save->isEnabled() && save->toolTip().isEmpty(), c.name);
        }
    }
};

} // namespace trevanor::tests::tech_plan_not_built_test

TREVANOR_QT_MAIN(trevanor::tests::tech_plan_not_built_test::TechPlanNotBuiltTest)
#include "tech_plan_not_built_test.moc"
