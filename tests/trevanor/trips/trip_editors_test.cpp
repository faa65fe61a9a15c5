// The trip's editing sheets: what blocks saving, the proposals and what the trip switch changes,
// changes made elsewhere while a sheet is open, the price read in every locale, the notes field
// and the dive picker.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/trip_editor_rig.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace trevanor::tests::trip_editors_test {

using namespace trevanor;
using namespace trevanor::tests;
using namespace trevanor::tests::trip_editor_rig;
namespace TripText = ostrakel::TripText;

// Drives the trip sheets as a user would, through widgets found by object name or accessor, then
// checks the sheet's draft and the book behind it. Qt Test runs the private slots as separate
// tests, and each builds its own data. Where a sheet works on a rig, the rig is declared first, so
// that it outlives the sheet holding its model. Most slots walk a table of cases and pass the
// case's name or typed text to QVERIFY2, which is what tells a failing row apart.
class TripEditorsTest : public QObject {
    Q_OBJECT

private slots:
    void aSheetCoversThePageItBelongsTo() {
        // A sheet narrower than its page left the page's text showing beside it, cut off at
        // its edge; a small page still gets the sheet's own size.
        for (const QSize pageSize : {QSize(1100, 900), QSize(400, 300)}) {
            EditorRig rig;
            QWidget window;
            window.resize(pageSize + QSize(240, 40));
            // The page sits 240 to the right and 40 down inside its window, so a sheet placed at
            // the window's corner instead of the page's would fail the top-left check below.
            auto* page = new QWidget(&window);
            page->setGeometry(QRect(QPoint(240, 40), pageSize));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            ostrakel::Trip trip;
            trip.id = "t";
            // The sheet is on the heap because WA_DeleteOnClose makes close() schedule its
            // deletion; a sheet on the stack would then be deleted twice. Nothing may use the
            // pointer after close().
            auto* editor = new TripEditor(*rig.ui, trip, {}, page);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->setWindowModality(Qt::WindowModal);
            editor->show();
            const QRect area(page->mapToGlobal(QPoint()), page->size());
            // The window system may place the sheet some time after show(), so this waits rather
            // than checks once. For the page 400 wide the second half is true at once, which
            // leaves the size and position checks below to judge that case.
            QTRY_VERIFY2(editor->frameGeometry().contains(area) || pageSize.width() < 600,
                         qPrintable(QStringLiteral("%1,%2 %3x%4")
                                        .arg(editor->x())
                                        .arg(editor->y())
                                        .arg(editor->width())
                                        .arg(editor->height())));
            QCOMPARE(editor->frameGeometry().topLeft(), area.topLeft());
            // The width is the page's, but at least 600: the page of 1100 gives 1100, the page of
            // 400 gives 600. The height has only a lower bound, 820 for the page of 900 and 300
            // for the page of 300.
            QCOMPARE(editor->width(), std::max(600, pageSize.width()));
            QVERIFY(editor->height() >= std::min(pageSize.height(), 820));
            editor->close();
        }
    }

