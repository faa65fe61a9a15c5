// An outside link either opens or leaves its address on the clipboard and says so at the link:
// About, the terms page and the settings' legal links never do nothing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/app_links.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/shell/about_page.hpp"
#include "trevanor/shell/terms_plate.hpp"
#include "trevanor/state/store_kits.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

namespace trevanor::tests::outside_links_test {

constexpr int noBrowser = 25501;
constexpr int noMailProgram = 25502;

QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// Clicks each named link of `root`, as the offscreen desktop opens no address, as one without
/// a browser, and checks what is copied and said.
void clickEach(QWidget& root, const std::vector<std::pair<const char*, QUrl>>& links) {
    for (const auto& [name, url] : links) {
        QToolTip::hideText();
        QApplication::clipboard()->clear();
        auto* link = root.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(link, name);
        QVERIFY2(link->isEnabled(), name);
        link->click();
        const bool mail = url.scheme() == QLatin1String("mailto");
        QCOMPARE(QApplication::clipboard()->text(), mail ? url.path() : url.toString());
        QTRY_COMPARE(QToolTip::text(), catalogue(mail ? noMailProgram : noBrowser));
    }
}

class OutsideLinksTest : public QObject {
    Q_OBJECT
private slots:
    void aLinkThatOpensNothingCopiesAndSaysSo() {
        Folders folders;
        Session session(folders);
        for (const char* language : {"en", "ru"}) {
            session->kits().changeLanguage(language);
            {
                AboutPage about(*session.store, false);
                about.resize(800, 900);
                about.show();
                QVERIFY(QTest::qWaitForWindowExposed(&about));
                clickEach(about, {{"about.terms", AppLinks::terms()},
                                  {"about.privacy", AppLinks::privacy()},
                                  {"about.mail", AppLinks::mail()}});
            }
            {
                TermsPage terms;
                terms.show();
                QVERIFY(QTest::qWaitForWindowExposed(&terms));
                clickEach(terms, {{"terms.privacy", AppLinks::privacy()},
                                  {"terms.mail", AppLinks::mail()}});
            }
            {
                LegalSection legal;
                legal.show();
                QVERIFY(QTest::qWaitForWindowExposed(&legal));
                clickEach(legal, {{"settings.legal.terms", AppLinks::terms()},
                                  {"settings.legal.privacy", AppLinks::privacy()}});
            }
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(OutsideLinksTest)
} // namespace trevanor::tests::outside_links_test

#include "outside_links_test.moc"
