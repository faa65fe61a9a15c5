// The trip's editing sheets: what blocks saving, the proposals and what the trip switch changes,
// changes made elsewhere while a sheet is open, the price read in every locale, the notes field,
// the zone list and the dive picker.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/controls/inline_question.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "trevanor/trips/proposal_line.hpp"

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
namespace TripText = ostrakel::TripText;

namespace {

ostrakel::Trip stored(std::string id = "t") {
    ostrakel::Trip trip;
    trip.id = std::move(id);
    trip.name = "Red Sea";
    trip.startDate = "2030-05-01";
    trip.endDate = "2030-05-09";
    return trip;
}

/// A trip model with a switch, two plans, a site, and the plans it was asked to keep.
struct EditorRig : PhotoRig {
    bool fixOn = true;
    std::vector<ostrakel::PlanInput> plans;
    std::vector<ostrakel::DiveSite> sites;
    std::vector<std::string> kept;

    EditorRig() {
        for (const char* name : {"Reef", "Wall"}) {
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.id = ostrakel::Uuid::random();
            plan.name = name;
            plans.push_back(plan);
        }
        sites.resize(1);
        sites[0].name = "Blue Hole";
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.fixOn = [this] { return fixOn; };
        hooks.plans = [this] { return plans; };
        hooks.sites = [this] { return sites; };
        hooks.keepPlan = [this](const ostrakel::PlanInput& plan) {
            kept.push_back(plan.id.lowercaseText());
        };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        book->setOnChange([this] { emit ui->changed(); });
    }
};

/// A field's text as its font draws it: a font set in capitals shows every letter as one.
QString shown(const QLineEdit* edit) {
    return edit->font().capitalization() == QFont::AllUppercase ? edit->text().toUpper()
                                                                : edit->text();
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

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
            auto* page = new QWidget(&window);
            page->setGeometry(QRect(QPoint(240, 40), pageSize));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            ostrakel::Trip trip;
            trip.id = "t";
            auto* editor = new TripEditor(*rig.ui, trip, {}, page);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->setWindowModality(Qt::WindowModal);
            editor->show();
            const QRect area(page->mapToGlobal(QPoint()), page->size());
            QTRY_VERIFY2(editor->frameGeometry().contains(area) || pageSize.width() < 600,
                         qPrintable(QStringLiteral("%1,%2 %3x%4")
                                        .arg(editor->x())
                                        .arg(editor->y())
                                        .arg(editor->width())
                                        .arg(editor->height())));
            QCOMPARE(editor->frameGeometry().topLeft(), area.topLeft());
            QCOMPARE(editor->width(), std::max(600, pageSize.width()));
            QVERIFY(editor->height() >= std::min(pageSize.height(), 820));
            editor->close();
        }
    }

    void thePriceReadsTheSameInEveryLocale() {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German));
        const double inf = std::numeric_limits<double>::infinity();
        struct Case {
            const char* typed;
            std::optional<double> value;
        };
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
        const auto nan = TransferEditor::readPrice("nan");
        QVERIFY(nan && std::isnan(*nan));
        // The field starts with a text that reads back as the stored price.
        struct Shown {
            std::optional<double> price;
            const char* text;
        };
        const Shown shown[] = {{std::nullopt, ""}, {12.0, "12"},      {12.5, "12.5"},
                               {-0.25, "-0.25"},   {1e300, "1e+300"}, {inf, "inf"}};
        for (const auto& c : shown) {
            QCOMPARE(TransferEditor::priceText(c.price), std::string(c.text));
            QVERIFY2(TransferEditor::readPrice(c.text) == c.price, c.text);
        }
        QLocale::setDefault(saved);
    }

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
        const Case cases[] = {{"12,5", 12.5, true},     {"abc", std::nullopt, true},
                              {"-5", -5.0, false},      {"20000000", 2e7, false},
                              {"", std::nullopt, true}, {"12.5.3", std::nullopt, true}};
        for (const auto& c : cases) {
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
        QVERIFY(!rig.book->trip("t")->transfers[0].price);

        auto* currency = editor.findChild<QLineEdit*>("transfer-currency");
        QTest::keyClicks(currency, "eur");
        QCOMPARE(currency->text(), QStringLiteral("EUR"));
        QTest::keyClicks(currency, "abcdef");
        QCOMPARE(editor.draft().currency, std::string("EURABCDE"));
        QCOMPARE(editor.windowTitle(), q(ostrakel::I18n::text(TripText::transferAdd)));
        QVERIFY(!editor.deleteButton()->isVisibleTo(&editor));
    }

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
                QTest::keyClicks(editor.findChild<QLineEdit*>("trip-destination"), "Dahab");
            }
            QVERIFY(editor.save());
            QCOMPARE(created, 1);
            QCOMPARE(createdId, trip.id);
            QVERIFY(rig.book->trip(trip.id));

            // Editing the stored trip never calls the creation action again.
            TripEditor again(*rig.ui, *rig.book->trip(trip.id),
                             [&](const std::string&) { ++created; });
            QCOMPARE(again.windowTitle(), q(ostrakel::I18n::text(TripText::tripEdit)));
            QTest::keyClicks(again.findChild<QPlainTextEdit*>("trip-notes"), "Boat days");
            QVERIFY(again.save());
            QCOMPARE(created, 1);
            QCOMPARE(rig.book->trip(trip.id)->notes, std::string("Boat days"));
        }
    }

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
            QVERIFY2(editor.endBeforeStart()->isVisibleTo(&editor) == c.endBefore, c.name);
            QVERIFY2(editor.zoneProblem()->isVisibleTo(&editor) == c.zoneProblem, c.name);
            QVERIFY2(editor.badLine()->isVisibleTo(&editor) == c.bad, c.name);
            QVERIFY2(editor.saveButton()->isEnabled() == (!c.endBefore && !c.bad), c.name);
        }
    }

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
            if (!c.offered && c.fixOn) {
                trip.flights = {out};
            }
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            QVERIFY2(editor.zoneProposal()->isVisibleTo(&editor) == c.offered, c.name);
            if (!c.offered) {
                continue;
            }
            QVERIFY(editor.zoneProposal()->why().contains(QStringLiteral("Africa/Cairo")));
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
            const QPoint notesAt = notes->mapTo(&editor, QPoint(0, 0));
            QPushButton* button = correct ? editor.zoneProposal()->fixButton()
                                          : editor.zoneProposal()->acceptButton();
            QTest::mouseMove(button, button->rect().center());
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            settleLayouts();
            QVERIFY2(!editor.zoneProposal()->isVisible(), name);
            QCOMPARE(notes->mapTo(&editor, QPoint(0, 0)), notesAt);
            QCOMPARE(editor.draft().timeZone, std::string(correct ? "" : "Africa/Cairo"));
            if (correct) {
                // Correcting opens the zone's picker; set aside, it leaves the keys on its button.
                QTRY_VERIFY2(editor.zoneField()->picker() != nullptr, name);
                editor.zoneField()->picker()->reject();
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
            name->setText(QStringLiteral("Dahab"));
            emit name->textEdited(name->text());
            auto* target = editor.findChild<QWidget*>(c.focus);
            QVERIFY2(target, c.name);
            target->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2(target->hasFocus(), c.name);
            // The picker is a modal sheet of its own: it is seen, then closed.
            bool pickerOpened = false;
            QTimer closer;
            connect(&closer, &QTimer::timeout, &editor, [&] {
                if (auto* modal = QApplication::activeModalWidget();
                    modal != nullptr && modal->objectName() == QLatin1String("zonePicker")) {
                    pickerOpened = true;
                    static_cast<QDialog*>(modal)->reject();
                }
            });
            closer.start(10);
            QTest::keyClick(target, c.key);
            // The picker opens and the sheet goes on: it is seen on a later turn.
            if (c.then == Then::picker) {
                QTRY_VERIFY2(pickerOpened, c.name);
            }
            closer.stop();
            QVERIFY2(pickerOpened == (c.then == Then::picker), c.name);
            if (c.then == Then::cancelled) {
                // The name was typed: Cancel asks inside the sheet first, and only the
                // deliberate "Discard" cancels.
                auto* ask = editor.findChild<InlineQuestion*>(QStringLiteral("discardAsk"));
                QVERIFY2(ask && ask->isVisible() && editor.isVisible(), c.name);
                ask->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
            }
            QVERIFY2(editor.isVisible() == (c.then == Then::picker), c.name);
            QVERIFY2(editor.result() ==
                         (c.then == Then::saved ? QDialog::Accepted : QDialog::Rejected),
                     c.name);
            QCOMPARE(rig.book->trip("t")->name,
                     std::string(c.then == Then::saved ? "Dahab" : "Red Sea"));
        }
    }

    void aFlightTimeAddedStartsOnTheTripsDay() {
        // The departure starts at noon of the trip's first day (its last for the way home), the
        // arrival at the departure's instant in its own zone; a trip without dates starts today.
        struct Case {
            const char* name;
            int kind;
            const char* start;
            const char* end;
            const char* depart;
            const char* arrive;
        };
        const Case cases[] = {
            {"outbound", 0, "2030-05-01", "2030-05-09", "2030-05-01T12:00", "2030-05-01T19:00"},
            {"way home", 1, "2030-05-01", "2030-05-09", "2030-05-09T12:00", "2030-05-09T19:00"},
            {"end only", 0, "", "2030-05-09", "2030-05-09T12:00", "2030-05-09T19:00"},
            {"no dates", 0, "", "", nullptr, nullptr}};
        for (const auto& c : cases) {
            EditorRig rig;
            auto trip = stored();
            trip.startDate = c.start;
            trip.endDate = c.end;
            QVERIFY(rig.book->upsert(trip));
            ostrakel::Flight flight;
            flight.departZone = "UTC";
            flight.arriveZone = "Asia/Bangkok";
            FlightEditor editor(*rig.ui, "t", flight, true);
            editor.findChild<QComboBox*>("flight-kind")->setCurrentIndex(c.kind);
            const auto today = [] {
                return ostrakel::TripTime::dateString(ostrakel::nowMs(), "UTC",
                                                      ostrakel::TripTime::deviceZone());
            };
            const std::string before = today();
            auto* depart = editor.findChild<LocalDateField*>("flight-depart");
            auto* arrive = editor.findChild<LocalDateField*>("flight-arrive");
            depart->addButton()->click();
            arrive->addButton()->click();
            if (c.depart != nullptr) {
                QCOMPARE(editor.draft().departLocal, std::string(c.depart));
                QCOMPARE(editor.draft().arriveLocal, std::string(c.arrive));
            } else {
                const std::string day = editor.draft().departLocal.substr(0, 10);
                QVERIFY2(day == before || day == today(), c.name);
            }
            QVERIFY2(!editor.badTime()->isVisibleTo(&editor), c.name);
        }
    }

    void theFlightEditorFillsTheZoneOfAKnownAirport() {
        for (const bool fixOn : {true, false}) {
            EditorRig rig;
            rig.fixOn = fixOn;
            QVERIFY(rig.book->upsert(stored()));
            ostrakel::Flight flight;
            flight.departZone = "Europe/Berlin";
            FlightEditor editor(*rig.ui, "t", flight, true);
            QCOMPARE(editor.windowTitle(), q(ostrakel::I18n::text(TripText::flightAdd)));
            auto* from = editor.findChild<QLineEdit*>("flight-from");
            QTest::keyClicks(from, " hrg ");
            QCOMPARE(from->text(), QStringLiteral(" hrg "));
            QCOMPARE(editor.draft().from, std::string("HRG"));
            QCOMPARE(editor.draft().departZone, std::string("Africa/Cairo"));
            QCOMPARE(editor.airportProposal()->isVisibleTo(&editor), fixOn);
            QCOMPARE(editor.zoneHint()->isVisibleTo(&editor), !fixOn);
            QVERIFY(editor.zoneHint()->text().contains(
                q(*ostrakel::Airports::cityIn("HRG", ostrakel::I18n::language()))));

            auto* to = editor.findChild<QLineEdit*>("flight-to");
            QTest::keyClicks(to, "bkk");
            QCOMPARE(editor.draft().to, std::string("BKK"));
            QCOMPARE(editor.draft().arriveZone, std::string("Asia/Bangkok"));
            QCOMPARE(editor.draft().departZone, std::string("Africa/Cairo"));
            QVERIFY(editor.zoneHint()->text().contains(QStringLiteral("BKK")));
            // A fourth letter is not cut away: the text names no airport and is refused.
            QTest::keyClicks(to, "x");
            QCOMPARE(editor.draft().to, std::string("BKKX"));
            QVERIFY(editor.badCode()->isVisibleTo(&editor));
            QVERIFY(!editor.saveButton()->isEnabled());

            to->selectAll();
            QTest::keyClicks(to, "1a2");
            QVERIFY(editor.badCode()->isVisibleTo(&editor));
            QVERIFY(!editor.saveButton()->isEnabled());
            QCOMPARE(editor.draft().arriveZone, std::string("Asia/Bangkok"));
            to->selectAll();
            QTest::keyClick(to, Qt::Key_Delete);
            QVERIFY(editor.saveButton()->isEnabled()); // an empty code is allowed
        }
    }

    void anAirportTypedByNameIsThatAirportOrRefused() {
        // "Denpasar DPS" was cut to "DEN", another airport's code, in silence.
        struct Case {
            const char* name;
            const char* typed;
            const char* code; ///< what the flight keeps
            const char* zone; ///< the departure zone after it
            bool refused;
        };
        const Case cases[] = {
            {"city and code", "Denpasar DPS", "DPS", "Asia/Makassar", false},
            {"a code in small letters", "dps", "DPS", "Asia/Makassar", false},
            {"city", "denpasar", "DPS", "Asia/Makassar", false},
            {"city in Russian", "Денпасар", "DPS", "Asia/Makassar", false},
            {"a name of no airport", "Denver", "DENVER", "", true},
            {"a city of two airports", "Moscow", "MOSCOW", "", true},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = true;
            QVERIFY(rig.book->upsert(stored()));
            FlightEditor editor(*rig.ui, "t", ostrakel::Flight{}, true);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* from = editor.findChild<QLineEdit*>("flight-from");
            from->setFocus();
            // Key by key as a keyboard types, letters of any script too.
            for (const QChar letter : QString::fromUtf8(c.typed)) {
                QTest::sendKeyEvent(QTest::Click, from, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
            QVERIFY2(editor.draft().from == c.code, c.name);
            QVERIFY2(editor.draft().departZone == c.zone, c.name);
            QVERIFY2(editor.badCode()->isVisible() == c.refused, c.name);
            QVERIFY2(editor.saveButton()->isEnabled() == !c.refused, c.name);
            // What is typed shows as typed ("FRANKFURT FRA" stood in capitals until the field
            // was left), whatever it is read as.
            QVERIFY2(shown(from) == QString::fromUtf8(c.typed), c.name);
            // Leaving the field shows the code a name found.
            editor.findChild<QLineEdit*>("flight-number")->setFocus();
            QTRY_VERIFY2(!from->hasFocus(), c.name);
            QVERIFY2(shown(from) == (c.refused ? QString::fromUtf8(c.typed) : q(c.code)), c.name);
        }
    }

    void aNewFlightLeavesInThisComputersZoneNotTheTrips() {
        // An outbound flight from home was set in the trip's zone, hours off; a departure's zone
        // is this computer's until the airport typed names its own.
        EditorRig rig;
        auto trip = stored();
        trip.timeZone = "Asia/Makassar";
        QVERIFY(rig.book->upsert(trip));
        TripDetailView page(*rig.ui, "t", {});
        page.addItem(TripDetailView::Item::flight);
        auto* editor = qobject_cast<FlightEditor*>(page.sheet());
        QVERIFY(editor);
        QCOMPARE(editor->draft().departZone, std::string());
        QTest::keyClicks(editor->findChild<QLineEdit*>("flight-from"), "hrg");
        QCOMPARE(editor->draft().departZone, std::string("Africa/Cairo"));
        editor->reject();
    }

    void aRussianScreenNamesTheAirportsCityInRussian() {
        const std::string language = ostrakel::I18n::language();
        ostrakel::I18n::setLanguage("ru");
        EditorRig rig;
        rig.fixOn = false;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        FlightEditor editor(*rig.ui, "t", flight, true);
        QTest::keyClicks(editor.findChild<QLineEdit*>("flight-from"), "ssh");
        const QString hint = editor.zoneHint()->text();
        ostrakel::I18n::setLanguage(language);
        QVERIFY2(hint.contains(QStringLiteral("Шарм-эш-Шейх")), qPrintable(hint));
        QVERIFY2(!hint.contains(QStringLiteral("Sharm")), qPrintable(hint));
    }

    void anArrivalBeforeTheDepartureOnlyWarns() {
        EditorRig rig;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        flight.departLocal = "2030-05-01T10:00";
        flight.departZone = "UTC";
        flight.arriveLocal = "2030-05-01T09:00";
        flight.arriveZone = "UTC";
        FlightEditor editor(*rig.ui, "t", flight, true);
        QVERIFY(editor.badTime()->isVisibleTo(&editor));
        QVERIFY(editor.saveButton()->isEnabled());
        QVERIFY(editor.save());
    }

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
            if (!c.isNew) {
                trip.stays = {stay};
            }
            QVERIFY(rig.book->upsert(trip));
            StayEditor editor(*rig.ui, "t", stay, c.isNew);
            auto* offer = editor.datesProposal();
            QVERIFY2((offer != nullptr && offer->isVisibleTo(&editor)) == c.offered, c.name);
            if (!offer) {
                continue;
            }
            offer->acceptButton()->click();
            QCOMPARE(editor.draft().checkIn, std::string(c.start));
            QCOMPARE(editor.draft().checkOut, std::string(c.end));
            QVERIFY(!offer->isVisibleTo(&editor));
        }
    }

    void thePlannedDiveEditorsSaveCondition() {
        for (const bool fixOn : {true, false}) {
            EditorRig rig;
            rig.fixOn = fixOn;
            QVERIFY(rig.book->upsert(stored()));
            ostrakel::PlannedDive dive;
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
                QVERIFY(rig.book->trip("t")->plannedDives.empty());
                QVERIFY(rig.kept.empty());
                editor.timeProposal()->acceptButton()->click();
                QCOMPARE(editor.draft().at, std::string("2030-05-01T09:00"));
                QVERIFY(editor.problem()->text().isEmpty());
                QVERIFY(!editor.timeProposal()->isVisibleTo(&editor));
            } else {
                editor.timeField()->setValue("2030-05-02T08:00");
                QVERIFY(editor.saveButton()->isEnabled());
            }
            // The plan is kept among the saved plans before the trip is stored.
            QVERIFY(editor.save());
            QCOMPARE(rig.kept.size(), 1u);
            QCOMPARE(rig.kept[0], rig.plans[0].id.lowercaseText());
            QCOMPARE(rig.book->trip("t")->plannedDives.size(), 1u);
        }
    }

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

    void aStoredPlannedDiveKeepsItsPlaceAndLosesItsSite() {
        EditorRig rig;
        auto trip = stored();
        ostrakel::PlannedDive first;
        first.planId = rig.plans[0].id.lowercaseText();
        first.at = "2030-05-02T09:00";
        first.siteId = rig.sites[0].id.lowercaseText();
        ostrakel::PlannedDive second = first;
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
        QTest::keyClicks(bad.findChild<QLineEdit*>("flight-from"), "X1Z");
        QVERIFY(!bad.saveButton()->isEnabled());
        QVERIFY(bad.deleteButton() && !bad.deleteButton()->isHidden());

        // A trip deleted meanwhile refuses with a message and keeps the sheet open.
        rig.book->remove("t");
        QVERIFY(!stays.save());
        QCOMPARE(rig.messages.size(), 1u);
    }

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
                auto* widget = sheet->form()->itemAt(i)->widget();
                if (widget && widget->isVisible()) {
                    shown.push_back(widget);
                }
            }
            QVERIFY2(shown.size() > 4, c.name);
            for (auto* widget : shown) {
                // A field of fixed height is as tall as it was made; the others get their room.
                QVERIFY2(widget->height() >=
                             std::min(widget->minimumSizeHint().height(), widget->maximumHeight()),
                         qPrintable(QString::fromLatin1(c.name) + ": " + widget->objectName()));
                for (auto* other : shown) {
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
                const QPoint firstAt = first->mapTo(sheet.get(), QPoint(0, 0));
                for (const char* fieldName : c.fields) {
                    const QString what = name + ": " + QString::fromLatin1(fieldName);
                    auto* field = sheet->findChild<LocalDateField*>(fieldName);
                    QVERIFY2(field && field->value().empty(), qPrintable(what));
                    auto* add = field->addButton();
                    if (!add->isVisible()) {
                        continue; // below a short sheet's fold: not under any pointer
                    }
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

    void theNotesFieldSavesOnlyTheUsersEdits() {
        std::vector<std::string> saved;
        QWidget host;
        auto* other = new QLineEdit(&host);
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
        notes.setStored(saved.back());
        notes.setFocus();
        other->setFocus();
        QCOMPARE(saved.size(), 1u);

        notes.setFocus();
        notes.setPlainText(QString(5000, 'a'));
        notes.commit();
        QCOMPARE(saved.back().size(), 4000u);
    }

    void theZonePickerListsTheZonesTripTimesAccept() {
        const auto& zones = ZonePickerSheet::zones();
        QVERIFY(zones.size() > 300);
        QVERIFY(std::all_of(zones.begin(), zones.end(),
                            [](const std::string& z) { return ostrakel::TripTime::zoneOk(z); }));
        QVERIFY(std::find(zones.begin(), zones.end(), "Africa/Cairo") != zones.end());
        QVERIFY(std::find(zones.begin(), zones.end(), "CET") == zones.end());
        ZonePickerSheet sheet("Africa/Cairo");
        QCOMPARE(sheet.list()->currentItem()->text(), QStringLiteral("Africa/Cairo"));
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
            QCOMPARE(current->data(Qt::UserRole).toString(), QString::fromLatin1(zone));
            QVERIFY2(current->isSelected(), zone);
            QTRY_VERIFY2(list->viewport()->rect().contains(list->visualItemRect(current)), zone);
            editor.zoneField()->picker()->reject();
        }
    }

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
            const std::string before = field->value();
            QTRY_VERIFY2(offer->isVisible(), c.name);
            const QString why = offer->why();
            offer->fixButton()->click();
            QTRY_VERIFY2(field->picker() != nullptr && field->picker()->isVisible(), c.name);
            QPointer<ZonePickerSheet> picker = field->picker();
            QTRY_VERIFY2(picker->search()->hasFocus(), c.name);
            if (c.choose) {
                QTest::keyClicks(picker->search(), "bangkok");
                QTest::keyClick(picker->search(), Qt::Key_Return);
            } else {
                QTest::keyClick(picker->search(), Qt::Key_Escape);
            }
            QTRY_VERIFY2(!picker || !picker->isVisible(), c.name);
            QCOMPARE(field->value(), c.choose ? std::string("Asia/Bangkok") : before);
            if (c.choose) {
                QCOMPARE(offer->state(), ProposalLine::State::setAside);
            } else {
                QTRY_VERIFY2(offer->isVisible(), c.name);
                QCOMPARE(offer->state(), ProposalLine::State::offered);
                QCOMPARE(offer->why(), why);
            }
        }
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
        TripUI ui(*rig.book, std::move(hooks));
        auto trip = stored();
        trip.diveIds = {a.id.text()}; // upper case in the trip
        QVERIFY(rig.book->upsert(trip));
        auto other = stored("o");
        other.diveIds = {b.id.lowercaseText()};
        QVERIFY(rig.book->upsert(other));
        DivePickerSheet picker(ui, *rig.book->trip("t"));
        QCOMPARE(picker.boxes().size(), 2u);
        QTest::keyClicks(picker.search(), "WRE");
        QCOMPARE(picker.boxes().size(), 1u);
        picker.boxes()[0]->setChecked(true);
        picker.search()->clear();
        for (auto* box : picker.boxes()) {
            if (box->objectName().endsWith(QString::fromStdString(a.id.lowercaseText()))) {
                box->setChecked(false);
            }
        }
        QVERIFY(picker.save());
        QCOMPARE(rig.book->trip("t")->diveIds, std::vector<std::string>{b.id.lowercaseText()});
        QVERIFY(rig.book->trip("o")->diveIds.empty()); // moved from the other trip
    }
};

TREVANOR_QT_MAIN(TripEditorsTest)
} // namespace trevanor::tests::trip_editors_test
#include "trip_editors_test.moc"
