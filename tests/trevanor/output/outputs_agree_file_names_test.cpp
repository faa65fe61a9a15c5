// Every output of one plan proposes its file under one name, each with its own extension: the
// planner's text and slate, their prints, the cave map, the cave slate pages and the guided
// slate, in either unit system and language, for a sample's name, one the diver typed and none.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/cave/vizu_map_body.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace trevanor::tests::outputs_agree_file_names_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

/// The file a save or print dialog open on the screen proposes; empty while there is none.
QString openDialogsFile() {
    // Hidden windows are passed over, as a dismissed dialog can still be among the top-level
    // widgets until it is deleted.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        if (auto* files = qobject_cast<QFileDialog*>(top)) {
            // value(0) gives an empty string when nothing is selected, so a dialog without a
            // proposal reads the same as no dialog and the caller goes on polling.
            return QFileInfo(files->selectedFiles().value(0)).fileName();
        }
        if (auto* print = qobject_cast<QPrintDialog*>(top)) {
            // A print dialog has no file to select, so the document name set on its printer stands
            // for the proposal.
            return print->printer()->docName();
        }
    }
    return {};
}

// Rejects every visible file or print dialog, which ends each as if the diver had cancelled. With
// none open it does nothing, so it can be called again as a cleanup.
void closeOpenDialogs() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() &&
            (qobject_cast<QFileDialog*>(top) || qobject_cast<QPrintDialog*>(top))) {
            qobject_cast<QDialog*>(top)->reject();
        }
    }
}

/// Clicks the button named `name` under `root` and reads the file the dialog it opens
/// proposes, then closes the dialog unanswered; a dialog that blocks the click is read from
/// inside its own event loop.
QString proposedBy(QWidget& root, const char* name) {
    auto* button = root.findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button || !button->isEnabled()) {
        // The bracketed message can't equal an expected file name, so the caller's comparison
        // fails and shows which button was absent or disabled, without waiting for a dialog.
        return QStringLiteral("<no button %1>").arg(QString::fromLatin1(name));
    }
    QString proposed;
    QTimer watch;
    watch.setInterval(10);
    // The timer does the reading because a dialog run with exec() keeps click() from returning;
    // ticks still arrive in its nested event loop. The references captured here are to locals, and
    // the connection ends with the timer when the function returns.
    QObject::connect(&watch, &QTimer::timeout, [&proposed, &watch] {
        proposed = openDialogsFile();
        if (!proposed.isEmpty()) {
            // Stopped before the dialog closes: a later tick would find no dialog and overwrite
            // the name just read with an empty one.
            watch.stop();
            closeOpenDialogs();
        }
    });
    // Has to start before the click, or a blocking dialog would never be read or closed.
    watch.start();
    button->click();
    // For a dialog that blocked the click the name is already there and this returns at once. For
    // one that only opens, this wait runs the events that let the timer fire.
    const bool opened = QTest::qWaitFor([&proposed] { return !proposed.isEmpty(); }, workBoundMs);
    watch.stop();
    // Catches a dialog that is still open when the wait runs out, so that it does not stay on the
    // screen for the next button.
    closeOpenDialogs();
    // A dialog left open would be read as the next button's proposal, so failing to close counts
    // as a failure of its own.
    const bool closed = QTest::qWaitFor([] { return openDialogsFile().isEmpty(); }, workBoundMs);
    if (!opened || !closed) {
        return QStringLiteral("<no dialog from %1, or left open>").arg(name);
    }
    return proposed;
}

} // namespace

