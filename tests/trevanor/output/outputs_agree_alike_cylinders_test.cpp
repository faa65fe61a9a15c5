// Cylinders alike in gas, size and fill are one counted entry on every output of a plan: its
// notes, slate and My plans row name "2 × EAN50 7 L" as its gas lines do; and a rebreather's
// diluent total in its notes is the volume its cylinder's line reads used.
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QTest>

#include <string>

namespace trevanor::tests::outputs_agree_alike_cylinders_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using namespace outputs_agree_fixture;

namespace {

// One combination of units and language that a plan is checked under. The name serves only to
// identify the failing pass in messages.
struct Variant {
    const char* name;
    ostrakel::UnitSystem units;
    const char* language;
};

// Expected strings are built inside each pass, after its units and language are set, so a new
// entry here needs no wording of its own in the tests.
constexpr Variant variants[] = {{"metric en", ostrakel::UnitSystem::metric, "en"},
                                {"imperial en", ostrakel::UnitSystem::imperial, "en"},
                                {"metric ru", ostrakel::UnitSystem::metric, "ru"}};

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping matches count too: "aa" is found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

// Both tests compute a plan through a session, then look in the displayed text for strings built
// by the shared text helpers. They check that outputs agree with one another, so a change of
// wording in a helper does not by itself break them.
class OutputsAgreeAlikeCylindersTest : public QObject {
    Q_OBJECT

private slots:
    void twoAlikeCylindersAreOneCountedEntryOnEveryOutput() {
        // The notes' header read "EAN50 7 L 200 bar · EAN50 7 L 200 bar" and My plans
        // "Tx21/35 · EAN50 · EAN50" for the plan whose gas lines said "2 × EAN50 7 L".
        for (const auto& v : variants) {
            // Both guards have to be in force before the expected strings and the views are made,
            // since the two sides are compared as text.
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            auto plan = ostrakel::PlanInput::sampleTech();
            // Dropping the third cylinder leaves indices 0 and 1, and the copy added below becomes
            // the third again. For a std::vector this erase also keeps room for that push_back, so
            // the deco reference is still valid when the expected names are built from it.
            plan.cylinders.erase(plan.cylinders.begin() + 2);
            auto& deco = plan.cylinders[1];
            deco.volumeL = 7;
            auto twin = deco;
            // Only the id differs between the two cylinders, so gas, size and fill stay alike and
            // the pair has to be merged into one entry.
            twin.id = ostrakel::Uuid::random();
            plan.cylinders.push_back(twin);

            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->setTech(plan);
            QVERIFY2(session.settled(), v.name);
            QVERIFY2(!session->plans().result().error, v.name);

            const std::string gas = ostrakel::GasWords::shown(deco.gas.name());
            // In the metric case named is "2 × EAN50 7 L" and once is "EAN50 7 L". The shorter
            // text sits inside the longer one, which the counts below rely on.
            const std::string counted = ostrakel::SetName::counted(2, gas);
            const std::string named = counted + " " + ostrakel::SetName::of(deco);
            const std::string once = gas + " " + ostrakel::SetName::of(deco);
            const auto label = [&](const char* output, const std::string& text) {
                return QStringLiteral("%1, %2: %3")
                    .arg(v.name, output, QString::fromStdString(text));
            };

            TechResults pane(*session.store);
            pane.setTab(ResultTab::notes);
            const std::string notes = pane.notesView()->text();
            QVERIFY2(notes.find(named) != std::string::npos, qPrintable(label("notes", notes)));
            // Each counted entry also contains the uncounted text, so equal counts mean that no
            // cylinder is listed on its own. One "2 × EAN50 7 L" beside a stray "EAN50 7 L" would
            // give 2 against 1 and fail.
            QVERIFY2(occurrences(notes, once) == occurrences(notes, named),
                     qPrintable(label("notes", notes)));
            pane.setTab(ResultTab::slate);
            const std::string slate = pane.slateView()->copiedText();
            QVERIFY2(slate.find(named) != std::string::npos, qPrintable(label("slate", slate)));
            QVERIFY2(occurrences(slate, once) == occurrences(slate, named),
                     qPrintable(label("slate", slate)));

            // This row is checked for the count and gas without a size. The gas name must then
            // occur exactly once, so "EAN50 · EAN50" fails and "2 × EAN50" passes.
            const std::string row = SavedPlansView::gasesText(session->tech()).toStdString();
            QVERIFY2(row.find(counted) != std::string::npos, qPrintable(label("my plans", row)));
            QVERIFY2(occurrences(row, gas) == 1, qPrintable(label("my plans", row)));
        }
    }

    void theDiluentTotalIsWhatItsCylinderReadsUsed() {
        // "42 bar used" stood beside "Diluent used: 82 L" for one 2 L cylinder: 82 L in it is
        // 41 bar.
        for (const auto& v : variants) {
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            // One bar is 2, 5.5 or 11.1 L in these sizes, so a pressure and a volume rounded
            // separately can drift apart. In the 2 L cylinder 42 bar would be 84 L, not 82 L.
            for (const double volumeL : {2.0, 5.5, 11.1}) {
                auto plan = ostrakel::PlanInput::sampleCCR();
                plan.cylinders[0].volumeL = volumeL;
                Folders folders;
                Session session(folders);
                QVERIFY(session.settled());
                session->setTech(plan);
                QVERIFY2(session.settled(), v.name);
                const auto& result = session->plans().result();
                QVERIFY2(!result.error, v.name);
                const auto rows = ostrakel::GasRemaining::rows(
                    session->tech(), result, ostrakel::GasRemaining::Scenario::plan);
                // The row is found by its cylinder index, not its position in the list. Index 0 is
                // the cylinder whose volume was set above.
                const auto diluent = std::find_if(rows.begin(), rows.end(),
                                                  [](const auto& r) { return r.index == 0; });
                QVERIFY2(diluent != rows.end(), v.name);
                const auto total = ostrakel::GasRemaining::diluentUsedText(session->tech(), result);
                QVERIFY2(total, v.name);

                TechResults pane(*session.store);
                pane.setTab(ResultTab::notes);
                const std::string notes = pane.notesView()->text();
                // The whole translated line is searched for, because the bare figure could also
                // turn up elsewhere in the notes.
                const std::string line =
                    ostrakel::I18n::text(ostrakel::WetNotesText::diluent, *total);
                QVERIFY2(notes.find(line) != std::string::npos,
                         qPrintable(QString::fromStdString(line + "\n" + notes)));
                // The pressure comes from the same row as the used text below, which ties the bar
                // figure in the notes to the volume total.
                QVERIFY2(notes.find(ostrakel::GasRemaining::usedBarText(*diluent)) !=
                             std::string::npos,
                         qPrintable(QString::fromStdString(notes)));
                // The gas-left line gives the same use with its volume.
                const std::string used = ostrakel::GasRemaining::usedText(*diluent);
                QVERIFY2(used.find(*total) != std::string::npos,
                         qPrintable(QString::fromStdString(used + " / " + *total)));
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeAlikeCylindersTest)
} // namespace trevanor::tests::outputs_agree_alike_cylinders_test
#include "outputs_agree_alike_cylinders_test.moc"
