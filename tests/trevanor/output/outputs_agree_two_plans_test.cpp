// The two-plan comparison of a cave plan reads the cave result its headline reads: the same run
// time, time to surface and gas, in minutes and seconds, in English and Russian, metric and
// imperial.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/planner/results/two_plan_compare.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <vector>

namespace trevanor::tests::outputs_agree_two_plans_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

/// Every "m:ss" time of `text`, in seconds, in the order written.
std::vector<int> clockSeconds(const QString& text) {
    static const QRegularExpression clock(QStringLiteral("(\\d+):(\\d\\d)(?!\\d)"));
    std::vector<int> seconds;
    for (auto it = clock.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        seconds.push_back(match.captured(1).toInt() * 60 + match.captured(2).toInt());
    }
    return seconds;
}

QString labelText(const QWidget& root, const QString& name) {
    const auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

class OutputsAgreeTwoPlansTest : public QObject {
    Q_OBJECT

private slots:
    void aCavePlanIsComparedAsItsHeadlineReadsIt() {
        // The comparison planned the cave plan's levels as an open-water dive: "Time to
        // surface 40 min" beside the headline's 39:13, and gas the cave line never drew.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"metric ru", ostrakel::UnitSystem::metric, "ru"},
                              {"imperial en", ostrakel::UnitSystem::imperial, "en"}};
        for (const auto& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
            QVERIFY2(session.settled(), c.name);
            QTRY_VERIFY_WITH_TIMEOUT(!session->vizu().vizuBusy() && !session->vizu().vizuChecking(),
                                     workBoundMs);
            const auto& cave = session->vizu().vizuResult();
            QVERIFY2(cave && !cave->error && !cave->plan.error, c.name);
            TechResults pane(*session.store);
            pane.resize(1200, 1600);
            pane.show();
            QVERIFY2(pane.isVizu(), c.name);
            QString toSurface;
            QTRY_VERIFY_WITH_TIMEOUT(!(toSurface = labelText(pane, "totals.1")).isEmpty(),
                                     workBoundMs);
            const QString dive = labelText(pane, "totals.3");

            pane.setTab(ResultTab::compare);
            auto* compare = pane.twoPlanCompare();
            QTRY_VERIFY_WITH_TIMEOUT(compare->a() && compare->b() && !compare->pending(),
                                     workBoundMs);
            QVERIFY2(!compare->a()->error, c.name);
            QVERIFY2(compare->a()->gasUsage == cave->plan.gasUsage,
                     qPrintable(QString::fromLatin1(c.name) + ": the gas of another calculation"));
            QTRY_VERIFY_WITH_TIMEOUT(compare->findChild<QLabel*>("twoPlanCompare.a.2"),
                                     workBoundMs);
            // Row 1 is the run time, row 2 the time to surface, both as the headline's clocks.
            const QString runTime = labelText(*compare, "twoPlanCompare.a.1");
            const QString tts = labelText(*compare, "twoPlanCompare.a.2");
            const auto runSec = clockSeconds(runTime);
            const auto ttsSec = clockSeconds(tts);
            const auto diveSec = clockSeconds(dive);
            const auto toSurfaceSec = clockSeconds(toSurface);
            const QString shown = runTime + " / " + tts + " against " + dive + " / " + toSurface;
            QVERIFY2(runSec.size() == 1 && ttsSec.size() == 1 && !diveSec.empty() &&
                         !toSurfaceSec.empty(),
                     qPrintable(QString::fromLatin1(c.name) + ": " + shown));
            QVERIFY2(runSec[0] == diveSec[0] && ttsSec[0] == toSurfaceSec[0],
                     qPrintable(QString::fromLatin1(c.name) + ": " + shown));
            // The row's title and unit are the headline's own words.
            const QString title = labelText(*compare, "twoPlanCompare.title.2");
            QVERIFY2(!title.isEmpty() && toSurface.startsWith(title),
                     qPrintable(QString::fromLatin1(c.name) + ": " + title + " / " + toSurface));
            const QString unit = tts.section(QLatin1Char(' '), 1);
            QVERIFY2(!unit.isEmpty() && toSurface.contains(unit),
                     qPrintable(QString::fromLatin1(c.name) + ": " + tts + " / " + toSurface));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeTwoPlansTest)
} // namespace trevanor::tests::outputs_agree_two_plans_test
#include "outputs_agree_two_plans_test.moc"
