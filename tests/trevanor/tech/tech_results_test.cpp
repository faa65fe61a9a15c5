// The technical planner's result pane over the state: every tab with a trimix plan and with a
// rebreather plan and its bailout, the exports, the off-main grids and the tab picker.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/planner/lost_gas_section.hpp"
#include "trevanor/planner/plan_issues_button.hpp"
#include "trevanor/planner/rebreather_section.hpp"
#include "trevanor/planner/results/compare_view.hpp"
#include "trevanor/planner/results/contingency_view.hpp"
#include "trevanor/planner/results/gas_view.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/runtime_table.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/planner/results/tissue_pressure_chart.hpp"
#include "trevanor/planner/results/two_plan_compare.hpp"
#include "trevanor/planner/slate_cards.hpp"
#include "trevanor/planner/tissue_heat_map.hpp"
#include "trevanor/state/plan_wet_notes.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/docs/slate_blocks.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/help/help_why.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <set>

namespace trevanor::tests::tech_results_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The start of the bailout time chip in the current language.
QString bailoutTts() {
    // The text is formatted with an empty figure and trimmed, so only the fixed words remain.
    // Tests pass it to chipTexts().filter(), which matches a chip containing those words whatever
    // minutes it shows. It is looked up at each call, so it follows a language change.
    return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{12623}, "")).trimmed();
}

// Gives the shared waiting helper a default bound. Callers wrap the call in QVERIFY, so a
// calculation that does not finish in time fails the test at that line before any unfinished
// result is read.
template <class Pred> bool waitFor(Pred ready, int timeoutMs = workBoundMs) {
    return waitUntil(ready, timeoutMs);
}

/// Distinct colours of a sample of pixels: a blank picture has one or two.
int colours(const QImage& image) {
    // Each third pixel in both directions is sampled to keep the count cheap: a 900 by 1000
    // picture gives 300 by 334 samples, about 100,000 instead of 900,000. A null image has no rows
    // and gives 0. A detail one or two pixels wide can fall between the samples, so callers
    // compare with a low threshold and not an exact count.
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            seen.insert(image.pixel(x, y));
        }
    }
    return int(seen.size());
}

// Both flags have to be clear at the same moment, the calculation and the check that goes with it.
// Tests call this after session.settled() and before they read vizuResult(), and they still test
// the result itself, because a finished calculation may hold an error.
bool waitForVizu(Session& session, int timeoutMs = workBoundMs) {
    return waitFor([&] { return !session->vizu().vizuBusy() && !session->vizu().vizuChecking(); },
                   timeoutMs);
}

QString snapshotDir() {
    // The folder lies under the working directory of the test run. mkpath also succeeds when the
    // folder already exists, so each snapshot can call this again without a check.
    const QString dir = QDir::currentPath() + "/tech_results_snapshots";
    QDir().mkpath(dir);
    return dir;
}

ostrakel::PlanInput trimix() {
    auto plan = ostrakel::PlanInput::sampleTech();
    // The name holds spaces, a hash and a slash on purpose. A document title has to keep it
    // unchanged, while a file name built from it has to lose those characters and becomes
    // Wreck_dive_2_deep, so one plan serves both kinds of test.
    plan.name = "Wreck dive #2 / deep";
    return plan;
}

/// A trimix plan whose run time passes 100 minutes, for the timing benches.
ostrakel::PlanInput hundredMinutes() {
    auto plan = trimix();
    // Just the last level is lengthened. The benches assert a run time of at least 100 minutes
    // themselves, so a change to the sample plan that makes it shorter shows up there and does not
    // quietly time a smaller table.
    plan.levels.back().durationMin = 55;
    return plan;
}

} // namespace

// Each private slot is one test that QTest runs by itself with its own folders and session. The
// interface language is the shared state, since it is set through static calls, so tests that
// change it put it back. The usual order is to change the plan, wait for session.settled(), then
// build or read the pane. The pane takes the session's store by reference and is declared after
// the session, so it is destroyed first.
class TechResultsTest : public QObject {
    Q_OBJECT

private slots:
    void tabRawValuesAreExact() {
        struct Case {
            const char* raw;
            std::optional<ResultTab> tab;
        };
        // The pairs show that the lookup neither folds case nor trims: "Bailout" is found and
        // "bailout" is not, "Схема" is found and the same word with a trailing space is not. An
        // unknown word gives an empty optional and not some default tab.
        const Case cases[] = {{"Bailout", ResultTab::bailout}, {"bailout", std::nullopt},
                              {"Схема", ResultTab::table},     {"Схема ", std::nullopt},
                              {"Слейт", ResultTab::slate},     {"", std::nullopt}};
        for (const auto& c : cases) {
            QCOMPARE(resultTabFromRaw(c.raw), c.tab);
        }
        // The round trip through rawValue covers the tabs the table above leaves out, so a tab
        // whose stored word cannot be read back fails here.
        for (auto tab : allResultTabs) {
            QCOMPARE(resultTabFromRaw(rawValue(tab)), tab);
        }
        // The stored word stays; the tab is shown under the language's own name.
        ostrakel::I18n::setLanguage("ru");
        // The Russian label is kept in a variable and compared after English is set again. A
        // failing QCOMPARE returns from the test at once, so comparing while Russian was active
        // would leave the following tests in Russian.
        const QString russian = label(ResultTab::slate);
        ostrakel::I18n::setLanguage("en");
        QCOMPARE(russian, QStringLiteral("Планшет"));
        QCOMPARE(label(ResultTab::slate), QStringLiteral("Slate"));
    }

