// The profile window's tabs and guard, and the personal data tab's draft.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/profile/personal_tab.hpp"
#include "trevanor/profile/profile_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace trevanor::tests::profile_view_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The box is searched for by object name below the view, and the result is null while none exists.
// The tests call this again at each step instead of keeping a pointer, since a click that answers
// the question may end the life of that box.
QMessageBox* leaveDialog(ProfileView& view) {
    return view.findChild<QMessageBox*>(QStringLiteral("profile.leaveDialog"));
}

} // namespace

// The tests that need a store build a Folders, then a Session on it, then the widget on
// session.store. The reverse order of destruction takes the widget down before the store it was
// given. Widgets are reached by object name, so renaming one in the profile window makes a lookup
// here give null. Results are read both from the widgets and from the session, because a field can
// show a value that was never saved.
class ProfileViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function. The language is set because some texts
    // compared below depend on it. The variable is cleared because one test sets it for the whole
    // process, and a later view would then open on the certifications tab instead of the personal
    // one.
    void init() {
        ostrakel::I18n::setLanguage("en");
        qunsetenv("TREVANOR_PROFILE_TAB");
    }

    // A value has to equal a tab's name to the letter. Another case, a trailing space or an empty
    // value is no error and gives the personal tab.
    void launchValueNamesTheTabExactly() {
        struct Case {
            const char* value;
            ProfileView::Tab tab;
        };
        const Case cases[] = {
            {"certifications", ProfileView::Tab::certifications},
            {"Certifications", ProfileView::Tab::personal},
            {"certifications ", ProfileView::Tab::personal},
            {"", ProfileView::Tab::personal},
            {"insurance", ProfileView::Tab::insurance},
            {"equipment", ProfileView::Tab::equipment},
            {"Insurance", ProfileView::Tab::personal},
        };
        for (const auto& c : cases) {
            QCOMPARE(ProfileView::initialTab(c.value), c.tab);
        }
        Folders folders;
        Session session(folders);
        // The variable is set before the view is built, as the constructor is what has to pick it
        // up: the tab is read straight after, with no call in between.
        qputenv("TREVANOR_PROFILE_TAB", "certifications");
        ProfileView view(*session.store);
        QCOMPARE(view.tab(), ProfileView::Tab::certifications);
    }

    // One view goes through the three answers in turn: cancel, save and discard. Each part starts
    // from the state that the one before it left, so the order matters: the discard goes back to
    // the "Anna" that the save stored.
    void guardAsksBeforeLeavingUnsavedData() {
        Folders folders;
        Session session(folders);
        ProfileView view(*session.store);
        // isVisible() is true only when the parents are shown as well. In a hidden view the check
        // of the unsaved label after typing would fail whatever the tab did.
        view.show();
        auto* name = view.findChild<QLineEdit*>(QStringLiteral("profile.personal.name"));
        auto* unsaved = view.findChild<QLabel*>(QStringLiteral("profile.unsaved"));
        QVERIFY(!unsaved->isVisible());
        QTest::keyClicks(name, QStringLiteral("Anna"));
        QVERIFY(unsaved->isVisible());

        // With a changed draft choose() opens the question and leaves the tab as it is. The move
        // is made, or dropped, when a button of the box is clicked.
        view.choose(ProfileView::Tab::certifications);
        QCOMPARE(view.tab(), ProfileView::Tab::personal);
        leaveDialog(view)
            ->findChild<QAbstractButton*>(QStringLiteral("profile.leaveDialog.cancel"))
            ->click();
        QCOMPARE(view.tab(), ProfileView::Tab::personal);
        QVERIFY(view.personal()->dirty());

        // Save writes the draft to the store and then makes the move that was asked for. The name
        // label in the window's header is checked too, as it has to follow the stored profile
        // without the view being rebuilt.
        view.choose(ProfileView::Tab::certifications);
        leaveDialog(view)
            ->findChild<QAbstractButton*>(QStringLiteral("profile.leaveDialog.save"))
            ->click();
        QCOMPARE(view.tab(), ProfileView::Tab::certifications);
        QCOMPARE(session->profile().name, std::string("Anna"));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("profile.name"))->text(),
                 QStringLiteral("Anna"));

        view.choose(ProfileView::Tab::personal);
        // The field found at the start is used again here, so the personal tab has to survive a
        // change of tab and back.
        name->setText(QStringLiteral("Boris"));
        view.choose(ProfileView::Tab::certifications);
        QTRY_VERIFY(leaveDialog(view) != nullptr);
        leaveDialog(view)
            ->findChild<QAbstractButton*>(QStringLiteral("profile.leaveDialog.discard"))
            ->click();
        // Discard also makes the move, but the store keeps "Anna" and the field goes back from
        // "Boris" to "Anna".
        QCOMPARE(view.tab(), ProfileView::Tab::certifications);
        QCOMPARE(session->profile().name, std::string("Anna"));
        QCOMPARE(name->text(), QStringLiteral("Anna"));
    }

    void leavingTheSectionAsksOnlyForADraftThatCannotBeSaved() {
        Folders folders;
        Session session(folders);
        ProfileView view(*session.store);
        int asked = 0;
        bool answer = false;
        // The callback stands in for the dialog, so confirmLeave() gives its result at once and
        // the questions can be counted. It captures by reference: setting answer further down
        // changes the next reply without a new callback.
        view.setLeaveQuestion([&] {
            ++asked;
            return answer;
        });
        QVERIFY(view.confirmLeave()); // nothing typed
        auto* name = view.findChild<QLineEdit*>(QStringLiteral("profile.personal.name"));
        name->setText(QStringLiteral("Anna"));
        QVERIFY(view.confirmLeave()); // valid: kept as the tab goes
        QCOMPARE(asked, 0);
        // 121 letters is one over the longest name that can be saved, so confirmLeave() can't keep
        // this draft quietly as it did "Anna" and has to ask.
        name->setText(QString(121, QLatin1Char('a')));
        QVERIFY(!view.confirmLeave());
        QCOMPARE(asked, 1);
        QVERIFY(view.personal()->dirty());
        // After a yes the draft is dropped and dirty() turns false. After the no above it was
        // still there for the diver to shorten.
        answer = true;
        QVERIFY(view.confirmLeave());
        QVERIFY(!view.personal()->dirty());
    }

    // The limit is tried on both sides: 120 letters can be saved and 121 cannot. The dialog's save
    // button has to follow the same rule as the tab's own, or leaving would be a way to store a
    // name the tab refuses.
    void tooLongDraftCannotBeSavedByTheDialog() {
        Folders folders;
        Session session(folders);
        ProfileView view(*session.store);
        auto* name = view.findChild<QLineEdit*>(QStringLiteral("profile.personal.name"));
        auto* save = view.findChild<QPushButton*>(QStringLiteral("profile.personal.save"));
        name->setText(QString(121, QLatin1Char('a')));
        QVERIFY(!save->isEnabled());
        name->setText(QString(120, QLatin1Char('a')));
        QVERIFY(save->isEnabled());
        name->setText(QString(121, QLatin1Char('a')));
        view.choose(ProfileView::Tab::certifications);
        auto* keep = leaveDialog(view)->findChild<QAbstractButton*>(
            QStringLiteral("profile.leaveDialog.save"));
        QVERIFY(!keep->isEnabled());
        leaveDialog(view)
            ->findChild<QAbstractButton*>(QStringLiteral("profile.leaveDialog.cancel"))
            ->click();
        QVERIFY(session->profile().name.empty());
    }

    void certLinkSelectsTheCardsTabAndOpensTheCard() {
        Folders folders;
        // The file is written before the Session is built, so that the card is there when the
        // store starts. Its id is in upper case and the link below has it in lower case: the match
        // has to ignore case.
        folders.write("certifications.json",
                      "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"level\":\"Nitrox\"}]");
        Session session(folders);
        // A link of another kind is already waiting when the view is built. It must not move the
        // view off the personal tab.
        session->links().setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::plan, "x"});
        ProfileView view(*session.store);
        QCOMPARE(view.tab(), ProfileView::Tab::personal);
        // This link arrives while the view is open and takes effect within the call: tab and
        // editor are checked with no event loop between. The link is then cleared, so that it
        // can't open the card a second time.
        session->links().setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::cert,
                                                           "6f9619ff-8b86-d011-b42d-00c04fc964ff"});
        QCOMPARE(view.tab(), ProfileView::Tab::certifications);
        QVERIFY(view.certifications()->editor() != nullptr);
        QVERIFY(!session->links().pendingLink());
    }

    void personalTabSavesOnlyWhatWasEdited() {
        Folders folders;
        Session session(folders);
        ostrakel::DiverProfile stored;
        stored.name = "Anna";
        stored.phone = "1";
        session->certCards().saveProfile(stored);
        // The tab is built while the phone is "1". The store moves on to "2" below, so a save of
        // everything the tab read at the start would put the old number back.
        PersonalTab tab(*session.store);
        // A sync changes the phone while the tab is open.
        auto synced = session->profile();
        synced.phone = "2";
        session->certCards().saveProfile(synced);
        tab.findChild<QLineEdit*>(QStringLiteral("profile.personal.bloodType"))
            ->setText(QStringLiteral("0+"));
        auto* birth = tab.findChild<QCheckBox*>(QStringLiteral("profile.personal.hasBirth"));
        // With no birth date stored the box is unticked and the date field rests on 1970. Ticking
        // the box alone is an edit, even when the date is left as it stands.
        QVERIFY(!birth->isChecked());
        QCOMPARE(tab.findChild<QDateEdit*>(QStringLiteral("profile.personal.birth"))->date().year(),
                 1970);
        birth->setChecked(true);
        QVERIFY(tab.dirty());
        birth->setChecked(false);
        tab.findChild<QLineEdit*>(QStringLiteral("profile.personal.bloodType"))->setText(QString());
        QVERIFY(!tab.dirty()); // typing the old values back clears the mark
        tab.findChild<QLineEdit*>(QStringLiteral("profile.personal.bloodType"))
            ->setText(QStringLiteral("0+"));
        // The blood type is the one field that differs from what the tab was opened with, so it is
        // written and the synced phone "2" stays.
        tab.save();
        QCOMPARE(session->profile().bloodType, std::string("0+"));
        QCOMPARE(session->profile().phone, std::string("2"));
        QCOMPARE(session->message(), ostrakel::I18n::text(737));
    }

    void aDateBuiltAfterALanguageSwitchIsInTheNewLanguage() {
        Folders folders;
        Session session(folders);
        // A widget with no locale of its own takes its parent's. A tab that set none would show
        // its date in the format of this window and not in that of the language switched to.
        QWidget window; // made in English, as the main window is at start
        session->kits().changeLanguage("ru");
        auto* tab = new PersonalTab(*session.store, &window);
        auto* birth = tab->findChild<QDateEdit*>(QStringLiteral("profile.personal.birth"));
        QCOMPARE(birth->text(), QStringLiteral("01.01.1970"));
        session->kits().changeLanguage("en");
        delete tab;
        tab = new PersonalTab(*session.store, &window);
        birth = tab->findChild<QDateEdit*>(QStringLiteral("profile.personal.birth"));
        QCOMPARE(birth->text(), QStringLiteral("01/01/1970"));
    }

    // Spaces, brackets, dashes and letters are dropped, a leading plus is kept, and digits of
    // other scripts become ASCII ones. Four digits are too few for a link and give nullopt; five
    // are enough.
    void telephoneLinks() {
        struct Case {
            QString typed;
            std::optional<QString> url;
        };
        const Case cases[] = {
            {QStringLiteral("+7 (495) 123-45-67"), QStringLiteral("tel:+74951234567")},
            {QStringLiteral("12 3 4"), std::nullopt},
            {QStringLiteral("call me 12345"), QStringLiteral("tel:12345")},
            {QString(), std::nullopt},
            {QStringLiteral("\u0661\u0662\u0663\u0664\u0665"), QStringLiteral("tel:12345")},
        };
        for (const auto& c : cases) {
            QCOMPARE(telURL(c.typed), c.url);
        }
    }

    void returnOnAFocusedApplySaves() {
        // In the window as the diver has it, keys and all: Return on Apply applies, with no
        // question on the way and the diver left on the page.
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 800);
        window.show();
        window.activateWindow();
        // A widget reports focus only in the active window, so the hasFocus() checks below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.navigate([](Navigation& nav) { nav.setSection(AppSection::profile); });
        QLineEdit* name = nullptr;
        QTRY_VERIFY(
            (name = window.findChild<QLineEdit*>(QStringLiteral("profile.personal.name"))) &&
            name->isVisible());
        auto* save = window.findChild<QPushButton*>(QStringLiteral("profile.personal.save"));
        QVERIFY(save);
        // The main Return key and the keypad's Enter are separate key codes. Each pass types
        // another name, so that the second one has a change to save and the button comes on again.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            const QString typed =
                key == Qt::Key_Return ? QStringLiteral("Anna") : QStringLiteral("Bea");
            name->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(name->hasFocus());
            name->selectAll();
            QTest::keyClicks(name, typed);
            // The button has to be enabled before it is given focus, since a disabled widget
            // doesn't take it and the key would then have no effect.
            QTRY_VERIFY(save->isEnabled());
            save->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(save->hasFocus());
            QTest::keyClick(save, static_cast<Qt::Key>(key));
            QTRY_COMPARE(session->profile().name, typed.toStdString());
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY(window.findChild<QMessageBox*>() == nullptr);
            QVERIFY(name->isVisible());
        }
    }
};

TREVANOR_QT_MAIN(ProfileViewTest)
} // namespace trevanor::tests::profile_view_test
#include "profile_view_test.moc"
