// Nothing moves under the pointer on the diver's records: the dive log editor's refusal, the
// certification sheet's lines.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_detail.hpp"

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <map>

namespace trevanor::tests::stay_still_records_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// No card is scanned here: a reader that finds no text.
class NoRecognizer final : public ostrakel::TextRecognizer {
public:
    // Both arguments go unread, so a picture, an empty picture and a cancelled scan all give the
    // same empty string. The editor and the view under test get no text from a card this way, and
    // their lines have to come from the fields and the stored record.
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken&) override {
        return {};
    }
};

/// Where each named control of `page` stands on screen; a page that redraws makes new widgets,
/// so they are found again by name, which only one visible control may bear.
std::map<QString, QPoint> placesOf(QWidget& page, const QStringList& names) {
    std::map<QString, QPoint> places;
    for (const QString& name : names) {
        // A name that is missing, hidden or borne twice is left out of the map instead of failing
        // here. Two maps that lack the same name still compare equal, so the caller checks the
        // size of the first one: three names must give three places before later comparisons mean
        // anything.
        if (auto* widget = uniqueShown(page, name)) {
            places[name] = widget->mapToGlobal(QPoint(0, 0));
        }
    }
    return places;
}

/// Lets the posted layouts run, so the page stands as the diver sees it.
void settleLayouts() {
    // Handling one layout request can post another, for a parent whose size hint changed or a
    // child that got a new size, so a single pass could leave the page half laid out. The count is
    // fixed, which ends the loop even on a page that keeps posting events.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Qt Test calls init() before each test slot. Language and units live outside the fixtures, so
// init() sets them again, while folders, session and widgets are local to a test. Q_OBJECT in a
// .cpp file needs the moc include at the foot of the file.
class StayStillRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theLogEditorsRefusalMovesNoRowAndLeavesNoGap() {
        Folders folders;
        Session session(folders);
        DiveLogEditor editor(*session.store, ostrakel::DiveLogEntry{}, true, false, {});
        editor.resize(700, 500);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* average = editor.findChild<QLineEdit*>("log.avgDepth.field");
        auto* duration = editor.findChild<QLineEdit*>("log.duration.field");
        QVERIFY(average && duration);
        // The blank entry has neither a maximum depth nor a dive time, so save() stops at a
        // refusal and problem() gets a value. The average depth field is held because it is not
        // the one being asked for: a message squeezed into the layout above it would push it down.
        QVERIFY(staysStill(
            average, [&] { editor.save(); }, [&] { return editor.problem().has_value(); },
            "log editor: the refusal under the depth"));
        auto* note = editor.findChild<QLabel*>("field-problem");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("Enter the maximum depth or the dive time."));
        QVERIFY(staysStill(
            average,
            [&] {
                duration->setText(QStringLiteral("35"));
                // setText() clears the modified flag and does not emit editingFinished, as typing
                // and leaving the field would. Both are supplied by hand here; without them the
                // editor may not learn that 35 is the diver's own entry.
                duration->setModified(true);
                emit duration->editingFinished();
            },
            [&] { return !editor.problem().has_value(); }, "log editor: the refusal mended"));
        QTRY_VERIFY(!note->isVisible());
    }

    void anExpiredCardsLevelCellIsWholeAndAcceptingMovesNoTable() {
        const struct {
            const char* language;
            int width;
        } cases[] = {{"en", 640}, {"ru", 640}, {"en", 1100}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage scoped(c.language);
            ostrakel::I18n::setLanguage(c.language);
            const QString what = QStringLiteral("%1 at %2 px").arg(c.language).arg(c.width);
            Folders folders;
            Session session(folders);
            ostrakel::DiverCertification card;
            card.level = "Advanced Trimix Diver";
            // Thirty days is 30 * 86400 = 2,592,000 seconds. Counting back from now rather than
            // naming a date keeps the card expired on whatever day the test runs.
            card.expirationDate =
                ostrakel::Date{ostrakel::Date::now().secondsSince2001 - 30 * 86400};
            session->certCards().upsertCertification(card);
            CertificationsView view(*session.store,
                                    [] { return std::make_shared<NoRecognizer>(); });
            view.resize(c.width, 500);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto* table = view.findChild<QTableWidget*>("cert.table");
            QVERIFY2(table && table->rowCount() == 1, qPrintable(what));
            // The Level cell holds what it shows: no row cut short, no button narrowed.
            const auto cut = [&]() -> QString {
                // The lambda gives an empty string for a whole cell, otherwise the first trouble
                // found: column width, then row height, then the shown buttons. The cell is
                // fetched on every call, since accepting the card may put another widget there.
                // heightForWidth() is -1 for a layout whose height does not depend on its width,
                // and the height check then passes.
                auto* box = table->cellWidget(0, 1);
                if (box->width() < box->minimumSizeHint().width()) {
                    return QStringLiteral("the column is narrower than its cell");
                }
                if (box->height() < box->heightForWidth(box->width())) {
                    return QStringLiteral("the row is shorter than its cell");
                }
                for (auto* button : box->findChildren<QPushButton*>()) {
                    // A hidden button can keep old geometry, so it is skipped. For the others the
                    // rectangle is moved into the cell's coordinates: in a cell 260 wide, a button
                    // 80 wide at x = 200 ends at 279, past the last column 259, and counts as cut
                    // even though its own width is enough.
                    if (button->isVisibleTo(box) &&
                        (button->width() < button->sizeHint().width() ||
                         !box->rect().contains(
                             QRect(button->mapTo(box, QPoint(0, 0)), button->size())))) {
                        return button->objectName() + QStringLiteral(" is cut");
                    }
                }
                return {};
            };
            settleLayouts();
            QVERIFY2(cut().isEmpty(), qPrintable(what + ", offered: " + cut()));
            auto* accept = table->cellWidget(0, 1)->findChild<QPushButton*>("cert.expired.accept");
            QVERIFY2(accept && accept->isVisible(), qPrintable(what));
            const int rowHeight = table->rowHeight(0);
            // Measured in the table's viewport, so a moved window would not change the answer.
            // Cell and control are both looked up again on each call, because the ones seen before
            // the click may have been replaced.
            const auto controlAt = [&] {
                return table->cellWidget(0, 1)
                    ->findChild<QWidget*>("cert.expired")
                    ->mapTo(table->viewport(), QPoint(0, 0));
            };
            const QPoint controlBefore = controlAt();
            // The header is held rather than a control of the row: it outlives a rebuilt row, and
            // a line inserted above the table would push it down. What happens inside the row is
            // checked afterwards by controlAt() and the row height.
            QVERIFY(staysStill(
                table->horizontalHeader(),
                [&] {
                    // Asked in the row itself, then answered there.
                    accept->click();
                    table->cellWidget(0, 1)
                        ->findChild<QPushButton*>("cert.expired.confirm.accept")
                        ->click();
                },
                [&] {
                    auto* undo =
                        table->cellWidget(0, 1)->findChild<QPushButton*>("cert.expired.undo");
                    return undo && undo->isVisible();
                },
                QStringLiteral("certifications (%1): an expired card accepted").arg(what)));
            QVERIFY2(cut().isEmpty(), qPrintable(what + ", accepted: " + cut()));
            // The line taking the button's place stands where the button stood.
            QCOMPARE(controlAt(), controlBefore);
            QCOMPARE(table->rowHeight(0), rowHeight);
        }
    }

    void theCertificationSheetsLinesMoveNothing() {
        Folders folders;
        Session session(folders);
        CertificationEditor editor(*session.store, ostrakel::DiverCertification{},
                                   std::make_shared<NoRecognizer>());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* level = editor.findChild<QLineEdit*>("cert.editor.level");
        auto* issued = editor.findChild<QCheckBox*>("cert.editor.hasIssue");
        auto* expires = editor.findChild<QCheckBox*>("cert.editor.hasExpiration");
        auto* line = editor.findChild<QLabel*>("cert.editor.cardLine");
        QVERIFY(level && issued && expires && line);
        QVERIFY(staysStill(
            issued,
            [&] {
                level->setFocus();
                QTest::keyClicks(level, QStringLiteral("Nitrox"));
            },
            [&] { return !line->text().isEmpty(); }, "certification: the card's reading"));
        // Ticking Expires shows the date in the place of its note: no field moves or narrows.
        const int width = level->width();
        // The date field exists before Expires is ticked and is merely hidden, so one pointer
        // serves both the tick and the untick.
        auto* date = editor.findChild<QDateEdit*>("cert.editor.expiration");
        QVERIFY(staysStill(
            level, [&] { expires->click(); }, [&] { return date->isVisible(); },
            "certification: Expires ticked"));
        // A field can become narrower while its top left corner stays put, so its width is
        // compared as well.
        QCOMPARE(level->width(), width);
        QVERIFY(staysStill(
            level, [&] { expires->click(); }, [&] { return !date->isVisible(); },
            "certification: Expires cleared"));
    }

    void theTripsZonePlateMovesNoControlAndLeavesNoGap() {
        Folders folders;
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        auto& book = session->trips().tripBook();
        QVERIFY(book.upsert(trip));
        TripDetailView page(session->trips().tripUI(), "t", {});
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        settleLayouts();
        const QStringList names{"trip-title", "trip-edit", "trip-flight-add"};
        const auto before = placesOf(page, names);
        QCOMPARE(before.size(), std::size_t(names.size()));

        // A flight applied into Cairo: the page offers the zone.
        ostrakel::Flight flight;
        flight.id = "f";
        flight.number = "MS1";
        flight.departLocal = "2030-05-01T10:00";
        flight.departZone = "UTC";
        flight.arriveZone = "Africa/Cairo";
        trip.flights = {flight};
        QVERIFY(book.upsert(trip));
        QTRY_VERIFY(page.findChild<QPushButton*>("zone-accept") &&
                    page.findChild<QPushButton*>("zone-accept")->isVisible());
        settleLayouts();
        QCOMPARE(placesOf(page, names), before);

        // Accepted: the plate goes and leaves no gap where it was.
        page.findChild<QPushButton*>("zone-accept")->click();
        QTRY_COMPARE(book.trip("t")->timeZone, std::string("Africa/Cairo"));
        // findChild() also finds hidden widgets, so this waits until the button has left the page
        // altogether, not just until it is out of sight.
        QTRY_VERIFY(!page.findChild<QPushButton*>("zone-accept"));
        settleLayouts();
        QCOMPARE(placesOf(page, names), before);
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_records_test::StayStillRecordsTest)

} // namespace trevanor::tests::stay_still_records_test

#include "stay_still_records_test.moc"
