// The cave result screen's times as a diver adds them on a slate: the headline's route and time
// to surface make its dive time, and the times card's way in, way out and time after the exit
// make the same dive time, in English and Russian, metric and imperial.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <vector>

namespace trevanor::tests::outputs_agree_cave_times_test {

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

QString labelText(const QWidget& root, const char* name) {
    const auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

class OutputsAgreeCaveTimesTest : public QObject {
    Q_OBJECT

private slots:
    void theHeadlineAndTheTimesCardAddUpToOneDiveTime() {
        // "In 21 min · out 26 min · after the exit 14 min · total 59 min" beside "Time on the
        // route 47 min" and "Dive time 59 min": each stretch taken up to its minute on its own,
        // the parts made two minutes more than the whole.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
        };
        const Case cases[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                              {"metric ru", ostrakel::UnitSystem::metric, "ru"},
                              {"imperial en", ostrakel::UnitSystem::imperial, "en"},
                              {"imperial ru", ostrakel::UnitSystem::imperial, "ru"}};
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
            const auto& result = session->vizu().vizuResult();
            QVERIFY2(result && !result->error && !result->plan.error, c.name);
            const auto shown = ostrakel::VizuTimePresentation::shown(result->times);
            QVERIFY2(shown, c.name);
            TechResults pane(*session.store);
            pane.resize(1200, 1600);
            pane.show();
            QVERIFY2(pane.isVizu(), c.name);

            QString route;
            QTRY_VERIFY_WITH_TIMEOUT(!(route = labelText(pane, "totals.0")).isEmpty(), workBoundMs);
            const QString toSurface = labelText(pane, "totals.1");
            const QString dive = labelText(pane, "totals.3");
            const auto routeSec = clockSeconds(route);
            const auto toSurfaceSec = clockSeconds(toSurface);
            const auto diveSec = clockSeconds(dive);
            // The time to surface may name the part of it held inside the cave, on the route.
            QVERIFY2(routeSec.size() == 1 && !toSurfaceSec.empty() && toSurfaceSec.size() <= 2 &&
                         diveSec.size() == 1,
                     qPrintable(route + " / " + toSurface + " / " + dive));
            const int inside = toSurfaceSec.size() == 2 ? toSurfaceSec[1] : 0;
            QCOMPARE(inside, int(shown->insideStopSec));
            const int afterExit = toSurfaceSec[0] - inside;
            QCOMPARE(routeSec[0] + afterExit, diveSec[0]);

            QWidget* times = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((times = pane.findChild<QWidget*>("vizuResults.times")),
                                     workBoundMs);
            QString line;
            for (const auto* label : times->findChildren<QLabel*>()) {
                if (clockSeconds(label->text()).size() >= 4) {
                    line = label->text();
                }
            }
            const auto parts = clockSeconds(line);
            QVERIFY2(parts.size() >= 4, qPrintable(line));
            QCOMPARE(parts[0] + parts[1] + parts[2], parts[3]);
            QCOMPARE(parts[3], diveSec[0]);
            QCOMPARE(parts[2], afterExit);
            QCOMPARE(parts[0] + parts[1], routeSec[0]);
            // The test's dive has a stretch whose fractions took it up a minute on its own.
            QVERIFY2((shown->inSec % 60 != 0) || (shown->afterExitSec % 60 != 0), qPrintable(line));
            // One language on the screen: no English unit among Russian words.
            if (std::string_view(c.language) == "ru") {
                QVERIFY2(!line.contains(QStringLiteral("min")), qPrintable(line));
                QVERIFY2(!route.contains(QStringLiteral("min")), qPrintable(route));
            }

            // The slate's totals are the screen's lines to the letter: its open-water minutes,
            // each rounded alone, read 100 + 4 beside a dive of 103.
            pane.setTab(ResultTab::slate);
            QString slate;
            QTRY_VERIFY_WITH_TIMEOUT(
                !(slate = QString::fromStdString(pane.slateView()->copiedText())).isEmpty(),
                workBoundMs);
            for (const char* name : {"totals.0", "totals.1", "totals.3"}) {
                const QString shownLine = labelText(pane, name);
                QVERIFY2(slate.split(QLatin1Char('\n')).contains(shownLine),
                         qPrintable(QString::fromLatin1(c.name) + ": " + shownLine + "\n" + slate));
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCaveTimesTest)
} // namespace trevanor::tests::outputs_agree_cave_times_test
#include "outputs_agree_cave_times_test.moc"
