// The community cave card helpers, proposals screen and contribution sheets against the
// stand-in account server.
#include "tests/trevanor/shell/online_store_fixture.hpp"

#include "trevanor/cards/vizu_card_proposals_screen.hpp"
#include "trevanor/cards/vizu_card_sheets.hpp"
#include "trevanor/cards/vizu_card_summary_row.hpp"
#include "trevanor/cards/vizu_card_support.hpp"

#include "ostrakel/community/vizu_card_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/text/i18n.hpp"

#include <nlohmann/json.hpp>

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace trevanor;
namespace Text = ostrakel::VizuCardText;

namespace {

std::string t(int id) {
    return ostrakel::I18n::text(id);
}

nlohmann::json fixtureCards() {
    std::ifstream in(TREVANOR_CARD_FIXTURE);
    return nlohmann::json::parse(in);
}

template <class A, class B> bool same(const A& a, const B& b) {
    return a == b;
}

template <class W> W* find(QWidget* root, const char* name) {
    return root->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

class VizuCardScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tests::OnlineSession> session;

    void signIn() {
        session->server.addUser("ann@example.org", "ann-password", "Ann");
        bool finished = false;
        session->store->syncLogin("ann@example.org", "ann-password", false, {},
                                  [&] { finished = true; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!session->store->syncBusy(), 10000);
        QVERIFY(session->store->cardContributions());
    }

private slots:
    void init() {
        ostrakel::I18n::setLanguage(qEnvironmentVariable("TREVANOR_TEST_LANG", "en").toStdString());
        session = std::make_unique<tests::OnlineSession>();
        for (const auto& card : fixtureCards()) {
            session->server.putCard(card);
        }
    }
    void cleanup() { session.reset(); }

    void siteOfACard() {
        ostrakel::VizuCard card;
        card.name = "Card name";
        card.maxDepthM = 40;
        card.water = ostrakel::VizuWater::halocline;
        card.site.region = std::string(130, 'r');
        card.site.siteId = "3F0A7C7E-2B7C-4C41-9A53-8F5F3B1F2D10";
        card.site.osmId = "node:1";
        auto site = VizuCardSites::site(card, std::nullopt);
        QVERIFY(same(site.name, std::string("Card name")));
        QVERIFY(same(site.id.lowercaseText(), std::string("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10")));
        QVERIFY(same(site.source, ostrakel::SiteSource::user));
        QVERIFY(site.notes.empty());
        QVERIFY(same(site.region.size(), std::size_t(120)));
        QVERIFY(same(site.water, ostrakel::WaterType::fresh));
        QVERIFY(same(site.type, ostrakel::SiteType::vizu));

        card.site.siteId = "not-a-uuid";
        card.site.wikidataId = "Q42";
        site = VizuCardSites::site(card, std::nullopt);
        QVERIFY(same(site.id, ostrakel::PublicSites::stableID("osm:node:1")));
        QVERIFY(same(site.source, ostrakel::SiteSource::osm));
        QVERIFY(same(site.notes, std::string("osm:node:1")));

        ostrakel::DiveSite known;
        known.name = "Mine";
        known.maxDepthM = 5;
        QVERIFY(same(VizuCardSites::site(card, known), known));
    }

    void errorTextsAndDays() {
        using ostrakel::SyncError;
        const auto of = [](auto error) {
            return VizuCardErrors::text(std::make_exception_ptr(error));
        };
        QVERIFY(same(of(SyncError::http(401, "invalid_token")), t(Text::signIn)));
        QVERIFY(same(of(SyncError(SyncError::Kind::notSignedIn)), t(Text::signIn)));
        QVERIFY(same(of(SyncError(SyncError::Kind::decoding)), t(Text::offline)));
        QVERIFY(same(of(SyncError::http(503, "")), ostrakel::I18n::text(Text::errServer, "503")));
        QVERIFY(same(of(SyncError::http(422, "no_changes")), t(Text::errNoChanges)));
        QVERIFY(same(of(std::runtime_error("timeout")), t(Text::offline)));
        QVERIFY(same(VizuCardDates::string(QDate(987, 3, 4)), std::string("0987-03-04")));
        QVERIFY(same(VizuCardDates::string(QDate(2025, 11, 30)), std::string("2025-11-30")));
    }

    void summaryRowLines() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::VizuCardSummary summary;
        summary.id = "Card01abc";
        summary.name = "Dos Ojos";
        summary.siteName = "Dos Ojos";
        VizuCardSummaryRow plain(summary);
        QVERIFY(!find<QLabel>(&plain, "vizuCard.row.site"));
        QVERIFY(!find<QLabel>(&plain, "vizuCard.row.attribution"));
        QVERIFY(::same(
            find<QLabel>(&plain, "vizuCard.row.facts")->text().count(QString::fromUtf8("·")), 1));
        summary.siteName = "Cenote Dos Ojos";
        summary.distanceKm = 2;
        summary.attribution = "OSM";
        VizuCardSummaryRow full(summary);
        QVERIFY(find<QLabel>(&full, "vizuCard.row.site"));
        QVERIFY(find<QLabel>(&full, "vizuCard.row.attribution"));
        QVERIFY(find<QLabel>(&full, "vizuCard.row.facts")->text().contains("2.0"));
        ostrakel::I18n::setLanguage("de");
        QVERIFY(QString::fromStdString(VizuCardSummaryRow::factsLine(summary)).contains("2,0"));
    }

    void proposalsNeedASignIn() {
        VizuCardProposalsScreen screen(*session->store);
        QVERIFY(find<QLabel>(&screen, "vizuCard.proposals.signIn"));
        QVERIFY(!find<QLabel>(&screen, "vizuCard.proposals.loading"));
    }

    void proposalsListedAfterAnEdit() {
        signIn();
        {
            VizuCardProposalsScreen screen(*session->store);
            QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>(&screen, "vizuCard.proposals.empty"), 10000);
        }
        auto& client = session->store->cardClient();
        client.proposeVizuCardEdit("Card01abc", 4, {{"hazards", ostrakel::AnyJSON("Silt")}}, false,
                                   "");
        VizuCardProposalsScreen screen(*session->store);
        screen.resize(600, 300);
        QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>(&screen, "vizuCard.proposal.title"), 10000);
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.proposal.state")->text().toStdString(),
                     t(Text::pPending)));
        QVERIFY(
            same(find<QLabel>(&screen, "vizuCard.proposal.fields")->text(), QString("hazards")));
        QVERIFY(!find<QLabel>(&screen, "vizuCard.proposal.date")->text().isEmpty());
        tests::keepShot(&screen, "vizu_card_proposals");
    }

    void confirmSendsTodayAndClosesFirst() {
        signIn();
        ostrakel::VizuCard card;
        card.id = "Card01abc";
        card.name = "Dos Ojos";
        std::vector<std::string> notices;
        bool closedBeforeNotice = false;
        auto* sheet = new VizuCardConfirmSheet(
            *session->store, card, [&](const std::string& text) { notices.push_back(text); });
        connect(sheet, &QDialog::accepted, this, [&] { closedBeforeNotice = notices.empty(); });
        sheet->show();
        tests::keepShot(sheet, "vizu_card_confirm");
        QVERIFY(same(find<QDateEdit>(sheet, "vizuCard.confirm.date")->maximumDate(),
                     QDate::currentDate()));
        auto* send = find<QPushButton>(sheet, "vizuCard.confirm.send");
        send->click();
        QVERIFY(same(send->text().toStdString(), t(Text::sending)));
        QVERIFY(!send->isEnabled());
        sheet->send(); // a second press while the request runs is ignored
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), std::size_t(1), 10000);
        QVERIFY(same(notices[0], t(Text::confirmed)));
        QVERIFY(closedBeforeNotice);
        const auto stored = session->store->cardClient().vizuCard("Card01abc");
        QVERIFY(same(stored.lastConfirmed, VizuCardDates::string(QDate::currentDate())));
        QVERIFY(same(stored.confirmations, std::int64_t(13)));
        delete sheet;
    }

    void failuresStayInTheSheet() {
        ostrakel::VizuCard card;
        card.id = "Missing01";
        std::vector<std::string> notices;
        signIn();
        VizuCardReportSheet sheet(*session->store, card,
                                  [&](const std::string& text) { notices.push_back(text); });
        sheet.show();
        auto* send = find<QPushButton>(&sheet, "vizuCard.report.send");
        auto* reason = find<QPlainTextEdit>(&sheet, "vizuCard.report.reason");
        reason->setPlainText("  \n\t ");
        QVERIFY(!send->isEnabled());
        reason->setPlainText("  wrong depth \n");
        QVERIFY(send->isEnabled());
        send->click();
        auto* error = find<QLabel>(&sheet, "vizuCard.report.error");
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 10000);
        QVERIFY(
            same(error->text().toStdString(), ostrakel::I18n::text(Text::errServer, "not_found")));
        QVERIFY(same(send->text().toStdString(), t(Text::report)));
        QVERIFY(send->isEnabled());
        QVERIFY(sheet.isVisible());
        QVERIFY(notices.empty());
        QVERIFY(same(reason->toPlainText(), QString("  wrong depth \n")));
        tests::keepShot(&sheet, "vizu_card_report_failed");
    }
};

QTEST_MAIN(VizuCardScreensTest)
#include "vizu_card_screens_test.moc"