    // German writes the decimal sign as a comma, so with it as the default locale any reading or
    // writing of prices that leaned on the locale would give different results here. The default
    // is copied first and put back at the end, because it is shared by the whole process.
    void thePriceReadsTheSameInEveryLocale() {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German));
        const double inf = std::numeric_limits<double>::infinity();
        struct Case {
            const char* typed;
            std::optional<double> value;
        };
        // Point and comma both serve as the decimal sign, and blanks around the number are skipped
        // but not blanks inside it. "0x1p3" is hexadecimal, 1 times 2 to the power 3, so 8.
        // "1e400" is beyond the largest double and has to read as infinity, not as unreadable.
        // "12.5.3" and "0x" begin like numbers but must be refused as a whole instead of being
        // read up to the first bad character.
        const Case cases[] = {
            {"12.5", 12.5},        {"12,5", 12.5},         {" 7 ", 7.0},
            {"\t40 ", 40.0},       {"1e3", 1000},          {"0x1p3", 8.0},
            {"+4", 4.0},           {"-1", -1.0},           {"inf", inf},
            {"1e400", inf},        {"", std::nullopt},     {"12.5.3", std::nullopt},
            {"1 2", std::nullopt}, {"euro", std::nullopt}, {"--1", std::nullopt},
            {"0x", std::nullopt},
        };
        for (const auto& c : cases) {
            QVERIFY2(TransferEditor::readPrice(c.typed) == c.value, c.typed);
        }
        // Tested apart from the table because NaN is not equal to itself, so the table's == would
        // fail even on a correct result.
        const auto nan = TransferEditor::readPrice("nan");
        QVERIFY(nan && std::isnan(*nan));
        // The field starts with a text that reads back as the stored price.
        struct Shown {
            std::optional<double> price;
            const char* text;
        };
        // Each row is checked both ways: the price gives the text, and the text gives the same
        // price. No price and the empty text stand for each other, and 12.0 is written without
        // decimals. The point in "12.5" must hold although the default locale is German.
        const Shown shown[] = {{std::nullopt, ""}, {12.0, "12"},      {12.5, "12.5"},
                               {-0.25, "-0.25"},   {1e300, "1e+300"}, {inf, "inf"}};
        for (const auto& c : shown) {
            QCOMPARE(TransferEditor::priceText(c.price), std::string(c.text));
            QVERIFY2(TransferEditor::readPrice(c.text) == c.price, c.text);
        }
        QLocale::setDefault(saved);
    }

    // Follows one price field from keystrokes to the stored transfer. The field keeps the
    // characters as typed, the draft holds the number read from them, and the Save button answers
    // to that number.
    void theTransferPriceKeepsWhatWasTypedAndStoresWhatItReads() {
        EditorRig rig;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Transfer transfer;
        transfer.price = 12.0;
        TransferEditor editor(*rig.ui, "t", transfer, true);
        auto* price = editor.findChild<QLineEdit*>("transfer-price");
        QCOMPARE(price->text(), QStringLiteral("12"));
        struct Case {
            const char* typed;
            std::optional<double> price;
            bool canSave;
        };
        // Unreadable and out of range are treated differently. "abc" gives a draft without a price
        // and Save stays enabled, while -5 and 20000000 are read properly, stand in the draft, and
        // disable Save.
        const Case cases[] = {{"12,5", 12.5, true},     {"abc", std::nullopt, true},
                              {"-5", -5.0, false},      {"20000000", 2e7, false},
                              {"", std::nullopt, true}, {"12.5.3", std::nullopt, true}};
        for (const auto& c : cases) {
            // The field still holds the previous case's text, and keyClicks adds to what is there.
            // Selecting everything makes the single Delete clear it; for the case that types
            // nothing, that Delete is the only edit that can change the draft.
            price->selectAll();
            QTest::keyClick(price, Qt::Key_Delete); // as the user empties it: an edit
            QTest::keyClicks(price, c.typed);
            QCOMPARE(price->text(), QString::fromUtf8(c.typed));
            QVERIFY2(editor.draft().price == c.price, c.typed);
            QVERIFY2(editor.saveButton()->isEnabled() == c.canSave, c.typed);
        }
        // An unreadable price is no price: the transfer is stored without one.
        QVERIFY(editor.save());
        QCOMPARE(rig.book->trip("t")->transfers.size(), 1u);
        // The last case typed was "12.5.3", so the starting price of 12 must be gone as well: a
        // failed reading does not fall back to the earlier value.
        QVERIFY(!rig.book->trip("t")->transfers[0].price);

        auto* currency = editor.findChild<QLineEdit*>("transfer-currency");
        QTest::keyClicks(currency, "eur");
        QCOMPARE(currency->text(), QStringLiteral("EUR"));
        // The field already holds EUR, so these six letters would make nine. The draft ends at
        // eight, EURABCDE, and the f is dropped.
        QTest::keyClicks(currency, "abcdef");
        QCOMPARE(editor.draft().currency, std::string("EURABCDE"));
        QCOMPARE(editor.windowTitle(), q(ostrakel::I18n::text(TripText::transferAdd)));
        QVERIFY(!editor.deleteButton()->isVisibleTo(&editor));
    }

    // Runs the same new trip with the switch on and off. On, a trip with neither name nor
    // destination is refused by save(), although its button is enabled; off, the blank trip is
    // stored straight away. Both passes then meet at the same checks on the creation callback and
    // on editing.
    void theTripEditorFollowsTheTripSwitch() {
        for (const bool fixOn : {true, false}) {
            EditorRig rig;
            rig.fixOn = fixOn;
            ostrakel::Trip trip;
            int created = 0;
            std::string createdId;
            TripEditor editor(*rig.ui, trip, [&](const std::string& id) {
                ++created;
                createdId = id;
            });
            QCOMPARE(editor.windowTitle(), q(ostrakel::I18n::text(TripText::tripNew)));
            QVERIFY(editor.saveButton()->isEnabled()); // a blank trip is a valid one
            if (fixOn) {
                // The name check speaks only at Save, under the name, and stores nothing.
                QVERIFY(editor.problem()->text().isEmpty());
                QVERIFY(!editor.save());
                QVERIFY(!editor.problem()->text().isEmpty());
                QVERIFY(!rig.book->trip(trip.id));
                QCOMPARE(created, 0);
                // Only the destination is filled in and the name stays empty: either of the two is
                // enough for the name check to let the next save() through.
                QTest::keyClicks(editor.findChild<QLineEdit*>("trip-destination"), "Dahab");
            }
            QVERIFY(editor.save());
            QCOMPARE(created, 1);
            QCOMPARE(createdId, trip.id);
            QVERIFY(rig.book->trip(trip.id));

            // Editing the stored trip never calls the creation action again.
            TripEditor again(*rig.ui, *rig.book->trip(trip.id),
                             [&](const std::string&) { ++created; });
            // No flag tells the sheet whether the trip is new. The same constructor is used as
            // above, and the title changes from new to edit once the trip is in the book.
            QCOMPARE(again.windowTitle(), q(ostrakel::I18n::text(TripText::tripEdit)));
            QTest::keyClicks(again.findChild<QPlainTextEdit*>("trip-notes"), "Boat days");
            QVERIFY(again.save());
            QCOMPARE(created, 1);
            QCOMPARE(rig.book->trip(trip.id)->notes, std::string("Boat days"));
        }
    }

    // The refusal comes from save(), but it is typing that takes it back, and both fields must do
    // so because either one satisfies the check. The problem label has to be emptied rather than
    // hidden, or the rows under it would jump while the user types.
    void theNameNeededLineGoesOnceTheTripIsNamed() {
        for (const char* field : {"trip-name", "trip-destination"}) {
            EditorRig rig;
            TripEditor editor(*rig.ui, ostrakel::Trip{}, {});
            editor.show();
            auto* problem = editor.findChild<QLabel*>("editor-problem");
            auto* edit = editor.findChild<QLineEdit*>(field);
            QVERIFY2(problem && edit, field);
            QVERIFY2(!editor.save(), field);
            QVERIFY2(!problem->text().isEmpty(), field);
            // Taken while the message is showing, so that the comparison after typing measures the
            // layout with and without its words.
            const int below = editor.findChild<QLineEdit*>("trip-destination")->y();
            QTest::keyClicks(edit, "Dahab");
            QVERIFY2(problem->text().isEmpty(), field);
            // The line keeps its room: nothing below moves when its words go.
            QVERIFY2(problem->isVisibleTo(&editor), field);
            QCOMPARE(editor.findChild<QLineEdit*>("trip-destination")->y(), below);
            // Emptied again, the field is judged at the next Save, not while typing.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QVERIFY2(problem->text().isEmpty(), field);
        }
    }

    // Three separate lines can explain a blocked Save: the end before the start, the unknown zone,
    // and a general one. The table fixes which of them show together, since the switch changes
    // that mix.
    void theTripEditorExplainsWhatBlocksSaving() {
        struct Case {
            const char* name;
            bool fixOn;
            const char* start;
            const char* end;
            const char* zone;
            bool endBefore;
            bool zoneProblem;
            bool bad;
        };
        // An unknown zone shows the general line with the switch on or off; the switch only adds
        // the zone's own line. An end on 1 May after a start on 2 May shows its own line alone,
        // without the general one.
        const Case cases[] = {
            {"end a day early", true, "2030-05-02", "2030-05-01", "", true, false, false},
            {"zone unknown", true, "", "", "Mars/Olympus", false, true, true},
            {"zone unknown, switch off", false, "", "", "Mars/Olympus", false, false, true},
            {"all fine", true, "2030-05-01", "2030-05-02", "Africa/Cairo", false, false, false},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = c.fixOn;
            ostrakel::Trip trip;
            trip.name = "Reefs";
            trip.startDate = c.start;
            trip.endDate = c.end;
            trip.timeZone = c.zone;
            TripEditor editor(*rig.ui, trip, {});
            // The sheet is not shown in this test, so isVisible() would be false for every line.
            // isVisibleTo(&editor) asks instead whether the line would appear if the sheet did.
            QVERIFY2(editor.endBeforeStart()->isVisibleTo(&editor) == c.endBefore, c.name);
            QVERIFY2(editor.zoneProblem()->isVisibleTo(&editor) == c.zoneProblem, c.name);
            QVERIFY2(editor.badLine()->isVisibleTo(&editor) == c.bad, c.name);
            // The zone line needs no term of its own here: in the row where it shows, the general
            // line shows too and already blocks Save.
            QVERIFY2(editor.saveButton()->isEnabled() == (!c.endBefore && !c.bad), c.name);
        }
    }

    // The trip's dates are proposed for a stay only if the switch is on, the stay is new, its
    // check-in is empty and the trip has a start. Each row that expects no offer breaks one of
    // these conditions.
    void theStayEditorOffersTheTripsDates() {
        struct Case {
            const char* name;
            bool fixOn;
            bool isNew;
            const char* checkIn;
            const char* start;
            const char* end;
            bool offered;
        };
        const Case cases[] = {
            {"a new stay", true, true, "", "2030-05-01", "2030-05-09", true},
            {"only a start", true, true, "", "2030-05-01", "", true},
            {"switch off", false, true, "", "2030-05-01", "2030-05-09", false},
            {"a stored stay", true, false, "", "2030-05-01", "2030-05-09", false},
            {"a date typed", true, true, "2030-05-03", "2030-05-01", "2030-05-09", false},
            {"a trip without dates", true, true, "", "", "", false},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = c.fixOn;
            auto trip = stored();
            trip.startDate = c.start;
            trip.endDate = c.end;
            ostrakel::Stay stay;
            stay.checkIn = c.checkIn;
            // A stay that is not new must already be in the trip, as the sheet would find it in
            // use. It goes in before upsert, and keeps its id, so the sheet and the book mean the
            // same stay.
            if (!c.isNew) {
                trip.stays = {stay};
            }
            QVERIFY(rig.book->upsert(trip));
            StayEditor editor(*rig.ui, "t", stay, c.isNew);
            auto* offer = editor.datesProposal();
            // A missing proposal and a hidden one both count as not offered, so the sheet is free
            // to do either.
            QVERIFY2((offer != nullptr && offer->isVisibleTo(&editor)) == c.offered, c.name);
            if (!offer) {
                continue;
            }
            offer->acceptButton()->click();
            QCOMPARE(editor.draft().checkIn, std::string(c.start));
            // With only a start, accepting sets the check-in to 2030-05-01 and leaves the
            // check-out empty; no end is made up.
            QCOMPARE(editor.draft().checkOut, std::string(c.end));
            QVERIFY(!offer->isVisibleTo(&editor));
        }
    }

    // Saving needs a plan that exists and a time. The dive starts with neither, and the test
    // supplies them one after the other, so each step shows what the missing part still blocks.
    void thePlannedDiveEditorsSaveCondition() {
        for (const bool fixOn : {true, false}) {
            EditorRig rig;
            rig.fixOn = fixOn;
            QVERIFY(rig.book->upsert(stored()));
            ostrakel::PlannedDive dive;
            // No plan in the rig has this id. The picker must still show something for it, so it
            // adds an entry saying the plan is missing; choosing a real plan removes that entry,
            // so it cannot be picked again.
            dive.planId = "a-plan-that-went";
            PlannedDiveEditor editor(*rig.ui, "t", dive, true);
            QCOMPARE(editor.planPicker()->currentText(),
                     q(ostrakel::I18n::text(TripText::planMissing)));
            QVERIFY(!editor.saveButton()->isEnabled());
            editor.planPicker()->setCurrentIndex(editor.planPicker()->findText("Reef"));
            QCOMPARE(editor.planPicker()->findText(q(ostrakel::I18n::text(TripText::planMissing))),
                     -1);
            QCOMPARE(editor.draft().planId, rig.plans[0].id.lowercaseText());
            // Without a time: with the switch on Save explains, off it stays disabled.
            QCOMPARE(editor.saveButton()->isEnabled(), fixOn);
            QCOMPARE(editor.timeProposal() != nullptr, fixOn);
            if (fixOn) {
                QVERIFY(!editor.save());
                QVERIFY(!editor.problem()->text().isEmpty());
                // A refused save must leave nothing behind: neither the dive in the trip nor the
                // plan among the kept ones. The count of one kept plan further down relies on this
                // too.
                QVERIFY(rig.book->trip("t")->plannedDives.empty());
                QVERIFY(rig.kept.empty());
                editor.timeProposal()->acceptButton()->click();
                // The stored trip starts on 2030-05-01 and has no flights, so the proposal is nine
                // in the morning of that first day. Accepting it also clears the message left by
                // the refused save.
                QCOMPARE(editor.draft().at, std::string("2030-05-01T09:00"));
                QVERIFY(editor.problem()->text().isEmpty());
                QVERIFY(!editor.timeProposal()->isVisibleTo(&editor));
            } else {
                editor.timeField()->setValue("2030-05-02T08:00");
                QVERIFY(editor.saveButton()->isEnabled());
            }
            // The plan is kept among the saved plans before the trip is stored.
            QVERIFY(editor.save());
            // One entry means the plan was kept by the successful save alone. The hook records the
            // id in lower case, the same form the draft's planId has.
            QCOMPARE(rig.kept.size(), 1u);
            QCOMPARE(rig.kept[0], rig.plans[0].id.lowercaseText());
            QCOMPARE(rig.book->trip("t")->plannedDives.size(), 1u);
        }
    }

    // Without a start date the proposal falls back to today, and today has to be the date in the
    // trip's zone. At 12:00 UTC it is already 02:00 of the next day there, so on a device set to
    // UTC the two dates differ and a proposal built from the device's date would fail.
    void thePlannedDiveTimeOfATripWithoutStart() {
        EditorRig rig;
        auto trip = stored();
        trip.startDate.clear();
        trip.endDate.clear();
        trip.timeZone = "Pacific/Kiritimati"; // fourteen hours ahead: its date leads the device's
        QVERIFY(rig.book->upsert(trip));
        ostrakel::PlannedDive dive;
        dive.planId = rig.plans[0].id.lowercaseText();
        PlannedDiveEditor editor(*rig.ui, "t", dive, true);
        editor.timeProposal()->acceptButton()->click();
        const auto today = ostrakel::TripTime::dateString(ostrakel::nowMs(), trip.timeZone,
                                                          ostrakel::TripTime::deviceZone());
        QCOMPARE(editor.draft().at, today + "T09:00");
    }

    void thePlannedDiveTimeOfferedLiesWithinTheStay() {
        // The offer named no time, and gave the start day's morning even before the flight out
        // had left: it names its time, after the landing and clear of the way home.
        const auto fly = [](ostrakel::FlightKind kind, const char* depart, const char* arrive) {
            ostrakel::Flight f;
            f.kind = kind;
            f.departLocal = depart;
            f.departZone = "UTC";
            f.arriveLocal = arrive;
            f.arriveZone = "UTC";
            return f;
        };
        struct Case {
            const char* name;
            const char* end;
            std::vector<ostrakel::Flight> flights;
            const char* offered; ///< none: no time of the stay fits
        };
        // In the first row the landing is at 14:00 on the 28th, so that day's morning is too early
        // and the 29th at 09:00 is the first one offered, well before the flight on the 31st. In
        // the second row 09:00 comes eleven hours before the flight home at 20:00, and even so
        // nothing is offered.
        const Case cases[] = {
            {"landing at two",
             "2026-12-31",
             {fly(ostrakel::FlightKind::outbound, "2026-12-28T12:00", "2026-12-28T14:00"),
              fly(ostrakel::FlightKind::back, "2026-12-31T18:00", "2026-12-31T22:00")},
             "2026-12-29T09:00"},
            {"home the same evening",
             "2026-12-28",
             {fly(ostrakel::FlightKind::back, "2026-12-28T20:00", "2026-12-28T23:00")},
             nullptr},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            auto trip = stored();
            trip.startDate = "2026-12-28";
            trip.endDate = c.end;
            trip.timeZone = "UTC";
            trip.flights = c.flights;
            QVERIFY(rig.book->upsert(trip));
            ostrakel::PlannedDive dive;
            dive.planId = rig.plans[0].id.lowercaseText();
            PlannedDiveEditor editor(*rig.ui, "t", dive, true);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            ProposalLine* offer = editor.timeProposal();
            QVERIFY2(offer, c.name);
            // This uses isVisible(), which is true only when the window itself is on screen; that
            // is why the sheet is shown and waited for first.
            QVERIFY2(offer->isVisible() == (c.offered != nullptr), c.name);
            if (!c.offered) {
                QVERIFY2(offer->why().isEmpty(), c.name);
                continue;
            }
            auto* why = editor.findChild<QLabel*>("planned-time-proposal.why");
            QVERIFY2(why, c.name);
            // The sentence must contain the time in the form TripUI::local gives it, so the user
            // reads the same time that accepting puts into the draft.
            QVERIFY2(why->text().contains(q(TripUI::local(c.offered))), qPrintable(why->text()));
            offer->acceptButton()->click();
            QCOMPARE(editor.draft().at, std::string(c.offered));
        }
    }

    // Saving a stored dive must replace the entry with the same id where it stands. Adding it
    // again would give three dives, and moving it to the end would swap the two.
    void aStoredPlannedDiveKeepsItsPlaceAndLosesItsSite() {
        EditorRig rig;
        auto trip = stored();
        ostrakel::PlannedDive first;
        first.planId = rig.plans[0].id.lowercaseText();
        first.at = "2030-05-02T09:00";
        first.siteId = rig.sites[0].id.lowercaseText();
        ostrakel::PlannedDive second = first;
        // The second dive is a copy with the same plan, time and site, so the new id is all that
        // tells them apart. A save that matched on anything else could take the site from the
        // wrong one.
        second.id = ostrakel::newTripID();
        trip.plannedDives = {first, second};
        QVERIFY(rig.book->upsert(trip));
        PlannedDiveEditor editor(*rig.ui, "t", first, false);
        QCOMPARE(editor.sitePicker()->currentText(), QString::fromStdString(rig.sites[0].name));
        QVERIFY(editor.deleteButton()->isVisibleTo(&editor));
        editor.sitePicker()->setCurrentIndex(0); // the dash: no site
        QVERIFY(editor.save());
        const auto now = rig.book->trip("t")->plannedDives;
        QCOMPARE(now.size(), 2u);
        QCOMPARE(now[0].id, first.id);
        QVERIFY(!now[0].siteId);
        QCOMPARE(now[1].siteId, second.siteId);
    }

    // A sheet's save must put its one item into the trip as the book holds it now, not write back
    // the trip as it was when the sheet opened. Both sheets open before the rename, so an old copy
    // would bring back "Red Sea", and the second save would also lose the flight stored by the
    // first.
    void itemEditorsKeepChangesMadeElsewhere() {
        PhotoRig rig;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        flight.number = "TK 711";
        FlightEditor flights(*rig.ui, "t", flight, true);
        ostrakel::Stay stay;
        stay.name = "Sea Breeze";
        StayEditor stays(*rig.ui, "t", stay, true);
        // Meanwhile the trip is renamed on another screen.
        auto renamed = *rig.book->trip("t");
        renamed.name = "Hurghada";
        QVERIFY(rig.book->upsert(renamed));
        QVERIFY(flights.save());
        QVERIFY(stays.save());
        const auto now = *rig.book->trip("t");
        QCOMPARE(now.name, std::string("Hurghada"));
        QCOMPARE(now.flights.size(), 1u);
        QCOMPARE(now.flights[0].number, std::string("TK 711"));
        QCOMPARE(now.stays.size(), 1u);

        // A bad airport code blocks saving with the problem shown.
        FlightEditor bad(*rig.ui, "t", now.flights[0], false);
        // The second character is a digit, which an airport code may not have. The sheet checks as
        // the user types, so the button is disabled without any call to save().
        QTest::keyClicks(bad.findChild<QLineEdit*>("flight-from"), "X1Z");
        QVERIFY(!bad.saveButton()->isEnabled());
        QVERIFY(bad.deleteButton() && !bad.deleteButton()->isHidden());

        // A trip deleted meanwhile refuses with a message and keeps the sheet open.
        rig.book->remove("t");
        QVERIFY(!stays.save());
        // The count of one also shows that the successful saves above gave no message.
        QCOMPARE(rig.messages.size(), 1u);
    }

    // The refusal comes from the book, not from the sheet's own checks, so it is known only once
    // the save is tried. The sheet must then stay open with the user's input, say why, and leave
    // the hundred stored transfers as they are.
    void aRefusedSaveKeepsTheSheetOpen() {
        PhotoRig rig;
        auto trip = stored();
        trip.transfers.resize(100); // as many as a trip holds: the book refuses one more
        for (auto& held : trip.transfers) {
            held.id = ostrakel::newTripID();
        }
        QVERIFY(rig.book->upsert(trip));
        ostrakel::Transfer transfer;
        TransferEditor editor(*rig.ui, "t", transfer, true);
        // Shown first because the test tells an open sheet from a closed one by isVisible(), which
        // would be false anyway for a sheet that had not been shown.
        editor.show();
        editor.trySave();
        QVERIFY(editor.isVisible());
        QCOMPARE(rig.messages.size(), 1u);
        QCOMPARE(rig.book->trip("t")->transfers.size(), 100u);
    }

    void aShortSheetScrollsItsRowsRatherThanSqueezingThem() {
        // A flight with its photos is taller than a laptop's sheet: its rows must never be
        // drawn over one another ("Add photos" over the drop area).
        EditorRig rig;
        auto trip = stored();
        ostrakel::Flight flight;
        flight.from = "IST";
        flight.to = "HRG";
        ostrakel::Transfer transfer;
        ostrakel::Stay stay;
        stay.name = "Hotel";
        trip.flights = {flight};
        trip.transfers = {transfer};
        trip.stays = {stay};
        QVERIFY(rig.book->upsert(trip));
        struct Case {
            const char* name;
            std::function<std::unique_ptr<EditorSheet>()> make;
        };
        // The cases hold functions rather than sheets, so each sheet is built in its own turn and
        // destroyed before the next one.
        const Case cases[] = {
            {"flight", [&] { return std::make_unique<FlightEditor>(*rig.ui, "t", flight, false); }},
            {"transfer",
             [&] { return std::make_unique<TransferEditor>(*rig.ui, "t", transfer, false); }},
            {"stay", [&] { return std::make_unique<StayEditor>(*rig.ui, "t", stay, false); }},
            {"trip", [&] { return std::make_unique<TripEditor>(*rig.ui, trip, nullptr); }},
        };
        for (const auto& c : cases) {
            auto sheet = c.make();
            sheet->show();
            QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
            sheet->resize(sheet->width(), sheet->minimumHeight());
            settleLayouts();
            std::vector<QWidget*> shown;
            for (int i = 0; i < sheet->form()->count(); ++i) {
                // An item of a layout may be a spacer or a nested layout, and widget() is then
                // null. Hidden rows are left out because they take no room and their old geometry
                // could seem to overlap.
                auto* widget = sheet->form()->itemAt(i)->widget();
                if (widget && widget->isVisible()) {
                    shown.push_back(widget);
                }
            }
            // With no widgets, or just one, the loops below would pass without comparing anything,
            // so the form must first prove that it has enough rows to judge.
            QVERIFY2(shown.size() > 4, c.name);
            for (auto* widget : shown) {
                // A field of fixed height is as tall as it was made; the others get their room.
                QVERIFY2(widget->height() >=
                             std::min(widget->minimumSizeHint().height(), widget->maximumHeight()),
                         qPrintable(QString::fromLatin1(c.name) + ": " + widget->objectName()));
                for (auto* other : shown) {
                    // Widgets in one layout share a parent, so their geometries are in the same
                    // coordinates and can be compared directly. Rows that merely touch do not
                    // count as intersecting.
                    QVERIFY2(widget == other || !widget->geometry().intersects(other->geometry()),
                             qPrintable(QString::fromLatin1(c.name) + ": " + widget->objectName() +
                                        " over " + other->objectName()));
                }
            }
        }
    }

    void aDateAddedComesInTheButtonsPlaceAndTheFormStaysPut() {
        // The add button that goes took the keys with it to a row further down, and the form
        // scrolled that row into view: the name went off screen and the next add landed where
        // the first one had been. The picker now stands where its button stood, focused, and
        // the form keeps its scroll; the same when the clear button takes the picker away.
        EditorRig rig;
        auto trip = stored();
        trip.startDate.clear();
        trip.endDate.clear();
        QVERIFY(rig.book->upsert(trip));
        struct Case {
            const char* name;
            std::function<std::unique_ptr<EditorSheet>()> make;
            std::vector<const char*> fields;
        };
        const Case cases[] = {
            {"trip",
             [&] { return std::make_unique<TripEditor>(*rig.ui, trip, nullptr); },
             {"trip-start", "trip-end"}},
            {"flight",
             [&] { return std::make_unique<FlightEditor>(*rig.ui, "t", ostrakel::Flight{}, true); },
             {"flight-depart", "flight-arrive"}},
        };
        // Both heights matter: a tall sheet may show every row without scrolling, while at its
        // minimum height a change of focus can pull the form along.
        for (const auto& c : cases) {
            for (const bool shortSheet : {false, true}) {
                const QString name =
                    QString::fromLatin1(c.name) + (shortSheet ? " (short)" : " (tall)");
                auto sheet = c.make();
                sheet->show();
                QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
                if (shortSheet) {
                    sheet->resize(sheet->width(), sheet->minimumHeight());
                }
                settleLayouts();
                auto* rows = sheet->findChild<QScrollArea*>("editorSheet.rows");
                QVERIFY(rows);
                const int scrolled = rows->verticalScrollBar()->value();
                auto* first = sheet->form()->itemAt(0)->widget();
                // Position is measured as well as scroll value. A row inserted above or a changed
                // spacing would move the first row while the scroll bar still read the same.
                const QPoint firstAt = first->mapTo(sheet.get(), QPoint(0, 0));
                for (const char* fieldName : c.fields) {
                    const QString what = name + ": " + QString::fromLatin1(fieldName);
                    auto* field = sheet->findChild<LocalDateField*>(fieldName);
                    QVERIFY2(field && field->value().empty(), qPrintable(what));
                    auto* add = field->addButton();
                    if (!add->isVisible()) {
                        continue; // below a short sheet's fold: not under any pointer
                    }
                    // Taken before the click, because the button gives way to the picker. It is in
                    // the sheet's coordinates, so it can be compared with the picker's place
                    // afterwards.
                    const QPoint addAt = add->mapTo(sheet.get(), add->rect().center());
                    QTest::mouseMove(add, add->rect().center());
                    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
                    settleLayouts();
                    QVERIFY2(!field->value().empty(), qPrintable(what));
                    QCOMPARE(rows->verticalScrollBar()->value(), scrolled);
                    QCOMPARE(first->mapTo(sheet.get(), QPoint(0, 0)), firstAt);
                    QTRY_VERIFY2(field->picker()->hasFocus(), qPrintable(what));
                    const QRect pickerAt(field->picker()->mapTo(sheet.get(), QPoint(0, 0)),
                                         field->picker()->size());
                    // Only the height is compared: the point that was clicked must lie between the
                    // picker's top and bottom, so the picker is in the same row as the button was.
                    QVERIFY2(pickerAt.top() <= addAt.y() && addAt.y() <= pickerAt.bottom(),
                             qPrintable(what));
                    auto* clear = field->clearButton();
                    QTest::mouseMove(clear, clear->rect().center());
                    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
                    settleLayouts();
                    QVERIFY2(field->value().empty(), qPrintable(what));
                    QCOMPARE(rows->verticalScrollBar()->value(), scrolled);
                    QTRY_VERIFY2(add->hasFocus(), qPrintable(what));
                    // Added again for the next field's turn: a trip's end follows its start.
                    QTest::mouseMove(add, add->rect().center());
                    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
                    settleLayouts();
                    QCOMPARE(rows->verticalScrollBar()->value(), scrolled);
                }
            }
        }
    }

    void anEndAddedBeginsOnItsStartsDay() {
        // Today came before a trip planned ahead: the form opened refusing its own proposal.
        EditorRig rig;
        auto trip = stored();
        // Counted from today's date so that the trip is ahead whenever the test runs. An end
        // proposed as today would fall nine days before the start and block Save.
        const QDate ahead = QDate::currentDate().addDays(9);
        trip.startDate = ahead.toString(Qt::ISODate).toStdString();
        trip.endDate.clear();
        QVERIFY(rig.book->upsert(trip));
        TripEditor editor(*rig.ui, trip, {});
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* end = editor.findChild<LocalDateField*>("trip-end");
        QVERIFY(end && end->value().empty());
        end->addButton()->click();
        QCOMPARE(editor.draft().endDate, trip.startDate);
        QVERIFY(editor.saveButton()->isEnabled());
    }

    // The field saves when it loses focus, and only if the user changed something. A stored text
    // may replace its content while nobody is editing, but not an edit in progress, so the order
    // of focus, typing and setStored is what each step tests.
    void theNotesFieldSavesOnlyTheUsersEdits() {
        std::vector<std::string> saved;
        QWidget host;
        auto* other = new QLineEdit(&host);
        // Declared after the host, so it is destroyed first and leaves the host's list of
        // children. In the other order the host would delete a child that lives on the stack.
        NotesField notes([&](const std::string& words) { saved.push_back(words); }, &host);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        notes.setStored("old");
        QCOMPARE(notes.toPlainText(), QStringLiteral("old"));
        notes.setFocus();
        other->setFocus();
        QVERIFY(saved.empty());    // leaving unchanged saves nothing
        notes.setStored("synced"); // not focused: follows the store
        QCOMPARE(notes.toPlainText(), QStringLiteral("synced"));
        notes.setFocus();
        QTest::keyClicks(&notes, "!");
        notes.setStored("from elsewhere"); // typing wins while editing
        QVERIFY(notes.toPlainText().contains('!'));
        other->setFocus();
        QCOMPARE(saved.size(), 1u);
        // Hands the saved text back, as the store would after a save. Entering and leaving again
        // must then count as unchanged, so the number of saves stays at one.
        notes.setStored(saved.back());
        notes.setFocus();
        other->setFocus();
        QCOMPARE(saved.size(), 1u);

        notes.setFocus();
        // Five thousand characters are cut to four thousand on commit. The letter takes one byte
        // in UTF-8, so the size of the saved string equals its number of characters.
        notes.setPlainText(QString(5000, 'a'));
        notes.commit();
        QCOMPARE(saved.back().size(), 4000u);
    }

    void theDivePickerLinksTickedAndUnlinksUntickedDives() {
        PhotoRig rig;
        ostrakel::DiveLogEntry a;
        a.site = "Reef";
        ostrakel::DiveLogEntry b;
        b.site = "Wreck";
        TripUI::Hooks hooks;
        hooks.log = [&] { return std::vector<ostrakel::DiveLogEntry>{a, b}; };
        hooks.show = [&](const trevanor::Said& words) { rig.messages.push_back(words.shown()); };
        // The test needs a model whose log hook returns these two dives, so it makes its own, but
        // over the rig's book, where the results are read. The hooks refer to a and b, which are
        // therefore declared earlier.
        TripUI ui(*rig.book, std::move(hooks));
        auto trip = stored();
        trip.diveIds = {a.id.text()}; // upper case in the trip
        QVERIFY(rig.book->upsert(trip));
        auto other = stored("o");
        // The second dive already belongs to another trip. Linking it to "t" must take it away
        // from "o", so that a dive is in one trip at a time.
        other.diveIds = {b.id.lowercaseText()};
        QVERIFY(rig.book->upsert(other));
        DivePickerSheet picker(ui, *rig.book->trip("t"));
        QCOMPARE(picker.boxes().size(), 2u);
        // Matches "Wreck" in spite of the capitals, and boxes() then holds only the rows the
        // search leaves.
        QTest::keyClicks(picker.search(), "WRE");
        QCOMPARE(picker.boxes().size(), 1u);
        // Ticked while the list is filtered. The tick has to survive clearing the search, which
        // brings the other row back, or save() would not link this dive.
        picker.boxes()[0]->setChecked(true);
        picker.search()->clear();
        for (auto* box : picker.boxes()) {
            // Finds the box by the id at the end of its object name, so the test does not depend
            // on the order of the rows.
            if (box->objectName().endsWith(QString::fromStdString(a.id.lowercaseText()))) {
                box->setChecked(false);
            }
        }
        QVERIFY(picker.save());
        // The first dive was stored with its id in upper case, so unlinking has to match ids
        // regardless of case; otherwise it would remain in the list beside the new one.
        QCOMPARE(rig.book->trip("t")->diveIds, std::vector<std::string>{b.id.lowercaseText()});
        QVERIFY(rig.book->trip("o")->diveIds.empty()); // moved from the other trip
    }
};

TREVANOR_QT_MAIN(TripEditorsTest)
} // namespace trevanor::tests::trip_editors_test
#include "trip_editors_test.moc"
