// The More page's rows: one height for every row of a title and one line of subtitle, in each
// language, whatever the length of the words.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/shell/more_page.hpp"
#include "trevanor/state/store_kits.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::more_page_test {

// Lays out the More page in English and Russian at one fixed size and compares the finished height
// of the caves and report rows with that of the sites row, so longer words in one language can't
// make a row taller than its neighbours.
class MorePageTest : public QObject {
    Q_OBJECT
private slots:
    void rowsWithOneLineOfSubtitleShareOneHeight() {
        Folders folders;
        Session session(folders);
        for (const char* language : {"en", "ru"}) {
            // Set before the page is built, so its rows take this language's words from the start.
            session->kits().changeLanguage(language);
            QWidget window;
            // The window, declared after the session, is destroyed first and takes its child page
            // with it while the store still exists.
            auto* more = new MorePage(
                *session.store, [](AppSection) {}, false, {}, &window);
            window.resize(1000, 900);
            more->resize(1000, 900);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            settleLayouts();
            auto* sites = more->findChild<QPushButton*>("nav.more.sites");
            QVERIFY(sites);
            for (const char* name : {"nav.more.caves", "nav.more.report"}) {
                auto* row = more->findChild<QPushButton*>(name);
                QVERIFY(row);
                QVERIFY2(row->height() == sites->height(),
                         qPrintable(QStringLiteral("%1 %2: %3 against %4")
                                        .arg(language, name)
                                        .arg(row->height())
                                        .arg(sites->height())));
            }
        }
        // The language is global, so it goes back to English for whatever runs next.
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(MorePageTest)
} // namespace trevanor::tests::more_page_test

#include "more_page_test.moc"
