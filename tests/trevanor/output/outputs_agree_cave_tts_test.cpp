// The guided cave result's times to surface on its slate: the one from the target its tile gives
// and the one from the exit its time line and table give, each named, in every unit system.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/guided/plan_summary_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QTest>

#include <string>

namespace trevanor::tests::outputs_agree_cave_tts_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

bool hasLine(const std::string& text, const std::string& line) {
    const auto at = text.find(line);
    return at != std::string::npos && (at == 0 || text[at - 1] == '\n') &&
           (at + line.size() == text.size() || text[at + line.size()] == '\n');
}

} // namespace

class OutputsAgreeCaveTtsTest : public QObject {
    Q_OBJECT

private slots:
    void theSlateNamesBothTimesToSurfaceTheResultGives() {
        // 30 m for 50 min: the tile read "TTS from the target 49:10", the slate and its print
        // only "Time to surface 23:50", the time from the exit.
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
            auto& model = session->guided().duzedurid();
            model.selectBranch(ProvMode::vizu, ostrakel::GasBranch::calc);
            model.setCalcPick(ProvMode::vizu, ostrakel::CalcPick::reserve);
            const auto run = computed(*session.store, ProvMode::vizu, 30, 50);
            QVERIFY2(run && run->vizu && !run->vizu->error && !run->vizu->through, c.name);
            const auto shown = ostrakel::VizuTimePresentation::shown(run->vizu->times);
            QVERIFY2(shown, c.name);
            // The fixture has a way back: the two times differ.
            QVERIFY2(shown->fromTargetSec() != shown->afterExitSec, c.name);

            const auto tile = PlanSummaryText::tiles(run->summary, ProvMode::vizu, false)[1];
            const auto tree = model.shownTree(ProvMode::vizu);
            auto plan = run->input;
            plan.name = ostrakel::PlanCodes::planName(tree, model.context(),
                                                      std::string_view(c.language) == "ru");
            const auto slate = PlanSummaryText::slate(*run, tree, plan, {});
            const std::string fromTarget =
                ostrakel::VizuTimePresentation::remainingLine(*run->vizu, false);
            // The slate's line is the tile's title and figure, and the time line's way back.
            QVERIFY2(hasLine(slate, fromTarget),
                     qPrintable(QString::fromStdString(fromTarget + "\n" + slate)));
            QVERIFY2(fromTarget.find(tile.title) != std::string::npos &&
                         fromTarget.find(tile.value) != std::string::npos,
                     qPrintable(QString::fromStdString(tile.title + " " + tile.value + " / " +
                                                       fromTarget)));
            QCOMPARE(tile.value, ostrakel::PlanFormatter::clockText(shown->fromTargetSec(), 0));
            // The time from the exit keeps its own name on the table's foot.
            const std::string fromExit =
                ostrakel::I18n::text(ostrakel::SlateText::caveTotals,
                                     ostrakel::PlanFormatter::secondsClock(shown->afterExitSec),
                                     std::string("\x01"), std::string());
            QVERIFY2(slate.find(fromExit.substr(0, fromExit.find('\x01'))) != std::string::npos,
                     qPrintable(QString::fromStdString(slate)));
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeCaveTtsTest)
} // namespace trevanor::tests::outputs_agree_cave_tts_test
#include "outputs_agree_cave_tts_test.moc"
