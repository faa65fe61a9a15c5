// The time-zone field of the trip's sheets: the zones offered from the flights, the list it is
// chosen from inside the sheet, and the keys on the way there and back.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/trip_editor_rig.hpp"
#include "trevanor/controls/inline_question.hpp"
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
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace trevanor::tests::zone_picker_test {

using namespace trevanor;
using namespace trevanor::tests;
using namespace trevanor::tests::trip_editor_rig;
namespace TripText = ostrakel::TripText;

namespace {

// Drives the trip, flight and transfer sheets with simulated keys and mouse, and checks how a time
// zone gets from an offer or the picker into the field, then the draft, then the book. A case
// builds its sheet on a fresh `EditorRig`, directly or through `OpenSheet`, and opens the picker
// by the zone's button or by the offer's "Correct it". It then waits for `picker()` to become null
// or for the picker to hide, and compares focus, draft and stored trip. Draft and book are read
// separately because a chosen zone must stay out of the book until Save.
void click(QWidget* widget) {
    QTest::mouseMove(widget, widget->rect().center());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Taken before the picker opens and again afterwards, two equal sets show that no top-level window
// was added or lost. A set is used because the order of `topLevelWidgets()` carries no meaning
// here.
QSet<QWidget*> windowsShown() {
    QSet<QWidget*> shown;
    for (auto* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown.insert(window);
        }
    }
    return shown;
}

/// Where the form's rows stand in their sheet, by name.
std::map<QString, QPoint> placesIn(const EditorSheet& sheet) {
    // The search starts at the form's parent, so named widgets beside the form count as well as
    // those in it. Positions are relative to the sheet and don't depend on where the window stands
    // on the screen. If two visible widgets share a name, the one found last is kept.
    std::map<QString, QPoint> places;
    for (auto* widget : sheet.form()->parentWidget()->findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && widget->isVisible()) {
            places[widget->objectName()] = widget->mapTo(&sheet, QPoint(0, 0));
        }
    }
    return places;
}

/// A trip sheet or an item sheet over a page of its window, opened as the trip page opens it.
struct OpenSheet {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // sheet goes before the window that is its Qt parent, and both go before the rig they use.
    // With the window destroyed first, it would delete the sheet as its child and the `unique_ptr`
    // would delete it again.
    EditorRig rig;
    QWidget window;
    std::unique_ptr<EditorSheet> sheet;
    // Borrowed from the sheet, which owns it: it is valid only as long as `sheet` is.
    ZoneField* field = nullptr;
    /// "Correct it" of the sheet's zone offer; null where there is none.
    QPushButton* fix = nullptr;

    enum class Kind { trip, flight, transfer };

    // Every kind starts from the same stored trip, with one flight arriving in Africa/Cairo. That
    // flight gives the trip sheet its offer; the flight sheet gets one from the airport typed
    // below, and the transfer sheet leaves `fix` null.
    explicit OpenSheet(Kind kind) {
        auto trip = stored();
        ostrakel::Flight out;
        out.number = "MS 750";
        out.arriveZone = "Africa/Cairo";
        trip.flights = {out};
        rig.book->upsert(trip);
        window.resize(1000, 800);
        window.show();
        switch (kind) {
        case Kind::trip: {
            auto editor = std::make_unique<TripEditor>(
                *rig.ui, trip, std::function<void(const std::string&)>{}, &window);
            field = editor->zoneField();
            fix = editor->zoneProposal()->fixButton();
            // Moving the `unique_ptr` hands over ownership without moving the editor itself, so
            // the `field` and `fix` pointers taken just before stay valid.
            sheet = std::move(editor);
            break;
        }
        case Kind::flight: {
            auto flight =
                std::make_unique<FlightEditor>(*rig.ui, "t", ostrakel::Flight{}, true, &window);
            // The flight starts empty, so there is no airport to propose a zone from until one is
            // typed. Key events are used rather than `setText`, which doesn't emit `textEdited`.
            QTest::keyClicks(flight->findChild<QLineEdit*>("flight-from"), "hrg");
            field = flight->findChild<ZoneField*>("flight-depart-zone");
            fix = flight->airportProposal()->fixButton();
            sheet = std::move(flight);
            break;
        }
        case Kind::transfer: {
            auto transfer =
                std::make_unique<TransferEditor>(*rig.ui, "t", ostrakel::Transfer{}, true, &window);
            field = transfer->findChild<ZoneField*>("transfer-zone");
            sheet = std::move(transfer);
            break;
        }
        }
        // Modality has to be set before `show()`, as Qt doesn't apply a change of it to a window
        // already visible. It is what makes the sheet the active modal widget, which the picker
        // must not replace.
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
    }
};

} // namespace

