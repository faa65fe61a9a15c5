// The trip screens' direct actions: copying a flight's booking reference, calling a transfer's
// contact through the application's address opener, and the too-early flight line of a planned
// dive.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_safety.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace trevanor::tests::trip_actions_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A trip model that notes the addresses it was asked to open instead of opening them.
struct ActionRig : PhotoRig {
    std::vector<QUrl> opened;

    ActionRig() {
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            // Reports the address as opened, so the screens go on as if a call had been placed.
            return true;
        };
        // Replaces the model the base constructor has already built, because the opener can be
        // given only along with the other hooks. signedIn is not among them, so the rig's flag has
        // no effect here.
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        book->setOnChange([this] { emit ui->changed(); });
        // The trip the tests look up as "t"; its dates lie in 2030.
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        book->upsert(trip);
    }
};

} // namespace

class TripActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so a language changed in one does not carry over into the next.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theFlightEditorCopiesItsBookingReference() {
        ActionRig rig;
        ostrakel::Flight flight;
        flight.id = "f";
        FlightEditor editor(*rig.ui, "t", flight, true);
        // Shown before the width is read, so that the field has been laid out and the comparison
        // below means something.
        editor.show();
        auto* copy = editor.copyBooking();
        auto* field = editor.findChild<QLineEdit*>("flight-booking");
        QVERIFY(copy && field);
        // No reference, no button; its room is kept, so the field keeps its width.
        QVERIFY(copy->isHidden());
        const int width = field->width();
        QTest::keyClicks(field, "QX7K2P");
        QVERIFY(!copy->isHidden());
        QCOMPARE(field->width(), width);
        // Puts other text on the clipboard first, so the check can't be met by what an earlier run
        // left there.
        QGuiApplication::clipboard()->setText("something else");
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("QX7K2P"));
        // The draft follows the field as it is typed, without a save.
        QCOMPARE(editor.draft().bookingRef, std::string("QX7K2P"));
        field->clear();
        QVERIFY(copy->isHidden());

        // With a stored reference the button has to be there from the start, before any typing.
        flight.bookingRef = "RS-5521";
        FlightEditor stored(*rig.ui, "t", flight, false);
        QVERIFY(!stored.copyBooking()->isHidden());
        stored.copyBooking()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("RS-5521"));
    }

    void theTransferEditorCallsAPhoneContact() {
        struct Case {
            const char* contact;
            const char* address; // empty: no call button
        };
        // The call address keeps a leading plus and the digits and drops the rest. Two letters
        // before the number still pass, three do not; five digits are enough for a number, the
        // four of "+1 234" are not.
        const Case cases[] = {
            {"+7 (999) 123-45-67", "tel:+79991234567"},
            {"ab 12345", "tel:12345"},
            {"Hotel front desk", ""},
            {"abc 12345", ""},
            {"+1 234", ""},
        };
        for (const auto& c : cases) {
            // A new rig for each contact, so the list of opened addresses starts empty and one
            // click has to give exactly one entry.
            ActionRig rig;
            ostrakel::Transfer transfer;
            transfer.id = "x";
            TransferEditor editor(*rig.ui, "t", transfer, true);
            auto* field = editor.findChild<QLineEdit*>("transfer-contact");
            QVERIFY(field);
            QVERIFY(editor.callContact()->isHidden());
            QTest::keyClicks(field, QString::fromUtf8(c.contact));
            // The contact is kept just as typed; the stripping applies to the address alone.
            QCOMPARE(editor.draft().contact, std::string(c.contact));
            // An empty address has the terminator as its first character, which marks the cases
            // without a button.
            const bool call = *c.address != 0;
            QVERIFY2(editor.callContact()->isHidden() == !call, c.contact);
            if (call) {
                editor.callContact()->click();
                QCOMPARE(rig.opened.size(), std::size_t{1});
                QCOMPARE(rig.opened.front(), QUrl(QString::fromLatin1(c.address)));
            }
        }
    }

    void theTransferRowCallsThroughTheSameOpener() {
        ActionRig rig;
        // A copy of the stored trip: the transfers reach the book with the upsert below, not
        // before.
        auto trip = *rig.book->trip("t");
        ostrakel::Transfer withPhone;
        withPhone.id = "a";
        withPhone.contact = "+90 555 123 4567";
        // Copied from the first transfer, so id and contact are all that differ, and the contact
        // alone decides which row gets a button.
        ostrakel::Transfer withWords = withPhone;
        withWords.id = "b";
        withWords.contact = "Ask at the hotel";
        trip.transfers = {withPhone, withWords};
        QVERIFY(rig.book->upsert(trip));
        // Built after the upsert, so the rows are there at once and the search needs no wait.
        TripDetailView page(*rig.ui, "t", {});
        const auto calls = page.findChildren<QToolButton*>("trip-call");
        QCOMPARE(calls.size(), 1);
        calls.front()->click();
        QCOMPARE(rig.opened.size(), std::size_t{1});
        QCOMPARE(rig.opened.front(), QUrl(QStringLiteral("tel:+905551234567")));
    }

    void aTransfersPriceReadsInTheLanguagesFigures() {
        // "47.65 EUR" stood beside figures written with a decimal comma on a Russian screen.
        const struct {
            const char* language;
            const char* shown;
        } cases[] = {{"en", "47.65 EUR"}, {"ru", "47,65 EUR"}, {"de", "47,65 EUR"}};
        for (const auto& c : cases) {
            // Declared ahead of the rig and the page, so it outlives both within its round.
            const ostrakel::tests::ScopedLanguage language(c.language);
            ActionRig rig;
            auto trip = *rig.book->trip("t");
            ostrakel::Transfer transfer;
            transfer.id = "a";
            // Stored as a number; the decimal sign comes from the page when it writes the label.
            transfer.price = 47.65;
            transfer.currency = "EUR";
            trip.transfers = {transfer};
            QVERIFY(rig.book->upsert(trip));
            TripDetailView page(*rig.ui, "t", {});
            bool found = false;
            for (const auto* label : page.findChildren<QLabel*>()) {
                // Looks for the price inside the text, as a label may hold more than the price.
                found = found || label->text().contains(QString::fromUtf8(c.shown));
            }
            QVERIFY2(found, c.language);
        }
    }

    void aPlannedDiveSaysWhichFlightLeavesTooSoon() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::Trip trip;
        trip.id = "trip-1";
        trip.name = "Red Sea";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        trip.timeZone = "Africa/Cairo";
        // The planned dive points to the session's current plan through its id in lower case. It
        // starts at 09:00 and the flight leaves at 14:00 in the same zone, so at most five hours
        // lie between them.
        trip.plannedDives = {ostrakel::PlannedDive{
            "pd-1", session->tech().id.lowercaseText(), "2030-05-08T09:00", {}, ""}};
        ostrakel::Flight flight;
        flight.id = "flight-1";
        flight.number = "MS 710";
        flight.departLocal = "2030-05-08T14:00";
        flight.departZone = "Africa/Cairo";
        trip.flights = {flight};
        auto& ui = session->trips().tripUI();
        QVERIFY(session->trips().tripBook().upsert(trip));
        TripDetailView page(ui, "trip-1", {});
        // The checks are worked out off the main thread; the page is redrawn when they are.
        QTRY_VERIFY(!ui.checks(*session->trips().tripBook().trip("trip-1")).empty());
        const auto checks = ui.checks(*session->trips().tripBook().trip("trip-1"));
        QVERIFY(checks.front().tooEarly);
        // Built by the same helper the screens use, so the test fixes where the text appears and
        // not its wording.
        const QString warn =
            TripControls::flyText(ostrakel::TripText::noflyFlightWarn, checks.front());
        QTRY_VERIFY(page.findChild<QWidget*>("planned-row-pd-1") != nullptr);
        // The row is looked up anew on each call, because the page is redrawn when the checks
        // arrive and a pointer kept from before could point to a deleted widget. While there is no
        // row, the list is empty and the answer is no.
        const auto lineOf = [&page, &warn] {
            auto* row = page.findChild<QWidget*>("planned-row-pd-1");
            for (auto* label : row ? row->findChildren<QLabel*>() : QList<QLabel*>{}) {
                // Compares the whole label, so the warning must stand on a line of its own behind
                // its sign, not within other text.
                if (label->text() == QStringLiteral("\u26a0 ") + warn) {
                    return true;
                }
            }
            return false;
        };
        // The checks being ready does not mean the page has been redrawn yet, so the line is
        // waited for separately.
        QTRY_VERIFY(lineOf());
    }
};

TREVANOR_QT_MAIN(TripActionsTest)
} // namespace trevanor::tests::trip_actions_test
#include "trip_actions_test.moc"
