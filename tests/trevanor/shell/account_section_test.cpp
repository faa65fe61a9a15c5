// The settings' account block, the home page's sign-in card and the account alerts of the main
// window, driven by object names against the stand-in account server.
#include "trevanor/shell/account_section.hpp"

#include "trevanor/shell/account_switch_alert.hpp"
#include "trevanor/shell/device_code_sheet.hpp"
#include "trevanor/shell/device_sign_in.hpp"
#include "trevanor/shell/settings_window.hpp"
#include "trevanor/shell/sign_in_nudge_card.hpp"

#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/http_client.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

using trevanor::AccountSection;
using trevanor::SignInNudgeCard;
using trevanor::tests::Folders;
using trevanor::tests::OnlineSession;

namespace {

// Looks through the whole subtree of root, not just its direct children. T may be a base class of
// the real widget, so the blocks can be fetched as QWidget and the unit choices as
// QAbstractButton. A name that isn't found gives null, and the warning then tells which one it
// was.
template <class T> T* child(QWidget& root, const char* name) {
    auto* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        qWarning("missing %s", name);
    }
    return found;
}

/// Answers every request with 503 and keeps the addresses asked for.
class RefusingHttp final : public ostrakel::HttpClient {
public:
    // The request is noted before the answer goes back, so a caller that has seen the failure will
    // also find its address in urls(). The lock allows requests to come from another thread than
    // the test's.
    ostrakel::HttpReply send(const ostrakel::HttpRequest& request) override {
        const std::lock_guard guard(mutex_);
        urls_.push_back(request.url);
        return {503, R"({"detail":"unavailable"})", "application/json"};
    }
    // Hands out a copy made under the lock, so the test can go through it while further requests
    // are still being added.
    std::vector<std::string> urls() const {
        const std::lock_guard guard(mutex_);
        return urls_;
    }

private:
    // Mutable because urls() is const and still has to lock.
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
};

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared. Every test builds
// its own store, but the interface language belongs to the whole process, so a test that changes
// it has to set it back to English. The class lives in a .cpp file, which is why the generated
// .moc is included below it; that include has to follow the file's name.
class AccountSectionTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test, so that all of them start in English
    // whatever the machine's language is.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    // Signing in needs an e-mail and at least one password character; registering needs at least
    // ten. The hint belongs to registering alone and shows only for a password that has been
    // started but is too short, so an empty field gives no hint although the button is off.
    void passwordRules() {
        OnlineSession session;
        QWidget host;
        auto* section = new AccountSection(*session.store, &host);
        // isVisible() is false for any child of a hidden window, so the host has to be shown
        // before visibility can tell the two blocks apart.
        host.show();
        QVERIFY(child<QWidget>(host, "account.signedOut")->isVisible());
        QVERIFY(!child<QWidget>(host, "account.signedIn")->isVisible());
        auto* email = child<QLineEdit>(host, "account.email");
        auto* password = child<QLineEdit>(host, "account.password");
        auto* login = child<QPushButton>(host, "account.login");
        auto* registering = child<QCheckBox>(host, "account.registering");
        auto* hint = child<QLabel>(host, "account.passwordHint");
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        struct Case {
            const char* name;
            const char* email;
            int passwordLength;
            bool registering;
            bool enabled;
            bool hint;
        };
        const Case cases[] = {
            {"empty e-mail", "", 12, false, false, false},
            {"blank e-mail is not trimmed", "   ", 1, false, true, false},
            {"sign-in, empty password", "a@b.c", 0, false, false, false},
            {"sign-in, one character", "a@b.c", 1, false, true, false},
            {"register, empty password", "a@b.c", 0, true, false, false},
            {"register, nine characters", "a@b.c", 9, true, false, true},
            {"register, ten characters", "a@b.c", 10, true, true, false},
        };
        // All cases run on the same widgets, so each also checks that nothing is left over from
        // the one before. The three inputs are set first and the outcome is read once, after the
        // last of them.
        for (const auto& c : cases) {
            registering->setChecked(c.registering);
            email->setText(QString::fromLatin1(c.email));
            password->setText(QString(c.passwordLength, QLatin1Char('x')));
            QVERIFY2(login->isEnabled() == c.enabled, c.name);
            QVERIFY2(hint->isVisible() == c.hint, c.name);
            QVERIFY2(child<QLineEdit>(host, "account.name")->isVisible() == c.registering, c.name);
            // The button's wording follows the check box as well: text 719 while registering, 562
            // for signing in.
            QCOMPARE(login->text(),
                     QString::fromStdString(ostrakel::I18n::text(c.registering ? 719 : 562)));
        }
        Q_UNUSED(section);
    }

    // One pass through the section: a refused password, a good one, the first sync, the automatic
    // sync switch and signing out. Both attempts clear the password field, while the e-mail stays
    // after the refused one so that only the password has to be typed again.
    void signInThenOut() {
        OnlineSession session;
        session.server.addUser("ann@example.org", "ann-password", "Ann");
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        column->addWidget(new AccountSection(*session.store, &host));
        // The settings page goes on below the section.
        auto* below = new QLineEdit(QStringLiteral("EUR"), &host);
        column->addWidget(below);
        host.show();
        host.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks below mean something only after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        auto* email = child<QLineEdit>(host, "account.email");
        auto* password = child<QLineEdit>(host, "account.password");
        email->setText(QStringLiteral("ann@example.org"));
        password->setText(QStringLiteral("wrong"));
        child<QPushButton>(host, "account.login")->click();
        // The answer arrives through the event loop, so this has to keep it turning. The emptied
        // password field is the sign that the attempt is over, and the message is checked only
        // after that.
        QTRY_VERIFY(password->text().isEmpty());
        QCOMPARE(email->text(), QStringLiteral("ann@example.org"));
        // Text 717 takes a reason as its argument. Only the first eight characters are compared,
        // filled in with an empty reason, so the test does not depend on how the reason is worded.
        QVERIFY(session->message().starts_with(ostrakel::I18n::text(717, "").substr(0, 8)));

        password->setText(QStringLiteral("ann-password"));
        // click() from code does not move the focus as a real mouse press may, so it is set by
        // hand. The point is that the focused button sits in the block that signing in hides.
        child<QPushButton>(host, "account.login")->setFocus();
        child<QPushButton>(host, "account.login")->click();
        QTRY_VERIFY(child<QWidget>(host, "account.signedIn")->isVisible());
        // The focus stays in the section instead of passing to the field below.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(host, "account.autoSync"));
        QVERIFY(password->text().isEmpty());
        QCOMPARE(child<QLabel>(host, "account.who")->text(),
                 QString::fromStdString(ostrakel::I18n::text(712, "ann@example.org")));
        // The last-sync line shows once the sync the sign-in starts has run, not before (how far
        // that sync got by now depends on the machine's speed).
        auto* lastSync = child<QLabel>(host, "account.lastSync");
        QCOMPARE(lastSync->isVisible(), session->sync().syncAccount().lastSyncAt.has_value());
        trevanor::tests::keepShot(&host, "account-signed-in");
        // Both halves are needed: "not busy" alone would also hold before the sync has started,
        // and the time of the last sync says nothing about one still running.
        QTRY_VERIFY(!session->sync().syncBusy() &&
                    session->sync().syncAccount().lastSyncAt.has_value());
        QTRY_VERIFY(lastSync->isVisible());

        auto* autoSync = child<QCheckBox>(host, "account.autoSync");
        QVERIFY(autoSync->isChecked());
        autoSync->click();
        // The setting is held twice, in the published account that the widgets read and in the
        // sync client's own account. One click has to reach both, and without a turn of the event
        // loop in between.
        QVERIFY(!session->sync().syncAccount().syncOnLaunch);
        QVERIFY(!session->sync().client().account().syncOnLaunch);

        child<QPushButton>(host, "account.signOut")->setFocus();
        child<QPushButton>(host, "account.signOut")->click();
        // Signing out takes effect within the click, so this and the checks after it do not wait.
        QVERIFY(!session->sync().syncAccount().isSignedIn());
        QVERIFY(child<QWidget>(host, "account.signedOut")->isVisible());
        // The cast is there because QCOMPARE wants both sides to have the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(email));
        // A line edit selects its whole text when the focus reaches it as if by Tab, which is how
        // Qt passes on the focus of a widget being hidden. A selection here would show that the
        // focus had been through this field, even if it moved on afterwards.
        QVERIFY(!below->hasSelectedText());
    }

    void signingInOrOutKeepsTheSettingsPageWhereItWas() {
        // The section inside the scrolling settings page, more settings below it: the focus that
        // leaves the hidden block must not scroll the page to the next field.
        OnlineSession session;
        session.server.addUser("ann@example.org", "ann-password", "Ann");
        QScrollArea page;
        page.setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* above = new QWidget(content);
        above->setMinimumHeight(300);
        column->addWidget(above);
        column->addWidget(new AccountSection(*session.store, content));
        column->addWidget(new QLineEdit(QStringLiteral("EUR"), content));
        auto* more = new QWidget(content);
        // Together with the 300 above, this makes the content far taller than the 400 of the
        // window, so there is room to scroll in both directions around the section.
        more->setMinimumHeight(900);
        column->addWidget(more);
        // The scroll area becomes the owner of the content and, through it, of the widgets above.
        page.setWidget(content);
        page.resize(600, 400);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* login = child<QPushButton>(*content, "account.login");
        page.ensureWidgetVisible(login);
        QCoreApplication::processEvents();
        const int at = page.verticalScrollBar()->value();
        // Makes sure the page really has been scrolled, so the later comparisons are about a place
        // in the middle of it and not about its top.
        QVERIFY(at > 0);
        child<QLineEdit>(*content, "account.email")->setText(QStringLiteral("ann@example.org"));
        child<QLineEdit>(*content, "account.password")->setText(QStringLiteral("ann-password"));
        login->setFocus();
        login->click();
        QTRY_VERIFY(child<QWidget>(*content, "account.signedIn")->isVisible());
        // Lets waiting layout and scroll events run first; compared right away, a jump of the page
        // could still be on its way.
        QCoreApplication::processEvents();
        QCOMPARE(page.verticalScrollBar()->value(), at);
        // The sync started by signing in should be finished before signing out, so that the second
        // half measures only what signing out does to the page.
        QTRY_VERIFY(!session->sync().syncBusy());
        child<QPushButton>(*content, "account.signOut")->setFocus();
        child<QPushButton>(*content, "account.signOut")->click();
        QVERIFY(child<QWidget>(*content, "account.signedOut")->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(page.verticalScrollBar()->value(), at);
    }

    void aFailedSignInLeavesThePageAndTheFocusWhereTheyWere() {
        // Without a reachable server the pressed button went grey, the focus fell to the next
        // field of the settings page (its text selected) and the page scrolled to it.
        for (const char* button : {"account.code", "account.web"}) {
            // Declared before the store that keeps its files there, so it is destroyed after it.
            Folders folders;
            trevanor::Defaults defaults(trevanor::Defaults::configFolder());
            trevanor::Store store(trevanor::Store::Setup{
                .dir = folders.dir(),
                .defaults = defaults,
                .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"}},
                .http = std::make_shared<RefusingHttp>(),
                .secrets =
                    std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "t.secret")});
            QScrollArea page;
            page.setWidgetResizable(true);
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            auto* above = new QWidget(content);
            above->setFixedHeight(300);
            column->addWidget(above);
            auto* section = new AccountSection(store, content);
            column->addWidget(section);
            auto* below = new QLineEdit(QStringLiteral("EUR"), content);
            column->addWidget(below);
            auto* more = new QWidget(content);
            more->setMinimumHeight(900);
            column->addWidget(more);
            page.setWidget(content);
            page.resize(600, 400);
            page.show();
            page.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page));
            auto* pressed = child<QPushButton>(*content, button);
            page.ensureWidgetVisible(pressed);
            QCoreApplication::processEvents();
            const int at = page.verticalScrollBar()->value();
            // Measured against the page and not against the content, so it changes both when the
            // page scrolls and when the layout above the button grows.
            const QPoint where = pressed->mapTo(&page, QPoint());
            pressed->setFocus();
            pressed->click();
            QTRY_VERIFY2(!section->signIn().running(), button);
            QCoreApplication::processEvents();
            QVERIFY2(page.verticalScrollBar()->value() == at, button);
            // Laid out again once the words are in, the button is still where it was.
            QTRY_COMPARE(pressed->mapTo(&page, QPoint()), where);
            QVERIFY2(QApplication::focusWidget() == pressed, button);
            QVERIFY2(!below->hasSelectedText(), button);
            // Why it failed is said under the button pressed, as the window's notice says it.
            auto* note = child<QLabel>(*content, "account.signInNote");
            QVERIFY2(!store.message().empty(), button);
            QVERIFY2(note->text().toStdString() == store.message(), button);
            QVERIFY2(note->isVisible() && note->y() > pressed->y(), button);
            // A new attempt starts with the old reason gone.
            pressed->click();
            // Checked straight after the click, before the event loop has turned: the old reason
            // has to go when the attempt starts, not when its answer arrives.
            QVERIFY2(note->text().isEmpty(), button);
            // The second attempt is waited for too, because the next pass of the loop takes the
            // page and the store down.
            QTRY_VERIFY2(!section->signIn().running(), button);
        }
    }

    // Deleting takes two steps. Cancelling the question must leave the server untouched, and only
    // the confirming button sends the request, which also ends the sign-in here.
    void deletionAsksFirst() {
        OnlineSession session;
        session.server.addUser("bo@example.org", "bo-password", "Bo");
        session->sync().client().login("bo@example.org", "bo-password", "test");
        // The login above went straight to the sync client. Publishing brings its account over to
        // the copy that the section reads, so it has to come before the section is built.
        session->sync().publishSyncAccount();
        QWidget host;
        auto* section = new AccountSection(*session.store, &host);
        host.show();
        child<QPushButton>(host, "account.delete")->click();
        QTRY_VERIFY(section->deleteConfirmation());
        trevanor::tests::keepShot(section->deleteConfirmation(), "account-delete-confirm");
        child<QPushButton>(*section->deleteConfirmation(), "account.deleteConfirm.cancel")->click();
        QTRY_VERIFY(!section->deleteConfirmation());
        // Gives work that is still queued a chance to run, so a deletion request sent by mistake
        // would be counted below.
        QCoreApplication::processEvents();
        QCOMPARE(session.server.count("DELETE", "/v1/me"), std::size_t(0));
        QVERIFY(session.server.hasUser("bo@example.org"));

        child<QPushButton>(host, "account.delete")->click();
        QTRY_VERIFY(section->deleteConfirmation());
        child<QPushButton>(*section->deleteConfirmation(), "account.deleteConfirm.delete")->click();
        QTRY_VERIFY(!session->sync().syncAccount().isSignedIn());
        QVERIFY(!session.server.hasUser("bo@example.org"));
        QCOMPARE(session->message(), ostrakel::I18n::text(788));
    }

    // The apply button is on whenever the text in the field differs from the stored address,
    // character by character. The Return key in the field does the same as the button.
    void serverAddress() {
        OnlineSession session;
        session.server.addUser("cy@example.org", "cy-password", "Cy");
        session->sync().client().login("cy@example.org", "cy-password", "test");
        session->sync().publishSyncAccount();
        QWidget host;
        new AccountSection(*session.store, &host);
        host.show();
        auto* server = child<QLineEdit>(host, "account.server");
        auto* apply = child<QPushButton>(host, "account.server.apply");
        const auto base = QString::fromStdString(session.server.baseUrl());
        QCOMPARE(server->text(), base);
        QVERIFY(!apply->isEnabled());

        // The same address with a trailing "/" is stored without it and keeps the account.
        server->setText(base + QLatin1Char('/'));
        QVERIFY(apply->isEnabled());
        apply->click();
        QCOMPARE(session->sync().syncAccount().server, session.server.baseUrl());
        QVERIFY(session->sync().syncAccount().isSignedIn());
        // The stored address has lost its "/" but the field keeps what was typed, so the two still
        // differ and the button stays on.
        QVERIFY(apply->isEnabled());
        QCOMPARE(server->text(), base + QLatin1Char('/'));

        // Another address signs out.
        server->setText(QStringLiteral("http://127.0.0.1:9"));
        QTest::keyClick(server, Qt::Key_Return);
        QCOMPARE(session->sync().syncAccount().server, std::string("http://127.0.0.1:9"));
        QVERIFY(!session->sync().syncAccount().isSignedIn());
        // This address is stored exactly as typed, so field and account agree again and there is
        // nothing left to apply.
        QVERIFY(!apply->isEnabled());
    }

    void firstShowingStoresTheDefaultServer() {
        OnlineSession session;
        // Starts from an account without an address. It is published before the section exists, so
        // the address found later can only come from building and showing the section.
        session->sync().client().setServer("");
        session->sync().publishSyncAccount();
        QVERIFY(session->sync().syncAccount().server.empty());
        QWidget host;
        new AccountSection(*session.store, &host);
        host.show();
        const auto fallback = std::string(ostrakel::BuildInfo::defaultServer());
        QCOMPARE(child<QLineEdit>(host, "account.server")->text().toStdString(), fallback);
        // The default is not just displayed: it is written to the account, so a sign-in started
        // next has an address to go to.
        QCOMPARE(session->sync().syncAccount().server, fallback);
        QVERIFY(child<QPushButton>(host, "account.code")->isEnabled());
    }

    void codeSignInFromTheSection() {
        // The short poll interval lets the store notice the approval on the server quickly, so the
        // waits below stay short.
        OnlineSession session(trevanor::StoreTiming{.devicePoll = std::chrono::milliseconds(30)});
        session.server.addUser("di@example.org", "di-password", "Di");
        QWidget host;
        auto* section = new AccountSection(*session.store, &host);
        host.show();
        child<QPushButton>(host, "account.code")->click();
        // The button goes grey within the click, before the server has answered, which keeps a
        // second sign-in from being started beside the first.
        QVERIFY(!child<QPushButton>(host, "account.code")->isEnabled());
        QTRY_VERIFY(section->signIn().sheet());
        const auto code =
            section->signIn().sheet()->findChild<QLabel*>("device.code")->text().toStdString();
        session.server.approveDevice(code, "di@example.org");
        QTRY_VERIFY(session->sync().syncAccount().isSignedIn());
        // Being signed in, the end of the run and the closing of the sheet are waited for one by
        // one, since they need not happen in the same turn of the event loop.
        QTRY_VERIFY(!section->signIn().running());
        QTRY_VERIFY(!section->signIn().sheet());
        QVERIFY(child<QWidget>(host, "account.signedIn")->isVisible());
    }

    void signInCard() {
        OnlineSession session(trevanor::StoreTiming{.devicePoll = std::chrono::milliseconds(30)});
        session.server.addUser("ed@example.org", "ed-password", "Ed");
        QWidget host;
        bool settingsAsked = false;
        auto* card = new SignInNudgeCard(
            *session.store, [&] { settingsAsked = true; }, &host);
        host.resize(640, 200);
        host.show();
        QVERIFY(card->isVisible());
        trevanor::tests::keepShot(card, "sign-in-card");
        child<QPushButton>(host, "home.signIn.settings")->click();
        QVERIFY(settingsAsked);

        child<QPushButton>(host, "home.signIn.code")->click();
        // Both ways of signing in share one run, so starting with the code also turns off the web
        // button.
        QVERIFY(!child<QPushButton>(host, "home.signIn.web")->isEnabled());
        QTRY_VERIFY(card->signIn().sheet());
        // Cancelling the sheet ends the sign-in.
        card->signIn().sheet()->findChild<QPushButton*>("device.cancel")->click();
        QTRY_VERIFY(!card->signIn().running());
        QTRY_VERIFY(child<QPushButton>(host, "home.signIn.web")->isEnabled());
        QVERIFY(!session->sync().syncAccount().isSignedIn());

        child<QPushButton>(host, "home.signIn.code")->click();
        QTRY_VERIFY(card->signIn().sheet());
        const auto code =
            card->signIn().sheet()->findChild<QLabel*>("device.code")->text().toStdString();
        session.server.approveDevice(code, "ed@example.org");
        QTRY_VERIFY(session->sync().syncAccount().isSignedIn());
        QTRY_VERIFY(!card->isVisible());
        // Signed out, the card comes back until it is closed; closed, it stays away.
        session->account().signOut();
        QVERIFY(card->isVisible());
        child<QToolButton>(host, "home.signIn.close")->click();
        QVERIFY(!card->isVisible());
        // Closing the card is remembered both in the account state and in the defaults under its
        // own key; signing out alone would bring the card back.
        QVERIFY(session->account().signInNudgeHidden());
        QCOMPARE(session->defaults().boolValue("signInNudgeHidden"), std::optional<bool>(true));
    }

    void cardWithoutServerUsesTheDefault() {
        Folders folders;
        trevanor::Defaults defaults(trevanor::Defaults::configFolder());
        // Kept in a variable of its own because the test reads the recorded addresses after the
        // store has been given the same object.
        auto http = std::make_shared<RefusingHttp>();
        trevanor::Store store(trevanor::Store::Setup{
            .dir = folders.dir(),
            .defaults = defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"}},
            .http = http,
            .secrets = std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "t.secret")});
        QVERIFY(store.sync().syncAccount().server.empty());
        QWidget host;
        // No action is given for the settings button, which this test does not press.
        auto* card = new SignInNudgeCard(store, {}, &host);
        host.show();
        child<QPushButton>(host, "home.signIn.web")->click();
        const auto fallback = std::string(ostrakel::BuildInfo::defaultServer());
        // The default address is stored within the click, so it is already in place for the first
        // request.
        QCOMPARE(store.sync().syncAccount().server, fallback);
        QTRY_VERIFY(!card->signIn().running());
        const auto urls = http->urls();
        QVERIFY(!urls.empty());
        // Only the first address matters. It shows that the web button, too, begins with the
        // device start call, and that the call goes to the address just stored.
        QCOMPARE(urls.front(), fallback + "/v1/auth/device/start");
    }

    void cardHiddenInTheIsolatedBuild() {
        Folders folders;
        trevanor::tests::Session session(folders);
        QWidget host;
        auto* card = new SignInNudgeCard(*session.store, {}, &host);
        host.show();
        // Rules out the other reason for a missing card: nobody is signed in, and it stays hidden
        // all the same.
        QVERIFY(!session->sync().syncAccount().isSignedIn());
        QVERIFY(!card->isVisible());
    }

    void switchAlertAnswers() {
        struct Case {
            const char* name;
            const char* button; ///< none: closed with Escape
            bool signedIn;
            bool pending;
            std::size_t saved;
        };
        // One plan is saved before the accounts change. Merging keeps it and wiping leaves none,
        // both staying signed in; cancelling signs out and keeps it. Escape answers nothing: the
        // plan and the sign-in stay, and the decision remains pending.
        const Case cases[] = {
            {"merge", "alert.accountSwitch.merge", true, false, 1},
            {"wipe", "alert.accountSwitch.wipe", true, false, 0},
            {"cancel", "alert.accountSwitch.cancel", false, false, 1},
            {"escape", nullptr, true, true, 1},
        };
        for (const auto& c : cases) {
            OnlineSession session;
            session.server.addUser("fa@example.org", "fa-password", "Fa");
            session.server.addUser("gu@example.org", "gu-password", "Gu");
            // The order makes the conflict: one user signs in and out, a plan is saved on this
            // device, then another user signs in. The store then asks what should become of the
            // data already here.
            session->sync().client().login("fa@example.org", "fa-password", "test");
            session->account().signOut();
            session->plans().saveCurrent();
            bool done = false;
            session->account().login("gu@example.org", "gu-password", false, {},
                                     [&] { done = true; });
            // The callback writes to a local variable, so the test must not leave this pass before
            // it has run. The prompt is looked at only after that.
            QTRY_VERIFY(done);
            QVERIFY2(session->account().switchPrompt(), c.name);
            QWidget host;
            host.show();
            auto* alert = new trevanor::AccountSwitchAlert(*session.store, &host);
            // The alert deletes itself once it is closed, so the pointer must not be used after
            // the answer below.
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
            if (std::string_view(c.name) == "merge") {
                trevanor::tests::keepShot(alert, "account-switch");
            }
            // Read before answering, because every answer clears the prompt. That there is one was
            // checked above.
            QCOMPARE(child<QLabel>(*alert, "alert.accountSwitch.text")->text().toStdString(),
                     *session->account().switchPrompt());
            if (c.button) {
                child<QPushButton>(*alert, c.button)->click();
            } else {
                QTest::keyClick(alert, Qt::Key_Escape);
            }
            // The prompt goes away after Escape as well; what stays open in that case is only the
            // account's pending flag, checked two lines on.
            QVERIFY2(!session->account().switchPrompt(), c.name);
            QVERIFY2(session->sync().syncAccount().isSignedIn() == c.signedIn, c.name);
            QVERIFY2(session->sync().syncAccount().pendingSwitchDecision == c.pending, c.name);
            QVERIFY2(session->saved().size() == c.saved, c.name);
        }
    }

    void settingsFollowALanguageChangeWhileOpen() {
        ostrakel::I18n::setLanguage("en");
        OnlineSession session;
        trevanor::SettingsWindow window(*session.store, false);
        window.show();
        // Looks the group up afresh on each call, since changing the language rebuilds the page
        // and a pointer kept from before would be to a widget that is going away.
        const auto groupTitle = [&window] {
            return child<QGroupBox>(window, "settings.account")->title();
        };
        QCOMPARE(groupTitle(), QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{707})));
        const QString english = groupTitle();
        session->kits().changeLanguage("ru");
        // Widgets given to deleteLater() stay in the tree under their old names until this event
        // is handled. Without it the search by name could still find the group in the old
        // language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(groupTitle(), QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{707})));
        // Guards against a comparison that proves nothing: if both languages had the same title,
        // the check above would pass without any change on screen.
        QVERIFY(groupTitle() != english);
        QCOMPARE(window.windowTitle(),
                 QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{400})));
        // The language is shared by the whole process, so the tests that follow need it back.
        session->kits().changeLanguage("en");
    }

    void settingsChooseTheUnitSystem() {
        OnlineSession session;
        trevanor::SettingsWindow window(*session.store, false);
        window.show();
        child<QAbstractButton>(window, "settings.units.1")->click();
        QVERIFY(session->kits().units() == ostrakel::UnitSystem::imperial);
        // Clears away the replaced widgets, so that the search for the metric choice further down
        // finds the one now in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            // Built in imperial units, the metric choice still names the metric units.
            trevanor::SettingsWindow imperial(*session.store, false);
            const QString metricChoice =
                child<QAbstractButton>(imperial, "settings.units.0")->text();
            QVERIFY2(metricChoice.contains("bar") && !metricChoice.contains("psi"),
                     qPrintable(metricChoice));
        }
        // Back to metric from the first window, which has stayed open through the change to
        // imperial and must still respond.
        child<QAbstractButton>(window, "settings.units.0")->click();
        QVERIFY(session->kits().units() == ostrakel::UnitSystem::metric);
    }

    /// Pictures for looking at by eye (TREVANOR_TEST_SHOTS), in English and German.
    void screens() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            OnlineSession session;
            {
                trevanor::SettingsWindow window(*session.store, false);
                window.show();
                trevanor::tests::keepShot(&window,
                                          (std::string("settings-signed-out-") + language).c_str());
                // Registering with the five letters of "short" is below the ten needed, so this
                // picture has the hint and the disabled button in it.
                child<QCheckBox>(window, "account.registering")->setChecked(true);
                child<QLineEdit>(window, "account.password")->setText(QStringLiteral("short"));
                trevanor::tests::keepShot(
                    &window, (std::string("settings-registering-") + language).c_str());
            }
            session.server.addUser("hu@example.org", "hu-password", "Hu");
            session->sync().client().login("hu@example.org", "hu-password", "test");
            // A fixed time stands in for a real sync, so the last-sync line is there without
            // waiting for one. It is set in the client first and reaches the window through the
            // publishing below.
            session->sync().client().update([](ostrakel::SyncAccount& a) {
                a.lastSyncAt = ostrakel::Date::fromSecondsSince1970(1.76e9);
            });
            session->sync().publishSyncAccount();
            trevanor::SettingsWindow window(*session.store, false);
            window.show();
            trevanor::tests::keepShot(&window,
                                      (std::string("settings-signed-in-") + language).c_str());
            QVERIFY(child<QLabel>(window, "account.lastSync")->isVisible());
            // The card shows only while nobody is signed in, so the account has to go before its
            // picture is taken.
            session->account().signOut();
            QWidget host;
            host.resize(760, 200);
            auto* card = new SignInNudgeCard(*session.store, {}, &host);
            // The host has no layout, so the card is placed by hand, with a margin of 10 around
            // it.
            card->setGeometry(10, 10, 740, 180);
            host.show();
            trevanor::tests::keepShot(&host, (std::string("sign-in-card-") + language).c_str());
        }
        // Puts back the language the other tests count on, after the last pass left it at German.
        ostrakel::I18n::setLanguage("en");
    }
};

#include "account_section_test.moc"

namespace trevanor::tests::account_section_test {

TREVANOR_QT_MAIN(AccountSectionTest)
} // namespace trevanor::tests::account_section_test
