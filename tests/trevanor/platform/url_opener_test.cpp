// Only addresses that are safe to hand to the desktop leave the application.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/platform/url_opener.hpp"

#include "trevanor/controls/app_links.hpp"

#include <QUrlQuery>
#include <QtTest>

namespace trevanor::tests::url_opener_test {

class UrlOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void safeAddresses() {
        struct Case {
            const char* url;
            bool safe;
        };
        const Case cases[] = {
            {"https://trevanor.org/releases", true},
            {"http://trevanor.org/releases", false},
            {"http://127.0.0.1:8080/x", true},
            {"http://localhost/x", true},
            {"https://user:secret@trevanor.org/", false},
            {"file:///etc/passwd", false},
            {"javascript:alert(1)", false},
            {"trevanor://log/1", false},
            {"mailto:feedback@trevanor.org?subject=Trevanor", true},
            {"mailto:", false},
            {"mailto:?", false},
            {"mailto:?body=Dive%20plan", true},
            {"mailto:?subject=Plan&body=Max%2040%20m", true},
            {"javascript:alert(1)?body=x", false},
            {"file:///etc/passwd?body=x", false},
            {"data:text/html,<b>x</b>", false},
            {"", false},
            {"https://", false},
            {"tel:+201005550142", true},
            {"tel:0655550101", true},
            {"tel:+", false},
            {"tel:", false},
            {"tel:+20 100", false},
            {"tel:123;phone-context=evil", false},
            {"tel:123?x=1", false},
        };
        for (const auto& c : cases) {
            QVERIFY2(trevanor::isSafeExternalAddress(QUrl(QString::fromLatin1(c.url))) == c.safe,
                     c.url);
        }
        QVERIFY(!trevanor::openExternal(QUrl(QStringLiteral("file:///etc/passwd"))));
    }

    void applicationLinks() {
        const QUrl mail = trevanor::AppLinks::mail();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject")),
                 QStringLiteral("Trevanor"));
        QVERIFY(trevanor::AppLinks::terms().path().endsWith(QStringLiteral("/terms.html")));
        QVERIFY(trevanor::AppLinks::privacy().path().endsWith(QStringLiteral("/privacy.html")));
        for (const auto& url : {mail, trevanor::AppLinks::terms(), trevanor::AppLinks::privacy()}) {
            QVERIFY2(trevanor::isSafeExternalAddress(url), qPrintable(url.toString()));
        }
    }
};

TREVANOR_QT_MAIN(UrlOpenerTest)
} // namespace trevanor::tests::url_opener_test
#include "url_opener_test.moc"
