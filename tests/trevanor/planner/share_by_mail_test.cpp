// A share by mail either reaches the mail program or leaves the text on the clipboard and says
// so: the button never does nothing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/mail_share.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/state/store_kits.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QUrlQuery>
#include <QtTest>

namespace trevanor::tests::share_by_mail_test {

constexpr int copiedText = 24700;

// Looks the text up at the time of the call, so an expected message follows the language in force,
// as the Russian pass of the sheet test needs.
QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// Stands in for the mail program while installed.
class MailProgram : public QObject {
    Q_OBJECT
public:
    // The handler holds for the whole process and calls the slot by its name. The destructor has
    // to take it away again, or the test that expects no mail program would find this one.
    MailProgram() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~MailProgram() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The value is fetched still encoded and decoded once. A "%26" in the text therefore becomes "&"
// after the query has been split into items, and "%2B" becomes "+".
QString body(const QUrl& mail) {
    return QUrl::fromPercentEncoding(
        QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyEncoded).toUtf8());
}

class ShareByMailTest : public QObject {
    Q_OBJECT
private slots:
    // Clipboard and tool tip outlive a test, and several checks below rely on their being empty at
    // the start.
    void init() {
        QToolTip::hideText();
        QApplication::clipboard()->clear();
    }

    void reachesTheMailProgramWithTheWholeText() {
        MailProgram mail;
        QWidget from;
        // Space, "&", "=", "+" and the line break all need encoding in an address: a bare "&"
        // would end the body after "Max 40 m ".
        const QString text = QStringLiteral("Max 40 m & 30 min = plan +1\nline two");
        QVERIFY(MailShare::send(&from, QStringLiteral("Reef"), text));
        QCOMPARE(mail.opened.size(), 1);
        // The path of a mailto address is its recipient; it stays empty, for the sender to fill
        // in.
        QVERIFY(mail.opened.front().path().isEmpty());
        QCOMPARE(body(mail.opened.front()), text);
        QVERIFY(QApplication::clipboard()->text().isEmpty());
    }

    void withoutMailProgramCopiesAndSaysSo() {
        // The offscreen desktop opens no address, as a desktop without a mail program.
        QWidget from;
        from.show();
        QVERIFY(!MailShare::send(&from, {}, QStringLiteral("slate text")));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("slate text"));
        QTRY_COMPARE(QToolTip::text(), catalogue(copiedText));
    }

    void sheetButtonsSayWhenNoMailProgramOpens() {
        Folders folders;
        Session session(folders);
        for (const char* language : {"en", "ru"}) {
            // Set before the sheet is built, so that its messages and the expected text are in the
            // same language.
            session->kits().changeLanguage(language);
            SharePlanSheet sheet(*session.store, session->tech(), std::string("SLATE"));
            sheet.show();
            for (const char* name : {"plan.share.sendText", "plan.share.slate"}) {
                // Without this reset the tip and the text left by the first button would satisfy
                // the checks for the second.
                QToolTip::hideText();
                QApplication::clipboard()->clear();
                auto* button = sheet.findChild<QToolButton*>(QString::fromLatin1(name));
                QVERIFY2(button && button->isVisible(), name);
                button->click();
                QTRY_COMPARE(QToolTip::text(), catalogue(copiedText));
                QVERIFY2(!QApplication::clipboard()->text().isEmpty(), name);
            }
            // The slate button was pressed last, so the clipboard holds the slate text handed to
            // the sheet.
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("SLATE"));
        }
        session->kits().changeLanguage("en");
    }

    void sheetSendsTheOfflineMessage() {
        Folders folders;
        Session session(folders);
        MailProgram mail;
        SharePlanSheet sheet(*session.store, session->tech());
        sheet.findChild<QToolButton*>(QStringLiteral("plan.share.sendText"))->click();
        QCOMPARE(mail.opened.size(), 1);
        // The message sent from the sheet carries this marker, and a successful send shows no tip.
        QVERIFY(body(mail.opened.front()).contains(QStringLiteral("TRVAN")));
        QVERIFY(QToolTip::text().isEmpty());
    }
};

TREVANOR_QT_MAIN(ShareByMailTest)
} // namespace trevanor::tests::share_by_mail_test
#include "share_by_mail_test.moc"
