// The device-code sign-in: the sheet's copy, open, cancel and close rules, and the sign-in
// from the More page against the stand-in server, with a second press ignored.
#include "trevanor/shell/device_code_sheet.hpp"

#include "trevanor/shell/more_page.hpp"
#include "trevanor/state/store_sync.hpp"

#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using trevanor::DeviceCodeSheet;
using trevanor::tests::OnlineSession;

// Drives the sheet first on its own, with a lambda that records opened addresses and a counter for
// cancels, and then through the row on the More page. Account changes reach the sheet in two
// steps: the client logs in or signs out, then publishSyncAccount announces the new state, so both
// calls are needed in that order. The server's request counts show how many sign-ins were really
// started. Each test builds its own session, so accounts and counts do not carry over. Widgets are
// looked up by object name, which makes those names part of what is tested.
class DeviceCodeSheetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void copiesAtOnceAndCancelsOnce() {
        OnlineSession session;
        int cancelled = 0;
        QList<QUrl> opened;
        QWidget host;
        host.show();
        // The host owns the sheet as its parent. It is declared after the counter and the list, so
        // it goes first at the end of the test and takes the sheet with it while the captured
        // locals still exist.
        auto* sheet = new DeviceCodeSheet(
            *session.store, QStringLiteral("ABCD-1234"),
            QStringLiteral("https://example.org/device"), [&] { ++cancelled; }, &host,
            [&](const QUrl& url) {
                opened << url;
                return true;
            });
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABCD-1234"));
        QVERIFY(sheet->findChild<QLabel*>("device.copied")->isVisible());
        trevanor::tests::keepShot(sheet, "device");

        // The clipboard already holds the code from opening the sheet, so it is overwritten first.
        // Otherwise the Copy shortcut would pass even if it did nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::keySequence(sheet, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABCD-1234"));

        sheet->findChild<QPushButton*>("device.open")->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/device"))});

        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(cancelled, 1);
        // Escape has already rejected the sheet and counted one cancel. A further reject on the
        // hidden sheet must leave the count at 1.
        sheet->reject();
        QCOMPARE(cancelled, 1);
    }

    void badAddressesOpenNothing() {
        OnlineSession session;
        for (const auto* url : {"", "not an address", "https://", "://x"}) {
            int opened = 0;
            DeviceCodeSheet sheet(*session.store, QStringLiteral("C"), QString::fromUtf8(url), {},
                                  nullptr, [&](const QUrl&) { return ++opened > 0; });
            sheet.openPage();
            QVERIFY2(opened == 0, url);
        }
    }

    void onlyAChangeToSignedInCloses() {
        OnlineSession session;
        session.server.addUser("ann@example.org", "secret-pass", "Ann");
        session->sync().client().login("ann@example.org", "secret-pass", "test");
        session->sync().publishSyncAccount();
        QVERIFY(session->sync().syncAccount().isSignedIn());
        int cancelled = 0;
        // The account is already signed in when the sheet is made. Publishing that same state
        // again must not close it, and neither must the change to signed out; only the later login
        // does.
        DeviceCodeSheet sheet(*session.store, QStringLiteral("C"), QString(), [&] { ++cancelled; });
        sheet.open();
        session->sync().publishSyncAccount();
        QVERIFY(sheet.isVisible());
        session->sync().client().signOut();
        session->sync().publishSyncAccount();
        QVERIFY(sheet.isVisible());
        session->sync().client().login("ann@example.org", "secret-pass", "test");
        session->sync().publishSyncAccount();
        // Checked without waiting, so the sheet has to close within the publishSyncAccount call.
        // It ends as accepted, and the cancel callback stays unused.
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(cancelled, 0);
    }

    void signInFromTheMorePage() {
        // Polling every 50 milliseconds lets the approval be noticed well within the time the QTRY
        // macros wait.
        OnlineSession session(trevanor::StoreTiming{.devicePoll = std::chrono::milliseconds(50)});
        session.server.addUser("bo@example.org", "secret-pass", "Bo");
        QWidget window;
        auto* more = new trevanor::MorePage(
            *session.store, [](trevanor::AppSection) {}, false, {}, &window);
        window.show();
        auto* row = more->findChild<QPushButton*>("nav.more.devices");
        QVERIFY(row);
        row->click();
        QTRY_VERIFY(window.findChild<DeviceCodeSheet*>("device.sheet"));
        // A second press while the sign-in runs starts nothing more.
        row->click();
        row->click();
        auto* sheet = window.findChild<DeviceCodeSheet*>("device.sheet");
        // The sheet appears before its code does. Once the label has text the start request has
        // been answered, so the count below covers all three presses.
        QTRY_VERIFY(!sheet->findChild<QLabel*>("device.code")->text().isEmpty());
        QCOMPARE(session.server.count("POST", "/v1/auth/device/start"), std::size_t(1));
        // The server issued this code, so approving the text read from the label also proves that
        // the sheet shows the right one.
        const auto code = sheet->findChild<QLabel*>("device.code")->text().toStdString();
        session.server.approveDevice(code, "bo@example.org");
        QTRY_VERIFY(session->sync().syncAccount().isSignedIn());
        QTRY_VERIFY(!more->deviceLoginRunning());
        // Waits until the sheet is gone from the window, not just hidden, because findChild also
        // finds hidden widgets.
        QTRY_VERIFY(!window.findChild<DeviceCodeSheet*>("device.sheet"));
        QCOMPARE(session->message(), ostrakel::I18n::text(712, "bo@example.org"));

        // Cancelling stops the polling; the next press starts afresh.
        session->sync().client().signOut();
        // Publishes the signed-out state before the next press, so the sign-in below starts
        // without an account.
        session->sync().publishSyncAccount();
        row->click();
        QTRY_VERIFY(window.findChild<DeviceCodeSheet*>("device.sheet"));
        window.findChild<DeviceCodeSheet*>("device.sheet")
            ->findChild<QPushButton*>("device.cancel")
            ->click();
        QTRY_VERIFY(!more->deviceLoginRunning());
        // The sign-in's worker ends only once it has stopped asking: a loop that went on polling
        // would keep the state busy until the code expired.
        QTRY_VERIFY(!session->sync().syncBusy());
        QVERIFY(!session->sync().syncAccount().isSignedIn());
        // Taken as a baseline, since the earlier sign-ins in this test have already been counted.
        // The next press must add exactly one.
        const auto starts = session.server.count("POST", "/v1/auth/device/start");
        row->click();
        QTRY_COMPARE(session.server.count("POST", "/v1/auth/device/start"), starts + 1);
    }
};

#include "device_code_sheet_test.moc"

namespace trevanor::tests::device_code_sheet_test {

TREVANOR_QT_MAIN(DeviceCodeSheetTest)
} // namespace trevanor::tests::device_code_sheet_test
