// The main window's header over the planner: it names the circuit of the plan shown.
#include "trevanor/shell/main_window.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>

namespace trevanor::tests::main_window_title_test {

using ostrakel::VizuKits::Kit;

namespace {

// Looks the id up at the moment of the call, in the language then set, so the same two ids give
// the expected title in English and in Russian.
QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{id}));
}

} // namespace

class MainWindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void thePlannersTitleFollowsTheKit() {
        // The walk switched a rebreather cave plan to sidemount on the gear step: the step said
        // "Open circuit" under a header that still read "Rebreather (CCR)".
        constexpr int ocTitle = 928;
        constexpr int ccrTitle = 116;
        struct Case {
            const char* section;
            Kit kit;
            int title;
        };
        // Both directions are covered: two rows go to an open-circuit kit and one to the
        // rebreather. Side and back expect the same id, 928, because the title depends on the
        // circuit and not on how the cylinders are worn.
        const Case cases[] = {
            {"ccr", Kit::side, ocTitle},
            {"ccr", Kit::back, ocTitle},
            {"tech", Kit::ccr, ccrTitle},
        };
        for (const char* language : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage scoped(language);
            for (const Case& c : cases) {
                const QByteArray name = QByteArray(language) + " " + c.section;
                // Each case gets its own folders and session, so a plan switched by one row can't
                // be the starting plan of the next. The window is declared last and so is
                // destroyed before the session whose store it was given.
                Folders folders;
                Session session(folders);
                session->kits().changeLanguage(language);
                MainWindow window({.store = *session.store,
                                   .env = {{"TREVANOR_SECTION", c.section}},
                                   .isolated = true});
                window.show();
                auto* title = window.findChild<QLabel*>("nav.title");
                QVERIFY2(title, name);
                // The starting circuit is read from the plan instead of being assumed from the
                // section. Waiting for the matching title first means the last check sees the
                // header follow the edit, not merely hold a right value from the start.
                const bool ccr = session->tech().isCCR();
                QTRY_COMPARE(title->text(), text(ccr ? ccrTitle : ocTitle));

                session->setTech(
                    ostrakel::VizuKits::apply(ostrakel::VizuEdit::enable(session->tech()), c.kit));
                QVERIFY2(session.settled(), name);
                // Checks the plan before the label: a failure here means the kit didn't change the
                // circuit, one on the next line that the header didn't follow it.
                QCOMPARE(session->tech().isCCR(), c.kit == Kit::ccr);
                QTRY_COMPARE(title->text(), text(c.title));
            }
        }
    }
};

TREVANOR_QT_MAIN(MainWindowTitleTest)
} // namespace trevanor::tests::main_window_title_test
#include "main_window_title_test.moc"