// Cases that need a trip book make a new one on each pass of their loop, so no stored trip carries
// over from one case to the next. The double click interval is the exception in shared state: it
// belongs to the application, and the test that changes it sets it back.
class ZonePickerTest : public QObject {
    Q_OBJECT

private slots:
    // The offer depends on two things: the rig's `fixOn` switch and a zone on the arriving flight.
    // Each case without an offer takes away just one of them, so a failure tells which condition
    // was ignored.
    void theTripEditorProposesTheZoneOfTheFlights() {
        struct Case {
            const char* name;
            bool fixOn;
            const char* arrival;
            bool offered;
        };
        const Case cases[] = {{"a known arrival zone", true, "Africa/Cairo", true},
                              {"switch off", false, "Africa/Cairo", false},
                              {"no arrival zone", true, "", false}};
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = c.fixOn;
            auto trip = stored();
            ostrakel::Flight out;
            out.number = "MS 750";
            out.arriveZone = c.arrival;
            ostrakel::Flight back;
            back.kind = ostrakel::FlightKind::back;
            back.arriveZone = "Europe/Berlin";
            trip.flights = {out, back};
            // Only the third case gets here: `offered` is false while `fixOn` is true. Its return
            // flight is dropped, leaving a single outbound flight with an empty arrival zone. The
            // first two cases keep the return flight to Europe/Berlin, so the first also shows
            // that the zone offered is the outbound one.
            if (!c.offered && c.fixOn) {
                trip.flights = {out};
            }
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            // The editor is never shown in this test, so `isVisible()` would be false for every
            // child. `isVisibleTo` asks instead whether the offer would be seen if the editor
            // were.
            QVERIFY2(editor.zoneProposal()->isVisibleTo(&editor) == c.offered, c.name);
            if (!c.offered) {
                continue;
            }
            QVERIFY(editor.zoneProposal()->why().contains(QStringLiteral("Africa/Cairo")));
            // Accepting writes the zone into the draft at once and takes the offer away, both
            // without the event loop running in between.
            editor.zoneProposal()->acceptButton()->click();
            QCOMPARE(editor.draft().timeZone, std::string("Africa/Cairo"));
            QVERIFY(!editor.zoneProposal()->isVisibleTo(&editor));
            QVERIFY(rig.book->trip("t")->timeZone.empty()); // nothing stored before Save
        }
    }

    void answeringTheZoneOfferMovesNothingAndCorrectingItGoesToThePicker() {
        // Accepted or to be corrected, the offer's row leaves its room: the notes below stay
        // where they were, and the keys go to the zone's picker, not to the notes.
        for (const bool correct : {false, true}) {
            const char* name = correct ? "correct it" : "accept";
            EditorRig rig;
            auto trip = stored();
            ostrakel::Flight out;
            out.number = "MS 750";
            out.arriveZone = "Africa/Cairo";
            trip.flights = {out};
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            editor.resize(700, 700);
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            settleLayouts();
            QVERIFY2(editor.zoneProposal()->isVisible(), name);
            auto* notes = editor.findChild<QPlainTextEdit*>("trip-notes");
            // Measured while the offer is still on the sheet. The same measure after the click
            // must be equal, which it would not be if hiding the offer gave its space back to the
            // layout.
            const QPoint notesAt = notes->mapTo(&editor, QPoint(0, 0));
            QPushButton* button = correct ? editor.zoneProposal()->fixButton()
                                          : editor.zoneProposal()->acceptButton();
            QTest::mouseMove(button, button->rect().center());
            // A real press and release rather than `click()`, since the mouse can give the button
            // the focus. When a focused widget is hidden, Qt passes the focus along, and the
            // checks at the end make sure it ends on the zone's button and not in the notes.
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            settleLayouts();
            QVERIFY2(!editor.zoneProposal()->isVisible(), name);
            QCOMPARE(notes->mapTo(&editor, QPoint(0, 0)), notesAt);
            // Accepting puts Africa/Cairo in the draft. Correcting leaves the draft's zone empty,
            // because pressing the button chooses nothing by itself.
            QCOMPARE(editor.draft().timeZone, std::string(correct ? "" : "Africa/Cairo"));
            if (correct) {
                // Correcting opens the zone's picker; set aside, it leaves the keys on its button.
                QTRY_VERIFY2(editor.zoneField()->picker() != nullptr, name);
                editor.zoneField()->picker()->cancel();
            }
            QTRY_VERIFY2(editor.zoneField()->pickButton()->hasFocus(), name);
            QVERIFY2(!notes->hasFocus(), name);
        }
    }

    void enterOnAButtonPressesThatButtonOnly() {
        // The sheet's Save is its default button, yet Enter on another focused button presses
        // that button alone: the zone's picker opens, Cancel cancels. Enter in a text field
        // saves, as it always did.
        enum class Then { picker, cancelled, saved };
        struct Case {
            const char* name;
            const char* focus;
            Qt::Key key;
            Then then;
        };
        const Case cases[] = {
            {"enter on the zone's picker", "zone-pick", Qt::Key_Return, Then::picker},
            {"keypad enter on the zone's picker", "zone-pick", Qt::Key_Enter, Then::picker},
            {"space on the zone's picker", "zone-pick", Qt::Key_Space, Then::picker},
            {"enter on cancel", "editor-cancel", Qt::Key_Return, Then::cancelled},
            {"enter in the name", "trip-name", Qt::Key_Return, Then::saved},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            auto trip = stored();
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            auto* name = editor.findChild<QLineEdit*>("trip-name");
            // `setText` changes the text without emitting `textEdited`, so the signal is sent by
            // hand for the sheet to take the name as typed. Without it the sheet might see no
            // unsaved edit, and Cancel would have nothing to ask about.
            name->setText(QStringLiteral("Dahab"));
            emit name->textEdited(name->text());
            auto* target = editor.findChild<QWidget*>(c.focus);
            QVERIFY2(target, c.name);
            target->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2(target->hasFocus(), c.name);
            QTest::keyClick(target, c.key);
            // The picker opens inside the sheet, which stays open behind it.
            ZonePicker* picker = editor.zoneField()->picker();
            // Noted before the picker is cancelled, as the checks below need to know whether it
            // had opened. There is no waiting here: the picker must be visible by the time the key
            // press returns.
            const bool pickerOpened = picker != nullptr && picker->isVisible();
            if (pickerOpened) {
                picker->cancel();
            }
            QVERIFY2(pickerOpened == (c.then == Then::picker), c.name);
            if (c.then == Then::cancelled) {
                // The name was typed: Cancel asks inside the sheet first, and only the
                // deliberate "Discard" cancels.
                auto* ask = editor.findChild<InlineQuestion*>(QStringLiteral("discardAsk"));
                QVERIFY2(ask && ask->isVisible() && editor.isVisible(), c.name);
                ask->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
            }
            // Only the picker cases leave the sheet open. After "Discard" and after a save it must
            // already be hidden, again without waiting.
            QVERIFY2(editor.isVisible() == (c.then == Then::picker), c.name);
            // A `QDialog` that has not finished reports 0, the same value as `Rejected`. The
            // picker cases therefore expect `Rejected` too, although their sheet is still open;
            // the visibility check above tells them apart from the cancelled one.
            QVERIFY2(editor.result() ==
                         (c.then == Then::saved ? QDialog::Accepted : QDialog::Rejected),
                     c.name);
            // Every case typed "Dahab", but only Enter in the name field may store it. The others
            // must still find "Red Sea" in the book.
            QCOMPARE(rig.book->trip("t")->name,
                     std::string(c.then == Then::saved ? "Dahab" : "Red Sea"));
        }
    }

    void thePickerOpensInsideTheSheetItIsOpenedFrom() {
        // The picker was a window over the sheet, itself modal over the page: two modals. It
        // now takes the place of the sheet's form, in the same window, from the zone's button
        // and from "Correct it" alike; the sheet stays where it is and the form comes back as
        // it was, the keys on the zone's button.
        using Kind = OpenSheet::Kind;
        struct Case {
            const char* name;
            Kind kind;
            bool correct;
        };
        const Case cases[] = {{"trip, zone button", Kind::trip, false},
                              {"trip, correct it", Kind::trip, true},
                              {"flight, zone button", Kind::flight, false},
                              {"flight, correct it", Kind::flight, true},
                              {"transfer, zone button", Kind::transfer, false}};
        for (const auto& c : cases) {
            OpenSheet open(c.kind);
            EditorSheet& sheet = *open.sheet;
            QVERIFY2(QTest::qWaitForWindowActive(&sheet), c.name);
            settleLayouts();
            QCOMPARE(QApplication::activeModalWidget(), &sheet);
            // Windows, sheet geometry, title and row positions are all recorded before the click,
            // as the state that opening and closing the picker must leave as it was.
            const auto windows = windowsShown();
            const QRect sheetAt = sheet.geometry();
            auto* title = sheet.findChild<QLabel*>("editorSheet.title");
            const QPoint titleAt = title->mapTo(&sheet, QPoint(0, 0));
            const auto before = placesIn(sheet);
            QPushButton* fix = c.correct ? open.fix : nullptr;
            if (c.correct) {
                QTRY_VERIFY2(fix->isVisible(), c.name);
                click(fix);
            } else {
                click(open.field->pickButton());
            }
            ZonePicker* picker = nullptr;
            // The assignment stands inside the condition because `QTRY_VERIFY2` evaluates it again
            // at each poll. `picker` ends up with the value that passed, and `isVisible()` is
            // reached only when it isn't null.
            QTRY_VERIFY2((picker = open.field->picker()) != nullptr && picker->isVisible(), c.name);
            // Two separate conditions: the picker isn't a window of its own, and the window it
            // belongs to is this very sheet, not the page behind it.
            QVERIFY2(!picker->isWindow() && picker->window() == &sheet, c.name);
            QCOMPARE(windowsShown(), windows);
            QCOMPARE(QApplication::activeModalWidget(), &sheet);
            QVERIFY2(qobject_cast<QDialog*>(QApplication::activeWindow()) == &sheet, c.name);
            QCOMPARE(sheet.geometry(), sheetAt);
            QCOMPARE(title->mapTo(&sheet, QPoint(0, 0)), titleAt);
            // While the picker is up, the form's Save must be out of reach; once Escape has closed
            // the picker, it must be visible again.
            QVERIFY2(!sheet.saveButton()->isVisible(), c.name);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->search()));
            QTest::keyClick(picker->search(), Qt::Key_Escape);
            QTRY_VERIFY2(open.field->picker() == nullptr, c.name);
            QVERIFY2(sheet.isVisible() && sheet.saveButton()->isVisible(), c.name);
            QTRY_COMPARE(QApplication::focusWidget(),
                         static_cast<QWidget*>(open.field->pickButton()));
            settleLayouts();
            QCOMPARE(sheet.geometry(), sheetAt);
            // Only names seen on both occasions are compared. A row that shows up on one side
            // alone is passed over, so this proves that rows didn't move, not that the set of rows
            // is the same.
            for (const auto& [name, at] : placesIn(sheet)) {
                if (before.count(name) != 0) {
                    QVERIFY2(before.at(name) == at,
                             qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + name));
                }
            }
            if (fix != nullptr) {
                // Set aside without a choice, the offer stands again.
                QTRY_VERIFY2(fix->isVisible(), c.name);
            }
            QCOMPARE(windowsShown(), windows);
        }
    }

    void goingBackKeepsTheTypedValuesAndTheSheet() {
        // Escape in the picker, anywhere in it, or its Cancel, go back to the form: the sheet
        // stays open with every unsaved edit, and nothing is stored.
        enum class Back { escapeInSearch, escapeInList, cancel };
        struct Case {
            const char* name;
            Back how;
        };
        const Case cases[] = {{"escape in the search", Back::escapeInSearch},
                              {"escape in the list", Back::escapeInList},
                              {"cancel", Back::cancel}};
        for (const auto& c : cases) {
            OpenSheet open(OpenSheet::Kind::trip);
            // The cast is sound because `Kind::trip` makes `OpenSheet` build a `TripEditor`. With
            // another kind it would be undefined behaviour.
            auto& editor = static_cast<TripEditor&>(*open.sheet);
            QVERIFY2(QTest::qWaitForWindowActive(&editor), c.name);
            auto* name = editor.findChild<QLineEdit*>("trip-name");
            name->setFocus(Qt::TabFocusReason);
            // Selecting the old name first makes the typing replace it, so the field reads "Dahab"
            // and not "Red Sea" with letters added.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Dahab"));
            auto* notes = editor.findChild<QPlainTextEdit*>("trip-notes");
            notes->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(notes, QStringLiteral("wreck week"));
            click(editor.zoneField()->pickButton());
            ZonePicker* picker = nullptr;
            QTRY_VERIFY2((picker = editor.zoneField()->picker()) != nullptr, c.name);
            // A search is left half done on purpose: "tokyo" has a match, yet leaving without
            // choosing must keep the draft's zone empty.
            QTest::keyClicks(picker->search(), QStringLiteral("tokyo"));
            switch (c.how) {
            case Back::escapeInSearch:
                QTest::keyClick(picker->search(), Qt::Key_Escape);
                break;
            case Back::escapeInList:
                // With the focus in the list, Escape arrives at a different widget than in the
                // first case. The picker has to answer it there too, and the key must not go on to
                // the sheet, which would then ask about the typed work.
                picker->list()->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY2(picker->list()->hasFocus(), c.name);
                QTest::keyClick(picker->list(), Qt::Key_Escape);
                break;
            case Back::cancel:
                click(picker->cancelButton());
                break;
            }
            QTRY_VERIFY2(editor.zoneField()->picker() == nullptr, c.name);
            QVERIFY2(editor.isVisible(), c.name);
            QCOMPARE(name->text(), QStringLiteral("Dahab"));
            QCOMPARE(notes->toPlainText(), QStringLiteral("wreck week"));
            QCOMPARE(editor.draft().name, std::string("Dahab"));
            QCOMPARE(editor.draft().notes, std::string("wreck week"));
            QVERIFY2(editor.draft().timeZone.empty(), c.name);
            QCOMPARE(open.rig.book->trip("t")->name, std::string("Red Sea"));
            QTRY_COMPARE(QApplication::focusWidget(),
                         static_cast<QWidget*>(editor.zoneField()->pickButton()));
            // The sheet answers its own keys again: Escape now asks about the typed work, and
            // the deliberate "Discard" closes it, unsaved.
            QTest::keyClick(editor.zoneField()->pickButton(), Qt::Key_Escape);
            QVERIFY2(discardWhenAsked(editor), c.name);
            QTRY_VERIFY2(!editor.isVisible(), c.name);
            QCOMPARE(editor.result(), int(QDialog::Rejected));
            QCOMPARE(open.rig.book->trip("t")->name, std::string("Red Sea"));
        }
    }

    void aZoneChosenFillsTheField() {
        // Every way of choosing fills the field and hands the keys back to its button; the
        // zone is stored with the sheet's Save, never before.
        enum class How { enterInSearch, clickInList, enterInList, chooseButton };
        struct Case {
            const char* name;
            How how;
            const char* typed;
            const char* zone;
        };
        const Case cases[] = {
            {"enter in the search", How::enterInSearch, "bangkok", "Asia/Bangkok"},
            {"a click in the list", How::clickInList, "tokyo", "Asia/Tokyo"},
            {"enter in the list", How::enterInList, "lisbon", "Europe/Lisbon"},
            {"choose", How::chooseButton, "auckland", "Pacific/Auckland"},
        };
        for (const auto& c : cases) {
            OpenSheet open(OpenSheet::Kind::trip);
            auto& editor = static_cast<TripEditor&>(*open.sheet);
            QVERIFY2(QTest::qWaitForWindowActive(&editor), c.name);
            click(editor.zoneField()->pickButton());
            ZonePicker* picker = nullptr;
            QTRY_VERIFY2((picker = editor.zoneField()->picker()) != nullptr, c.name);
            QTRY_VERIFY2(picker->search()->hasFocus(), c.name);
            QTest::keyClicks(picker->search(), QString::fromLatin1(c.typed));
            QListWidgetItem* match = nullptr;
            // The search hides rows rather than removing them, so `count()` stays the full length
            // and each row has to be asked. The first visible row is kept: for "tokyo" it must
            // read Asia/Tokyo.
            for (int i = 0; i < picker->list()->count(); ++i) {
                if (!picker->list()->item(i)->isHidden()) {
                    match = match == nullptr ? picker->list()->item(i) : match;
                }
            }
            QVERIFY2(match != nullptr && match->text() == QString::fromLatin1(c.zone), c.name);
            switch (c.how) {
            // Nothing is selected by hand here, nor for the Choose button. Typing alone must have
            // made the match the one to be taken, whereas the list cases point at it themselves.
            case How::enterInSearch:
                QTest::keyClick(picker->search(), Qt::Key_Return);
                break;
            case How::clickInList: {
                // `visualItemRect` gives coordinates of the viewport, so the click goes to the
                // viewport. Sent to the list itself, the same point would be off by the list's
                // frame.
                const QRect at = picker->list()->visualItemRect(match);
                QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, at.center());
                break;
            }
            case How::enterInList:
                picker->list()->setFocus(Qt::TabFocusReason);
                picker->list()->setCurrentItem(match);
                QTest::keyClick(picker->list(), Qt::Key_Return);
                break;
            case How::chooseButton:
                click(picker->chooseButton());
                break;
            }
            QTRY_VERIFY2(editor.zoneField()->picker() == nullptr, c.name);
            QVERIFY2(editor.isVisible(), c.name);
            // The choice is checked in three places: the field's value, the draft built from the
            // sheet, and the label the diver reads, which shows the `zoneLabel` text and not
            // necessarily the bare identifier.
            QCOMPARE(editor.zoneField()->value(), std::string(c.zone));
            QCOMPARE(editor.draft().timeZone, std::string(c.zone));
            QCOMPARE(editor.zoneField()->label()->text(), q(TripUI::zoneLabel(c.zone)));
            QTRY_COMPARE(QApplication::focusWidget(),
                         static_cast<QWidget*>(editor.zoneField()->pickButton()));
            // The book must still hold an empty zone here, although field and draft have the new
            // one. Only after the click on Save below may it change.
            QVERIFY2(open.rig.book->trip("t")->timeZone.empty(), c.name);
            click(editor.saveButton());
            QTRY_COMPARE(open.rig.book->trip("t")->timeZone, std::string(c.zone));
            QTRY_VERIFY2(!editor.isVisible(), c.name);
        }
    }

    /// Typed work makes the sheet ask before it is lost: the deliberate "Discard" lets it go.
    static bool discardWhenAsked(QWidget& sheet) {
        InlineQuestion* ask = nullptr;
        // The question is looked up again at each poll, as it may not exist yet on the first. A
        // timeout returns false, so the caller reports the failure under its own case name;
        // `QVERIFY` doesn't suit a function that returns a value. Qt Test doesn't run this
        // function as a test, because it takes a parameter.
        if (!QTest::qWaitFor([&] {
                ask = sheet.findChild<InlineQuestion*>(QStringLiteral("discardAsk"));
                return ask != nullptr && ask->isVisible();
            })) {
            return false;
        }
        ask->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
        return true;
    }

    void theSecondClickOfADoubleClickFallsOnNothing() {
        // The sheet's Cancel and Save stand where the picker's Cancel and Choose stood: the
        // second click of a double click on either went on to discard or save the sheet. The
        // clicks go through the window, as the pointer's do.
        struct Case {
            const char* name;
            bool choose;
            bool late;
        };
        const Case cases[] = {{"double click on cancel", false, false},
                              {"double click on choose", true, false},
                              {"a later click on cancel", false, true}};
        // The interval is a setting of the whole application, so it is kept here and put back
        // after the last case for the tests that follow.
        const int interval = QApplication::doubleClickInterval();
        for (const auto& c : cases) {
            // A double click long enough for any loaded machine, or the ordinary one.
            QApplication::setDoubleClickInterval(c.late ? interval : 600'000);
            OpenSheet open(OpenSheet::Kind::trip);
            auto& editor = static_cast<TripEditor&>(*open.sheet);
            QVERIFY2(QTest::qWaitForWindowActive(&editor), c.name);
            auto* name = editor.findChild<QLineEdit*>("trip-name");
            name->setFocus(Qt::TabFocusReason);
            // Focus by Tab selects the whole text. Moving the cursor to the end without marking
            // drops that selection, so " North" is added and the field reads "Red Sea North", as
            // checked below.
            name->end(false);
            QTest::keyClicks(name, QStringLiteral(" North"));
            click(editor.zoneField()->pickButton());
            ZonePicker* picker = nullptr;
            QTRY_VERIFY2((picker = editor.zoneField()->picker()) != nullptr, c.name);
            QPushButton* first = c.choose ? picker->chooseButton() : picker->cancelButton();
            // Worked out once, in the sheet's coordinates, and used for both clicks. By the second
            // click the picker and its button are gone, so the point could no longer be asked of
            // them.
            const QPoint at = first->mapTo(&editor, first->rect().center());
            // Sent to the window handle, the click goes through Qt's own search for the widget
            // under the pointer. A click sent straight to a button would skip that search and
            // reach the button even where a pointer could not.
            QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, at);
            QTRY_VERIFY2(editor.zoneField()->picker() == nullptr, c.name);
            QPushButton* under = c.choose ? editor.saveButton() : editor.cancelButton();
            // Makes the test worth something: the sheet's own button must really cover the point
            // clicked. Otherwise the second click would fall on empty space and prove nothing.
            QVERIFY2(QRect(under->mapTo(&editor, QPoint(0, 0)), under->size()).contains(at),
                     c.name);
            auto* form = editor.findChild<QWidget*>("editorSheet.form");
            if (c.late) {
                // While this attribute is set, the pointer passes through the form and its
                // children. The late case waits until it is cleared, so its click must count; the
                // double clicks are sent without waiting and must have no effect.
                QTRY_VERIFY2(!form->testAttribute(Qt::WA_TransparentForMouseEvents), c.name);
            }
            QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, at);
            // The late click reaches the sheet's Cancel, which asks about the typed name before
            // closing. After a double click the sheet stays open with the edit intact. In neither
            // outcome may the book change.
            if (c.late) {
                QVERIFY2(discardWhenAsked(editor), c.name);
                QTRY_VERIFY2(!editor.isVisible(), c.name);
            } else {
                QVERIFY2(editor.isVisible(), c.name);
                QCOMPARE(name->text(), QStringLiteral("Red Sea North"));
            }
            QCOMPARE(open.rig.book->trip("t")->name, std::string("Red Sea"));
        }
        QApplication::setDoubleClickInterval(interval);
    }

    void quittingWhileThePickerIsOpenCancelsTheSheet() {
        // Ctrl+Q closes the sheets as their Cancel does, the picker inside one with it.
        OpenSheet open(OpenSheet::Kind::trip);
        auto& editor = static_cast<TripEditor&>(*open.sheet);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* name = editor.findChild<QLineEdit*>("trip-name");
        name->setFocus(Qt::TabFocusReason);
        // No care is taken here about what the name becomes, since it is never compared. It only
        // has to count as typed work, so that closing the sheet asks first.
        QTest::keyClicks(name, QStringLiteral(" North"));
        click(editor.zoneField()->pickButton());
        // A `QPointer` becomes null by itself when the picker is deleted, so it can't be left
        // dangling when the sheet closes with the picker inside.
        QPointer<ZonePicker> picker;
        QTRY_VERIFY((picker = editor.zoneField()->picker()) != nullptr);
        QTRY_VERIFY(picker->search()->hasFocus());
        // Pressed in the picker's search field, not on the sheet, to show that the shortcut still
        // works from the widget that has the keys while the picker is open.
        QTest::keyClick(picker->search(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(discardWhenAsked(editor));
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(open.rig.book->trip("t")->name, std::string("Red Sea"));
        QVERIFY(open.rig.book->trip("t")->timeZone.empty());
    }

    void theZonePickerListsTheZonesTripTimesAccept() {
        // Every zone in the list must pass `TripTime::zoneOk`, so that the picker can't offer a
        // zone that trip times would refuse. The list also has to be long, and to hold
        // Africa/Cairo but not the bare abbreviation CET.
        const auto& zones = ZonePicker::zones();
        QVERIFY(zones.size() > 300);
        QVERIFY(std::all_of(zones.begin(), zones.end(),
                            [](const std::string& z) { return ostrakel::TripTime::zoneOk(z); }));
        QVERIFY(std::find(zones.begin(), zones.end(), "Africa/Cairo") != zones.end());
        QVERIFY(std::find(zones.begin(), zones.end(), "CET") == zones.end());
        // Built alone, with no sheet and never shown: the current row and the search filter must
        // work without either.
        ZonePicker sheet("Africa/Cairo");
        QCOMPARE(sheet.list()->currentItem()->text(), QStringLiteral("Africa/Cairo"));
        // Typed in small letters and with a space, while the identifier is written
        // America/New_York. The search must still find it and leave a single row; hidden rows add
        // 0 to the count.
        QTest::keyClicks(sheet.search(), "new york");
        int shown = 0;
        for (int i = 0; i < sheet.list()->count(); ++i) {
            shown += sheet.list()->item(i)->isHidden() ? 0 : 1;
        }
        QCOMPARE(shown, 1);
        ZoneField field("");
        QVERIFY(!field.label()->text().isEmpty()); // the computer's zone, named
    }

    void theZonePickerShowsTheCurrentZone() {
        // Selected and scrolled to, the computer's zone as much as one far down the list.
        for (const char* zone : {"", "Africa/Cairo", "Pacific/Auckland", "America/New_York"}) {
            EditorRig rig;
            auto trip = stored();
            trip.timeZone = zone;
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            editor.zoneField()->pick();
            QTRY_VERIFY2(editor.zoneField()->picker() != nullptr &&
                             editor.zoneField()->picker()->isVisible(),
                         zone);
            QListWidget* list = editor.zoneField()->picker()->list();
            QListWidgetItem* current = list->currentItem();
            QVERIFY2(current != nullptr, zone);
            // Compared by the identifier kept in `Qt::UserRole`, not by the row's text. The
            // computer's zone is stored as an empty string, and its row needs some other text to
            // be readable.
            QCOMPARE(current->data(Qt::UserRole).toString(), QString::fromLatin1(zone));
            // Current and selected are separate states in Qt's item views: a row can be current
            // without being highlighted, so both are checked.
            QVERIFY2(current->isSelected(), zone);
            // The whole row has to lie within the viewport, not just part of it. It is polled
            // because the list may scroll only after its layout has settled.
            QTRY_VERIFY2(list->viewport()->rect().contains(list->visualItemRect(current)), zone);
            editor.zoneField()->picker()->cancel();
        }
    }

    // The two sheets reach their offers differently, so both are tried: the trip's comes from a
    // stored flight, the flight's from a typed airport. After that, `offer` and `field` let the
    // same steps run on either.
    void escapeInTheZonePickerKeepsTheOffer() {
        // "Correct it" opens the picker; closed without a choice it corrected nothing, and the
        // offer stays. A zone chosen there is the correction.
        struct Case {
            const char* name;
            bool flight;
            bool choose;
        };
        const Case cases[] = {{"flight, Escape", true, false},
                              {"flight, a zone chosen", true, true},
                              {"trip, Escape", false, false},
                              {"trip, a zone chosen", false, true}};
        for (const auto& c : cases) {
            EditorRig rig;
            auto trip = stored();
            ostrakel::Flight out;
            out.number = "MS 750";
            out.arriveZone = "Africa/Cairo";
            trip.flights = {out};
            QVERIFY(rig.book->upsert(trip));
            std::unique_ptr<EditorSheet> sheet;
            ProposalLine* offer = nullptr;
            ZoneField* field = nullptr;
            if (c.flight) {
                auto flight =
                    std::make_unique<FlightEditor>(*rig.ui, "t", ostrakel::Flight{}, true);
                QTest::keyClicks(flight->findChild<QLineEdit*>("flight-from"), "hrg");
                offer = flight->airportProposal();
                field = flight->findChild<ZoneField*>("flight-depart-zone");
                sheet = std::move(flight);
            } else {
                auto editor = std::make_unique<TripEditor>(
                    *rig.ui, trip, std::function<void(const std::string&)>{});
                offer = editor->zoneProposal();
                field = editor->zoneField();
                sheet = std::move(editor);
            }
            sheet->resize(700, 700);
            sheet->show();
            QVERIFY2(QTest::qWaitForWindowExposed(sheet.get()), c.name);
            // Value and wording are kept from before the picker opens. After Escape the value must
            // be the same and the offer must give the same reason, so it is the old offer that
            // stands again and not another.
            const std::string before = field->value();
            QTRY_VERIFY2(offer->isVisible(), c.name);
            const QString why = offer->why();
            offer->fixButton()->click();
            QTRY_VERIFY2(field->picker() != nullptr && field->picker()->isVisible(), c.name);
            QPointer<ZonePicker> picker = field->picker();
            QTRY_VERIFY2(picker->search()->hasFocus(), c.name);
            if (c.choose) {
                QTest::keyClicks(picker->search(), "bangkok");
                QTest::keyClick(picker->search(), Qt::Key_Return);
            } else {
                QTest::keyClick(picker->search(), Qt::Key_Escape);
            }
            // Closing may delete the picker or only hide it, and either will do here. The
            // `QPointer` is tested first, so a deleted picker is never asked whether it is
            // visible.
            QTRY_VERIFY2(!picker || !picker->isVisible(), c.name);
            QCOMPARE(field->value(), c.choose ? std::string("Asia/Bangkok") : before);
            // The state tells a correction from a mere look. Choosing Asia/Bangkok leaves the
            // offer `setAside`; Escape brings it back visible and `offered`.
            if (c.choose) {
                QCOMPARE(offer->state(), ProposalLine::State::setAside);
            } else {
                QTRY_VERIFY2(offer->isVisible(), c.name);
                QCOMPARE(offer->state(), ProposalLine::State::offered);
                QCOMPARE(offer->why(), why);
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::zone_picker_test::ZonePickerTest)
} // namespace trevanor::tests::zone_picker_test
#include "zone_picker_test.moc"
