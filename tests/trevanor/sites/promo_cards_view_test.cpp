// Partner cards: what a card shows, which links it offers, the view and click reports, and
// when the state asks the server for cards.
#include "trevanor/sites/promo_cards_view.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_promos.hpp"

#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/sync/promo_card.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using trevanor::PromoCardsView;
using trevanor::tests::OnlineSession;

namespace {

// Counts from the start of the session, so a later expectation includes earlier reports: two
// views, then two more, is 4. The path and method are tested before the body, so `json()` is only
// called on POSTs below `/v1/promo/`. A report without a `kind` reads as an empty string and
// doesn't match.
std::size_t events(const OnlineSession& session, const std::string& kind) {
    std::size_t n = 0;
    for (const auto& request : session.server.requests()) {
        if (request.method == "POST" && request.path.starts_with("/v1/promo/") &&
            request.json().value("kind", "") == kind) {
            ++n;
        }
    }
    return n;
}

} // namespace

// Each slot that talks to the server builds its own `OnlineSession`, so request counts start at
// zero. The language is shared by the whole process, which is why the last slot puts it back.
class PromoCardsViewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first slot. The "Partner" captions and the `lang=en`
    // query checked below depend on it.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void linksOfferedOnlyForWholeHttpsAddresses() {
        struct Case {
            const char* url;
            bool offered;
        };
        const Case cases[] = {{"https://shop.example.org/deal?x=1", true},
                              {"http://shop.example.org", false},
                              {"HTTPS://shop.example.org", false},
                              {"https://", false},
                              {"", false},
                              {"javascript:alert(1)", false},
                              {"https://exa mple.org", false}};
        for (const auto& c : cases) {
            QVERIFY2(PromoCardsView::link(c.url).has_value() == c.offered, c.url);
        }
    }

    void cardsShowReportAndOpen() {
        OnlineSession session;
        QList<QUrl> opened;
        QWidget host;
        // The callback stands in for the browser and records what would be opened. `view` belongs
        // to `host`, which is declared last and so destroyed first, while `opened` and the session
        // still exist.
        auto* view = new PromoCardsView(*session.store, &host, [&](const QUrl& url) {
            opened << url;
            return true;
        });
        auto* column = new QVBoxLayout(&host);
        column->addWidget(view);
        column->addStretch(1);
        host.show();
        // An empty view hides itself even inside a shown window, so it takes no room in the
        // column.
        QVERIFY(view->isHidden());
        QVERIFY(view->findChildren<QFrame*>().isEmpty());

        // The first card has every field filled and an id with a slash and a space. The second
        // leaves out partner and text and has a plain `http` link, so its optional parts must be
        // missing.
        session->promoCards().setPromos({
            ostrakel::PromoCard{.id = "a/b c",
                                .partner = "Blue Hole Divers",
                                .title = "Cave course",
                                .text = "Ten per cent off",
                                .url = "https://shop.example.org/deal"},
            ostrakel::PromoCard{.id = "p2", .title = "Nitrox fills", .url = "http://plain.example"},
        });
        QVERIFY(view->isVisible());
        auto* first = view->findChild<QFrame*>("promo.card.a/b c");
        auto* second = view->findChild<QFrame*>("promo.card.p2");
        QVERIFY(first && second);
        QCOMPARE(first->findChild<QLabel*>("promo.source")->text(),
                 QStringLiteral("Partner · Blue Hole Divers"));
        QCOMPARE(second->findChild<QLabel*>("promo.source")->text(), QStringLiteral("Partner"));
        QVERIFY(first->findChild<QLabel*>("promo.text"));
        QVERIFY(!second->findChild<QLabel*>("promo.text"));
        QVERIFY(first->findChild<QPushButton*>("promo.open"));
        QVERIFY(!second->findChild<QPushButton*>("promo.open"));
        host.resize(360, 260);
        trevanor::tests::keepShot(&host, "promo");

        // Both report "view", the plain-web card too; the id travels as one path segment.
        QTRY_COMPARE(events(session, "view"), std::size_t(2));
        // `target` keeps the escapes: `a/b c` becomes `a%2Fb%20c`. A bare slash would split the id
        // into two segments and miss the `/event` route.
        bool encoded = false;
        for (const auto& request : session.server.requests()) {
            encoded = encoded || request.target == "/v1/promo/a%2Fb%20c/event";
        }
        QVERIFY(encoded);

        // Showing the cards again counts as a new view: 2 cards times 2 showings gives 4.
        host.hide();
        host.show();
        QTRY_COMPARE(events(session, "view"), std::size_t(4));

        // An undeliverable report holds nothing back.
        session.server.script("POST", "/v1/promo/a/b c/event", {.status = 500, .body = "{}"});
        // The address must be there as soon as `click()` returns, before the report is awaited.
        // The refused report still counts as one click because the server logged the request.
        first->findChild<QPushButton*>("promo.open")->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example.org/deal"))});
        QTRY_COMPARE(events(session, "click"), std::size_t(1));

        session->promoCards().setPromos({});
        QVERIFY(view->isHidden());
    }

    void loadsOncePerLanguageWithinSixHours() {
        OnlineSession session;
        const std::string reply =
            R"({"items": [{"id": "k1", "title": "Cave course", "url": "https://x.example/a"}]})";
        session.server.script("GET", "/v1/promo", {.body = reply}, 3);
        session->promoCards().loadPromo();
        QTRY_COMPARE(session->promoCards().promos().size(), std::size_t(1));
        QCOMPARE(session->promoCards().promos().front().id, std::string("k1"));
        // Same language, just loaded: this call must send nothing.
        session->promoCards().loadPromo();
        // A load it had started would keep the state's background work busy until answered.
        QTRY_VERIFY(!session->detachedBusy());
        QCOMPARE(session.server.count("GET", "/v1/promo"), std::size_t(1));
        QVERIFY(session.server.requests("GET", "/v1/promo").front().target.find("lang=en") !=
                std::string::npos);
        // Changing the language loads by itself, without a call to `loadPromo()`.
        session->kits().changeLanguage("de");
        QTRY_COMPARE(session.server.count("GET", "/v1/promo"), std::size_t(2));
        // English was loaded moments ago, yet it is fetched again: a load in another language in
        // between ends the six-hour pause.
        session->kits().changeLanguage("en");
        QTRY_COMPARE(session.server.count("GET", "/v1/promo"), std::size_t(3));
        ostrakel::I18n::setLanguage("en");
    }
};

#include "promo_cards_view_test.moc"

namespace trevanor::tests::promo_cards_view_test {

TREVANOR_QT_MAIN(PromoCardsViewTest)
} // namespace trevanor::tests::promo_cards_view_test
