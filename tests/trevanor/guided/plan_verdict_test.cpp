// The guided result screen grades a cave plan as the slate and the cave planner's check do.
#include "summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>

namespace trevanor::tests::plan_verdict_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

// Plans cave dives through a session's store and checks that the result screen grades each one as
// the planner and the slate do. Each row of the table sets the global language and units, computes
// a run, and derives a verdict from the run's track and a pass or fail from the slate's mark. The
// same store then feeds a PlanSummaryView, whose card must show the same level, headline and word.
// Language and units have to be set before the run and the view are made, because the texts
// compared depend on them.
class PlanVerdictTest : public QObject {
    Q_OBJECT

private slots:
    void aCaveResultCarriesTheVerdictItsSlateAndTheCavePlannerGive() {
        // The result showed orange lines only ("the donor runs short by 60 bar", "rock bottom
        // 293 m") under a slate stamped "PLAN FAILS THE CHECK".
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            double depthM;
            double timeMin;
            // The result expected of the slate. It is true in every row, so the card has to turn
            // red in each of them.
            bool fails;
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, 30, 50, true},
            {"en", ostrakel::UnitSystem::imperial, 30, 50, true},
            {"ru", ostrakel::UnitSystem::metric, 30, 50, true},
            {"ru", ostrakel::UnitSystem::imperial, 20, 60, true},
        };
        for (const Case& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            const QString name =
                QStringLiteral("%1 %2 m %3 min %4")
                    .arg(QString::fromUtf8(c.language))
                    .arg(c.depthM)
                    .arg(c.timeMin)
                    .arg(c.units == ostrakel::UnitSystem::metric ? "metric" : "imperial");
            Folders folders;
            Session session(folders);
            const auto run = computed(*session.store, ProvMode::vizu, c.depthM, c.timeMin);
            // The order of the conditions matters: run and run->vizu are tested before the error
            // is read, and the lines below dereference both.
            QVERIFY2(run && run->vizu && !run->vizu->error, qPrintable(name));
            const auto track = ostrakel::VizuTrack::of(*run->vizu);
            QVERIFY2(track, qPrintable(name));
            const auto verdict = ostrakel::VizuVerdict::shown(*track, *run->vizu);
            const bool slateFails = ostrakel::PrintFailMark::fails(*run->vizu);
            // Pins the slate to the table first. Without it the red check further down would also
            // pass if slate and card were both wrong in the same way.
            QCOMPARE(slateFails, c.fails);
            PlanSummaryView view(*session.store, ProvMode::vizu);
            view.show();
            // The card is polled for, as it may not exist or be shown right after show().
            // isVisibleTo asks about the card relative to the view, so the state of the window
            // itself does not matter.
            QVERIFY2(waitFor([&] {
                         auto* card = view.findChild<VizuVerdictCard*>("plan.verdict");
                         return card && card->isVisibleTo(&view);
                     }),
                     qPrintable(name));
            auto* card = view.findChild<VizuVerdictCard*>("plan.verdict");
            QCOMPARE(card->verdict().level, verdict.level);
            QCOMPARE(card->verdict().headline, verdict.headline);
            // Red exactly when every page of the slate carries the fail mark.
            QVERIFY2((card->verdict().level == ostrakel::VizuVerdict::Level::red) == slateFails,
                     qPrintable(name));
            auto* word = card->findChild<QLabel*>("vizu.verdict.word");
            QVERIFY(word);
            QCOMPARE(word->text().toStdString(), ostrakel::PlatformWording::verdictWord(verdict));
        }
        // Units are global and the last row leaves them imperial, so they go back to metric for
        // whatever runs next in this process.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }
};

TREVANOR_QT_MAIN(PlanVerdictTest)
} // namespace trevanor::tests::plan_verdict_test
#include "plan_verdict_test.moc"
