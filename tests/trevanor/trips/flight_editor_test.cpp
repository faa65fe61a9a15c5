// The flight's editing sheet: its times on the trip's days and in the right zones, and the
// airport codes read, refused and named in the diver's language.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/trip_editor_rig.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/trips/zone_field.hpp"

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
#include <vector>

namespace trevanor::tests::flight_editor_test {

using namespace trevanor;
using namespace trevanor::tests;
using namespace trevanor::tests::trip_editor_rig;
namespace TripText = ostrakel::TripText;

// Most tests store a trip in a fresh EditorRig, open a FlightEditor on trip "t" and type into its
// fields as a user would. They then compare draft(), the flight as it would be saved, with what
// the sheet shows. isVisibleTo(&editor) asks whether a part would show if the editor did, so it
// works on an editor never opened; the tests that move the focus show the editor first and can use
// isVisible.
class FlightEditorTest : public QObject {
    Q_OBJECT

private slots:
    void aFlightTimeAddedStartsOnTheTripsDay() {
        // The departure starts at noon of the trip's first day (its last for the way home), the
        // arrival an hour after the departure's instant, on its own zone's clock: never an
        // arrival before the departure, even where the arrival's clock is behind. A trip
        // without dates starts today.
        struct Case {
            const char* name;
            int kind;
            const char* start;
            const char* end;
            // Null stands for today, which cannot be written into the table.
            const char* depart;
            const char* arrive;
            // The two zones apply to rows that name none. Bangkok is seven hours ahead of UTC:
            // 12:00 UTC and one hour is 13:00 UTC, which its clock shows as 20:00.
            const char* departZone = "UTC";
            const char* arriveZone = "Asia/Bangkok";
        };
        // In the Cairo row, noon in Moscow in December is 09:00 UTC. An hour later is 10:00 UTC,
        // and Cairo, at UTC+2, shows 12:00 again. Both local times read the same although the
        // flight takes an hour, so adding the hour to the clock text would give a wrong 13:00. The
        // "end only" row shows that an outbound flight falls back to the end date when there is no
        // start.
        const Case cases[] = {
            {"outbound", 0, "2030-05-01", "2030-05-09", "2030-05-01T12:00", "2030-05-01T20:00"},
            {"way home", 1, "2030-05-01", "2030-05-09", "2030-05-09T12:00", "2030-05-09T20:00"},
            {"end only", 0, "", "2030-05-09", "2030-05-09T12:00", "2030-05-09T20:00"},
            {"the arrival's clock an hour behind", 0, "2030-12-18", "2030-12-26",
             "2030-12-18T12:00", "2030-12-18T12:00", "Europe/Moscow", "Africa/Cairo"},
            {"no dates", 0, "", "", nullptr, nullptr}};
        for (const auto& c : cases) {
            EditorRig rig;
            auto trip = stored();
            trip.startDate = c.start;
            trip.endDate = c.end;
            QVERIFY(rig.book->upsert(trip));
            ostrakel::Flight flight;
            flight.departZone = c.departZone;
            flight.arriveZone = c.arriveZone;
            FlightEditor editor(*rig.ui, "t", flight, true);
            // The kind is chosen before a time is added, because it decides which day of the trip
            // the departure gets: index 1 is the way home and takes the last day.
            editor.findChild<QComboBox*>("flight-kind")->setCurrentIndex(c.kind);
            const auto today = [] {
                return ostrakel::TripTime::dateString(ostrakel::nowMs(), "UTC",
                                                      ostrakel::TripTime::deviceZone());
            };
            // The day is read before the clicks and again in the check. Either may match, so a run
            // that passes midnight does not fail.
            const std::string before = today();
            auto* depart = editor.findChild<LocalDateField*>("flight-depart");
            auto* arrive = editor.findChild<LocalDateField*>("flight-arrive");
            // The departure has to be added first, as the arrival is worked out from it.
            depart->addButton()->click();
            arrive->addButton()->click();
            if (c.depart != nullptr) {
                QCOMPARE(editor.draft().departLocal, std::string(c.depart));
                QVERIFY2(editor.draft().arriveLocal == c.arrive, c.name);
            } else {
                // The first ten characters are the date: "2030-05-01T12:00" gives "2030-05-01".
                // Without trip dates only the departure's day is checked.
                const std::string day = editor.draft().departLocal.substr(0, 10);
                QVERIFY2(day == before || day == today(), c.name);
            }
            // The times the editor proposes must never set off its own warning. For Moscow to
            // Cairo this holds only when instants are compared, as the two clock texts are equal.
            QVERIFY2(!editor.badTime()->isVisibleTo(&editor), c.name);
        }
    }

