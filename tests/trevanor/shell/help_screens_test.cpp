// The glossary in its sheet, window and manual page; the tour store; the help rows of settings.
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/help/help_settings_rows.hpp"
#include "trevanor/help/help_tour_store.hpp"
#include "trevanor/help/manual_window.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/defaults.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using trevanor::HelpGlossaryView;
using trevanor::HelpTourStore;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

// Checks the help screens through their object names and the tour store through the settings it
// writes. This helper turns a glossary id into the name of its card, and listedTerms reads the
// names of the cards back from a view, so expected and shown lists can be compared directly. The
// tour store has only static functions, which work on the Defaults passed in, and each test using
// it keeps those in a temporary folder. The last tests reach the same glossary view from the main
// window's menu and launch settings and from the manual.
QString termName(const std::string& id) {
    return QStringLiteral("help.glossary.term.") + QString::fromStdString(id);
}

/// Cards listed by the view, in order.
QStringList listedTerms(HelpGlossaryView& view) {
    // Cards put in a shown list appear once the event loop has run.
    QCoreApplication::processEvents();
    QStringList names;
    // findChildren follows the order of the child objects, so the comparison with the glossary
    // order holds only while the view keeps its cards in that order. isHidden asks whether the
    // card itself was hidden, so cards scrolled out of sight still count.
    for (auto* card : view.findChildren<QWidget*>()) {
        if (card->objectName().startsWith(QStringLiteral("help.glossary.term.")) &&
            !card->isHidden()) {
            names << card->objectName();
        }
    }
    return names;
}

} // namespace

class HelpScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function, so no test inherits another's language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void glossaryListsSearchesAndFollowsRelatedTerms() {
        const auto& catalog = ostrakel::HelpText::Catalog::shared();
        const auto ids = catalog.glossaryIds();
        // Guards the comparisons below, which would also pass with an empty catalog, and the later
        // use of ids.front().
        QVERIFY(ids.size() > 10);
        HelpGlossaryView view;
        view.resize(600, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* empty = view.findChild<QLabel*>("help.glossary.empty");
        QVERIFY(empty);
        // No query, or only punctuation, lists every term in glossary order.
        QStringList all;
        for (const auto& id : ids) {
            all << termName(id);
        }
        QCOMPARE(listedTerms(view), all);
        // Only the size is compared here, as the order was checked just above.
        view.setQuery(QStringLiteral(" ,;/ "));
        QCOMPARE(listedTerms(view).size(), all.size());
        QVERIFY(empty->isHidden());

        // No term may match this query. The label for an empty list has to show up together with
        // the missing cards.
        view.setQuery(QStringLiteral("zzqqxx"));
        QVERIFY(listedTerms(view).isEmpty());
        QVERIFY(!empty->isHidden());

        // A related-term button lists everything again and outlines the related term.
        const auto first = catalog.term(ids.front(), "en");
        QVERIFY(first && !first->see.empty());
        // Searching for the term's own name keeps its card listed while its related-term button is
        // pressed.
        view.setQuery(QString::fromStdString(first->term));
        const auto related = first->see.front();
        // The button's name ends in the id of the term it leads to, not of the card it sits on.
        auto* see = view.findChild<QAbstractButton*>(QStringLiteral("help.glossary.see.") +
                                                     QString::fromStdString(related));
        QVERIFY(see);
        see->click();
        QTRY_COMPARE(view.query(), QString());
        QCOMPARE(view.focus(), std::optional<std::string>(related));
        QCOMPARE(listedTerms(view).size(), all.size());
        // Typing again clears the focus.
        view.setQuery(QStringLiteral("o"));
        QVERIFY(!view.focus());
    }

    void glossaryOpensAtItsInitialTermOnce() {
        const auto ids = ostrakel::HelpText::Catalog::shared().glossaryIds();
        const auto last = ids.back();
        // The last term is chosen because its card lies below the visible part of this small
        // window, so reaching it must move the scroll bar away from 0.
        HelpGlossaryView view(last);
        view.resize(500, 400);
        // The constructor only remembers the initial term; the focus is set when the view is first
        // shown.
        QVERIFY(!view.focus());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.focus(), std::optional<std::string>(last));
        auto* scroll = view.findChild<QScrollArea*>();
        QVERIFY(scroll);
        // Scrolled to the card a moment after showing.
        QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
        // A later appearance keeps the user's place.
        view.setQuery(QStringLiteral("a"));
        // The query has cleared the focus, so a focus after the second show would mean that the
        // initial term was applied again.
        view.hide();
        view.show();
        QVERIFY(!view.focus());
        // An initial id the glossary lacks outlines nothing and does not fail.
        HelpGlossaryView unknown(std::string("no-such-term"));
        unknown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&unknown));
    }

    void tourStoreResetsSkipsAndSuppresses() {
        QTemporaryDir folder;
        trevanor::Defaults defaults(folder.path().toStdString());
        // The notices come from one shared object, so the spy must exist before the first call.
        // Its count runs on through the test: 0 after markSeen, 1 after skipAll and 2 after reset.
        QSignalSpy notes(&HelpTourStore::notices(), &HelpTourStore::resetNote);
        HelpTourStore::markSeen(defaults, "rec");
        QCOMPARE(HelpTourStore::seen(defaults), ostrakel::HelpTours::Seen({"rec"}));
        QCOMPARE(notes.count(), 0);

        // Skipping adds the remaining tours to the one already seen and also sets the coach flag.
        // A tour added to the product has to be added to the expected set below.
        HelpTourStore::skipAll(defaults);
        QCOMPARE(HelpTourStore::seen(defaults),
                 ostrakel::HelpTours::Seen({"rec", "tech.ccr", "tech.oc"}));
        QCOMPARE(defaults.boolValue(HelpTourStore::coachKey), std::optional<bool>(true));
        QCOMPARE(notes.count(), 1);

        HelpTourStore::reset(defaults);
        QVERIFY(HelpTourStore::seen(defaults).empty());
        // Kept as the empty set, not removed.
        QCOMPARE(defaults.textValue(ostrakel::HelpTours::prefKey),
                 std::optional<std::string>("1:"));
        QCOMPARE(defaults.boolValue(HelpTourStore::coachKey), std::optional<bool>(false));
        QCOMPARE(notes.count(), 2);

        // Only "1" resets at launch, and the coach flag is never touched by it.
        for (const auto& [value, removed] :
             {std::pair{"1", true}, std::pair{"0", false}, std::pair{"yes", false}}) {
            // Each round starts from a seen tour and a set coach flag, because the round with "1"
            // removes the stored set. Without this the later rounds would find nothing to keep.
            HelpTourStore::markSeen(defaults, "rec");
            defaults.setBool(HelpTourStore::coachKey, true);
            HelpTourStore::applyLaunchReset(
                defaults, ostrakel::LaunchEnvironment{{"TREVANOR_HELP_TOURS_RESET", value}});
            // A launch reset removes the key altogether, whereas reset above leaves "1:" behind.
            // With "yes" the stored set must still be there.
            QCOMPARE(!defaults.textValue(ostrakel::HelpTours::prefKey).has_value(), removed);
            QCOMPARE(defaults.boolValue(HelpTourStore::coachKey), std::optional<bool>(true));
        }

        using Env = ostrakel::LaunchEnvironment;
        QVERIFY(!HelpTourStore::suppressedBy(Env{}));
        QVERIFY(HelpTourStore::suppressedBy(Env{{"TREVANOR_SCREEN", "tech"}}));
        QVERIFY(!HelpTourStore::suppressedBy(Env{{"TREVANOR_SCREEN", ""}}));
        QVERIFY(HelpTourStore::suppressedBy(Env{{"TREVANOR_NO_SYNC", ""}}));
        // TREVANOR_HELP_TOURS set to "1" wins over both variables that would otherwise suppress
        // the tours.
        QVERIFY(!HelpTourStore::suppressedBy(Env{
            {"TREVANOR_SCREEN", "tech"}, {"TREVANOR_NO_SYNC", "1"}, {"TREVANOR_HELP_TOURS", "1"}}));
    }

    void settingsRowsResetTipsAndOpenTheGlossary() {
        QTemporaryDir folder;
        trevanor::Defaults defaults(folder.path().toStdString());
        // Marks all tours as seen first, so that the button has something to clear.
        HelpTourStore::skipAll(defaults);
        trevanor::HelpSettingsRows rows(defaults);
        rows.show();
        auto* again = rows.findChild<QAbstractButton*>("help.tips.again");
        QVERIFY(again);
        const QString label = QString::fromStdString(ostrakel::HelpText::text("ui.tips_again"));
        QCOMPARE(again->text(), label);
        again->click();
        // The second press must not add a second tick: the label stays one tick and the original
        // text.
        again->click();
        QCOMPARE(again->text(), QStringLiteral("✓ ") + label);
        QVERIFY(HelpTourStore::seen(defaults).empty());

        auto* open = rows.findChild<trevanor::HelpGlossaryButton*>("help.glossary.open");
        QVERIFY(open);
        open->click();
        // The sheet is there as soon as click returns, so opening it must not block until it is
        // closed.
        QVERIFY(open->sheet());
        auto* close = open->sheet()->findChild<QAbstractButton*>("help.glossary.close");
        QVERIFY(close);
        close->click();
        QTRY_VERIFY(!open->sheet());
    }

    void mainWindowOffersOneGlossaryWindowAndTheLaunchSheet() {
        Folders folders;
        Session session(folders);
        {
            // This window has a block of its own and is gone before the second one is built on the
            // same store. With an empty environment no glossary sheet may open by itself.
            trevanor::MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(!window.glossarySheet());
            auto* help = window.menuBar()->findChild<QMenu*>("menu.help");
            QVERIFY(help);
            QStringList order;
            for (auto* action : help->actions()) {
                order << action->objectName();
            }
            // Only the first three entries are fixed; others may follow them in the menu.
            QCOMPARE(order.mid(0, 3),
                     QStringList({"menu.glossary", "menu.tipsAgain", "menu.manual"}));
            window.openGlossary();
            // The second call has to reuse the window that the first one opened.
            window.openGlossary();
            QTRY_COMPARE(window.findChildren<trevanor::HelpGlossaryWindow*>().size(), 1);
        }
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SCREEN", "glossary"}};
        trevanor::MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The sheet is tested for null first, because it may appear only after the window has been
        // shown.
        QTRY_VERIFY(window.glossarySheet() && window.glossarySheet()->isVisible());
    }

    void manualChapterLinksItsTermsAndTheGlossary() {
        trevanor::ManualWindow manual(true);
        manual.show();
        QVERIFY(manual.openChapter("deco"));
        // Terms in code point order, each once, then the whole glossary.
        QStringList links;
        for (auto* b : manual.findChildren<QAbstractButton*>()) {
            if (b->objectName().startsWith(QStringLiteral("manual.term."))) {
                links << b->objectName();
            }
        }
        // The list is exact, so a new term link in this chapter has to be added here at its sorted
        // place.
        QCOMPARE(links, QStringList({"manual.term.buhlmann", "manual.term.ceiling",
                                     "manual.term.gradient_factor", "manual.term.m_value",
                                     "manual.term.vpmb"}));
        manual.findChild<QAbstractButton*>("manual.term.m_value")->click();
        auto* view = manual.findChild<HelpGlossaryView*>();
        QVERIFY(view);
        // A term link opens the glossary inside the manual with that term outlined.
        QTRY_COMPARE(view->focus(), std::optional<std::string>("m_value"));
        manual.findChild<QAbstractButton*>("manual.glossaryBack")->click();
        QTRY_VERIFY(!manual.findChild<HelpGlossaryView*>());
        manual.findChild<QAbstractButton*>("manual.glossary")->click();
        // Looked up anew, since the earlier pointer belonged to the view that the back button
        // removed. Opened from the general link, the glossary outlines no term.
        view = manual.findChild<HelpGlossaryView*>();
        QVERIFY(view);
        QVERIFY(!view->focus());
    }
};

#include "help_screens_test.moc"

namespace trevanor::tests::help_screens_test {

TREVANOR_QT_MAIN(HelpScreensTest)
} // namespace trevanor::tests::help_screens_test
