// The certifications under the pointer: a card added moves no row, the list asks about an
// expired card in its own row, the summary stays clear of a notice, and a valid card's sheet
// says how long the card holds.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/shell/notice_bar.hpp"
#include "trevanor/state/store_cert_cards.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace trevanor::tests::cert_stay_still_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Checks that the certifications page and its editing sheet keep their place on screen while their
// contents change. A test builds folders, a session over them and then a widget on the session's
// store, records positions or sizes once the layouts have settled, makes one change and compares.
// Widgets are found by object name, so renaming one breaks the checks. Changes may reach the
// screen through later events, hence the retrying checks between an action and the next
// measurement. The helpers build cards whose expiry is relative to today and a recogniser that
// reads nothing.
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
    // Without a day count the expiry date is left unset, which is a different case from a card
    // that expires today. A count becomes seconds from now: -30 gives 30 * 86400 = 2,592,000
    // seconds in the past, and 365 a date a year ahead.
    if (expiresInDays) {
        c.expirationDate =
            ostrakel::Date{ostrakel::Date::now().secondsSince2001 + *expiresInDays * 86400.0};
    }
    return c;
}

int summaryLines(QWidget& view) {
    int count = 0;
    for (auto* line : view.findChildren<QLabel*>(QStringLiteral("cert.summary.line"))) {
        // isVisible() is also false when a parent is hidden, so lines that exist as widgets but
        // are not on the page do not count. The page must be shown before this is called, or the
        // answer is 0.
        count += line->isVisible() ? 1 : 0;
    }
    return count;
}

} // namespace

class StayStillCertsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }
    // A failed QVERIFY or QCOMPARE returns from the test at once, possibly in the middle of a loop
    // that had set Russian. Qt Test runs this after a failed test too, so the language does not
    // leak into whatever runs next.
    void cleanup() { ostrakel::I18n::setLanguage("en"); }

    void aCardAddedMovesNoRowOfTheList() {
        // A card added goes first in the store: the rows shown stay where they are, the new
        // one comes in below them until the page is left.
        struct Case {
            const char* name;
            ostrakel::DiverCertification shown;
            ostrakel::DiverCertification added;
            bool addsSummaryLine;
        };
        // In the first case the new card is expected to add a line to the summary, the kind of
        // growth that could push the table down. In the second the row shown is expired and no new
        // summary line is demanded.
        const Case cases[] = {
            {"a card of another kind", card("Open Water", ostrakel::CertificationAgency::padi),
             card("Full Cave Diver", ostrakel::CertificationAgency::tdi), true},
            {"a valid card after an expired one",
             card("Advanced Trimix Diver", ostrakel::CertificationAgency::tdi, -30),
             card("Nitrox", ostrakel::CertificationAgency::padi, 365), false},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            session->certCards().upsertCertification(c.shown);
            CertificationsView view(*session.store,
                                    [] { return std::make_shared<NoRecognizer>(); });
            view.resize(1100, 600);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto* table = view.findChild<QTableWidget*>("cert.table");
            QTRY_COMPARE(table->rowCount(), 1);
            settleLayouts();
            const int linesBefore = summaryLines(view);
            auto* level = table->cellWidget(0, 1);
            const QPoint levelAt = level->mapToGlobal(QPoint(0, 0));
            auto* offer = level->findChild<QPushButton*>("cert.expired.accept");
            const QPoint offerAt =
                offer && offer->isVisible() ? offer->mapToGlobal(QPoint(0, 0)) : QPoint();
            const QPoint header = table->horizontalHeader()->mapToGlobal(QPoint(0, 0));
            session->certCards().upsertCertification(c.added);
            QTRY_COMPARE(table->rowCount(), 2);
            settleLayouts();
            // Reads as "if a new line is due, there is one". Without it the check on the header
            // below could pass merely because the summary did not grow.
            QVERIFY2(summaryLines(view) > linesBefore || !c.addsSummaryLine, c.name);
            QCOMPARE(table->horizontalHeader()->mapToGlobal(QPoint(0, 0)), header);
            // Takes the row's cell widget afresh at each call, since showing the page again may
            // put another widget there. findChild() without a name gives one label of the cell, so
            // this relies on that label being the level's.
            const auto levelText = [table](int row) {
                return table->cellWidget(row, 1)->findChild<QLabel*>()->text();
            };
            QVERIFY2(levelText(0) == QString::fromStdString(c.shown.level), c.name);
            QVERIFY2(table->cellWidget(0, 1)->mapToGlobal(QPoint(0, 0)) == levelAt, c.name);
            // The button found before the add is asked again, so the row has to keep its own
            // widgets through the add. A row rebuilt at the same position would not be enough.
            if (offer) {
                QVERIFY2(offer->isVisible() && offer->mapToGlobal(QPoint(0, 0)) == offerAt, c.name);
            }
            // Left and seen again, the list takes the store's order: the newest first.
            view.hide();
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTRY_VERIFY2(levelText(0) == QString::fromStdString(c.added.level), c.name);
        }
    }

    void theListAsksAboutAnExpiredCardInItsRow() {
        // The question takes the offer's place: no row or column changes size, nothing is
        // cut or pushed out of the list, and one "Use anyway" is left in the cell.
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            session->certCards().upsertCertification(
                card("Advanced Trimix Diver", ostrakel::CertificationAgency::tdi, -30));
            session->certCards().upsertCertification(
                card("Nitrox", ostrakel::CertificationAgency::padi, 365));
            CertificationsView view(*session.store,
                                    [] { return std::make_shared<NoRecognizer>(); });
            view.resize(1100, 600);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto* table = view.findChild<QTableWidget*>("cert.table");
            QTRY_COMPARE(table->rowCount(), 2);
            settleLayouts();
            // The row is found by its visible offer, so the test does not depend on the order of
            // the two cards. If no row shows an offer, -1 stays, and the check after the loop
            // stops the test before it is used as an index.
            int expiredRow = -1;
            for (int row = 0; row < table->rowCount(); ++row) {
                auto* offer =
                    table->cellWidget(row, 1)->findChild<QPushButton*>("cert.expired.accept");
                expiredRow = offer && offer->isVisible() ? row : expiredRow;
            }
            QVERIFY2(expiredRow >= 0, language);
            auto* cell = table->cellWidget(expiredRow, 1);
            auto* offer = cell->findChild<QPushButton*>("cert.expired.accept");
            const auto sizes = [table] {
                QList<int> all;
                for (int row = 0; row < table->rowCount(); ++row) {
                    all << table->rowHeight(row);
                }
                for (int column = 0; column < table->columnCount(); ++column) {
                    all << table->columnWidth(column);
                }
                return all;
            };
            const QList<int> before = sizes();
            const QPoint offerAt = offer->mapToGlobal(QPoint(0, 0));
            // A box over the list, had one come, is seen and cancelled rather than waited on.
            bool boxed = false;
            // Declared after boxed and so destroyed before it: the callback cannot write to a
            // variable that is already gone.
            QTimer watch;
            connect(&watch, &QTimer::timeout, &view, [&boxed] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxed = true;
                    box->reject();
                }
            });
            // Has to run before the click. A box opened with exec() would hold mouseClick() in an
            // event loop of its own, and a timer firing inside that loop is what could close the
            // box and let the test go on.
            watch.start(10);
            QTest::mouseClick(offer, Qt::LeftButton, {}, offer->rect().center());
            QPushButton* yes = nullptr;
            // The confirming button may not exist until the question is built, so it is searched
            // for again at each try. If a box came instead, yes can still be null, which is why
            // boxed is checked before yes is used.
            QTRY_VERIFY(boxed ||
                        ((yes = cell->findChild<QPushButton*>("cert.expired.confirm.accept")) &&
                         yes->isVisible()));
            watch.stop();
            QVERIFY2(!boxed, "the question came in a box over the list");
            settleLayouts();
            QCOMPARE(sizes(), before);
            QVERIFY2(!offer->isVisible(), language);
            // visualRect() answers in viewport coordinates, so the button is mapped into the
            // viewport before the two are compared. contains() wants the whole button inside the
            // cell; one cut by a pixel fails.
            const QRect question(yes->mapTo(table->viewport(), QPoint(0, 0)), yes->size());
            QVERIFY2(table->visualRect(table->model()->index(expiredRow, 1)).contains(question),
                     language);
            QVERIFY2(!table->horizontalScrollBar()->isVisible(), language);
            // The row's buttons stay whole and inside the list.
            for (int row = 0; row < table->rowCount(); ++row) {
                auto* actions = table->cellWidget(row, 7);
                for (auto* button : actions->findChildren<QAbstractButton*>()) {
                    QVERIFY2(button->width() >= button->sizeHint().width(), language);
                    const QRect at(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
                    QVERIFY2(table->viewport()->rect().contains(at), language);
                }
            }
            QVERIFY(cell->findChild<QPushButton*>("cert.expired.confirm.cancel")->hasFocus());
            // The click that asked lands on no answer when repeated.
            QVERIFY2(cell->childAt(cell->mapFromGlobal(offerAt + QPoint(2, 2))) != yes, language);
            yes->click();
            // The lambda runs anew at each try and reads the store again, since the acceptance may
            // arrive after the click returns. Comparing with an optional true rejects both an
            // unset and a false value, and a missing card gives false.
            QTRY_VERIFY2(
                [&] {
                    for (const auto& stored : session->certCards().certificationCards()) {
                        if (stored.level == "Advanced Trimix Diver") {
                            return stored.expiredAccepted == std::optional<bool>(true);
                        }
                    }
                    return false;
                }(),
                language);
        }
    }

    void theSummaryStandsClearOfANotice() {
        // "What your cards allow" stays readable while a notice shows, at a usual and a short
        // page.
        for (const QSize size : {QSize(1100, 600), QSize(900, 420)}) {
            Folders folders;
            Session session(folders);
            session->certCards().upsertCertification(
                card("Open Water", ostrakel::CertificationAgency::padi));
            QWidget over;
            auto* column = new QVBoxLayout(&over);
            column->setContentsMargins(0, 0, 0, 0);
            auto* view = new CertificationsView(
                *session.store, [] { return std::make_shared<NoRecognizer>(); }, &over);
            column->addWidget(view);
            // On the stack although it has a parent: declared after over, it is destroyed first
            // and leaves its parent's list of children, so over does not delete it a second time.
            NoticeBar bar(*session.store, &over);
            over.resize(size);
            over.show();
            QVERIFY(QTest::qWaitForWindowExposed(&over));
            settleLayouts();
            // 160 + 1 + 160 = 321 characters with a single space, so the notice is long and has
            // one place to break between words.
            session.store->sayAsGiven(std::string(160, 'x') + " " + std::string(160, 'y'));
            bar.showNotice();
            QVERIFY(bar.isVisible());
            const auto onPage = [&](QWidget* widget) {
                return QRect(widget->mapTo(&over, QPoint(0, 0)), widget->size());
            };
            auto* summary = view->findChild<QWidget*>("cert.summary");
            QVERIFY(summary && summary->isVisible());
            QTRY_VERIFY(!onPage(&bar).intersects(onPage(summary)));
        }
    }

    void aValidCardsSheetSaysHowLongItHolds() {
        // The room an expired card's question needs under Expires reads as the card's state and
        // what its expiry will mean, never as blank lines; a date moved into the past then asks
        // in that room and moves no field below it.
        struct Case {
            const char* name;
            std::optional<int> days;
        };
        const Case cases[] = {{"expires in a year", 365}, {"no expiry", std::nullopt}};
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            for (const auto& c : cases) {
                const QString name = QString::fromLatin1(language) + QStringLiteral(": ") +
                                     QString::fromLatin1(c.name);
                Folders folders;
                Session session(folders);
                const auto held = card("Nitrox", ostrakel::CertificationAgency::padi, c.days);
                CertificationEditor editor(*session.store, held, std::make_shared<NoRecognizer>());
                editor.show();
                QVERIFY(QTest::qWaitForWindowExposed(&editor));
                settleLayouts();
                auto* line = editor.findChild<QLabel*>("cert.expired.valid");
                QVERIFY2(line && line->isVisible(), qPrintable(name));
                // The expiry is read just when the case has a day count, which is when card() has
                // set it. The card without an expiry has a sentence of its own that takes no date.
                const QString expected =
                    c.days ? QString::fromStdString(ostrakel::I18n::text(
                                 622, CertDates::shortText(*held.expirationDate).toStdString()))
                           : QString::fromStdString(ostrakel::I18n::text(28900));
                QCOMPARE(line->text(), expected);
                auto* note = editor.findChild<QLabel*>("cert.expired.valid.note");
                QVERIFY2(note && note->isVisible(), qPrintable(name));
                QCOMPARE(note->text(), QString::fromStdString(ostrakel::I18n::text(28800)));
                auto* room = editor.findChild<QWidget*>("cert.expired");
                QVERIFY(room != nullptr);
                // The foot of the text is computed from the height the wrapped text needs at the
                // label's width, not from the label's own height. A label stretched by its layout
                // would otherwise hide the blank space this looks for.
                const int textFoot =
                    note->mapTo(room, QPoint(0, 0)).y() + note->heightForWidth(note->width());
                // Less than one line may stay empty. In a room of 60 px with a line spacing of 17,
                // text ending at 50 leaves 10 and passes, while text ending at 40 leaves 20 and
                // fails.
                QVERIFY2(room->height() - textFoot < editor.fontMetrics().lineSpacing(),
                         qPrintable(name + QStringLiteral(": %1 px blank under the note")
                                               .arg(room->height() - textFoot)));

                auto* instructor = editor.findChild<QWidget*>("cert.editor.instructor");
                const QPoint instructorAt = instructor->mapTo(&editor, QPoint(0, 0));
                auto* hasExpiry = editor.findChild<QCheckBox*>("cert.editor.hasExpiration");
                auto* expiry = editor.findChild<QDateEdit*>("cert.editor.expiration");
                QVERIFY(hasExpiry && expiry);
                // Needed for the card that has no expiry, whose box starts unticked. On a box
                // already ticked the call changes nothing.
                hasExpiry->setChecked(true);
                expiry->setDate(QDate::currentDate().addDays(-30));
                QPushButton* offer = nullptr;
                QTRY_VERIFY2((offer = editor.findChild<QPushButton*>("cert.expired.accept")) &&
                                 offer->isVisible(),
                             qPrintable(name));
                settleLayouts();
                QVERIFY2(instructor->mapTo(&editor, QPoint(0, 0)) == instructorAt,
                         qPrintable(name));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::cert_stay_still_test::StayStillCertsTest)

} // namespace trevanor::tests::cert_stay_still_test

#include "cert_stay_still_test.moc"