// Both tests press the real buttons and compare what the dialogs propose. The first covers the
// planner and cave outputs of one plan, the second the guided slate with a name handed to it.
class OutputsAgreeFileNamesTest : public QObject {
    Q_OBJECT

private slots:
    // Goes through four variants with three plans each, and for each plan through eleven buttons:
    // three on the notes, three on the slate, two on the map and three on the slate pages.
    void everyOutputOfAPlanProposesOneFileName() {
        // The technical planner's text proposed "tre-vanor.txt" and "tre-vanor.pdf", and the cave
        // map "cave.svg", beside a slate and a print named after the plan.
        struct Variant {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            const char* sampleBase;
        };
        // Only the sample's base changes with units and language; the typed and the missing name
        // give the same base in all four variants.
        const Variant variants[] = {
            {"metric en", ostrakel::UnitSystem::metric, "en", "Tx_45_m"},
            {"imperial en", ostrakel::UnitSystem::imperial, "en", "Tx_150_ft"},
            {"metric ru", ostrakel::UnitSystem::metric, "ru", "Tx_45_м"},
            {"imperial ru", ostrakel::UnitSystem::imperial, "ru", "Tx_150_фт"},
        };
        struct Output {
            const char* button;
            const char* extension;
        };
        for (const Variant& v : variants) {
            // Units and language are set before the sample and the session are made, because the
            // expected base of the sample depends on both.
            const ScopedUnits units(v.units);
            const ScopedLanguage language(v.language);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), v.name);
            // One plan with its cave part enabled feeds the technical pane as well as the cave map
            // and pages, so all the outputs can be held to the same name.
            auto sample = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
            auto typed = sample;
            typed.name = "Голубая дыра / 30 m";
            // Print proposed "Trevanor.pdf" for a plan without a name, Save "plan.pdf".
            auto unnamed = sample;
            unnamed.name.clear();
            // In the typed name the blank, slash and blank between the words become a single
            // underscore, while the Cyrillic letters and the "30 m" stay as typed, even under
            // imperial units.
            for (const auto& [plan, base] : {std::pair{sample, QString::fromUtf8(v.sampleBase)},
                                             std::pair{typed, QStringLiteral("Голубая_дыра_30_m")},
                                             std::pair{unnamed, QStringLiteral("plan")}}) {
                const QString what = QString::fromLatin1(v.name) + ", " + base;
                session->setTech(plan);
                QVERIFY2(session.settled(), qPrintable(what));
                // The session is reused for all three plans, so a result may still be the one of
                // the plan before; isFor tells them apart.
                QTRY_VERIFY_WITH_TIMEOUT(session->vizu().vizuResult() &&
                                             session->vizu().vizuResult()->isFor(session->tech()),
                                         workBoundMs);
                // A copy, so the map and the pages below work from one fixed result whatever the
                // store does later.
                const auto result = *session->vizu().vizuResult();
                QVERIFY2(!result.error, qPrintable(what));

                TechResults pane(*session.store);
                pane.resize(1200, 900);
                pane.show();
                pane.setTab(ResultTab::notes);
                QTRY_VERIFY_WITH_TIMEOUT(!pane.notesView()->text().empty(), workBoundMs);
                // The print button is expected to propose a pdf name too, which proposedBy reads
                // from the printer's document name.
                for (const Output& o :
                     {Output{"notesView.saveText", "txt"}, Output{"notesView.savePdf", "pdf"},
                      Output{"tech.print", "pdf"}}) {
                    QCOMPARE(proposedBy(*pane.notesView(), o.button),
                             base + QLatin1Char('.') + QLatin1String(o.extension));
                }
                pane.setTab(ResultTab::slate);
                QTRY_VERIFY_WITH_TIMEOUT(!pane.slateView()->copiedText().empty(), workBoundMs);
                for (const Output& o :
                     {Output{"slateView.savePng", "png"}, Output{"slateView.savePdf", "pdf"},
                      Output{"slate.print", "pdf"}}) {
                    QCOMPARE(proposedBy(*pane.slateView(), o.button),
                             base + QLatin1Char('.') + QLatin1String(o.extension));
                }

                VizuMapBody map(session->tech(), result, std::nullopt);
                map.show();
                // The section drawing is there for every line; a plan view needs a survey.
                if (auto* section = map.findChild<QAbstractButton*>("vizuMapBody.section")) {
                    section->click();
                }
                for (const Output& o :
                     {Output{"vizuMapBody.saveSvg", "svg"}, Output{"vizuMapBody.savePng", "png"}}) {
                    QCOMPARE(proposedBy(map, o.button),
                             base + QLatin1Char('.') + QLatin1String(o.extension));
                }

                VizuSlatePagesView pages(session->tech(), result, true, [](const auto&) {});
                pages.show();
                // The buttons are pressed only once there are pages to save or print.
                QTRY_VERIFY_WITH_TIMEOUT(!pages.pages().empty(), workBoundMs);
                for (const Output& o :
                     {Output{"vizu.slate.pdf", "pdf"}, Output{"vizu.slate.png", "png"},
                      Output{"vizu.slate.print", "pdf"}}) {
                    QCOMPARE(proposedBy(pages, o.button),
                             base + QLatin1Char('.') + QLatin1String(o.extension));
                }
            }
        }
    }

    // The name is passed to the sheet beside the run. An empty one must give "plan" in Russian as
    // well, so the fallback is not translated, and the typed one must give the same base as in the
    // planner test.
    void theGuidedSlateProposesThePlannersFileName() {
        const struct {
            const char* language;
            std::string name;
            const char* base;
        } cases[] = {{"en", "", "plan"},
                     {"ru", "", "plan"},
                     {"ru", "Голубая дыра / 30 m", "Голубая_дыра_30_m"}};
        // One tree serves every case, so only the language and the name differ between them.
        auto tree = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::ocTech);
        tree.answers.depth = 30;
        tree.answers.time = 20;
        for (const auto& c : cases) {
            const ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // The run uses the session's own guided context, made after the language is set, and
            // the sheet then gets both the run and the tree it came from.
            const auto run =
                ostrakel::DuzeduridMapper::run(tree, session->guided().duzedurid().context());
            QVERIFY(!run.result.error);
            PlanSlateSheet sheet(*session.store, run, tree, c.name, {});
            sheet.show();
            for (const char* button : {"plan.slatePdf", "plan.slatePrint"}) {
                // Saving and printing are held to the same pdf name.
                QCOMPARE(proposedBy(sheet, button), QString::fromUtf8(c.base) + ".pdf");
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeFileNamesTest)
} // namespace trevanor::tests::outputs_agree_file_names_test
#include "outputs_agree_file_names_test.moc"