    void theFlightEditorFillsTheZoneOfAKnownAirport() {
        // With fixOn the airport is told in the proposal line, without it in the zone hint. The
        // zone itself is filled in either way.
        for (const bool fixOn : {true, false}) {
            EditorRig rig;
            rig.fixOn = fixOn;
            QVERIFY(rig.book->upsert(stored()));
            ostrakel::Flight flight;
            flight.departZone = "Europe/Berlin";
            FlightEditor editor(*rig.ui, "t", flight, true);
            QCOMPARE(editor.windowTitle(), q(ostrakel::I18n::text(TripText::flightAdd)));
            auto* from = editor.findChild<QLineEdit*>("flight-from");
            // The spaces and small letters stay in the field as typed; only the draft is trimmed
            // and put in capitals, from " hrg " to "HRG".
            QTest::keyClicks(from, " hrg ");
            QCOMPARE(from->text(), QStringLiteral(" hrg "));
            QCOMPARE(editor.draft().from, std::string("HRG"));
            // The airport's zone replaces the Europe/Berlin the flight came with.
            QCOMPARE(editor.draft().departZone, std::string("Africa/Cairo"));
            QCOMPARE(editor.airportProposal()->isVisibleTo(&editor), fixOn);
            QCOMPARE(editor.zoneHint()->isVisibleTo(&editor), !fixOn);
            // The hint's text is checked in both passes, even where the hint is hidden. The city
            // is looked up in the current language, so the test does not depend on which one is
            // set.
            QVERIFY(editor.zoneHint()->text().contains(
                q(*ostrakel::Airports::cityIn("HRG", ostrakel::I18n::language()))));

            auto* to = editor.findChild<QLineEdit*>("flight-to");
            QTest::keyClicks(to, "bkk");
            QCOMPARE(editor.draft().to, std::string("BKK"));
            QCOMPARE(editor.draft().arriveZone, std::string("Asia/Bangkok"));
            // Typing in To must leave the departure's zone alone.
            QCOMPARE(editor.draft().departZone, std::string("Africa/Cairo"));
            // The one hint serves both fields and now speaks of the airport typed last.
            QVERIFY(editor.zoneHint()->text().contains(QStringLiteral("BKK")));
            // A fourth letter is not cut away: the text names no airport and is refused, and
            // the zone the code set goes with it.
            QTest::keyClicks(to, "x");
            QCOMPARE(editor.draft().to, std::string("BKKX"));
            QVERIFY(editor.badCode(false)->isVisibleTo(&editor));
            QVERIFY(!editor.badCode(true)->isVisibleTo(&editor));
            QVERIFY(!editor.saveButton()->isEnabled());
            // The flight came without an arrival zone, so taking back Bangkok's leaves it empty.
            QCOMPARE(editor.draft().arriveZone, std::string());

            // With the text selected, the next key replaces it. "1a2" has the length of a code but
            // holds digits, so length alone must not make it valid.
            to->selectAll();
            QTest::keyClicks(to, "1a2");
            QVERIFY(editor.badCode(false)->isVisibleTo(&editor));
            QVERIFY(!editor.saveButton()->isEnabled());
            QCOMPARE(editor.draft().arriveZone, std::string());
            to->selectAll();
            QTest::keyClick(to, Qt::Key_Delete);
            QVERIFY(editor.saveButton()->isEnabled()); // an empty code is allowed
        }
    }

