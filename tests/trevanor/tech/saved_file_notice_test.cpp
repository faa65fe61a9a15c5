// A notice of a file written from the plan on the screen goes with that plan: opened anew,
// another plan would seem to be the one saved.
#include "../state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <functional>
#include <string>

namespace trevanor::tests::saved_file_notice_test {

using namespace trevanor;
using namespace trevanor::tests;

// Runs three changes of plan against three saved files. Each of the nine rounds has its own
// folders and session: a view writes a file, the notice naming it is looked for, the plan is
// changed, and the notices are looked at again. The same round also carries a notice that belongs
// to no plan, which shows that only the right one goes.
class SavedFileNoticeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function, so the notices come in English whatever
    // language was set before.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aSavedFilesNoticeGoesWithItsPlan() {
        // "Saved x.pdf" tells of the plan on the screen; once another plan is opened it would
        // read as said of that one.
        struct Case {
            const char* name;
            std::function<void(Session&)> next;
            bool stays;
        };
        // An edit leaves the plan's id alone, so the written file still belongs to the plan on the
        // screen.
        const auto counted = [](Session& session) {
            auto plan = session->tech();
            plan.levels.front().durationMin += 1;
            session->setTech(plan);
        };
        // The contents stay equal and the id alone is new: a notice that went by comparing
        // contents would wrongly stay.
        const auto another = [](Session& session) {
            auto plan = session->tech();
            plan.id = ostrakel::Uuid::random();
            session->plans().load(plan);
        };
        const Case cases[] = {
            {"new plan", [](Session& session) { session->plans().startNewPlan(); }, false},
            {"another plan opened", another, false},
            {"the same plan edited", counted, true},
        };
        for (const auto& c : cases) {
            for (const char* file : {"ccr-sheet.pdf", "notes.txt", "notes.pdf"}) {
                const QString what = QStringLiteral("%1, %2").arg(c.name, file);
                Folders folders;
                Session session(folders);
                QVERIFY(session.settled());
                // Lowered first, so that showMessage() being true at the end shows it was raised
                // during the round and was still up after the change.
                session->setShowMessage(false);
                session->say(ostrakel::TextId{828}, "other.png");
                const auto path = folders.dir() / file;
                const std::string name(file);
                if (name == "ccr-sheet.pdf") {
                    // The view is gone at the end of this block, so the notice found afterwards
                    // must be held by the store and not by the view that saved the file.
                    SlateView slate(*session.store);
                    slate.setSlate("Tx 45 m", "", false);
                    QVERIFY2(slate.savePdf(path), qPrintable(what));
                } else {
                    NotesView notes(*session.store);
                    notes.setBuilt(true);
                    notes.setText("Tx 45 m", "Tx");
                    QVERIFY2(name == "notes.txt" ? notes.saveText(path) : notes.savePdf(path),
                             qPrintable(what));
                }
                const auto tells = [&](const std::string& text) {
                    // The file name is looked for inside the notice, as the words around it belong
                    // to the interface text.
                    const auto all = session->notices();
                    return std::any_of(all.begin(), all.end(), [&](const std::string& notice) {
                        return notice.find(text) != std::string::npos;
                    });
                };
                // Checked before the change as well, or a notice that was never given would pass
                // for one that has gone.
                QVERIFY2(tells(name), qPrintable(what));
                c.next(session);
                QVERIFY2(tells(name) == c.stays, qPrintable(what));
                // A notice about nothing in particular waits on.
                QVERIFY2(tells("other.png"), qPrintable(what));
                QVERIFY2(session->showMessage(), qPrintable(what));
            }
        }
    }
};

} // namespace trevanor::tests::saved_file_notice_test

TREVANOR_QT_MAIN(trevanor::tests::saved_file_notice_test::SavedFileNoticeTest)
#include "saved_file_notice_test.moc"