    void pickerOffersEveryTabButBailoutWhichStillShows() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechResults pane(*session.store);
        QCOMPARE(pane.tabBar()->count(), 8);
        for (int i = 0; i < pane.tabBar()->count(); ++i) {
            QVERIFY(pane.tabBar()->tabText(i) != label(ResultTab::bailout) ||
                    pane.tabBar()->tabData(i).toInt() != int(ResultTab::bailout));
        }
        // The tab is set on the pane directly and not through the picker, because a tab can be
        // shown without being on offer there.
        pane.setTab(ResultTab::bailout);
        QCOMPARE(pane.tab(), ResultTab::bailout);
        auto* pages = pane.findChild<QStackedWidget*>("techResults.pages");
        QVERIFY(pages->currentWidget() != pane.findChild<QLabel*>("techResults.busy"));
    }

    void runTimeAndTimeToSurfaceReadInEachLanguageAndFit() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(trimix());
        QVERIFY(session.settled());
        const auto& result = session->plans().result();
        QVERIFY(!result.error);
        const ostrakel::tests::ScopedLanguage restored("en");
        // The summary at the narrowest the planner allows beside the sidebar.
        QWidget window;
        // 640 pixels is the tight case for the chips. The pane is placed in a real window that is
        // shown and exposed, because the checks below need true visibility and laid-out widths,
        // which a widget that was not shown does not have.
        window.resize(640, 600);
        TechResults pane(*session.store, &window);
        pane.setGeometry(0, 0, 640, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const char* code : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            // The language changes while the pane already exists, so this covers the pane
            // refreshing itself. The reserve grid test below covers the other order, where the
            // language is set before the pane is built.
            session->kits().changeLanguage(code);
            QVERIFY(session.settled());
            // The result is fetched again after the session has settled, so the expected figures
            // belong to the plan as it stands after the language change.
            const auto& now = session->plans().result();
            const QString runChip = QString::fromStdString(
                ostrakel::I18n::text(29351, ostrakel::PlanFormatter::clock(now.runtimeMin)));
            const QString ttsChip = QString::fromStdString(
                ostrakel::I18n::text(29352, ostrakel::PlanFormatter::clock(now.decoTimeMin)));
            // The chips are polled because the pane may refresh after the store has settled. The
            // size is tested first, since at(0) and at(1) on a shorter list would be out of range.
            // On failure the message prints the chips that were really there.
            QTRY_VERIFY2(pane.chipTexts().size() >= 2 && pane.chipTexts().at(0) == runChip &&
                             pane.chipTexts().at(1) == ttsChip,
                         qPrintable(pane.chipTexts().join(" | ")));
            // The abbreviations RT and TTS are accepted in English and nowhere else. The check
            // runs on the expected texts, which the poll above has just shown to equal the chips,
            // so it covers the pane as well.
            if (std::string_view(code) != "en") {
                QVERIFY2(!runChip.contains("RT") && !ttsChip.contains("TTS"),
                         qPrintable(runChip + " | " + ttsChip));
            }
            auto* chips = pane.findChild<QWidget*>("techResults.chips");
            QTRY_VERIFY(chips->isVisible());
            // Direct children are enough, because each chip is a label placed straight in the
            // chips row. A label nested deeper would have its geometry in another parent's
            // coordinates, and the containment test below would mean nothing for it.
            for (auto* chip : chips->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Two separate ways of not fitting are caught. A width below the size hint means
                // the text is cut, and a geometry outside the row's rectangle means the chip runs
                // over the edge. Both are polled, because the layout may settle after the text has
                // changed.
                QTRY_VERIFY2(chip->width() >= chip->sizeHint().width() &&
                                 chips->rect().contains(chip->geometry()),
                             qPrintable(QString::fromUtf8(code) + ": " + chip->text()));
            }
        }
        // The language goes back through the same store call that changed it, so the session and
        // the text tables end in step.
        session->kits().changeLanguage("en");
    }

    // The reserve grid names the time to the surface and the run time in the headline's words.
    void theReserveGridSpeaksTheHeadlinesWords() {
        const ostrakel::tests::ScopedLanguage restored("en");
        // English is left out, as its texts are exempt from the RT and TTS check in the headline
        // test too. A fresh session per language means the grid is built from nothing in that
        // language.
        for (const char* code : {"ru", "de", "es", "zh", "zh-Hant"}) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->kits().changeLanguage(code);
            session->setTech(trimix());
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.setTab(ResultTab::contingency);
            QVERIFY(waitFor(
                [&] { return pane.contingencyView()->state() == CalculatedView::State::ready; }));
            // The chip's words without its figure.
            const auto word = [](int id) {
                // Formatting with an empty figure leaves the chip's words alone, so the grid is
                // compared with the same text ids as the headline and not with copies of the
                // translations.
                return QString::fromStdString(ostrakel::I18n::text(id, "")).trimmed();
            };
            auto* title = pane.contingencyView()->findChild<QLabel*>("contingencyView.title");
            auto* second =
                pane.contingencyView()->findChild<QLabel*>("contingencyView.cell.0.0.second");
            // Both labels are looked up by object name and tested before use, since findChild
            // gives null for a name that is not there. The language code is the failure message.
            QVERIFY2(title && second, code);
            const QString said = title->text() + " | " + second->text();
            // The title has to carry both terms, while the second line of the first cell has to
            // begin with the run time word. Taking both from the headline's ids means that
            // changing a translation changes the expectation with it.
            QVERIFY2(title->text().contains(word(29352)) && title->text().contains(word(29351)),
                     qPrintable(said));
            QVERIFY2(second->text().startsWith(word(29351)), qPrintable(said));
            QVERIFY2(!title->text().contains("TTS") && !said.contains("RT"), qPrintable(said));
        }
        ostrakel::I18n::setLanguage("en");
    }

    // One open-circuit plan is taken through the tabs in turn with the same pane. Tabs whose
    // content is calculated in the background are waited for before their data is read; the others
    // are read straight after setTab.
    void trimixPlanFillsEveryTab() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(trimix());
        QVERIFY(session.settled());
        const auto& result = session->plans().result();
        QVERIFY(!result.error);
        TechResults pane(*session.store);
        pane.resize(900, 900);

        // Summary chips: run time first, the gas verdict among them.
        const auto chips = pane.chipTexts();
        // The size is checked before front() and at(1) are used, as both need the entries to
        // exist.
        QVERIFY(chips.size() >= 6);
        using ostrakel::PlanFormatter::clock;
        QCOMPARE(chips.front(),
                 QString::fromStdString(ostrakel::I18n::text(29351, clock(result.runtimeMin))));
        QCOMPARE(chips.at(1),
                 QString::fromStdString(ostrakel::I18n::text(29352, clock(result.decoTimeMin))));
        auto* issues = pane.findChild<PlanIssuesButton*>("plan.issues");
        QVERIFY(issues);
        // The issues button has to sit inside the summary. Hiding a Qt widget hides its children
        // too, so the button then disappears together with the summary while a plan is being
        // calculated.
        QVERIFY(pane.findChild<QWidget*>("techResults.summary")->isAncestorOf(issues));

        // Schedule: a row per shown step with the run time of the last one.
        pane.setTab(ResultTab::table);
        auto* table = pane.runtimeTable()->table();
        QVERIFY(table->rowCount() > 3);
        QCOMPARE(table->columnCount(), 5);

        pane.setTab(ResultTab::chart);
        const auto& chart = pane.profileChart()->model();
        // The chart keeps one depth point per profile sample, with no thinning. Its depth range
        // has to go strictly beyond the deepest point, so the line does not lie on the edge of the
        // plot.
        QCOMPARE(chart.depth.size(), result.profile().size());
        QVERIFY(chart.depthTop > result.maxDepthM);
        QVERIFY(!chart.switches.empty());

        pane.setTab(ResultTab::gas);
        // An open-circuit plan gets the minimum gas and thirds lines and no rebreather line. The
        // rebreather test below asserts the opposite, and the two together pin the choice between
        // the two kinds of plan.
        QVERIFY(pane.findChild<QLabel*>("gasView.minimumGas"));
        QVERIFY(pane.findChild<QLabel*>("gasView.thirds"));
        QVERIFY(!pane.findChild<QLabel*>("gasView.ccr"));

        pane.setTab(ResultTab::tissues);
        // The tissue data is ready some time after the tab is chosen. current() is dereferenced on
        // the next line, so the wait has to come first.
        QVERIFY(waitFor([&] { return pane.tissuePressure()->ready(); }));
        QVERIFY(!pane.tissuePressure()->current()->points.empty());
        // The curve is limited to 320 points, which keeps the drawing cost independent of how long
        // the dive is.
        QVERIFY(pane.tissuePressure()->current()->points.size() <= 320);
        QVERIFY(pane.tissueHeatMap());
        QVERIFY(!pane.tissueHeatMap()->grid().empty());
        QVERIFY(pane.tissueHeatMap()->findChild<QLabel*>("tissueHeatMap.leader"));

        pane.setTab(ResultTab::compare);
        // A calculated view goes from computing to ready. The grid's columns are read after ready,
        // because until then they need not belong to the plan being shown.
        QVERIFY(
            waitFor([&] { return pane.compareView()->state() == CalculatedView::State::ready; }));
        QCOMPARE(pane.compareView()->grid().columns.size(), std::size_t{6});
        // The comparison of two plans is waited for separately from the grid beside it. Its second
        // plan is an optional that has no value until it is available, and the table is looked up
        // after that.
        QVERIFY(waitFor([&] { return pane.twoPlanCompare()->b().has_value(); }));
        QVERIFY(pane.findChild<QWidget*>("twoPlanCompare.table"));

        pane.setTab(ResultTab::contingency);
        QVERIFY(waitFor(
            [&] { return pane.contingencyView()->state() == CalculatedView::State::ready; }));
        const auto& grid = pane.contingencyView()->grid();
        // The outer and inner sizes are checked before cells[0][0] is touched. The grid is four by
        // four and its first cell is the highlighted one.
        QCOMPARE(grid.cells.size(), std::size_t{4});
        QCOMPARE(grid.cells[0].size(), std::size_t{4});
        QVERIFY(grid.cells[0][0].highlight);
        // shows() decides from the plan alone whether a lost-gas section applies. Asserting it
        // first explains why lostGas() must not be null below.
        QVERIFY(LostGasSection::shows(session->tech()));
        QVERIFY(pane.contingencyView()->lostGas());
        QVERIFY(pane.contingencyView()->findChild<QFrame*>("contingencyView.lostGasDivider"));
        // The lost-gas section has a busy state of its own, apart from the grid's ready state. Its
        // result widget is looked for once that has ended.
        QTRY_VERIFY(!pane.contingencyView()->lostGas()->busy());
        QVERIFY(pane.contingencyView()->findChild<QWidget*>("lostgas.result"));

        pane.setTab(ResultTab::notes);
        const std::string& notes = pane.notesView()->text();
        // The tab's text has to contain the formatter's notes as one unbroken piece, but it may
        // have more before or after them. The expected string takes the same plan, result and
        // shown name as the session holds, so it follows the current language and units.
        QVERIFY(notes.find(ostrakel::PlanFormatter::wetNotes(
                    session->tech(), result, nullptr,
                    ostrakel::PlanCodes::shownName(session->tech()))) != std::string::npos);

        pane.setTab(ResultTab::slate);
        QVERIFY(pane.findChild<QWidget*>("slateView.card"));
        // The title is the plan's name with its hash and slash intact. The cleaning that a file
        // name needs must not reach the document title.
        QCOMPARE(pane.slateView()->documentTitle(), std::string("Wreck dive #2 / deep"));
    }

    void imperialGasTabNamesTheCylinderByItsCubicFeet() {
        const std::string language = ostrakel::I18n::language();
        // English is set because the test looks for English words in the line. The language that
        // was active is kept above and put back at the end.
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // The units are switched before the plan is set and the pane is built, so the line is
        // written in imperial from the start.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        session->setTech(trimix());
        QVERIFY(session.settled());
        TechResults pane(*session.store);
        pane.setTab(ResultTab::gas);
        auto* minimum = pane.findChild<QLabel*>("gasView.minimumGas");
        QVERIFY(minimum);
        const QString line = minimum->text();
        // The unit is looked for with a space on both sides of the L, so a capital L inside a word
        // does not count as litres. The whole line is printed on failure.
        QVERIFY2(line.contains(QStringLiteral(" cu ft cylinder")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral(" L ")), qPrintable(line));
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage(language);
    }

    void rebreatherPlanShowsItsBailout() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(ostrakel::PlanInput::sampleCCR());
        QVERIFY(session.settled());
        // The bailout is an optional that is filled for this rebreather plan. It is asserted here
        // because later lines dereference it.
        QVERIFY(session->plans().bailout().has_value());
        TechResults pane(*session.store);
        // The pane is not shown in this test, so isVisible() would be false for its children.
        // isVisibleTo(&pane) asks instead whether the box would be seen if the pane were.
        QVERIFY(pane.findChild<QWidget*>("techResults.bailoutBox")->isVisibleTo(&pane));
        // Exactly one chip gives the bailout time. None would mean it is missing, and two would
        // mean that a refresh had added a second one.
        QVERIFY(pane.chipTexts().filter(bailoutTts()).size() == 1);

        pane.setTab(ResultTab::gas);
        QVERIFY(pane.findChild<QLabel*>("gasView.ccr"));
        QVERIFY(!pane.findChild<QLabel*>("gasView.minimumGas"));

        pane.setTab(ResultTab::bailout);
        auto* cards = pane.findChild<QWidget*>("bailoutView.tts");
        QVERIFY(cards);
        QVERIFY(pane.findChild<QWidget*>("bailoutView.gas"));

        // The bailout view: the pane shows the bailout result and heads the notes with it.
        session->plans().setShowBailout(true);
        QVERIFY(session.settled());
        // With the bailout view on, shown() has to return the bailout result and no longer the
        // loop plan. The chip for the bailout time goes away, since the headline itself now
        // describes the bailout.
        QCOMPARE(pane.shown().decoTimeMin, session->plans().bailout()->decoTimeMin);
        QVERIFY(pane.chipTexts().filter(bailoutTts()).isEmpty());
        pane.setTab(ResultTab::notes);
        // rfind with position 0 can match at the very start and nowhere else, so this checks that
        // the notes begin with the heading and do not just contain it.
        QVERIFY(pane.notesView()->text().rfind(ostrakel::I18n::text(ostrakel::TextId{425}), 0) ==
                0);
    }

    void aBailoutThatCannotBePlannedSaysSo() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // At 80 m none of the sample's bailout gases can be breathed.
        session->setTech(ostrakel::PlanInput::sampleCCR().withDepth(80, 0));
        QVERIFY(session.settled());
        // A bailout that cannot be planned is still present and carries an error. Code that tests
        // has_value() alone would take it for a usable plan, so both states are asserted before
        // the chips are read.
        QVERIFY(session->plans().bailout().has_value());
        QVERIFY(session->plans().bailout()->error.has_value());
        TechResults pane(*session.store);
        const auto chips = pane.chipTexts();
        QVERIFY(chips.filter(bailoutTts()).isEmpty());
        QVERIFY(
            chips.contains(QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{12624}))));
        // The gas chip is the same word followed by a tick or a cross. Both the presence of the
        // cross and the absence of the tick are checked, so a pane that showed the two verdicts
        // side by side would fail.
        const QString gas = QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{968}));
        QVERIFY(chips.contains(gas + " ✗"));
        QVERIFY(!chips.contains(gas + " ✓"));
    }

    void busyPlanHidesSummaryAndTabs() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechResults pane(*session.store);
        pane.setTab(ResultTab::chart);
        auto plan = session->tech();
        // Making the plan 3 m deeper changes what has to be calculated, so the session has to work
        // out a new result.
        plan.levels[0].depthM += 3;
        session->setTech(plan);
        // The calculation may already be over when control returns here. The busy state is checked
        // if the plan is still being worked on; the state after settling is checked in either
        // case.
        if (session->plans().techBusy()) {
            QVERIFY(pane.findChild<QLabel*>("techResults.progress")->isVisibleTo(&pane));
            QVERIFY(!pane.findChild<QWidget*>("techResults.summary")->isVisibleTo(&pane));
            auto* pages = pane.findChild<QStackedWidget*>("techResults.pages");
            QCOMPARE(pages->currentWidget(), pane.findChild<QWidget*>("techResults.busy"));
        }
        QVERIFY(session.settled());
        QVERIFY(!pane.findChild<QLabel*>("techResults.progress")->isVisibleTo(&pane));
    }

    void stopPaddingFromTheTable() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(trimix());
        QVERIFY(session.settled());
        // The second argument selects the kind of table. With false the rows offer stop padding;
        // with true, as at the end of this test, the table has no tool button at all.
        RuntimeTable table(*session.store, false);
        table.setResult(session->plans().result());
        QToolButton* pad = nullptr;
        // The button's object name carries its row number and some rows have none, so the rows are
        // tried from the top until the first button turns up. The loop also ends when the rows run
        // out, which the check below then reports.
        for (int r = 0; r < table.table()->rowCount() && !pad; ++r) {
            pad = table.findChild<QToolButton*>(QString("runtimeTable.pad.%1").arg(r));
        }
        QVERIFY(pad);
        QCOMPARE(pad->menu()->actions().size(), 11);
        const QString name = pad->objectName();
        // Each menu action is named after its button with the minutes added, so ".3" is the entry
        // for three minutes. Triggering it goes the same way as a click in the menu and writes to
        // the plan in the store.
        auto* three = table.findChild<QAction*>(name + ".3");
        QVERIFY(three);
        three->trigger();
        bool padded = false;
        // stopPadding is optional, and a plan without any padding is read as an empty list. The
        // flag then stays false and the check fails cleanly, with no access to a missing value.
        for (const auto& entry :
             session->tech().settings.stopPadding.value_or(std::vector<ostrakel::StopPadding>{})) {
            padded = padded || entry.minutes == 3;
        }
        QVERIFY(padded);

        RuntimeTable fromBottom(*session.store, true);
        fromBottom.setResult(session->plans().result());
        QVERIFY(!fromBottom.findChild<QToolButton*>());
    }

    void calculatedGridsNeverShowAnOldPlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        CompareView view;
        view.setPlan(session->tech(), false);
        // The state is read right after setPlan, with no event loop in between, so the view has to
        // enter computing within the call itself and say so in its status line.
        QCOMPARE(view.state(), CalculatedView::State::computing);
        QVERIFY(view.statusLine()->isVisibleTo(&view));
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));

        // A renamed plan keeps its grid; a deeper one clears it at once.
        auto renamed = session->tech();
        // The name does not affect the figures, so the view must treat the renamed plan as the
        // same one. Staying ready proves that no new calculation was started, which would
        // otherwise blank the grid while a user types a name.
        renamed.name = "other";
        view.setPlan(renamed, false);
        QCOMPARE(view.state(), CalculatedView::State::ready);
        auto deeper = renamed;
        // Depth does change the figures. The old grid has to be gone within the same call, because
        // figures of the former plan beside the new one could be read as belonging to it.
        deeper.levels[0].depthM += 6;
        view.setPlan(deeper, false);
        QCOMPARE(view.state(), CalculatedView::State::computing);
        // The old cell may be deleted or just hidden; either is accepted, as what counts is that
        // it cannot be seen. The lookup is repeated so that a null pointer is not dereferenced.
        QVERIFY(!view.findChild<QLabel*>("compareView.cell.0.0") ||
                !view.findChild<QLabel*>("compareView.cell.0.0")->isVisibleTo(&view));
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));
    }

    void textAndPdfExports() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        NotesView notes(*session.store);
        // The text is given directly, so the exact bytes of the saved file can be compared with it
        // and no plan is involved.
        notes.setText("WET NOTES\nTx 18/45 60 m 25 min\nRT 95 min", "");
        const auto dir = folders.dir();

        QVERIFY(notes.saveText(dir / "plan.txt"));
        QCOMPARE(QString::fromStdString(folders.read("plan.txt")),
                 QString("WET NOTES\nTx 18/45 60 m 25 min\nRT 95 min"));
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find("plan.txt") != std::string::npos);

        // A folder that does not exist: the failure is said, no success.
        session->setShowMessage(false);
        QVERIFY(!notes.saveText(dir / "missing" / "plan.txt"));
        QVERIFY(session->showMessage());
        // The text looked for is the success message for this file name. The failure message may
        // have any wording as long as it does not contain that one.
        QCOMPARE(session->message().find(ostrakel::I18n::text(ostrakel::TextId{865}, "plan.txt")),
                 std::string::npos);

        QVERIFY(notes.savePdf(dir / "plan.pdf"));
        QPdfDocument pdf;
        // The file is opened with a PDF reader and not just tested for existence, so a damaged or
        // empty document fails here.
        QCOMPARE(pdf.load(QString::fromStdString((dir / "plan.pdf").string())),
                 QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 1);
        const QSizeF page = pdf.pagePointSize(0);
        // A4 is 210 by 297 mm, which is 595.3 by 841.9 points at 72 points to the inch. The
        // two-point tolerance allows for rounding of the page size.
        QVERIFY(std::abs(page.width() - 595.3) < 2 && std::abs(page.height() - 841.9) < 2);
        const QString pdfText = pdf.getAllText(0).text();
        // Finding the line in the extracted text shows that the notes were written as text that
        // can be searched and copied, and not as a picture.
        QVERIFY2(pdfText.contains("Tx 18/45 60 m 25 min"), qPrintable(pdfText));
    }

    // The notes and the slate of one plan print under one title, its shown name, as the PDF's
    // document title and as the heading on the page.
    void everyPrintedCopyOfAPlanIsTitledWithItsName() {
        const std::string language = ostrakel::I18n::language();
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(trimix());
        QVERIFY(session.settled());
        const QString name =
            QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech()));
        QCOMPARE(name, QStringLiteral("Wreck dive #2 / deep"));
        TechResults pane(*session.store);
        const auto dir = folders.dir();
        // Each case pairs a tab with its own way of saving. The functions ask the pane for its
        // view when they run, which is after setTab, so a view that is filled on choosing its tab
        // is up to date by then.
        struct Case {
            const char* name;
            ResultTab tab;
            std::function<bool(const std::filesystem::path&)> save;
        };
        const Case cases[] = {
            {"notes", ResultTab::notes,
             [&](const std::filesystem::path& p) { return pane.notesView()->savePdf(p); }},
            {"slate", ResultTab::slate,
             [&](const std::filesystem::path& p) { return pane.slateView()->savePdf(p); }}};
        for (const Case& c : cases) {
            pane.setTab(c.tab);
            const auto path = dir / (std::string(c.name) + ".pdf");
            QVERIFY2(c.save(path), c.name);
            QPdfDocument pdf;
            QCOMPARE(pdf.load(QString::fromStdString(path.string())), QPdfDocument::Error::None);
            // The title is checked in two places that are written separately: the document's
            // metadata here, and the first line of text on the first page below.
            QCOMPARE(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), name);
            const QString heading = pdf.getAllText(0).text().section(QLatin1Char('\n'), 0, 0);
            QCOMPARE(heading.trimmed(), name);
        }
        ostrakel::I18n::setLanguage(language);
    }

    void slateExports() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        SlateView slate(*session.store);
        slate.resize(600, 500);
        slate.setSlate("Tx 45 m\n21 m  1  EAN50\n 6 m  5  O2", "", false);
        QCOMPARE(slate.documentTitle(), std::string("Trevanor"));
        const auto dir = folders.dir();
        QVERIFY(slate.savePng(dir / "slate.png"));
        QImage png;
        // The picture is loaded back from the file, so the size and colour checks apply to what
        // was really written to disk.
        QVERIFY(png.load(QString::fromStdString((dir / "slate.png").string())));
        // Rendered at font size 20 at twice the points: the 360-point floor plus padding.
        QVERIFY(png.width() >= 2 * (360 + 40));
        // More than two sampled colours rules out a blank picture, or one with just a background
        // and a border.
        QVERIFY(colours(png) > 2);
        QVERIFY(session->message().find("slate.png") != std::string::npos);

        // Cleared as in the notes export, so the flag found set below comes from the failing save
        // and not from the good one before it.
        session->setShowMessage(false);
        QVERIFY(!slate.savePng(dir / "missing" / "slate.png"));
        QVERIFY(session->showMessage());
        QCOMPARE(session->message().find(ostrakel::I18n::text(ostrakel::TextId{828}, "slate.png")),
                 std::string::npos);

        QVERIFY(slate.savePdf(dir / "slate.pdf"));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(QString::fromStdString((dir / "slate.pdf").string())),
                 QPdfDocument::Error::None);
        const QString pdfText = pdf.getAllText(0).text();
        QVERIFY2(pdfText.contains("EAN50"), qPrintable(pdfText));

        // A failing plan's copy carries the fail mark once.
        slate.setSlate("line", "x", true);
        // The copied text already contains the fail mark. Giving it back as the slate's text with
        // the fail flag still on must leave it unchanged; if the mark were added each time,
        // copying and pasting would pile the marks up.
        const std::string once = slate.copiedText();
        slate.setSlate(once, "x", true);
        QCOMPARE(slate.copiedText(), once);
    }

    void slateLayoutRules() {
        struct Case {
            const char* name;
            const char* base;
        };
        // A walk was offered "slate-Риф_·_45_м_28_мин.pdf" for the Russian plan "Риф · 45 м 28
        // мин".
        for (const Case& c :
             {Case{"", "plan"}, Case{"Wreck dive #2 / deep", "Wreck_dive_2_deep"},
              Case{"a.b-c_d", "a.b-c_d"}, Case{"Риф · 45 м 28 мин", "Риф_45_м_28_мин"},
              Case{"洞穴 · 30 米", "洞穴_30_米"}, Case{" / · ", "plan"},
              Case{"Höhle / Tx 21·35 ", "Höhle_Tx_21_35"}}) {
            QCOMPARE(QString::fromStdString(PlanFileName::base(c.name)), QString::fromUtf8(c.base));
        }
        QCOMPARE(QString::fromStdString(PlanFileName::proposed("Риф · 45 м", "pdf")),
                 QString::fromUtf8("Риф_45_м.pdf"));
        // The font size is held between 9 and 20. A width of 5000 for 40 columns would allow more
        // and is cut to 20; a width of 100 would need less and is raised to 9. At that floor the
        // table no longer fits, which is what fitsWidth reports.
        QCOMPARE(SlateLayout::fontSize(5000, 40), 20.0);
        QCOMPARE(SlateLayout::fontSize(100, 40), 9.0);
        QVERIFY(!SlateLayout::fitsWidth(100, 40));
        // With no columns there is nothing to fit, so the size is the upper limit of 20 even at a
        // small width, and the column count must not be used as a divisor. The content width
        // likewise keeps its floor of 360 for an empty table.
        QCOMPARE(SlateLayout::fontSize(68.6, 0), 20.0);
        QCOMPARE(SlateLayout::contentWidth(20, 0, std::nullopt), 360.0);
        // Width is counted in characters and not in bytes. "абв" takes six bytes in UTF-8 but
        // three columns, and it is wider than "ab", so the answer is 3.
        QCOMPARE(ostrakel::SlateText::tableColumns("ab\nабв\n"), std::size_t{3});
    }

    void everySlateRowIsDrawnInEveryLanguageAndUnitSystem() {
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
        } cases[] = {{"en", ostrakel::UnitSystem::metric},
                     {"ru", ostrakel::UnitSystem::metric},
                     {"en", ostrakel::UnitSystem::imperial},
                     {"de", ostrakel::UnitSystem::imperial}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // Language and units are set before the plan, as both change how long the slate's rows
            // are and so how they are laid out.
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.units);
            // A long trimix plan: stops from 33 m up, switches, the oxygen stop and surfacing.
            session->setTech(ostrakel::PlanInput::sampleTech().withDepth(60, 0));
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.resize(900, 700);
            pane.show();
            pane.setTab(ResultTab::slate);
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            // The card is grabbed below so that it is painted for certain. The labels count the
            // rows they drew while painting, so drawnLines() is read after the grab.
            auto* card = pane.slateView()->findChild<QWidget*>("slateView.card");
            QVERIFY(card);
            (void)card->grab();
            // The expected count comes from splitting the copied text into blocks, independently
            // of the widgets. Lines outside tables are not counted, because the table labels do
            // not draw them.
            std::size_t tableLines = 0;
            for (const auto& block : ostrakel::SlateText::blocks(pane.slateView()->copiedText())) {
                if (block.table) {
                    tableLines += block.lines.size();
                }
            }
            // This keeps the test meaningful: with a short slate all rows might fit by chance, and
            // the comparison below would prove little.
            QVERIFY(tableLines > 20);
            std::size_t drawn = 0;
            // Each label is first compared with its own lines, which points to the block that lost
            // a row. The sum is then compared with the text, which catches a table that got no
            // label at all.
            for (auto* table : card->findChildren<SlateTableLabel*>()) {
                QVERIFY2(table->drawnLines() == table->lines().size(),
                         qPrintable(QString("%1 %2: %3 of %4")
                                        .arg(c.language)
                                        .arg(int(c.units))
                                        .arg(table->drawnLines())
                                        .arg(table->lines().size())));
                drawn += static_cast<std::size_t>(table->drawnLines());
            }
            QCOMPARE(drawn, tableLines);
            // The card the PNG is rendered from draws every row too.
            QVERIFY(!pane.slateView()->image().isNull());
            // The card returned here is held by a unique_ptr, so it is deleted at the end of each
            // pass. It is a second card besides the one on screen, built at font size 20 with no
            // width given.
            std::unique_ptr<QWidget> pictureCard(pane.slateView()->slateCard(20, std::nullopt));
            // This card is not shown, so the style and size that showing would bring are applied
            // by hand. Without them the grab could paint at a size that does not belong to the
            // content, and the count of drawn rows would be wrong.
            pictureCard->ensurePolished();
            pictureCard->adjustSize();
            (void)pictureCard->grab();
            std::size_t pictured = 0;
            for (auto* table : pictureCard->findChildren<SlateTableLabel*>()) {
                pictured += static_cast<std::size_t>(table->drawnLines());
            }
            QCOMPARE(pictured, tableLines);
            // Units and language are put back after each pass, so the next case starts from the
            // same settings whatever this one used.
            session->kits().setUnits(ostrakel::UnitSystem::metric);
            session->kits().changeLanguage("en");
        }
    }

    void slateSizedByItsTableNotItsLongestLine() {
        Folders folders;
        Session session(folders);
        SlateView slate(*session.store);
        slate.resize(700, 500);
        slate.show();
        const std::string note(80, 'n');
        slate.setSlate("Head\n21  3  EAN50\n" + note, "x", false);
        // The table row "21  3  EAN50" has 2 + 2 + 1 + 2 + 5 = 12 characters. The note of 80
        // characters is not part of a table and must not count, or the font would shrink for a
        // line that can wrap.
        QCOMPARE(slate.columns(), 12);
        QVERIFY(slate.shownFontSize() > 15);
        // One element per block, each tagged with the card's size.
        const QString id = slateLinesId(slate.shownFontSize());
        const auto blocks = slate.findChildren<QLabel*>(id);
        // The head, the table and the note each make one block. The middle one carries its row as
        // the property slateLines, with the cells joined by commas in place of the spaces used for
        // alignment.
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks.at(1)->property("slateLines").toStringList(), QStringList{"21, 3, EAN50"});

        // A table sized to fill the pane really fits on it.
        slate.setSlate("A  " + std::string(64, 'x'), "x", false);
        QVERIFY(slate.shownFontSize() < 20);
        const auto* table = slate.findChild<QLabel*>(slateLinesId(slate.shownFontSize()));
        QVERIFY(table);
        // The 40 added to the label's width stands for the space around the content. Measuring the
        // real label guards against a font whose characters are wider than the layout rule reckons
        // with.
        QVERIFY2(table->sizeHint().width() + 40 <= slate.width(),
                 qPrintable(QString::number(table->sizeHint().width())));
    }

    void lostGasNeverInTheBailoutView() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const auto plan = trimix();
        // The plan does qualify for the section. Its absence below is therefore due to the second
        // argument of setPlan, the bailout view, and not to the plan.
        QVERIFY(LostGasSection::shows(plan));
        ContingencyView view(*session.store);
        view.setPlan(plan, true, {0, 3}, {0, 5});
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));
        QVERIFY(!view.lostGas());
        QVERIFY(!view.findChild<QWidget*>("lostgas.title"));

        view.setPlan(plan, false, {0, 3}, {0, 5});
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));
        // A QPointer becomes null when its object is deleted. If the view replaced the section for
        // the longer plan, the comparison below would fail safely, where a plain pointer could be
        // left dangling.
        QPointer<LostGasSection> section = view.lostGas();
        QVERIFY(section);

        // A new grid keeps the section and its state; the bailout view takes it away again.
        auto longer = plan;
        // Two more minutes change the figures, so the grid is calculated anew. The section has to
        // be the same object afterwards, since a new one would lose what the user had chosen in
        // it.
        longer.levels.back().durationMin += 2;
        view.setPlan(longer, false, {0, 3}, {0, 5});
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));
        QCOMPARE(view.lostGas(), section.data());
        view.setPlan(longer, true, {0, 3}, {0, 5});
        QVERIFY(waitFor([&] { return view.state() == CalculatedView::State::ready; }));
        QVERIFY(!view.lostGas());
    }

    void gasFiguresCarryTheDiversUnits() {
        using ostrakel::UnitQuantity;
        using ostrakel::Units::format;
        const std::string language = ostrakel::I18n::language();
        for (const char* shownIn : {"en", "ru"}) {
            for (const auto units :
                 {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
                const bool imperial = units == ostrakel::UnitSystem::imperial;
                const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(shownIn),
                                                                 imperial ? "imperial" : "metric");
                ostrakel::I18n::setLanguage(shownIn);
                Folders folders;
                Session session(folders);
                QVERIFY(session.settled());
                session->kits().setUnits(units);
                session->setTech(trimix());
                QVERIFY(session.settled());
                // Gives the unit label of the other system with a space in front. Tests below
                // require that it is absent, which catches a figure left in the wrong units even
                // when its number happens to look right.
                const auto foreign = [&](UnitQuantity q) {
                    return QString::fromStdString(
                        " " + ostrakel::Units::label(q, imperial ? ostrakel::UnitSystem::metric
                                                                 : ostrakel::UnitSystem::imperial));
                };

                // The schedule's tips name END and ceiling in the table's depth unit.
                const auto& result = session->plans().result();
                RuntimeTable table(*session.store, false);
                table.setResult(result);
                QStringList tips;
                for (int r = 0; r < table.table()->rowCount(); ++r) {
                    const auto* item = table.table()->item(r, 4);
                    const auto* cell = table.table()->cellWidget(r, 4);
                    // A cell in the fifth column may be a plain table item or a widget, and each
                    // keeps its tip in its own place. A row with neither gives an empty tip, so
                    // the list keeps one entry per row.
                    tips << (item ? item->toolTip() : cell ? cell->toolTip() : QString());
                }
                const QString allTips = tips.join('\n');
                // The foreign unit counts when a space follows it or when it ends the text.
                // Without that, a short label such as " m" would also be found at the start of a
                // word like " min".
                QVERIFY2(!allTips.contains(foreign(UnitQuantity::depth) + " ") &&
                             !allTips.endsWith(foreign(UnitQuantity::depth)),
                         qPrintable(name + ": " + allTips));
                // max_element returns the end iterator for an empty range, and the loop below
                // dereferences the result, so the steps must not be empty.
                QVERIFY(!result.steps.empty());
                const auto deepest =
                    std::max_element(result.steps.begin(), result.steps.end(),
                                     [](const auto& a, const auto& b) { return a.endM < b.endM; });
                for (const auto& step : {*deepest}) {
                    const auto end = QString::fromStdString(format(step.endM, UnitQuantity::depth));
                    const auto ceiling =
                        QString::fromStdString(format(step.ceilingM, UnitQuantity::depth, 1));
                    // One tip has to satisfy both conditions: the END stands as a word of its own
                    // inside it, and the ceiling, given to one decimal, closes it. Finding the two
                    // figures in different rows would not do.
                    QVERIFY2(std::any_of(tips.begin(), tips.end(),
                                         [&](const QString& tip) {
                                             return tip.contains(" " + end + " ") &&
                                                    tip.endsWith(" " + ceiling);
                                         }),
                             qPrintable(name + ": " + end + " / " + ceiling + "\n" + allTips));
                }

                // The minimum-gas line gives each of its two breathing rates its unit.
                TechResults pane(*session.store);
                pane.setTab(ResultTab::gas);
                auto* minimum = pane.findChild<QLabel*>("gasView.minimumGas");
                QVERIFY2(minimum, qPrintable(name));
                const auto& s = session->tech().settings;
                // The two rates are the one for the bottom and the one the settings derive from it
                // for decompression. Each has to appear with its own unit, so a line that gave the
                // unit just once, after the second number, would fail.
                for (const double lpm : {s.calcSacBottom(), s.decoCalcOf(s.sacBottom)}) {
                    const auto rate =
                        QString::fromStdString(ostrakel::Units::number(lpm, UnitQuantity::gasRate) +
                                               " " + ostrakel::Units::label(UnitQuantity::gasRate));
                    QVERIFY2(minimum->text().contains(" " + rate + " "),
                             qPrintable(name + ": " + minimum->text() + " / " + rate));
                }

                // The rebreather's flows and loop as its fields show them, in the diver's units.
                session->setTech(ostrakel::PlanInput::sampleCCR());
                QVERIFY(session.settled());
                RebreatherSection section(*session.store);
                auto* loopField = section.findChild<QLineEdit*>("plan.loopVolume.field");
                auto* loopUnit = section.findChild<QLabel*>("plan.loopVolume.unit");
                QVERIFY2(loopField && loopUnit, qPrintable(name));
                QCOMPARE(loopUnit->text(), NumField::glued(QString::fromStdString(
                                               ostrakel::Units::label(UnitQuantity::gasVolume))));
                if (imperial) {
                    // 6 L is a fifth of a cubic foot: the field keeps its hundredths.
                    QCOMPARE(loopField->text(), QStringLiteral("0.21"));
                    // Selecting everything first makes the typed figure replace the old one, and
                    // Return commits it. The store keeps litres, so 0.25 cubic feet has to arrive
                    // as about 7.08 L. Comparing with the exact product shows that the value was
                    // not rounded to the shown hundredths on the way.
                    loopField->selectAll();
                    QTest::keyClicks(loopField, QStringLiteral("0.25"));
                    QTest::keyClick(loopField, Qt::Key_Return);
                    QTRY_VERIFY(std::abs(session->tech().settings.loopVolumeL -
                                         0.25 * ostrakel::Units::litresPerCubicFoot) < 1e-6);
                    QVERIFY(session.settled());
                } else {
                    QCOMPARE(loopField->text(), QStringLiteral("6"));
                }
                // The gas tab is read after the field's edit has been stored and settled, so in
                // the imperial pass the line has to show the new loop volume and not the sample's.
                pane.setTab(ResultTab::gas);
                QTRY_VERIFY(pane.findChild<QLabel*>("gasView.ccr"));
                const auto& ccr = session->tech().settings;
                const QString flows = pane.findChild<QLabel*>("gasView.ccr")->text();
                // The number of decimals depends on the units: one for litres per minute, and the
                // default of the formatter for cubic feet. The expected text has to make the same
                // choice as the line, or it would fail on a trailing digit.
                const auto flow = [&](double lpm) {
                    return QString::fromStdString(imperial ? format(lpm, UnitQuantity::gasRate)
                                                           : format(lpm, UnitQuantity::gasRate, 1));
                };
                // The loop is shown with two decimals in cubic feet and with none in litres.
                // Without decimals 0.25 cubic feet would lose its figure altogether, while a whole
                // number serves well for 6 L.
                const auto loop = QString::fromStdString(
                    format(ccr.loopVolumeL, UnitQuantity::gasVolume, imperial ? 2 : 0));
                // The oxygen flow and the loop may stand anywhere in the line, but the diluent
                // flow has to come last.
                QVERIFY2(flows.contains(flow(ccr.ccrO2Lpm)) && flows.contains(loop) &&
                             flows.endsWith(flow(ccr.ccrDiluentLpm)),
                         qPrintable(name + ": " + flows));
                if (imperial) {
                    QVERIFY2(flows.contains(
                                 QString::fromStdString(ostrakel::Units::fixed(0.25, 2)) + " "),
                             qPrintable(flows));
                }
                QVERIFY2(!flows.contains(foreign(UnitQuantity::gasVolume)) &&
                             !flows.contains(foreign(UnitQuantity::gasRate)),
                         qPrintable(name + ": " + flows));
                session->kits().setUnits(ostrakel::UnitSystem::metric);
            }
        }
        ostrakel::I18n::setLanguage(language);
    }

    void gasTabWithAMissingBottomCylinder() {
        auto plan = ostrakel::PlanInput::sampleTech();
        // Index 99 is beyond the plan's cylinders. The function has to answer with an empty
        // optional and not read past the end of the list; with index 0 the same plan gives its
        // lines.
        plan.levels.back().cylinderIndex = 99;
        QVERIFY(!GasView::openCircuitLines(plan));
        plan.levels.back().cylinderIndex = 0;
        const auto lines = GasView::openCircuitLines(plan);
        QVERIFY(lines);
    }

    void gasTabOfASingleGasPlanNamesTheSurface() {
        const auto language = ostrakel::I18n::language();
        auto plan = ostrakel::PlanInput::sampleTech();
        // Just the first cylinder is kept. The last level is then pointed at it, because its old
        // index could refer to a cylinder that is gone, and the function would return nothing.
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
        plan.levels.back().cylinderIndex = 0;
        for (const char* lang : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(lang);
            const auto lines = GasView::openCircuitLines(plan);
            QVERIFY(lines);
            const QString first = QString::fromStdString(lines->first);
            const QString surface = QString::fromStdString(
                std::string(lang) == "en" ? "to the surface" : "до поверхности");
            // With one gas there is no switch to reach, so the minimum gas is reckoned to the
            // surface. The words for a switch must be absent as well, since naming both would
            // leave the goal unclear.
            QVERIFY2(first.contains(surface), qPrintable(first));
            QVERIFY2(!first.contains(
                         QString::fromStdString(std::string(lang) == "en" ? "switch" : "смены")),
                     qPrintable(first));
        }
        // With a deco gas the line still names the switch.
        ostrakel::I18n::setLanguage("en");
        // The unchanged sample has further cylinders, so the same function has to name the switch.
        // This shows that the wording follows the plan's gases and is not fixed.
        const auto deco = GasView::openCircuitLines(ostrakel::PlanInput::sampleTech());
        QVERIFY(deco);
        QVERIFY2(QString::fromStdString(deco->first).contains("to the switch at"),
                 qPrintable(QString::fromStdString(deco->first)));
        ostrakel::I18n::setLanguage(language);
    }

    void snapshotsOfScheduleAndChart() {
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->kits().changeLanguage(language);
            session->setTech(trimix());
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.resize(900, 1000);
            pane.show();
            for (auto tab : {ResultTab::table, ResultTab::chart, ResultTab::contingency,
                             ResultTab::slate, ResultTab::tissues}) {
                pane.setTab(tab);
                // Layouts are settled after each tab change and once more after each background
                // result, because new content moves the widgets and a picture taken too early
                // would show them half placed.
                settleLayouts();
                if (tab == ResultTab::tissues) {
                    QVERIFY(waitFor([&] { return pane.tissuePressure()->ready(); }));
                    settleLayouts();
                }
                if (tab == ResultTab::contingency) {
                    // lostGas() can be null until the view has made its section, so the pointer is
                    // tested before busy() is called on it. It is fetched again on each poll.
                    QVERIFY(waitFor([&] {
                        auto* lostGas = pane.contingencyView()->lostGas();
                        return lostGas && !lostGas->busy();
                    }));
                    settleLayouts();
                }
                const QImage shot = pane.grab().toImage();
                // The grabbed image is measured in device pixels. On a screen with a ratio of 2, a
                // pane of 900 by 1000 gives a picture of 1800 by 2000, so the pane's size is
                // multiplied before the comparison.
                QCOMPARE(shot.size(), pane.size() * shot.devicePixelRatio());
                QVERIFY(pane.width() >= 900);
                QVERIFY(colours(shot) > 8);
                // The array is indexed by the tab's enum value. The empty entries belong to tabs
                // that are not in the loop above. If ResultTab is reordered or gains an entry in
                // the middle, this list has to change with it, or pictures get wrong or empty
                // names.
                const char* names[] = {"table",   "chart", "", "tissues", "",
                                       "reserve", "",      "", "slate"};
                shot.save(snapshotDir() +
                          QString("/%1-%2.png").arg(language, names[std::size_t(tab)]));
            }
        }
    }

    // The why block follows the plan rules: the plan's own chain with the bailout reasons of a
    // rebreather outside its bailout view, none for a cave plan shown as its bailout plan.
    void whyChainByKindOfPlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(trimix());
        QVERIFY(session.settled());
        TechResults pane(*session.store);
        pane.show();
        using ostrakel::HelpText::modeOf;
        // The expected chain is built from the same plan and shown result that the pane uses. The
        // last argument is the bailout, null here because an open-circuit plan has none to
        // explain.
        auto expected = ostrakel::HelpWhy::plan(session->tech(), pane.shown(),
                                                modeOf(session->tech()), nullptr);
        QCOMPARE(pane.whyChain(), std::optional(expected));
        QVERIFY(!expected.items.empty());
        auto* why = pane.findChild<HelpWhyBlock*>("help.why");
        QVERIFY(why && why->isVisible());
        // The pane's chain and the chain held by the widget are checked separately, so a pane that
        // works out a new chain without passing it on would fail.
        QCOMPARE(why->chain(), std::optional(expected));
        // The block is opened by clicking its own button, as a user would. One widget per item is
        // then expected, numbered from 0.
        why->findChild<QPushButton*>("help.why.toggle")->click();
        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            QVERIFY(why->findChild<QWidget*>(QString("help.why.item.%1").arg(i)));
        }
        // A new result keeps the block open.
        auto deeper = session->tech();
        deeper.levels[0].depthM += 3;
        session->setTech(deeper);
        QVERIFY(session.settled());
        // The block was opened above and must still be open with the new result, so that a user
        // reading the reasons while changing the plan does not have to open it each time.
        QVERIFY(pane.findChild<HelpWhyBlock*>("help.why")->isOpen());

        session->setTech(ostrakel::PlanInput::sampleCCR());
        QVERIFY(session.settled());
        QVERIFY(session->plans().bailout());
        // Outside the bailout view the chain also takes the bailout result. In the bailout view
        // below, shown() is itself the bailout, so null is passed and the reasons are not given
        // twice.
        expected = ostrakel::HelpWhy::plan(session->tech(), pane.shown(), modeOf(session->tech()),
                                           &*session->plans().bailout());
        QCOMPARE(pane.whyChain(), std::optional(expected));
        session->plans().setShowBailout(true);
        QVERIFY(session.settled());
        expected = ostrakel::HelpWhy::plan(session->tech(), pane.shown(), modeOf(session->tech()),
                                           nullptr);
        QCOMPARE(pane.whyChain(), std::optional(expected));

        // A cave rebreather plan in its bailout view is a plain plan without a why chain.
        session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleCCR()));
        QVERIFY(session.settled());
        // The cave result takes its own time, beyond what settled() covers. It is waited for
        // before the view is switched, so that the checks below do not run against a calculation
        // still under way.
        QVERIFY(waitForVizu(session));
        session->plans().setShowBailout(true);
        QVERIFY(session.settled());
        QVERIFY(!pane.isVizu());
        QVERIFY(!pane.whyChain());
        QVERIFY(!pane.findChild<HelpWhyBlock*>("help.why")->isVisible());
        // Out of the bailout view it explains the cave result.
        session->plans().setShowBailout(false);
        QVERIFY(session.settled());
        QVERIFY(pane.isVizu());
        // Without a cave result, or with one that failed, there is nothing to explain and the pane
        // must have no chain. Both outcomes are tested, with the result's presence checked before
        // it is dereferenced.
        if (session->vizu().vizuResult() && !session->vizu().vizuResult()->error) {
            QCOMPARE(pane.whyChain(),
                     std::optional(ostrakel::HelpWhy::vizu(*session->vizu().vizuResult())));
        } else {
            QVERIFY(!pane.whyChain());
        }
    }

    void caveWarningsInTheDesktopWording() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(ostrakel::VizuEdit::enable(trimix()));
        QVERIFY(session.settled());
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult());
        TechResults pane(*session.store);
        QVERIFY(pane.isVizu());
        const auto& cave = *session->vizu().vizuResult();
        // The warnings shown are the cave result's own, put through the platform's wording.
        // Comparing the whole list also pins their number and order.
        QCOMPARE(pane.shown().warnings,
                 ostrakel::PlatformWording::gasWords(cave.warnings, session->tech()));
        // The run time has to come from the plan inside the cave result and not from the planner's
        // separate run of the same input.
        QCOMPARE(pane.shown().runtimeMin, cave.plan.runtimeMin);
    }

    // The cave headline calls the dive one without stops only when its holds line holds none.
    void caveHeadlineNoStopFollowsTheHolds() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(ostrakel::VizuEdit::enable(trimix()));
        QVERIFY(session.settled());
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult());
        TechResults pane(*session.store);
        QVERIFY(pane.isVizu());
        const auto& cave = *session->vizu().vizuResult();
        // The expectation comes from the hold minutes of the cave plan itself. The chip is
        // required exactly when they are zero, so both a missing and a wrong "no stop" would fail.
        const bool held = ostrakel::ScheduleDisplay::holdMinutes(cave.plan) > 0;
        const QString noStop = QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{129}));
        QCOMPARE(pane.chipTexts().contains(noStop), !held);
    }

    // A cave rebreather plan made from an open-water one kept its choice of bailing out at the
    // end of the last level: the bailout plan bailed out at the exit and read "Gas ✓" beside
    // the line's check finding the bailout from the target short of gas.
    void caveBailoutPlanIsTheChecksWorstCase() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto plan =
            ostrakel::VizuEdit::simple(ostrakel::PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
        // This sets the choice that an open-water plan would bring along. The checks below require
        // the bailout to begin at the target all the same.
        plan.settings.bailoutTurnPoint = false;
        session->setTech(plan);
        QVERIFY(session.settled());
        QVERIFY(waitForVizu(session));
        session->plans().setShowBailout(true);
        QVERIFY(session.settled());
        TechResults pane(*session.store);
        QVERIFY(!pane.isVizu());
        const auto& bailout = session->plans().bailout();
        QVERIFY(bailout && !bailout->error);
        // The loop fails at the target, on the bottom, not at the exit.
        const auto first = std::find_if(bailout->steps.begin(), bailout->steps.end(),
                                        [](const auto& step) { return !step.isLoop; });
        QVERIFY(first != bailout->steps.end());
        QCOMPARE(first->startDepth, 30.48);
        const QString sentence =
            QString::fromStdString(PlanWetNotes::bailoutSentence(*session.store));
        // The sentence is built with a control character in each gap, and the part before the
        // first one is kept. That gives the fixed opening words in the current language without
        // knowing the figures that fill the gaps.
        const std::string turn =
            ostrakel::I18n::text(ostrakel::CcrText::turnDescription, "\x01", "\x01", "\x01");
        QVERIFY2(sentence.startsWith(QString::fromStdString(turn.substr(0, turn.find('\x01')))),
                 qPrintable(sentence));
        // The sentence has to appear as the full text of some label in the pane, so it is really
        // shown and not just available from the notes.
        const auto captions = pane.findChildren<QLabel*>();
        QVERIFY(std::any_of(captions.begin(), captions.end(),
                            [&](const QLabel* l) { return l->text() == sentence; }));
        // The check finds the bailout short: the shown plan's gas reads as the check's verdict.
        const auto& cave = *session->vizu().vizuResult();
        // A danger warning in the cave check is required first. It is the reason why the gas
        // verdict below has to be negative, even though the bailout plan on screen was calculated
        // without an error.
        QVERIFY(std::any_of(cave.warnings.begin(), cave.warnings.end(), [](const auto& w) {
            return w.severity == ostrakel::WarningSeverity::danger;
        }));
        QVERIFY(!pane.gasOk());
        const QString gas = QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{968}));
        QVERIFY2(pane.chipTexts().contains(gas + " ✗"), qPrintable(pane.chipTexts().join(" | ")));
    }

    // The slate of a cave line read "plus the 67 bar back-gas reserve" beside the planner's
    // own "… plus the 50 bar reserve" for the same back gas: it printed the planner's run.
    void caveSlateNamesTheCaveResultsReserves() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(ostrakel::VizuEdit::simple(trimix(), 5, 21, 1500));
        QVERIFY(session.settled());
        QVERIFY(waitForVizu(session));
        const auto& cave = session->vizu().vizuResult();
        QVERIFY(cave && !cave->error);
        TechResults pane(*session.store);
        QVERIFY(pane.isVizu());
        pane.setTab(ResultTab::slate);
        const std::string slate = pane.slateView()->copiedText();
        // The general reserve warnings are recognised by their text ids and not by their words, so
        // the test does not depend on the language or on the figures in the text.
        const auto general = [](const ostrakel::PlanWarning& w) {
            return w.textId == ostrakel::GasWords::reserveShort.value ||
                   w.textId == ostrakel::GasWords::overFillReserve.value ||
                   w.textId == ostrakel::GasWords::overFillReserveSet.value;
        };
        // Counts the planner's own reserve warnings. If there were none, the loop would check
        // nothing and pass, so at least one is demanded afterwards, with a message saying what has
        // changed.
        std::size_t planners = 0;
        for (const auto& w : session->plans().result().warnings) {
            if (general(w)) {
                ++planners;
                QVERIFY2(slate.find(w.text) == std::string::npos,
                         qPrintable(QString::fromStdString(slate)));
            }
        }
        QVERIFY2(planners >= 1, "the planner's run no longer warns by the general reserve");
        // The slate has to hold each cave warning in the same platform wording as the pane.
        // Together with the loop above, this shows that it takes its warnings from the cave result
        // and not from the planner's run.
        for (const auto& w : ostrakel::PlatformWording::gasWords(cave->warnings, session->tech())) {
            QVERIFY2(slate.find(w.text) != std::string::npos,
                     qPrintable(QString::fromStdString(w.text)));
        }
    }

    // A plan whose table holds stops is never called one without stops: a no-decompression dive
    // with its safety stop, as the bailout of a rebreather at the exit was.
    void noStopOnlyWithoutHolds() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const QString noStop = QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{129}));
        struct Case {
            double depthM;
            double minutes;
            bool safetyStop;
        };
        // Counts the cases that really held stops. At least one is required at the end, since
        // otherwise just the "no stop" side of the rule would have been tested.
        std::size_t held = 0;
        for (const Case c : {Case{15, 20, true}, Case{6, 10, false}}) {
            auto plan = trimix();
            // The braces copy the first level before the list is replaced by it, so the plan is
            // left with a single level whose depth and time are then set for the case.
            plan.levels = {plan.levels.front()};
            plan.levels.front().depthM = c.depthM;
            plan.levels.front().durationMin = c.minutes;
            plan.settings.safetyStop = c.safetyStop;
            session->setTech(plan);
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            const auto& r = session->plans().result();
            QVERIFY(!r.error);
            // Neither dive may have a decompression stop. Any hold minutes then come from the
            // safety stop, which is the case the headline has to tell apart.
            QVERIFY(!(r.firstStopM > 0));
            const bool holds = ostrakel::ScheduleDisplay::holdMinutes(r) > 0;
            held += holds ? 1 : 0;
            // An equality and not a one-way check: the chip must be there without holds and must
            // be missing with them.
            QVERIFY2(pane.chipTexts().contains(noStop) == !holds,
                     qPrintable(pane.chipTexts().join(" | ")));
        }
        QVERIFY(held >= 1);
    }

    // Every note the schedule marks is shown under its row, in the interface language.
    void scheduleNotesUnderTheirRows() {
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->kits().changeLanguage(language);
            session->setTech(trimix());
            QVERIFY(session.settled());
            RuntimeTable table(*session.store, false);
            table.setResult(session->plans().result());
            QStringList expected;
            // The expected notes go through the same steps and rows helpers that define the
            // displayed schedule, because the display may group or leave out steps of the raw
            // result.
            const auto steps = ostrakel::ScheduleDisplay::steps(session->plans().result());
            for (const auto& row : ostrakel::ScheduleDisplay::rows(session->plans().result(),
                                                                   session->tech(), steps)) {
                for (const auto& note : ostrakel::PT::scheduleNotes(row)) {
                    expected << QString::fromStdString(note);
                }
            }
            QVERIFY2(expected.size() >= 2, language);
            QStringList shown;
            // The expression is anchored at the start and its dots are escaped, so it picks labels
            // whose names begin with exactly this prefix and no other parts of the table.
            for (auto* note :
                 table.findChildren<QLabel*>(QRegularExpression("^runtimeTable\\.note\\."))) {
                shown << note->text();
            }
            // findChildren does not promise the order of the rows, so both lists are sorted. A
            // note that occurs twice still has to be shown twice, as duplicates are kept.
            expected.sort();
            shown.sort();
            QCOMPARE(shown, expected);
            // At least one of the notes has to be about a gas switch. Passing an empty gas name
            // leaves the fixed words of that note to search for in the current language.
            QVERIFY(!expected.filter(QString::fromStdString(ostrakel::PT::switchTo(""))).isEmpty());
        }
    }

    void snapshotsOfTheSummary() {
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->kits().changeLanguage(language);
            session->setTech(ostrakel::PlanInput::sampleCCR());
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.resize(900, 1100);
            pane.show();
            // The block is opened before the picture is taken, so the snapshot shows the summary
            // at its tallest, with the reasons unfolded.
            pane.findChild<HelpWhyBlock*>("help.why")->setOpen(true);
            pane.setTab(ResultTab::table);
            settleLayouts();
            const QImage shot = pane.grab().toImage();
            QVERIFY(colours(shot) > 8);
            shot.save(snapshotDir() + QString("/%1-summary.png").arg(language));
        }
    }

    void benchTabSwitchAndChart() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(hundredMinutes());
        QVERIFY(session.settled());
        // Makes sure the plan is long enough for the timing to be comparable. The session and the
        // pane are set up before the measured block and are not part of the time.
        QVERIFY(session->plans().result().runtimeMin >= 100);
        TechResults pane(*session.store);
        pane.resize(900, 900);
        pane.show();
        QBENCHMARK {
            pane.setTab(ResultTab::table);
            pane.setTab(ResultTab::chart);
            pane.profileChart()->setResult(pane.shown());
            pane.profileChart()->grab();
        }
    }

    // The first switch to the schedule after a new result builds the whole table.
    void benchScheduleTableOfANewResult() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(hundredMinutes());
        QVERIFY(session.settled());
        QVERIFY(session->plans().result().runtimeMin >= 100);
        // The table stands alone here, without the pane around it, so the time covers setting the
        // result and painting. The grab is needed because Qt would otherwise put off the painting
        // until after the measurement.
        RuntimeTable table(*session.store, false);
        table.resize(700, 900);
        table.show();
        QBENCHMARK {
            table.setResult(session->plans().result());
            table.grab();
        }
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included at the end, after the class is complete. Without that include the test
// class would not link.
TREVANOR_QT_MAIN(TechResultsTest)
} // namespace trevanor::tests::tech_results_test
#include "tech_results_test.moc"