    void theAirportLineFollowsTheTextInTheField() {
        // After HRG and then CAI the line still offered Hurghada beside From = CAI.
        struct Case {
            const char* name;
            // Typed over the selected "HRG", so the field passes through each shorter piece: "C",
            // "CA", "CAI".
            const char* retyped;
            const char* zone;      ///< the departure zone after it
            const char* shownCode; ///< what the line names; empty when it is gone
        };
        // Cairo has the same zone as Hurghada, so the line must change even where the zone does
        // not. "QQQ" and "CA" name no airport: the line goes, but the zone set by HRG stays. Only
        // a text longer than a code gives the zone back, as the test with Dubai below shows.
        const Case cases[] = {
            {"Cairo after Hurghada", "CAI", "Africa/Cairo", "CAI"},
            {"Cebu", "ceb", "Asia/Manila", "CEB"},
            {"Kona", "KOA", "Pacific/Honolulu", "KOA"},
            {"no airport", "QQQ", "Africa/Cairo", ""},
            {"half a code", "CA", "Africa/Cairo", ""},
        };
        for (const auto& c : cases) {
            for (const bool fixOn : {true, false}) {
                EditorRig rig;
                rig.fixOn = fixOn;
                QVERIFY(rig.book->upsert(stored()));
                FlightEditor editor(*rig.ui, "t", ostrakel::Flight{}, true);
                auto* from = editor.findChild<QLineEdit*>("flight-from");
                QTest::keyClicks(from, "HRG");
                // Makes sure that HRG was really offered first; otherwise its absence after
                // retyping would prove nothing.
                QVERIFY2(editor.airportProposal()->why().contains(QStringLiteral("HRG")), c.name);
                from->selectAll();
                QTest::keyClicks(from, QString::fromUtf8(c.retyped));
                QVERIFY2(editor.draft().departZone == c.zone, c.name);
                const QString code = QString::fromUtf8(c.shownCode);
                // Both texts are checked whatever fixOn is, so a hidden line may not keep the old
                // code either.
                QVERIFY2(!editor.zoneHint()->text().contains(QStringLiteral("HRG")), c.name);
                QVERIFY2(!editor.airportProposal()->why().contains(QStringLiteral("HRG")), c.name);
                // At most one of the two lines shows: the proposal with fixOn, the hint without
                // it, and neither when the text names no airport.
                QVERIFY2(editor.airportProposal()->isVisibleTo(&editor) ==
                             (fixOn && !code.isEmpty()),
                         c.name);
                QVERIFY2(editor.zoneHint()->isVisibleTo(&editor) == (!fixOn && !code.isEmpty()),
                         c.name);
                // Every string contains the empty one, so this check would say nothing for the
                // rows without a code.
                if (!code.isEmpty()) {
                    QVERIFY2(editor.zoneHint()->text().contains(code), c.name);
                    QVERIFY2(editor.airportProposal()->why().contains(code), c.name);
                }
            }
        }
    }

    void anAirportTypedByNameIsThatAirportOrRefused() {
        // "Denpasar DPS" was cut to "DEN", another airport's code, in silence.
        struct Case {
            const char* name;
            const char* typed;
            const char* code; ///< what the flight keeps
            const char* zone; ///< the departure zone after it
            // When refused, the message under From shows and the flight cannot be saved; otherwise
            // neither holds.
            bool refused;
        };
        // "Denver" passes through "DEN" on its way, so its empty zone at the end shows that
        // nothing from a shorter text is left. Refused texts stay in the draft in capitals, uncut:
        // "DENVER", "MOSCOW". A city of two airports becomes clear once a code stands beside it,
        // as in "Moscow SVO".
        const Case cases[] = {
            {"city and code", "Denpasar DPS", "DPS", "Asia/Makassar", false},
            {"a code in small letters", "dps", "DPS", "Asia/Makassar", false},
            {"city", "denpasar", "DPS", "Asia/Makassar", false},
            {"city in Russian", "Денпасар", "DPS", "Asia/Makassar", false},
            {"a name of no airport", "Denver", "DENVER", "", true},
            {"a city of two airports", "Moscow", "MOSCOW", "", true},
            {"a city of two airports and its code", "Moscow SVO", "SVO", "Europe/Moscow", false},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = true;
            QVERIFY(rig.book->upsert(stored()));
            FlightEditor editor(*rig.ui, "t", ostrakel::Flight{}, true);
            // Focus moves between fields below, and that needs a window really on the screen;
            // isVisible is also false for any part of an editor not shown.
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* from = editor.findChild<QLineEdit*>("flight-from");
            from->setFocus();
            // Key by key as a keyboard types, letters of any script too.
            for (const QChar letter : QString::fromUtf8(c.typed)) {
                // QTest::keyClicks turns each letter into a Latin-1 character and would lose the
                // Cyrillic ones. Sending the letter as the event's text keeps it.
                QTest::sendKeyEvent(QTest::Click, from, Qt::Key_unknown, QString(letter),
                                    Qt::NoModifier);
            }
            // Checked while the field still has the focus: the draft follows each key and does not
            // wait for the field to be left.
            QVERIFY2(editor.draft().from == c.code, c.name);
            QVERIFY2(editor.draft().departZone == c.zone, c.name);
            QVERIFY2(editor.badCode(true)->isVisible() == c.refused, c.name);
            QVERIFY2(editor.saveButton()->isEnabled() == !c.refused, c.name);
            // What is typed shows as typed ("FRANKFURT FRA" stood in capitals until the field
            // was left), whatever it is read as.
            QVERIFY2(shown(from) == QString::fromUtf8(c.typed), c.name);
            // Leaving the field shows the code a name found.
            editor.findChild<QLineEdit*>("flight-number")->setFocus();
            // The focus change may need the event loop, so the test waits for it before it reads
            // what leaving has done.
            QTRY_VERIFY2(!from->hasFocus(), c.name);
            // For "denpasar" the field now shows "DPS". A refused "Denver" stays as typed and does
            // not turn into the draft's "DENVER", so the diver can mend their own words.
            QVERIFY2(shown(from) == (c.refused ? QString::fromUtf8(c.typed) : q(c.code)), c.name);
        }
    }

