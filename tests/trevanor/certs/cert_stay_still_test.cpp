// The certifications under the pointer: a card added moves no row, the list asks about an
// expired card in its own row, and a valid card's sheet says how long the card holds.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/state/store_cert_cards.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace trevanor::tests::cert_stay_still_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

class NoRecognizer final : public ostrakel::TextRecognizer {
public:
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken&) override {
        return {};
    }
};

ostrakel::DiverCertification card(const char* level, ostrakel::CertificationAgency agency,
                                  std::optional<int> expiresInDays = std::nullopt) {
    ostrakel::DiverCertification c;
    c.agency = agency;
    c.level = level;
    if (expiresInDays) {
        c.expirationDate =
            ostrakel::Date{ostrakel::Date::now().secondsSince2001 + *expiresInDays * 86400.0};
    }
    return c;
}

int summaryLines(QWidget& view) {
    int count = 0;
    for (auto* line : view.findChildren<QLabel*>(QStringLiteral("cert.summary.line"))) {
        count += line->isVisible() ? 1 : 0;
    }
    return count;
}

} // namespace

class StayStillCertsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void aCardAddedMovesNoRowOfTheList() {
        Folders folders;
        Session session(folders);
        session->certCards().upsertCertification(
            card("Open Water", ostrakel::CertificationAgency::padi));
        CertificationsView view(*session.store, [] { return std::make_shared<NoRecognizer>(); });
        view.resize(1100, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* table = view.findChild<QTableWidget*>("cert.table");
        QTRY_COMPARE(table->rowCount(), 1);
        settleLayouts();
        const int linesBefore = summaryLines(view);
        const auto rowAt = [table](int row) {
            return table->viewport()->mapToGlobal(
                table->visualRect(table->model()->index(row, 0)).topLeft());
        };
        const QPoint first = rowAt(0);
        const QPoint header = table->horizontalHeader()->mapToGlobal(QPoint(0, 0));
        // A card of another kind: the summary gains a line.
        session->certCards().upsertCertification(
            card("Full Cave Diver", ostrakel::CertificationAgency::tdi));
        QTRY_COMPARE(table->rowCount(), 2);
        settleLayouts();
        QVERIFY2(summaryLines(view) > linesBefore, "the second card adds no summary line");
        QCOMPARE(table->horizontalHeader()->mapToGlobal(QPoint(0, 0)), header);
        // The list's first row stands where it stood.
        QCOMPARE(rowAt(0).y(), first.y());
    }

    void theListAsksAboutAnExpiredCardInItsRow() {
        Folders folders;
        Session session(folders);
        session->certCards().upsertCertification(
            card("Advanced Trimix Diver", ostrakel::CertificationAgency::tdi, -30));
        CertificationsView view(*session.store, [] { return std::make_shared<NoRecognizer>(); });
        view.resize(1100, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* table = view.findChild<QTableWidget*>("cert.table");
        QTRY_COMPARE(table->rowCount(), 1);
        settleLayouts();
        auto* cell = table->cellWidget(0, 1);
        auto* offer = cell->findChild<QPushButton*>("cert.expired.accept");
        QVERIFY(offer && offer->isVisible());
        const QPoint offerAt = offer->mapToGlobal(QPoint(0, 0));
        // A box over the list, had one come, is seen and cancelled rather than waited on.
        bool boxed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &view, [&boxed] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxed = true;
                box->reject();
            }
        });
        watch.start(10);
        QTest::mouseClick(offer, Qt::LeftButton, {}, offer->rect().center());
        QPushButton* yes = nullptr;
        QTRY_VERIFY(boxed ||
                    ((yes = cell->findChild<QPushButton*>("cert.expired.confirm.accept")) &&
                     yes->isVisible()));
        watch.stop();
        QVERIFY2(!boxed, "the question came in a box over the list");
        // The offer stays under the pointer; the question opens under it, in the row.
        settleLayouts();
        QCOMPARE(offer->mapToGlobal(QPoint(0, 0)), offerAt);
        const QRect question(yes->mapTo(table->viewport(), QPoint(0, 0)), yes->size());
        QTRY_VERIFY(table->visualRect(table->model()->index(0, 1)).contains(question));
        QVERIFY(cell->findChild<QPushButton*>("cert.expired.confirm.cancel")->hasFocus());
        yes->click();
        QTRY_COMPARE(session->certCards().certificationCards().front().expiredAccepted,
                     std::optional<bool>(true));
    }

    void aValidCardsSheetSaysHowLongItHolds() {
        // The room an expired card's question needs under Expires reads as the card's state,
        // never as blank lines.
        struct Case {
            const char* name;
            std::optional<int> days;
        };
        const Case cases[] = {{"expires in a year", 365}, {"no expiry", std::nullopt}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            const auto held = card("Nitrox", ostrakel::CertificationAgency::padi, c.days);
            CertificationEditor editor(*session.store, held, std::make_shared<NoRecognizer>());
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            settleLayouts();
            auto* line = editor.findChild<QLabel*>("cert.expired.valid");
            QVERIFY2(line && line->isVisible(), c.name);
            const QString expected =
                c.days ? QString::fromStdString(ostrakel::I18n::text(
                             622, CertDates::shortText(*held.expirationDate).toStdString()))
                       : QString::fromStdString(ostrakel::I18n::text(2469));
            QCOMPARE(line->text(), expected);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::cert_stay_still_test::StayStillCertsTest)

} // namespace trevanor::tests::cert_stay_still_test

#include "cert_stay_still_test.moc"
