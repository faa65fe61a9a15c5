// A rebreather cave plan's screens: a loop supply that reaches the target is never shown as a
// warning beside a short bailout, and the details tell the basis of the bailout need once.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/board/vizu_shown.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/deco/vizu_bailout_need.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QTest>

#include <algorithm>

namespace trevanor::tests::outputs_agree_ccr_cave_lines_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The sample rebreather on a 2 300 ft line at 70 ft: the bailout is short of the target, the
/// scrubber, oxygen and diluent reach it.
ostrakel::PlanInput walkedLine() {
    // Metres again for a line measured in feet: 701.04 / 0.3048 = 2300 and 21.336 / 0.3048 = 70.
    // Both tests rest on this plan having a short bailout beside supplies that pass, so other
    // figures can leave them nothing to compare.
    return ostrakel::VizuEdit::simple(ostrakel::PlanInput::sampleCCR(), 4.572, 21.336, 701.04);
}

} // namespace

// The first test calculates the plan directly and checks the severities of the summary lines; the
// second lets a session calculate it and reads the labels of the finished widget.
class OutputsAgreeCcrCaveLinesTest : public QObject {
    Q_OBJECT

private slots:
    void aPassingSupplyIsNoWarningBesideAShortBailout() {
        const ostrakel::tests::ScopedLanguage english("en");
        const auto input = walkedLine();
        ostrakel::Vizu::CalcOptions options;
        options.checks = true;
        const auto result = ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
        QVERIFY(!result.error);
        const auto ccr = ostrakel::VizuSheet::ccrLines(input, result);
        QVERIFY(ccr && !ccr->reachesEnd);
        // The two lists run side by side: passes[i] is the verdict on lines[i], and the loop below
        // indexes both with the same i.
        QCOMPARE(ccr->passes.size(), ccr->lines.size());
        // At least three passing lines and one failing line make sure that the loop meets both
        // severities; with only one kind present, a summary that gave every line the same severity
        // could get through.
        QVERIFY(std::ranges::count(ccr->passes, true) >= 3);
        QVERIFY(std::ranges::count(ccr->passes, false) >= 1);

        VizuShown shown(input, result, std::nullopt, {});
        QVERIFY(shown.track());
        const auto& summary = shown.summary();
        for (std::size_t i = 0; i < ccr->lines.size(); ++i) {
            // Lines are matched by their whole text through the projection, so a supply line
            // reworded in the summary counts as missing. The first entry with that text is the one
            // judged.
            const auto at =
                std::ranges::find(summary, ccr->lines[i], &ostrakel::VizuTrackText::Line::text);
            QVERIFY2(at != summary.end(), ccr->lines[i].c_str());
            // A line that passes must be info even though the plan as a whole falls short; only
            // the line that fails may be a warning.
            const auto wanted = ccr->passes[i] ? ostrakel::WarningSeverity::info
                                               : ostrakel::WarningSeverity::warning;
            QVERIFY2(at->sev == wanted, ccr->lines[i].c_str());
        }
    }

    void theDetailsTellTheBailoutNeedsBasisOnce() {
        const ostrakel::tests::ScopedLanguage english("en");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setTech(walkedLine());
        QVERIFY(waitUntil(
            [&] {
                const auto& vizu = session->vizu();
                return !vizu.vizuBusy() && !vizu.vizuChecking() && vizu.vizuResult() &&
                       vizu.vizuResult()->isFor(session->tech()) && vizu.vizuResult()->bailout;
            },
            workBoundMs));
        VizuResultsView view(*session.store);
        QWidget* card = nullptr;
        // The card is looked up again on each try and kept by the assignment inside the condition.
        // It is a descendant of the view, so the pointer must not be used after the view is gone.
        QVERIFY(QTest::qWaitFor(
            [&] { return (card = view.findChild<QWidget*>("vizuResults.bailout")) != nullptr; },
            workBoundMs));
        const QString basis = QString::fromStdString(
            ostrakel::Vizu::needBasisNote(session->tech().vizu->bailout).text);
        // Waiting for the basis label by its own name lets it arrive later than the card, so the
        // count below is not taken too early.
        QTRY_VERIFY_WITH_TIMEOUT(card->findChild<QLabel*>("vizuResults.bailout.basis"),
                                 workBoundMs);
        const auto labels = card->findChildren<QLabel*>();
        // findChildren goes through nested widgets too, so a repeat anywhere in the card is
        // counted. The match is on the whole label text; a label that only contains the basis
        // among other words is not counted.
        QCOMPARE(std::ranges::count_if(labels,
                                       [&](const QLabel* label) { return label->text() == basis; }),
                 1);
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCcrCaveLinesTest)
} // namespace trevanor::tests::outputs_agree_ccr_cave_lines_test
#include "outputs_agree_ccr_cave_lines_test.moc"