    void aCityOfSeveralAirportsIsRefusedWithTheirCodesUnderItsField() {
        // "Москва" was refused as if it were no city ("three Latin letters"), the refusal stood
        // under To and answered for both fields.
        struct Case {
            const char* language;
            const char* city;  ///< typed in From
            const char* other; ///< typed in To: a city of one airport
            // Only the beginning of the message; more text may follow it.
            const char* said;  ///< the refusal of From
        };
        const Case cases[] = {
            {"en", "Moscow", "Hurghada", "Moscow has several airports: DME, SVO, VKO"},
            {"ru", "Москва", "Хургада", "Москва: несколько аэропортов — DME, SVO, VKO"},
        };
        for (const auto& c : cases) {
            // Declared before the rig and the editor, so that they are made in this language.
            const ostrakel::tests::ScopedLanguage language(c.language);
            EditorRig rig;
            QVERIFY(rig.book->upsert(stored()));
            FlightEditor editor(*rig.ui, "t", ostrakel::Flight{}, true);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* from = editor.findChild<QLineEdit*>("flight-from");
            auto* to = editor.findChild<QLineEdit*>("flight-to");
            // Selecting everything first makes each call replace the field's text, so the same
            // field can be filled again further down. The letters go as event text because the
            // cities are also typed in Cyrillic.
            const auto type = [](QLineEdit* edit, const char* words) {
                edit->setFocus();
                edit->selectAll();
                for (const QChar letter : QString::fromUtf8(words)) {
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter),
                                        Qt::NoModifier);
                }
            };
            type(from, c.city);
            // true asks for the message of From, false for that of To. Each field has its own
            // label.
            QLabel* fromBad = editor.badCode(true);
            QLabel* toBad = editor.badCode(false);
            QVERIFY2(fromBad->isVisible(), c.language);
            QVERIFY2(fromBad->text().startsWith(QString::fromUtf8(c.said)),
                     qPrintable(fromBad->text()));
            QVERIFY2(!toBad->isVisible(), c.language);
            // Beside its own field: between From and To.
            const int at = fromBad->mapTo(&editor, QPoint(0, 0)).y();
            // Both positions are mapped into the editor's coordinates, as the widgets may have
            // different parents. The label's top must not be above the lower edge of From, nor its
            // bottom below the upper edge of To.
            QVERIFY2(at >= from->mapTo(&editor, QPoint(0, from->height())).y() &&
                         at + fromBad->height() <= to->mapTo(&editor, QPoint(0, 0)).y(),
                     c.language);
            QVERIFY2(!editor.saveButton()->isEnabled(), c.language);
            // Filling the other field leaves it said; mending its own takes it away.
            type(to, c.other);
            // A city with a single airport is accepted by name in both languages and gives its
            // code.
            QCOMPARE(editor.draft().to, std::string("HRG"));
            QVERIFY2(fromBad->isVisible() && !toBad->isVisible(), c.language);
            // A plain code settles which of the city's airports is meant: the refusal goes, the
            // zone is set and the flight can be saved again.
            type(from, "SVO");
            QVERIFY2(!fromBad->isVisible() && !toBad->isVisible(), c.language);
            QCOMPARE(editor.draft().departZone, std::string("Europe/Moscow"));
            QVERIFY2(editor.saveButton()->isEnabled(), c.language);
            // A text of no city keeps the plain rule.
            type(to, "Atlantis");
            // Exactly the general message, without a list of codes. From, mended above, must stay
            // accepted while To is refused.
            QCOMPARE(toBad->text(), q(ostrakel::I18n::text(TripText::flightBadIata)));
            QVERIFY2(toBad->isVisible() && !fromBad->isVisible(), c.language);
        }
    }

    void aNameStartingWithAnotherAirportsCodeTakesItsZoneBack() {
        // Typing "Dubai" set Dublin's zone at "DUB" and kept it at "DUBA". A code sets its zone
        // at once; a longer text gives that zone back unless it names an airport itself.
        struct Step {
            const char* typed; ///< the whole text after this key
            const char* zone;  ///< the field's zone then
        };
        struct Case {
            const char* name;
            // Chooses the pair of fields under test: From with the departure's zone, or To with
            // the arrival's.
            bool departure;
            // The zone before the first key, and the one that must come back when a longer text no
            // longer names the airport.
            const char* startZone;
            std::vector<Step> steps;
            /// Chosen in the zone field by hand after the first step, if any.
            const char* picked;
            const char* code; ///< what the field shows once left
        };
        // What counts is whether the code stands as a word. "DUBA" only begins with DUB and gives
        // Dublin's zone back, while "DUB T1" still holds DUB as a word and keeps it. "Dublin"
        // loses the zone at "Dubl" and gets it again as a city's name. In the last row the zone
        // was chosen by hand in between, so "Duba" must leave Asia/Tokyo and not bring back
        // Europe/Berlin.
        const std::vector<Case> cases = {
            {"Dubai, past Dublin's code",
             true,
             "Europe/Berlin",
             {{"Dub", "Europe/Dublin"}, {"Duba", "Europe/Berlin"}, {"Dubai", "Asia/Dubai"}},
             nullptr,
             "DXB"},
            {"Dubai in To, from no zone",
             false,
             "",
             {{"DUB", "Europe/Dublin"}, {"DUBA", ""}, {"DUBAI", "Asia/Dubai"}},
             nullptr,
             "DXB"},
            {"a plain code", true, "Europe/Berlin", {{"DPS", "Asia/Makassar"}}, nullptr, "DPS"},
            {"Dublin by its city",
             true,
             "Europe/Berlin",
             {{"Dub", "Europe/Dublin"}, {"Dubl", "Europe/Berlin"}, {"Dublin", "Europe/Dublin"}},
             nullptr,
             "DUB"},
            {"the code among other words",
             true,
             "Europe/Berlin",
             {{"DUB", "Europe/Dublin"}, {"DUB ", "Europe/Dublin"}, {"DUB T1", "Europe/Dublin"}},
             nullptr,
             "DUB"},
            {"a zone chosen by hand stays",
             true,
             "Europe/Berlin",
             {{"Dub", "Europe/Dublin"}, {"Duba", "Asia/Tokyo"}},
             "Asia/Tokyo",
             "Duba"},
        };
        for (const auto& c : cases) {
            EditorRig rig;
            rig.fixOn = true;
            QVERIFY(rig.book->upsert(stored()));
            ostrakel::Flight flight;
            // Both ends get the same zone, so a row can test either field without setting up the
            // other.
            flight.departZone = c.startZone;
            flight.arriveZone = c.startZone;
            FlightEditor editor(*rig.ui, "t", flight, true);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* field = editor.findChild<QLineEdit*>(c.departure ? "flight-from" : "flight-to");
            auto* zone = editor.findChild<ZoneField*>(c.departure ? "flight-depart-zone"
                                                                  : "flight-arrive-zone");
            field->setFocus();
            QString typed;
            for (const auto& step : c.steps) {
                const QString next = QString::fromUtf8(step.typed);
                // Types only what the step adds: after "Dub", the step "Duba" sends just "a". Each
                // step's text must therefore begin with the one before it.
                QTest::keyClicks(field, next.mid(typed.size()));
                typed = next;
                const QString what = QString::fromUtf8(c.name) + " / " + typed;
                QVERIFY2(shown(field) == typed, qPrintable(what));
                // The zone field and the draft are checked at each step, so the two cannot drift
                // apart.
                QVERIFY2(zone->value() == step.zone, qPrintable(what));
                QVERIFY2((c.departure ? editor.draft().departZone : editor.draft().arriveZone) ==
                             step.zone,
                         qPrintable(what));
                // Comparing addresses finds the first step. The choice comes after that step's own
                // checks, so Dublin's zone is seen to be set before it is overruled.
                if (c.picked != nullptr && &step == &c.steps.front()) {
                    zone->setValue(c.picked);
                }
            }
            editor.findChild<QLineEdit*>("flight-number")->setFocus();
            QTRY_VERIFY2(!field->hasFocus(), c.name);
            QVERIFY2(shown(field) == QString::fromUtf8(c.code), c.name);
            // Leaving the field may rewrite its text, as from "Dubai" to "DXB", but must not
            // change the zone again.
            QVERIFY2(zone->value() == c.steps.back().zone, c.name);
        }
    }

    void aNewFlightLeavesInThisComputersZoneNotTheTrips() {
        // An outbound flight from home was set in the trip's zone, hours off; a departure's zone
        // is this computer's until the airport typed names its own.
        EditorRig rig;
        auto trip = stored();
        // A zone set on the trip itself, so that an editor taking it over would show up in the
        // draft below.
        trip.timeZone = "Asia/Makassar";
        QVERIFY(rig.book->upsert(trip));
        TripDetailView page(*rig.ui, "t", {});
        // The flight is added through the trip's page and not by building an editor here, because
        // the test is about the zone the page gives a new flight.
        page.addItem(TripDetailView::Item::flight);
        // Gives null when the page's sheet is not a flight editor, which the next line catches.
        auto* editor = qobject_cast<FlightEditor*>(page.sheet());
        QVERIFY(editor);
        // The empty zone means that none is set, which stands for this computer's own.
        QCOMPARE(editor->draft().departZone, std::string());
        QTest::keyClicks(editor->findChild<QLineEdit*>("flight-from"), "hrg");
        QCOMPARE(editor->draft().departZone, std::string("Africa/Cairo"));
        editor->reject();
    }

    void aRussianScreenNamesTheAirportsCityInRussian() {
        const std::string language = ostrakel::I18n::language();
        ostrakel::I18n::setLanguage("ru");
        EditorRig rig;
        // Without fixOn the airport is told in the zone hint, which is the text read below.
        rig.fixOn = false;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        FlightEditor editor(*rig.ui, "t", flight, true);
        QTest::keyClicks(editor.findChild<QLineEdit*>("flight-from"), "ssh");
        const QString hint = editor.zoneHint()->text();
        // Put back before the checks, since a failing QVERIFY leaves the function at once and the
        // tests after it would run in Russian. The hint has been copied by then.
        ostrakel::I18n::setLanguage(language);
        QVERIFY2(hint.contains(QStringLiteral("Шарм-эш-Шейх")), qPrintable(hint));
        // The English name must be absent too, so a hint giving both names would fail.
        QVERIFY2(!hint.contains(QStringLiteral("Sharm")), qPrintable(hint));
    }

    void anArrivalBeforeTheDepartureOnlyWarns() {
        EditorRig rig;
        QVERIFY(rig.book->upsert(stored()));
        ostrakel::Flight flight;
        flight.departLocal = "2030-05-01T10:00";
        flight.departZone = "UTC";
        // An hour before the departure, with both times in UTC, so no difference of zones can
        // explain it.
        flight.arriveLocal = "2030-05-01T09:00";
        flight.arriveZone = "UTC";
        FlightEditor editor(*rig.ui, "t", flight, true);
        QVERIFY(editor.badTime()->isVisibleTo(&editor));
        // Unlike a bad airport code, a bad order of times does not block saving: the warning
        // shows, the button stays enabled and save() succeeds.
        QVERIFY(editor.saveButton()->isEnabled());
        QVERIFY(editor.save());
    }
};

TREVANOR_QT_MAIN(trevanor::tests::flight_editor_test::FlightEditorTest)
} // namespace trevanor::tests::flight_editor_test
#include "flight_editor_test.moc"
